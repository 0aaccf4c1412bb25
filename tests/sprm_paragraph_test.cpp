// The paragraph sprms: the field each writes and the change bits by which the paragraph output
// knows what to send, the style rules, the indents a list level records, the Word 6 numbering
// descriptor and the tab lists.
#include <gtest/gtest.h>

#include <vector>

#include "base/definition_records.h"
#include "sprm_fixture.h"

namespace {

// A row names the sprm's bytes, a reader for one field and the exact value of both change masks.
// Rows whose reader returns 0, such as those for hyphenation and widow control, compare the masks
// alone. Two sprms that share a mask bit, like the frame ones, are told apart by the second mask.
TEST(ParagraphSprms, EachStoresItsFieldAndSetsItsBits) {
  const StoreCase cases[] = {
      {"justification keeps two bits", List().sprm(sprmPJc80).u8(6), [](auto& s) { return s.pap.jc; }, 2,
       PapJustification, 0},
      {"keep lines together", List().sprm(sprmPFKeep).u8(5), [](auto& s) { return s.pap.fKeep; }, 1, PapKeep, 0},
      {"keep with next", List().sprm(sprmPFKeepFollow).u8(3), [](auto& s) { return s.pap.fKeepFollow; }, 3, PapKeep, 0},
      {"page break before", List().sprm(sprmPFPageBreakBefore).u8(1), [](auto& s) { return s.pap.fPageBreakBefore; }, 1,
       PapPageBreakBefore, 0},
      {"in a table", List().sprm(sprmPFInTable).u8(1), [](auto& s) { return s.pap.fInTable; }, 1, 0, 0},
      {"a row's end", List().sprm(sprmPFTtp).u8(1), [](auto& s) { return s.pap.fTtp; }, 1, 0, 0},
      {"frame wrap", List().sprm(sprmPWr).u8(2), [](auto& s) { return s.pap.wr; }, 2, PapFrame, Pap2Wrap},
      {"right to left", List().sprm(sprmPFBiDi).u8(1), [](auto& s) { return s.pap.fBiDi; }, 1, PapBiDi, 0},
      {"frame height", List().sprm(sprmPWHeightAbs).u16(0x8100), [](auto& s) { return s.pap.wHeightAbs; }, 0x8100,
       PapFrame, Pap2Height},
      {"drop cap", List().sprm(sprmPDcs).u16(0x0309), [](auto& s) { return s.pap.dcs; }, 0x0309, PapDropCap, 0},
      {"shading", List().sprm(sprmPShd80).u16(0x1234), [](auto& s) { return s.pap.shd; }, 0x1234, PapShading, 0},
      {"indent increment", List().sprm(sprmPNest80).u16(360), [](auto& s) { return s.pap.dxaNest; }, 360, PapNestIndent,
       0},
      {"top border", List().sprm(sprmPBrcTop80).u32(0x00060108), [](auto& s) { return s.pap.brcTop; }, 0x00060108,
       PapBorders, 0},
      {"left border", List().sprm(sprmPBrcLeft80).u32(7), [](auto& s) { return s.pap.brcLeft; }, 7, PapBorders, 0},
      {"bottom border", List().sprm(sprmPBrcBottom80).u32(8), [](auto& s) { return s.pap.brcBottom; }, 8, PapBorders,
       0},
      {"right border", List().sprm(sprmPBrcRight80).u32(9), [](auto& s) { return s.pap.brcRight; }, 9, PapBorders, 0},
      {"border between", List().sprm(sprmPBrcBetween80).u32(10), [](auto& s) { return s.pap.brcBetween; }, 10,
       PapBorders, 0},
      {"right indent", List().sprm(sprmPDxaRight80).u16(0xFF38), [](auto& s) { return s.pap.dxaRight; }, -200,
       PapRightIndent, 0},
      {"frame position, a negative special code", List().sprm(sprmPDxaAbs).u16(0xFFFC),
       [](auto& s) { return s.pap.dxaAbs; }, -4, PapFrame, Pap2HorzPosition},
      {"frame vertical position", List().sprm(sprmPDyaAbs).u16(1440), [](auto& s) { return s.pap.dyaAbs; }, 1440,
       PapFrame, Pap2VertPosition},
      {"frame width", List().sprm(sprmPDxaWidth).u16(5000), [](auto& s) { return s.pap.dxaWidth; }, 5000, PapFrame,
       Pap2Width},
      {"vertical distance from text", List().sprm(sprmPDyaFromText).u16(100), [](auto& s) { return s.pap.dyaFromText; },
       100, PapFrame, Pap2VertDistance},
      {"horizontal distance from text", List().sprm(sprmPDxaFromText).u16(180),
       [](auto& s) { return s.pap.dxaFromText; }, 180, PapFrame, Pap2HorzDistance},
      {"space before", List().sprm(sprmPDyaBefore).u16(240), [](auto& s) { return s.pap.dyaBefore; }, 240,
       PapSpaceBefore, 0},
      {"space after", List().sprm(sprmPDyaAfter).u16(120), [](auto& s) { return s.pap.dyaAfter; }, 120, PapSpaceAfter,
       0},
      {"line spacing, low half", List().sprm(sprmPDyaLine).u32(0x00010168), [](auto& s) { return s.pap.dyaLine; }, 360,
       PapLineSpacing, 0},
      {"line spacing, high half", List().sprm(sprmPDyaLine).u32(0x00010168),
       [](auto& s) { return s.pap.fMultLinespace; }, 1, PapLineSpacing, 0},
      {"outline level is stored one up", List().sprm(sprmPOutLvl).u8(9), [](auto& s) { return s.pap.lvl; }, 10,
       PapOutlineLevel, 0},
      {"text flow keeps the bits in place", List().sprm(sprmPFrameTextFlow).u16(6),
       [](auto& s) { return s.pap.fBackward * 16 + s.pap.fRotateFont; }, 2 * 16 + 4, PapTextFlow, 0},
      {"list level", List().sprm(sprmPIlvl).u8(3), [](auto& s) { return s.ilvl; }, 3, PapList, 0},
      {"list", List().sprm(sprmPIlfo).u16(2), [](auto& s) { return s.ilfo; }, 2, PapList, 0},
      {"no list: the list is removed", List().sprm(sprmPIlfo).u16(0), [](auto& s) { return s.ilfo; }, 0,
       PapList | PapListRemoved, 0},
      {"no automatic hyphenation", List().sprm(sprmPFNoAutoHyph).u8(1), [](auto&) { return 0; }, 0, PapNoAutoHyphen, 0},
      {"automatic hyphenation: nothing to send", List().sprm(sprmPFNoAutoHyph).u8(0), [](auto&) { return 0; }, 0, 0, 0},
      {"widow control off", List().sprm(sprmPFWidowControl).u8(0), [](auto&) { return 0; }, 0, PapWidowControlOff, 0},
      {"widow control on: nothing to send", List().sprm(sprmPFWidowControl).u8(1), [](auto&) { return 0; }, 0, 0, 0},
      {"a Word 6 border is dropped and the borders sent again", List().sprm(sprmPBrcTop10).u16(0x1234),
       [](auto& s) { return s.pap.brcTop; }, 0, PapBorders, 0},
      {"the later justification centres", List().sprm(sprmPJc).u8(1), [](auto& s) { return s.pap.jc; }, 1,
       PapJustification, 0},
      {"the later justification does nothing else", List().sprm(sprmPJc).u8(2), [](auto& s) { return s.pap.jc; }, 0, 0,
       0},
      {"anchors: vertical 3 leaves that anchor", List().sprm(sprmPPc).u8(0x30),
       [](auto& s) { return s.pap.pcVert * 16 + s.pap.pcHorz; }, 0x20, PapFrame | PapHorzAnchorGiven, 0},
      {"anchors: both given", List().sprm(sprmPPc).u8(0x90), [](auto& s) { return s.pap.pcVert * 16 + s.pap.pcHorz; },
       0x12, PapFrame | PapHorzAnchorGiven | PapVertAnchorGiven, 0},
  };
  for (const StoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh instance for each row keeps the masks at zero beforehand, so bits from one row can't
    // satisfy the next.
    SprmInstance in;
    // The operand 0x30 holds vertical 3 and horizontal 0, and its row expects 0x20: this preset 2
    // is still there. Starting from 0, an anchor left alone would look the same as one cleared to
    // 0.
    in.story.pap.pcVert = 2;  // anchors that a sprm leaves show
    in.Apply(c.list);
    EXPECT_EQ(c.field(in.story), c.expected);
    // The masks are compared whole, so a bit too many fails as well as a missing one. That matters
    // for rows expecting 0, where the operand asks for nothing to be sent.
    EXPECT_EQ(in.story.papChangeMask, c.changed);
    EXPECT_EQ(in.story.papChangeMask2, c.changed2);
    EXPECT_EQ(in.story.chpChangeMask, 0u);
  }
}

// One style move: the index that both the paragraph and the run hold before the list, and the
// index that both must hold after it. Equal values mean that the sprm has to leave the style
// alone.
struct StyleCase {
  const char* name;
  uint16_t style;
  SprmList list;
  uint16_t expected;
};

TEST(ParagraphSprms, StyleSprmsMoveParagraphAndRunTogether) {
  // Styles 10 to 20; entries for styles 10 to 13.
  const SprmList permutation = SprmList().u16(0).u16(10).u16(20).u16(31).u16(32).u16(33).u16(11);
  // The permutation's entry is found by the distance from the range's first style. Style 12 is 12
  // - 10 = 2 entries in and becomes 33; style 13 takes entry 3, which is 11, although 11 has an
  // entry of its own (32). Style 15 would need entry 5 of four and stays. The level increment is
  // an unsigned byte: 27 + 250 = 277, beyond the stylesheet's 40 styles; read as signed, 250 would
  // be -6 and give 21.
  const StyleCase cases[] = {
      {"a style of the stylesheet", 3, List().sprm(sprmPIstd).u16(12), 12},
      {"a style past the stylesheet is ignored", 3, List().sprm(sprmPIstd).u16(SprmInstance::kStyles), 3},
      {"a style inside the permuted range takes its entry", 12, List().sprm(sprmPIstdPermute).counted(permutation), 33},
      {"the entry is not looked up again", 13, List().sprm(sprmPIstdPermute).counted(permutation), 11},
      {"the range's first style stays", 10, List().sprm(sprmPIstdPermute).counted(permutation), 10},
      {"the range's last style stays", 20, List().sprm(sprmPIstdPermute).counted(permutation), 20},
      {"a style whose entry the operand lacks stays", 15, List().sprm(sprmPIstdPermute).counted(permutation), 15},
      {"a heading style goes down two levels", 20, List().sprm(sprmPIncLvl).u8(2), 22},
      {"the result is not checked", 27, List().sprm(sprmPIncLvl).u8(250), 277},
      {"below the headings nothing", 18, List().sprm(sprmPIncLvl).u8(2), 18},
      {"above the headings nothing", 28, List().sprm(sprmPIncLvl).u8(2), 28},
  };
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(c.name);
    SprmInstance in;
    // Both records start at the same style because the sprms move them as a pair; a rule that
    // updated only one of them would fail one of the two checks after the list.
    in.story.pap.istd = c.style;
    in.story.chp.istd = c.style;
    in.Apply(c.list);
    EXPECT_EQ(in.story.pap.istd, c.expected);
    EXPECT_EQ(in.story.chp.istd, c.expected);
    // A move that leaves the index as it was must set neither style bit, so the expected masks
    // follow from the case itself. Unlike the style index at the front of a paragraph exception, a
    // style sprm marks the paragraph's own change bit too.
    const bool changed = c.expected != c.style;
    EXPECT_EQ(in.story.papChangeMask, changed ? PapStyle : 0u);
    EXPECT_EQ(in.story.chpChangeMask, changed ? ChpStyle : 0u);
  }
}

TEST(ParagraphSprms, ALeftIndentReplacesAnEarlierIndentIncrement) {
  SprmInstance in;
  // Order matters here: the increment comes first, and the absolute left indent after it has to
  // undo it. 0xFEE8 is -280 as a signed 16-bit value, a hanging first line.
  in.Apply(List().sprm(sprmPNest80).u16(360).sprm(sprmPDxaLeft80).u16(720).sprm(sprmPDxaLeft180).u16(0xFEE8));
  EXPECT_EQ(in.story.pap.dxaLeft, 720);
  EXPECT_EQ(in.story.pap.dxaNest, 0);
  EXPECT_EQ(in.story.pap.dxaLeft1, -280);
  // PapNestIndent is absent although the first sprm sets it: the left indent must withdraw the bit
  // as well as zero the field, or the output would still send an increment.
  EXPECT_EQ(in.story.papChangeMask, PapLeftIndent | PapFirstLineIndent);
  EXPECT_EQ(in.doc.lvlInfo.grfIndent, 0) << "no list is being defined";
}

// The indent flags are recorded only while curDefinition carries DefinitionListBit. They tell an
// indent the level gave from one it left out, which the indent's value alone can't do when it is
// 0.
TEST(ParagraphSprms, AListLevelBeingDefinedRecordsWhichIndentsItGave) {
  struct Case {
    SprmList list;
    uint8_t expected;
  };
  // The last list gives the first-line indent before the left one, so it shows that the flags add
  // up and that the left indent doesn't wipe the flag set before it.
  const Case cases[] = {
      {List().sprm(sprmPDxaLeft80).u16(720), LevelLeftIndentGiven},
      {List().sprm(sprmPDxaLeft180).u16(360), LevelFirstLineIndentGiven},
      {List().sprm(sprmPDxaLeft180).u16(360).sprm(sprmPDxaLeft80).u16(720),
       LevelLeftIndentGiven | LevelFirstLineIndentGiven},
  };
  for (const Case& c : cases) {
    SprmInstance in;
    in.doc.curDefinition = 3 | DefinitionListBit;
    in.Apply(c.list);
    EXPECT_EQ(in.doc.lvlInfo.grfIndent, c.expected);
  }
  // The same definition number 3 without the list bit: the indent is applied to a style, and the
  // level's flags must stay at 0. This shows that the bit decides, not the number.
  SprmInstance style;
  style.doc.curDefinition = 3;  // a style's definition
  style.Apply(List().sprm(sprmPDxaLeft80).u16(720));
  EXPECT_EQ(style.doc.lvlInfo.grfIndent, 0);
}

// Builds a 20-byte header (six single bytes, five 16-bit values, four single bytes) and then cch
// characters of two bytes each. With 32 characters that makes 20 + 64 = 84 bytes. The count byte
// in front of the operand holds at most 255, so cch can go up to 117.
SprmList NumberingOperand(size_t cch) {
  SprmList anld;
  anld.u8(23).u8(1).u8(2).u8(0x05).u8(0x80).u8(0x1A).u16(0xFFFE).u16(24).u16(3).u16(0xFEE8).u16(90);
  anld.u8(1).u8(0).u8(1).u8(0);
  // Character k has the value 'a' + k, so a check at any index also shows whether the text was
  // shifted.
  for (size_t k = 0; k < cch; ++k) anld.u16(static_cast<uint32_t>('a' + k));
  return anld;
}

TEST(ParagraphSprms, TheWord6NumberingDescriptorFillsItsHeaderAndNumberText) {
  SprmInstance in;
  // The header mixes widths and signs, so a field read at a wrong offset gives a wrong number:
  // 0xFFFE must arrive as -2 and 0xFEE8 as -280.
  in.Apply(List().sprm(sprmPAnld80).counted(NumberingOperand(32)));
  const ANLD& anld = in.story.pap.anld;
  EXPECT_EQ(anld.nfc, 23);
  EXPECT_EQ(anld.cxchTextAfter, 2);
  EXPECT_EQ(anld.kulIco, 0x1A);
  EXPECT_EQ(anld.ftc, -2);
  EXPECT_EQ(anld.iStartAt, 3);
  EXPECT_EQ(anld.dxaIndent, -280);
  EXPECT_EQ(anld.dxaSpace, 90);
  EXPECT_EQ(anld.fRestartHdn, 1);
  EXPECT_EQ(anld.rgxch[0], 'a');
  EXPECT_EQ(anld.rgxch[31], 'a' + 31) << "an 84-byte operand fills all 32 characters";
  EXPECT_EQ(in.story.papChangeMask, PapAnld);
}

TEST(ParagraphSprms, NumberTextBeyondTheRecordIsDroppedAndShortTextLeavesTheRest) {
  SprmInstance in;
  ANLD& anld = in.story.pap.anld;
  // A marker just past the two characters of the first operand. It survives only if the copy stops
  // where the operand ends instead of clearing the remaining text.
  anld.rgxch[2] = 'z';
  in.Apply(List().sprm(sprmPAnld80).counted(NumberingOperand(2)));
  EXPECT_EQ(anld.rgxch[1], 'b');
  EXPECT_EQ(anld.rgxch[2], 'z');
  // Applied to the same record as the short operand. Forty characters are eight more than rgxch
  // holds, so the copy has to be bounded by the record and not only by the operand's size.
  in.Apply(List().sprm(sprmPAnld80).counted(NumberingOperand(40)));
  EXPECT_EQ(anld.rgxch[31], 'a' + 31);
  EXPECT_EQ(anld.fRestartHdn, 1) << "nothing after the header moved";
}

// A tab sprm's operand: deletions, their tolerances (sprmPChgTabs only), then additions.
SprmList TabOperand(const std::vector<int16_t>& deleted, const std::vector<int16_t>& tolerances,
                    const std::vector<int16_t>& added, const std::vector<uint8_t>& descriptors) {
  // The sizes of the vectors aren't checked against each other: pass one tolerance for each
  // deletion, or none for sprmPChgTabsPapx, and one descriptor for each added stop. A deletion at
  // 700 with tolerance 30 and no additions becomes the six bytes 01 BC 02 1E 00 00.
  SprmList operand;
  operand.u8(static_cast<uint32_t>(deleted.size()));
  for (int16_t position : deleted) operand.u16(static_cast<uint16_t>(position));
  for (int16_t tolerance : tolerances) operand.u16(static_cast<uint16_t>(tolerance));
  operand.u8(static_cast<uint32_t>(added.size()));
  for (int16_t position : added) operand.u16(static_cast<uint16_t>(position));
  for (uint8_t descriptor : descriptors) operand.u8(descriptor);
  return operand;
}

// These helpers copy just the entries that the record's counts declare in use, so comparing the
// vectors checks the count along with the values. Stops and descriptors are parallel arrays under
// cTab, deletions and tolerances under cTabDel.
std::vector<int16_t> Stops(const PAP& pap) { return {pap.rgdxaTab, pap.rgdxaTab + pap.cTab}; }
std::vector<uint16_t> Descriptors(const PAP& pap) { return {pap.rgtbd, pap.rgtbd + pap.cTab}; }
std::vector<int16_t> Deleted(const PAP& pap) { return {pap.rgdxaDel, pap.rgdxaDel + pap.cTabDel}; }
std::vector<int16_t> Tolerances(const PAP& pap) { return {pap.rgdxaClose, pap.rgdxaClose + pap.cTabDel}; }

TEST(ParagraphSprms, ALaterTabListDeletesTheStopsWithinItsTolerance) {
  SprmInstance in;
  const PAP& pap = in.story.pap;
  in.ApplyPapx(0, List().sprm(sprmPChgTabsPapx).counted(TabOperand({}, {}, {720, 1440}, {0x01, 0x09})));
  EXPECT_EQ(Stops(pap), (std::vector<int16_t>{720, 1440}));
  EXPECT_EQ(Descriptors(pap), (std::vector<uint16_t>{0x01, 0x09}));
  // The stop at 720 lies 20 from 700, within the tolerance of 30, and goes; 1440 is 740 away and
  // stays. Its descriptor 0x09 must move down with it, or it would take over the deleted stop's
  // 0x01.
  in.Apply(List().sprm(sprmPChgTabs).counted(TabOperand({700}, {30}, {}, {})));
  EXPECT_EQ(Stops(pap), (std::vector<int16_t>{1440}));
  EXPECT_EQ(Descriptors(pap), (std::vector<uint16_t>{0x09}));
  // The deletion stays in the record after it has removed the stop, together with its tolerance.
  EXPECT_EQ(Deleted(pap), (std::vector<int16_t>{700}));
  EXPECT_EQ(Tolerances(pap), (std::vector<int16_t>{30}));
  EXPECT_EQ(in.story.papChangeMask, PapTabs);
}

TEST(ParagraphSprms, MergedTabListsKeepOneEntryForEachPosition) {
  SprmInstance in;
  const PAP& pap = in.story.pap;
  // Three lists accumulate in one record. The second deletes 200 without a tolerance, which counts
  // as 0, so the earlier 40 stays; the third raises 100 from 10 to 25. The deletions don't reach
  // 720 with their tolerances, so that stop is only redefined by the second list.
  in.Apply(List()
               .sprm(sprmPChgTabs)
               .counted(TabOperand({100, 200}, {10, 40}, {720}, {0x01}))
               .sprm(sprmPChgTabsPapx)
               .counted(TabOperand({200, 300}, {}, {720, 2160}, {0x02, 0x03}))
               .sprm(sprmPChgTabs)
               .counted(TabOperand({100}, {25}, {}, {})));
  EXPECT_EQ(Stops(pap), (std::vector<int16_t>{720, 2160}));
  EXPECT_EQ(Descriptors(pap), (std::vector<uint16_t>{0x02, 0x03})) << "the second descriptor wins";
  EXPECT_EQ(Deleted(pap), (std::vector<int16_t>{100, 200, 300}));
  EXPECT_EQ(Tolerances(pap), (std::vector<int16_t>{25, 40, 0})) << "each position keeps its larger tolerance";
}

TEST(ParagraphSprms, TabCountsAreCutToWhatTheOperandHolds) {
  SprmInstance in;
  const PAP& pap = in.story.pap;
  // Ten stops announced, two present.
  in.Apply(List().sprm(sprmPChgTabsPapx).counted(SprmList().u8(0).u8(10).u16(720).u16(1440).u8(1).u8(2)));
  // After the two count bytes six bytes are left, and a stop needs three: two for its position and
  // one for its descriptor. The announced ten therefore become two, and the descriptors are looked
  // for after the second position, not after a tenth.
  EXPECT_EQ(pap.cTab, 2);
  EXPECT_EQ(Stops(pap), (std::vector<int16_t>{720, 1440}));
  // Two hundred deletions announced in an operand of six bytes.
  SprmInstance deletions;
  // Five bytes follow the count, and a deletion needs four, a position and a tolerance, so 200
  // becomes 1. The cut has to come before the tolerances are located: they start right after the
  // deletions that remain, which is where the 5 lies.
  deletions.Apply(List().sprm(sprmPChgTabs).counted(SprmList().u8(200).u16(100).u16(5).u8(0)));
  EXPECT_EQ(Deleted(deletions.story.pap), (std::vector<int16_t>{100}));
  EXPECT_EQ(Tolerances(deletions.story.pap), (std::vector<int16_t>{5}));
}

}  // namespace
