// Inline pictures of the drawing layer. After the picture header in "Data" come a shape container
// (the shape's Sp record and property tables) and the picture store entry (BSE) of its picture.
// The entry's fixed part is followed by the picture itself, a BLIP record: a metafile with its
// own header, possibly deflate-compressed, or a bitmap after a tag byte. The host is given the
// BLIP's data as a byte range of "Data". A WordArt shape has no picture of its own; the drawing
// support filter draws it.
#include "objects/drawing_pictures.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "base/proc.h"
#include "base/story.h"
#include "base/stream_names.h"
#include "objects/drawing_records.h"
#include "objects/graphic.h"
#include "objects/location.h"
#include "objects/support_handoff.h"

namespace {

constexpr uint32_t kBlipIdBytes = 16;
// The metafile header before the data: its size and bounds, then the size shown and the rest.
constexpr uint32_t kMetafileSizeAndBoundsBytes = 20;
constexpr uint8_t kCompressionDeflate = 0;

struct BlipKind {
  uint16_t type;
  uint16_t instance;  // the instance of a BLIP with one id; with a second id it is this XOR 1
  bool fMetafile;
  uint16_t filterId;
};

constexpr std::array<BlipKind, 7> kBlipKinds = {{
    {RecBlipEmf, 0x3D4, true, FilterIdNone},
    {RecBlipWmf, 0x216, true, FilterIdNone},
    {RecBlipPict, 0x542, true, FilterIdNone},
    {RecBlipJpeg, 0x46A, false, FilterIdNone},
    {RecBlipPng, 0x6E0, false, FilterIdNone},
    {RecBlipDib, 0x7A8, false, FilterIdDib},
    {RecBlipCmykJpeg, 0x6E2, false, FilterIdNone},  // described like any other JPEG
}};
constexpr uint16_t kSecondIdFlag = 0x1;

const BlipKind* BlipKindOf(uint16_t type) {
  for (const BlipKind& kind : kBlipKinds) {
    if (kind.type == type) return &kind;
  }
  return nullptr;
}

enum class ShapeFound { NoPicture, Picture, WordArt };

// A picture's shape is a container of a few records (its Sp record, its property tables, its
// anchor and client data) followed by its picture store entry, and a shape gives each of its
// properties once, a few dozen of them. Every picture character walks its shape again, and any
// number of them may name the same bytes of "Data": the walks stop after these many records and
// properties, so that such a file is not read again at length for each of its picture characters.
constexpr uint32_t kMaxShapeRecords = 64;
constexpr uint32_t kMaxShapeProperties = 1024;

// A string property's data ends with a zero unit, which is not part of the text.
void ReplaceWordString(W97WordString* slot, StreamWindow data, W97Proc* proc) {
  free(slot->block);
  *slot = data.wordString(proc);
  while (slot->cch != 0 && slot->text[slot->cch - 1] == 0) --slot->cch;
}

void SetDrawingCrop(uint32_t* crop, uint32_t value, W97PicInfo* pic) {
  *crop = value;
  pic->fDrawingCrop = 1;
}

// One property of the shape; false when the shape is WordArt, whose properties the support filter
// reads.
bool TakeShapeProperty(const ShapeProperty& property, W97PicInfo* pic, W97Proc* proc) {
  switch (property.pid) {
    case PropCropFromTop: SetDrawingCrop(&pic->cropFromTop, property.value, pic); break;
    case PropCropFromBottom: SetDrawingCrop(&pic->cropFromBottom, property.value, pic); break;
    case PropCropFromLeft: SetDrawingCrop(&pic->cropFromLeft, property.value, pic); break;
    case PropCropFromRight: SetDrawingCrop(&pic->cropFromRight, property.value, pic); break;
    case PropFillType:
      pic->fillType = property.value;
      pic->fFillType = 1;
      break;
    case PropFillColor:
      pic->fillColor = property.value;
      pic->fFillColor = 1;
      break;
    case PropPibName:
      if (property.fComplex) ReplaceWordString(&pic->wzPibName, property.data, proc);
      break;
    case PropDescription:
      if (property.fComplex) ReplaceWordString(&pic->wzDescription, property.data, proc);
      break;
    case PropGeoTextUnicode:
    case PropGeoTextRtf: return false;
    default: break;
  }
  return true;
}

// The shape container's property tables; false for WordArt.
bool ReadShapeProperties(StreamWindow body, W97PicInfo* pic, W97Proc* proc) {
  bool fWordArt = false;
  uint32_t cProperties = 0;
  DrawingRecord record;
  for (uint32_t cRecords = 0; !fWordArt && cRecords < kMaxShapeRecords && cProperties < kMaxShapeProperties &&
                              NextDrawingRecord(&body, &record);
       ++cRecords) {
    if (!IsPropertyTable(record.type)) continue;
    ForEachShapeProperty(record, [&](const ShapeProperty& property) {
      fWordArt = !TakeShapeProperty(property, pic, proc);
      return !fWordArt && ++cProperties < kMaxShapeProperties;
    });
  }
  return !fWordArt;
}

// The picture store entry among the records of body, whose body it leaves in bse.
bool FindPictureStoreEntry(StreamWindow body, StreamWindow* bse) {
  DrawingRecord record;
  for (uint32_t cRecords = 0; cRecords < kMaxShapeRecords && NextDrawingRecord(&body, &record); ++cRecords) {
    if (record.type == RecBse) {
      *bse = record.body;
      return true;
    }
  }
  return false;
}

// Walks the shape's records up to its picture store entry, whose body it leaves in bse. A shape
// container whose length runs past its own records takes the entry that follows them into its
// body, where the entry is looked for too.
ShapeFound EscherNextBlip(StreamWindow shape, StreamWindow* bse, W97PicInfo* pic, W97Proc* proc) {
  DrawingRecord record;
  for (uint32_t cRecords = 0; cRecords < kMaxShapeRecords && NextDrawingRecord(&shape, &record); ++cRecords) {
    if (record.type == RecSpContainer) {
      if (!ReadShapeProperties(record.body, pic, proc)) return ShapeFound::WordArt;
      if (FindPictureStoreEntry(record.body, bse)) return ShapeFound::Picture;
    }
    if (record.type == RecBse) {
      *bse = record.body;
      return ShapeFound::Picture;
    }
  }
  return ShapeFound::NoPicture;
}

struct BlipData {
  uint32_t cb;
  bool fDeflated;
};

// A metafile's data follows its header, which gives the data's length and the size it is shown
// at; a PICT takes that size as the picture's.
BlipData ReadMetafileHeader(const BlipKind& kind, StreamWindow* blip, W97PicInfo* pic) {
  blip->skip(kMetafileSizeAndBoundsBytes);
  const int32_t dxa = blip->s32() / static_cast<int32_t>(kEmusPerTwip);
  const int32_t dya = blip->s32() / static_cast<int32_t>(kEmusPerTwip);
  const uint32_t cbSave = blip->u32();
  const uint8_t compression = blip->u8();
  blip->u8();  // the filter byte
  if (kind.type == RecBlipPict && dxa != 0 && dya != 0) {
    pic->dxaGoal = static_cast<uint16_t>(dxa);
    pic->dyaGoal = static_cast<uint16_t>(dya);
  }
  return BlipData{.cb = cbSave < blip->remaining() ? cbSave : blip->remaining(),
                  .fDeflated = compression == kCompressionDeflate};
}

// The BLIP after the picture store entry's fixed part, described as a byte range of the stream
// named idStreamName; 0 when it is of no kind the host reads.
uint32_t EscherBlipHandler(StreamWindow bse, uint32_t idStreamName, uint16_t* filterId, W97PicInfo* pic,
                           W97Proc* proc) {
  bse.skip(kBseFixedBytes);
  DrawingRecord record;
  if (!NextDrawingRecord(&bse, &record)) return 0;
  const BlipKind* kind = BlipKindOf(record.type);
  if (kind == nullptr) return 0;
  StreamWindow blip = record.body;
  blip.skip(record.instance == (kind->instance ^ kSecondIdFlag) ? 2 * kBlipIdBytes : kBlipIdBytes);
  BlipData data{};
  if (kind->fMetafile) {
    data = ReadMetafileHeader(*kind, &blip, pic);
  } else {
    blip.u8();  // the tag byte
    data = BlipData{.cb = blip.remaining(), .fDeflated = false};
  }
  if (blip.overran()) return 0;
  *filterId = kind->filterId;
  const SOLocationElement stream = StreamNamed(idStreamName);
  const SOLocationElement range = ByteRange(blip.position(), data.cb);
  if (data.fDeflated) return DescribeLocation(0, {stream, range, Deflated()}, proc);
  return DescribeLocation(0, {stream, range}, proc);
}

// What a WordArt request changes in the hand-off record, kept so that it is put back afterwards:
// the streams are the picture's "Data", which is closed once the picture is placed.
struct SupportRequestSaved {
  W97CharStream* hSfStream;
  W97CharStream* hSfStream2;
  uint16_t wszSfStreamName[kSupportStreamNameUnits];
  uint32_t cchSfStreamName;
  uint32_t fcSfData;
  uint32_t lcbSfData;
  uint32_t sfReserved;
  uint32_t grfSfRequest;
  uint32_t dyaSfGoal;
  uint32_t dxaSfGoal;
};

SupportRequestSaved SaveSupportRequest(const W97SupportContext& ctx) {
  SupportRequestSaved saved{.hSfStream = ctx.hSfStream,
                            .hSfStream2 = ctx.hSfStream2,
                            .wszSfStreamName = {},
                            .cchSfStreamName = ctx.cchSfStreamName,
                            .fcSfData = ctx.fcSfData,
                            .lcbSfData = ctx.lcbSfData,
                            .sfReserved = ctx.sfReserved,
                            .grfSfRequest = ctx.grfSfRequest,
                            .dyaSfGoal = ctx.dyaSfGoal,
                            .dxaSfGoal = ctx.dxaSfGoal};
  memcpy(saved.wszSfStreamName, ctx.wszSfStreamName, sizeof saved.wszSfStreamName);
  return saved;
}

void RestoreSupportRequest(const SupportRequestSaved& saved, W97SupportContext* ctx) {
  ctx->hSfStream = saved.hSfStream;
  ctx->hSfStream2 = saved.hSfStream2;
  memcpy(ctx->wszSfStreamName, saved.wszSfStreamName, sizeof ctx->wszSfStreamName);
  ctx->cchSfStreamName = saved.cchSfStreamName;
  ctx->fcSfData = saved.fcSfData;
  ctx->lcbSfData = saved.lcbSfData;
  ctx->sfReserved = saved.sfReserved;
  ctx->grfSfRequest = saved.grfSfRequest;
  ctx->dyaSfGoal = saved.dyaSfGoal;
  ctx->dxaSfGoal = saved.dxaSfGoal;
}

// Words 0 and 1 of the support filter's area: where the WordArt's records end, and their length.
constexpr size_t kWordArtEndWord = 0;
constexpr size_t kWordArtLengthWord = 1;

void PutSupportAreaWord(size_t index, uint32_t value, W97Proc* proc) {
  memcpy(proc->SupportArea + index * sizeof(uint32_t), &value, sizeof value);
}

void AskForWordArt(const StreamWindow& shape, const W97PicInfo& pic, W97Proc* proc) {
  W97SupportContext& ctx = proc->supportCtx;
  ctx.hSfStream = shape.stream();
  ctx.hSfStream2 = shape.stream();
  ctx.fcSfData = shape.start();
  ctx.lcbSfData = shape.remaining();
  ctx.sfReserved = 0;
  PutSupportAreaWord(kWordArtLengthWord, shape.remaining(), proc);
  PutSupportAreaWord(kWordArtEndWord, shape.start() + shape.remaining(), proc);
  ctx.dxaSfGoal = pic.dxaGoal;
  ctx.dyaSfGoal = pic.dyaGoal;
  ctx.grfSfRequest = SfRequestWordArt;
  NameSupportStream(kDataStream, &ctx);
}

// The support filter draws the WordArt from the shape's records and answers with its graphic.
uint32_t DescribeWordArt(const StreamWindow& shape, uint16_t* filterId, W97Proc* proc) {
  if (shape.remaining() == 0) return 0;
  const SupportRequestSaved saved = SaveSupportRequest(proc->supportCtx);
  AskForWordArt(shape, proc->doc.pCurStory->pic, proc);
  int32_t unused = 0;
  proc = CallSupportRoutine(FASupportStep, &unused, proc);
  RestoreSupportRequest(saved, &proc->supportCtx);
  *filterId = FilterIdSupport;
  return DescribeLocation(0, {SupportFilterGraphic(proc->supportCtx.idSfGraphic)}, proc);
}

}  // namespace

uint32_t CreateEscherLocator(StreamWindow shape, uint16_t* filterId, W97Proc* proc) {
  W97PicInfo& pic = proc->doc.pCurStory->pic;
  StreamWindow bse;
  switch (EscherNextBlip(shape, &bse, &pic, proc)) {
    case ShapeFound::Picture: return EscherBlipHandler(bse, proc->doc.hDataName, filterId, &pic, proc);
    // Without the support filter nothing can draw the WordArt.
    case ShapeFound::WordArt: return proc->doc.fSupportOpen != 0 ? DescribeWordArt(shape, filterId, proc) : 0;
    case ShapeFound::NoPicture: break;
  }
  return 0;
}
