// The stand-in support-filter service. It offers one drawing support filter that converts the
// drawing layer the way the filter's hand-off expects, without drawing anything: its steps leave
// one shape record for each anchored shape of the main and header stories, built from the
// stories' anchor tables, and it answers a WordArt request with the shape's id as the graphic's.
// All of its state lives in the instance block it is given (its own area and the hand-off
// record); what it allocates hangs from the hand-off record and is freed by its close routine.
// It reads the document only through the streams of the hand-off record.
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "base/char_stream.h"
#include "base/proc.h"
#include "base/support_context.h"
#include "w97filter/support_filter.h"

namespace {

// The handle of the one support filter offered.
constexpr uintptr_t kDrawingFilter = 1;

constexpr int32_t kStepMoreToDo = 0;
constexpr int32_t kStepFinished = 1;
// A step converts at most this many anchors, so that the host is asked between them.
constexpr uint32_t kAnchorsPerStep = 8;

// The stand-in's state, in its own area after the two words that the filter writes there for a
// WordArt request and before the bytes it clears at opening.
constexpr size_t kStateOffset = 8;
constexpr size_t kFilterClearedBytesStart = 1188;
constexpr uint32_t kStartedTag = 0x4B514641;

struct StandInState {
  uint32_t tag;  // kStartedTag once the start routine has run
  uint16_t cMainAnchors;
  uint16_t cHeaderAnchors;
  uint16_t iMainNext;  // the next anchor to convert
  uint16_t iHeaderNext;
};
static_assert(kStateOffset + sizeof(StandInState) <= kFilterClearedBytesStart);

StandInState LoadState(const W97Proc* proc) {
  StandInState state;
  memcpy(&state, proc->SupportArea + kStateOffset, sizeof state);
  return state;
}

void StoreState(const StandInState& state, W97Proc* proc) {
  memcpy(proc->SupportArea + kStateOffset, &state, sizeof state);
}

// ---- Reading the hand-off's streams ----

constexpr uint32_t kMaxSeek = INT32_MAX;

FileObject* FileOf(W97CharStream* stream) { return stream != nullptr ? stream->hFile : nullptr; }

// Reads at a position of the stream's file object; the filter's own stream puts itself back
// before its next read. A host read may stop short of the count before the end of data, and only
// a read of nothing is the end, so the reads go on until the count is met. False when the bytes
// are not all there.
bool ReadAt(W97CharStream* stream, uint32_t position, uint8_t* buffer, uint32_t count) {
  FileObject* file = FileOf(stream);
  if (file == nullptr || position > kMaxSeek) return false;
  if (file->seek(file, FileSeekSet, static_cast<int32_t>(position)) != 0) return false;
  uint32_t total = 0;
  while (total < count) {
    uint32_t countRead = 0;
    if (file->read(file, buffer + total, count - total, &countRead) != 0 || countRead == 0) return false;
    total += countRead < count - total ? countRead : count - total;
  }
  return true;
}

uint32_t StreamLength(W97CharStream* stream) {
  FileObject* file = FileOf(stream);
  uint32_t length = 0;
  if (file == nullptr || file->seek(file, FileSeekEnd, 0) != 0 || file->tell(file, &length) != 0) return 0;
  return length;
}

uint32_t LittleEndian(const uint8_t* bytes, uint32_t width) {
  uint32_t value = 0;
  for (uint32_t i = 0; i < width; ++i) value |= uint32_t{bytes[i]} << (8 * i);
  return value;
}

// ---- Anchor tables ----

// An anchor table of n entries is CP[n + 1], then n FSPAs: shape id, the rectangle, a flags
// word, a text-box count.
constexpr uint32_t kCpBytes = 4;
constexpr uint32_t kFspaBytes = 26;
constexpr uint32_t kFspaFlagsOffset = 20;
constexpr uint16_t kMaxShapeRecords = UINT16_MAX;

// The anchors of a table that its stream holds.
uint32_t AnchorsHeld(W97CharStream* stream, uint32_t fc, uint32_t lcb) {
  const uint32_t cbStream = StreamLength(stream);
  if (lcb == 0 || fc >= cbStream) return 0;
  const uint32_t cbHeld = lcb < cbStream - fc ? lcb : cbStream - fc;
  return cbHeld > kCpBytes ? (cbHeld - kCpBytes) / (kCpBytes + kFspaBytes) : 0;
}

// The FSPA flags: bx (bits 1-2) the horizontal anchor, wr (bits 5-7) the wrap.
constexpr uint16_t kBxShift = 1;
constexpr uint16_t kBxMask = 0x3;
constexpr uint16_t kWrShift = 5;
constexpr uint16_t kWrMask = 0x7;
constexpr uint16_t kBxText = 2;

// Every anchored shape floats: it goes into a frame whose wrap it names; a shape that text does not
// wrap around lies apart from the text.
constexpr uint32_t kFrameModeOfWr[8] = {DrawnWrapAround, DrawnWrapTopBottom, DrawnWrapAround, SfFrameApart,
                                        DrawnWrapTight,  DrawnWrapThrough,   SfFrameApart,    SfFrameApart};
constexpr uint16_t kHorizontalOfBx[4] = {FrameRefMargin, FrameRefPage, SfHorzByTextFlow, 0};
static_assert(kHorizontalOfBx[kBxText] == SfHorzByTextFlow);

W97SfShapeRecord ConvertAnchor(W97CharStream* stream, uint32_t fc, uint32_t cAnchors, uint32_t i) {
  uint8_t fspa[kFspaBytes];
  const uint64_t position = uint64_t{fc} + kCpBytes * (uint64_t{cAnchors} + 1) + uint64_t{kFspaBytes} * i;
  if (position > UINT32_MAX || !ReadAt(stream, static_cast<uint32_t>(position), fspa, kFspaBytes)) return {};
  const auto flags = static_cast<uint16_t>(LittleEndian(fspa + kFspaFlagsOffset, 2));
  return W97SfShapeRecord{.spid = LittleEndian(fspa, 4),
                          .frameMode = kFrameModeOfWr[(flags >> kWrShift) & kWrMask],
                          .idHyperlink = SfNoHyperlink,
                          .horizontalFlags = kHorizontalOfBx[(flags >> kBxShift) & kBxMask]};
}

// The header anchors come with the header pass, on the second handle of the table stream; any
// other second handle is the text's, and the table stream's first handle serves instead.
constexpr uint32_t kTableStreamNameUnits = 6;

W97CharStream* HeaderAnchorStream(const W97SupportContext& ctx) {
  return ctx.hSfStream2 != nullptr && ctx.cchSfStreamName == kTableStreamNameUnits ? ctx.hSfStream2 : ctx.hSfStream;
}

bool IsHeaderPass(const W97SupportContext& ctx) {
  return ctx.lcbSfPlcspaHdr != 0 && ctx.fcSfData == ctx.fcSfPlcspaHdr && ctx.lcbSfData == ctx.lcbSfPlcspaHdr;
}

// ---- WordArt ----

// The Office drawing records of the WordArt shape: containers are entered, other records passed
// over, until the Sp record that names the shape.
constexpr uint32_t kRecordHeaderBytes = 8;
constexpr uint16_t kContainerVersion = 0xF;
constexpr uint16_t kSpRecord = 0xF00A;

uint32_t WordArtShapeId(const W97SupportContext& ctx) {
  const uint32_t cbStream = StreamLength(ctx.hSfStream);
  if (ctx.fcSfData >= cbStream) return 0;
  const uint64_t end64 = uint64_t{ctx.fcSfData} + ctx.lcbSfData;
  const uint32_t end = end64 < cbStream ? static_cast<uint32_t>(end64) : cbStream;
  uint32_t position = ctx.fcSfData;
  while (end - position >= kRecordHeaderBytes) {
    uint8_t header[kRecordHeaderBytes];
    if (!ReadAt(ctx.hSfStream, position, header, kRecordHeaderBytes)) return 0;
    const uint32_t versionInstance = LittleEndian(header, 2);
    const uint32_t type = LittleEndian(header + 2, 2);
    const uint32_t cbBody = LittleEndian(header + 4, 4);
    position += kRecordHeaderBytes;
    if (type == kSpRecord) {
      uint8_t spid[4];
      return end - position >= sizeof spid && ReadAt(ctx.hSfStream, position, spid, sizeof spid)
                 ? LittleEndian(spid, sizeof spid)
                 : 0;
    }
    if ((versionInstance & kContainerVersion) == kContainerVersion) continue;
    if (cbBody >= end - position) return 0;
    position += cbBody;
  }
  return 0;
}

// ---- The support filter's routines ----

bool Valid(uint32_t magic, W97Proc* proc) { return magic == FASupportCallWord && proc != nullptr; }

int32_t StartConversion(uint32_t magic, W97Proc* proc) {
  if (!Valid(magic, proc)) return kStepFinished;
  W97SupportContext& ctx = proc->supportCtx;
  free(ctx.pSfShapeRecords);
  StandInState state{.tag = kStartedTag};
  const uint32_t cMain = AnchorsHeld(ctx.hSfStream, ctx.fcSfPlcspaMom, ctx.lcbSfPlcspaMom);
  const uint32_t cHeader = AnchorsHeld(ctx.hSfStream, ctx.fcSfPlcspaHdr, ctx.lcbSfPlcspaHdr);
  state.cMainAnchors = static_cast<uint16_t>(cMain < kMaxShapeRecords ? cMain : kMaxShapeRecords);
  const uint32_t cRoom = kMaxShapeRecords - state.cMainAnchors;
  state.cHeaderAnchors = static_cast<uint16_t>(cHeader < cRoom ? cHeader : cRoom);
  const size_t cRecords = size_t{state.cMainAnchors} + state.cHeaderAnchors;
  ctx.pSfShapeRecords =
      cRecords != 0 ? static_cast<W97SfShapeRecord*>(calloc(cRecords, sizeof(W97SfShapeRecord))) : nullptr;
  if (ctx.pSfShapeRecords == nullptr) state.cMainAnchors = state.cHeaderAnchors = 0;
  ctx.cSfShapeRecords = 0;
  StoreState(state, proc);
  return kStepMoreToDo;
}

// Main anchors take the first records, header anchors those after them.
int32_t ConvertAnchors(W97Proc* proc) {
  W97SupportContext& ctx = proc->supportCtx;
  StandInState state = LoadState(proc);
  if (state.tag != kStartedTag) return kStepFinished;
  const bool fHeader = IsHeaderPass(ctx);
  W97CharStream* stream = fHeader ? HeaderAnchorStream(ctx) : ctx.hSfStream;
  const uint32_t fc = fHeader ? ctx.fcSfPlcspaHdr : ctx.fcSfPlcspaMom;
  const uint16_t cAnchors = fHeader ? state.cHeaderAnchors : state.cMainAnchors;
  uint16_t& iNext = fHeader ? state.iHeaderNext : state.iMainNext;
  W97SfShapeRecord* records = ctx.pSfShapeRecords + (fHeader ? state.cMainAnchors : 0);
  for (uint32_t k = 0; k < kAnchorsPerStep && iNext < cAnchors; ++k, ++iNext) {
    records[iNext] = ConvertAnchor(stream, fc, cAnchors, iNext);
  }
  const bool fMainDone = state.iMainNext == state.cMainAnchors;
  ctx.cSfShapeRecords = fMainDone ? static_cast<uint16_t>(state.cMainAnchors + state.iHeaderNext) : state.iMainNext;
  StoreState(state, proc);
  return iNext == cAnchors ? kStepFinished : kStepMoreToDo;
}

int32_t Step(uint32_t magic, W97Proc* proc) {
  if (!Valid(magic, proc)) return kStepFinished;
  W97SupportContext& ctx = proc->supportCtx;
  if (ctx.grfSfRequest == SfRequestWordArt) {
    ctx.idSfGraphic = WordArtShapeId(ctx);
    ctx.grfSfRequest = 0;
    return kStepMoreToDo;
  }
  return ConvertAnchors(proc);
}

int32_t CloseConversion(uint32_t magic, W97Proc* proc) {
  if (!Valid(magic, proc)) return 0;
  W97SupportContext& ctx = proc->supportCtx;
  free(ctx.pSfShapeRecords);
  ctx.pSfShapeRecords = nullptr;
  ctx.cSfShapeRecords = 0;
  StoreState(StandInState{}, proc);
  return 0;
}

}  // namespace

extern "C" W97_EXPORT uintptr_t FAOpenSupportFilter(FileObject*, uint16_t filterId, FASupportRoutine* routines,
                                                    uint16_t* status, uint16_t* noFilter) {
  for (int slot = 0; slot < FASupportRoutineSlots; ++slot) routines[slot] = nullptr;
  *status = 0;
  if (filterId != FASupportFilterDrawing) {
    *noFilter = 1;
    return 0;
  }
  routines[FASupportStart] = &StartConversion;
  routines[FASupportStep] = &Step;
  routines[FASupportClose] = &CloseConversion;
  *noFilter = 0;
  return kDrawingFilter;
}

// The switch area lies inside the hand-off record, which names the instance block it belongs to.
extern "C" W97_EXPORT W97Proc* FASwitchFilterContext(void* switchArea, SORoutine*) {
  const auto* ctx = reinterpret_cast<const W97SupportContext*>(static_cast<const char*>(switchArea) -
                                                               offsetof(W97SupportContext, sfSwitchArea));
  return ctx->pSfSelf;
}

extern "C" W97_EXPORT void FACloseSupportFilter(uintptr_t) {}
