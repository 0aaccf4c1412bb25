// Table rows as the host receives them through the routine table: each row at its end mark with
// its cells' widths, merges, borders and shading, and the stops a host may ask for at paragraph
// and row ends.
#include <gtest/gtest.h>

#include <string>

#include "base/property_records.h"
#include "text_fixture.h"
#include "w97filter/records.h"

namespace {

bool RowCall(const Event& e) {
  return e.call == "SOBeginTable" || e.call == "SOEndTable" || e.call == "SOPutTableRow" || e.call == "SOPutTableCell";
}

// A border as the host receives it: none, and Word's single line of one point (8 eighths).
constexpr const char* kNone = "0,0,1,0,0";
constexpr const char* kNoneInside = "0,0,65,0,0";  // an inside edge carries 64 in its style word
constexpr const char* kSingleInside = "20,0,64,0,0";
constexpr uint32_t kBrcSinglePoint = 0x0108;  // width 8 eighths, type 1 (single)

// The words of a cell record: size, kind, the half gap twice, width, merge flags, shading
// pattern, shade, foreground, background, two reserved words, then left, right, top and bottom.
std::string Cell(const char* head, const char* left, const char* right, const char* top, const char* bottom) {
  return std::string("SOPutTableCell() [128,2,") + head + ",0,0," + left + "," + right + "," + top + "," + bottom +
         "]\n";
}

TEST(TableRows, EachRowGoesOutAtItsEndMarkWithItsCells) {
  // SHD80: foreground blue (2), background yellow (7), pattern solid (1).
  const uint16_t shdBlueOnYellow = 2 | 7 << 5 | 1 << 10;
  const Doc doc =
      Doc()
          .cell("a")
          .cell("b")
          .cell("c")
          .rowEnd(Join({RowDefinition({0, 1000, 2000, 3000}, {{.rgf = 0x61}, {.rgf = 0x02}, {}}),
                        Sprm(sprmTDefTableShd80, {4, 0, 0, shdBlueOnYellow & 0xFF, shdBlueOnYellow >> 8}),
                        SprmWord(sprmTDyaRowHeight, static_cast<uint16_t>(-300)), SprmWord(sprmTDxaGapHalf, 108)}))
          .cell("d")
          .cell("e")
          .rowEnd(Join({RowDefinition({-108, 1892, 3892}, {{.brcTop = kBrcSinglePoint, .brcBottom = kBrcNone},
                                                           {.brcTop = kBrcSinglePoint, .brcBottom = kBrcNone}}),
                        // A shading list of one entry: foreground automatic, background 0x302010.
                        Sprm(sprmTDefTableShd, {10, 0, 0, 0, 0xFF, 0x10, 0x20, 0x30, 0, 0, 0})}))
          .text("after")
          .paragraph();
  EXPECT_EQ(Where(TextCalls(ReadThrough(doc).recorder), RowCall).Render(),
            std::string("SOBeginTable()\n") +
                // The first row: exactly 300 twips high; the first two cells merged, the first
                // beginning a vertical range; its borders those of the table, which has none.
                "SOPutTableRow(0,300,3,0,1,3)\n" + Cell("108,108,1000,10,13,0,0,0xFFFFFF", kNone, kNone, kNone, kNone) +
                Cell("108,108,1000,9,13,255,0xFF0000,65535", kNone, kNone, kNone, kNone) +
                Cell("108,108,1000,0,13,0,0,0xFFFFFF", kNone, kNone, kNone, kNone) +
                // The second row: left of the margin, automatic height; top borders of its own
                // and no bottom border, both inside edges; the shading list colours cell 0.
                "SOPutTableRow(0xFFFFFF94,0,1,0,1,2)\n" +
                Cell("0,0,2000,0,13,0,0,0x302010", kNone, kNone, kSingleInside, kNoneInside) +
                Cell("0,0,2000,0,13,0,0,0xFFFFFF", kNone, kNone, kSingleInside, kNoneInside) + "SOEndTable()\n");
}

TEST(TableRows, ARowOfMoreCellsThanTheRecordHoldsIsCutToIt) {
  // A row definition that claims 70 cells and ends after the first three.
  std::vector<uint8_t> definition = RowDefinition({0, 100, 200, 300}, {{}, {}, {}});
  constexpr size_t kCellCountByte = 4;  // after the sprm code and the length word
  definition[kCellCountByte] = 70;
  const Doc doc = Doc().cell("x").rowEnd(definition).text("y").paragraph();
  const Recorder rows = Where(TextCalls(ReadThrough(doc).recorder),
                              [](const Event& e) { return e.call == "SOPutTableRow" || e.call == "SOPutTableCell"; });
  ASSERT_EQ(rows.events.size(), 1u + kMaxCells);
  EXPECT_EQ(rows.events[0].args[5], static_cast<uint32_t>(kMaxCells));
}

// Where a host that answers 1 to every paragraph and row end gets the read calls back.
std::string StopsOf(const Doc& doc, uint32_t stopAt) {
  HostOptions options{.answerBreak = [stopAt](uint32_t code) { return code == stopAt ? 1u : 0u; },
                      .markReadCalls = true};
  return Only(TextCalls(ReadThrough(doc, options).recorder), {"SOPutChar", "SOPutBreak", "VwStreamRead"}).Render();
}

TEST(TableRows, ARowEndOutsideATableSendsNoRowButItsBreak) {
  // A damaged file's row-end paragraph that is not in a table, before and after a sound table.
  const std::vector<uint8_t> row = RowDefinition({0, 1000, 2000}, {{}, {}});
  const std::vector<uint8_t> strayRow = Join({Sprm(sprmPFInTable, {0}), row});
  const Doc doc = Doc()
                      .text("a")
                      .rowEnd(strayRow)
                      .cell("b")
                      .rowEnd(row)
                      .text("c")
                      .paragraph()
                      .text("d")
                      .rowEnd(strayRow)
                      .text("e")
                      .paragraph();
  const Recorder text = TextCalls(ReadThrough(doc).recorder);
  EXPECT_EQ(Where(text, [](const Event& e) { return RowCall(e) && e.call != "SOPutTableCell"; }).Render(),
            "SOBeginTable()\nSOPutTableRow(0,0,1,0,1,2)\nSOEndTable()\n");
  EXPECT_EQ(text.Of("SOPutTableCell").size(), 2u);
  EXPECT_EQ(Only(text, {"SOPutChar"}).Render(), "SOPutChar \"abcde\"\n");
  EXPECT_EQ(
      Where(text, [](const Event& e) { return e.call == "SOPutBreak" && e.args[0] == BreakRowEnd; }).events.size(), 3u);
  // The host may stop at a stray row end as after a table's last row: the paragraph after it lies
  // outside any table.
  EXPECT_EQ(StopsOf(Doc().text("d").rowEnd(strayRow).text("e").paragraph(), BreakRowEnd),
            "SOPutChar \"d\"\nSOPutBreak(19,0) -> 1\nVwStreamRead(0)\n"
            "SOPutChar \"e\"\nSOPutBreak(1,0) -> 0\nSOPutBreak(2,0) -> 0\nVwStreamRead(0xFFFFFFFF)\n");
}

TEST(TableRows, AStopAtAParagraphEndIsTakenOnlyInTheMainTextOutsideTablesAndFields) {
  const Doc doc = Doc()
                      .text("One")
                      .footnote("Note\rmore")
                      .paragraph()
                      .text("Two")
                      .paragraph()
                      .text("in")
                      .paragraph(0, Sprm(sprmPFInTable, {1}))
                      .cell("cell")
                      .rowEnd({})
                      .text("x")
                      .fieldBegin(17)
                      .text(" AUTHOR ")
                      .fieldSeparator()
                      .text("A\rB")
                      .fieldEnd()
                      .paragraph()
                      .text("end")
                      .paragraph();
  EXPECT_EQ(StopsOf(doc, BreakParagraph),
            "SOPutChar \"One1Note\"\nSOPutBreak(1,0) -> 1\nSOPutChar \"more\"\nSOPutBreak(1,0) -> 1\n"
            "SOPutChar \"1\"\nSOPutBreak(1,0) -> 1\nVwStreamRead(0)\n"
            // Never just before a table.
            "SOPutChar \"Two\"\nSOPutBreak(1,0) -> 1\n"
            "SOPutChar \"in\"\nSOPutBreak(1,0) -> 1\nSOPutChar \"cell\"\nSOPutBreak(20,0) -> 0\n"
            "SOPutBreak(19,0) -> 0\n"
            "SOPutChar \"xA\"\nSOPutBreak(1,0) -> 1\nSOPutChar \"B\"\nSOPutBreak(1,0) -> 1\nVwStreamRead(0)\n"
            "SOPutChar \"end\"\nSOPutBreak(1,0) -> 1\nSOPutBreak(2,0) -> 0\nVwStreamRead(0xFFFFFFFF)\n");
}

TEST(TableRows, AStopAtARowEndIsTakenOnlyAfterTheTablesLastRow) {
  const Doc doc = Doc()
                      .cell("a")
                      .rowEnd({})
                      .cell("b")
                      .rowEnd({})
                      .text("after")
                      .paragraph()
                      .cell("c")
                      .rowEnd({})
                      .text("end")
                      .paragraph();
  EXPECT_EQ(StopsOf(doc, BreakRowEnd),
            "SOPutChar \"a\"\nSOPutBreak(20,0) -> 0\nSOPutBreak(19,0) -> 1\n"
            "SOPutChar \"b\"\nSOPutBreak(20,0) -> 0\nSOPutBreak(19,0) -> 1\nVwStreamRead(0)\n"
            "SOPutChar \"after\"\nSOPutBreak(1,0) -> 0\n"
            "SOPutChar \"c\"\nSOPutBreak(20,0) -> 0\nSOPutBreak(19,0) -> 1\nVwStreamRead(0)\n"
            "SOPutChar \"end\"\nSOPutBreak(1,0) -> 0\nSOPutBreak(2,0) -> 0\nVwStreamRead(0xFFFFFFFF)\n");
}

// A stop that is dropped leaves no trace: each paragraph after the table has its style applied
// before its text, whichever row end the host asked to stop at. A stop at the table's last row is
// dropped too when the next paragraph begins with a note reference, which enters the note.
TEST(TableRows, ADroppedRowEndStopWithholdsNoParagraphStyle) {
  const auto styled = [](Doc doc) { return doc.style({.istd = 1, .name = u"One"}).style({.istd = 2, .name = u"Two"}); };
  const struct {
    const char* what;
    Doc doc;
    uint32_t stopAtRowEnd;  // the row end, counted from 1, that the host asks to stop at
    std::string expected;
  } cases[] = {
      {"a middle row",
       styled(Doc().cell("a").rowEnd({}).cell("b").rowEnd({}))
           .text("p")
           .paragraph(1, {})
           .text("q")
           .paragraph(2, {})
           .text("r")
           .paragraph(1, {}),
       1,
       "SOPutBreak(19,0) -> 1\nSOPutBreak(19,0) -> 0\nSOSetAttribute(28,0,1,0)\nSOPutChar \"p\"\n"
       "SOSetAttribute(28,0,2,0)\nSOPutChar \"q\"\nSOSetAttribute(28,0,1,0)\nSOPutChar \"r\"\n"
       "VwStreamRead(0xFFFFFFFF)\n"},
      {"the last row, before a note reference",
       styled(Doc().cell("a").rowEnd({})).footnote("n").text("p").paragraph(1, {}).text("q").paragraph(2, {}), 1,
       "SOPutBreak(19,0) -> 1\nSOSetAttribute(28,0,1,0)\nSOPutNoteReference(1,0x40000001)\nSOPutChar \"1n1p\"\n"
       "SOSetAttribute(28,0,2,0)\nSOPutChar \"q\"\nVwStreamRead(0xFFFFFFFF)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    uint32_t cRowEnds = 0;
    HostOptions options{
        .answerBreak = [&](uint32_t code) { return code == BreakRowEnd && ++cRowEnds == c.stopAtRowEnd ? 1u : 0u; },
        .markReadCalls = true};
    // The table's own paragraphs are in style 0 and its text is left out.
    const Recorder main = Where(TextCalls(ReadThrough(c.doc, options).recorder), [](const Event& e) {
      const bool fStyleApplied = e.call == "SOSetAttribute" && e.args[0] == AttrApplyStyle && e.args[2] != 0;
      const bool fText = e.call == "SOPutChar" && e.text != u"a" && e.text != u"b";
      return fStyleApplied || fText || e.call == "SOPutNoteReference" || e.call == "VwStreamRead" ||
             (e.call == "SOPutBreak" && e.args[0] == BreakRowEnd);
    });
    EXPECT_EQ(main.Render(), c.expected);
  }
}

TEST(TableRows, ATableThatEndsTheTextIsClosedBeforeTheDocumentEnds) {
  // Word ends its text with a paragraph outside tables, but a file may end with a row: the host
  // is left no table open, also when it asked to stop at that last row.
  const Doc doc = Doc().text("x").paragraph().cell("a").rowEnd({});
  HostOptions options{.answerBreak = [](uint32_t code) { return code == BreakRowEnd ? 1u : 0u; },
                      .markReadCalls = true};
  EXPECT_EQ(
      Only(TextCalls(ReadThrough(doc, options).recorder), {"SOBeginTable", "SOEndTable", "SOPutBreak", "VwStreamRead"})
          .Render(),
      "SOPutBreak(1,0) -> 0\nSOBeginTable()\nSOPutBreak(20,0) -> 0\nSOPutBreak(19,0) -> 1\nSOEndTable()\n"
      "SOPutBreak(2,0) -> 0\nVwStreamRead(0xFFFFFFFF)\n");
}

}  // namespace
