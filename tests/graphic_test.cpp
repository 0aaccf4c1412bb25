// The graphic record of a picture: its own size, its crops and the size it is shown at, from a
// picture header's crops in twips or the drawing layer's crops as 16.16 fractions of the picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "objects/graphic.h"
#include "picture_fixture.h"

namespace {

constexpr int32_t kOne = 0x10000;  // 1.0 in 16.16
constexpr int32_t kQuarter = kOne / 4;
constexpr int32_t kHalf = kOne / 2;

// Compares the three fields, not the value they stand for, so {1, 0, -1} and {0, 65536, -1} count
// as different. The expectations below therefore pin the exact form of a result as well as its
// size.
bool operator==(const W97Fraction& a, const W97Fraction& b) {
  return a.whole == b.whole && a.frac == b.frac && a.sign == b.sign;
}

TEST(ScaleFractions, HoldTheMagnitudeAndTheSignApart) {
  struct Case {
    int32_t v;
    W97Fraction expected;
  };
  // A negative whole number keeps a full 65536 in frac and a whole part one lower: -1.0 is {0,
  // 65536, -1}, and INT32_MIN, -32768.0, is {32767, 65536, -1}. Other values split as expected, so
  // -1.5 is {1, 32768, -1}.
  const std::vector<Case> cases = {
      {kQuarter, {0, 16384, 1}}, {kOne + kHalf, {1, 32768, 1}},   {-(kOne + kHalf), {1, 32768, -1}},
      {-kOne, {0, 65536, -1}},   {INT32_MIN, {32767, 65536, -1}},
  };
  for (const Case& c : cases) EXPECT_TRUE(Convert16Dot16ToScaleFraction(c.v) == c.expected) << c.v;

  const W97Fraction one{1, 0, 1};
  const W97Fraction minusHalf{0, 32768, -1};
  const W97Fraction half{0, 32768, 1};
  EXPECT_TRUE(SumOfFractions(&one, &minusHalf) == half);
  // 32768 + 32768 makes 65536, which has to be carried into the whole part; {0, 65536, 1} would
  // not compare equal to one.
  EXPECT_TRUE(SumOfFractions(&half, &half) == one);
  EXPECT_TRUE(DifferenceOfFractions(&half, &one) == minusHalf);
}

TEST(ScaleFractions, ScaleExactlyAndHoldTheResultToThirtyTwoBits) {
  const W97Fraction half{0, 32768, 1};
  const W97Fraction third{0, 21845, 1};
  const W97Fraction thousand{1000, 0, 1};
  const W97Fraction minusThousand{1000, 0, -1};
  EXPECT_EQ(ScaleByFraction(&half, 100000), 50000);
  // 21845 is a third of 65536 rounded down, so the exact product is 3 x 21845 = 65535, one short
  // of a true third.
  EXPECT_EQ(ScaleByFraction(&third, 3 * 65536), 65535);
  // 1000 x 3000000 is 3000000000, beyond 32 bits signed; the result stops at the limit on the side
  // of its sign instead of wrapping.
  EXPECT_EQ(ScaleByFraction(&thousand, 3000000), INT32_MAX);
  EXPECT_EQ(ScaleByFraction(&minusThousand, 3000000), INT32_MIN);
}

class GraphicTest : public PictureTest {
 protected:
  W97PicInfo& pic() { return story().pic; }

  // Runs the description on whatever the test last put in pic(). Events are cleared first because
  // some tests describe several pictures in turn. The record passed in carries just its size, kind
  // and object id, and the result is read back through Graphic(), not from that local record.
  SOGraphicDesc Describe(uint16_t filterId = FilterIdNone) {
    host_.events.clear();
    SOGraphicDesc record{.cb = GraphicDescBytes, .grfKind = GraphicKindPicture, .idObject = GraphicNoObject};
    PHDescribeEmbeddedObject(&record, filterId, proc());
    return Graphic();
  }

  // Sets the flag that selects the 16.16 crops and stores them as unsigned bit patterns, so -kHalf
  // goes in as 0xFFFF8000. Call it after assigning pic(), since a fresh W97PicInfo would overwrite
  // both flag and crops.
  void DrawingCrops(int32_t left, int32_t right, int32_t top = 0, int32_t bottom = 0) {
    pic().fDrawingCrop = 1;
    pic().cropFromLeft = static_cast<uint32_t>(left);
    pic().cropFromRight = static_cast<uint32_t>(right);
    pic().cropFromTop = static_cast<uint32_t>(top);
    pic().cropFromBottom = static_cast<uint32_t>(bottom);
  }
};

// The picture's goal size is what its crops leave of it.
TEST_F(GraphicTest, DrawingCropsGiveThePicturesOwnSizeAndTheTwipsTakenOff) {
  struct Case {
    const char* name;
    int32_t left;
    int32_t right;
    uint32_t width;
    int32_t cropLeft;
    int32_t cropRight;
  };
  // The own width is the goal divided by the share the crops leave. A quarter off each side leaves
  // 1/2: 1440 / 0.5 = 2880, and each crop is 2880 / 4 = 720. With -1/2 and 1/4 the share is 1.25:
  // 1440 / 1.25 = 1152, with crops of -576 and 288. The last two rows leave 0 and -0.25, so the
  // goal stays the width and both crops become 0.
  const std::vector<Case> cases = {
      {"a quarter off each side", kQuarter, kQuarter, 2880, 720, 720},
      {"half added on one side, a quarter off the other", -kHalf, kQuarter, 1152, -576, 288},
      {"no crops", 0, 0, 1440, 0, 0},
      // Crops that leave nothing of the picture are not applied.
      {"half off each side", kHalf, kHalf, 1440, 0, 0},
      {"more than the whole", kOne, kQuarter, 1440, 0, 0},
  };
  for (const Case& c : cases) {
    pic() = W97PicInfo{.dxaGoal = 1440, .dyaGoal = 720, .mx = 1000, .my = 1000};
    DrawingCrops(c.left, c.right);
    const SOGraphicDesc graphic = Describe();
    EXPECT_EQ(graphic.dxaWidth, c.width) << c.name;
    EXPECT_EQ(graphic.dxaCropLeft, c.cropLeft) << c.name;
    EXPECT_EQ(graphic.dxaCropRight, c.cropRight) << c.name;
    // The vertical crops are 0 in each row, so horizontal crops must not touch the height.
    EXPECT_EQ(graphic.dyaHeight, 720u) << c.name;
    EXPECT_EQ(graphic.dxaShown, 1440) << c.name << ": the goal is what is shown";
  }
}

TEST_F(GraphicTest, CropsThatLeaveAlmostNothingGiveTheLargestSizeAndNoWrappedOne) {
  pic() = W97PicInfo{.dxaGoal = 65535, .dyaGoal = 100, .mx = 1000, .my = 1000};
  // This leaves 1/65536 of the width, so the own width would be 65535 x 65536 = 4294901760. That
  // exceeds INT32_MAX and is held there.
  DrawingCrops(kOne - 1, 0);
  const SOGraphicDesc graphic = Describe();
  EXPECT_EQ(graphic.dxaWidth, uint32_t{INT32_MAX});
  // The crop is nearly as large as the width and its field is signed, so a wrapped value would
  // show up as negative.
  EXPECT_GT(graphic.dxaCropLeft, 0);
}

TEST_F(GraphicTest, AScaleAbove3000ShowsADrawingPictureAtItsGoalButScalesAPicturesHeader) {
  // mx and my are in thousandths, so 4000 means four times. With drawing crops the limit works on
  // each axis by itself: mx is above 3000 and the width stays 1000, while my still doubles 500 to
  // 1000.
  pic() = W97PicInfo{.dxaGoal = 1000, .dyaGoal = 500, .mx = 4000, .my = 2000};
  DrawingCrops(kQuarter, 0);
  SOGraphicDesc graphic = Describe();
  EXPECT_EQ(graphic.dxaShown, 1000);
  EXPECT_EQ(graphic.dyaShown, 1000);

  // The new W97PicInfo replaces the one DrawingCrops marked, so the header's crops in twips apply
  // now, and the same mx of 4000 does scale.
  pic() = W97PicInfo{.dxaGoal = 1000, .dyaGoal = 500, .mx = 4000, .my = 2000, .dxaCropLeft = 100, .dyaCropTop = 50};
  graphic = Describe();
  EXPECT_EQ(graphic.dxaCropLeft, 100);
  EXPECT_EQ(graphic.dyaCropTop, 50);
  EXPECT_EQ(graphic.dxaShown, 3600) << "(1000 - 100) x 4";
  EXPECT_EQ(graphic.dyaShown, 900) << "(500 - 50) x 2";
}

TEST_F(GraphicTest, HeaderCropsThatLeaveNothingShowTheWholePicture) {
  // Left and right together take 600 + 600 = 1200 of 1000 twips, so both are dropped. The vertical
  // axis is judged separately and keeps its crop: 500 + 100 = 600.
  pic() = W97PicInfo{.dxaGoal = 1000,
                     .dyaGoal = 500,
                     .mx = 1000,
                     .my = 1000,
                     .dxaCropLeft = 600,
                     .dyaCropTop = -100,
                     .dxaCropRight = 600};
  const SOGraphicDesc graphic = Describe();
  EXPECT_EQ(graphic.dxaShown, 1000);
  EXPECT_EQ(graphic.dxaCropLeft, 0);
  EXPECT_EQ(graphic.dxaCropRight, 0);
  EXPECT_EQ(graphic.dyaCropTop, -100) << "a negative crop adds room";
  EXPECT_EQ(graphic.dyaShown, 600);
}

TEST_F(GraphicTest, TheFlagsSayWhatIsMissingAndWhereThePictureCameFrom) {
  // A goal of 0 on one axis is enough to mark the size as missing. The whole of grf2 is compared,
  // so a stray extra flag fails too.
  pic() = W97PicInfo{.dxaGoal = 0, .dyaGoal = 500, .mx = 1000, .my = 1000};
  EXPECT_EQ(Describe().grf2, uint32_t{Graphic2SizeMissing | Graphic2Always});
  pic() = W97PicInfo{.dxaGoal = 10, .dyaGoal = 10, .mx = 1000, .my = 1000};
  SOGraphicDesc graphic = Describe(FilterIdSupport);
  EXPECT_EQ(graphic.grf2, uint32_t{Graphic2SupportFilter | Graphic2Always});
  EXPECT_EQ(graphic.wType, uint32_t{GraphicTypeSupportFilter});
  graphic = Describe(FilterIdDib);
  EXPECT_EQ(graphic.wType, uint32_t{GraphicTypeDrawingDib});
  EXPECT_EQ(graphic.grf, uint32_t{GraphicPlaced});
}

TEST_F(GraphicTest, OnlyASolidFillWithAColourOfItsOwnFillsThePicture) {
  struct Case {
    bool fType;
    uint32_t type;
    bool fColor;
    uint32_t color;
    bool filled;
  };
  // The first row meets all the conditions; each later row breaks just one of them, so a failure
  // points to the check that was lost.
  const std::vector<Case> cases = {
      {true, 0, true, 0x0000FF, true},
      {false, 0, true, 0x0000FF, false},   // a colour without a type
      {true, 1, true, 0x0000FF, false},    // a pattern
      {true, 0, true, 0x08000001, false},  // a colour scheme's index
  };
  for (const Case& c : cases) {
    pic() = W97PicInfo{.dxaGoal = 10,
                       .dyaGoal = 10,
                       .mx = 1000,
                       .my = 1000,
                       .fillColor = c.color,
                       .fillType = c.type,
                       .fFillType = c.fType,
                       .fFillColor = c.fColor};
    const SOGraphicDesc graphic = Describe();
    EXPECT_EQ((graphic.grf & GraphicSolidFill) != 0, c.filled) << c.color;
    // Without a solid fill the colour is expected to be 0, not the rejected colour left behind.
    EXPECT_EQ(graphic.cvFill, c.filled ? c.color : 0u) << c.color;
  }
}

// Four different widths make a swapped pair of sides visible. Each 8 in the low byte is one point,
// or 20 twips: 0x0118 holds 24, which is 3 points and a width of 60.
TEST_F(GraphicTest, EachBorderGoesToItsSide) {
  // Single lines of 1, 2, 3 and 4 points.
  pic() = W97PicInfo{.dxaGoal = 10,
                     .dyaGoal = 10,
                     .mx = 1000,
                     .my = 1000,
                     .brcTop = 0x0108,
                     .brcLeft = 0x0110,
                     .brcRight = 0x0118,
                     .brcBottom = 0x0120};
  const SOGraphicDesc graphic = Describe();
  EXPECT_EQ(graphic.brcTop.width, 20u);
  EXPECT_EQ(graphic.brcLeft.width, 40u);
  EXPECT_EQ(graphic.brcRight.width, 60u);
  EXPECT_EQ(graphic.brcBottom.width, 80u);
}

}  // namespace
