// List numbering output. A paragraph belongs to a list through its list override index (ilfo)
// and level (ilvl); the list definitions themselves went to the host before the text, so here the
// paragraph is only told which list and level it takes. A level override of the paragraph's
// override (LFOLVL, in the table stream) restarts the level's numbering or replaces the level
// with a counter of its own. A paragraph with Word 6 numbering (an ANLD, levels 10 and above)
// gets its own counter built on the spot.
#include "properties/list_output.h"

#include <array>
#include <type_traits>

#include "base/char_stream.h"
#include "base/host_calls.h"
#include "base/proc.h"
#include "base/story.h"
#include "properties/alignment.h"
#include "properties/char_output.h"
#include "properties/character_codes.h"
#include "properties/colors.h"
#include "properties/lists.h"
#include "properties/number_formats.h"
#include "properties/para_output.h"

namespace {

// ilfo 2047: the paragraph names a level of its list only.
constexpr int16_t kIlfoLevelOnly = 2047;
// Levels from here on are Word 6 numbering levels, described by the paragraph's ANLD.
constexpr uint8_t kFirstWord6Level = 10;

// lvlf_reader reads the level rather than stepping over it; lvlf_to_counter sends an override's
// replacement rather than a level of a list definition.
constexpr uint16_t kReadLevel = 1;
constexpr uint16_t kOverrideLevel = 0;

// A Word 6 numbered paragraph's counter is the level 1 counter of its own definition.
constexpr uint32_t kWord6CounterLevel = 1;

// The ANLD's number format for a bullet: its first character is the bullet.
constexpr uint8_t kNfcBullet = 0xFF;
constexpr uint32_t kAnldTextUnits = std::extent_v<decltype(ANLD::rgxch)>;

// The flag bytes of the ANLD; the first holds the number's jc in its low bits.
constexpr uint8_t kAnldHang = 0x08;
constexpr uint8_t kAnldSetBold = 0x10;
constexpr uint8_t kAnldSetItalic = 0x20;
constexpr uint8_t kAnldSetSmallCaps = 0x40;
constexpr uint8_t kAnldSetCaps = 0x80;
constexpr uint8_t kAnldSetStrike = 0x01;
constexpr uint8_t kAnldSetKul = 0x02;
constexpr uint8_t kAnldBold = 0x08;
constexpr uint8_t kAnldItalic = 0x10;
constexpr uint8_t kAnldSmallCaps = 0x20;
constexpr uint8_t kAnldCaps = 0x40;
constexpr uint8_t kAnldStrike = 0x80;
constexpr uint8_t kAnldKulMask = 0x07;
constexpr uint8_t kAnldIcoShift = 3;
// A kul-and-ico byte of exactly 2 (words-only underline, automatic colour) gets one more word
// whose meaning is the host's, SixtyThreeWordsUnderline.
constexpr uint8_t kAnldWordsUnderlineAuto = 2;
// Bit 15 of the ANLD's font: no font given.
constexpr uint16_t kAnldFontAbsent = 0x8000;
// A font size of 0 or 1 half-point is no size.
constexpr uint16_t kAnldLeastSize = 1;

// A level of 9 lies outside the nine levels of every list: it is taken as the last one.
uint8_t ListLevelOf(uint8_t ilvl) { return ilvl < kListLevels ? ilvl : static_cast<uint8_t>(kListLevels - 1); }

// ---- Word 97 lists ----

// Only the main story's paragraphs are sent again at a resume.
void NoteParagraphNumbering(ParagraphNumbering what, W97Proc* proc) {
  if (InMainStory(proc)) proc->resume.paragraphNumbering = what;
}

// The level's replacement, read from the table stream, goes out as a counter of its own with the
// next override number. A level's own formatting cannot bring in another replacement: that would
// recurse through the level output without end.
void SendReplacementLevel(uint8_t ilvl, W97Proc* proc) {
  DocState& doc = proc->doc;
  if (doc.fInLevelFormat != 0) return;
  doc.lvlInfo = W97LvlInfo{};
  doc.ilvlCur = ilvl;
  lvlf_reader(doc.hTableStream, kReadLevel, proc);
  const uint32_t n = proc->resume.cLvlOverride++;
  NoteParagraphNumbering(NumberingReplaced, proc);
  lvlf_to_counter(doc.hTableStream, n, kOverrideLevel, proc);
}

// The restart of an override goes out at its first paragraph only, and again after another
// override restarted the level.
void ApplyLevelOverride(uint32_t fcLfoLvl, uint8_t ilvl, W97Proc* proc) {
  W97CharStream* table = proc->doc.hTableStream;
  if (fcLfoLvl == 0 || table == nullptr) return;
  const uint32_t resumeAt = VwCharTell(table);
  VwCharSeek(table, static_cast<int32_t>(fcLfoLvl), CharSeekSet);
  const uint32_t iStartAt = fGetLong(table, proc);
  const int flags = ReadByte(table);
  VwCharSeek(table, kCbLfolvlReserved, CharSeekCur);
  if (flags == kEndOfData) {
    ReportDamage(DamageLfoLevel, proc);
  } else if ((flags & kLfolvlFormatting) != 0) {
    SendReplacementLevel(ilvl, proc);
  } else if ((flags & kLfolvlStartAt) != 0 && fcLfoLvl != proc->resume.fcLastRestart) {
    SOSetAttribute(AttrListRestart, CounterList, ilvl, iStartAt - 1, proc);
    proc->resume.fcLastRestart = fcLfoLvl;
    NoteParagraphNumbering(NumberingRestarted, proc);
  }
  VwCharSeek(table, static_cast<int32_t>(resumeAt), CharSeekSet);
}

// An override beyond the table names the last one, a list beyond the table the last list.
void SendListLevel(const W97Story& story, W97Proc* proc) {
  DocState& doc = proc->doc;
  const uint32_t ilfo = static_cast<uint16_t>(story.ilfo);
  const W97LfoEntry& override = doc.pLfoTable[ilfo < doc.lfoMac ? ilfo : doc.lfoMac];
  const uint16_t iLst = override.iLst < doc.cLst ? override.iLst : doc.cLst;
  const W97LstEntry& list = doc.pLstTable[iLst];
  const uint8_t ilvl = ListLevelOf(story.ilvl);
  doc.lvlInfo = list.rgLvl != nullptr ? list.rgLvl[ilvl] : W97LvlInfo{};
  SOSetAttribute(AttrApplyStyle, 0, iLst | DefinitionListBit, 0, proc);
  ApplyLevelOverride(override.rgfcLfoLvl[ilvl], ilvl, proc);
  SOSetAttribute(AttrListLevel, CounterList, ilvl, ListLevelNumbered, proc);
}

// ---- Word 6 numbering ----

uint32_t LocationId(const W97Story& story) { return story.cpBuf + story.ichRead + story.storyKind; }

// The counter takes the definition's id while a definition is sent, else the paragraph's place.
void FillWord6Counter(const ANLD& anld, const W97Story& story, SOCounterDesc* counter, W97Proc* proc) {
  const bool bullet = anld.nfc == kNfcBullet;
  *counter = SOCounterDesc{
      .grf = CounterListLevel,
      .start = bullet ? anld.rgxch[0] : anld.iStartAt,
      .one1 = 1,
      .one2 = 1,
      .dxaIndent = static_cast<uint32_t>(int32_t{anld.dxaIndent}),
      .idCounter = proc->doc.curDefinition != 0 ? proc->doc.curDefinition : LocationId(story),
      .dxaSpace = anld.dxaSpace,
      .nfmt = bullet ? uint32_t{NumberBullet} : HostNumberFormat(anld.nfc),
  };
}

// A character toggle of the number: on when the ANLD both sets it and gives it. Every value lies
// in the second flag byte; the set flags of bold, italic, small and all capitals in the first,
// that of strike-through in the second.
struct Word6Toggle {
  bool fSetInFirstByte;
  uint8_t set;
  uint8_t value;
  uint32_t code;
};
constexpr std::array<Word6Toggle, 5> kWord6Toggles = {{
    {true, kAnldSetBold, kAnldBold, CharBold},
    {true, kAnldSetItalic, kAnldItalic, CharItalic},
    {true, kAnldSetSmallCaps, kAnldSmallCaps, CharSmallCaps},
    {true, kAnldSetCaps, kAnldCaps, CharCaps},
    {false, kAnldSetStrike, kAnldStrike, CharStrike},
}};

void SendWord6Toggles(const ANLD& anld, W97Proc* proc) {
  const uint8_t values = anld.grfSetStrikeKulAttr;
  for (const Word6Toggle& toggle : kWord6Toggles) {
    const uint8_t sets = toggle.fSetInFirstByte ? anld.grfJcPrevHangSet : values;
    if ((sets & toggle.set) != 0 && (values & toggle.value) != 0) {
      SOSetAttribute(AttrToggle, toggle.code, ToggleOn, 0, proc);
    }
  }
  if ((values & kAnldSetKul) != 0) {
    SOSetAttribute(AttrToggle, kulToHost[anld.kulIco & kAnldKulMask], ToggleOn, 0, proc);
    if (anld.kulIco == kAnldWordsUnderlineAuto) SOSetAttribute(AttrSixtyThree, SixtyThreeWordsUnderline, 0, 0, proc);
  }
}

// The number's own character formatting, inside its counter run.
void SendWord6NumberFormat(const ANLD& anld, W97Proc* proc) {
  SOSetCharSet(proc->doc.curCharset, proc);
  const auto ftc = static_cast<uint16_t>(anld.ftc);
  if ((ftc & kAnldFontAbsent) == 0) {
    SOSetAttribute(AttrFontForScript, ftc, ScriptAscii, 0, proc);
    SOSetAttribute(AttrFontForScript, ftc, ScriptFarEast, 0, proc);
    SOSetFontIndex(ftc, proc);
  }
  if (anld.hps > kAnldLeastSize) SOSetFontSize(anld.hps, proc);
  const uint8_t ico = anld.kulIco >> kAnldIcoShift;
  if (ico == kIcoAuto) {
    SOSetTextColor(ColorAutomatic, 0, proc);
  } else {
    SOSetTextColor(ColorGiven, icoColors[ico], proc);
  }
  const uint8_t jc = anld.grfJcPrevHangSet & kJcMask;
  if (jc != 0) SOSetAttribute(AttrAlignment, jcToHostAlign[jc], 0, 0, proc);
  SendWord6Toggles(anld, proc);
}

// The text before and after the number; a bullet has only the bullet. Text that the record's 32
// units do not hold is not sent.
void SendWord6NumberText(const ANLD& anld, W97Proc* proc) {
  const bool bullet = anld.nfc == kNfcBullet;
  const uint32_t before = anld.cxchTextBefore < kAnldTextUnits ? anld.cxchTextBefore : kAnldTextUnits;
  const uint32_t afterEnd = before + anld.cxchTextAfter < kAnldTextUnits ? before + anld.cxchTextAfter : kAnldTextUnits;
  if (!bullet) {
    for (uint32_t i = 0; i < before; ++i) SOPutChar(anld.rgxch[i], proc);
  }
  SOSetAttribute(AttrCounterValue, CounterList, 1, 0, proc);
  if (!bullet) {
    for (uint32_t i = before; i < afterEnd; ++i) SOPutChar(anld.rgxch[i], proc);
  }
}

// A hanging number moves the paragraph's text to the number's indent. An indent that the
// exception changed goes out with the indents; the others go out now.
void HangWord6Indent(PAP* pap, W97Proc* proc) {
  const ANLD& anld = pap->anld;
  if ((anld.grfJcPrevHangSet & kAnldHang) == 0) return;
  pap->dxaLeft = static_cast<int16_t>(pap->dxaLeft + anld.dxaIndent);
  pap->dxaLeft1 = static_cast<int16_t>(pap->dxaLeft1 - anld.dxaIndent);
  const uint32_t changed = CurrentStory(proc)->papChangeMask;
  if ((changed & PapLeftIndent) == 0) SendLeftIndent(pap->dxaLeft, proc);
  if ((changed & PapFirstLineIndent) == 0) SendFirstLineIndent(pap->dxaLeft1, proc);
}

void SendWord6Numbering(PAP* pap, W97Proc* proc) {
  W97Story* story = CurrentStory(proc);
  const uint32_t definition = proc->doc.curDefinition;
  story->papChangeMask &= ~PapAnld;
  FillWord6Counter(pap->anld, *story, &pap->anldCounter, proc);
  // Inside a definition the numbering is a definition of its own, which the definition applies.
  if (definition != 0) {
    const SODefDesc group{
        .cbSize = DefDescBytes, .idDef = definition, .kind = DefinitionList, .idBase = DefNone, .dwLast = DefNone};
    SOBeginTag(TagDefinition, definition | DefinitionNumberingBits, &group, proc);
  }
  SOBeginTag(TagCounter, pap->anldCounter.idCounter, nullptr, proc);
  SendWord6NumberFormat(pap->anld, proc);
  SendWord6NumberText(pap->anld, proc);
  SOEndTag(TagCounter, TagInnermost, proc);
  SODefineCounter(CounterList, kWord6CounterLevel, &pap->anldCounter, proc);
  HangWord6Indent(pap, proc);
  if (definition == 0) {
    SOSetAttribute(AttrListLevel, CounterList, kWord6CounterLevel, ListLevelNumbered, proc);
  } else {
    SOEndTag(TagDefinition, TagInnermost, proc);
    SOSetAttribute(AttrApplyStyle, 0, definition | DefinitionNumberingBits, 0, proc);
  }
}

}  // namespace

void SendListRemoved(PAP* pap, W97Proc* proc) {
  W97Story* story = CurrentStory(proc);
  uint32_t& changed = story->papChangeMask;
  if ((changed & PapListRemoved) == 0) return;
  SOSetAttribute(AttrApplyStyle, 0, DefinitionListBit, 0, proc);
  SOSetAttribute(AttrListLevel, CounterList, 0, ListLevelOnly, proc);
  // The list's indents go with it: the indents the exception did not set go out as 0.
  if ((changed & PapLeftIndent) == 0) {
    changed |= PapLeftIndent;
    pap->dxaLeft = 0;
  }
  if ((changed & PapFirstLineIndent) == 0) {
    changed |= PapFirstLineIndent;
    pap->dxaLeft1 = 0;
  }
  changed &= ~PapList;
}

void SendListMembership(PAP* pap, W97Proc* proc) {
  W97Story* story = CurrentStory(proc);
  const DocState& doc = proc->doc;
  if ((story->papChangeMask & PapList) == 0) return;
  if (doc.pLfoTable == nullptr || doc.pLstTable == nullptr) return;
  if (story->ilfo == 0) {
    // In no list: nothing to say.
  } else if (story->ilvl >= kFirstWord6Level) {
    if ((story->papChangeMask & PapAnld) != 0) SendWord6Numbering(pap, proc);
  } else if (story->ilfo == kIlfoLevelOnly) {
    SOSetAttribute(AttrListLevel, CounterList, story->ilvl, ListLevelOnly, proc);
  } else {
    SendListLevel(*story, proc);
  }
  // The next paragraph's exception is applied again, so that its list is sent again.
  story->fkpPapx.bxApplied = kBxNone;
}

void StartParagraphNumbering(W97Proc* proc) { proc->resume.paragraphNumbering = NumberingUntouched; }

void RepeatParagraphNumbering(W97Proc* proc) {
  ResumeState& resume = proc->resume;
  // No level override lies at position 0, so the restart is no longer the last one sent.
  if (resume.paragraphNumbering == NumberingRestarted) resume.fcLastRestart = 0;
  if (resume.paragraphNumbering == NumberingReplaced && resume.cLvlOverride != 0) --resume.cLvlOverride;
  resume.paragraphNumbering = NumberingUntouched;
}
