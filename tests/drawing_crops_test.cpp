// A drawing-layer picture's own crops and fill, from the shape's property table, as the graphic
// record gives them to the host: the crops are fractions of the picture, so the uncropped size
// grows to keep the part shown at the picture's goal size.
#include <gtest/gtest.h>

#include <cstdint>

#include "objects/pictures.h"
#include "picture_fixture.h"
#include "support/drawing_builder.h"

namespace {

// Shape property ids: the picture store entry, the four crops (signed 16.16 fractions), the fill
// type (0 solid) and the fill colour (0x00BBGGRR).
enum : uint16_t {
  kPib = 0x4104,
  kCropFromTop = 0x100,
  kCropFromBottom = 0x101,
  kCropFromLeft = 0x102,
  kCropFromRight = 0x103,
  kFillType = 0x180,
  kFillColor = 0x181,
};
constexpr uint32_t kQuarter = 0x4000;
constexpr uint32_t kHalf = 0x8000;
constexpr uint32_t kFillSolid = 0;
constexpr uint32_t kFillPattern = 1;
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kSolidFillBit = 0x20;  // grf: cvFill holds the fill colour

class DrawingCropTest : public PictureTest {
 protected:
  // An inline picture of one inch square whose shape has the given properties and a PNG in its
  // picture store entry; the graphic the host receives for it.
  SOGraphicDesc Place(std::vector<ShapeProp> props) {
    props.insert(props.begin(), Prop(kPib, 1));
    Add("Data",
        PictureEntry({.dxaGoal = 1440, .dyaGoal = 1440},
                     Join({Shape(1025, props), Bse(BitmapBlip(kBlipPng, kPngInstance, RecordBytes(10, 0xAB)))})));
    story().chp.fSpec = 1;
    story().picLocSpec = 1;  // the header at 0 of "Data"
    PicHandler(1, proc());
    return Graphic();
  }
};

TEST_F(DrawingCropTest, CropsAreFractionsOfTheUncroppedPicture) {
  const SOGraphicDesc graphic = Place({Prop(kCropFromLeft, kQuarter), Prop(kCropFromRight, kQuarter),
                                       Prop(kCropFromTop, kHalf), Prop(kCropFromBottom, 0)});
  // Half the width is cropped away, so the whole picture is twice the 1440 twips shown.
  EXPECT_EQ(graphic.dxaWidth, 2880u);
  EXPECT_EQ(graphic.dxaCropLeft, 720);
  EXPECT_EQ(graphic.dxaCropRight, 720);
  EXPECT_EQ(graphic.dyaHeight, 2880u);
  EXPECT_EQ(graphic.dyaCropTop, 1440);
  EXPECT_EQ(graphic.dyaCropBottom, 0);
  EXPECT_EQ(graphic.dxaShown, 1440) << "at full scale, the goal size";
  EXPECT_EQ(graphic.dyaShown, 1440);
}

TEST_F(DrawingCropTest, OnlyASolidFillGivesTheHostAFillColour) {
  const struct {
    const char* what;
    std::vector<ShapeProp> props;
    uint32_t cvFill;
  } cases[] = {
      {"solid", {Prop(kFillType, kFillSolid), Prop(kFillColor, kRed)}, kRed},
      {"a pattern", {Prop(kFillType, kFillPattern), Prop(kFillColor, kRed)}, 0},
      {"a colour without a fill type", {Prop(kFillColor, kRed)}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    host_.events.clear();
    const SOGraphicDesc graphic = Place(c.props);
    EXPECT_EQ(graphic.cvFill, c.cvFill);
    EXPECT_EQ(graphic.grf & kSolidFillBit, c.cvFill != 0 ? kSolidFillBit : 0u);
    EXPECT_EQ(graphic.dxaCropLeft, 0) << "no crops given";
  }
}

}  // namespace
