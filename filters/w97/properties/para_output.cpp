// The paragraph emitter. A paragraph's formatting goes to the host as changes: the interpreter
// records each property that an exception touched in the story's change masks, and this routine
// sends exactly those, group by group in one fixed order, then clears the masks. Frames and tables
// open and close here too, ahead of the style, so that the style lands inside them.
#include "properties/para_output.h"

#include "base/host_calls.h"
#include "base/item_list.h"
#include "base/proc.h"
#include "base/story.h"
#include "properties/alignment.h"
#include "properties/borders.h"
#include "properties/frames_tables.h"
#include "properties/list_output.h"
#include "properties/tabs.h"
#include "properties/text_flow.h"

namespace {

// AttrIndent names its indent by two words.
struct IndentKind {
  uint32_t a;
  uint32_t b;
};
constexpr IndentKind kIndentLeft{IndentLeftA, IndentLeftB};
constexpr IndentKind kIndentFirstLine{IndentFirstLineA, IndentFirstLineB};
constexpr IndentKind kIndentRight{IndentRightA, IndentRightB};
constexpr IndentKind kIndentNested{IndentNestedA, IndentNestedB};

// Tab positions from here on are Word's markers, not places on the line.
constexpr uint16_t kTabPositionLimit = 0xEFFF;

uint32_t& ParagraphChanges(W97Proc* proc) { return proc->doc.pCurStory->papChangeMask; }
bool Changed(uint32_t bit, W97Proc* proc) { return (ParagraphChanges(proc) & bit) != 0; }

constexpr uint32_t SignExtended(int16_t value) { return static_cast<uint32_t>(int32_t{value}); }
constexpr uint32_t ZeroExtended(int16_t value) { return static_cast<uint16_t>(value); }

void SendIndent(IndentKind kind, int16_t value, W97Proc* proc) {
  SOSetAttribute(AttrIndent, kind.a, kind.b, SignExtended(value), proc);
}

// ---- The groups, in their order ----

void SendFrameTextFlow(const PAP& pap, W97Proc* proc) {
  if (!Changed(PapTextFlow, proc)) return;
  uint32_t flow = FlowHorizontal;
  if (pap.fVertical != 0 && pap.fBackward != 0) {
    flow = FlowVerticalBackward;
  } else if (pap.fVertical != 0) {
    flow = FlowVertical;
  } else if (pap.fBackward != 0) {
    flow = FlowBackward;
  }
  const uint32_t rotation = pap.fRotateFont != 0 ? FlowRotated : FlowUpright;
  SOSetAttribute(AttrTextFlow, flow, rotation, FlowOfFrame, proc);
}

// The host has asked to stop at this paragraph, which the next read call sends again whole. A
// limit that also enters a note is no stop: the note's story is current when the read loop
// decides, so the paragraph's style must go out now.
bool StopPendingAt(const PAP& pap, W97Proc* proc) {
  const DocState& doc = proc->doc;
  const bool fieldOpen = doc.hFieldStack != nullptr && ItemCount(doc.hFieldStack) != 0;
  return doc.fStopAtCleanPoint != 0 && InMainStory(proc) && pap.fInTable == 0 && !fieldOpen &&
         (doc.pCurStory->grfLimit & kNoteReferenceLimits) == 0;
}

void SendStyle(const PAP& pap, W97Proc* proc) {
  if (!Changed(PapStyle, proc) || StopPendingAt(pap, proc)) return;
  ParagraphChanges(proc) &= ~PapStyle;
  SendParagraphStyle(pap, proc);
  proc->doc.pCurStory->fDelRevRun = 0;
}

void SendNoAutoHyphenation(W97Proc* proc) {
  if (Changed(PapNoAutoHyphen, proc)) SOSetAttribute(AttrHyphenation, HyphenationParagraphOff, 0, 0, proc);
}

void SendLineSpacing(const PAP& pap, W97Proc* proc) {
  if (!Changed(PapLineSpacing, proc)) return;
  if (pap.fMultLinespace != 0 && pap.dyaLine >= 0) {
    SOSetAttribute(AttrLineSpacing, LineMultiple, SignExtended(pap.dyaLine), 0, proc);
  } else if (pap.dyaLine < 0) {
    // A negative spacing is exact, whatever the multiple flag says.
    SOSetAttribute(AttrLineSpacing, LineExact, static_cast<uint32_t>(-int32_t{pap.dyaLine}), 0, proc);
  } else if (pap.dyaLine == 0) {
    SOSetAttribute(AttrLineSpacing, LineSingle, 0, 0, proc);
  } else {
    SOSetAttribute(AttrLineSpacing, LineAtLeast, SignExtended(pap.dyaLine), 0, proc);
  }
}

void SendPageBreakBefore(const PAP& pap, W97Proc* proc) {
  if (Changed(PapPageBreakBefore, proc)) SOSetAttribute(AttrPageBreakBefore, pap.fPageBreakBefore != 0, 0, 0, proc);
}

void SendSpaceBeforeAndAfter(const PAP& pap, W97Proc* proc) {
  if (Changed(PapSpaceBefore, proc))
    SOSetAttribute(AttrSpaceBefore, SpacingGiven, ZeroExtended(pap.dyaBefore), 0, proc);
  if (Changed(PapSpaceAfter, proc)) SOSetAttribute(AttrSpaceAfter, SpacingGiven, ZeroExtended(pap.dyaAfter), 0, proc);
}

void SendAlignment(const PAP& pap, W97Proc* proc) {
  if (Changed(PapJustification, proc)) SOSetAttribute(AttrAlignment, jcToHostAlign[pap.jc & kJcMask], 0, 0, proc);
}

// Word stores the outline level plus 1, 0 meaning none; the host receives it as stored.
void SendOutlineLevel(const PAP& pap, W97Proc* proc) {
  if (Changed(PapOutlineLevel, proc)) SOSetAttribute(AttrOutlineLevel, pap.lvl, 0, 0, proc);
}

// The entries an array holds: never more than its allocation, none when it has none.
template <typename T>
uint16_t EntriesHeld(const T* array, uint16_t count, uint16_t capacity) {
  if (array == nullptr) return 0;
  return count < capacity ? count : capacity;
}

// The deleted positions that both the position and the tolerance arrays hold.
uint16_t DeletionsHeld(const PAP& pap) {
  return EntriesHeld(pap.rgdxaClose, EntriesHeld(pap.rgdxaDel, pap.cTabDel, pap.cTabDelAlloc), pap.cTabDelAlloc);
}

// The tab stops that both the position and the descriptor arrays hold.
uint16_t StopsHeld(const PAP& pap) {
  return EntriesHeld(pap.rgtbd, EntriesHeld(pap.rgdxaTab, pap.cTab, pap.cTabAlloc), pap.cTabAlloc);
}

// The tab list goes out whole, deletions first; one record serves every call, so a set tab
// carries the tolerance of the last deletion before it.
void SendTabStops(const PAP& pap, W97Proc* proc) {
  if (!Changed(PapTabs, proc)) return;
  SOTabStopDesc tab{};
  SOSetAttribute(AttrTabsBegin, 0, 0, 0, proc);
  const uint16_t cDel = DeletionsHeld(pap);
  for (uint16_t i = 0; i < cDel; ++i) {
    tab.position = ZeroExtended(pap.rgdxaDel[i]);
    tab.tolerance = ZeroExtended(pap.rgdxaClose[i]);
    SOPutTabStop(&tab, TabStopClear, proc);
  }
  const uint16_t cTab = StopsHeld(pap);
  for (uint16_t i = 0; i < cTab; ++i) {
    const uint16_t tbd = pap.rgtbd[i];
    const uint16_t kind = tbd & kTbdAlignmentMask;
    tab.position = ZeroExtended(pap.rgdxaTab[i]);
    tab.alignment = tabJcToHost[kind];
    tab.decimalChar = tab.alignment == TabDecimal ? TabDecimalPoint : 0;
    tab.leaderChar = tabLeaderChars[(tbd >> kTbdLeaderShift) & kTbdLeaderMask];
    tab.alignment |= TabAlignmentGiven;
    if (tab.position >= kTabPositionLimit || kind == kTbdBar) continue;
    SOPutTabStop(&tab, TabStopSet, proc);
  }
  SOSetAttribute(AttrTabsEnd, 0, 0, 0, proc);
}

void SendIndents(const PAP& pap, W97Proc* proc) {
  if (Changed(PapLeftIndent, proc)) SendIndent(kIndentLeft, pap.dxaLeft, proc);
  if (Changed(PapFirstLineIndent, proc)) SendIndent(kIndentFirstLine, pap.dxaLeft1, proc);
  if (Changed(PapRightIndent, proc)) SendIndent(kIndentRight, pap.dxaRight, proc);
  if (Changed(PapNestIndent, proc)) SendIndent(kIndentNested, pap.dxaNest, proc);
}

void SendBorders(PAP* pap, W97Proc* proc) {
  if (Changed(PapBorders, proc)) SendParagraphBorders(pap, proc);
}

void SendRightToLeft(const PAP& pap, W97Proc* proc) {
  if (Changed(PapBiDi, proc)) SOSetAttribute(AttrParaRtl, pap.fBiDi, 0, 0, proc);
}

void SendKeep(const PAP& pap, W97Proc* proc) {
  if (!Changed(PapKeep, proc)) return;
  const uint32_t keep = (pap.fKeep != 0 ? KeepTogether : 0) | (pap.fKeepFollow != 0 ? KeepWithNext : 0);
  SOSetAttribute(AttrKeep, keep, 0, 0, proc);
}

void SendShading(const PAP& pap, W97Proc* proc) {
  if (Changed(PapShading, proc)) SendParagraphShading(pap, proc);
}

void SendWidowControlOff(W97Proc* proc) {
  if (!Changed(PapWidowControlOff, proc)) return;
  SOSetAttribute(AttrWidowControl, ControlOff, ControlSecondWord, 0, proc);
  SOSetAttribute(AttrOrphanControl, ControlOff, ControlSecondWord, 0, proc);
}

// The PAP keeps every property, so that the next exception changes only what it names; but its
// frame fields are cleared, so a paragraph whose exception names no frame has none.
void ClearParagraphChanges(PAP* pap, W97Proc* proc) {
  W97Story* story = proc->doc.pCurStory;
  story->papChangeMask = 0;
  pap->wr = pap->pcHorz = pap->pcVert = 0;
  pap->dxaAbs = pap->dyaAbs = pap->dxaFromText = pap->dyaFromText = 0;
  pap->dxaWidth = pap->wHeightAbs = 0;
  story->papChangeMask2 = 0;
}

}  // namespace

void SendParagraphStyle(const PAP& pap, W97Proc* proc) { SOSetAttribute(AttrApplyStyle, 0, pap.istd, 0, proc); }
void SendLeftIndent(int16_t dxaLeft, W97Proc* proc) { SendIndent(kIndentLeft, dxaLeft, proc); }
void SendFirstLineIndent(int16_t dxaLeft1, W97Proc* proc) { SendIndent(kIndentFirstLine, dxaLeft1, proc); }

void SetParaAttributes(PAP* pap, W97Proc* proc) {
  if (ParagraphChanges(proc) == 0) return;
  // Hosts rely on this order: frames and tables open before the style, the style before the list
  // membership and the properties that are measured against it.
  UpdateFrame(pap, proc);
  SendFrameTextFlow(*pap, proc);
  EndFrameAtPlainParagraph(proc);
  UpdateTable(*pap, proc);
  SendStyle(*pap, proc);
  SendListRemoved(pap, proc);
  SendListMembership(pap, proc);
  SendNoAutoHyphenation(proc);
  SendLineSpacing(*pap, proc);
  SendPageBreakBefore(*pap, proc);
  SendSpaceBeforeAndAfter(*pap, proc);
  SendAlignment(*pap, proc);
  SendOutlineLevel(*pap, proc);
  SendTabStops(*pap, proc);
  SendIndents(*pap, proc);
  SendBorders(pap, proc);
  SendRightToLeft(*pap, proc);
  SendKeep(*pap, proc);
  SendShading(*pap, proc);
  SendWidowControlOff(proc);
  ClearParagraphChanges(pap, proc);
}
