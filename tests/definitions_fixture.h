// A raw instance block for the tests of the style and list definitions, as the read call leaves
// it before its one-time passes: a main story that is the current story, the work buffer, the
// document defaults of the settings, the table stream of a document made by the builder with the
// positions of its stylesheet and list tables as its header gives them, and a recording host.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "base/allocate.h"
#include "base/proc.h"
#include "base/story.h"
#include "properties/defaults.h"
#include "properties/lists.h"
#include "properties/sprm_codes.h"
#include "properties/styles.h"
#include "properties/stylesheet.h"
#include "support/doc_builder.h"
#include "support/raw_instance.h"
#include "support/recording_host.h"

// A property modifier as a property list holds it: its code, then its operand.
inline std::vector<uint8_t> Sprm(SprmCode code, std::initializer_list<uint8_t> operand) {
  std::vector<uint8_t> bytes = {static_cast<uint8_t>(code & 0xFF), static_cast<uint8_t>(code >> 8)};
  bytes.insert(bytes.end(), operand);
  return bytes;
}

// One definition that the host received: the id of its begin tag, its descriptor (SODefDesc), the
// name registered for it, and the calls between its tags, one a line.
struct SentDefinition {
  uint32_t id;
  std::vector<uint32_t> desc;
  std::u16string name;
  std::string body;
};

inline std::vector<SentDefinition> DefinitionsIn(const Recorder& recorder) {
  constexpr uint32_t kName = 4;  // idName's word in the descriptor
  std::map<uint32_t, std::u16string> names;
  std::vector<SentDefinition> definitions;
  Recorder body;
  bool inside = false;
  for (const Event& event : recorder.events) {
    const bool definitionTag = !event.args.empty() && event.args[0] == TagDefinition;
    if (event.call == "SORegisterString") names[event.result] = event.text;
    if (event.call == "SOBeginTag" && definitionTag) {
      const uint32_t idName = event.record.size() > kName ? event.record[kName] : 0;
      definitions.push_back({event.args[1], event.record, idName != 0 ? names[idName] : u"", ""});
      body.events.clear();
      inside = true;
    } else if (event.call == "SOEndTag" && definitionTag) {
      if (inside) definitions.back().body = body.Render();
      inside = false;
    } else if (inside) {
      body.events.push_back(event);
    }
  }
  return definitions;
}

class DefinitionsInstance {
 public:
  RawInstance raw;
  Recorder recorder;
  W97Proc* proc = raw.proc;
  DocState& doc = raw.doc();
  W97Story& story = *raw.story;

  DefinitionsInstance() {
    AttachRecorder(proc, &recorder);
    doc.pStoryMain = raw.story;
    doc.curCharset = CharsetUnicode;
    doc.dxaTab = 720;
    doc.dxaHotZ = 360;
    doc.cbWorkBuf = kWorkBufferBytes;
    AllocateMemory(&doc.hWorkBuf, &doc.pWorkBuf, doc.cbWorkBuf, proc);
  }
  ~DefinitionsInstance() {
    FreeStylesheet(proc);
    FreeListTables(proc);
    FreeStreamMemory(&story.pap, proc);
    free(doc.hWorkBuf);
  }
  DefinitionsInstance(const DefinitionsInstance&) = delete;
  DefinitionsInstance& operator=(const DefinitionsInstance&) = delete;

  // The document's table stream, and where its header says that the stylesheet and the list
  // tables lie in it.
  void UseTablesOf(const Doc& document) {
    std::vector<uint8_t> word;
    std::vector<uint8_t> table;
    for (CfbEntry& entry : document.streams()) {
      if (entry.path == "WordDocument") word = std::move(entry.data);
      if (entry.path == "1Table" || entry.path == "0Table") table = std::move(entry.data);
    }
    table_ = std::move(table);
    raw.SetTableStream(table_);
    doc.fcStshf = PairOf(word, FibPair::Stshf, 0);
    doc.lcbStshf = PairOf(word, FibPair::Stshf, 1);
    doc.fcPlcfLst = PairOf(word, FibPair::PlcfLst, 0);
    doc.lcbPlfLst = PairOf(word, FibPair::PlcfLst, 1);
    doc.fcPlfLfo = PairOf(word, FibPair::PlfLfo, 0);
    doc.lcbPlfLfo = PairOf(word, FibPair::PlfLfo, 1);
  }

  // Bytes written over the table stream at a position, as a damaged document has them.
  void Patch(uint32_t at, const std::vector<uint8_t>& bytes) {
    if (table_.size() < at + bytes.size()) table_.resize(at + bytes.size());
    std::copy(bytes.begin(), bytes.end(), table_.begin() + at);
    raw.SetTableStream(table_);
  }
  const std::vector<uint8_t>& table() const { return table_; }

  // The stylesheet pass of the read call: the index and style 0, then every style in order, each
  // with an empty chain of bases. The result of stsh_parser.
  int32_t SendStylesheet() {
    const int32_t result = stsh_parser(proc);
    if (result != 0) return result;
    for (uint32_t istd = 0; istd < doc.cstd; ++istd) {
      for (uint16_t& slot : doc.rgistdChain) slot = kNoBaseStyle;
      doc.cistdChain = 0;
      style_builder(static_cast<uint16_t>(istd), proc);
    }
    return result;
  }

  // The list pass of the read call, as often as the host stops it; the results.
  std::vector<uint16_t> SendLists(uint32_t maxCalls = 100) {
    std::vector<uint16_t> results;
    do {
      results.push_back(list_builder(proc));
    } while (results.back() == ListsStoppedAtCheckpoint && results.size() < maxCalls);
    return results;
  }

  // What the host received since the last call, one call a line; the record is then emptied.
  std::string Sent() {
    std::string sent = recorder.Render();
    recorder.events.clear();
    return sent;
  }

 private:
  std::vector<uint8_t> table_;

  // Word 97's header: rgW after 34 bytes, rgLw after its count, rgFcLcb after its count; value 0
  // of a pair is its fc, value 1 its lcb.
  static uint32_t U16(const std::vector<uint8_t>& bytes, size_t at) { return bytes.at(at) | bytes.at(at + 1) << 8; }
  static uint32_t U32(const std::vector<uint8_t>& bytes, size_t at) {
    return U16(bytes, at) | U16(bytes, at + 2) << 16;
  }
  static uint32_t PairOf(const std::vector<uint8_t>& word, FibPair pair, size_t value) {
    const size_t ibRgLw = 34 + 2 * U16(word, 32) + 2;
    const size_t ibRgFcLcb = ibRgLw + 4 * U16(word, ibRgLw - 2) + 2;
    return U32(word, ibRgFcLcb + 8 * static_cast<size_t>(pair) + 4 * value);
  }
};
