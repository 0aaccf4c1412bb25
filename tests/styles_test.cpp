// Style definitions: the order in which styles and their bases reach the host, the bases that are
// cut (cycles, chains deeper than twelve, bases beyond the stylesheet), the document defaults of
// a root paragraph style, the property exceptions inside a definition, names and built-in ids,
// and damaged definitions that are read no further than their bytes.
#include "properties/styles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "definitions_fixture.h"

namespace {

const std::vector<uint8_t> kBold = Sprm(sprmCFBold, {1});
const std::vector<uint8_t> kCentred = Sprm(sprmPJc80, {1});  // odd: the CHPX after it is padded

Style Named(uint16_t istd, uint16_t istdBase, StyleKind kind = StyleKind::Paragraph) {
  return {.istd = istd,
          .name = u"S" + std::u16string(1, static_cast<char16_t>(u'0' + istd)),
          .kind = kind,
          .istdBase = istdBase};
}

// The definitions sent by the stylesheet pass.
std::vector<SentDefinition> SendStyles(const Doc& doc) {
  DefinitionsInstance s;
  s.UseTablesOf(doc);
  EXPECT_EQ(s.SendStylesheet(), 0);
  std::vector<SentDefinition> sent = DefinitionsIn(s.recorder);
  if (!sent.empty()) sent.erase(sent.begin());  // the stylesheet's root entry
  return sent;
}

constexpr uint32_t kWordIdBuiltIn = 3;
constexpr uint32_t kWordIdName = 4;
constexpr uint32_t kWordIdBase = 5;
constexpr uint32_t kNoBase = DefNone;
constexpr char kDefaultsStart[] = "SOSetAttribute(21,0,0,0)\n";

TEST(Styles, EachStyleGoesAfterItsBaseAndABaseThatCannotBeSentIsCut) {
  struct Case {
    const char* what;
    std::vector<std::pair<uint16_t, uint16_t>> styles;    // istd, istdBase
    std::vector<std::pair<uint32_t, uint32_t>> expected;  // istd, idBase, in the order sent
  };
  std::vector<Case> cases = {
      {"a base later in the stylesheet", {{1, 2}, {2, 0}}, {{0, kNoBase}, {2, 0}, {1, 2}}},
      {"a style based on itself", {{1, 1}}, {{0, kNoBase}, {1, kNoBase}}},
      {"a cycle of bases", {{1, 2}, {2, 1}}, {{0, kNoBase}, {2, kNoBase}, {1, 2}}},
      {"a base beyond the stylesheet", {{1, 50}}, {{0, kNoBase}, {1, kNoBase}}},
      {"an empty slot as base", {{2, 1}}, {{0, kNoBase}, {2, 1}}},
  };
  // Style k based on k + 1 down to style 13, style 14 on Normal: the chain of style 1's bases
  // holds twelve styles, so style 13, twelve levels down, goes without its base.
  Case nested{"13 nested bases", {}, {{0, kNoBase}, {13, kNoBase}}};
  for (uint16_t istd = 1; istd <= 13; ++istd) nested.styles.push_back({istd, static_cast<uint16_t>(istd + 1)});
  nested.styles.push_back({14, 0});
  for (uint32_t istd = 12; istd >= 1; --istd) nested.expected.push_back({istd, istd + 1});
  nested.expected.push_back({14, 0});
  cases.push_back(nested);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Doc doc;
    for (const auto& [istd, istdBase] : c.styles) doc.style(Named(istd, istdBase));
    std::vector<std::pair<uint32_t, uint32_t>> order;
    for (const SentDefinition& definition : SendStyles(doc))
      order.push_back({definition.id, definition.desc[kWordIdBase]});
    EXPECT_EQ(order, c.expected);
  }
}

// Every style is built on its bases, so hundreds of styles resting on one long chain of long
// definitions would read the chain again for each of them. Past a bound on that work a base sent
// before is not built again, and every style still goes out after its base, with its base named.
TEST(Styles, StylesOnALongChainOfLongDefinitionsAllGoOutWithTheirBases) {
  constexpr uint16_t kChain = 11;    // styles 1 to 11, each on the one before, style 1 on Normal
  constexpr uint16_t kLeaves = 600;  // styles on the chain's last
  constexpr size_t kSprmsPerBase = 1300;
  std::vector<uint8_t> longList;
  for (size_t i = 0; i < kSprmsPerBase; ++i) longList.insert(longList.end(), kCentred.begin(), kCentred.end());
  Doc doc;
  for (uint16_t istd = 1; istd <= kChain; ++istd) {
    Style base = Named(istd, static_cast<uint16_t>(istd - 1));
    base.papx = longList;
    doc.style(base);
  }
  for (uint16_t istd = kChain + 1; istd <= kChain + kLeaves; ++istd) doc.style(Named(istd, kChain));

  const std::vector<SentDefinition> sent = SendStyles(doc);
  ASSERT_EQ(sent.size(), size_t{1} + kChain + kLeaves);
  for (size_t i = 1; i < sent.size(); ++i) {
    const uint32_t expectedBase = i <= kChain ? static_cast<uint32_t>(i - 1) : uint32_t{kChain};
    ASSERT_EQ(sent[i].id, i);
    EXPECT_EQ(sent[i].desc[kWordIdBase], expectedBase) << "style " << i;
  }
}

TEST(Styles, OnlyAParagraphStyleWithoutBaseCarriesTheDocumentDefaults) {
  const struct {
    const char* what;
    Style style;
    bool defaults;
  } cases[] = {
      {"a paragraph style without base", Named(1, 0xFFF), true},
      {"a paragraph style based on Normal", Named(1, 0), false},
      {"a paragraph style whose base is cut", Named(1, 1), true},
      {"a character style without base", Named(1, 0xFFF, StyleKind::Character), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<SentDefinition> sent = SendStyles(Doc().style(c.style));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].body.rfind(kDefaultsStart, 0) == 0, c.defaults) << sent[1].body;
  }
}

TEST(Styles, AStylesOwnExceptionsGoInsideItsDefinition) {
  for (const uint16_t cbStdBase : {uint16_t{10}, uint16_t{18}}) {
    SCOPED_TRACE(cbStdBase);
    Style paragraph = Named(1, 0);
    paragraph.papx = kCentred;
    paragraph.chpx = kBold;
    Style character = Named(2, 0xFFF, StyleKind::Character);
    character.chpx = kBold;
    const std::vector<SentDefinition> sent =
        SendStyles(Doc().stylesheet({.cbStdBase = cbStdBase}).style(paragraph).style(character));
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1].name, u"S1");
    EXPECT_EQ(sent[1].desc, (std::vector<uint32_t>{28, 1, DefinitionParagraphStyle, 0, 2, 0, 0}));
    EXPECT_EQ(sent[1].body, "SOSetAttribute(12,3,0,0)\nSOSetAttribute(8,2,1,0)\n");
    // A character style has one list, with no style index before it.
    EXPECT_EQ(sent[2].name, u"S2");
    EXPECT_EQ(sent[2].desc, (std::vector<uint32_t>{28, 2, DefinitionCharacterStyle, 0, 3, kNoBase, 0}));
    EXPECT_EQ(sent[2].body, "SOSetAttribute(8,2,1,0)\n");
  }
}

// A style's keeps go to the host in one call as well, measured against its base: the keep that a
// style's own exception does not give is its base's.
TEST(Styles, TheKeepAStylesExceptionDoesNotGiveIsItsBases) {
  Style heading = Named(1, 0);
  heading.papx = Sprm(sprmPFKeepFollow, {1});
  Style subheading = Named(2, 1);
  subheading.papx = Sprm(sprmPFKeep, {1});
  Style plain = Named(3, 0);
  plain.papx = Sprm(sprmPFKeep, {1});
  const std::vector<SentDefinition> sent = SendStyles(Doc().style(heading).style(subheading).style(plain));
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[1].body, "SOSetAttribute(57,2,0,0)\n");
  EXPECT_EQ(sent[2].body, "SOSetAttribute(57,3,0,0)\n") << "keep together, and its base's keep with next";
  EXPECT_EQ(sent[3].body, "SOSetAttribute(57,1,0,0)\n");
}

TEST(Styles, AStyleInATableBeginsAndEndsNoTable) {
  // A style's properties describe no paragraph of the text: the host's tables are begun and
  // ended by the text alone, whether the section's headers are still to come or not.
  Style cell = Named(1, 0);
  cell.papx = Sprm(sprmPFInTable, {1});
  cell.papx.insert(cell.papx.end(), kCentred.begin(), kCentred.end());
  Style next = Named(2, 0);
  next.papx = kCentred;
  for (const bool headersToCome : {false, true}) {
    SCOPED_TRACE(headersToCome);
    DefinitionsInstance s;
    if (headersToCome) s.raw.HeadersToCome();
    s.UseTablesOf(Doc().style(cell).style(next));
    ASSERT_EQ(s.SendStylesheet(), 0);
    const std::vector<SentDefinition> sent = DefinitionsIn(s.recorder);
    ASSERT_EQ(sent.size(), 4u);  // the root entry, Normal and the two styles
    EXPECT_EQ(sent[2].body, "SOSetAttribute(12,3,0,0)\n");
    EXPECT_EQ(sent[3].body, "SOSetAttribute(12,3,0,0)\n");
    EXPECT_EQ(s.story.fTableOpen, 0);
    EXPECT_EQ(s.story.fTableDeferred, 0);
  }
}

TEST(Styles, BuiltInStylesGoOutWithTheHostsIdsAndNoteReferencesAreMarked) {
  const struct {
    uint16_t sti;
    uint32_t idBuiltIn;
    uint16_t grfStyle;
  } cases[] = {
      {0, 0, 0},   // Normal
      {1, 2, 0},   // heading 1
      {9, 10, 0},  // heading 9
      {38, 12, StyleFootnoteReference},
      {39, 33, 0},  // annotation reference
      {42, 35, StyleEndnoteReference},
      {0xFFE, 0, 0},  // a user style
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sti);
    Style style = Named(1, 0, StyleKind::Character);
    style.sti = c.sti;
    DefinitionsInstance s;
    s.UseTablesOf(Doc().style(style));
    ASSERT_EQ(s.SendStylesheet(), 0);
    const std::vector<SentDefinition> sent = DefinitionsIn(s.recorder);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2].desc[kWordIdBuiltIn], c.idBuiltIn);
    EXPECT_EQ(s.doc.pStdIndex[1].grfStyle, c.grfStyle);
  }
}

TEST(Styles, AnUnnamedStyleIsSentWithoutNameUnlessItHasNoKind) {
  const struct {
    const char* what;
    StyleKind kind;
    std::u16string name;
    bool sent;
    uint32_t kindSent;
  } cases[] = {
      {"an unnamed paragraph style", StyleKind::Paragraph, u"", true, DefinitionParagraphStyle},
      {"an unnamed character style", StyleKind::Character, u"", true, DefinitionCharacterStyle},
      {"an unnamed style of no kind", StyleKind::None, u"", false, 0},
      {"a named style of no kind", StyleKind::None, u"Odd", true, DefinitionParagraphStyle},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<SentDefinition> sent =
        SendStyles(Doc().style({.istd = 1, .name = c.name, .kind = c.kind, .istdBase = 0}));
    ASSERT_EQ(sent.size(), c.sent ? 2u : 1u);
    if (!c.sent) continue;
    EXPECT_EQ(sent[1].desc[2], c.kindSent);
    EXPECT_EQ(sent[1].desc[kWordIdName] != 0, !c.name.empty());
    EXPECT_EQ(sent[1].name, c.name);
  }
}

// Where a style's name lies in the table stream: its count is the word before it.
size_t NameCountAt(const std::vector<uint8_t>& table, const std::u16string& name) {
  std::vector<uint8_t> units;
  for (const char16_t unit : name) {
    units.push_back(static_cast<uint8_t>(unit));
    units.push_back(static_cast<uint8_t>(unit >> 8));
  }
  const auto found = std::search(table.begin(), table.end(), units.begin(), units.end());
  EXPECT_NE(found, table.end());
  return static_cast<size_t>(found - table.begin()) - 2;
}

TEST(Styles, ADamagedDefinitionIsReadNoFurtherThanItsBytes) {
  {
    SCOPED_TRACE("a name count beyond the definition");
    DefinitionsInstance s;
    Style style = Named(1, 0);
    style.name = u"Damaged";
    style.chpx = kBold;
    s.UseTablesOf(Doc().style(style).style(Named(2, 0)));
    s.Patch(static_cast<uint32_t>(NameCountAt(s.table(), u"Damaged")), {0xFF, 0x7F});
    ASSERT_EQ(s.SendStylesheet(), 0);
    const std::vector<SentDefinition> sent = DefinitionsIn(s.recorder);
    ASSERT_EQ(sent.size(), 4u);
    // The name takes the low 8 bits of the count, cut where the definition ends.
    EXPECT_EQ(sent[2].name.substr(0, 7), u"Damaged");
    EXPECT_LT(sent[2].name.size(), 255u);
    EXPECT_EQ(sent[3].name, u"S2") << "the next style is read where it lies";
  }
  {
    SCOPED_TRACE("a definition that runs past the stylesheet, as some writers leave it");
    DefinitionsInstance s;
    Style style = Named(1, 0);
    style.papx = kCentred;
    style.chpx = kBold;
    s.UseTablesOf(Doc().style(style));
    s.doc.lcbStshf -= 6;  // the last style's character list now lies beyond the stylesheet
    ASSERT_EQ(s.SendStylesheet(), 0);
    const std::vector<SentDefinition> sent = DefinitionsIn(s.recorder);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2].name, u"S1");
    EXPECT_EQ(sent[2].body, "SOSetAttribute(12,3,0,0)\n") << "what the stylesheet holds of it is applied";
    EXPECT_EQ(s.recorder.Of("SOReportError").size(), 0u);
  }
  {
    SCOPED_TRACE("a definition of which the stylesheet holds the length word alone");
    DefinitionsInstance s;
    s.UseTablesOf(Doc().style(Named(1, 0)));
    // The stylesheet now ends where the STD begins, just after its slot's length word: the STD's
    // fixed part comes before its name count.
    constexpr uint32_t kCbStdBase = 10;
    const auto fcNameCount = static_cast<uint32_t>(NameCountAt(s.table(), u"S1"));
    s.doc.lcbStshf = fcNameCount - kCbStdBase - s.doc.fcStshf;
    ASSERT_EQ(s.SendStylesheet(), 0);
    EXPECT_EQ(s.recorder.Of("SOReportError").size(), 1u) << "a definition that no window reaches is damaged";
    EXPECT_EQ(s.recorder.damageSites, std::vector<DamageSite>{DamageStyleOutsideSheet});
  }
  {
    SCOPED_TRACE("a name of 300 units");
    const std::u16string name(300, u'n');
    const std::vector<SentDefinition> sent = SendStyles(Doc().style({.istd = 1, .name = name, .istdBase = 0}));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].name, name.substr(0, 300 & 0xFF)) << "the host registers the count's low 8 bits";
  }
}

}  // namespace
