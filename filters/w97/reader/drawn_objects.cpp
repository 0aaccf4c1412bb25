// Drawn objects. A shape of the drawing layer is anchored at a character of the main or header
// story through an FSPA: its shape id, its rectangle (twips, from the anchor's reference) and how
// it is anchored and wrapped. The drawing support filter has turned each such shape into a graphic
// of its own before the text is read, and left a record of how to place it: inline, or in a frame
// whose position, size, wrap and distances come from the FSPA and the shape's own properties.
#include "reader/drawn_objects.h"

#include <array>

#include "base/host_calls.h"
#include "base/proc.h"
#include "base/story.h"
#include "objects/location.h"
#include "objects/shape_table.h"
#include "objects/spid_index.h"
#include "properties/char_output.h"
#include "properties/character_codes.h"
#include "structure/plc_windows.h"

namespace {

// The FSPA flags word: how the shape is anchored horizontally (bx) and vertically (by), how text
// wraps around it (wr) and on which side (wrk), and whether its anchor is the simple one of
// newer files.
constexpr uint16_t kBxShift = 1;
constexpr uint16_t kByShift = 3;
constexpr uint16_t kAnchorMask = 0x3;
constexpr uint16_t kWrShift = 5;
constexpr uint16_t kWrMask = 0x7;
constexpr uint16_t kWrkShift = 9;
constexpr uint16_t kWrkMask = 0x7;
constexpr uint16_t kFRcaSimple = 0x2000;

// bx and by: what the position is measured from.
enum AnchorKind : uint16_t { AnchorMargin = 0, AnchorPage = 1, AnchorText = 2, AnchorNone = 3 };

// The section's text flow: 0 horizontal lines; anything else vertical ones.
constexpr uint16_t kTextFlowMask = 0x3;
// Files of Word 2000 and later: the support filter's record gives the horizontal placement.
constexpr uint16_t kNFibLastWord97Writer = 193;

// A drawn object is given at least this size, twips.
constexpr uint16_t kMinShownSize = 50;

// Word's wrap codes 0 to 7, and whether the side (wrk) applies to each.
struct WrapKind {
  uint32_t wrap;
  bool fSided;
};
constexpr std::array<WrapKind, 8> kWrapOfWr = {{
    {DrawnWrapAround, true},
    {DrawnWrapTopBottom, false},
    {DrawnWrapAround, true},
    {DrawnWrapNone, false},
    {DrawnWrapTight, true},
    {DrawnWrapThrough, true},
    {DrawnWrapNone, false},
    {DrawnWrapNone, false},
}};
// wrk 0 to 3: both sides, left, right, the largest; other values name no side.
constexpr std::array<uint32_t, 4> kWrapSideOfWrk = {DrawnWrapBothSides, DrawnWrapLeftSide, DrawnWrapRightSide,
                                                    DrawnWrapLargestSide};

struct Anchor {
  uint32_t spid;
  int32_t xaLeft;
  int32_t yaTop;
  int32_t xaRight;
  int32_t yaBottom;
  uint16_t grf;

  uint16_t bx() const { return (grf >> kBxShift) & kAnchorMask; }
  uint16_t by() const { return (grf >> kByShift) & kAnchorMask; }
  // The rectangle's sides come from the document: their difference is taken without overflow.
  uint32_t width() const { return static_cast<uint32_t>(xaRight) - static_cast<uint32_t>(xaLeft); }
  uint32_t height() const { return static_cast<uint32_t>(yaBottom) - static_cast<uint32_t>(yaTop); }
};

Anchor CurrentAnchor(const W97SpaWindow& w) {
  const uint32_t i = w.iCur < kWindowSlots ? w.iCur : kWindowEntries;
  return Anchor{.spid = w.rgSpid[i],
                .xaLeft = w.rgXaLeft[i],
                .yaTop = w.rgYaTop[i],
                .xaRight = w.rgXaRight[i],
                .yaBottom = w.rgYaBottom[i],
                .grf = w.rgGrf[i]};
}

bool VerticalText(W97Proc* proc) { return (proc->resume.sep.wTextFlow & kTextFlowMask) != 0; }

uint32_t VerticalFlags(uint16_t by, bool fVerticalText) {
  switch (by) {
    case AnchorMargin: return FrameRefMargin;
    case AnchorPage: return FrameRefPage;
    case AnchorText:
      if (fVerticalText) return DrawnRefParagraphVertical;
      return FrameRefParagraph;
    default: return 0;
  }
}

uint32_t HorizontalFlags(uint16_t bx, bool fVerticalText) {
  switch (bx) {
    case AnchorMargin: return FrameRefMargin;
    case AnchorPage: return FrameRefPage;
    case AnchorText:
      if (fVerticalText) return FrameRefParagraph;
      return DrawnRefColumn;
    default: return 0;
  }
}

uint32_t VerticalReference(uint16_t by, bool fVerticalText) {
  if (by == AnchorMargin || by == AnchorPage) return FrameRefKindPage;
  return by == AnchorText && !fVerticalText ? FrameRefKindParagraph : 0;
}

uint32_t WrapOf(uint16_t grf) {
  const WrapKind& kind = kWrapOfWr[(grf >> kWrShift) & kWrMask];
  const uint16_t wrk = (grf >> kWrkShift) & kWrkMask;
  return kind.fSided && wrk < kWrapSideOfWrk.size() ? kind.wrap | kWrapSideOfWrk[wrk] : kind.wrap;
}

uint32_t SizeFlags(uint32_t width, uint32_t height) {
  if (width == 0 && height == 0) return FrameWidthAuto | FrameHeightAtLeast;
  if (width == 0) return FrameWidthExact;
  if (height == 0) return FrameWidthExact | FrameHeightAtLeast;
  return FrameWidthExact | FrameHeightExact;
}

SOFrameDesc FrameOfAnchor(const Anchor& anchor, W97Proc* proc) {
  const bool fVerticalText = VerticalText(proc);
  return SOFrameDesc{.kind = FrameDrawnObject,
                     .verticalFlags = VerticalFlags(anchor.by(), fVerticalText),
                     .horizontalFlags = HorizontalFlags(anchor.bx(), fVerticalText),
                     .horizontalPosition = anchor.xaLeft,
                     .verticalPosition = anchor.yaTop,
                     .verticalReference = VerticalReference(anchor.by(), fVerticalText),
                     .wrap = WrapOf(anchor.grf),
                     .sizeFlags = SizeFlags(anchor.width(), anchor.height()),
                     .width = anchor.width(),
                     .height = anchor.height(),
                     .distanceLeft = kDefaultWrapDistSide,
                     .distanceRight = kDefaultWrapDistSide,
                     .shapeReference = FrameNoShape};
}

// A shape that is no picture draws a line around itself and keeps its own distances from the text.
void ApplyShapeLine(uint32_t spid, SOFrameDesc* frame, W97Proc* proc) {
  const W97ShapeEntry* shape = FindShapeEntry(spid, proc);
  if (shape == nullptr || shape->fLineShape == 0) return;
  for (SOBorder& border : frame->borders) border = SOBorder{.width = shape->lineWidth, .color = shape->lineColor};
  frame->distanceLeft = shape->dxWrapDistLeft;
  frame->distanceRight = shape->dxWrapDistRight;
  frame->distanceTop = shape->dyWrapDistTop;
  frame->distanceBottom = shape->dyWrapDistBottom;
}

// The anchor's rectangle becomes the size of the picture information, which nothing else holds now.
void TakeAnchorSize(const Anchor& anchor, W97PicInfo* pic) {
  const int16_t dxaOrigin = pic->dxaOrigin;
  const int16_t dyaOrigin = pic->dyaOrigin;
  *pic = W97PicInfo{};
  pic->dxaOrigin = dxaOrigin;
  pic->dyaOrigin = dyaOrigin;
  pic->dxaGoal = static_cast<uint16_t>(anchor.width());
  pic->dyaGoal = static_cast<uint16_t>(anchor.height());
}

void AdvanceAnchorWindow(W97Story* story, W97Proc* proc) {
  W97SpaWindow& w = story->spaWindow;
  if (++w.iCur >= kWindowEntries) spa_handler(&w, story->cpBuf, proc);
}

uint32_t AtLeastMinimum(uint16_t size, bool* fRaised) {
  if (size >= kMinShownSize) return size;
  *fRaised = true;
  return kMinShownSize;
}

SOGraphicDesc GraphicOfSupportFilter(uint32_t idGraphic, const W97PicInfo& pic, bool* fRaised) {
  const SOBorder none{.style = BorderStyleNone};
  const uint32_t height = AtLeastMinimum(pic.dyaGoal, fRaised);
  const uint32_t width = AtLeastMinimum(pic.dxaGoal, fRaised);
  return SOGraphicDesc{.cb = GraphicDescBytes,
                       .grfKind = GraphicKindPicture,
                       .wType = GraphicTypeSupportFilter,
                       .dyaHeight = height,
                       .dxaWidth = width,
                       .dyaShown = static_cast<int32_t>(height),
                       .dxaShown = static_cast<int32_t>(width),
                       .brcLeft = none,
                       .brcTop = none,
                       .brcBottom = none,
                       .brcRight = none,
                       .grf2 = Graphic2DrawnObject,
                       .idGraphic = idGraphic,
                       .idObject = GraphicNoObject};
}

// Whether the index of the support filter's records is made and still holds for them. A record
// the support filter rewrote since, or records it moved, need a new one.
bool SupportRecordsIndexed(W97Proc* proc) {
  DocState& doc = proc->doc;
  const W97SupportContext& ctx = proc->supportCtx;
  // Only the records of an open support filter: its close frees the index.
  if (doc.fSupportOpen == 0) return false;
  const bool fSameRecords = doc.sfShapeIndex.rgKey != nullptr && doc.pSfIndexed == ctx.pSfShapeRecords &&
                            doc.sfShapeIndex.cKey == ctx.cSfShapeRecords;
  const bool fHolds = fSameRecords && (doc.fSfIndexUnsure == 0 || SpidIndexHolds(doc.sfShapeIndex, doc.pSfIndexed));
  doc.fSfIndexUnsure = 0;
  if (fHolds) return true;
  doc.pSfIndexed = ctx.pSfShapeRecords;
  return BuildSpidIndex(&doc.sfShapeIndex, ctx.pSfShapeRecords, ctx.cSfShapeRecords);
}

// The first of the support filter's records with the shape id, and its index; null when it
// converted no such shape.
const W97SfShapeRecord* SupportRecordOf(uint32_t spid, uint32_t* index, W97Proc* proc) {
  const W97SupportContext& ctx = proc->supportCtx;
  if (ctx.pSfShapeRecords == nullptr) return nullptr;
  uint32_t i = 0;
  if (SupportRecordsIndexed(proc)) {
    i = FindSpid(proc->doc.sfShapeIndex, spid);
  } else {
    while (i < ctx.cSfShapeRecords && ctx.pSfShapeRecords[i].spid != spid) ++i;
  }
  if (i >= ctx.cSfShapeRecords) return nullptr;
  *index = i;
  return &ctx.pSfShapeRecords[i];
}

// Newer files take the horizontal placement from the support filter, and a simple anchor is
// always measured from the page.
void ApplyRecordPlacement(const W97SfShapeRecord& shape, const Anchor& anchor, SOFrameDesc* frame, W97Proc* proc) {
  if (proc->doc.nFibEffective <= kNFibLastWord97Writer) return;
  if ((anchor.grf & kFRcaSimple) != 0) {
    frame->horizontalFlags = FrameRefPage;
    frame->verticalFlags = FrameRefPage;
    frame->verticalReference = FrameRefKindPage;
  } else if (shape.horizontalFlags == SfHorzByTextFlow) {
    frame->horizontalFlags = HorizontalFlags(AnchorText, VerticalText(proc));
  } else {
    frame->horizontalFlags = shape.horizontalFlags;
  }
}

void ApplySupportRecord(const W97SfShapeRecord& shape, uint32_t index, bool fRaised, SOGraphicDesc* graphic,
                        SOFrameDesc* frame, W97Proc* proc) {
  W97SupportContext& ctx = proc->supportCtx;
  graphic->idDescription = shape.idDescription;
  if (shape.idDescription != 0) graphic->grf |= GraphicHasDescription;
  const bool fHeader = proc->doc.pCurStory->storyKind == StoryHeaders;
  frame->shapeReference = (index + 1) | (fHeader ? 0u : uint32_t{DrawnShapeOfMainStory});
  if ((shape.grf & SfShapeHostFlag) != 0 && !(fRaised && shape.fKeepsMinimum != 0)) {
    graphic->grf2 |= Graphic2SupportFilter;
  }
  if (ctx.wSfResult2 != 0 && ctx.wSfResult1 == 0) graphic->grf2 |= Graphic2SupportResult;
  ctx.wSfResult1 = 0;
  ctx.wSfResult2 = 0;
  if (shape.frameMode != SfInline) frame->wrap |= shape.frameMode;
  if (shape.frameMode == SfFrameApart) frame->shapeReference |= DrawnShapeApart;
}

// In a frame of its own, a graphic in a deleted revision is marked so again inside the frame.
void PutGraphicInFrame(const SOGraphicDesc& graphic, const SOFrameDesc& frame, W97Proc* proc) {
  const uint32_t id = FrameIdBase | proc->resume.cFrames;
  SODefineFrame(FrameDrawnObjectMask, id, &frame, proc);
  ++proc->resume.cFrames;
  SOBeginTag(TagFrame, id, nullptr, proc);
  const W97Story& story = *proc->doc.pCurStory;
  if (story.fDelRevRun != 0) {
    SOSetAttribute(AttrAsInStyle, CharRevisionDeleted, story.chp.istd, ToggleValueOf(story.chp.fRMarkDel), proc);
  }
  SOPutGraphic(&graphic, proc);
  SOEndTag(TagFrame, TagInnermost, proc);
}

bool HasHyperlink(uint32_t idHyperlink) { return idHyperlink != 0 && idHyperlink != SfNoHyperlink; }

void PlaceShapeOfAnchor(W97Story* story, W97Proc* proc) {
  const Anchor anchor = CurrentAnchor(story->spaWindow);
  SOFrameDesc frame = FrameOfAnchor(anchor, proc);
  ApplyShapeLine(anchor.spid, &frame, proc);
  TakeAnchorSize(anchor, &story->pic);
  AdvanceAnchorWindow(story, proc);
  story->spidTxbx = 0;
  story->fcPibName = 0;
  if (anchor.spid == 0) return;

  const uint32_t idGraphic = DescribeLocation(0, {SupportFilterGraphic(anchor.spid)}, proc);
  bool fRaised = false;
  SOGraphicDesc graphic = GraphicOfSupportFilter(idGraphic, story->pic, &fRaised);
  uint32_t index = 0;
  const W97SfShapeRecord* shape = SupportRecordOf(anchor.spid, &index, proc);
  if (shape == nullptr) return;
  ApplyRecordPlacement(*shape, anchor, &frame, proc);
  ApplySupportRecord(*shape, index, fRaised, &graphic, &frame, proc);

  const bool fHyperlink = HasHyperlink(shape->idHyperlink);
  const uint32_t idHyperlink = shape->idHyperlink;
  const uint32_t frameMode = shape->frameMode;
  if (fHyperlink) {
    const SOLinkDesc link{};
    SOBeginTag(TagHyperlink, idHyperlink, &link, proc);
  }
  if (frameMode != SfInline) {
    PutGraphicInFrame(graphic, frame, proc);
  } else {
    SOPutGraphic(&graphic, proc);
  }
  if (fHyperlink) SOEndTag(TagHyperlink, idHyperlink, proc);
}

}  // namespace

void PlaceDrawnObject(W97Proc* proc) {
  W97Story* story = proc->doc.pCurStory;
  PlaceShapeOfAnchor(story, proc);
  // The anchor's size served its shape alone. The picture information is empty again, as after a
  // picture character, and as a read call that resumes after the anchor has it: a picture that
  // gives no size of its own must not take the shape's.
  story->pic = W97PicInfo{};
}
