// The recording host: one routine per call-back that the filter calls, each turning its call into
// an Event on the Recorder that the host words carry.
#include "support/recording_host.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>

#include "frame/callbacks.h"
#include "frame/host_calls.h"
#include "frame/proc.h"
#include "host/utf8.h"
#include "w97filter/records.h"

namespace {

// The second host word: it tells a routine that the words it received are the recorder's own.
constexpr SOUserWord kRecorderWord = 0x5245434F;

// Bytes of the record that a call-back passes by pointer. A record whose layout records.h does
// not hold yet is kRecordPending: its call is recorded by its integer arguments alone. When the
// layout lands, its entry becomes sizeof(the record) and its words are recorded as well.
constexpr uint32_t kRecordPending = 0;

struct RecordSize {
  int callbackId;
  uint32_t bytes;
};

constexpr std::array<RecordSize, 15> kRecordBytes = {{
    {SOIdPutGraphic, sizeof(SOGraphicDesc)},
    {SOIdPutValue, sizeof(SOValue)},
    {SOIdDefineCounter, sizeof(SOCounterDesc)},
    {SOIdSetPageBorders, sizeof(SOPageBorders)},
    {SOIdSetGutter, sizeof(SOGutterDesc)},
    {SOIdPutHdrFtrFormat, sizeof(SOHdrFtrDesc)},
    {SOIdSetNoteFormat, sizeof(SONoteFormatDesc)},
    {SOIdBeginColumns, sizeof(SOColumnsDesc)},
    {SOIdPutColumn, sizeof(SOColumnDesc)},
    {SOIdSetColumnLine, sizeof(SOColumnLineDesc)},
    {SOIdSetParaBorders, sizeof(SOParaBorders)},
    {SOIdSetShading, sizeof(SOShadingDesc)},
    {SOIdPutTabStop, sizeof(SOTabStopDesc)},
    {SOIdPutTableCell, sizeof(SOCellDesc)},
    {SOIdDefineFrame, sizeof(SOFrameDesc)},
}};

constexpr uint32_t RecordBytesOf(int callbackId) {
  for (const RecordSize& entry : kRecordBytes) {
    if (entry.callbackId == callbackId) return entry.bytes;
  }
  return kRecordPending;
}

// The low 16 bits of a tag are the size of the descriptor passed with SOBeginTag.
constexpr uint32_t kTagSizeMask = 0xFFFF;
static_assert((TagDefinition & kTagSizeMask) == sizeof(SODefDesc), "a definition's tag carries its SODefDesc");

std::vector<uint32_t> WordsOf(const void* record, uint32_t bytes) {
  std::vector<uint32_t> words((bytes + 3) / 4);
  if (record != nullptr && bytes != 0) memcpy(words.data(), record, bytes);
  return words;
}

std::vector<uint32_t> RecordOf(int callbackId, const void* record, const char* call) {
  const uint32_t bytes = RecordBytesOf(callbackId);
  if (bytes == kRecordPending) return {};
  if (record == nullptr) {
    ADD_FAILURE() << call << " passed no record";
    return {};
  }
  return WordsOf(record, bytes);
}

// A string of 16-bit units as the host reads it: count units, less the zero units that end it.
std::u16string UnitsOf(const uint16_t* units, uint32_t count, const char* call) {
  if (units == nullptr) {
    if (count != 0) ADD_FAILURE() << call << " passed no text for " << count << " units";
    return {};
  }
  std::u16string text(reinterpret_cast<const char16_t*>(units), count);
  while (!text.empty() && text.back() == u'\0') text.pop_back();
  return text;
}

std::u16string WidenedName(const char* name) {
  std::u16string text;
  if (name == nullptr) return text;
  for (const char* c = name; *c != '\0'; ++c) text.push_back(static_cast<unsigned char>(*c));
  return text;
}

Recorder& RecorderOf(SOUserWord user1, SOUserWord user2, const char* call) {
  if (user2 != kRecorderWord) ADD_FAILURE() << call << " received host words that are not the recorder's";
  return *reinterpret_cast<Recorder*>(user1);
}

void Add(SOUserWord user1, SOUserWord user2, Event event) {
  const std::string call = event.call;
  RecorderOf(user1, user2, call.c_str()).events.push_back(std::move(event));
}

constexpr uint32_t kLastSixteenBitUnit = 0xFFFF;

void PutChar(uint32_t ch, SOUserWord user1, SOUserWord user2) {
  Recorder& recorder = RecorderOf(user1, user2, "SOPutChar");
  if (ch > kLastSixteenBitUnit) ADD_FAILURE() << "SOPutChar of " << ch << ", beyond 16 bits";
  if (recorder.events.empty() || recorder.events.back().call != "SOPutChar") {
    recorder.events.push_back(Event{.call = "SOPutChar"});
  }
  recorder.events.back().text.push_back(static_cast<char16_t>(ch));
}

void PutSpecialChar(uint32_t code, SOUserWord user1, SOUserWord user2) {
  Add(user1, user2, {.call = "SOPutSpecialChar", .args = {code}});
}

void SetFontSize(uint32_t halfPoints, SOUserWord user1, SOUserWord user2) {
  Add(user1, user2, {.call = "SOSetFontSize", .args = {halfPoints}});
}

uint32_t PutBreak(uint32_t code, uint32_t zero, SOUserWord user1, SOUserWord user2) {
  Recorder& recorder = RecorderOf(user1, user2, "SOPutBreak");
  const uint32_t answer = recorder.answerBreak ? recorder.answerBreak(code) : 0;
  recorder.events.push_back({.call = "SOPutBreak", .args = {code, zero}, .result = answer});
  return answer;
}

void StartSection(uint32_t zero1, uint32_t zero2, uint32_t zero3, SOUserWord user1, SOUserWord user2) {
  Add(user1, user2, {.call = "SOStartSection", .args = {zero1, zero2, zero3}});
}

void ReportError(uint32_t code, SOUserWord user1, SOUserWord user2) {
  Add(user1, user2, {.call = "SOReportError", .args = {code}});
}

void SetFontIndex(uint32_t index, SOUserWord user1, SOUserWord user2) {
  Add(user1, user2, {.call = "SOSetFontIndex", .args = {index}});
}

void SetFontByName(uint32_t kind, const char* name, SOUserWord user1, SOUserWord user2) {
  Add(user1, user2, {.call = "SOSetFontByName", .args = {kind}, .text = WidenedName(name)});
}

void BeginFontTable(SOUserWord user1, SOUserWord user2) { Add(user1, user2, {.call = "SOBeginFontTable"}); }
void EndFontTable(SOUserWord user1, SOUserWord user2) { Add(user1, user2, {.call = "SOEndFontTable"}); }
void BeginTable(SOUserWord user1, SOUserWord user2) { Add(user1, user2, {.call = "SOBeginTable"}); }
void EndTable(SOUserWord user1, SOUserWord user2) { Add(user1, user2, {.call = "SOEndTable"}); }

void PutTableRow(int32_t left, uint32_t height, uint32_t heightRule, uint32_t zero, uint32_t alignment,
                 uint32_t cellCount, SOUserWord user1, SOUserWord user2) {
  Add(user1, user2,
      {.call = "SOPutTableRow", .args = {static_cast<uint32_t>(left), height, heightRule, zero, alignment, cellCount}});
}

void PutGraphic(const SOGraphicDesc* graphic, SOUserWord user1, SOUserWord user2) {
  Add(user1, user2, {.call = "SOPutGraphic", .record = RecordOf(SOIdPutGraphic, graphic, "SOPutGraphic")});
}

void BeginTag(uint32_t tag, uint32_t id, const void* descriptor, SOUserWord user1, SOUserWord user2) {
  const uint32_t bytes = tag & kTagSizeMask;
  if (bytes != 0 && descriptor == nullptr) ADD_FAILURE() << "SOBeginTag of a sized tag passed no descriptor";
  Add(user1, user2, {.call = "SOBeginTag", .args = {tag, id}, .record = WordsOf(descriptor, bytes)});
}

void EndTag(uint32_t tag, uint32_t id, SOUserWord user1, SOUserWord user2) {
  Add(user1, user2, {.call = "SOEndTag", .args = {tag, id}});
}

void RegisterString(const uint16_t* units, uint32_t charset, uint32_t count, uint32_t* stringId, SOUserWord user1,
                    SOUserWord user2) {
  Recorder& recorder = RecorderOf(user1, user2, "SORegisterString");
  const uint32_t id = recorder.nextId++;
  if (stringId != nullptr) {
    *stringId = id;
  } else {
    ADD_FAILURE() << "SORegisterString passed no place for the string id";
  }
  recorder.events.push_back({.call = "SORegisterString",
                             .args = {charset, count},
                             .text = UnitsOf(units, count, "SORegisterString"),
                             .result = id});
}

void UseFormat(uint32_t two, uint32_t zero, int32_t formatId, SOUserWord user1, SOUserWord user2) {
  Add(user1, user2, {.call = "SOUseFormat", .args = {two, zero, static_cast<uint32_t>(formatId)}});
}

void PutValue(uint32_t valueType, uint32_t zero, const SOValue* value, SOUserWord user1, SOUserWord user2) {
  Add(user1, user2,
      {.call = "SOPutValue", .args = {valueType, zero}, .record = RecordOf(SOIdPutValue, value, "SOPutValue")});
}

void DefineCounter(uint32_t kind, uint32_t level, const SOCounterDesc* counter, SOUserWord user1, SOUserWord user2) {
  Add(user1, user2,
      {.call = "SODefineCounter",
       .args = {kind, level},
       .record = RecordOf(SOIdDefineCounter, counter, "SODefineCounter")});
}

void SetPageBorders(uint32_t one, const SOPageBorders* borders, SOUserWord user1, SOUserWord user2) {
  Add(user1, user2,
      {.call = "SOSetPageBorders", .args = {one}, .record = RecordOf(SOIdSetPageBorders, borders, "SOSetPageBorders")});
}

void SetGutter(const SOGutterDesc* gutter, uint32_t sides, SOUserWord user1, SOUserWord user2) {
  Add(user1, user2, {.call = "SOSetGutter", .args = {sides}, .record = RecordOf(SOIdSetGutter, gutter, "SOSetGutter")});
}

void PutHdrFtrReference(uint32_t zero, uint32_t subdocId, uint32_t kind, SOUserWord user1, SOUserWord user2) {
  Add(user1, user2, {.call = "SOPutHdrFtrReference", .args = {zero, subdocId, kind}});
}

void PutNoteReference(uint32_t kind, uint32_t noteId, SOUserWord user1, SOUserWord user2) {
  Add(user1, user2, {.call = "SOPutNoteReference", .args = {kind, noteId}});
}

void PutHdrFtrFormat(uint32_t pageFlags, uint32_t kind, const SOHdrFtrDesc* format, SOUserWord user1,
                     SOUserWord user2) {
  Add(user1, user2,
      {.call = "SOPutHdrFtrFormat",
       .args = {pageFlags, kind},
       .record = RecordOf(SOIdPutHdrFtrFormat, format, "SOPutHdrFtrFormat")});
}

void SetNoteFormat(uint32_t which, const SONoteFormatDesc* format, uint32_t zero, SOUserWord user1, SOUserWord user2) {
  Add(user1, user2,
      {.call = "SOSetNoteFormat",
       .args = {which, zero},
       .record = RecordOf(SOIdSetNoteFormat, format, "SOSetNoteFormat")});
}

void EndColumns(SOUserWord user1, SOUserWord user2) { Add(user1, user2, {.call = "SOEndColumns"}); }
void CloseColumns(SOUserWord user1, SOUserWord user2) { Add(user1, user2, {.call = "SOCloseColumns"}); }

void BeginColumns(const SOColumnsDesc* columns, SOUserWord user1, SOUserWord user2) {
  Add(user1, user2, {.call = "SOBeginColumns", .record = RecordOf(SOIdBeginColumns, columns, "SOBeginColumns")});
}

void PutColumn(const SOColumnDesc* column, SOUserWord user1, SOUserWord user2) {
  Add(user1, user2, {.call = "SOPutColumn", .record = RecordOf(SOIdPutColumn, column, "SOPutColumn")});
}

void EndColumnList(SOUserWord user1, SOUserWord user2) { Add(user1, user2, {.call = "SOEndColumnList"}); }

void SetColumnLine(const SOColumnLineDesc* line, SOUserWord user1, SOUserWord user2) {
  Add(user1, user2, {.call = "SOSetColumnLine", .record = RecordOf(SOIdSetColumnLine, line, "SOSetColumnLine")});
}

void SetParaBorders(uint32_t one, const SOParaBorders* borders, SOUserWord user1, SOUserWord user2) {
  Add(user1, user2,
      {.call = "SOSetParaBorders", .args = {one}, .record = RecordOf(SOIdSetParaBorders, borders, "SOSetParaBorders")});
}

void SetShading(uint32_t one, const SOShadingDesc* shading, SOUserWord user1, SOUserWord user2) {
  Add(user1, user2,
      {.call = "SOSetShading", .args = {one}, .record = RecordOf(SOIdSetShading, shading, "SOSetShading")});
}

void SetTextColor(uint32_t automatic, uint32_t color, SOUserWord user1, SOUserWord user2) {
  Add(user1, user2, {.call = "SOSetTextColor", .args = {automatic, color}});
}

void SetHighlight(uint32_t none, uint32_t color, SOUserWord user1, SOUserWord user2) {
  Add(user1, user2, {.call = "SOSetHighlight", .args = {none, color}});
}

void SetCharSet(uint32_t charset, SOUserWord user1, SOUserWord user2) {
  Add(user1, user2, {.call = "SOSetCharSet", .args = {charset}});
}

void PutTabStop(const SOTabStopDesc* tab, uint32_t set, SOUserWord user1, SOUserWord user2) {
  Add(user1, user2, {.call = "SOPutTabStop", .args = {set}, .record = RecordOf(SOIdPutTabStop, tab, "SOPutTabStop")});
}

void BeginDescription(uint32_t* id, SOUserWord user1, SOUserWord user2) {
  Recorder& recorder = RecorderOf(user1, user2, "SOBeginDescription");
  if (id == nullptr) {
    ADD_FAILURE() << "SOBeginDescription passed no place for the description id";
    recorder.events.push_back({.call = "SOBeginDescription"});
    return;
  }
  const uint32_t preset = *id;
  *id = recorder.nextId++;
  recorder.events.push_back({.call = "SOBeginDescription", .args = {preset}, .result = *id});
}

void PutPredefinedString(uint32_t code, SOUserWord user1, SOUserWord user2) {
  Add(user1, user2, {.call = "SOPutPredefinedString", .args = {code}});
}

void PutTableCell(const SOCellDesc* cell, SOUserWord user1, SOUserWord user2) {
  Add(user1, user2, {.call = "SOPutTableCell", .record = RecordOf(SOIdPutTableCell, cell, "SOPutTableCell")});
}

void SetAttribute(uint32_t kind, uint32_t a, uint32_t b, uint32_t c, SOUserWord user1, SOUserWord user2) {
  Add(user1, user2, {.call = "SOSetAttribute", .args = {kind, a, b, c}});
}

void PutFontEntry(uint32_t index, uint32_t kind, const uint16_t* name, uint32_t count, uint32_t charset,
                  SOUserWord user1, SOUserWord user2) {
  Add(user1, user2,
      {.call = "SOPutFontEntry",
       .args = {index, kind, count, charset},
       .text = UnitsOf(name, count, "SOPutFontEntry")});
}

void SetPropertyCharSet(uint32_t charset, uint32_t zero1, uint32_t zero2, SOUserWord user1, SOUserWord user2) {
  Add(user1, user2, {.call = "SOSetPropertyCharSet", .args = {charset, zero1, zero2}});
}

void DefineFrame(uint32_t validity, uint32_t frameId, const SOFrameDesc* frame, SOUserWord user1, SOUserWord user2) {
  Add(user1, user2,
      {.call = "SODefineFrame",
       .args = {validity, frameId},
       .record = RecordOf(SOIdDefineFrame, frame, "SODefineFrame")});
}

// Each routine is stored under its own signature and cast to the generic slot type only here.
template <typename Fn>
SORoutine Slot(Fn routine) {
  return reinterpret_cast<SORoutine>(routine);
}

struct Registration {
  int16_t id;
  SORoutine routine;
};

// The 45 call-backs the filter calls; the other ids are never called and stay unregistered.
#define SO_REGISTRATION(Name) {SOId##Name, Slot<SO##Name##Fn>(&(Name))},
const std::array<Registration, SOCalledCallbackCount> kRegistrations = {{SO_CALLED_CALLBACKS(SO_REGISTRATION)}};
#undef SO_REGISTRATION

constexpr uint32_t kDecimalLimit = 0xFFFF;

void RenderNumber(uint32_t value, std::string* out) {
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
  char buffer[8];
  snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(unit));
  *out += buffer;
}

void RenderText(const std::u16string& text, std::string* out) {
  *out += '"';
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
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

std::u16string Recorder::Text() const {
  std::u16string text;
  for (const Event& event : events) {
    if (IsCharacterRun(event)) text += event.text;
  }
  return text;
}

void AttachRecorder(W97Proc* proc, Recorder* recorder, VwSetSoRtnFn setSoRtn, VwSetUserFn setUser) {
  for (const Registration& registration : kRegistrations) setSoRtn(registration.id, registration.routine, proc);
  setUser(reinterpret_cast<SOUserWord>(recorder), kRecorderWord, proc);
}

void AttachRecorder(W97Proc* proc, Recorder* recorder) {
  for (SORoutine& slot : proc->SoRoutines) slot = reinterpret_cast<SORoutine>(&SODummy);
  for (const Registration& registration : kRegistrations) VwSetSoRtn(registration.id, registration.routine, proc);
  proc->SoUser1 = reinterpret_cast<SOUserWord>(recorder);
  proc->SoUser2 = kRecorderWord;
}
