// The paragraph sprms: what each writes in the current story's paragraph record, or in the
// story's list position, and the change bits by which the paragraph output knows what to send.
// Most store their operand; the rules below the store table are the style sprms, the
// justification kept only when centred, the frame anchors, the indents that a list level
// records, the Word 6 numbering descriptor and the tab lists, which merge into what earlier
// lists of the same paragraph gave.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <type_traits>

#include "base/allocate.h"
#include "base/byte_cursor.h"
#include "base/definition_records.h"
#include "base/proc.h"
#include "base/property_records.h"
#include "base/story.h"
#include "properties/alignment.h"
#include "properties/sprm_codes.h"
#include "properties/sprm_walk.h"

namespace {

// fKeep and fKeepFollow keep two bits of their operand.
constexpr uint32_t kKeepBits = 0x3;

// The sprms that store their operand in one field of the paragraph record.
constexpr auto kParagraphStores = std::to_array<PlainStore<PapProperties>>({
    {sprmPJc80, Put<&PAP::jc>, kJcMask, PapJustification, 0},
    {sprmPFKeep, Put<&PAP::fKeep>, kKeepBits, PapKeep, 0},
    {sprmPFKeepFollow, Put<&PAP::fKeepFollow>, kKeepBits, PapKeep, 0},
    {sprmPFPageBreakBefore, Put<&PAP::fPageBreakBefore>, kWholeOperand, PapPageBreakBefore, 0},
    {sprmPFInTable, Put<&PAP::fInTable>, kWholeOperand, 0, 0},
    {sprmPFTtp, Put<&PAP::fTtp>, kWholeOperand, 0, 0},
    {sprmPWr, Put<&PAP::wr>, kWholeOperand, PapFrame, Pap2Wrap},
    {sprmPFBiDi, Put<&PAP::fBiDi>, kWholeOperand, PapBiDi, 0},
    {sprmPWHeightAbs, Put<&PAP::wHeightAbs>, kWholeOperand, PapFrame, Pap2Height},
    {sprmPDcs, Put<&PAP::dcs>, kWholeOperand, PapDropCap, 0},
    {sprmPShd80, Put<&PAP::shd>, kWholeOperand, PapShading, 0},
    {sprmPNest80, Put<&PAP::dxaNest>, kWholeOperand, PapNestIndent, 0},
    {sprmPBrcTop80, Put<&PAP::brcTop>, kWholeOperand, PapBorders, 0},
    {sprmPBrcLeft80, Put<&PAP::brcLeft>, kWholeOperand, PapBorders, 0},
    {sprmPBrcBottom80, Put<&PAP::brcBottom>, kWholeOperand, PapBorders, 0},
    {sprmPBrcRight80, Put<&PAP::brcRight>, kWholeOperand, PapBorders, 0},
    {sprmPBrcBetween80, Put<&PAP::brcBetween>, kWholeOperand, PapBorders, 0},
    {sprmPDxaRight80, Put<&PAP::dxaRight>, kWholeOperand, PapRightIndent, 0},
    {sprmPDxaAbs, Put<&PAP::dxaAbs>, kWholeOperand, PapFrame, Pap2HorzPosition},
    {sprmPDyaAbs, Put<&PAP::dyaAbs>, kWholeOperand, PapFrame, Pap2VertPosition},
    {sprmPDxaWidth, Put<&PAP::dxaWidth>, kWholeOperand, PapFrame, Pap2Width},
    {sprmPDyaFromText, Put<&PAP::dyaFromText>, kWholeOperand, PapFrame, Pap2VertDistance},
    {sprmPDxaFromText, Put<&PAP::dxaFromText>, kWholeOperand, PapFrame, Pap2HorzDistance},
    {sprmPDyaBefore, Put<&PAP::dyaBefore>, kWholeOperand, PapSpaceBefore, 0},
    {sprmPDyaAfter, Put<&PAP::dyaAfter>, kWholeOperand, PapSpaceAfter, 0},
});

void SetParagraphStyle(W97Story& story, uint16_t istd) {
  story.chpChangeMask |= ChpStyle;
  story.papChangeMask |= PapStyle;
  story.pap.istd = istd;
  story.chp.istd = istd;
}

void ApplyStyle(W97Story& story, uint16_t istd, W97Proc* proc) {
  if (IsStyleIndex(istd, proc)) SetParagraphStyle(story, istd);
}

void ApplyStylePermutation(W97Story& story, std::span<const uint8_t> operand) {
  uint16_t istd = 0;
  if (PermutedStyle(operand, story.pap.istd, &istd)) SetParagraphStyle(story, istd);
}

// The heading styles, whose level a list may raise: the built-in styles 19 to 27.
constexpr uint16_t kFirstHeadingStyle = 19;
constexpr uint16_t kLastHeadingStyle = 27;

void IncrementHeadingStyle(W97Story& story, uint8_t increment) {
  const uint16_t istd = story.pap.istd;
  if (istd < kFirstHeadingStyle || istd > kLastHeadingStyle) return;
  SetParagraphStyle(story, static_cast<uint16_t>(istd + increment));
}

// Left, right and both alignment come from sprmPJc80 alone; this later code only centres.
void JustifyIfCentred(W97Story& story, uint16_t operand) {
  const uint8_t jc = operand & kJcMask;
  if (jcToHostAlign[jc] != AlignCentre) return;
  story.pap.jc = jc;
  story.papChangeMask |= PapJustification;
}

// The frame's anchors, two bits each; 3 leaves that anchor as it was.
constexpr uint16_t kAnchorBits = 0x3;
constexpr int kVertAnchorShift = 4;
constexpr int kHorzAnchorShift = 6;
constexpr uint8_t kAnchorUnchanged = 3;

void ApplyAnchors(W97Story& story, uint16_t operand) {
  story.papChangeMask |= PapFrame;
  const auto vert = static_cast<uint8_t>((operand >> kVertAnchorShift) & kAnchorBits);
  if (vert != kAnchorUnchanged) {
    story.pap.pcVert = vert;
    story.papChangeMask |= PapVertAnchorGiven;
  }
  const auto horz = static_cast<uint8_t>((operand >> kHorzAnchorShift) & kAnchorBits);
  if (horz != kAnchorUnchanged) {
    story.pap.pcHorz = horz;
    story.papChangeMask |= PapHorzAnchorGiven;
  }
}

// Bits of sprmPFrameTextFlow, kept in place in the three fields.
constexpr uint16_t kFlowVertical = 0x1;
constexpr uint16_t kFlowBackward = 0x2;
constexpr uint16_t kFlowRotateFont = 0x4;

void ApplyTextFlow(W97Story& story, uint16_t operand) {
  story.pap.fVertical = operand & kFlowVertical;
  story.pap.fBackward = operand & kFlowBackward;
  story.pap.fRotateFont = operand & kFlowRotateFont;
  story.papChangeMask |= PapTextFlow;
}

void ApplyListOverride(W97Story& story, uint16_t operand) {
  story.ilfo = static_cast<int16_t>(operand);
  story.papChangeMask |= PapList;
  if (operand == 0) story.papChangeMask |= PapListRemoved;
}

// Low half the spacing, high half whether it is a multiple of single spacing.
void ApplyLineSpacing(W97Story& story, uint32_t operand) {
  story.pap.dyaLine = static_cast<int16_t>(operand & 0xFFFF);
  story.pap.fMultLinespace = static_cast<int16_t>(operand >> 16);
  story.papChangeMask |= PapLineSpacing;
}

// A list level's paragraph list tells its level which indents it gave.
void NoteLevelIndent(uint8_t given, W97Proc* proc) {
  if ((proc->doc.curDefinition & DefinitionListBit) != 0) proc->doc.lvlInfo.grfIndent |= given;
}

// A left indent replaces an indent increment given earlier.
void ApplyLeftIndent(W97Story& story, uint16_t operand, W97Proc* proc) {
  NoteLevelIndent(LevelLeftIndentGiven, proc);
  story.pap.dxaLeft = static_cast<int16_t>(operand);
  story.pap.dxaNest = 0;
  story.papChangeMask = (story.papChangeMask | PapLeftIndent) & ~uint32_t{PapNestIndent};
}

void ApplyFirstLineIndent(W97Story& story, uint16_t operand, W97Proc* proc) {
  NoteLevelIndent(LevelFirstLineIndentGiven, proc);
  story.pap.dxaLeft1 = static_cast<int16_t>(operand);
  story.papChangeMask |= PapFirstLineIndent;
}

// The Word 6 numbering descriptor: 20 bytes of header, then up to 32 characters of number text;
// characters beyond what the record holds are dropped.
constexpr int32_t kAnldHeaderBytes = 20;
constexpr int32_t kAnldTextChars = static_cast<int32_t>(std::extent_v<decltype(ANLD::rgxch)>);
constexpr size_t kAnldBytes = kAnldHeaderBytes + 2 * kAnldTextChars;

void ApplyNumbering(W97Story& story, const SprmWalk* walk) {
  const auto bytes = FixedOperand<kAnldBytes>(walk->bytes);
  ByteCursor in{bytes};
  ANLD& anld = story.pap.anld;
  anld.nfc = in.u8();
  anld.cxchTextBefore = in.u8();
  anld.cxchTextAfter = in.u8();
  anld.grfJcPrevHangSet = in.u8();
  anld.grfSetStrikeKulAttr = in.u8();
  anld.kulIco = in.u8();
  anld.ftc = in.s16();
  anld.hps = in.u16();
  anld.iStartAt = in.u16();
  anld.dxaIndent = in.s16();
  anld.dxaSpace = in.u16();
  anld.fNumber1 = in.u8();
  anld.fNumberAcross = in.u8();
  anld.fRestartHdn = in.u8();
  anld.fSpareX = in.u8();
  const int32_t cch = std::clamp((walk->operand - kAnldHeaderBytes) / 2, 0, kAnldTextChars);
  for (int32_t k = 0; k < cch; ++k) anld.rgxch[k] = in.u16();
  story.papChangeMask |= PapAnld;
}

// Tab lists. Word keeps at most 64 stops a paragraph; this bound leaves room for the deletions
// that a paragraph's lists gather, and keeps every array size a 16-bit byte count.
constexpr uint32_t kMaxTabEntries = 256;
constexpr uint32_t kTabPositionBytes = 2;
constexpr uint32_t kTabAdditionBytes = 3;  // a position and a descriptor byte

// A tab sprm's operand: deleted positions (with tolerances in sprmPChgTabs), then added stops.
// Counts are cut to what the operand holds.
struct TabChanges {
  uint8_t cDel;
  std::span<const uint8_t> delPositions;   // cDel s16
  std::span<const uint8_t> delTolerances;  // cDel s16; empty when every tolerance is 0
  uint8_t cAdd;
  std::span<const uint8_t> addPositions;    // cAdd s16
  std::span<const uint8_t> addDescriptors;  // cAdd bytes
};

uint8_t CountThatFits(uint8_t count, uint32_t available, uint32_t bytesEach) {
  return static_cast<uint8_t>(std::min<uint32_t>(count, available / bytesEach));
}

TabChanges ReadTabChanges(std::span<const uint8_t> operand, bool withTolerances) {
  ByteCursor in{operand};
  TabChanges tabs{};
  const uint32_t deletionBytes = withTolerances ? 2 * kTabPositionBytes : kTabPositionBytes;
  tabs.cDel = CountThatFits(in.u8(), in.remaining(), deletionBytes);
  tabs.delPositions = in.take(kTabPositionBytes * tabs.cDel);
  if (withTolerances) tabs.delTolerances = in.take(kTabPositionBytes * tabs.cDel);
  tabs.cAdd = CountThatFits(in.u8(), in.remaining(), kTabAdditionBytes);
  tabs.addPositions = in.take(kTabPositionBytes * tabs.cAdd);
  tabs.addDescriptors = in.take(tabs.cAdd);
  return tabs;
}

// Grows a pair of tab arrays to count entries; the capacity is recorded once both have grown.
template <typename A, typename B>
bool ReserveTabPair(W97Handle* hA, A** a, W97Handle* hB, B** b, uint16_t* capacity, uint32_t count, W97Proc* proc) {
  if (count <= *capacity) return true;
  if (count > kMaxTabEntries) return false;
  const uint32_t cb = kTabPositionBytes * count;
  if (AllocateMemory(hA, a, cb, proc) != 0 || AllocateMemory(hB, b, cb, proc) != 0) return false;
  *capacity = static_cast<uint16_t>(count);
  return true;
}

bool ReserveDeletions(PAP& pap, uint32_t count, W97Proc* proc) {
  return ReserveTabPair(&pap.hTabDel, &pap.rgdxaDel, &pap.hTabClose, &pap.rgdxaClose, &pap.cTabDelAlloc, count, proc);
}

bool ReserveStops(PAP& pap, uint32_t count, W97Proc* proc) {
  return ReserveTabPair(&pap.hTab, &pap.rgdxaTab, &pap.hTbd, &pap.rgtbd, &pap.cTabAlloc, count, proc);
}

// The first tab list of a paragraph is stored as it stands; an empty list keeps the count.
bool StoreDeletions(PAP& pap, const TabChanges& tabs, W97Proc* proc) {
  if (!ReserveDeletions(pap, tabs.cDel, proc)) return false;
  ByteCursor positions{tabs.delPositions};
  ByteCursor tolerances{tabs.delTolerances};
  for (uint32_t i = 0; i < tabs.cDel; ++i) {
    pap.rgdxaDel[i] = positions.s16();
    pap.rgdxaClose[i] = tolerances.s16();
  }
  if (tabs.cDel != 0) pap.cTabDel = tabs.cDel;
  return true;
}

bool StoreAdditions(PAP& pap, const TabChanges& tabs, W97Proc* proc) {
  if (!ReserveStops(pap, tabs.cAdd, proc)) return false;
  ByteCursor positions{tabs.addPositions};
  ByteCursor descriptors{tabs.addDescriptors};
  for (uint32_t i = 0; i < tabs.cAdd; ++i) {
    pap.rgdxaTab[i] = positions.s16();
    pap.rgtbd[i] = descriptors.u8();
  }
  if (tabs.cAdd != 0) pap.cTab = tabs.cAdd;
  return true;
}

// A position deleted again keeps the larger tolerance; the caller reserved room for a new one.
void RecordDeletion(PAP& pap, int16_t position, int16_t tolerance) {
  bool known = false;
  for (uint32_t i = 0; i < pap.cTabDel; ++i) {
    if (pap.rgdxaDel[i] != position) continue;
    known = true;
    if (tolerance > pap.rgdxaClose[i]) pap.rgdxaClose[i] = tolerance;
  }
  if (known) return;
  pap.rgdxaDel[pap.cTabDel] = position;
  pap.rgdxaClose[pap.cTabDel] = tolerance;
  ++pap.cTabDel;
}

// Removes every stop within the tolerance of a deleted position, keeping the others in order.
void RemoveStopsNear(PAP& pap, int16_t position, int16_t tolerance) {
  uint16_t kept = 0;
  for (uint32_t i = 0; i < pap.cTab; ++i) {
    const int32_t distance = int32_t{pap.rgdxaTab[i]} - position;
    if (distance >= -tolerance && distance <= tolerance) continue;
    pap.rgdxaTab[kept] = pap.rgdxaTab[i];
    pap.rgtbd[kept] = pap.rgtbd[i];
    ++kept;
  }
  pap.cTab = kept;
}

bool MergeDeletions(PAP& pap, const TabChanges& tabs, W97Proc* proc) {
  if (!ReserveDeletions(pap, uint32_t{pap.cTabDel} + tabs.cDel, proc)) return false;
  ByteCursor positions{tabs.delPositions};
  ByteCursor tolerances{tabs.delTolerances};
  for (uint32_t i = 0; i < tabs.cDel; ++i) {
    const int16_t position = positions.s16();
    const int16_t tolerance = tolerances.s16();
    RecordDeletion(pap, position, tolerance);
    RemoveStopsNear(pap, position, tolerance);
  }
  return true;
}

// A stop added again takes the new descriptor; the list is not sorted.
bool MergeAdditions(PAP& pap, const TabChanges& tabs, W97Proc* proc) {
  if (!ReserveStops(pap, uint32_t{pap.cTab} + tabs.cAdd, proc)) return false;
  ByteCursor positions{tabs.addPositions};
  ByteCursor descriptors{tabs.addDescriptors};
  for (uint32_t i = 0; i < tabs.cAdd; ++i) {
    const int16_t position = positions.s16();
    const uint8_t descriptor = descriptors.u8();
    bool known = false;
    for (uint32_t j = 0; j < pap.cTab; ++j) {
      if (pap.rgdxaTab[j] != position) continue;
      pap.rgtbd[j] = descriptor;
      known = true;
    }
    if (known) continue;
    pap.rgdxaTab[pap.cTab] = position;
    pap.rgtbd[pap.cTab] = descriptor;
    ++pap.cTab;
  }
  return true;
}

// The first tab list since the paragraph was reset is stored; later ones merge into it. An array
// that cannot grow ends the sprm there, and the next tab list is stored anew.
void ApplyTabChanges(W97Story& story, bool withTolerances, const SprmWalk* walk, W97Proc* proc) {
  story.papChangeMask |= PapTabs;
  PAP& pap = story.pap;
  const TabChanges tabs = ReadTabChanges(walk->bytes, withTolerances);
  const bool merge = pap.fTabsInit != 0;
  if (!(merge ? MergeDeletions(pap, tabs, proc) : StoreDeletions(pap, tabs, proc))) return;
  if (!(merge ? MergeAdditions(pap, tabs, proc) : StoreAdditions(pap, tabs, proc))) return;
  pap.fTabsInit = 1;
}

// The Word 6 border sprms carry a 16-bit border of another layout than the fields hold; it is
// dropped, and the borders are sent again as they stand.
void DropWord6Border(W97Story& story) { story.papChangeMask |= PapBorders; }

// The paragraph's whole list lies in "Data"; nothing after this sprm applies.
void ApplyHugeList(SprmWalk* walk, W97Proc* proc) {
  walk->fEndWalk = true;
  if (CanNestList(walk)) ApplyHugeParagraphList(walk->longOperand, walk->nesting + 1, proc);
}

}  // namespace

void ApplyParagraphSprm(SprmWalk* walk, W97Proc* proc) {
  W97Story& story = *walk->story;
  if (ApplyPlainStore<kParagraphStores>(walk, story.pap, &story.papChangeMask, &story.papChangeMask2)) return;
  const uint16_t operand = walk->operand;
  switch (walk->sprm) {
    case sprmPFNoAutoHyph:
      if (operand == 1) story.papChangeMask |= PapNoAutoHyphen;
      break;
    case sprmPFWidowControl:
      if (operand == 0) story.papChangeMask |= PapWidowControlOff;
      break;
    case sprmPJc: JustifyIfCentred(story, operand); break;
    case sprmPIncLvl: IncrementHeadingStyle(story, static_cast<uint8_t>(operand)); break;
    case sprmPIlvl:
      story.ilvl = static_cast<uint8_t>(operand);
      story.papChangeMask |= PapList;
      break;
    case sprmPPc: ApplyAnchors(story, operand); break;
    case sprmPOutLvl:
      story.pap.lvl = static_cast<uint8_t>(operand + 1);  // 0 means no level given
      story.papChangeMask |= PapOutlineLevel;
      break;
    case sprmPFrameTextFlow: ApplyTextFlow(story, operand); break;
    case sprmPIstd: ApplyStyle(story, operand, proc); break;
    case sprmPIlfo: ApplyListOverride(story, operand); break;
    case sprmPBrcTop10:
    case sprmPBrcLeft10:
    case sprmPBrcBottom10:
    case sprmPBrcRight10:
    case sprmPBrcBetween10: DropWord6Border(story); break;
    case sprmPDyaLine: ApplyLineSpacing(story, walk->longOperand); break;
    case sprmPHugePapx: ApplyHugeList(walk, proc); break;
    case sprmPDxaLeft80: ApplyLeftIndent(story, operand, proc); break;
    case sprmPDxaLeft180: ApplyFirstLineIndent(story, operand, proc); break;
    case sprmPIstdPermute: ApplyStylePermutation(story, walk->bytes); break;
    case sprmPChgTabsPapx: ApplyTabChanges(story, false, walk, proc); break;
    case sprmPChgTabs: ApplyTabChanges(story, true, walk, proc); break;
    case sprmPAnld80: ApplyNumbering(story, walk); break;
    default: break;
  }
}
