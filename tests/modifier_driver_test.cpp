// The formatting-change driver as the host sees it through the routine table: paragraphs and runs
// reach the host as changes against the style, piece modifiers of both forms apply to the text of
// their piece, and the cells of a positioned table take the row's position from its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <span>
#include <string>

#include "properties/char_output.h"
#include "support/cfb_writer.h"
#include "text_fixture.h"
#include "w97filter/records.h"

namespace {

// The style call of a paragraph (28), a run's return to its paragraph's style (95, 33) and the
// on/off properties (8), with the text and its breaks.
bool FormattingCall(const Event& e) {
  if (e.call == "SOSetAttribute") {
    return e.args[0] == AttrApplyStyle || e.args[0] == AttrToggle ||
           (e.args[0] == AttrAsInStyle && e.args[1] == CharParagraphStyle);
  }
  return e.call == "SOPutChar" || e.call == "SOPutBreak" || e.call == "SOSetFontSize" || e.call == "VwStreamRead";
}

std::string FormattingOf(const Doc& doc, const HostOptions& options = {}) {
  return Where(TextCalls(ReadThrough(doc, options).recorder), FormattingCall).Render();
}

const std::vector<uint8_t> kBold = Sprm(sprmCFBold, {1});

// A simple property modifier: the index of a single property, and its operand byte.
constexpr uint16_t SimplePrm(uint8_t isprm, uint8_t operand) {
  return static_cast<uint16_t>(isprm << 1 | operand << 8);
}
constexpr uint8_t kIsprmCFBold = 85;

TEST(ModifierDriver, TheRoadOfOneParagraphStoppedAtItsMark) {
  // The formatting of the paragraph and of its first run goes before its first character; a run
  // sends its return to the paragraph's style and what its exception changes; the host stops the
  // read at the mark, and the next read sends the next paragraph's formatting again.
  const Doc doc = Doc().text("See ").run("this", kBold).text(" here.").paragraph().text("Next").paragraph();
  HostOptions options{.answerBreak = [](uint32_t code) { return code == BreakParagraph ? 1u : 0u; },
                      .markReadCalls = true};
  EXPECT_EQ(FormattingOf(doc, options),
            "SOSetAttribute(28,0,0,0)\n"
            "SOPutChar \"See \"\n"
            "SOSetAttribute(95,33,0,0)\nSOSetAttribute(8,2,1,0)\n"
            "SOPutChar \"this\"\n"
            "SOSetAttribute(95,33,0,0)\n"
            "SOPutChar \" here.\"\n"
            "SOPutBreak(1,0) -> 1\n"
            "VwStreamRead(0)\n"
            "SOSetAttribute(28,0,0,0)\n"
            "SOPutChar \"Next\"\n"
            "SOPutBreak(1,0) -> 1\nSOPutBreak(2,0) -> 0\nVwStreamRead(0xFFFFFFFF)\n");
}

TEST(ModifierDriver, AParagraphSendsItsFormattingOnlyWhenItsExceptionChanges) {
  const uint8_t jcCentre = 1;
  const Doc doc = Doc()
                      .text("A")
                      .paragraph()
                      .text("B")
                      .paragraph()
                      .text("C")
                      .paragraph(0, Sprm(sprmPJc80, {jcCentre}))
                      .text("D")
                      .paragraph(0, Sprm(sprmPJc80, {jcCentre}));
  EXPECT_EQ(FormattingOf(doc),
            "SOSetAttribute(28,0,0,0)\nSOPutChar \"A\"\nSOPutBreak(1,0) -> 0\n"
            "SOPutChar \"B\"\nSOPutBreak(1,0) -> 0\n"
            "SOSetAttribute(28,0,0,0)\nSOPutChar \"C\"\nSOPutBreak(1,0) -> 0\n"
            "SOPutChar \"D\"\nSOPutBreak(1,0) -> 0\nSOPutBreak(2,0) -> 0\n");
}

// Keep together and keep with next go to the host in one call, measured against the paragraph's
// style: a paragraph whose exception gives one of them sends the other as its style has it (a
// heading's keep with next, its base's included), never as the paragraph before it had it. The
// same holds for the formatting sent again after a stop.
TEST(ModifierDriver, TheKeepAParagraphsExceptionDoesNotGiveIsItsStyles) {
  const std::vector<uint8_t> keepTogether = Sprm(sprmPFKeep, {1});
  const Doc doc = Doc()
                      .style({.istd = 1, .name = u"Heading", .istdBase = 0, .papx = Sprm(sprmPFKeepFollow, {1})})
                      .style({.istd = 2, .name = u"Subheading", .istdBase = 1})
                      .style({.istd = 3, .name = u"Run-in", .istdBase = 1, .papx = Sprm(sprmPFKeepFollow, {0})})
                      .text("a heading kept together")
                      .paragraph(1, keepTogether)
                      .text("body kept together")
                      .paragraph(0, keepTogether)
                      .text("a subheading kept together")
                      .paragraph(2, keepTogether)
                      .text("a run-in heading kept together")
                      .paragraph(3, keepTogether)
                      .text("a heading not kept with the next")
                      .paragraph(1, Sprm(sprmPFKeepFollow, {0}))
                      .text("a heading")
                      .paragraph(1, {});
  const auto keeps = [&](const HostOptions& options) {
    return Where(TextCalls(ReadThrough(doc, options).recorder),
                 [](const Event& e) { return e.call == "SOSetAttribute" && e.args[0] == AttrKeep; })
        .Render();
  };
  // AttrKeep's flags: 1 keep together, 2 keep with next.
  const std::string heading = "SOSetAttribute(57,3,0,0)\n";
  const std::string body = "SOSetAttribute(57,1,0,0)\n";
  const std::string rest = "SOSetAttribute(57,3,0,0)\nSOSetAttribute(57,1,0,0)\nSOSetAttribute(57,0,0,0)\n";
  EXPECT_EQ(keeps({}), heading + body + rest);
  // A stop at the first paragraph's mark: the next call sends the body's formatting again.
  uint32_t cParagraphs = 0;
  const HostOptions stopping{
      .answerBreak = [&](uint32_t code) { return code == BreakParagraph && ++cParagraphs == 1 ? 1u : 0u; }};
  EXPECT_EQ(keeps(stopping), heading + body + body + rest);
}

TEST(ModifierDriver, APiecesModifierFormatsTheTextOfThePiece) {
  Doc hundredLists;
  for (uint16_t k = 0; k < 100; ++k) hundredLists.prc(SprmWord(sprmCHps, static_cast<uint16_t>(20 + k)));
  const struct {
    const char* what;
    Doc doc;
    const char* expected;
  } cases[] = {
      {"a simple modifier: one property by its index",
       Doc().text("Plain ").piece({.prm = SimplePrm(kIsprmCFBold, 1)}).text("bold").paragraph(),
       "SOSetAttribute(28,0,0,0)\nSOPutChar \"Plain \"\n"
       "SOSetAttribute(95,33,0,0)\nSOSetAttribute(8,2,1,0)\nSOPutChar \"bold\"\n"},
      {"a complex modifier: a property list of the piece table",
       Doc().prc(kBold).text("Plain ").piece({.prm = ComplexPrm(0)}).text("bold").paragraph(),
       "SOSetAttribute(28,0,0,0)\nSOPutChar \"Plain \"\n"
       "SOSetAttribute(95,33,0,0)\nSOSetAttribute(8,2,1,0)\nSOPutChar \"bold\"\n"},
      {"the eighth of a hundred property lists, found from the nearest one indexed",
       hundredLists.text("Plain ").piece({.prm = ComplexPrm(7)}).text("big").paragraph(),
       "SOSetAttribute(28,0,0,0)\nSOPutChar \"Plain \"\n"
       "SOSetAttribute(95,33,0,0)\nSOSetFontSize(27)\nSOPutChar \"big\"\n"},
      {"a document of one piece: no modifier applies",
       Doc().piece({.prm = SimplePrm(kIsprmCFBold, 1)}).text("plain").paragraph(),
       "SOSetAttribute(28,0,0,0)\nSOPutChar \"plain\"\n"},
      {"an index that names no property",
       Doc().text("Plain ").piece({.prm = SimplePrm(1, 1)}).text("still").paragraph(),
       "SOSetAttribute(28,0,0,0)\nSOPutChar \"Plain \"\nSOSetAttribute(95,33,0,0)\nSOPutChar \"still\"\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FormattingOf(c.doc), std::string(c.expected) + "SOPutBreak(1,0) -> 0\n" + kEndOfDocument);
  }
}

TEST(ModifierDriver, APiecesPropertyListIsFoundOnceForAllItsLimits) {
  // A piece's modifier is applied again at every limit in the piece. Found from the nearest of 32
  // indexed lists each time, the last list that a modifier can name, among a million, took 32,767
  // steps at each of 20,000 paragraph ends; found once and remembered, the read is linear.
  constexpr uint32_t kLists = 1u << 20;
  constexpr uint16_t kFarList = 0x7FFF;
  constexpr int kParagraphs = 20000;
  Doc doc;
  for (uint32_t k = 0; k < kLists; ++k) doc.prc(k == kFarList ? kBold : std::vector<uint8_t>{});
  doc.text("Plain").paragraph().piece({.prm = ComplexPrm(kFarList)});
  for (int i = 0; i < kParagraphs; ++i) doc.text("b").paragraph();
  const std::vector<uint8_t> bytes = doc.build();
  const auto start = std::chrono::steady_clock::now();
  const ReadOutcome outcome = ReadDocument(bytes);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  const Recorder text = TextCalls(outcome.recorder);
  const auto bold = std::count_if(text.events.begin(), text.events.end(), [](const Event& e) {
    return e.call == "SOSetAttribute" && e.args[0] == AttrToggle && e.args[1] == CharBold && e.args[2] == ToggleOn;
  });
  EXPECT_EQ(bold, kParagraphs);
  EXPECT_LT(elapsed, std::chrono::seconds(5));
}

TEST(ModifierDriver, APiecesParagraphPropertiesGoToTheParagraphWhoseEndItHolds) {
  // A paragraph takes the paragraph properties of the piece that holds its mark, before its first
  // character; a piece that only holds text in the middle of a paragraph changes its runs alone.
  constexpr uint8_t kIsprmPJc = 5;
  constexpr uint8_t kJcCentre = 1;
  const uint16_t centred = SimplePrm(kIsprmPJc, kJcCentre);
  const auto styleAlignmentAndText = [](const Event& e) {
    return (e.call == "SOSetAttribute" && (e.args[0] == AttrApplyStyle || e.args[0] == AttrAlignment)) ||
           e.call == "SOPutChar";
  };
  const struct {
    const char* what;
    Doc doc;
    const char* expected;
  } cases[] = {
      {"the mark lies in a later piece", Doc().text("a").piece({.prm = centred}).text("b").paragraph(),
       "SOSetAttribute(28,0,0,0)\nSOSetAttribute(12,3,0,0)\nSOPutChar \"ab\"\n"},
      {"the whole paragraph lies in the piece",
       Doc().text("a").paragraph().piece({.prm = centred}).text("b").paragraph(),
       "SOSetAttribute(28,0,0,0)\nSOPutChar \"a\"\n"
       "SOSetAttribute(28,0,0,0)\nSOSetAttribute(12,3,0,0)\nSOPutChar \"b\"\n"},
      {"the piece ends before the mark",
       Doc().text("a").piece({.prm = centred}).text("b").piece({}).text("c").paragraph(),
       "SOSetAttribute(28,0,0,0)\nSOPutChar \"abc\"\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Where(TextCalls(ReadThrough(c.doc).recorder), styleAlignmentAndText).Render(), c.expected);
  }
}

TEST(ModifierDriver, AModifierNamingAMissingPropertyListIsDamageReportedOnce) {
  const Doc doc = Doc()
                      .prc(kBold)
                      .text("a ")
                      .piece({.prm = ComplexPrm(5)})
                      .text("b ")
                      .piece({.prm = ComplexPrm(5)})
                      .text("c")
                      .paragraph()
                      .text("d")
                      .paragraph();
  const ReadOutcome outcome = ReadThrough(doc);
  EXPECT_EQ(outcome.recorder.Of("SOReportError").size(), 1u);
  EXPECT_EQ(outcome.recorder.damageSites, std::vector<DamageSite>{DamageMissingPrc});
  EXPECT_EQ(TextCalls(outcome.recorder).Text(), u"a b cd");
  EXPECT_TRUE(Where(outcome.recorder, [](const Event& e) {
                return e.call == "SOSetAttribute" && e.args[0] == AttrToggle;
              }).events.empty());
}

// The frame position a cell paragraph is given: horizontal and vertical position of its frame.
std::vector<std::pair<int32_t, int32_t>> FramePositions(const Doc& doc) {
  std::vector<std::pair<int32_t, int32_t>> positions;
  for (const Event& e : TextCalls(ReadThrough(doc).recorder).Of("SODefineFrame")) {
    const auto& frame = e.record;
    positions.push_back({static_cast<int32_t>(frame[4]), static_cast<int32_t>(frame[5])});
  }
  return positions;
}

TEST(ModifierDriver, ACellTakesThePositionOfItsTableFromTheRowEnd) {
  // The cells' paragraphs name a frame relative to the page; the row's end gives the position.
  const std::vector<uint8_t> framed = Join({Sprm(sprmPFInTable, {1}), Sprm(sprmPPc, {0x20})});
  const std::vector<uint8_t> rowPosition = Join({SprmWord(sprmTDxaAbs, 1440), SprmWord(sprmTDyaAbs, 0)});
  const Doc doc = Doc()
                      .text("a")
                      .paragraph(0, framed)
                      .text("b")
                      .paragraph(0, framed)
                      .rowEnd(Join({RowDefinition({0, 1000}, {{}}), rowPosition}))
                      .text("after")
                      .paragraph();
  const auto positions = FramePositions(doc);
  ASSERT_FALSE(positions.empty());
  EXPECT_EQ(positions.front(), (std::pair<int32_t, int32_t>{1440, 0}));
}

TEST(ModifierDriver, ACellOfManyParagraphsIsLookedThroughOnce) {
  // Every paragraph of a cell looks ahead to the row's end; remembered for the row, the walk
  // stays linear in the cell's length. A walk from each paragraph would take 800 million steps
  // here, some tens of seconds; the whole read takes a fraction of one.
  constexpr int kParagraphs = 40000;
  Doc doc;
  for (int i = 0; i < kParagraphs; ++i) doc.text("p").paragraph(0, Sprm(sprmPFInTable, {1}));
  doc.cell("last").rowEnd(RowDefinition({0, 1000}, {{}})).text("after").paragraph();
  const std::vector<uint8_t> bytes = doc.build();
  const auto start = std::chrono::steady_clock::now();
  const ReadOutcome outcome = ReadDocument(bytes);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(TextCalls(outcome.recorder).Of("SOPutTableRow").size(), 1u);
  EXPECT_LT(elapsed, std::chrono::seconds(5));
}

uint32_t U32At(const std::vector<uint8_t>& bytes, size_t offset) {
  return uint32_t{bytes.at(offset)} | uint32_t{bytes.at(offset + 1)} << 8 | uint32_t{bytes.at(offset + 2)} << 16 |
         uint32_t{bytes.at(offset + 3)} << 24;
}

constexpr size_t kRgFcLcb = 154;  // the Word 97 header's (fc, lcb) pairs
constexpr size_t kCbPcd = 8;

// The piece descriptors of the piece table, kCbPcd bytes each, in the table stream of streams.
std::span<uint8_t> PieceDescriptors(std::vector<CfbEntry>& streams) {
  constexpr size_t kClx = 33;
  constexpr size_t kCbPcdtHeader = 5;  // the piece table's type byte and length
  constexpr size_t kCbPlcPcdEntry = 12;
  const std::vector<uint8_t>& header = streams.at(0).data;  // "WordDocument"
  std::vector<uint8_t>& table = streams.at(1).data;
  const uint32_t fcClx = U32At(header, kRgFcLcb + 8 * kClx);
  const size_t cPieces = (U32At(table, fcClx + 1) - 4) / kCbPlcPcdEntry;
  return std::span(table).subspan(fcClx + kCbPcdtHeader + 4 * (cPieces + 1), kCbPcd * cPieces);
}

// A table of one row whose cell holds that many paragraphs, each in a piece of its own.
void AddRowOfPieces(Doc& doc, int paragraphs) {
  for (int i = 0; i < paragraphs; ++i) doc.piece().text("p").paragraph(0, Sprm(sprmPFInTable, {1}));
  doc.piece().cell("last").rowEnd(RowDefinition({0, 1000}, {{}}));
}

TEST(ModifierDriver, CellsReadOutOfTheirOrderInTheFileAreLookedThroughInLinearTime) {
  // Pieces may give the paragraphs of a cell in another order than the file holds them. Read
  // backwards, each paragraph's walk starts before the last one and ends at the same row end; read
  // alternately from two rows, each walk runs to a row end that the walk before did not reach.
  // Walked in full each time, that is hundreds of millions of steps here, some tens of seconds; a
  // walk joined to the one before, and a bound on the steps that the paragraphs read have earned,
  // keep the read linear, a fraction of a second.
  constexpr int kBackwards = 40000;
  constexpr int kAlternating = 4000;
  const auto reversed = [](std::span<uint8_t> pcds) {
    // The pieces of the cell's paragraphs, all of one length, swap their text end for end.
    for (size_t a = 1, b = kBackwards; a < b; ++a, --b) {
      std::swap_ranges(pcds.begin() + kCbPcd * a, pcds.begin() + kCbPcd * (a + 1), pcds.begin() + kCbPcd * b);
    }
  };
  const auto alternating = [](std::span<uint8_t> pcds) {
    // The two rows' paragraphs, at pieces 1 to n and n + 2 to 2n + 1, are read in turns.
    constexpr size_t n = kAlternating;
    const std::vector<uint8_t> first(pcds.begin() + kCbPcd, pcds.begin() + kCbPcd * (n + 1));
    const std::vector<uint8_t> second(pcds.begin() + kCbPcd * (n + 2), pcds.begin() + kCbPcd * (2 * n + 2));
    for (size_t i = 0; i < 2 * n; ++i) {
      const std::vector<uint8_t>& row = i % 2 == 0 ? first : second;
      const size_t slot = i < n ? 1 + i : 2 + i;
      std::copy_n(row.begin() + kCbPcd * (i / 2), kCbPcd, pcds.begin() + kCbPcd * slot);
    }
  };
  Doc backwards;
  AddRowOfPieces(backwards.text("before").paragraph(), kBackwards);
  backwards.piece().text("after").paragraph();
  Doc twoRows;
  AddRowOfPieces(twoRows.text("before").paragraph(), kAlternating);
  AddRowOfPieces(twoRows, kAlternating);
  twoRows.piece().text("after").paragraph();
  const struct {
    const char* what;
    const Doc& doc;
    std::function<void(std::span<uint8_t>)> reorder;
    size_t rows;
  } cases[] = {{"a cell read backwards", backwards, reversed, 1}, {"two cells read in turns", twoRows, alternating, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<CfbEntry> streams = c.doc.streams();
    c.reorder(PieceDescriptors(streams));
    const std::vector<uint8_t> bytes = WriteCompoundFile(streams);
    const auto start = std::chrono::steady_clock::now();
    const ReadOutcome outcome = ReadDocument(bytes);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(TextCalls(outcome.recorder).Of("SOPutTableRow").size(), c.rows);
    EXPECT_LT(elapsed, std::chrono::seconds(5));
  }
}

TEST(ModifierDriver, TheLookAheadEndsOnPagesThatLeadBack) {
  // A table whose paragraphs fill three formatting pages, and a bin table damaged to name the
  // first page for every stretch of the text: stepping on from the first page comes back to it.
  Doc doc;
  for (int i = 0; i < 80; ++i) doc.text("p").paragraph(0, Sprm(sprmPFInTable, {1}));
  doc.cell("last").rowEnd(RowDefinition({0, 1000}, {{}})).text("after").paragraph();
  std::vector<CfbEntry> streams = doc.streams();
  const std::vector<uint8_t>& header = streams.at(0).data;  // "WordDocument"
  std::vector<uint8_t>& table = streams.at(1).data;
  constexpr size_t kPlcfBtePapx = 13;
  const uint32_t fcBins = U32At(header, kRgFcLcb + 8 * kPlcfBtePapx);
  const uint32_t cBins = (U32At(header, kRgFcLcb + 8 * kPlcfBtePapx + 4) - 4) / 8;
  ASSERT_GE(cBins, 3u);
  const size_t pns = fcBins + 4 * (cBins + 1);
  for (uint32_t k = 1; k < cBins; ++k) std::copy_n(table.begin() + pns, 4, table.begin() + pns + 4 * k);
  const ReadOutcome outcome = ReadDocument(WriteCompoundFile(streams));
  ASSERT_FALSE(outcome.reads.empty());
  EXPECT_EQ(outcome.reads.back(), VwReadEnd);
}

}  // namespace
