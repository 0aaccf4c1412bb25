// Positioned frames and tables. A paragraph whose properties give it an absolute position, a size,
// a wrap mode or distances from the text is a frame: the first paragraph of a frame describes it
// to the host in one record, and the paragraphs at the same place and width follow inside the
// frame's tagged run. Tables begin at the first paragraph in a table and end at the first one
// outside it; their rows go out at each row end. While the main story's headers and footers are
// still to be delivered, a new frame or table is held back and sent before the next text.
#include "properties/frames_tables.h"

#include "base/host_calls.h"
#include "base/proc.h"
#include "base/story.h"
#include "properties/char_output.h"
#include "properties/para_output.h"
#include "structure/bookmarks.h"

namespace {

// The bits the interpreter sets in papChangeMask2 are the host's validity bits of the same values.
constexpr bool SameBit(PapChange2 interpreter, SOFrameValidity host) {
  return static_cast<uint32_t>(interpreter) == static_cast<uint32_t>(host);
}
static_assert(SameBit(Pap2Width, FrameWidthGiven) && SameBit(Pap2Height, FrameHeightGiven));
static_assert(SameBit(Pap2HorzDistance, FrameHorzDistanceGiven) && SameBit(Pap2VertDistance, FrameVertDistanceGiven));
static_assert(SameBit(Pap2Wrap, FrameWrapGiven) && SameBit(Pap2HorzPosition, FrameHorzPositionGiven) &&
              SameBit(Pap2VertPosition, FrameVertPositionGiven));

// A definition's frame has no id of its own.
constexpr uint32_t kDefinitionFrameId = 0;

// Word's alignment codes in place of a position (dxaAbs, dyaAbs).
constexpr int16_t kXaCentre = -4;
constexpr int16_t kXaRight = -8;
constexpr int16_t kXaOutside = -16;
constexpr int16_t kYaTop = -4;
constexpr int16_t kYaCentre = -8;
constexpr int16_t kYaBottom = -12;
constexpr int16_t kYaInside = -16;
constexpr int16_t kYaOutside = -20;
// A horizontal code below the last one Word defines counts as no position.
constexpr int16_t kXaLastCode = kXaOutside;

// Word's anchors: vertically the margin, the page or the paragraph; horizontally the column, the
// margin or the page.
enum PcVert : uint8_t { PcVertMargin = 0, PcVertPage = 1, PcVertParagraph = 2 };
enum PcHorz : uint8_t { PcHorzColumn = 0, PcHorzMargin = 1, PcHorzPage = 2 };

// Word's wrap codes that the host distinguishes.
constexpr uint8_t kWrTopBottom = 1;
constexpr uint8_t kWrAround = 2;

// Bit 15 of wHeightAbs: the height is a minimum.
constexpr uint16_t kHeightAtLeast = 0x8000;
constexpr uint16_t kHeightMask = 0x7FFF;

bool AnyFrameField(const PAP& pap) {
  return pap.wr != 0 || pap.pcHorz != 0 || pap.pcVert != 0 || pap.dxaAbs != 0 || pap.dyaAbs != 0 ||
         pap.dxaFromText != 0 || pap.dyaFromText != 0 || pap.dxaWidth != 0 || pap.wHeightAbs != 0;
}

// The frame's tagged run ends; text boxes may be entered again.
void EndFrameRun(W97Proc* proc) {
  SOEndTag(TagFrame, TagInnermost, proc);
  proc->doc.fNoTxbx = 0;
  proc->resume.fFrameOpen = 0;
}

// A frame's tagged run begins on the host's side, under the next frame id. Text boxes are not
// entered inside a frame. The caller marks the frame open (fFrameOpen) once the paragraph output
// may take it as open.
void BeginFrameRun(uint32_t validity, const SOFrameDesc& frame, W97Proc* proc) {
  ResumeState& resume = proc->resume;
  const uint32_t id = FrameIdBase | resume.cFrames;
  SODefineFrame(validity, id, &frame, proc);
  SOBeginTag(TagFrame, id, nullptr, proc);
  ++resume.cFrames;
  proc->doc.fNoTxbx = 1;
}

// The frame takes its paragraph's place and width: the next paragraphs there continue it. No
// bookmark has begun inside it yet.
void TakeFramePlace(int16_t dxaAbs, int16_t dyaAbs, uint16_t dxaWidth, W97Proc* proc) {
  ResumeState& resume = proc->resume;
  resume.dxaFrameAbs = dxaAbs;
  resume.dyaFrameAbs = dyaAbs;
  resume.dxaFrameWidth = dxaWidth;
  resume.cBkmkInFrame = 0;
}

// ---- The frame record ----

// The reference of a vertical anchor. Measured from the paragraph, a frame has no alignment of
// its own; anchor values beyond Word's count as the paragraph only where an alignment code stood.
bool AnchorVertically(uint8_t pcVert, bool otherAsParagraph, SOFrameDesc* frame, uint32_t* validity) {
  switch (pcVert) {
    case PcVertMargin:
      frame->verticalFlags |= FrameRefMargin;
      frame->verticalReference = FrameRefKindPage;
      *validity |= FrameVertMarginRef | FrameVertKindPage;
      return true;
    case PcVertPage:
      frame->verticalFlags |= FrameRefPage;
      frame->verticalReference = FrameRefKindPage;
      *validity |= FrameVertPageRef | FrameVertKindPage;
      return true;
    default:
      if (pcVert != PcVertParagraph && !otherAsParagraph) return false;
      frame->verticalFlags = FrameRefParagraph;
      frame->verticalReference = FrameRefKindParagraph;
      *validity |= FrameVertParagraphRef | FrameVertKindParagraph;
      return true;
  }
}

void PlaceVertically(const PAP& pap, bool anchorGiven, SOFrameDesc* frame, uint32_t* validity) {
  frame->verticalPosition = pap.dyaAbs;
  if (pap.dyaAbs >= 0) {
    if (anchorGiven && AnchorVertically(pap.pcVert, false, frame, validity) &&
        (*validity & FrameVertPositionGiven) != 0) {
      *validity |= FrameVertFromReference;
    }
    return;
  }
  switch (pap.dyaAbs) {
    case kYaTop:
    case kYaInside:
      frame->verticalFlags = FrameAlignStart;
      *validity |= FrameVertFromReference;
      frame->verticalPosition = 0;
      break;
    case kYaCentre:
      frame->verticalFlags = FrameAlignCentre;
      *validity |= FrameVertCentre;
      frame->verticalPosition = 0;
      break;
    case kYaBottom:
    case kYaOutside:
      frame->verticalFlags = FrameAlignEnd;
      *validity |= FrameVertBottom;
      frame->verticalPosition = 0;
      break;
    default:  // not a code: measured from the reference as it stands
      frame->verticalFlags = FrameAlignStart;
      *validity |= FrameVertFromReference;
      break;
  }
  if (anchorGiven) AnchorVertically(pap.pcVert, true, frame, validity);
}

bool AnchorHorizontally(uint8_t pcHorz, SOFrameDesc* frame, uint32_t* validity) {
  switch (pcHorz) {
    case PcHorzColumn:
      frame->horizontalFlags |= FrameRefColumn;
      *validity |= FrameHorzColumnRef;
      return true;
    case PcHorzMargin:
      frame->horizontalFlags |= FrameRefMargin;
      *validity |= FrameHorzMarginRef;
      return true;
    case PcHorzPage:
      frame->horizontalFlags |= FrameRefPage;
      *validity |= FrameHorzPageRef;
      return true;
    default: return false;
  }
}

void PlaceHorizontally(const PAP& pap, bool anchorGiven, SOFrameDesc* frame, uint32_t* validity) {
  frame->horizontalPosition = pap.dxaAbs;
  if (pap.dxaAbs >= 0) {
    if (anchorGiven && AnchorHorizontally(pap.pcHorz, frame, validity) && (*validity & FrameHorzPositionGiven) != 0) {
      *validity |= FrameHorzFromReference;
    }
    return;
  }
  switch (pap.dxaAbs) {
    case kXaCentre:
      frame->horizontalFlags = FrameAlignCentre;
      *validity |= FrameHorzCentre;
      frame->horizontalPosition = 0;
      break;
    case kXaRight:
    case kXaOutside:
      frame->horizontalFlags = FrameAlignEnd;
      *validity |= FrameHorzRight;
      frame->horizontalPosition = 0;
      break;
    default:  // the inside code and any other value: measured from the reference as it stands
      frame->horizontalFlags = FrameAlignStart;
      *validity |= FrameHorzFromReference;
      break;
  }
  if (anchorGiven) AnchorHorizontally(pap.pcHorz, frame, validity);
}

void SetSize(const PAP& pap, SOFrameDesc* frame, uint32_t* validity) {
  frame->width = pap.dxaWidth;
  frame->height = pap.wHeightAbs & kHeightMask;
  if ((*validity & FrameWidthGiven) != 0) {
    *validity |= FrameWidthFlagsGiven;
    frame->sizeFlags |= pap.dxaWidth == 0 ? FrameWidthAuto : FrameWidthExact;
  }
  if ((*validity & FrameHeightGiven) != 0) {
    *validity |= FrameHeightFlagsGiven;
    const bool atLeast = pap.wHeightAbs == 0 || (pap.wHeightAbs & kHeightAtLeast) != 0;
    frame->sizeFlags |= atLeast ? FrameHeightAtLeast : FrameHeightExact;
  }
}

uint32_t HostWrap(uint8_t wr) {
  if (wr == kWrTopBottom) return FrameWrapTopBottom;
  if (wr == kWrAround) return FrameWrapAround;
  return 0;
}

// The record of a paragraph frame; the validity bits it adds go into papChangeMask2.
SOFrameDesc DescribeFrame(const PAP& pap, W97Story* story) {
  SOFrameDesc frame{};
  frame.kind = (story->papChangeMask & PapDropCap) != 0 ? FrameDropCap : FrameParagraph;
  frame.shapeReference = FrameNoShape;
  frame.distanceLeft = frame.distanceRight = static_cast<uint16_t>(pap.dxaFromText);
  frame.distanceTop = frame.distanceBottom = static_cast<uint16_t>(pap.dyaFromText);
  uint32_t validity = story->papChangeMask2;
  PlaceVertically(pap, (story->papChangeMask & PapVertAnchorGiven) != 0, &frame, &validity);
  PlaceHorizontally(pap, (story->papChangeMask & PapHorzAnchorGiven) != 0, &frame, &validity);
  SetSize(pap, &frame, &validity);
  frame.wrap = HostWrap(pap.wr);
  story->papChangeMask2 = validity;
  return frame;
}

// ---- Delivering the frame ----

// The paragraph's exception cleared every frame property: the host is told so with an empty
// record; an open frame stays open.
void AnnounceFrameCleared(const PAP& pap, W97Proc* proc) {
  W97Story* story = CurrentStory(proc);
  const SOFrameDesc none{};
  if ((story->papChangeMask & PapStyle) != 0) {
    story->papChangeMask &= ~PapStyle;
    SendParagraphStyle(pap, proc);
  }
  SODefineFrame(FrameClearedMask, kDefinitionFrameId, &none, proc);
}

bool ContinuesOpenFrame(const PAP& pap, W97Proc* proc) {
  const ResumeState& resume = proc->resume;
  return resume.dyaFrameAbs == pap.dyaAbs && resume.dxaFrameAbs == pap.dxaAbs && resume.dxaFrameWidth == pap.dxaWidth;
}

// A frame inside a style or list definition is part of the definition: it has no run and no id.
void DefineFrameOfDefinition(const SOFrameDesc& frame, W97Proc* proc) {
  DocState& doc = proc->doc;
  SODefineFrame(CurrentStory(proc)->papChangeMask2, kDefinitionFrameId, &frame, proc);
  if ((doc.curDefinition & DefinitionListBit) != 0) return;
  const uint32_t istd = doc.curDefinition & kDefinitionStyleMask;
  if (doc.pStdIndex != nullptr && istd < doc.cstd) doc.pStdIndex[istd].fFrameStyle = 1;
}

void DeferFrame(const SOFrameDesc& frame, const PAP& pap, W97Proc* proc) {
  W97Story* story = CurrentStory(proc);
  story->fFrameDeferred = 1;
  story->deferredFrame = frame;
  story->papChangeMask2Deferred = story->papChangeMask2;
  story->papChangeMaskDeferred = story->papChangeMask & ~PapFrame;
  story->chpChangeMaskDeferred = story->chpChangeMask;
  story->dyaAbsDeferred = pap.dyaAbs;
  story->dxaAbsDeferred = pap.dxaAbs;
  story->dxaWidthDeferred = pap.dxaWidth;
  // The style goes out with the deferred frame.
  story->papChangeMask &= ~PapStyle;
}

// A frame does not open inside a table whose first row is still to come; a table whose rows went
// out ends before it. The style is sent ahead of the frame and again after it.
bool OpenFrameRun(const SOFrameDesc& frame, const PAP& pap, W97Proc* proc) {
  DocState& doc = proc->doc;
  ResumeState& resume = proc->resume;
  W97Story* story = CurrentStory(proc);
  if (doc.fTableActive != 0 && resume.fInTxbx == 0 && doc.fTableRowSent != 0) EndHostTable(story, proc);
  if ((story->papChangeMask & PapStyle) != 0) SendParagraphStyle(pap, proc);
  if (resume.fInTxbx != 0 || (story->fTableOpen != 0 && doc.fTableRowSent == 0)) return false;
  BeginFrameRun(story->papChangeMask2, frame, proc);
  resume.fFrameOpen = 1;
  return true;
}

// true when the frame's run is open on the host's side now or once the deferred frame is sent.
bool DeliverFrame(const SOFrameDesc& frame, const PAP& pap, W97Proc* proc) {
  if (proc->doc.curDefinition != 0) {
    DefineFrameOfDefinition(frame, proc);
    return false;
  }
  if (HeadersPending(proc)) {
    DeferFrame(frame, pap, proc);
    return true;
  }
  return OpenFrameRun(frame, pap, proc);
}

void BeginTable(W97Proc* proc) {
  W97Story* story = CurrentStory(proc);
  story->tap.fFirstRow = 1;
  story->tap.dyaRowHeight = 0;
  story->fTableOpen = 1;
  if (HeadersPending(proc)) {
    story->fTableDeferred = 1;
    return;
  }
  BeginHostTable(story, proc);
}

// A frame that holds the table ends with it.
void EndTable(W97Proc* proc) {
  W97Story* story = CurrentStory(proc);
  EndHostTable(story, proc);
  if (proc->resume.fFrameOpen != 0) EndFrame(proc);
  for (uint32_t& brc : story->tap.rgbrcTable) brc = 0;
}

}  // namespace

uint16_t FrameRemoved(uint32_t, uint32_t, W97Proc* proc) {
  const PAP& pap = CurrentStory(proc)->pap;
  // A vertical anchor on the paragraph alone makes a frame.
  const bool noPosition = pap.dxaAbs == 0 || pap.dxaAbs < kXaLastCode;
  return noPosition && pap.dxaWidth == 0 && pap.wHeightAbs == 0 && pap.wr == 0 && pap.pcVert != PcVertParagraph &&
         pap.pcHorz == 0;
}

void EndFrame(W97Proc* proc) {
  CloseFrameBookmarks(proc);
  EndFrameRun(proc);
}

void UpdateFrame(PAP* pap, W97Proc* proc) {
  W97Story* story = CurrentStory(proc);
  if ((story->papChangeMask & PapFrame) == 0) return;
  if (story->fBkmkDeferred != 0) BookmarkHandle(proc);
  if (!AnyFrameField(*pap)) {
    AnnounceFrameCleared(*pap, proc);
    return;
  }
  if (FrameRemoved(pap->wr, pap->istd, proc) != 0) return;
  ResumeState& resume = proc->resume;
  if (resume.fFrameOpen != 0) {
    if (ContinuesOpenFrame(*pap, proc)) return;
    // The frame moved or changed its width: the old one ends, with the table it holds.
    CloseFrameBookmarks(proc);
    if (story->fTableOpen != 0) EndHostTable(story, proc);
    EndFrameRun(proc);
  }
  const SOFrameDesc frame = DescribeFrame(*pap, story);
  if (DeliverFrame(frame, *pap, proc)) TakeFramePlace(pap->dxaAbs, pap->dyaAbs, pap->dxaWidth, proc);
}

void EndFrameAtPlainParagraph(W97Proc* proc) {
  const W97Story* story = CurrentStory(proc);
  const ResumeState& resume = proc->resume;
  if ((story->papChangeMask & PapFrame) != 0 || resume.fFrameOpen == 0 || story->fTableOpen != 0) return;
  // The text of a note, annotation or text box inside a frame does not end it.
  if (resume.fInTxbx != 0 || proc->doc.fInFtn != 0 || resume.fInAtn != 0) return;
  EndFrame(proc);
}

void UpdateTable(const PAP& pap, W97Proc* proc) {
  const W97Story* story = CurrentStory(proc);
  if (story->fTableOpen == 0 && pap.fInTable == 0 && pap.fTtp == 0) return;
  // A field that begins here with an entry in the field table opens no table. Nor does the
  // formatting of a style or a list level: it describes no paragraph of the text, and a table
  // begun or ended inside a definition would leave the host's tables unbalanced.
  if ((story->chp.grfFld & GrfFldListed) != 0 || story->fStyleDefinition != 0 || proc->doc.fInLevelFormat != 0 ||
      story->fNoTableEvents != 0) {
    return;
  }
  // A row-end paragraph alone neither begins nor ends a table.
  if (story->fTableOpen == 0 && pap.fInTable != 0) {
    BeginTable(proc);
  } else if (story->fTableOpen != 0 && pap.fTtp == 0 && pap.fInTable == 0) {
    EndTable(proc);
  }
}

void BeginHostTable(W97Story* story, W97Proc* proc) {
  DocState& doc = proc->doc;
  SOBeginTable(proc);
  doc.fTableActive = 1;
  doc.fTableRowSent = 0;
  story->fTableDeferred = 0;
  // A table in a note, annotation or header closes at the end of its entry at the latest, one in
  // a text box at the box's end.
  if (story->fEnteredSubdoc != 0) story->fCloseTableAtEnd = 1;
  if (proc->resume.fInTxbx != 0) story->fTableInTxbx = 1;
}

void EndHostTable(W97Story* story, W97Proc* proc) {
  DocState& doc = proc->doc;
  SOEndTable(proc);
  doc.fTableActive = 0;
  doc.fTableRowSent = 0;
  story->fTableOpen = 0;
  story->fCloseTableAtEnd = 0;
  story->fTableInTxbx = 0;
}

void OpenDeferredFrame(W97Proc* proc) {
  W97Story& story = *CurrentStory(proc);
  if (!InMainStory(proc) || story.fFrameDeferred == 0) return;
  story.papChangeMask = story.papChangeMaskDeferred;
  story.chpChangeMask = story.chpChangeMaskDeferred;
  if ((story.papChangeMask & PapStyle) != 0) SendParagraphStyle(story.pap, proc);
  if (proc->doc.fTableActive != 0) EndHostTable(&story, proc);
  BeginFrameRun(story.papChangeMask2Deferred, story.deferredFrame, proc);
  TakeFramePlace(story.dxaAbsDeferred, story.dyaAbsDeferred, story.dxaWidthDeferred, proc);
  // The paragraph's formatting goes inside the frame. It was held back without its frame bit, so
  // the paragraph output would end a frame that it found open: the frame counts as open after it.
  SetParaAttributes(&story.pap, proc);
  SetSymbolAttributes(&story.chp, proc);
  proc->resume.fFrameOpen = 1;
  story.papChangeMask2Deferred = 0;
  story.fFrameDeferred = 0;
}

void OpenDeferredTable(W97Proc* proc) {
  W97Story* story = CurrentStory(proc);
  if (InMainStory(proc) && story->fTableDeferred != 0) BeginHostTable(story, proc);
}
