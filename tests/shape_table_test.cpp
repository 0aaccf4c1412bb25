// The shape table built from the drawing group of the table stream: one entry per shape of the
// main and header drawings, with a picture shape's store entry and crops, and a drawn shape's line
// and distances from the text.
#include <gtest/gtest.h>

#include <vector>

#include "objects/shape_table.h"
#include "objects/spid_index.h"
#include "support/drawing_builder.h"
#include "support/raw_instance.h"
#include "w97filter/routines.h"

namespace {

// Where the drawing group lies in the table stream of these tests.
constexpr uint32_t kFcDgg = 32;
constexpr uint32_t kEmusPerTwip = 635;
constexpr uint16_t kSpgr = 0xF009;

RecordBytes Patriarch(uint32_t spid) {
  return Container(kSpContainer, {Record(kSpgr, 0, 1, RecordBytes(16, 0)), Sp(spid)});
}

RecordBytes Drawing(int32_t csp, std::initializer_list<RecordBytes> shapes, const RecordBytes& background = {}) {
  RecordBytes group = Container(kSpgrContainer, shapes);
  return Container(kDgContainer, {Dg(csp), group, background});
}

class ShapeTableTest : public ::testing::Test {
 protected:
  // Builds the table from a drawing group at kFcDgg; returns EscherParserInit's result.
  int32_t Build(const RecordBytes& drawingGroup, uint32_t lcbExtra = 0) {
    in_.SetTableStream(Join({RecordBytes(kFcDgg, 0), drawingGroup}));
    return EscherParserInit(&ctx(), in_.doc().hTableStream, kFcDgg,
                            static_cast<uint32_t>(drawingGroup.size()) + lcbExtra, in_.proc);
  }
  ~ShapeTableTest() override { EscherParserDeinit(&ctx(), in_.proc); }

  W97EscherCtx& ctx() { return in_.doc().escherCtx; }
  const W97ShapeEntry* Find(uint32_t spid) { return FindShapeEntry(spid, in_.proc); }
  std::vector<uint32_t> Spids() {
    std::vector<uint32_t> spids;
    for (uint32_t i = 0; i < ctx().cShape; ++i) spids.push_back(ctx().rgShape[i].spid);
    return spids;
  }

  RawInstance in_;
};

TEST_F(ShapeTableTest, TwoDrawingsGiveOneEntryPerShapeInFileOrder) {
  // Word counts a drawing's shapes without its background shape.
  const RecordBytes main = Drawing(3, {Patriarch(1024), Shape(1025), Shape(1026)}, Shape(1027));
  const RecordBytes header = Drawing(2, {Patriarch(2048), Shape(2049)});
  EXPECT_EQ(Build(DrawingGroup({}, {main, header})), 0);
  EXPECT_EQ(Spids(), (std::vector<uint32_t>{1024, 1025, 1026, 2048, 2049}));
  EXPECT_EQ(Find(1027), nullptr) << "beyond its drawing's count";
  EXPECT_EQ(Find(0), nullptr);
  EXPECT_NE(ctx().fcBStore, 0u);
}

// Text boxes and drawn objects look their shapes up by id: each finds the first entry in file
// order with the id, through the table's index or, when memory was short for one, by a search
// of the table as it stands.
TEST_F(ShapeTableTest, ALookUpFindsTheFirstShapeWithTheIdInFileOrder) {
  const RecordBytes main = Drawing(6, {Patriarch(1024), Shape(1030), Shape(1025), Shape(1030), Shape(7), Shape(1025)});
  const RecordBytes header = Drawing(2, {Patriarch(1024), Shape(2049)});
  EXPECT_EQ(Build(DrawingGroup({}, {main, header})), 0);
  ASSERT_EQ(Spids(), (std::vector<uint32_t>{1024, 1030, 1025, 1030, 7, 1025, 1024, 2049}));
  constexpr int kNone = -1;
  const std::pair<uint32_t, int> firsts[] = {{1024, 0}, {1030, 1},     {1025, 2},  {7, 4},
                                             {2049, 7}, {1026, kNone}, {0, kNone}, {UINT32_MAX, kNone}};
  for (const bool indexed : {true, false}) {
    if (!indexed) FreeSpidIndex(&ctx().spidIndex);
    for (const auto& [spid, first] : firsts) {
      EXPECT_EQ(Find(spid), first == kNone ? nullptr : &ctx().rgShape[first])
          << spid << (indexed ? " through the index" : " searched");
    }
  }
}

TEST_F(ShapeTableTest, APictureShapeKeepsItsStoreEntryAndCrops) {
  const std::vector<RecordBytes> store = {Bse(BitmapBlip(kBlipPng, kPngInstance, RecordBytes(5, 0))),
                                          Bse(BitmapBlip(kBlipPng, kPngInstance, RecordBytes(9, 0))),
                                          Bse(BitmapBlip(kBlipPng, kPngInstance, RecordBytes(3, 0)))};
  const RecordBytes drawing =
      Drawing(4, {Patriarch(1024), Shape(1025, {Prop(0x100, 0x4000), Prop(0x103, 0x8000), Prop(0x4104, 2)}),
                  Shape(1026, {Prop(0x4104, 4)}), Shape(1027, {ComplexProp(0x105, Utf16z(u"C:\\a.png"))})});
  const RecordBytes group = DrawingGroup(store, {drawing});
  EXPECT_EQ(Build(group), 0);

  // The store's body follows the drawing group container's header and its own.
  const uint32_t fcStore = kFcDgg + 2 * 8;
  const uint32_t fcSecondBseBody = fcStore + static_cast<uint32_t>(store[0].size()) + 8;
  const W97ShapeEntry* picture = Find(1025);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->wRecType, kOpt);
  EXPECT_EQ(picture->fcBse, fcSecondBseBody);
  EXPECT_EQ(picture->cropFromTop, 0x4000u);
  EXPECT_EQ(picture->cropFromRight, 0x8000u);
  EXPECT_EQ(picture->fLineShape, 0);
  EXPECT_EQ(ctx().fcBStore, fcStore);
  EXPECT_EQ(Find(1026)->fcBse, 0u) << "the store has no fourth entry";

  // A linked picture without a stored one: where its name lies.
  const W97ShapeEntry* linked = Find(1027);
  ASSERT_NE(linked, nullptr);
  EXPECT_EQ(linked->wRecType, kOpt);
  const RecordBytes name = Utf16z(u"C:\\a.png");
  EXPECT_EQ(linked->fcPibName, kFcDgg + group.size() - name.size()) << "the drawing ends with the name";
}

TEST_F(ShapeTableTest, ADrawnShapeKeepsItsLineInTwipsAndItsColourAsTheHostTakesIt) {
  struct Case {
    const char* name;
    std::vector<ShapeProp> props;
    std::vector<ShapeProp> tertiary;  // the shape's tertiary property table, when it has one
    uint32_t lineWidth;
    uint32_t lineColor;
    uint32_t wrap[4];  // left, top, right, bottom
  };
  const std::vector<Case> cases = {
      {"a red line of one point",
       {Prop(0x1C0, 0x0000FF), Prop(0x1CB, 12700), Prop(0x1FF, 0x80008)},
       {},
       20,
       0x0000FF,
       {180, 0, 180, 0}},
      {"no line", {Prop(0x1C0, 0x0000FF), Prop(0x1CB, 12700), Prop(0x1FF, 0x80000)}, {}, 0, 0x0000FF, {180, 0, 180, 0}},
      // A line boolean word whose bit 19 is clear does not give the line flag (bit 3).
      {"a line word that does not give the line",
       {Prop(0x1C0, 0x0000FF), Prop(0x1CB, 12700), Prop(0x1FF, 0x0)},
       {},
       20,
       0x0000FF,
       {180, 0, 180, 0}},
      {"a tertiary line word that gives other flags only",
       {Prop(0x1C0, 0x0000FF), Prop(0x1CB, 12700), Prop(0x1FF, 0xE000E)},
       {Prop(0x1FF, 0xC00000)},
       20,
       0x0000FF,
       {180, 0, 180, 0}},
      {"a tertiary line word that turns the line off",
       {Prop(0x1C0, 0x0000FF), Prop(0x1CB, 12700), Prop(0x1FF, 0x80008)},
       {Prop(0x1FF, 0x80000)},
       0,
       0x0000FF,
       {180, 0, 180, 0}},
      {"a colour scheme's index is drawn black",
       {Prop(0x1C0, 0x08000001), Prop(0x1CB, 6350)},
       {},
       10,
       0,
       {180, 0, 180, 0}},
      {"distances from the text",
       {Prop(0x384, 10 * kEmusPerTwip), Prop(0x385, 20 * kEmusPerTwip), Prop(0x386, 30 * kEmusPerTwip),
        Prop(0x387, 40 * kEmusPerTwip)},
       {},
       0,
       0,
       {10, 20, 30, 40}},
  };
  for (const Case& c : cases) {
    const RecordBytes shape1025 =
        c.tertiary.empty() ? Shape(1025, c.props)
                           : Container(kSpContainer, {Sp(1025), Opt(c.props), Opt(c.tertiary, kTertiaryOpt)});
    Build(DrawingGroup({}, {Drawing(2, {Patriarch(1024), shape1025})}));
    const W97ShapeEntry* shape = Find(1025);
    ASSERT_NE(shape, nullptr) << c.name;
    EXPECT_EQ(shape->fLineShape, 1) << c.name;
    EXPECT_EQ(shape->lineWidth, c.lineWidth) << c.name;
    EXPECT_EQ(shape->lineColor, c.lineColor) << c.name;
    EXPECT_EQ(shape->dxWrapDistLeft, c.wrap[0]) << c.name;
    EXPECT_EQ(shape->dyWrapDistTop, c.wrap[1]) << c.name;
    EXPECT_EQ(shape->dxWrapDistRight, c.wrap[2]) << c.name;
    EXPECT_EQ(shape->dyWrapDistBottom, c.wrap[3]) << c.name;
    EscherParserDeinit(&ctx(), in_.proc);
    ctx() = W97EscherCtx{};
  }
}

TEST_F(ShapeTableTest, ATextBoxKeepsItsTextIdAndTextFlowFromEveryPropertyTable) {
  const RecordBytes textBox =
      Container(kSpContainer, {Sp(1025), Opt({Prop(0x088, 3)}), Opt({Prop(0x385, 635 * 7)}, kTertiaryOpt),
                               Record(kClientTextbox, 0, 0, Le32(0x00010000))});
  Build(DrawingGroup({}, {Drawing(2, {Patriarch(1024), textBox})}));
  const W97ShapeEntry* shape = Find(1025);
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->wRecType, kClientTextbox);
  EXPECT_EQ(shape->fcBse, 0x00010000u);
  EXPECT_EQ(shape->txflTextFlow, 3);
  EXPECT_EQ(shape->dyWrapDistTop, 7u);
}

TEST_F(ShapeTableTest, AShapeCountIsTakenOnlyAsFarAsTheDrawingCanHoldIt) {
  Build(DrawingGroup({}, {Drawing(-3, {Patriarch(1024), Shape(1025), Shape(1026)})}));
  EXPECT_EQ(ctx().cShape, 3u) << "a negative count counts as its magnitude";

  EscherParserDeinit(&ctx(), in_.proc);
  ctx() = W97EscherCtx{};
  EXPECT_EQ(Build(DrawingGroup({}, {Drawing(1000000, {Patriarch(1024), Shape(1025)})})), 0);
  EXPECT_EQ(ctx().cShape, 0u);
  EXPECT_EQ(ctx().pShapeAlloc, nullptr) << "nothing is allocated for a count the drawing cannot hold";
}

// Lengths and counts are the document's claims: the walk ends with the bytes that hold them,
// however deep groups nest or however long a record says it is.
TEST_F(ShapeTableTest, DamagedDrawingsAreReadNoFurtherThanTheirBytes) {
  RecordBytes nested = Shape(1026);
  for (int depth = 0; depth < 200; ++depth) nested = Container(kSpgrContainer, {nested});
  EXPECT_EQ(Build(DrawingGroup({}, {Drawing(2, {Shape(1025), nested})})), 0);
  EXPECT_NE(Find(1025), nullptr);
  EXPECT_EQ(Find(1026), nullptr) << "groups nested deeper than any document are not entered";

  EscherParserDeinit(&ctx(), in_.proc);
  ctx() = W97EscherCtx{};
  RecordBytes cut = DrawingGroup({}, {Drawing(2, {Patriarch(1024), Shape(1025, {Prop(0x1CB, 635)})})});
  cut[cut.size() - 10] = 0xFF;  // the property table's length, far past the drawing
  cut.resize(cut.size() - 3);
  EXPECT_EQ(Build(cut, 0x7FFFFF00), 0);
  EXPECT_EQ(Spids(), (std::vector<uint32_t>{1024, 1025}));
}

}  // namespace
