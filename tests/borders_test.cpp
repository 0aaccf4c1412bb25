// Borders and shading: a BRC (width in eighths of a point in bits 0-7, type in 8-15, colour index
// in 16-23, spacing in points in 24-28) becomes an SOBorder in twips and RGB; a SHD80 (foreground
// index in bits 0-4, background in 5-9, pattern in 10-15) becomes an SOShadingDesc. The paragraph's
// records go out from the paragraph emitter.
#include <gtest/gtest.h>

#include <cstdint>

#include "formatting_fixture.h"
#include "properties/borders.h"
#include "properties/para_output.h"

namespace {

constexpr uint32_t Brc(uint32_t eighths, uint32_t type, uint32_t ico = 0, uint32_t points = 0) {
  return eighths | type << 8 | ico << 16 | points << 24;
}

constexpr uint16_t Shd(uint16_t fore, uint16_t back, uint16_t ipat) {
  return static_cast<uint16_t>(fore | back << 5 | ipat << 10);
}

struct BorderCase {
  const char* what;
  uint32_t brc;
  SOBorder expected;  // width, colour, style, spacing, edge spacing
};

TEST(Borders, ABrcBecomesTwipsAHostStyleAndAnRgbColour) {
  // A point is 20 twips, an eighth of a point 2.5: a width of 8 eighths is 20 twips per line.
  const BorderCase cases[] = {
      {"dot dash of half a point", Brc(4, 8), {10, 0, 256, 0, 0}},
      {"double line of a point: three widths", Brc(8, 3), {60, 0, 2, 0, 0}},
      {"red single line 2 points from the text", Brc(8, 1, 6, 2), {20, 0x0000FF, 0, 40, 0}},
      {"thick line: two widths", Brc(12, 2, 16), {60, 0xC0C0C0, 8, 0, 0}},
      {"an unknown type is single, an unknown colour automatic", Brc(8, 30, 20), {20, 0, 0, 0, 0}},
      {"the shadow and frame bits change nothing", Brc(8, 1, 1, 31) | 0x60000000u, {20, 0, 0, 620, 0}},
      {"no border", 0, {0, 0, 1, 0, 0}},
      {"explicitly none", kBrcNone, {0, 0, 1, 0, 0}},
  };
  for (const BorderCase& c : cases) {
    SOBorder border{9, 9, 9, 9, 9};
    DefineBorders(c.brc, &border, nullptr);
    EXPECT_EQ(border.width, c.expected.width) << c.what;
    EXPECT_EQ(border.color, c.expected.color) << c.what;
    EXPECT_EQ(border.style, c.expected.style) << c.what;
    EXPECT_EQ(border.spacing, c.expected.spacing) << c.what;
    EXPECT_EQ(border.edgeSpacing, 0u) << c.what;
  }
}

struct ShadingCase {
  const char* what;
  uint16_t shd;
  SOShadingDesc expected;  // kind, shade, foreground, background, reserved
};

TEST(Borders, AShd80BecomesAPatternAShadeAndTwoColours) {
  const ShadingCase cases[] = {
      {"10 percent red on automatic, which is white", Shd(6, 0, 3), {13, 25, 0x0000FF, 0xFFFFFF, 0}},
      {"solid automatic on blue", Shd(0, 2, 1), {13, 255, 0, 0xFF0000, 0}},
      {"dark horizontal hatching", Shd(1, 8, 14), {7, 0, 0, 0xFFFFFF, 0}},
      {"light diagonal cross", Shd(1, 8, 25), {6, 0, 0, 0xFFFFFF, 0}},
      {"97.5 percent", Shd(1, 8, 61), {13, 249, 0, 0xFFFFFF, 0}},
      {"the last pattern has no kind", Shd(1, 8, 63), {0, 0, 0, 0xFFFFFF, 0}},
  };
  for (const ShadingCase& c : cases) {
    const SOShadingDesc shading = ShadingOf(c.shd);
    EXPECT_EQ(shading.patternKind, c.expected.patternKind) << c.what;
    EXPECT_EQ(shading.shade, c.expected.shade) << c.what;
    EXPECT_EQ(shading.foreColor, c.expected.foreColor) << c.what;
    EXPECT_EQ(shading.backColor, c.expected.backColor) << c.what;
    EXPECT_EQ(shading.reserved, 0u) << c.what;
  }
}

TEST(Borders, AParagraphSendsAllFiveSidesAndTheNextOneOnlyWhatItsExceptionNames) {
  FormattingInstance in;
  in.pap.brcTop = Brc(4, 1);
  in.pap.brcBetween = Brc(8, 3, 2, 1);
  in.story.papChangeMask = PapBorders;
  SetParaAttributes(&in.pap, in.proc);
  EXPECT_EQ(in.Sent(), "SOSetParaBorders(1) [1,10,0,0,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1,0,0,60,0xFF0000,2,20,0]\n");
  EXPECT_EQ(in.pap.brcTop, 0u);
  EXPECT_EQ(in.pap.brcBetween, 0u);

  // The next paragraph's exception names only its left border: the top one is gone.
  in.pap.brcLeft = Brc(8, 1);
  in.story.papChangeMask = PapBorders;
  SetParaAttributes(&in.pap, in.proc);
  EXPECT_EQ(in.Sent(), "SOSetParaBorders(1) [1,0,0,1,0,0,20,0,0,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1,0,0]\n");
}

TEST(Borders, AParagraphsShadingIsAnnouncedThenSentAndKept) {
  FormattingInstance in;
  in.pap.shd = Shd(6, 0, 3);
  in.story.papChangeMask = PapShading;
  SetParaAttributes(&in.pap, in.proc);
  EXPECT_EQ(in.Sent(),
            "SOSetAttribute(171,1,1,0)\n"
            "SOSetShading(1) [13,25,255,0xFFFFFF,0]\n");
  EXPECT_EQ(in.pap.shd, Shd(6, 0, 3));
}

}  // namespace
