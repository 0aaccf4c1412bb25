// The section sprms: the section record's fields, the orientation, the page-number restart and
// the column table.
#include <gtest/gtest.h>

#include <functional>

#include "sprm_fixture.h"

namespace {

using SectionField = std::function<int64_t(const W97Sep&)>;

// One row: a sprm list and the value that the field must read afterwards. The reader returns
// int64_t so that flags, distances and 32-bit borders compare as one type.
struct SectionCase {
  const char* name;
  SprmList list;
  // A reader may pack two fields into one number by doubling the first. A start of 5 with the
  // restart flag on gives 5 * 2 + 1 = 11, and an endnote flag of 0 that was given reads 0 * 2 + 1
  // = 1.
  SectionField field;
  int64_t expected;
};

TEST(SectionSprms, EachStoresItsField) {
  // The row for the first page number turns the restart off before it gives the start, so its 11
  // shows that the later sprm turns the flag on by itself.
  const SectionCase cases[] = {
      {"evenly spaced columns", List().sprm(sprmSFEvenlySpaced).u8(0), [](auto& s) { return s.fEvenlySpaced; }, 0},
      {"break kind", List().sprm(sprmSBkc).u8(0), [](auto& s) { return s.bkc; }, 0},
      {"title page", List().sprm(sprmSFTitlePage).u8(1), [](auto& s) { return s.fTitlePage; }, 1},
      {"page number format", List().sprm(sprmSNfcPgn).u8(2), [](auto& s) { return s.nfcPgn; }, 2},
      {"page number restart", List().sprm(sprmSFPgnRestart).u8(1), [](auto& s) { return s.fPgnRestart; }, 1},
      {"line between columns", List().sprm(sprmSLBetween).u8(1), [](auto& s) { return s.fLBetween; }, 1},
      {"vertical alignment", List().sprm(sprmSVjc).u8(1), [](auto& s) { return s.vjc; }, 1},
      {"columns", List().sprm(sprmSCcolumns).u16(2), [](auto& s) { return s.ccolM1; }, 2},
      {"text flow", List().sprm(sprmSTextFlow).u16(1), [](auto& s) { return s.wTextFlow; }, 1},
      {"page border options", List().sprm(sprmSPgbProp).u16(0x21), [](auto& s) { return s.pgbProp; }, 0x21},
      {"page border top", List().sprm(sprmSBrcTop80).u32(0x00010208), [](auto& s) { return s.brcTop; }, 0x00010208},
      {"page border left", List().sprm(sprmSBrcLeft80).u32(2), [](auto& s) { return s.brcLeft; }, 2},
      {"page border bottom", List().sprm(sprmSBrcBottom80).u32(3), [](auto& s) { return s.brcBottom; }, 3},
      {"page border right", List().sprm(sprmSBrcRight80).u32(4), [](auto& s) { return s.brcRight; }, 4},
      {"top margin", List().sprm(sprmSDyaTop).u16(1000), [](auto& s) { return s.dyaTop; }, 1000},
      {"bottom margin", List().sprm(sprmSDyaBottom).u16(1001), [](auto& s) { return s.dyaBottom; }, 1001},
      {"header distance", List().sprm(sprmSDyaHdrTop).u16(500), [](auto& s) { return s.dyaHdrTop; }, 500},
      {"footer distance", List().sprm(sprmSDyaHdrBottom).u16(501), [](auto& s) { return s.dyaHdrBottom; }, 501},
      {"page width", List().sprm(sprmSXaPage).u16(11906), [](auto& s) { return s.xaPage; }, 11906},
      {"page height", List().sprm(sprmSYaPage).u16(16838), [](auto& s) { return s.yaPage; }, 16838},
      {"left margin", List().sprm(sprmSDxaLeft).u16(1417), [](auto& s) { return s.dxaLeft; }, 1417},
      {"right margin", List().sprm(sprmSDxaRight).u16(1418), [](auto& s) { return s.dxaRight; }, 1418},
      {"gutter", List().sprm(sprmSDzaGutter).u16(360), [](auto& s) { return s.dzaGutter; }, 360},
      {"endnotes", List().sprm(sprmSFEndnote).u8(1), [](auto& s) { return s.fEndnote * 2 + s.fEndnoteSet; }, 3},
      {"endnotes off is still given", List().sprm(sprmSFEndnote).u8(0),
       [](auto& s) { return s.fEndnote * 2 + s.fEndnoteSet; }, 1},
      {"a first page number restarts the numbering", List().sprm(sprmSFPgnRestart).u8(0).sprm(sprmSPgnStart97).u16(5),
       [](auto& s) { return s.pgnStart * 2 + s.fPgnRestart; }, 11},
      {"orientation 0", List().sprm(sprmSBOrientation).u8(0), [](auto& s) { return s.dmOrientPage; }, 0},
      {"orientation 1 is portrait", List().sprm(sprmSBOrientation).u8(1), [](auto& s) { return s.dmOrientPage; }, 0},
      {"orientation 2 is landscape", List().sprm(sprmSBOrientation).u8(2), [](auto& s) { return s.dmOrientPage; }, 1},
  };
  for (const SectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    SprmInstance in;
    // The preset of dmOrientPage has to follow sep_init, which is free to overwrite it, and
    // precede the list, whose effect it exposes.
    sep_init(&in.proc->resume.sep, in.proc);
    in.proc->resume.sep.dmOrientPage = 1;  // so that portrait shows
    in.Apply(c.list);
    EXPECT_EQ(c.field(in.proc->resume.sep), c.expected);
    // Section sprms must leave the paragraph and character change bits alone; the OR is 0 only
    // when both masks are.
    EXPECT_EQ(in.story.papChangeMask | in.story.chpChangeMask, 0u);
  }
}

TEST(SectionSprms, TheSectionsSpacingSetsEveryColumnsUntilOneIsNamed) {
  SprmInstance in;
  const W97ColumnEntry* columns = in.doc.rgColumn;
  // Column 0 is given 1000 first, and the section-wide 360 that follows must overwrite it too.
  in.Apply(List().sprm(sprmSDxaColSpacing).u8(0).u16(1000).sprm(sprmSDxaColumns).u16(360));
  EXPECT_EQ(in.proc->resume.sep.dxaColumns, 360);
  for (int i = 0; i < kMaxColumns; ++i) EXPECT_EQ(columns[i].dxaSpacing, 360) << i;
  // The operand is a zero-based column index and then the value. Column 2 gets its own spacing,
  // while column 1 gets only a width and keeps the 360 from the first Apply.
  in.Apply(List().sprm(sprmSDxaColSpacing).u8(2).u16(1000).sprm(sprmSDxaColWidth).u8(1).u16(4000));
  EXPECT_EQ(columns[2].dxaSpacing, 1000);
  EXPECT_EQ(columns[1].dxaSpacing, 360);
  EXPECT_EQ(columns[1].dxaWidth, 4000);
  EXPECT_EQ(in.doc.fColumnsExplicit, 1);
}

TEST(SectionSprms, AColumnPastTheTableMarksTheColumnsGivenAndWritesNothing) {
  SprmInstance in;
  // kMaxColumns is the first index past the table, and 50 lies past it as well. Both sprms still
  // count as naming a column, hence the flag, but their values are dropped.
  in.Apply(List().sprm(sprmSDxaColWidth).u8(kMaxColumns).u16(4000).sprm(sprmSDxaColSpacing).u8(50).u16(1000));
  EXPECT_EQ(in.doc.fColumnsExplicit, 1);
  // Every entry is checked, because an index clamped to the table instead of refused would leave
  // 4000 or 1000 in the last column.
  for (const W97ColumnEntry& column : in.doc.rgColumn) {
    EXPECT_EQ(column.dxaWidth, 0);
    EXPECT_EQ(column.dxaSpacing, 0);
  }
}

}  // namespace
