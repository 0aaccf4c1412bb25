// The recording host of the tests: the stand-in host's call log passes it every call-back, which
// it records as an event; it answers breaks as the test asks, checks what the host contract
// requires of each call, and renders what it received as text to compare with.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/damage_sites.h"
#include "host/call_log.h"
#include "w97filter/routines.h"

struct Event {
  std::string call = {};              // "SOSetAttribute"
  std::vector<uint32_t> args = {};    // the call-back's own integer arguments
  std::vector<uint32_t> record = {};  // a descriptor record's 32-bit words, when one was passed
  std::u16string text = {};           // a string argument, or the characters of a SOPutChar run
  // What the host gave back: SOPutBreak's answer, or the id that SORegisterString and
  // SOBeginDescription wrote. 0 for every other call.
  uint32_t result = 0;
};

struct Recorder;

// The recorder's end of the call log. Each character reaches it as it is sent, so that a test sees
// every call the filter made as soon as the filter made it. Copying a recorder copies what it
// recorded, never where it is attached: the copy records nothing until it is attached itself, and
// a recorder assigned to stays attached where it was.
class RecorderSink final : public CallSink {
 public:
  RecorderSink() = default;
  RecorderSink(const RecorderSink&) : RecorderSink() {}
  // Assigning copies nothing, so assigning a sink to itself is as harmless as to another.
  RecorderSink& operator=(const RecorderSink&) { return *this; }  // NOLINT(bugprone-unhandled-self-assignment)

  void Take(const HostCall& call) override;
  void TakeCharacters(std::span<const uint32_t> units) override;
  uint32_t AnswerBreak(uint32_t breakCode) override;

  Recorder* recorder = nullptr;  // where the events go, once attached
  // The block whose damage sites are read as each damaged-data report arrives: one bound through
  // the filter linked into the suite, which keeps them; none for a block of the loaded module.
  const W97Proc* siteSource = nullptr;
  // The log that the instance's call-backs reach. It holds no character back, and draws the ids
  // that it writes back from the recorder's nextId.
  CallLog log{this, 1};

 private:
  void CheckHostWords(std::string_view call);
};

struct Recorder {
  std::vector<Event> events;
  // The site of each damaged-data report, in order, on a block of the filter linked into the suite.
  std::vector<DamageSite> damageSites;
  // The answer to SOPutBreak(code); 0 by default.
  std::function<uint32_t(uint32_t code)> answerBreak;
  // What SORegisterString and SOBeginDescription write back: ids counting from 1, one sequence
  // shared by both, so that every id the host gives out is distinct.
  uint32_t nextId = 1;
  RecorderSink sink;

  // One line per event: "SOSetAttribute(28,0,1,0)", "SOPutChar \"text\"", records as [w0,w1,...].
  // Numbers up to 0xFFFF are decimal, larger ones hexadecimal (0x14B00000); a string argument
  // follows in quotes and a host answer after "->". In quoted text, control characters and lone
  // surrogates appear as \uXXXX, everything else as UTF-8.
  std::string Render() const;
  // The names of the calls in order, consecutive SOPutChar calls as one.
  std::vector<std::string> Calls() const;
  // The events of one call-back, in order.
  std::vector<Event> Of(std::string_view call) const;
  // Every character sent with SOPutChar, in order.
  std::u16string Text() const;
};

// Registers the recorder's routines on an instance block through the given VwSetSoRtn and
// VwSetUser, so that unit tests can call the filter's internals on a raw block.
void AttachRecorder(W97Proc* proc, Recorder* recorder, VwSetSoRtnFn setSoRtn, VwSetUserFn setUser);

// The same on a raw instance block that no host has bound: every slot is first reset to the
// filter's empty routine, as VwLocalUp does, then the recorder's routines and host words are set.
void AttachRecorder(W97Proc* proc, Recorder* recorder);
