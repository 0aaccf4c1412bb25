// The framing of the filter target's input: the streams of one document storage and a small host
// script, laid end to end so that a mutation lands in one stream's bytes and not in a container.
//
// The input is a run of records, read until it ends:
//
//   tag (1 byte) | length (4 bytes, little-endian) | payload (length bytes)
//
// A length past the end of the input is cut to what is left. A record whose tag is unknown is
// skipped, and a later record of a tag replaces an earlier one. The tags:
//
//   'W' "WordDocument"           '1' "1Table"          '0' "0Table"          'D' "Data"
//   'S' "\005SummaryInformation"  'M' "\005DocumentSummaryInformation"
//   'N' any other stream: the payload is its path ("ObjectPool/_1234/\001Ole"), a NUL, its bytes
//   'B' the host's answers to breaks: one byte per SOPutBreak, odd stops the read call
//   'H' the host's steps: one byte after each read call that stops (see HostStep)
//
// Once a script runs out, the host answers every break with "go on" and takes no further step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace framing {

enum Tag : uint8_t {
  kWordDocument = 'W',
  kTable1 = '1',
  kTable0 = '0',
  kData = 'D',
  kSummary = 'S',
  kDocumentSummary = 'M',
  kNamedStream = 'N',
  kBreakAnswers = 'B',
  kHostSteps = 'H',
};

// What a host step byte asks, in its low two bits; the next two bits pick one of kSaveSlots.
enum class HostStep : uint8_t {
  kGoOn = 0,
  kSave = 1,            // VwGetData into the slot
  kRestore = 2,         // VwSetData from the slot, when something was saved into it
  kSaveAndRestore = 3,  // both at once, as a host that parks the document and takes it up again
};
inline constexpr uint8_t kHostStepMask = 0x3;
inline constexpr unsigned kSlotShift = 2;
inline constexpr size_t kSaveSlots = 4;

inline constexpr size_t kRecordHeaderBytes = 5;

// One document storage and its host script, as the input gives them.
struct Document {
  std::map<std::string, std::vector<uint8_t>> streams;  // by path
  std::vector<uint8_t> breakAnswers;
  std::vector<uint8_t> hostSteps;
};

// The stream name that a fixed tag stands for; null for 'N', the scripts and unknown tags.
const char* StreamNameOf(uint8_t tag);

Document Decode(std::span<const uint8_t> input);

// The inverse, for seeds: the scripts first and the streams after them, the main stream last, so
// that a seed cut to the fuzzer's length limit keeps every stream but the tail of the main one.
std::vector<uint8_t> Encode(const Document& document);

}  // namespace framing
