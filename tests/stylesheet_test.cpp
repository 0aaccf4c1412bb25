// The stylesheet: its header's default fonts, the root entry and style 0 that go out as soon as
// the index stands, the refusals of a stylesheet that cannot be read and their report to the
// host, and the window of 10,000
// bytes through which a larger stylesheet is read.
#include "properties/stylesheet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "definitions_fixture.h"
#include "support/doc_records.h"
#include "support/module_host.h"

namespace {

// The offset in the stylesheet of its style count, after the header's own length.
constexpr uint32_t kIbCstd = 2;

// With its newline a match covers a whole line of the recording, so nothing may follow the call's
// closing parenthesis.
std::string Line(const std::string& call) { return call + "\n"; }

// The whole recording is compared, so the order counts too: Normal's name is registered first
// because its definition carries the id that came back, 1, as the fifth word. The sixth word is
// the base, and 0xFFFFFFFF there means none.
TEST(Stylesheet, SendsTheRootEntryAndThenNormalWithTheDocumentDefaults) {
  DefinitionsInstance s;
  // Four different fonts show which call each one feeds: 5 and 6 go out as attribute 119 with 2
  // and 1, 7 through SOSetFontIndex, and 8 as attribute 119 with 4.
  s.UseTablesOf(Doc().stylesheet({.cbStshi = 20, .ftcDefaults = {5, 6, 7, 8}}));
  ASSERT_EQ(stsh_parser(s.proc), 0);
  EXPECT_EQ(s.Sent(),
            "SOBeginTag(0xA008001C,65535) [28,65535,1,0xFFFFFFFF,0,0xFFFFFFFF,0xFFFFFFFF]\n"
            "SOEndTag(0xA008001C,0xFFFFFFFF)\n"
            "SORegisterString(0x14B00000,6) \"Normal\" -> 1\n"
            "SOBeginTag(0xA008001C,0) [28,0,1,0,1,0xFFFFFFFF,0]\n"
            "SOSetAttribute(21,0,0,0)\n"
            "SOSetAttribute(23,0,0,0)\n"
            "SOSetAttribute(56,360,0,0)\n"
            "SOSetAttribute(97,2,2,0)\n"
            "SOSetAttribute(88,720,7,0)\n"
            "SOSetAttribute(63,0,0,0)\n"
            "SOSetCharSet(0x14B00000)\n"
            "SOSetAttribute(119,5,2,0)\n"
            "SOSetAttribute(119,6,1,0)\n"
            "SOSetFontIndex(7)\n"
            "SOSetAttribute(119,8,4,0)\n"
            "SOSetFontSize(20)\n"
            "SOSetTextColor(1,0)\n"
            "SOSetHighlight(1,0)\n"
            "SOSetAttribute(129,1,2,0)\n"
            "SOSetAttribute(132,1,2,0)\n"
            "SOEndTag(0xA008001C,0xFFFFFFFF)\n");
}

// A header of 18 bytes ends before the fourth font, which then goes out as 0; 20 bytes just hold
// it, and at 26 the surplus is skipped. The names of both styles are checked because a wrong
// header length would make the slots be read from the wrong place.
TEST(Stylesheet, TheHeaderHoldsAsManyDefaultFontsAsItsLengthAndTheStylesFollowIt) {
  const struct {
    uint16_t cbStshi;
    const char* fonts;  // the defaults' font calls
  } cases[] = {
      {18, "SOSetAttribute(119,5,2,0)\nSOSetAttribute(119,6,1,0)\nSOSetFontIndex(7)\nSOSetAttribute(119,0,4,0)\n"},
      {20, "SOSetAttribute(119,5,2,0)\nSOSetAttribute(119,6,1,0)\nSOSetFontIndex(7)\nSOSetAttribute(119,8,4,0)\n"},
      {26, "SOSetAttribute(119,5,2,0)\nSOSetAttribute(119,6,1,0)\nSOSetFontIndex(7)\nSOSetAttribute(119,8,4,0)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cbStshi);
    DefinitionsInstance s;
    s.UseTablesOf(Doc()
                      .stylesheet({.cbStshi = c.cbStshi, .ftcDefaults = {5, 6, 7, 8}})
                      .style({.istd = 1, .name = u"Second", .istdBase = 0}));
    ASSERT_EQ(s.SendStylesheet(), 0);
    const std::vector<SentDefinition> sent = DefinitionsIn(s.recorder);
    // The root entry, Normal and Second: DefinitionsIn keeps the root entry, so style n is at n +
    // 1 here.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1].name, u"Normal");
    EXPECT_NE(sent[1].body.find(c.fonts), std::string::npos) << sent[1].body;
    EXPECT_EQ(sent[2].name, u"Second");
  }
}

TEST(Stylesheet, AStylesheetWithoutStylesSendsTheRootEntryAlone) {
  DefinitionsInstance s;
  s.UseTablesOf(Doc());
  // Patch takes offsets in the table stream, hence fcStshf is added. The count is stored low byte
  // first. With a count of 0 there is no style 0 either, so Normal is not sent.
  s.Patch(s.doc.fcStshf + kIbCstd, {0, 0});
  ASSERT_EQ(stsh_parser(s.proc), 0);
  EXPECT_EQ(s.Sent(),
            "SOBeginTag(0xA008001C,65535) [28,65535,1,0xFFFFFFFF,0,0xFFFFFFFF,0xFFFFFFFF]\n"
            "SOEndTag(0xA008001C,0xFFFFFFFF)\n");
}

TEST(Stylesheet, RefusesAStylesheetBeyondItsStreamOrOf4095Styles) {
  {
    SCOPED_TRACE("the stylesheet's last byte lies beyond the table stream");
    DefinitionsInstance s;
    s.UseTablesOf(Doc());
    // The size less fcStshf is all that the stream holds from the stylesheet's start; one more
    // byte is the smallest excess that must be refused.
    s.doc.lcbStshf = static_cast<uint32_t>(s.table().size()) - s.doc.fcStshf + 1;
    EXPECT_EQ(stsh_parser(s.proc), VwOpenNotWord);
    // The refusal comes before the root entry, so the host is not left with a stylesheet half
    // sent.
    EXPECT_EQ(s.Sent(), "");
    EXPECT_EQ(s.doc.cstd, 0u) << "no style may be looked up in an index that was not built";
  }
  {
    SCOPED_TRACE("4095 styles");
    DefinitionsInstance s;
    s.UseTablesOf(Doc());
    // 0x0FFF, low byte first. One less, 4094, is still accepted, as the test of a count beyond the
    // stylesheet shows.
    s.Patch(s.doc.fcStshf + kIbCstd, {0xFF, 0x0F});
    EXPECT_EQ(stsh_parser(s.proc), VwOpenNotWord);
    EXPECT_EQ(s.Sent(), "");
    EXPECT_EQ(s.doc.cstd, 0u);
  }
}

// Where a test lays a stylesheet of its own in the table stream, beyond what the builder lays out.
constexpr uint32_t kOwnStylesheetAt = 0x3800;

// Called directly, stsh_parser returns VwOpenNotWord for 4095 styles; here the whole document is
// read, to show that this becomes a damage report and does not stop the text.
TEST(Stylesheet, AStylesheetThatCannotBeReadReachesTheHostAsDamageAndTheTextStillComes) {
  std::vector<uint8_t> of4095 = EncodeStylesheet({{0, Style{.istd = 0, .name = u"Normal"}}});
  of4095.at(kIbCstd) = 0xFF;
  of4095.at(kIbCstd + 1) = 0x0F;
  const Doc text = Doc().text("x").paragraph();
  const struct {
    const char* what;
    Doc doc;
  } cases[] = {
      {"no stylesheet", Doc(text).fibPair(FibPair::Stshf, 0, 0)},
      {"4095 styles", Doc(text)
                          .patch("1Table", kOwnStylesheetAt, of4095)
                          .fibPair(FibPair::Stshf, kOwnStylesheetAt, static_cast<uint32_t>(of4095.size()))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadOutcome read = ReadDocument(c.doc.build());
    EXPECT_EQ(read.recorder.damageSites, std::vector<DamageSite>{DamageStylesheet});
    // List definitions travel through the same calls as styles, and only the bit in their id tells
    // them apart.
    for (const SentDefinition& definition : DefinitionsIn(read.recorder)) {
      EXPECT_NE(definition.id & DefinitionListBit, 0u) << "a list's definition alone, and no style";
    }
    EXPECT_EQ(read.recorder.Text(), u"x");
  }
}

TEST(Stylesheet, ACountOfStylesBeyondWhatTheStylesheetHoldsIsCutToIt) {
  DefinitionsInstance s;
  s.UseTablesOf(Doc().style({.istd = 1, .name = u"Second"}));
  s.Patch(s.doc.fcStshf + kIbCstd, {0xFE, 0x0F});  // 4094 styles
  ASSERT_EQ(s.SendStylesheet(), 0);
  EXPECT_EQ(s.recorder.Render().rfind(Line("SOReportError(1)"), 0), 0u) << "reported before anything is sent";
  EXPECT_EQ(s.recorder.damageSites, std::vector<DamageSite>{DamageStyleCount});
  // Each slot takes its length word at least: after the 20 bytes of header and length word, the
  // stylesheet holds no more slots than half its remaining bytes.
  EXPECT_EQ(s.doc.cstd, (s.doc.lcbStshf - 20) / 2);
  const std::vector<SentDefinition> sent = DefinitionsIn(s.recorder);
  // Only a lower bound: the cut count still covers more slots than the two styles laid out, and
  // what the others yield is not fixed here.
  ASSERT_GE(sent.size(), 3u);
  EXPECT_EQ(sent[1].name, u"Normal");
  EXPECT_EQ(sent[2].name, u"Second");
}

// Each value set in the story differs from what Normal's own exceptions give, such as jc 2 against
// 1, so a record left overwritten would show.
TEST(Stylesheet, BuildingNormalLeavesTheStorysRecordsAsTheyWere) {
  DefinitionsInstance s;
  s.UseTablesOf(Doc().style(
      {.istd = 0, .name = u"Normal", .sti = 0, .papx = Sprm(sprmPJc80, {1}), .chpx = Sprm(sprmCFBold, {1})}));
  W97Story& story = s.story;
  story.chp.hps = 48;
  story.chp.fItalic = 1;
  story.pap.jc = 2;
  story.pap.dxaLeft = 1440;
  // The tab arrays are separate blocks reached through the record, so restoring its plain fields
  // would not be enough: the contents are checked as well.
  ASSERT_EQ(AllocateMemory(&story.pap.hTab, &story.pap.rgdxaTab, 2, s.proc), 0);
  ASSERT_EQ(AllocateMemory(&story.pap.hTbd, &story.pap.rgtbd, 2, s.proc), 0);
  story.pap.cTab = story.pap.cTabAlloc = 1;
  story.pap.rgdxaTab[0] = 2880;
  story.pap.rgtbd[0] = 1;

  ASSERT_EQ(stsh_parser(s.proc), 0);
  // Without this check the test would also pass if Normal's exceptions were never applied.
  EXPECT_NE(s.Sent().find("SOSetAttribute(8,2,1,0)"), std::string::npos) << "Normal's bold was applied and sent";
  EXPECT_EQ(story.chp.hps, 48);
  EXPECT_EQ(story.chp.fItalic, 1);
  EXPECT_EQ(story.chp.fBold, 0);
  EXPECT_EQ(story.pap.jc, 2);
  EXPECT_EQ(story.pap.dxaLeft, 1440);
  // An assertion that stops the test, since the next lines read element 0 of the arrays.
  ASSERT_EQ(story.pap.cTab, 1);
  EXPECT_EQ(story.pap.rgdxaTab[0], 2880);
  EXPECT_EQ(story.pap.rgtbd[0], 1);
}

// ---- The window ----

// A style whose name of 250 units makes its STD over 500 bytes long, so that some dozens of
// styles make a stylesheet of several windows.
Style LongStyle(uint16_t istd, uint16_t istdBase) {
  // "Style " and a letter make 7 units, and 243 more fill the name to 250, which stays below 256
  // so that the count's low 8 bits hold it whole. Names repeat every 26 styles: 1 and 27 share
  // one, so a style is told by its id.
  std::u16string name = u"Style " + std::u16string(1, static_cast<char16_t>(u'A' + istd % 26));
  name.append(250 - name.size(), static_cast<char16_t>(u'a' + istd % 26));
  return {.istd = istd, .name = name, .istdBase = istdBase};
}

// Counting starts at 1 because the builder supplies style 0 itself; cStyles includes it.
Doc LongStylesheet(uint16_t cStyles) {
  Doc doc;
  for (uint16_t istd = 1; istd < cStyles; ++istd) doc.style(LongStyle(istd, 0));
  return doc;
}

// A style that the first window does not hold moves the window to its own offset, but no further
// than 10,000 bytes before the stylesheet's end. For 30,000 bytes, 12,000 stays as it is and
// 25,000 becomes 20,000; for 10,001 bytes, 9,998 becomes 1.
TEST(StylesheetWindow, HoldsTheStylesheetWholeUpTo10000BytesAndOtherwiseMovesToTheStyle) {
  struct Case {
    const char* what;
    uint32_t lcbStshf;
    uint32_t ibStd;
    uint32_t ibWindow;
  };
  const Case cases[] = {
      {"exactly 10,000 bytes, a style at the window's end", 10000, 9998, 0},
      {"exactly 10,000 bytes, a style at its start", 10000, 20, 0},
      {"10,001 bytes, a style at 9,998", 10001, 9998, 1},
      {"30,000 bytes, a style in the middle", 30000, 12000, 12000},
      {"30,000 bytes, a style in the last 10,000 bytes", 30000, 25000, 20000},
      {"30,000 bytes, a style that fits the first window", 30000, 500, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DefinitionsInstance s;
    s.UseTablesOf(LongStylesheet(80));
    ASSERT_GE(s.doc.lcbStshf, c.lcbStshf);
    // Shortened before the parser runs, which works from this length. The bytes behind it still
    // exist in the stream, so any length up to the built one can be tried.
    s.doc.lcbStshf = c.lcbStshf;
    ASSERT_EQ(stsh_parser(s.proc), 0);
    LoadistdBuffer(c.ibStd, s.proc);
    EXPECT_EQ(s.doc.ibStshWindow, c.ibWindow);
    EXPECT_EQ(s.doc.cbStshWindow, 10000u);
    EXPECT_EQ(memcmp(s.doc.pStshBuf, s.table().data() + s.doc.fcStshf + c.ibWindow, 10000), 0);
  }
}

TEST(StylesheetWindow, AStyleThatRunsPastTheFirstWindowGetsAWindowOfItsOwn) {
  DefinitionsInstance s;
  s.UseTablesOf(LongStylesheet(80));
  ASSERT_EQ(stsh_parser(s.proc), 0);
  // The style whose slot begins in the first 10,000 bytes and ends beyond them.
  uint32_t ibStraddling = 0;
  for (uint32_t istd = 0; istd + 1 < s.doc.cstd; ++istd) {
    // The slot's length word lies wholly in the first window while its definition does not, so
    // looking at the start alone would not reveal that the window must move. The loop stops one
    // style early because the end is taken from the next slot's offset.
    if (s.doc.pStdIndex[istd].ibStd < 9998 && s.doc.pStdIndex[istd + 1].ibStd > 10000) {
      ibStraddling = s.doc.pStdIndex[istd].ibStd;
    }
  }
  // 0 can stand for "none found", since the header lies at the stylesheet's start and no slot
  // begins there.
  ASSERT_NE(ibStraddling, 0u);
  LoadistdBuffer(ibStraddling, s.proc);
  EXPECT_EQ(s.doc.ibStshWindow, ibStraddling);
  EXPECT_EQ(memcmp(s.doc.pStshBuf, s.table().data() + s.doc.fcStshf + ibStraddling, s.doc.cbStshWindow), 0);
}

TEST(StylesheetWindow, EveryStyleOfALargeStylesheetIsSentWithItsOwnNameAndBase) {
  // Styles 1 to 40 are based on styles at the other end of the stylesheet, so that the window
  // moves back and forth; the rest on Normal.
  constexpr uint16_t kStyles = 81;
  constexpr uint16_t kDerived = 40;
  Doc doc;
  // Style 1 rests on 80, 2 on 79 and so on to 40 on 41, so each pair lies a different distance
  // apart. Styles 41 to 80 rest on Normal, which keeps every chain short.
  for (uint16_t istd = 1; istd < kStyles; ++istd) doc.style(LongStyle(istd, istd <= kDerived ? kStyles - istd : 0));
  DefinitionsInstance s;
  s.UseTablesOf(doc);
  ASSERT_GT(s.doc.lcbStshf, 3 * kStshWindowBytes);
  ASSERT_EQ(s.SendStylesheet(), 0);
  const std::vector<SentDefinition> sent = DefinitionsIn(s.recorder);
  ASSERT_EQ(sent.size(), kStyles + 1u);
  std::vector<bool> seen(kStyles, false);
  // The root entry is left out: its id, 65535, is no style index.
  for (const SentDefinition& definition : std::span(sent).subspan(1)) {
    const uint32_t istd = definition.id;
    ASSERT_LT(istd, kStyles);
    EXPECT_FALSE(seen[istd]) << "style " << istd << " sent twice";
    seen[istd] = true;
    const uint32_t idBase = definition.desc[5];
    if (istd == 0) {
      EXPECT_EQ(idBase, DefNone);
      // Normal has no base, and DefNone must not reach the lookup in seen below.
      continue;
    }
    EXPECT_EQ(definition.name, LongStyle(static_cast<uint16_t>(istd), 0).name) << istd;
    EXPECT_EQ(idBase, istd <= kDerived ? kStyles - istd : 0u) << istd;
    // Styles are marked in the order sent, so the base is marked here only if it went out earlier.
    EXPECT_TRUE(seen[idBase]) << "style " << istd << " went before its base";
  }
  EXPECT_EQ(s.recorder.Of("SOReportError").size(), 0u);
}

}  // namespace
