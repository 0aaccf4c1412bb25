// The table sprms: the row definition with its cells, the row-wide properties, the cell sprms
// that only a row's end applies, and the row's shading lists.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "sprm_fixture.h"

namespace {

// A cell as a row definition gives it: flags, two unused bytes, top, left, bottom, right.
SprmList Tc80(uint8_t flags, uint32_t brcTop = 0, uint32_t brcLeft = 0, uint32_t brcBottom = 0, uint32_t brcRight = 0) {
  // This makes 20 bytes: 4 for the flags and the unused part, and 4 for each border.
  return SprmList().u8(flags).u8(0).u16(0).u32(brcTop).u32(brcLeft).u32(brcBottom).u32(brcRight);
}

// The operand is the cell count, the boundaries and then the cells. The count is taken from the
// boundaries, so these must not be empty; n cells take 1 + 2 * (n + 1) + 20 * n bytes.
SprmList RowDefinition(const std::vector<int16_t>& boundaries, const std::vector<SprmList>& cells) {
  SprmList operand;
  operand.u8(static_cast<uint32_t>(boundaries.size() - 1));
  for (int16_t boundary : boundaries) operand.u16(static_cast<uint16_t>(boundary));
  for (const SprmList& cell : cells) operand.append(cell);
  return List().sprm(sprmTDefTable).rowCounted(operand);
}

// A row of n cells, each 500 wide, cell i with top border i + 1.
SprmList EvenRow(int n) {
  std::vector<int16_t> boundaries;
  std::vector<SprmList> cells;
  boundaries.reserve(n + 1);
  cells.reserve(n);
  // Runs to n inclusive, since n cells have n + 1 boundaries. 500 * i fits int16_t up to i = 65,
  // which covers the 64 cells that a row keeps.
  for (int i = 0; i <= n; ++i) boundaries.push_back(static_cast<int16_t>(500 * i));
  // Distinct top borders let a test see where a cell went after an insert or delete: a top of 4
  // marks the cell that began at index 3.
  for (int i = 0; i < n; ++i) cells.push_back(Tc80(0, static_cast<uint32_t>(i + 1)));
  return RowDefinition(boundaries, cells);
}

TEST(TableSprms, ARowDefinitionGivesTheLeftEdgeTheWidthsAndTheCells) {
  SprmInstance in;
  in.Apply(RowDefinition({-108, 2000, 4000}, {Tc80(0, 1, 2, 3, 4), Tc80(0, kBrcNone)}));
  const TAP& tap = in.story.tap;
  EXPECT_EQ(tap.itcMac, 2);
  EXPECT_EQ(tap.dxaLeft, -108);
  // Widths are differences of neighbouring boundaries: 2000 - (-108) = 2108 and 4000 - 2000 =
  // 2000. The entry after the last cell holds a position, not a width.
  EXPECT_EQ(tap.rgdxaWidth[0], 2108);
  EXPECT_EQ(tap.rgdxaWidth[1], 2000);
  EXPECT_EQ(tap.rgdxaWidth[2], 4000) << "the last boundary";
  EXPECT_EQ(tap.rgtc[0].brcTop, 1u);
  EXPECT_EQ(tap.rgtc[0].brcLeft, 2u);
  EXPECT_EQ(tap.rgtc[0].brcBottom, 3u);
  EXPECT_EQ(tap.rgtc[0].brcRight, 4u);
  EXPECT_EQ(tap.rgtc[1].brcTop, kBrcNone);
  EXPECT_EQ(in.story.papChangeMask, 0u) << "a row sets no change bits";
}

TEST(TableSprms, ACellsFlagsGiveItsMergesAndTextFlow) {
  struct Case {
    uint8_t flags;
    TC expected;
  };
  // 0x01 with 0x02 means first merged and must not also set fMerged. Likewise 0x40 with 0x20 gives
  // only the restart flag, and 0x40 without 0x20 gives nothing. 0x1C is 0x04, 0x08 and 0x10, the
  // three text flow flags together.
  const Case cases[] = {
      {0x03, {.fFirstMerged = 1}},
      {0x02, {.fMerged = 1}},
      {0x60, {.fVertRestart = 1}},
      {0x20, {.fVertMerge = 1}},
      {0x40, {}},
      {0x1C, {.fVertical = 1, .fBackward = 1, .fRotateFont = 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    SprmInstance in;
    in.story.tap.rgtc[0].fMerged = 1;  // the definition clears what the cell held
    in.Apply(RowDefinition({0, 1000}, {Tc80(c.flags)}));
    const TC& tc = in.story.tap.rgtc[0];
    EXPECT_EQ(tc.fFirstMerged, c.expected.fFirstMerged);
    EXPECT_EQ(tc.fMerged, c.expected.fMerged);
    EXPECT_EQ(tc.fVertRestart, c.expected.fVertRestart);
    EXPECT_EQ(tc.fVertMerge, c.expected.fVertMerge);
    EXPECT_EQ(tc.fVertical, c.expected.fVertical);
    EXPECT_EQ(tc.fBackward, c.expected.fBackward);
    EXPECT_EQ(tc.fRotateFont, c.expected.fRotateFont);
  }
}

TEST(TableSprms, ARowOfSixtyFourCellsIsReadWholeThoughItIsLongerThanTheWorkBuffer) {
  SprmInstance in;
  const SprmList row = EvenRow(kMaxCells);
  // Guards the premise: if the row fitted the work buffer, the checks below would pass without
  // testing a long operand. The operand alone is 1 + 130 + 1280 = 1411 bytes.
  ASSERT_GT(row.size(), in.doc.cbWorkBuf);
  in.Apply(row);
  const TAP& tap = in.story.tap;
  EXPECT_EQ(tap.itcMac, kMaxCells);
  EXPECT_EQ(tap.rgdxaWidth[kMaxCells - 1], 500);
  EXPECT_EQ(tap.rgdxaWidth[kMaxCells], 500 * kMaxCells);
  EXPECT_EQ(tap.rgtc[kMaxCells - 1].brcTop, uint32_t{kMaxCells});
}

TEST(TableSprms, ARowOfMoreCellsThanTheRecordHoldsIsCut) {
  SprmInstance in;
  in.Apply(EvenRow(70));
  const TAP& tap = in.story.tap;
  EXPECT_EQ(tap.itcMac, kMaxCells);
  EXPECT_EQ(tap.rgdxaWidth[kMaxCells - 1], 500);
  // The cells start after 142 bytes of boundaries. Skipping only the 65 boundaries that are kept
  // would start reading cells 12 bytes too early and miss this top border.
  EXPECT_EQ(tap.rgtc[kMaxCells - 1].brcTop, uint32_t{kMaxCells}) << "the cells are found after all 71 boundaries";
}

TEST(TableSprms, ARowDefinitionThatEndsEarlyLeavesTheRestCleared) {
  SprmInstance in;
  in.story.tap.rgtc[1].brcTop = 9;
  // Three cells announced; the operand holds the boundaries and one and a half cells.
  SprmList operand;
  // The list is built whole and shortened only at the call. Of the second cell's 20 bytes the last
  // 12 are cut, which are its left, bottom and right borders, so the 7 given here must not arrive.
  operand.u8(3).u16(0).u16(1000).u16(2000).u16(3000).append(Tc80(0, 5)).append(Tc80(0, 6, 7));
  const SprmList list = List().sprm(sprmTDefTable).rowCounted(operand);
  // The list ends after the second cell's top border.
  sprmdefs(GroupAll, list.size() - 12, list.data(), 0, in.proc);
  const TAP& tap = in.story.tap;
  EXPECT_EQ(tap.itcMac, 3);
  // The boundaries come before the cells, so even the third cell, which has no bytes of its own,
  // gets its width of 3000 - 2000.
  EXPECT_EQ(tap.rgdxaWidth[2], 1000);
  EXPECT_EQ(tap.rgtc[0].brcTop, 5u);
  EXPECT_EQ(tap.rgtc[1].brcTop, 6u);
  EXPECT_EQ(tap.rgtc[1].brcLeft, 0u) << "what the operand cut off reads as 0";
  EXPECT_EQ(tap.rgtc[2].brcTop, 0u);
}

TEST(TableSprms, RowWideSprmsApplyInAnyParagraph) {
  SprmInstance in;
  const TAP& tap = in.story.tap;
  const uint32_t borders[TableBorderCount] = {1, 2, 3, 4, 5, 6};
  SprmList tableBorders;
  for (uint32_t brc : borders) tableBorders.u32(brc);
  // No row end is marked here. The distances are signed 16-bit values: 0xFED4 is 65236 - 65536 =
  // -300, and 0xFF94 is -108.
  in.Apply(List()
               .sprm(sprmTDyaRowHeight)
               .u16(0xFED4)
               .sprm(sprmTDxaLeft)
               .u16(0xFF94)
               .sprm(sprmTDxaGapHalf)
               .u16(108)
               .sprm(sprmTTableBorders80)
               .counted(tableBorders));
  EXPECT_EQ(tap.dyaRowHeight, -300);
  EXPECT_EQ(tap.dxaLeft, -108);
  EXPECT_EQ(tap.dxaGapHalf, 108);
  EXPECT_EQ(memcmp(tap.rgbrcTable, borders, sizeof borders), 0);
}

TEST(TableSprms, TheRowAlignmentIsStoredAsTheHostsCode) {
  const uint16_t hostCodes[] = {1, 3, 2, 4};  // left, centre, right, justified
  // Only the low two bits choose the code, so 4 to 7 repeat 0 to 3: 5 gives 3, as 1 does.
  for (uint16_t jc = 0; jc < 8; ++jc) {
    SprmInstance in;
    in.Apply(List().sprm(sprmTJc90).u16(jc));
    EXPECT_EQ(in.story.tap.jc, hostCodes[jc & 3]) << jc;
  }
}

// Cell sprms of a five-cell row whose end paragraph says so first.
struct CellCase {
  const char* name;
  SprmList sprm;
  std::function<void(const TAP&)> check;
};

TEST(TableSprms, CellSprmsOfTheRowsEnd) {
  // A range is its first cell in the low byte and an excluded limit in the next, so 0x0301 is
  // cells 1 and 2. An insert has a count in place of the limit. The high half of the 32-bit
  // operands carries the width or shading; 0x02BC is 700.
  const CellCase cases[] = {
      {"delete cells 1 and 2", List().sprm(sprmTDelete).u16(0x0301),
       [](const TAP& tap) {
         EXPECT_EQ(tap.itcMac, 3);
         // The cells after the gap move down by two, so cells 3 and 4, with tops 4 and 5, arrive
         // at 1 and 2.
         EXPECT_EQ(tap.rgtc[1].brcTop, 4u);
         EXPECT_EQ(tap.rgtc[2].brcTop, 5u);
       }},
      {"delete past the row deletes to its end", List().sprm(sprmTDelete).u16(0x6403),
       [](const TAP& tap) { EXPECT_EQ(tap.itcMac, 3); }},
      {"delete of cells the row does not have deletes nothing", List().sprm(sprmTDelete).u16(0x0907),
       [](const TAP& tap) { EXPECT_EQ(tap.itcMac, 5); }},
      {"merge cells 1 to 3", List().sprm(sprmTMerge).u16(0x0301),
       [](const TAP& tap) {
         EXPECT_EQ(tap.rgtc[1].fFirstMerged, 1);
         EXPECT_EQ(tap.rgtc[2].fMerged, 1);
         EXPECT_EQ(tap.rgtc[3].fMerged, 0);
       }},
      {"a merge of no cells still marks its first", List().sprm(sprmTMerge).u16(0x0202),
       [](const TAP& tap) { EXPECT_EQ(tap.rgtc[2].fFirstMerged, 1); }},
      {"split them again", List().sprm(sprmTMerge).u16(0x0301).sprm(sprmTSplit).u16(0x0301),
       [](const TAP& tap) {
         EXPECT_EQ(tap.rgtc[1].fFirstMerged, 0);
         EXPECT_EQ(tap.rgtc[2].fMerged, 0);
       }},
      {"insert two cells at 1", List().sprm(sprmTInsert).u32(0x02BC0201),
       [](const TAP& tap) {
         EXPECT_EQ(tap.itcMac, 7);
         EXPECT_EQ(tap.rgdxaWidth[1], 700);
         EXPECT_EQ(tap.rgdxaWidth[2], 700);
         // Old cell 1, with top 2, moves to 3, and old cell 4, with top 5, to 6.
         EXPECT_EQ(tap.rgtc[3].brcTop, 2u);
         EXPECT_EQ(tap.rgtc[6].brcTop, 5u);
       }},
      {"insert after the last cell", List().sprm(sprmTInsert).u32(0x02BC0105),
       [](const TAP& tap) { EXPECT_EQ(tap.itcMac, 6); }},
      {"insert beyond the row does nothing", List().sprm(sprmTInsert).u32(0x02BC0106),
       [](const TAP& tap) { EXPECT_EQ(tap.itcMac, 5); }},
      {"insert past the record stops at its last cell", List().sprm(sprmTInsert).u32(0x02BCFF01),
       [](const TAP& tap) {
         EXPECT_EQ(tap.itcMac, kMaxCells);
         EXPECT_EQ(tap.rgdxaWidth[kMaxCells - 1], 700);
       }},
      {"widths of cells 1 and 2", List().sprm(sprmTDxaCol).u32(0x02BC0301),
       [](const TAP& tap) {
         EXPECT_EQ(tap.rgdxaWidth[0], 500);
         EXPECT_EQ(tap.rgdxaWidth[2], 700);
         EXPECT_EQ(tap.rgdxaWidth[3], 500);
       }},
      {"widths past the row stop at the record's last entry", List().sprm(sprmTDxaCol).u32(0x02BCFF03),
       [](const TAP& tap) {
         EXPECT_EQ(tap.rgdxaWidth[2], 500);
         EXPECT_EQ(tap.rgdxaWidth[4], 700);
         // rgdxaWidth has one entry more than a row can have cells, and the range fills that one
         // too. The cell count stays 5, since widths alone add no cells.
         EXPECT_EQ(tap.rgdxaWidth[kMaxCells], 700);
         EXPECT_EQ(tap.itcMac, 5);
       }},
      {"shading of cells 0 to 4", List().sprm(sprmTSetShd80).u32(0x00330500),
       [](const TAP& tap) { EXPECT_EQ(tap.rgtc[4].shd, 0x33); }},
      {"shading of the odd cells only", List().sprm(sprmTSetShdOdd80).u32(0x00330500),
       [](const TAP& tap) {
         EXPECT_EQ(tap.rgtc[0].shd, 0);
         EXPECT_EQ(tap.rgtc[1].shd, 0x33);
         EXPECT_EQ(tap.rgtc[2].shd, 0);
         EXPECT_EQ(tap.rgtc[3].shd, 0x33);
         EXPECT_EQ(tap.rgtc[4].shd, 0);
       }},
      {"borders of cells 1 to 3, top and right",
       List().sprm(sprmTSetBrc80).counted(SprmList().u8(1).u8(4).u8(0x9).u32(0x0008)),
       [](const TAP& tap) {
         // Mask 0x9 is bit 0 for top and bit 3 for right, so the left border of cell 3 stays 0.
         // Cell 4 is the excluded limit and keeps its own top.
         EXPECT_EQ(tap.rgtc[1].brcTop, 8u);
         EXPECT_EQ(tap.rgtc[3].brcRight, 8u);
         EXPECT_EQ(tap.rgtc[3].brcLeft, 0u);
         EXPECT_EQ(tap.rgtc[4].brcTop, 5u);
       }},
      {"a Word 6 border is dropped", List().sprm(sprmTSetBrc10).counted(SprmList().u8(0).u8(5).u8(0xF).u16(0x1234)),
       [](const TAP& tap) { EXPECT_EQ(tap.rgtc[0].brcTop, 1u); }},
      {"vertical merge, restart and merge", List().sprm(sprmTVertMerge).counted(SprmList().u8(2).u8(3)),
       [](const TAP& tap) {
         // Value 3 sets both flags here, unlike a row definition, where both bits give the restart
         // alone.
         EXPECT_EQ(tap.rgtc[2].fVertRestart, 1);
         EXPECT_EQ(tap.rgtc[2].fVertMerge, 1);
       }},
      {"vertical merge of a cell past the row", List().sprm(sprmTVertMerge).counted(SprmList().u8(5).u8(3)),
       [](const TAP& tap) { EXPECT_EQ(tap.rgtc[5].fVertRestart, 1) << "the record holds it"; }},
      {"vertical merge of a cell past the record", List().sprm(sprmTVertMerge).counted(SprmList().u8(kMaxCells).u8(3)),
       [](const TAP& tap) { EXPECT_EQ(tap.rgtc[kMaxCells - 1].fVertRestart, 0); }},
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.name);
    SprmInstance in;
    // Order matters: the definition supplies five cells with tops 1 to 5, sprmPFTtp then marks the
    // row's end, and only after that does a cell sprm take effect.
    in.Apply(EvenRow(5).sprm(sprmPFTtp).u8(1).append(c.sprm));
    c.check(in.story.tap);
  }
}

TEST(TableSprms, CellSprmsBeforeTheRowsEndIsKnownChangeNothing) {
  SprmInstance in;
  // Without sprmPFTtp the three cell sprms are skipped. Applied, they would give all three cells
  // borders of 8, merge cells 0 and 1 and delete cell 0, leaving a count of 2.
  in.Apply(EvenRow(3)
               .sprm(sprmTSetBrc80)
               .counted(SprmList().u8(0).u8(3).u8(0xF).u32(8))
               .sprm(sprmTMerge)
               .u16(0x0200)
               .sprm(sprmTDelete)
               .u16(0x0100));
  const TAP& tap = in.story.tap;
  EXPECT_EQ(tap.itcMac, 3);
  EXPECT_EQ(tap.rgtc[0].brcLeft, 0u);
  EXPECT_EQ(tap.rgtc[0].fFirstMerged, 0);
}

TEST(TableSprms, OldShadingWordsReachTheFirst32CellsAndDropTheList) {
  SprmInstance in;
  in.story.pap.fTtp = 1;
  SprmList shd80;
  for (uint32_t i = 0; i < 40; ++i) shd80.u16(0x100 + i);
  SprmList list10;
  list10.fill(30, 0x5A);
  // The 10-byte list goes first so that there is something to replace. The 40 words then reach
  // cells 0 to 31, and cells 32 to 39 keep the 0 of the definition.
  in.Apply(EvenRow(40).sprm(sprmTDefTableShd).counted(list10).sprm(sprmTDefTableShd80).counted(shd80));
  const TAP& tap = in.story.tap;
  EXPECT_EQ(tap.rgtc[31].shd, 0x100 + 31);
  EXPECT_EQ(tap.rgtc[32].shd, 0);
  EXPECT_EQ(in.story.pap.fShdList, 0);
  EXPECT_EQ(tap.pShd, nullptr) << "the list it replaces is freed";
  EXPECT_EQ(tap.cShd, 0u);
}

TEST(TableSprms, TheNewerShadingListIsACopyThatReplacesTheOneBefore) {
  SprmInstance in;
  SprmList first;
  first.fill(20, 0x11);
  SprmList second;
  second.fill(35, 0x22);
  // The temporary list is gone when this statement ends, so the bytes read below have to be a
  // copy.
  in.Apply(List().sprm(sprmTDefTableShd).counted(first).sprm(sprmTDefTableShd).counted(second));
  const TAP& tap = in.story.tap;
  EXPECT_EQ(in.story.pap.fShdList, 1);
  ASSERT_NE(tap.pShd, nullptr);
  // 35 / 10 gives 3 entries, though the 5 bytes left over are copied too, as byte 34 shows.
  EXPECT_EQ(tap.cShd, 3u) << "whole 10-byte entries";
  EXPECT_EQ(tap.pShd[0], 0x22);
  EXPECT_EQ(tap.pShd[34], 0x22);
  // Frees the list and resets both pointers and the count together, so that no count outlives its
  // bytes.
  FreeRowShading(&in.story.tap, in.proc);
  EXPECT_EQ(tap.pShd, nullptr);
  EXPECT_EQ(tap.pShdAlloc, nullptr);
  EXPECT_EQ(tap.cShd, 0u);
}

}  // namespace
