// Embedded objects: the object's storage in "ObjectPool", named after its id, is described to the
// host as the object, and its presentation stream as the graphic's data; its picture-information
// stream gives the size and scale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/pictures.h"
#include "picture_fixture.h"
#include "support/drawing_builder.h"

namespace {

// The picture-information stream: 32-bit values, the borders 16-bit.
// A top border of a single line of one point.
RecordBytes PictureInformation(uint32_t dxaGoal, uint32_t dyaGoal, uint32_t mx, uint32_t my) {
  return Join({RecordBytes(20, 0),
               Le32(dxaGoal),
               Le32(dyaGoal),
               RecordBytes(16, 0),
               Le32(mx),
               Le32(my),
               RecordBytes(16, 0),
               {0x08, 0x01},
               RecordBytes(6, 0)});
}

class EmbeddedObjectTest : public PictureTest {
 protected:
  void PlaceObject(uint32_t id) {
    story().chp.fSpec = 1;
    story().picLocOle = id + 1;
    PicHandler(1, proc());
  }
};

TEST_F(EmbeddedObjectTest, TheMetafilePresentationIsThePictureAndTheStorageTheObject) {
  Add("ObjectPool/_000001234/\003PIC", PictureInformation(2000, 1000, 500, 1000));
  Add("ObjectPool/_000001234/\003META", RecordBytes(40, 0));
  Add("ObjectPool/_000001234/\003PICT", RecordBytes(40, 0));
  PlaceObject(1234);
  EXPECT_EQ(Locations(),
            "SORegisterString(0x14B00000,27) \"ObjectPool\\\\_000001234\\\\\\u0003META\" -> 1\n"
            "SOBeginDescription(0) -> 2\n"
            "SOSetAttribute(193,1,1,0)\n"
            "SOSetAttribute(193,8,8,0x7FFFFFF7)\n"
            "SOSetAttribute(194,0,0,0)\n"
            "SOBeginDescription(0) -> 3\n"
            "SORegisterString(0x14B00000,21) \"ObjectPool\\\\_000001234\" -> 4\n"
            "SOSetAttribute(193,1,4,0)\n"
            "SOSetAttribute(194,0,0,0)\n");
  const SOGraphicDesc graphic = Graphic();
  EXPECT_EQ(graphic.wType, uint32_t{GraphicTypeObjectMetafile});
  EXPECT_EQ(graphic.grfKind, uint32_t{GraphicKindPicture | GraphicKindObject});
  EXPECT_EQ(graphic.grf, uint32_t{GraphicPlaced});
  EXPECT_EQ(graphic.idGraphic, 2u);
  EXPECT_EQ(graphic.idObject, 3u);
  EXPECT_EQ(graphic.dxaWidth, 2000u);
  EXPECT_EQ(graphic.dxaShown, 1000) << "the object's own scale";
  EXPECT_EQ(graphic.brcTop.width, 20u);
}

TEST_F(EmbeddedObjectTest, APictPresentationIsTheWholeStream) {
  Add("ObjectPool/_000000007/\003PIC", PictureInformation(100, 100, 1000, 1000));
  Add("ObjectPool/_000000007/\003PICT", RecordBytes(40, 0));
  PlaceObject(7);
  EXPECT_NE(Locations().find("SOSetAttribute(193,8,0,0x7FFFFFFF)"), std::string::npos) << Locations();
  EXPECT_EQ(Graphic().wType, uint32_t{GraphicTypeObjectPict});
}

TEST_F(EmbeddedObjectTest, TheStorageIsNamedAfterTheIdWithTheNameThatExists) {
  struct Case {
    uint32_t id;
    const char* stored;     // the storage in the file; null: none
    const char* described;  // the storage the host is given
  };
  const std::vector<Case> cases = {
      {1234, "_000001234", "ObjectPool\\\\_000001234"},
      {2500000000u, "_2500000000", "ObjectPool\\\\_2500000000"},
      // Some writers do not pad the name.
      {60575120, "_60575120", "ObjectPool\\\\_60575120"},
      {60575121, nullptr, "ObjectPool\\\\_060575121"},
  };
  for (const Case& c : cases) {
    host_ = Recorder{};
    if (c.stored != nullptr) Add(std::string("ObjectPool/") + c.stored + "/\003PIC", PictureInformation(1, 1, 1, 1));
    PlaceObject(c.id);
    EXPECT_NE(Locations().find(std::string("\"") + c.described + "\""), std::string::npos) << Locations();
  }
}

TEST_F(EmbeddedObjectTest, AnObjectWithoutItsStorageIsStillPlacedAtFullScale) {
  story().pic.dxaGoal = 300;
  PlaceObject(99);
  EXPECT_EQ(Locations(),
            "SOBeginDescription(0) -> 1\nSORegisterString(0x14B00000,21) \"ObjectPool\\\\_000000099\" -> 2\n"
            "SOSetAttribute(193,1,2,0)\nSOSetAttribute(194,0,0,0)\n");
  const SOGraphicDesc graphic = Graphic();
  EXPECT_EQ(graphic.wType, uint32_t{GraphicTypeByData});
  EXPECT_EQ(graphic.idGraphic, 0u);
  EXPECT_EQ(graphic.idObject, 1u);
  EXPECT_EQ(graphic.dxaShown, 300) << "scale 1000";
}

// An object without a presentation of its own may have a picture in "Data" that shows it.
TEST_F(EmbeddedObjectTest, AnObjectShownByAPictureInDataSaysSo) {
  Add("ObjectPool/_000000005/\003PIC", PictureInformation(100, 100, 1000, 1000));
  Add("Data", PictureEntry({.mm = 99}, RecordBytes(12, 0)));
  story().picLocSpec = 1;
  PlaceObject(5);
  const SOGraphicDesc graphic = Graphic();
  EXPECT_EQ(graphic.grf, uint32_t{GraphicObjectWithPicture | GraphicPlaced});
  EXPECT_NE(graphic.idGraphic, 0u);
  EXPECT_NE(Locations().find("SOSetAttribute(193,8,68,12)"), std::string::npos) << Locations();
}

}  // namespace
