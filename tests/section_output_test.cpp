// The section output: each section read from the section table and its exception, and sent as
// differences against the previous section, with the break that starts it, the page-number
// counter and the text flow every time. The sections are built as a document holds them: a
// PlcfSed in the table stream and SEPXs in "WordDocument".
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formatting_fixture.h"
#include "properties/section_output.h"
#include "properties/sprm_codes.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Put(Bytes& bytes, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A sprm with its operand: the operand's width follows from the code's top three bits.
Bytes Sprm(uint16_t sprm, uint32_t operand) {
  Bytes bytes;
  Put(bytes, sprm, 2);
  const int widths[] = {1, 1, 2, 4, 2, 2, 0, 3};
  Put(bytes, operand, widths[sprm >> 13]);
  return bytes;
}
// sprmSDxaColWidth and sprmSDxaColSpacing: the column, then its value.
Bytes ColumnSprm(uint16_t sprm, uint8_t column, uint16_t value) { return Sprm(sprm, column | uint32_t{value} << 8); }

Bytes Exception(std::initializer_list<Bytes> sprms) {
  Bytes grpprl;
  for (const Bytes& sprm : sprms) grpprl.insert(grpprl.end(), sprm.begin(), sprm.end());
  return grpprl;
}

struct Section {
  uint32_t cpLim;
  std::optional<Bytes> sepx;  // none: fcSepx 0xFFFFFFFF
};

constexpr uint32_t kFirstSepx = 0x200;

class Sections : public ::testing::Test {
 protected:
  FormattingInstance in;

  Sections() {
    in.GiveWorkBuffer();
    in.story.ccpText = 5000;
  }

  // The PlcfSed at the start of the table stream, the SEPXs from kFirstSepx of "WordDocument".
  void Give(const std::vector<Section>& sections) {
    Bytes table;
    Put(table, 0, 4);
    for (const Section& s : sections) Put(table, s.cpLim, 4);
    Bytes word(kFirstSepx, 0);
    for (const Section& s : sections) {
      Put(table, 0, 2);
      if (s.sepx) {
        Put(table, static_cast<uint32_t>(word.size()), 4);
        Put(word, static_cast<uint32_t>(s.sepx->size()), 2);
        word.insert(word.end(), s.sepx->begin(), s.sepx->end());
      } else {
        Put(table, 0xFFFFFFFF, 4);
      }
      Put(table, 0, 2);  // fnMpr
      Put(table, 0, 4);  // fcMpr
    }
    in.raw.SetTableStream(table);
    in.raw.SetWordDocument(word);
    in.doc.fcPlcfSed = 4;
    in.doc.cSed = static_cast<uint32_t>(sections.size());
  }

  // The first section, as section start sends it: every page property forced out, no break.
  std::string First() {
    in.resume.sep = W97Sep{};
    in.resume.iSedCur = 0;
    sep_processor(0, 1, in.proc);
    return in.Sent();
  }
  // Each later one, as the limit handler sends it.
  std::string Next(uint16_t emitBreak = 1) {
    ++in.resume.iSedCur;
    sep_processor(emitBreak, 0, in.proc);
    return in.Sent();
  }
  // What precedes the page-number counter: the break and the page setup.
  static std::string BeforeCounter(const std::string& sent) {
    return sent.substr(0, sent.find("SOBeginTag(0xA0120000"));
  }
  static std::string AfterCounter(const std::string& sent) {
    const size_t counter = sent.find("SODefineCounter");
    return sent.substr(sent.find('\n', counter) + 1);
  }
};

TEST_F(Sections, TheFirstSectionOfADefaultDocument) {
  Give({{120, std::nullopt}});
  EXPECT_EQ(First(),
            "SOSetAttribute(34,15840,12240,0)\n"
            "SOSetAttribute(37,1440,1440,0)\n"
            "SOSetAttribute(20,1800,1800,0)\n"
            "SOSetAttribute(35,0,0,0)\n"
            "SOBeginTag(0xA0120000,0xA0000000)\n"
            "SOSetAttribute(31,6,0,0)\n"
            "SOEndTag(0xA0120000,0xA0000000)\n"
            "SODefineCounter(6,0) [64,1,1,1,0,0,0xA0000000,0,10]\n"
            "SOSetAttribute(130,65,0,2)\n");
  EXPECT_EQ(in.resume.cpSedLim, 120u);
  EXPECT_EQ(in.resume.cPageCounter, 1u);
}

TEST_F(Sections, ALaterSectionLikeThePreviousSendsItsBreakCounterAndTextFlow) {
  Give({{120, std::nullopt}, {300, Exception({})}});
  First();
  EXPECT_EQ(Next(),
            "SOPutSpecialChar(4)\n"
            "SOPutBreak(22,0) -> 0\n"
            "SOBeginTag(0xA0120000,0xA0000001)\n"
            "SOSetAttribute(31,6,0,0)\n"
            "SOEndTag(0xA0120000,0xA0000001)\n"
            "SODefineCounter(6,0) [64,1,1,1,0,0,0xA0000001,0,10]\n"
            "SOSetAttribute(130,65,0,2)\n");
  EXPECT_EQ(in.resume.cpSedLim, 300u);
  // Past the table's last section, the section runs to the end of the main text.
  Next(0);
  EXPECT_EQ(in.resume.cpSedLim, 5000u);
}

TEST_F(Sections, TheBreakFollowsTheSectionsBreakKind) {
  const struct {
    uint8_t bkc;
    uint16_t ccolM1;
    const char* sent;
  } cases[] = {
      {0, 0, "SOPutBreak(1,0) -> 0\n"},
      {1, 2, "SOPutBreak(21,0) -> 0\n"},
      // A new column with one or two columns starts a new page.
      {1, 1, "SOPutSpecialChar(4)\nSOPutBreak(22,0) -> 0\n"},
      {3, 0, "SOPutSpecialChar(4)\nSOPutBreak(22,0) -> 0\nSOSetAttribute(39,2,0,0)\n"},
      {4, 0, "SOPutSpecialChar(4)\nSOPutBreak(22,0) -> 0\nSOSetAttribute(39,1,0,0)\n"},
      {9, 0, "SOPutSpecialChar(4)\nSOPutBreak(22,0) -> 0\n"},
  };
  for (const auto& c : cases) {
    Give({{10, std::nullopt}, {20, Exception({Sprm(sprmSBkc, c.bkc), Sprm(sprmSCcolumns, c.ccolM1)})}});
    First();
    EXPECT_EQ(BeforeCounter(Next()), c.sent) << int{c.bkc};
    // No break when the reader saw none.
    --in.resume.iSedCur;
    EXPECT_EQ(BeforeCounter(Next(0)), "") << int{c.bkc};
  }
}

TEST_F(Sections, PageSizeMarginsAndOrientationGoOutWhenTheyChange) {
  Give({{10, std::nullopt},
        {20, Exception({Sprm(sprmSYaPage, 12240), Sprm(sprmSXaPage, 15840), Sprm(sprmSBOrientation, 2),
                        Sprm(sprmSDyaTop, 0xFC18)})},
        {30, Exception({Sprm(sprmSDxaRight, 1440)})}});
  First();
  EXPECT_EQ(BeforeCounter(Next()),
            "SOPutSpecialChar(4)\nSOPutBreak(22,0) -> 0\n"
            "SOSetAttribute(34,12240,15840,0)\n"
            "SOSetAttribute(37,0xFFFFFC18,1440,0)\n"  // a negative top margin is exact
            "SOSetAttribute(35,1,0,0)\n");
  EXPECT_EQ(BeforeCounter(Next(0)),
            "SOSetAttribute(34,15840,12240,0)\n"
            "SOSetAttribute(37,1440,1440,0)\n"
            "SOSetAttribute(20,1800,1440,0)\n"
            "SOSetAttribute(35,0,0,0)\n");
}

TEST_F(Sections, PageBordersGoOutWhenAnySideOrTheirOptionsChange) {
  const uint32_t redLine = 8 | 1 << 8 | 6 << 16 | 2 << 24;  // a point wide, 2 points from the text
  Give({{10, std::nullopt},
        {20, Exception({Sprm(sprmSBrcLeft80, redLine)})},
        {30, Exception({Sprm(sprmSBrcLeft80, redLine), Sprm(sprmSPgbProp, 0x20)})},
        {40, Exception({Sprm(sprmSBrcLeft80, redLine), Sprm(sprmSPgbProp, 0x20)})}});
  First();
  EXPECT_EQ(BeforeCounter(Next(0)), "SOSetPageBorders(1) [0,0,1,0,0,20,255,0,40,0,0,0,1,0,0,0,0,1,0,0]\n");
  // Measured from the page edge, the spacing moves to the edge word.
  EXPECT_EQ(BeforeCounter(Next(0)), "SOSetPageBorders(1) [0,0,1,0,0,20,255,0,0,40,0,0,1,0,0,0,0,1,0,0]\n");
  EXPECT_EQ(BeforeCounter(Next(0)), "");
}

TEST_F(Sections, TheGutterGoesToBothSidesOrToEachFacingPage) {
  Give({{10, Exception({Sprm(sprmSDzaGutter, 360)})}});
  EXPECT_NE(First().find("SOSetAttribute(35,0,0,0)\nSOSetGutter(6) [360,0,0,0]\nSOBeginTag"), std::string::npos);
  in.doc.fFacingPages = 1;
  EXPECT_NE(First().find("SOSetGutter(4) [360,0,0,0]\nSOSetGutter(2) [0,0,360,0]\nSOBeginTag"), std::string::npos);
}

TEST_F(Sections, ThePageCounterRestartsOrContinuesInItsFormat) {
  const struct {
    Bytes sepx;
    const char* counter;
  } cases[] = {
      {Exception({Sprm(sprmSPgnStart97, 5), Sprm(sprmSNfcPgn, 2)}), "[0,5,1,1,0,0,0xA0000000,0,0x20003]"},
      {Exception({Sprm(sprmSNfcPgn, 3)}), "[64,1,1,1,0,0,0xA0000000,0,0x10002]"},
      {Exception({Sprm(sprmSFPgnRestart, 1), Sprm(sprmSNfcPgn, 9)}), "[0,0,1,1,0,0,0xA0000000,0,10]"},
  };
  for (const auto& c : cases) {
    Give({{10, c.sepx}});
    in.resume.cPageCounter = 0;
    const std::string sent = First();
    EXPECT_NE(sent.find(std::string("SODefineCounter(6,0) ") + c.counter), std::string::npos) << sent;
  }
}

TEST_F(Sections, VerticalAlignmentAndTextFlow) {
  Give({{10, Exception({Sprm(sprmSVjc, 1), Sprm(sprmSTextFlow, 1)})},
        {20, Exception({Sprm(sprmSVjc, 3), Sprm(sprmSTextFlow, 7)})}});
  EXPECT_EQ(AfterCounter(First()), "SOSetAttribute(38,0,0x30000,0)\nSOSetAttribute(130,36,90,2)\n");
  // A text flow Word does not define sends nothing.
  EXPECT_EQ(AfterCounter(Next()), "SOSetAttribute(38,0,0x20000,0)\n");
}

TEST_F(Sections, UnevenColumnsGoOutOneByOne) {
  Give({{10, Exception({Sprm(sprmSCcolumns, 1), Sprm(sprmSFEvenlySpaced, 0), ColumnSprm(sprmSDxaColWidth, 0, 3000),
                        ColumnSprm(sprmSDxaColSpacing, 0, 500), ColumnSprm(sprmSDxaColWidth, 1, 2000),
                        Sprm(sprmSLBetween, 1)})}});
  EXPECT_EQ(AfterCounter(First()),
            "SOBeginColumns() [2,0,2,0,0]\n"
            "SOSetColumnLine() [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,10,0,0,0,0,0,0,0,0,0]\n"
            "SOPutColumn() [0,3000,0,0]\n"
            "SOPutColumn() [0,2000,500,0]\n"
            "SOEndColumnList()\n"
            "SOEndColumns()\n"
            "SOSetAttribute(130,65,0,2)\n");
  EXPECT_EQ(in.doc.fColumnsExplicit, 0);
}

TEST_F(Sections, ColumnsAreDefinedAgainAfterAPageBreakAndMarkedWhenTheNextSectionContinues) {
  const Bytes threeColumns = Exception({Sprm(sprmSCcolumns, 2)});
  Give({{10, threeColumns},
        {20, Exception({Sprm(sprmSCcolumns, 2), Sprm(sprmSBkc, 0)})},
        {30, Exception({Sprm(sprmSCcolumns, 2), Sprm(sprmSBkc, 1)})},
        {40, threeColumns}});
  // The second section starts without a break: the first one's columns say so. (The recorder
  // writes numbers up to 0xFFFF in decimal: the flags 98 are 0x62, columns, evenly spaced and
  // the next section continuous; 34 is 0x22.)
  EXPECT_EQ(AfterCounter(First()),
            "SOBeginColumns() [98,0,3,720,0]\nSOEndColumnList()\nSOEndColumns()\nSOSetAttribute(130,65,0,2)\n");
  EXPECT_EQ(AfterCounter(Next()),
            "SOCloseColumns()\nSOBeginColumns() [34,0,3,720,0]\nSOEndColumnList()\nSOEndColumns()\n"
            "SOSetAttribute(130,65,0,2)\n");
  // A section that starts in a new column keeps the columns as they are.
  EXPECT_EQ(AfterCounter(Next()), "SOSetAttribute(130,65,0,2)\n");
  // After one with a page break they are closed and defined again.
  EXPECT_EQ(AfterCounter(Next()),
            "SOCloseColumns()\nSOBeginColumns() [34,0,3,720,0]\nSOEndColumnList()\nSOEndColumns()\n"
            "SOSetAttribute(130,65,0,2)\n");
}

TEST_F(Sections, ASectionBackToOneColumnClosesTheColumns) {
  Give({{10, Exception({Sprm(sprmSCcolumns, 1)})}, {20, Exception({})}});
  First();
  EXPECT_EQ(AfterCounter(Next()), "SOCloseColumns()\nSOSetAttribute(130,65,0,2)\n");
}

TEST_F(Sections, MoreColumnsThanWordHasAreDamage) {
  Give({{10, Exception({Sprm(sprmSCcolumns, 99), Sprm(sprmSFEvenlySpaced, 0)})}});
  in.resume.sep = W97Sep{};
  sep_processor(0, 1, in.proc);
  EXPECT_EQ(in.recorder.Of("SOReportError").size(), 1u);
  EXPECT_EQ(in.recorder.damageSites, std::vector<DamageSite>{DamageColumnCount});
  EXPECT_EQ(in.recorder.Of("SOBeginColumns")[0].record[2], 45u);
  EXPECT_EQ(in.recorder.Of("SOPutColumn").size(), 45u);
}

TEST_F(Sections, PendingHeadersAreMarkedForTheReader) {
  Give({{10, std::nullopt}});
  in.doc.noteHdd.cEntries = 6;
  in.resume.cHddEntry = 6;
  First();
  EXPECT_EQ(in.resume.sep.grpfIhdt, 0);
  in.resume.cHddEntry = 2;
  First();
  EXPECT_EQ(in.resume.sep.grpfIhdt, 0x3F);
}

TEST_F(Sections, DamagedSectionTablesAndExceptionsAreReportedAndReadAsFarAsTheyGo) {
  // An exception cut by the end of "WordDocument": its whole sprms still apply.
  Give({{10, Exception({Sprm(sprmSVjc, 1), Sprm(sprmSBkc, 0)})}});
  Bytes word(kFirstSepx, 0);
  Put(word, 40, 2);
  const Bytes sprms = Exception({Sprm(sprmSVjc, 1)});
  word.insert(word.end(), sprms.begin(), sprms.end());
  in.raw.SetWordDocument(word);
  in.resume.sep = W97Sep{};
  sep_processor(0, 1, in.proc);
  EXPECT_EQ(in.recorder.damageSites, std::vector<DamageSite>{DamageSepxCutShort});
  const std::string cut = in.Sent();
  EXPECT_NE(cut.find("SOReportError(1)\n"), std::string::npos);
  EXPECT_NE(cut.find("SOSetAttribute(38,0,0x30000,0)\n"), std::string::npos);

  // An exception that lies beyond the stream, and one too long to be a section's.
  const struct {
    uint32_t fcSepx;
    uint16_t cb;
    std::vector<DamageSite> sites;
  } cases[] = {{0x10000, 2, {DamageSepxUnreadable}}, {kFirstSepx, 1024, {}}};
  for (const auto& c : cases) {
    Give({{10, Bytes{}}});
    Bytes table;
    Put(table, 0, 4);
    Put(table, 10, 4);
    Put(table, 0, 2);
    Put(table, c.fcSepx, 4);
    Put(table, 0, 2);
    Put(table, 0, 4);
    in.raw.SetTableStream(table);
    Bytes doc(kFirstSepx, 0);
    Put(doc, c.cb, 2);
    in.raw.SetWordDocument(doc);
    in.resume.sep = W97Sep{};
    sep_processor(0, 1, in.proc);
    EXPECT_EQ(in.recorder.Of("SOReportError").size(), c.sites.size()) << c.fcSepx;
    EXPECT_EQ(in.recorder.damageSites, c.sites) << c.fcSepx;
    EXPECT_EQ(in.resume.sep.xaPage, 12240);
    in.Sent();
  }

  // A table that ends after its CPs, before the section's entry: the section has no exception and
  // keeps the defaults. The open bounds a document's count of sections by its table, so there a
  // host read of the table that fails leaves the entry unread.
  Give({{10, Exception({Sprm(sprmSVjc, 1)})}});
  Bytes cps;
  Put(cps, 0, 4);
  Put(cps, 10, 4);
  in.raw.SetTableStream(cps);
  in.resume.sep = W97Sep{};
  sep_processor(0, 1, in.proc);
  EXPECT_EQ(in.recorder.damageSites, std::vector<DamageSite>{DamageSectionEntry});
  EXPECT_EQ(in.resume.cpSedLim, 10u);
  EXPECT_EQ(in.resume.sep.vjc, 0);
  in.Sent();

  // A section count beyond the table: the section runs to the end of the main text.
  Give({{10, std::nullopt}});
  in.doc.cSed = 9;
  in.resume.iSedCur = 8;
  sep_processor(1, 0, in.proc);
  EXPECT_EQ(in.recorder.Of("SOReportError").size(), 1u);
  EXPECT_EQ(in.recorder.damageSites, std::vector<DamageSite>{DamageSectionLimit});
  EXPECT_EQ(in.resume.cpSedLim, 5000u);
}

}  // namespace
