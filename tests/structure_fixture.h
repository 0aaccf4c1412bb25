// A raw instance block for unit tests of the document-structure routines, as the open leaves it:
// zero-filled, with a work buffer, "WordDocument" and the table stream over bytes in memory, and a
// host that records the errors and note placements it is sent. Also the little-endian writer
// that the tests build their document bytes with.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/allocate.h"
#include "base/char_stream.h"
#include "base/proc.h"
#include "entry/callbacks.h"
#include "entry/open_close.h"
#include "support/memory_file.h"
#include "support/raw_instance.h"
#include "w97filter/records.h"

inline void PutU16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
  if (bytes.size() < at + 2) bytes.resize(at + 2);
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

inline void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  PutU16(bytes, at, static_cast<uint16_t>(value));
  PutU16(bytes, at + 2, static_cast<uint16_t>(value >> 16));
}

struct NotePlacement {
  uint32_t which;
  SONoteFormatDesc format;
};

class StructureInstance {
 public:
  W97Proc* proc;
  DocState& doc;
  std::vector<uint32_t> errors;         // SOReportError codes, in order
  std::vector<DamageSite> damageSites;  // the site of each ErrorDamagedData, in order
  std::vector<NotePlacement> notePlacements;

  StructureInstance() : proc(static_cast<W97Proc*>(calloc(1, sizeof(W97Proc)))), doc(proc->doc) {
    for (int16_t id = 1; id <= SOCallbackCount; ++id) VwSetSoRtn(id, nullptr, proc);
    VwSetSoRtn(SOIdReportError, reinterpret_cast<SORoutine>(&ReportError), proc);
    VwSetSoRtn(SOIdSetNoteFormat, reinterpret_cast<SORoutine>(&SetNoteFormat), proc);
    proc->SoUser1 = reinterpret_cast<SOUserWord>(this);
    doc.cbWorkBuf = kWorkBufferBytes;
    AllocateMemory(&doc.hWorkBuf, &doc.pWorkBuf, doc.cbWorkBuf, proc);
    doc.idFilter = FileIdWord97;
  }

  ~StructureInstance() {
    FreeMemory(proc);
    CloseStream(&doc.hWordDocument, &wordDocument_);
    CloseStream(&doc.hTableStream, &tableStream_);
    free(proc);
  }
  StructureInstance(const StructureInstance&) = delete;
  StructureInstance& operator=(const StructureInstance&) = delete;

  void SetWordDocument(std::vector<uint8_t> bytes) { OpenStream(std::move(bytes), &doc.hWordDocument, &wordDocument_); }
  void SetTableStream(std::vector<uint8_t> bytes) { OpenStream(std::move(bytes), &doc.hTableStream, &tableStream_); }

 private:
  FileObject* wordDocument_ = nullptr;
  FileObject* tableStream_ = nullptr;

  static StructureInstance* Of(SOUserWord user1) { return reinterpret_cast<StructureInstance*>(user1); }
  static void ReportError(uint32_t code, SOUserWord user1, SOUserWord) {
    StructureInstance* s = Of(user1);
    s->errors.push_back(code);
    if (code == ErrorDamagedData) s->damageSites.push_back(LastDamageSite(s->proc));
  }
  static void SetNoteFormat(uint32_t which, const SONoteFormatDesc* format, uint32_t, SOUserWord user1, SOUserWord) {
    Of(user1)->notePlacements.push_back({which, *format});
  }

  static void OpenStream(std::vector<uint8_t> bytes, W97CharStream** stream, FileObject** file) {
    CloseStream(stream, file);
    *file = NewMemoryFile(std::move(bytes));
    *stream = VwBlockToChar(*file);
  }
  static void CloseStream(W97CharStream** stream, FileObject** file) {
    if (*stream != nullptr) VwCharToBlock(*stream);
    if (*file != nullptr) FreeMemoryFile(*file);
    *stream = nullptr;
    *file = nullptr;
  }
};
