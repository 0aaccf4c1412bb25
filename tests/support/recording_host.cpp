// The recording host: the events that the call log's calls become, and the checks that every
// call passes what its call-back promises the host.
#include "support/recording_host.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>

#include "base/host_calls.h"
#include "base/proc.h"
#include "entry/callbacks.h"
#include "host/utf8.h"
#include "support/raw_instance.h"
#include "w97filter/records.h"

namespace {

// The call-backs that pass a string, and those that write an id back.
constexpr std::array<SOCallbackId, 3> kTextCalls = {SOIdSetFontByName, SOIdRegisterString, SOIdPutFontEntry};
// SORegisterString stands in both lists: it must pass a string and also a place for the id.
// SOBeginDescription is checked for the place alone.
constexpr std::array<SOCallbackId, 2> kIdCalls = {SOIdRegisterString, SOIdBeginDescription};

template <size_t N>
bool OneOf(SOCallbackId id, const std::array<SOCallbackId, N>& ids) {
  for (const SOCallbackId listed : ids) {
    if (listed == id) return true;
  }
  return false;
}

// The bytes of the record that the call-back must pass.
uint32_t RecordBytesOf(const HostCall& call) {
  // The record's size depends on the kind of tag, which is the first argument. Without arguments
  // the size counts as 0, and no record is then demanded.
  if (call.id == SOIdBeginTag) return call.args.empty() ? 0 : DescriptorSize(call.args[0]);
  return CallbackRecordBytes(call.id);
}

// What the filter passes and the host relies on: the record its call-back takes, the string it
// names, and the place for the id the host writes back.
void CheckContract(const HostCall& call) {
  if (RecordBytesOf(call) != 0 && call.record.empty()) {
    ADD_FAILURE() << call.name << " passed no record of the " << RecordBytesOf(call) << " bytes it takes";
  }
  if (OneOf(call.id, kTextCalls) && !call.text) ADD_FAILURE() << call.name << " passed no text";
  if (OneOf(call.id, kIdCalls) && !call.writtenId) ADD_FAILURE() << call.name << " passed no place for the id";
}

// A string of 16-bit units as the host reads it: the units passed, less the zero units that end it.
std::u16string TextOf(const HostCall& call) {
  if (!call.text) return {};
  // Only zeros at the end are dropped: the units A, 0, B, 0, 0 become A, 0, B. A string of nothing
  // but zeros becomes empty, which Render leaves out.
  std::u16string text(*call.text);
  while (!text.empty() && text.back() == u'\0') text.pop_back();
  return text;
}

Event EventOf(const HostCall& call) {
  // The two sources of the result are ranked: an answer wins over a written id, and 0 stands when
  // the call has neither.
  return {.call = std::string(call.name),
          .args = {call.args.begin(), call.args.end()},
          .record = {call.record.begin(), call.record.end()},
          .text = TextOf(call),
          .result = call.answer ? *call.answer : call.writtenId.value_or(0)};
}

constexpr uint32_t kLastSixteenBitUnit = 0xFFFF;

// The raw block's VwSetUser.
void SetHostWords(SOUserWord user1, SOUserWord user2, W97Proc* proc) {
  proc->SoUser1 = user1;
  proc->SoUser2 = user2;
}

// The limit itself is still decimal: 65535 prints as 65535, while 65536 prints as 0x10000.
constexpr uint32_t kDecimalLimit = 0xFFFF;

void RenderNumber(uint32_t value, std::string* out) {
  // The longest output is 0xFFFFFFFF, ten characters and the terminator, so 16 bytes cannot
  // truncate a 32-bit value.
  char buffer[16];
  snprintf(buffer, sizeof buffer, value <= kDecimalLimit ? "%u" : "0x%X", value);
  *out += buffer;
}

void RenderNumbers(const std::vector<uint32_t>& values, std::string* out) {
  for (size_t i = 0; i < values.size(); ++i) {
    if (i != 0) *out += ',';
    RenderNumber(values[i], out);
  }
}

constexpr char32_t kFirstPrintable = 0x20;
constexpr char32_t kDelete = 0x7F;
constexpr char32_t kLastC1 = 0x9F;

void RenderEscaped(char16_t unit, std::string* out) {
  // A 16-bit unit has at most four hexadecimal digits, so the text takes six characters and the
  // terminator, seven of the eight bytes.
  char buffer[8];
  snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(unit));
  *out += buffer;
}

void RenderText(const std::u16string& text, std::string* out) {
  *out += '"';
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    // A valid pair makes one code point, and the extra increment steps over its low half: D83D
    // DE00 is written once, as U+1F600. A high surrogate in last place fails the length test and
    // falls through to the escape below.
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      AppendUtf8(JoinSurrogates(unit, text[i + 1]), out);
      ++i;
    } else if (unit < kFirstPrintable || (unit >= kDelete && unit <= kLastC1) || IsHighSurrogate(unit) ||
               IsLowSurrogate(unit)) {
      RenderEscaped(unit, out);
    } else if (unit == u'"' || unit == u'\\') {
      *out += '\\';
      *out += static_cast<char>(unit);
    } else {
      // Controls and surrogates were taken by the branches above, so the unit is a whole code
      // point by itself.
      AppendUtf8(unit, out);
    }
  }
  *out += '"';
}

bool IsCharacterRun(const Event& event) { return event.call == "SOPutChar"; }

bool AnswersHost(const Event& event) {
  return event.call == "SOPutBreak" || event.call == "SORegisterString" || event.call == "SOBeginDescription";
}

}  // namespace

std::string Recorder::Render() const {
  std::string out;
  for (const Event& event : events) {
    out += event.call;
    // A run is printed as its text alone, without parentheses, and even an empty text would keep
    // its quotes.
    if (IsCharacterRun(event)) {
      out += ' ';
      RenderText(event.text, &out);
      out += '\n';
      continue;
    }
    out += '(';
    RenderNumbers(event.args, &out);
    out += ')';
    if (!event.record.empty()) {
      out += " [";
      RenderNumbers(event.record, &out);
      out += ']';
    }
    if (!event.text.empty()) {
      out += ' ';
      RenderText(event.text, &out);
    }
    if (AnswersHost(event)) {
      out += " -> ";
      RenderNumber(event.result, &out);
    }
    out += '\n';
  }
  return out;
}

std::vector<std::string> Recorder::Calls() const {
  std::vector<std::string> calls;
  calls.reserve(events.size());
  for (const Event& event : events) calls.push_back(event.call);
  return calls;
}

std::vector<Event> Recorder::Of(std::string_view call) const {
  std::vector<Event> found;
  for (const Event& event : events) {
    if (event.call == call) found.push_back(event);
  }
  return found;
}

// Runs separated by other calls are joined without a mark between them; Render shows where they
// were split.
std::u16string Recorder::Text() const {
  std::u16string text;
  for (const Event& event : events) {
    if (IsCharacterRun(event)) text += event.text;
  }
  return text;
}

void RecorderSink::CheckHostWords(std::string_view call) {
  // The count is cleared once reported, so that one stray call fails the test once and not again
  // at every later call.
  if (log.cStrayHostWords == 0) return;
  ADD_FAILURE() << call << " received host words that are not the recorder's";
  log.cStrayHostWords = 0;
}

// Both checks run even when no recorder is attached; only the recording needs one.
void RecorderSink::Take(const HostCall& call) {
  CheckHostWords(call.name);
  CheckContract(call);
  if (recorder == nullptr) return;
  recorder->events.push_back(EventOf(call));
  // Only damaged-data reports add a site, so damageSites can be shorter than the list of
  // SOReportError events and its indexes need not match theirs.
  if (siteSource != nullptr && call.id == SOIdReportError && !call.args.empty() && call.args[0] == ErrorDamagedData) {
    recorder->damageSites.push_back(LastDamageSite(siteSource));
  }
}

void RecorderSink::TakeCharacters(std::span<const uint32_t> units) {
  CheckHostWords("SOPutChar");
  if (recorder == nullptr) return;
  std::vector<Event>& events = recorder->events;
  for (const uint32_t unit : units) {
    // The failure does not stop the recording: the cast below keeps the low 16 bits, so 0x10041 is
    // recorded as 0x0041.
    if (unit > kLastSixteenBitUnit) ADD_FAILURE() << "SOPutChar of " << unit << ", beyond 16 bits";
    // A run continues across calls until another event comes between: "ab" and then "c" give one
    // event "abc". The test for an empty list comes first because back() needs an element.
    if (events.empty() || events.back().call != "SOPutChar") events.push_back(Event{.call = "SOPutChar"});
    events.back().text.push_back(static_cast<char16_t>(unit));
  }
}

uint32_t RecorderSink::AnswerBreak(uint32_t breakCode) {
  // An empty std::function throws when called, so it is tested before the call.
  return recorder != nullptr && recorder->answerBreak ? recorder->answerBreak(breakCode) : 0;
}

// The log lies inside the recorder and takes its ids through a pointer to nextId, so the recorder
// must outlive the block's calls and stay at the same address.
void AttachRecorder(W97Proc* proc, Recorder* recorder, VwSetSoRtnFn setSoRtn, VwSetUserFn setUser) {
  recorder->sink.recorder = recorder;
  recorder->sink.log.hostIds = &recorder->nextId;
  AttachCallLog(&recorder->sink.log, proc, setSoRtn, setUser);
  // The routine's address tells the blocks apart: a loaded module brings its own VwSetSoRtn, which
  // differs from the one linked in here, and its blocks get no site source.
  recorder->sink.siteSource = setSoRtn == &VwSetSoRtn ? proc : nullptr;
}

void AttachRecorder(W97Proc* proc, Recorder* recorder) {
  // The reset has to come first; after the registration it would replace the recorder's routines
  // with the empty one.
  for (SORoutine& slot : proc->SoRoutines) slot = reinterpret_cast<SORoutine>(&SODummy);
  AttachRecorder(proc, recorder, &VwSetSoRtn, &SetHostWords);
}
