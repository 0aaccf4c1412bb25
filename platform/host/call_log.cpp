// One routine per call-back that the filter calls, each turning its call into a HostCall for the
// sink of the CallLog that the first host word carries.
#include "host/call_log.h"

#include <array>
#include <cstring>

#include "w97filter/records.h"

namespace {

// The filter's layouts of the same records.
static_assert(CallbackRecordBytes(SOIdPutGraphic) == sizeof(SOGraphicDesc));
// Each pair ties the size table to the struct that the filter fills. RecordOf copies as many bytes
// as the table says, so an entry larger than its struct would read past the record and a smaller
// one would drop its tail. An id left out of the table yields 0 and stops the build here too.
static_assert(CallbackRecordBytes(SOIdPutValue) == sizeof(SOValue));
static_assert(CallbackRecordBytes(SOIdDefineCounter) == sizeof(SOCounterDesc));
static_assert(CallbackRecordBytes(SOIdSetPageBorders) == sizeof(SOPageBorders));
static_assert(CallbackRecordBytes(SOIdSetGutter) == sizeof(SOGutterDesc));
static_assert(CallbackRecordBytes(SOIdPutHdrFtrFormat) == sizeof(SOHdrFtrDesc));
static_assert(CallbackRecordBytes(SOIdSetNoteFormat) == sizeof(SONoteFormatDesc));
static_assert(CallbackRecordBytes(SOIdBeginColumns) == sizeof(SOColumnsDesc));
static_assert(CallbackRecordBytes(SOIdPutColumn) == sizeof(SOColumnDesc));
static_assert(CallbackRecordBytes(SOIdSetColumnLine) == sizeof(SOColumnLineDesc));
static_assert(CallbackRecordBytes(SOIdSetParaBorders) == sizeof(SOParaBorders));
static_assert(CallbackRecordBytes(SOIdSetShading) == sizeof(SOShadingDesc));
static_assert(CallbackRecordBytes(SOIdPutTabStop) == sizeof(SOTabStopDesc));
static_assert(CallbackRecordBytes(SOIdPutTableCell) == sizeof(SOCellDesc));
static_assert(CallbackRecordBytes(SOIdDefineFrame) == sizeof(SOFrameDesc));

constexpr uint32_t kWordBytes = sizeof(uint32_t);

// The first host word is the log's address, as AttachCallLog gave it; the second is kCallLogWord.
CallLog& LogOf(SOUserWord user1, SOUserWord user2) {
  // The cast holds only because AttachCallLog stored this same pointer as the first word. The log
  // has to be reached before the second word is looked at, since the count of stray calls lives in
  // it.
  CallLog& log = *reinterpret_cast<CallLog*>(user1);  // NOLINT(performance-no-int-to-ptr)
  if (user2 != kCallLogWord) ++log.cStrayHostWords;
  return log;
}

// Held characters go out before anything else does, so that the sink sees the calls in the order
// that the filter made them.
void PassOnHeldUnits(CallLog& log) {
  // This runs ahead of every call that reaches the sink, mostly with nothing held; returning here
  // also keeps the sink from getting empty runs.
  if (log.cHeldUnits == 0) return;
  const size_t count = log.cHeldUnits;
  // The count is cleared before the sink runs, so that a sink that calls FlushCharacters from
  // inside TakeCharacters finds nothing held and no unit goes out twice.
  log.cHeldUnits = 0;
  // The span looks straight into heldUnits, which the next PutChar overwrites from the start, so
  // it is good only for the length of this call.
  log.sink->TakeCharacters(std::span(log.heldUnits).first(count));
}

// The sink, once it has every character sent before the call at hand.
CallSink& SinkOf(CallLog& log) {
  PassOnHeldUnits(log);
  return *log.sink;
}

// The caller has built the whole HostCall, with any copy in log.words or log.units, before the
// held characters go out here. That works because passing them on touches neither buffer.
void Deliver(CallLog& log, const HostCall& call) { SinkOf(log).Take(call); }

// The next id of the host's one sequence.
uint32_t NewId(CallLog& log) {
  // The choice is made anew on every draw, so logs that point at one hostIds share a sequence
  // without repeats, and nextId stands still meanwhile.
  uint32_t& next = log.hostIds != nullptr ? *log.hostIds : log.nextId;
  // The id handed out is the value before the step: with nextId at 1 the caller gets 1 and 2 is
  // left for the next.
  return next++;
}

// The record's words, the last one padded with zero bytes; none without a record.
std::span<const uint32_t> RecordOf(CallLog& log, const void* record, uint32_t bytes) {
  if (record == nullptr || bytes == 0) return {};
  // Rounds up to whole words: 6 bytes give (6 + 3) / 4 = 2 words, and 160 bytes give 40. Since
  // assign sets every word to zero first, the padding never holds bytes of an earlier, longer
  // record.
  log.words.assign((bytes + kWordBytes - 1) / kWordBytes, 0);
  // A byte copy makes no demand on the alignment of the filter's pointer, but the record must
  // really hold this many bytes.
  memcpy(log.words.data(), record, bytes);
  // The span aliases log.words, so a second RecordOf for the same call would overwrite the first;
  // a HostCall therefore carries one record at most.
  return log.words;
}

// The count alone sets the length, so zero units inside the string or at its end are kept. A null
// pointer gives no text at all, while a valid pointer with a count of 0 gives a text that is
// present but empty.
std::optional<std::u16string_view> UnitsOf(CallLog& log, const uint16_t* units, uint32_t count) {
  if (units == nullptr) return std::nullopt;
  log.units.resize(count);
  // The count is widened before it is doubled, so that with a 64-bit size_t a large count does not
  // wrap at 32 bits.
  memcpy(log.units.data(), units, size_t{count} * sizeof(uint16_t));
  return log.units;
}

// Unlike UnitsOf, this finds the end by the terminating zero and leaves it out of the text. Both
// fill log.units, so a call can carry only one string.
std::optional<std::u16string_view> WidenedName(CallLog& log, const char* name) {
  log.units.clear();
  if (name == nullptr) return std::nullopt;
  // Going through unsigned char keeps bytes from 0x80 up positive: 0xE9 becomes the unit 0x00E9,
  // where a signed char would be extended to 0xFFE9.
  for (const char* c = name; *c != '\0'; ++c) log.units.push_back(static_cast<unsigned char>(*c));
  return log.units;
}

// Each call-back's id and name, once: the table of registrations and every HostCall use these.
#define W97_CALL(callback) .id = SOId##callback, .name = "SO" #callback

// The one routine that does not reach the sink on each call: it stores the unit, and either a full
// run or the next call of another kind sends it on.
void PutChar(uint32_t ch, SOUserWord user1, SOUserWord user2) {
  CallLog& log = LogOf(user1, user2);
  // The index stays inside the array because the constructor clamps cRunUnits to the array's size
  // and the line below empties the store as soon as that count is reached. With cRunUnits at 1
  // each character leaves at once.
  log.heldUnits[log.cHeldUnits++] = ch;
  if (log.cHeldUnits >= log.cRunUnits) PassOnHeldUnits(log);
}

void PutSpecialChar(uint32_t code, SOUserWord user1, SOUserWord user2) {
  CallLog& log = LogOf(user1, user2);
  // The array needs a name here: HostCall keeps only a span of it, and it has to live until the
  // sink's Take returns. The other routines with integer arguments do the same.
  const uint32_t args[] = {code};
  Deliver(log, {W97_CALL(PutSpecialChar), .args = args});
}

void SetFontSize(uint32_t halfPoints, SOUserWord user1, SOUserWord user2) {
  CallLog& log = LogOf(user1, user2);
  const uint32_t args[] = {halfPoints};
  Deliver(log, {W97_CALL(SetFontSize), .args = args});
}

uint32_t PutBreak(uint32_t code, uint32_t zero, SOUserWord user1, SOUserWord user2) {
  CallLog& log = LogOf(user1, user2);
  // Fetching the sink first sends the held characters, so that AnswerBreak is asked by a sink that
  // already knows all the text before the break.
  CallSink& sink = SinkOf(log);
  // The answer is obtained before Take, so that the call as recorded carries the same value that
  // goes back to the filter.
  const uint32_t answer = sink.AnswerBreak(code);
  const uint32_t args[] = {code, zero};
  sink.Take({W97_CALL(PutBreak), .args = args, .answer = answer});
  return answer;
}

void StartSection(uint32_t zero1, uint32_t zero2, uint32_t zero3, SOUserWord user1, SOUserWord user2) {
  CallLog& log = LogOf(user1, user2);
  const uint32_t args[] = {zero1, zero2, zero3};
  Deliver(log, {W97_CALL(StartSection), .args = args});
}

void ReportError(uint32_t code, SOUserWord user1, SOUserWord user2) {
  CallLog& log = LogOf(user1, user2);
  const uint32_t args[] = {code};
  Deliver(log, {W97_CALL(ReportError), .args = args});
}

void SetFontIndex(uint32_t index, SOUserWord user1, SOUserWord user2) {
  CallLog& log = LogOf(user1, user2);
  const uint32_t args[] = {index};
  Deliver(log, {W97_CALL(SetFontIndex), .args = args});
}

void SetFontByName(uint32_t kind, const char* name, SOUserWord user1, SOUserWord user2) {
  CallLog& log = LogOf(user1, user2);
  const uint32_t args[] = {kind};
  Deliver(log, {W97_CALL(SetFontByName), .args = args, .text = WidenedName(log, name)});
}

void BeginFontTable(SOUserWord user1, SOUserWord user2) { Deliver(LogOf(user1, user2), {W97_CALL(BeginFontTable)}); }
void EndFontTable(SOUserWord user1, SOUserWord user2) { Deliver(LogOf(user1, user2), {W97_CALL(EndFontTable)}); }
void BeginTable(SOUserWord user1, SOUserWord user2) { Deliver(LogOf(user1, user2), {W97_CALL(BeginTable)}); }
void EndTable(SOUserWord user1, SOUserWord user2) { Deliver(LogOf(user1, user2), {W97_CALL(EndTable)}); }

void PutTableRow(int32_t left, uint32_t height, uint32_t heightRule, uint32_t zero, uint32_t alignment,
                 uint32_t cellCount, SOUserWord user1, SOUserWord user2) {
  CallLog& log = LogOf(user1, user2);
  // The signed left edge travels as its bits: -1 arrives as 0xFFFFFFFF, and a sink must cast it
  // back to int32_t to get the sign.
  const uint32_t args[] = {static_cast<uint32_t>(left), height, heightRule, zero, alignment, cellCount};
  Deliver(log, {W97_CALL(PutTableRow), .args = args});
}

void PutGraphic(const SOGraphicDesc* graphic, SOUserWord user1, SOUserWord user2) {
  CallLog& log = LogOf(user1, user2);
  Deliver(log, {W97_CALL(PutGraphic), .record = RecordOf(log, graphic, CallbackRecordBytes(SOIdPutGraphic))});
}

void BeginTag(uint32_t tag, uint32_t id, const void* descriptor, SOUserWord user1, SOUserWord user2) {
  CallLog& log = LogOf(user1, user2);
  const uint32_t args[] = {tag, id};
  // The size comes from the tag and not from the table of record sizes, so the descriptor must be
  // the one that belongs to this tag. A size of 0 yields an empty record even when the pointer is
  // set.
  Deliver(log, {W97_CALL(BeginTag), .args = args, .record = RecordOf(log, descriptor, DescriptorSize(tag))});
}

void EndTag(uint32_t tag, uint32_t id, SOUserWord user1, SOUserWord user2) {
  CallLog& log = LogOf(user1, user2);
  const uint32_t args[] = {tag, id};
  Deliver(log, {W97_CALL(EndTag), .args = args});
}

void RegisterString(const uint16_t* units, uint32_t charset, uint32_t count, uint32_t* stringId, SOUserWord user1,
                    SOUserWord user2) {
  CallLog& log = LogOf(user1, user2);
  std::optional<uint32_t> written;
  // An id is drawn only when there is a place to write it; a null stringId leaves the sequence
  // where it was and writtenId absent.
  if (stringId != nullptr) written = *stringId = NewId(log);
  const uint32_t args[] = {charset, count};
  // SinkOf runs before the arguments of Take are worked out, so the held characters are gone
  // before the string is copied. The count stays in args even when units is null and the text is
  // absent.
  SinkOf(log).Take({W97_CALL(RegisterString), .args = args, .text = UnitsOf(log, units, count), .writtenId = written});
}

void UseFormat(uint32_t two, uint32_t zero, int32_t formatId, SOUserWord user1, SOUserWord user2) {
  CallLog& log = LogOf(user1, user2);
  const uint32_t args[] = {two, zero, static_cast<uint32_t>(formatId)};
  Deliver(log, {W97_CALL(UseFormat), .args = args});
}

void PutValue(uint32_t valueType, uint32_t zero, const SOValue* value, SOUserWord user1, SOUserWord user2) {
  CallLog& log = LogOf(user1, user2);
  const uint32_t args[] = {valueType, zero};
  Deliver(log, {W97_CALL(PutValue), .args = args, .record = RecordOf(log, value, CallbackRecordBytes(SOIdPutValue))});
}

void DefineCounter(uint32_t kind, uint32_t level, const SOCounterDesc* counter, SOUserWord user1, SOUserWord user2) {
  CallLog& log = LogOf(user1, user2);
  const uint32_t args[] = {kind, level};
  Deliver(log, {W97_CALL(DefineCounter), .args = args,
                .record = RecordOf(log, counter, CallbackRecordBytes(SOIdDefineCounter))});
}

void SetPageBorders(uint32_t one, const SOPageBorders* borders, SOUserWord user1, SOUserWord user2) {
  CallLog& log = LogOf(user1, user2);
  const uint32_t args[] = {one};
  Deliver(log, {W97_CALL(SetPageBorders), .args = args,
                .record = RecordOf(log, borders, CallbackRecordBytes(SOIdSetPageBorders))});
}

void SetGutter(const SOGutterDesc* gutter, uint32_t sides, SOUserWord user1, SOUserWord user2) {
  CallLog& log = LogOf(user1, user2);
  // Pointers never appear in args, so the positions close up: sides, the second parameter, is
  // args[0] here.
  const uint32_t args[] = {sides};
  Deliver(log,
          {W97_CALL(SetGutter), .args = args, .record = RecordOf(log, gutter, CallbackRecordBytes(SOIdSetGutter))});
}

void PutHdrFtrReference(uint32_t zero, uint32_t subdocId, uint32_t kind, SOUserWord user1, SOUserWord user2) {
  CallLog& log = LogOf(user1, user2);
  const uint32_t args[] = {zero, subdocId, kind};
  Deliver(log, {W97_CALL(PutHdrFtrReference), .args = args});
}

void PutNoteReference(uint32_t kind, uint32_t noteId, SOUserWord user1, SOUserWord user2) {
  CallLog& log = LogOf(user1, user2);
  const uint32_t args[] = {kind, noteId};
  Deliver(log, {W97_CALL(PutNoteReference), .args = args});
}

void PutHdrFtrFormat(uint32_t pageFlags, uint32_t kind, const SOHdrFtrDesc* format, SOUserWord user1,
                     SOUserWord user2) {
  CallLog& log = LogOf(user1, user2);
  const uint32_t args[] = {pageFlags, kind};
  Deliver(log, {W97_CALL(PutHdrFtrFormat), .args = args,
                .record = RecordOf(log, format, CallbackRecordBytes(SOIdPutHdrFtrFormat))});
}

void SetNoteFormat(uint32_t which, const SONoteFormatDesc* format, uint32_t zero, SOUserWord user1, SOUserWord user2) {
  CallLog& log = LogOf(user1, user2);
  // The format pointer between these two parameters goes into the record, which makes args[1] the
  // third parameter and not the second.
  const uint32_t args[] = {which, zero};
  Deliver(log, {W97_CALL(SetNoteFormat), .args = args,
                .record = RecordOf(log, format, CallbackRecordBytes(SOIdSetNoteFormat))});
}

void EndColumns(SOUserWord user1, SOUserWord user2) { Deliver(LogOf(user1, user2), {W97_CALL(EndColumns)}); }
void CloseColumns(SOUserWord user1, SOUserWord user2) { Deliver(LogOf(user1, user2), {W97_CALL(CloseColumns)}); }

void BeginColumns(const SOColumnsDesc* columns, SOUserWord user1, SOUserWord user2) {
  CallLog& log = LogOf(user1, user2);
  Deliver(log, {W97_CALL(BeginColumns), .record = RecordOf(log, columns, CallbackRecordBytes(SOIdBeginColumns))});
}

void PutColumn(const SOColumnDesc* column, SOUserWord user1, SOUserWord user2) {
  CallLog& log = LogOf(user1, user2);
  Deliver(log, {W97_CALL(PutColumn), .record = RecordOf(log, column, CallbackRecordBytes(SOIdPutColumn))});
}

void EndColumnList(SOUserWord user1, SOUserWord user2) { Deliver(LogOf(user1, user2), {W97_CALL(EndColumnList)}); }

void SetColumnLine(const SOColumnLineDesc* line, SOUserWord user1, SOUserWord user2) {
  CallLog& log = LogOf(user1, user2);
  Deliver(log, {W97_CALL(SetColumnLine), .record = RecordOf(log, line, CallbackRecordBytes(SOIdSetColumnLine))});
}

void SetParaBorders(uint32_t one, const SOParaBorders* borders, SOUserWord user1, SOUserWord user2) {
  CallLog& log = LogOf(user1, user2);
  const uint32_t args[] = {one};
  Deliver(log, {W97_CALL(SetParaBorders), .args = args,
                .record = RecordOf(log, borders, CallbackRecordBytes(SOIdSetParaBorders))});
}

void SetShading(uint32_t one, const SOShadingDesc* shading, SOUserWord user1, SOUserWord user2) {
  CallLog& log = LogOf(user1, user2);
  const uint32_t args[] = {one};
  Deliver(log,
          {W97_CALL(SetShading), .args = args, .record = RecordOf(log, shading, CallbackRecordBytes(SOIdSetShading))});
}

void SetTextColor(uint32_t automatic, uint32_t color, SOUserWord user1, SOUserWord user2) {
  CallLog& log = LogOf(user1, user2);
  const uint32_t args[] = {automatic, color};
  Deliver(log, {W97_CALL(SetTextColor), .args = args});
}

void SetHighlight(uint32_t none, uint32_t color, SOUserWord user1, SOUserWord user2) {
  CallLog& log = LogOf(user1, user2);
  const uint32_t args[] = {none, color};
  Deliver(log, {W97_CALL(SetHighlight), .args = args});
}

void SetCharSet(uint32_t charset, SOUserWord user1, SOUserWord user2) {
  CallLog& log = LogOf(user1, user2);
  const uint32_t args[] = {charset};
  Deliver(log, {W97_CALL(SetCharSet), .args = args});
}

void PutTabStop(const SOTabStopDesc* tab, uint32_t set, SOUserWord user1, SOUserWord user2) {
  CallLog& log = LogOf(user1, user2);
  const uint32_t args[] = {set};
  Deliver(log, {W97_CALL(PutTabStop), .args = args, .record = RecordOf(log, tab, CallbackRecordBytes(SOIdPutTabStop))});
}

void BeginDescription(uint32_t* id, SOUserWord user1, SOUserWord user2) {
  CallLog& log = LogOf(user1, user2);
  // Without a place for the id there is neither a preset value to report nor an id to give, so the
  // call goes out with empty args and none is drawn.
  if (id == nullptr) {
    SinkOf(log).Take({W97_CALL(BeginDescription)});
    return;
  }
  // The location is both input and output: its preset value has to be saved before the next line
  // overwrites it. If the filter preset 7 and the next id is 3, the sink sees args[0] = 7 and
  // writtenId = 3.
  const uint32_t args[] = {*id};  // the location id the filter preset
  *id = NewId(log);
  SinkOf(log).Take({W97_CALL(BeginDescription), .args = args, .writtenId = *id});
}

void PutPredefinedString(uint32_t code, SOUserWord user1, SOUserWord user2) {
  CallLog& log = LogOf(user1, user2);
  const uint32_t args[] = {code};
  Deliver(log, {W97_CALL(PutPredefinedString), .args = args});
}

void PutTableCell(const SOCellDesc* cell, SOUserWord user1, SOUserWord user2) {
  CallLog& log = LogOf(user1, user2);
  Deliver(log, {W97_CALL(PutTableCell), .record = RecordOf(log, cell, CallbackRecordBytes(SOIdPutTableCell))});
}

void SetAttribute(uint32_t kind, uint32_t a, uint32_t b, uint32_t c, SOUserWord user1, SOUserWord user2) {
  CallLog& log = LogOf(user1, user2);
  const uint32_t args[] = {kind, a, b, c};
  Deliver(log, {W97_CALL(SetAttribute), .args = args});
}

void PutFontEntry(uint32_t index, uint32_t kind, const uint16_t* name, uint32_t count, uint32_t charset,
                  SOUserWord user1, SOUserWord user2) {
  CallLog& log = LogOf(user1, user2);
  // With the name pointer left out, count is args[2] and charset args[3]. The count is reported
  // even when a null name leaves the text absent.
  const uint32_t args[] = {index, kind, count, charset};
  Deliver(log, {W97_CALL(PutFontEntry), .args = args, .text = UnitsOf(log, name, count)});
}

void SetPropertyCharSet(uint32_t charset, uint32_t zero1, uint32_t zero2, SOUserWord user1, SOUserWord user2) {
  CallLog& log = LogOf(user1, user2);
  const uint32_t args[] = {charset, zero1, zero2};
  Deliver(log, {W97_CALL(SetPropertyCharSet), .args = args});
}

void DefineFrame(uint32_t validity, uint32_t frameId, const SOFrameDesc* frame, SOUserWord user1, SOUserWord user2) {
  CallLog& log = LogOf(user1, user2);
  const uint32_t args[] = {validity, frameId};
  Deliver(log,
          {W97_CALL(DefineFrame), .args = args, .record = RecordOf(log, frame, CallbackRecordBytes(SOIdDefineFrame))});
}

// Each routine is stored under its own signature and cast to the generic slot type only here.
template <typename Fn>
SORoutine Slot(Fn routine) {
  // The cast changes only the pointer's type. A call is valid only through the routine's own
  // signature, so whoever calls the slot has to cast it back first.
  return reinterpret_cast<SORoutine>(routine);
}

struct Registration {
  SOCallbackId id;
  SORoutine routine;
};

// The 45 call-backs the filter calls.
#define SO_REGISTRATION(Name) {SOId##Name, Slot<SO##Name##Fn>(&(Name))},
// Naming the function type for Slot makes the compiler check each routine against its declared
// signature; a mismatch fails to build and is not hidden by the cast. The fixed array size
// likewise rejects a list longer than SOCalledCallbackCount.
const std::array<Registration, SOCalledCallbackCount> kRegistrations = {{SO_CALLED_CALLBACKS(SO_REGISTRATION)}};
#undef SO_REGISTRATION

}  // namespace

// The instance gets only the log's address as a number, so the log must stay alive and in place
// for as long as the filter may make calls on this instance.
void AttachCallLog(CallLog* log, W97Proc* proc, VwSetSoRtnFn setSoRtn, VwSetUserFn setUser) {
  for (const Registration& registration : kRegistrations) {
    setSoRtn(static_cast<int16_t>(registration.id), registration.routine, proc);
  }
  // The order has to match LogOf, which turns the first word into a pointer and compares the
  // second; swapped, the constant would be used as an address.
  setUser(reinterpret_cast<SOUserWord>(log), kCallLogWord, proc);
}

// A last run shorter than cRunUnits would otherwise wait for the filter's next call. Calling this
// twice does no harm, as the second call finds nothing held.
void FlushCharacters(CallLog* log) { PassOnHeldUnits(*log); }

void CallSink::TakeCharacters(std::span<const uint32_t> units) {
  // Turns a run back into single calls: three units give three Takes, each with one argument. The
  // loop goes by reference, so each args span points into the run itself and is good only as long
  // as the run is.
  for (const uint32_t& unit : units) Take({W97_CALL(PutChar), .args = std::span(&unit, 1)});
}

#undef W97_CALL
