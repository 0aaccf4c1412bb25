// What the tests of the property-list interpreter share: a raw instance block as the driver
// leaves it before it applies a list (a current story, a stylesheet of kStyles styles, the work
// buffer, optionally a "Data" stream), and a builder for property lists in the format's bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "base/allocate.h"
#include "base/proc.h"
#include "base/story.h"
#include "properties/defaults.h"
#include "properties/sprm_codes.h"
#include "properties/sprm_interpreter.h"
#include "support/memory_file.h"
#include "support/raw_instance.h"
#include "w97filter/callbacks.h"

// Little-endian bytes, built in the order the format lays them out.
class SprmList {
 public:
  SprmList& u8(uint32_t value) {
    bytes_.push_back(static_cast<uint8_t>(value));
    return *this;
  }
  SprmList& u16(uint32_t value) { return u8(value).u8(value >> 8); }
  SprmList& u32(uint32_t value) { return u16(value).u16(value >> 16); }
  SprmList& sprm(uint16_t code) { return u16(code); }
  SprmList& append(const SprmList& more) {
    bytes_.insert(bytes_.end(), more.bytes_.begin(), more.bytes_.end());
    return *this;
  }
  // A variable operand: its count byte, then its bytes.
  SprmList& counted(const SprmList& operand) { return u8(static_cast<uint32_t>(operand.size())).append(operand); }
  // A row definition's operand: a u16 that counts one more than the bytes after it.
  SprmList& rowCounted(const SprmList& operand) {
    return u16(static_cast<uint32_t>(operand.size() + 1)).append(operand);
  }
  SprmList& fill(size_t count, uint8_t value) {
    bytes_.insert(bytes_.end(), count, value);
    return *this;
  }

  uint32_t size() const { return static_cast<uint32_t>(bytes_.size()); }
  const uint8_t* data() const { return bytes_.data(); }
  const std::vector<uint8_t>& vector() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

inline SprmList List() { return SprmList(); }

// A sprm that stores its operand in one field of the story's records: the list, the field, the
// value it holds afterwards and the bits of the record's two change masks that the list sets.
using StoryField = std::function<int64_t(const W97Story&)>;
struct StoreCase {
  const char* name;
  SprmList list;
  StoryField field;
  int64_t expected;
  uint32_t changed;
  uint32_t changed2;
};

class SprmInstance {
 public:
  static constexpr uint32_t kStyles = 40;

  SprmInstance() : proc(raw_.proc), story(*raw_.story), doc(raw_.doc()) {
    doc.cstd = kStyles;
    doc.curCharset = CharsetUnicode;
    doc.cbWorkBuf = kWorkBufferBytes;
    AllocateMemory(&doc.hWorkBuf, &doc.pWorkBuf, doc.cbWorkBuf, proc);
    story.tap.jc = kRowAlignLeft;
  }
  ~SprmInstance() {
    FreeStreamMemory(&story.pap, proc);
    FreeRowShading(&story.tap, proc);
    free(doc.hWorkBuf);
    if (file_ != nullptr) FreeMemoryFile(file_);
  }
  SprmInstance(const SprmInstance&) = delete;
  SprmInstance& operator=(const SprmInstance&) = delete;

  void Apply(const SprmList& list, uint32_t groupMask = GroupAll, uint32_t flags = 0) {
    sprmdefs(groupMask, list.size(), list.data(), flags, proc);
  }
  // A paragraph exception: the style index, then the list.
  void ApplyPapx(uint16_t istd, const SprmList& list) {
    Apply(SprmList().u16(istd).append(list), GroupAll, kListStartsWithStyle);
  }
  // A list that lies in the work buffer, as a piece modifier or a section's exception is applied.
  void ApplyInWorkBuffer(const SprmList& list) {
    std::copy(list.vector().begin(), list.vector().end(), doc.pWorkBuf);
    sprmdefs(GroupAll, list.size(), doc.pWorkBuf, 0, proc);
  }

  // The document's "Data" stream; without a call the document has none.
  void SetData(std::vector<uint8_t> bytes) {
    file_ = NewMemoryFile({});
    AddMemoryChild(file_, "Data", std::move(bytes));
    doc.hDocFile = file_;
  }
  void SetNoStreams() {
    file_ = NewMemoryFile({});
    doc.hDocFile = file_;
  }
  int StreamsLeftOpen() const { return file_ == nullptr ? 0 : OpenCount(file_); }

 private:
  RawInstance raw_;
  FileObject* file_ = nullptr;

 public:
  W97Proc* proc;
  W97Story& story;
  DocState& doc;
};

// A huge paragraph list as "Data" stores it at a position: its u16 length, then the list.
inline std::vector<uint8_t> DataWithListAt(uint32_t fc, const SprmList& list) {
  std::vector<uint8_t> data(fc, 0);
  SprmList stored;
  stored.u16(list.size()).append(list);
  data.insert(data.end(), stored.vector().begin(), stored.vector().end());
  return data;
}
