// The stand-in host's call-backs: the one place that registers every routine a filter calls and
// turns each call into a HostCall for a sink. What the filter passes by pointer is copied out here,
// by the sizes the host contract gives, so that a sink never touches the filter's memory.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "w97filter/callbacks.h"
#include "w97filter/routines.h"

// The bytes of the record that a call-back passes by pointer, as the host reads them; 0 for a
// call-back that passes none. SOBeginTag's record is sized by its tag (DescriptorSize).
struct CallbackRecordSize {
  SOCallbackId id;
  uint32_t bytes;
};
inline constexpr std::array<CallbackRecordSize, 15> kCallbackRecordSizes = {{
    {SOIdPutGraphic, 160},      // SOGraphicDesc
    {SOIdPutValue, 12},         // SOValue
    {SOIdDefineCounter, 36},    // SOCounterDesc
    {SOIdSetPageBorders, 80},   // SOPageBorders
    {SOIdSetGutter, 16},        // SOGutterDesc
    {SOIdPutHdrFtrFormat, 84},  // SOHdrFtrDesc
    {SOIdSetNoteFormat, 36},    // SONoteFormatDesc
    {SOIdBeginColumns, 20},     // SOColumnsDesc
    {SOIdPutColumn, 16},        // SOColumnDesc
    {SOIdSetColumnLine, 124},   // SOColumnLineDesc
    {SOIdSetParaBorders, 104},  // SOParaBorders
    {SOIdSetShading, 20},       // SOShadingDesc
    {SOIdPutTabStop, 20},       // SOTabStopDesc
    {SOIdPutTableCell, 128},    // SOCellDesc
    {SOIdDefineFrame, 208},     // SOFrameDesc
}};
constexpr uint32_t CallbackRecordBytes(SOCallbackId id) {
  for (const CallbackRecordSize& entry : kCallbackRecordSizes) {
    if (entry.id == id) return entry.bytes;
  }
  return 0;
}

// One call-back as the host received it. Everything it points at lives only while the sink's
// Take runs; a sink that keeps a call copies what it needs.
struct HostCall {
  SOCallbackId id;
  std::string_view name;           // "SOSetAttribute"
  std::span<const uint32_t> args;  // the call-back's own integer arguments; signed ones as their bits
  // A descriptor record's 32-bit words, when one was passed: the size that the host contract
  // gives for the call-back, or the low 16 bits of the tag for SOBeginTag.
  std::span<const uint32_t> record;
  // A string argument as 16-bit units, exactly the count passed (terminating units included); an
  // 8-bit name is widened one byte to a unit. Absent when the filter passed no string.
  std::optional<std::u16string_view> text;
  std::optional<uint32_t> writtenId;  // what SORegisterString and SOBeginDescription got back
  std::optional<uint32_t> answer;     // what SOPutBreak answered
};

// Where the calls go. AnswerBreak is asked before the SOPutBreak call itself is taken.
class CallSink {
 public:
  virtual void Take(const HostCall& call) = 0;
  // Consecutive SOPutChar calls, one unit each, in the order made. A sink that does not take them
  // as a run gets each as a HostCall of its own.
  virtual void TakeCharacters(std::span<const uint32_t> units);
  virtual uint32_t AnswerBreak(uint32_t breakCode) = 0;

 protected:
  ~CallSink() = default;
};

// Characters held back to be passed on as one run. A filter sends most of a document as SOPutChar
// calls, one per character, so a sink that took each alone would pay for a call per character.
inline constexpr size_t kCharacterRunUnits = 4096;

// The second host word of every call-back, as AttachCallLog sets it: a call that brings another
// has not passed back the words that the host gave.
inline constexpr SOUserWord kCallLogWord = 0x43414C4C;

// The host side of one open document. The ids that SORegisterString and SOBeginDescription write
// back are one sequence from 1, so that every id the host gives out is distinct.
struct CallLog {
  // runUnits: the characters passed on as one run, from 1 (each at once, for a sink that must see
  // every character as it is sent) to kCharacterRunUnits.
  explicit CallLog(CallSink* callSink, size_t runUnits = kCharacterRunUnits)
      : sink(callSink), cRunUnits(std::clamp<size_t>(runUnits, 1, kCharacterRunUnits)) {}

  CallSink* sink;
  uint32_t nextId = 1;
  // A host that keeps its id sequence elsewhere points this at it; the log then draws from that in
  // place of nextId.
  uint32_t* hostIds = nullptr;
  // Calls that arrived with a second host word other than kCallLogWord.
  uint32_t cStrayHostWords = 0;
  // SOPutChar units not yet passed on. They go to the sink before any other call reaches it, when
  // cRunUnits of them are held, and at FlushCharacters.
  size_t cRunUnits;
  std::array<uint32_t, kCharacterRunUnits> heldUnits;
  size_t cHeldUnits = 0;
  // Copies of what the current call points at, kept to spare an allocation per call.
  std::vector<uint32_t> words;
  std::u16string units;
};

// Registers the 45 call-backs that the filter calls, with the log as the first host word and
// kCallLogWord as the second, on an instance through its VwSetSoRtn and VwSetUser. The other ids
// stay unregistered.
void AttachCallLog(CallLog* log, W97Proc* proc, VwSetSoRtnFn setSoRtn, VwSetUserFn setUser);

// Passes on the characters still held back. A host calls it when a read call returns, so that its
// sink has seen every call that the filter made so far.
void FlushCharacters(CallLog* log);
