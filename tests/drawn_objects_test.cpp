// Drawn objects at their anchors: the support filter's graphic of the shape, placed inline or in
// a frame whose placement, size and wrap come from the anchor, and whose line and distances come
// from the shape's own properties.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/support_context.h"
#include "objects/support_handoff.h"
#include "picture_fixture.h"
#include "properties/char_output.h"
#include "reader/drawn_objects.h"

namespace {

// The FSPA flags word: bx in bits 1-2, by in 3-4, wr in 5-7, wrk in 9-11, fRcaSimple bit 13.
constexpr uint16_t Fspa(uint16_t bx, uint16_t by, uint16_t wr, uint16_t wrk = 0) {
  // Nothing is masked, so an argument too large for its field would spill into the next one.
  // Fspa(1, 1, 2, 1) is 2 | 8 | 64 | 512, or 0x24A.
  return static_cast<uint16_t>(bx << 1 | by << 3 | wr << 5 | wrk << 9);
}
constexpr uint16_t kFRcaSimple = 0x2000;
// These values serve both bx and by; 0 stands for the margin and 3 for no anchor.
constexpr uint16_t kPage = 1;
constexpr uint16_t kText = 2;

struct Placed {
  std::vector<SOFrameDesc> frames;
  std::vector<SOGraphicDesc> graphics;
};

class DrawnObjectTest : public PictureTest {
 protected:
  // The story kind becomes part of the shape reference, so the tests start from a known one.
  DrawnObjectTest() { story().storyKind = StoryMain; }

  // Fills only the first entry and makes it the current one. Placing a shape moves iCur on, so
  // each Place needs a new Anchor before it. The arguments are edges, not sizes: the width is
  // xaRight - xaLeft.
  void Anchor(uint32_t spid, int32_t xaLeft, int32_t yaTop, int32_t xaRight, int32_t yaBottom, uint16_t grf) {
    W97SpaWindow& w = story().spaWindow;
    w.iCur = 0;
    w.cEntries = 5;
    w.rgSpid[0] = spid;
    w.rgXaLeft[0] = xaLeft;
    w.rgYaTop[0] = yaTop;
    w.rgXaRight[0] = xaRight;
    w.rgYaBottom[0] = yaBottom;
    w.rgGrf[0] = grf;
  }

  // The support filter's records; the shape of the anchor is the last one.
  void SupportRecords(std::vector<W97SfShapeRecord> records) {
    // The context gets a bare pointer, so the records must first move to the member that keeps
    // them alive. A later call replaces them and sets the pointer anew.
    records_ = std::move(records);
    proc()->supportCtx.pSfShapeRecords = records_.data();
    proc()->supportCtx.cSfShapeRecords = static_cast<uint16_t>(records_.size());
  }

  Placed Place() {
    // Earlier events are dropped, so the result and later looks at host_ cover this placement
    // alone.
    host_.events.clear();
    PlaceDrawnObject(proc());
    Placed placed;
    for (const Event& event : host_.Of("SODefineFrame")) {
      SOFrameDesc frame{};
      // The event holds the descriptor as raw bytes; copying them avoids reading a frame at an
      // address that may not be aligned for it.
      memcpy(&frame, event.record.data(), sizeof frame);
      placed.frames.push_back(frame);
    }
    placed.graphics = Graphics();
    return placed;
  }

  // Owns what pSfShapeRecords points to, and must not be resized without setting that pointer and
  // the count again.
  std::vector<W97SfShapeRecord> records_;
};

TEST_F(DrawnObjectTest, TheSupportFiltersGraphicGoesIntoAFrameOfItsOwn) {
  // The edges give a width of 1540 - 100 = 1440 and a height of 920 - 200 = 720, both checked
  // below in the frame and the graphic.
  Anchor(1025, 100, 200, 1540, 920, Fspa(kPage, kPage, 2, 1));
  SupportRecords({{.spid = 1025, .frameMode = DrawnWrapAround, .idHyperlink = SfNoHyperlink}});
  const Placed placed = Place();
  // The order matters: the frame must be defined before a tag can name it, and the graphic must
  // come between the begin and end tags to lie inside it.
  EXPECT_EQ(Recorder{.events = host_.events}.Calls(),
            (std::vector<std::string>{"SOBeginDescription", "SOSetAttribute", "SOSetAttribute", "SODefineFrame",
                                      "SOBeginTag", "SOPutGraphic", "SOEndTag"}));
  EXPECT_EQ(Locations(), "SOBeginDescription(0) -> 1\nSOSetAttribute(193,16384,1025,6)\nSOSetAttribute(194,0,0,0)\n");
  EXPECT_EQ(host_.Of("SODefineFrame")[0].args, (std::vector<uint32_t>{FrameDrawnObjectMask, FrameIdBase}));
  EXPECT_EQ(host_.Of("SOBeginTag")[0].args, (std::vector<uint32_t>{TagFrame, FrameIdBase}));
  // The end tag closes the innermost frame without naming its id, whereas a hyperlink's end tag
  // repeats the id.
  EXPECT_EQ(host_.Of("SOEndTag")[0].args, (std::vector<uint32_t>{TagFrame, TagInnermost}));
  EXPECT_EQ(proc()->resume.cFrames, 1u);

  const SOFrameDesc& frame = placed.frames.at(0);
  EXPECT_EQ(frame.kind, uint32_t{FrameDrawnObject});
  EXPECT_EQ(frame.verticalFlags, uint32_t{FrameRefPage});
  EXPECT_EQ(frame.horizontalFlags, uint32_t{FrameRefPage});
  EXPECT_EQ(frame.horizontalPosition, 100);
  EXPECT_EQ(frame.verticalPosition, 200);
  EXPECT_EQ(frame.verticalReference, uint32_t{FrameRefKindPage});
  // The anchor's wr of 2 gives the wrap around and its wrk of 1 the left side.
  EXPECT_EQ(frame.wrap, uint32_t{DrawnWrapAround | DrawnWrapLeftSide});
  EXPECT_EQ(frame.sizeFlags, uint32_t{FrameWidthExact | FrameHeightExact});
  EXPECT_EQ(frame.width, 1440u);
  EXPECT_EQ(frame.height, 720u);
  // The shape has no entry in escherCtx here, so the distances are the defaults: 180 twips, an
  // eighth of an inch, at the sides and none at the top.
  EXPECT_EQ(frame.distanceLeft, 180u);
  EXPECT_EQ(frame.distanceRight, 180u);
  EXPECT_EQ(frame.distanceTop, 0u);
  // The low part is the number of the support record counted from 1, not its index.
  EXPECT_EQ(frame.shapeReference, 1u | DrawnShapeOfMainStory);

  const SOGraphicDesc& graphic = placed.graphics.at(0);
  EXPECT_EQ(graphic.wType, uint32_t{GraphicTypeSupportFilter});
  EXPECT_EQ(graphic.dxaWidth, 1440u);
  EXPECT_EQ(graphic.dyaShown, 720);
  EXPECT_EQ(graphic.grf2, uint32_t{Graphic2DrawnObject});
  EXPECT_EQ(graphic.idGraphic, 1u);
  EXPECT_EQ(graphic.idObject, uint32_t{GraphicNoObject});
  EXPECT_EQ(graphic.brcTop.style, uint32_t{BorderStyleNone});
  EXPECT_EQ(story().spaWindow.iCur, 1u) << "the anchor is used up";
}

TEST_F(DrawnObjectTest, TheAnchorSaysWhereTheFrameIsMeasuredFromAndHowTextWraps) {
  struct Case {
    const char* name;
    uint16_t grf;
    uint16_t wTextFlow;
    uint32_t horizontal;
    uint32_t vertical;
    uint32_t reference;
    uint32_t wrap;
  };
  // With wr the wrap goes from top and bottom (1) through none (3) and tight (4) to through (5).
  // Vertical text changes what the same kText anchor refers to in both directions, and a bx or by
  // of 3 or a wrk of 5 adds no flag at all.
  const std::vector<Case> cases = {
      {"the margin", Fspa(0, 0, 1), 0, FrameRefMargin, FrameRefMargin, FrameRefKindPage, DrawnWrapTopBottom},
      {"the column and paragraph", Fspa(kText, kText, 3), 0, DrawnRefColumn, FrameRefParagraph, FrameRefKindParagraph,
       DrawnWrapNone},
      {"the column and paragraph of vertical text", Fspa(kText, kText, 4, 3), 1, FrameRefParagraph,
       DrawnRefParagraphVertical, 0, DrawnWrapTight | DrawnWrapLargestSide},
      {"no anchor, a side that is no side", Fspa(3, 3, 5, 5), 0, 0, 0, 0, DrawnWrapThrough},
  };
  for (const Case& c : cases) {
    // Set for every case, since the cases share one proc and the vertical text of one would
    // otherwise carry over to the next.
    proc()->resume.sep.wTextFlow = c.wTextFlow;
    Anchor(1025, 0, 0, 100, 100, c.grf);
    SupportRecords({{.spid = 1025, .frameMode = DrawnWrapNone}});
    const Placed placed = Place();
    ASSERT_EQ(placed.frames.size(), 1u) << c.name;
    EXPECT_EQ(placed.frames[0].horizontalFlags, c.horizontal) << c.name;
    EXPECT_EQ(placed.frames[0].verticalFlags, c.vertical) << c.name;
    EXPECT_EQ(placed.frames[0].verticalReference, c.reference) << c.name;
    // The record's frameMode is added to the anchor's wrap, and it is DrawnWrapNone in each case,
    // so that flag is part of every expected value.
    EXPECT_EQ(placed.frames[0].wrap, c.wrap | DrawnWrapNone) << c.name;
  }
}

TEST_F(DrawnObjectTest, AShapeWithoutSizeIsGivenTheSmallestOne) {
  // Opposite edges coincide, so both sizes are 50 - 50 = 0 and must be raised to 50.
  Anchor(1025, 50, 50, 50, 50, Fspa(0, 0, 0));
  SupportRecords({{.spid = 1025, .grf = SfShapeHostFlag, .frameMode = DrawnWrapAround, .fKeepsMinimum = 1}});
  const Placed placed = Place();
  EXPECT_EQ(placed.frames.at(0).sizeFlags, uint32_t{FrameWidthAuto | FrameHeightAtLeast});
  EXPECT_EQ(placed.graphics.at(0).dxaWidth, 50u);
  EXPECT_EQ(placed.graphics.at(0).dyaShown, 50);
  // The record has SfShapeHostFlag, which gives a shape with a real size Graphic2SupportFilter as
  // well.
  EXPECT_EQ(placed.graphics.at(0).grf2, uint32_t{Graphic2DrawnObject}) << "a raised size keeps the flag off";
}

TEST_F(DrawnObjectTest, NewerFilesTakeTheSupportFiltersPlacementAndASimpleAnchorThePage) {
  proc()->doc.nFibEffective = 194;
  // The anchor names the text and the record the margin, yet fRcaSimple overrides both and
  // everything is measured from the page.
  Anchor(1025, 0, 0, 100, 100, Fspa(kText, kText, 2) | kFRcaSimple);
  SupportRecords({{.spid = 1025, .frameMode = DrawnWrapAround, .horizontalFlags = FrameRefMargin}});
  Placed placed = Place();
  EXPECT_EQ(placed.frames.at(0).horizontalFlags, uint32_t{FrameRefPage});
  EXPECT_EQ(placed.frames.at(0).verticalFlags, uint32_t{FrameRefPage});
  EXPECT_EQ(placed.frames.at(0).verticalReference, uint32_t{FrameRefKindPage});

  // Without fRcaSimple the record, still the one set above, decides: its margin wins over the page
  // the anchor names.
  Anchor(1025, 0, 0, 100, 100, Fspa(kPage, kPage, 2));
  placed = Place();
  EXPECT_EQ(placed.frames.at(0).horizontalFlags, uint32_t{FrameRefMargin});
  Anchor(1025, 0, 0, 100, 100, Fspa(kPage, kPage, 2));
  // This value leaves the choice to the text flow, and horizontal text gives the column.
  SupportRecords({{.spid = 1025, .frameMode = DrawnWrapAround, .horizontalFlags = SfHorzByTextFlow}});
  placed = Place();
  EXPECT_EQ(placed.frames.at(0).horizontalFlags, uint32_t{DrawnRefColumn});
}

TEST_F(DrawnObjectTest, TheShapeReferenceCountsTheSupportRecordsAndSaysWhenTheShapeLiesApart) {
  for (const uint32_t kind : {uint32_t{StoryMain}, uint32_t{StoryHeaders}}) {
    story().storyKind = kind;
    Anchor(1028, 0, 0, 100, 100, Fspa(0, 0, 3));
    SupportRecords({{.spid = 1025}, {.spid = 1026}, {.spid = 1027}, {.spid = 1028, .frameMode = SfFrameApart}});
    const Placed placed = Place();
    // The fourth record gives 4, SfFrameApart adds 0x80000000 and the main story 0x00020000, so
    // the headers lack only the last of these.
    EXPECT_EQ(placed.frames.at(0).shapeReference, kind == StoryMain ? 0x80020004u : 0x80000004u);
  }
}

// Each anchor takes the first record that carries its shape id, also after the support filter
// has run again (it may rewrite its records at any step, as at a WordArt picture between two
// anchors).
TEST_F(DrawnObjectTest, AnAnchorTakesTheFirstRecordOfItsShapeAsTheRecordsStandNow) {
  W97SupportContext& ctx = proc()->supportCtx;
  // The support context is set up by hand as an open filter, because the test later calls a
  // support routine and closes the filter.
  proc()->doc.fSupportOpen = 1;
  memcpy(ctx.rgSoSaved, proc()->SoRoutines, sizeof ctx.rgSoSaved);
  ctx.pSfSelf = proc();
  const auto framed = [](uint32_t spid) { return W97SfShapeRecord{.spid = spid, .frameMode = DrawnWrapAround}; };
  // The ids 1025 and 1026 appear twice, at records 1 and 3 and at 2 and 5, so that taking the last
  // match would show.
  SupportRecords({framed(1025), framed(1026), framed(1025), framed(1027), framed(1026)});
  const auto shapeReferenceOf = [&](uint32_t spid) {
    Anchor(spid, 0, 0, 100, 100, Fspa(0, 0, 2));
    const Placed placed = Place();
    // The story flag is removed to leave the plain record number. As numbers start at 1, 0 is free
    // to mean that no frame was placed.
    return placed.frames.empty() ? 0u : placed.frames.at(0).shapeReference & ~uint32_t{DrawnShapeOfMainStory};
  };
  EXPECT_EQ(shapeReferenceOf(1025), 1u);
  EXPECT_EQ(shapeReferenceOf(1026), 2u);
  EXPECT_EQ(shapeReferenceOf(1027), 4u);
  EXPECT_EQ(shapeReferenceOf(1028), 0u) << "no record";

  // The step changes records 1 and 4 in place, so the ids become 1026, 1026, 1025, 1028, 1026. A
  // lookup remembered from before would now be wrong: 1026 moves from record 2 to 1, 1025 from 1
  // to 3, and 1027 is gone.
  ctx.rgpfnSupport[FASupportStep] = [](uint32_t, W97Proc* proc) {
    proc->supportCtx.pSfShapeRecords[0].spid = 1026;
    proc->supportCtx.pSfShapeRecords[3].spid = 1028;
    return int32_t{0};
  };
  int32_t result = 0;
  ASSERT_EQ(CallSupportRoutine(FASupportStep, &result, proc()), proc());
  EXPECT_EQ(shapeReferenceOf(1026), 1u);
  EXPECT_EQ(shapeReferenceOf(1025), 3u);
  EXPECT_EQ(shapeReferenceOf(1027), 0u);
  EXPECT_EQ(shapeReferenceOf(1028), 4u);
  CloseSupportFilter(proc());
}

TEST_F(DrawnObjectTest, AnInlineShapeIsPlacedWhereItsAnchorIsInsideItsHyperlink) {
  Anchor(1025, 0, 0, 100, 100, Fspa(0, 0, 0));
  // The mode SfInline decides that there is no frame, although the anchor carries a position and a
  // size; the hyperlink's tag then takes the place of the frame's around the graphic.
  SupportRecords({{.spid = 1025, .frameMode = SfInline, .idDescription = 9, .idHyperlink = 7}});
  const Placed placed = Place();
  EXPECT_TRUE(placed.frames.empty());
  EXPECT_EQ(Recorder{.events = host_.events}.Calls(),
            (std::vector<std::string>{"SOBeginDescription", "SOSetAttribute", "SOSetAttribute", "SOBeginTag",
                                      "SOPutGraphic", "SOEndTag"}));
  EXPECT_EQ(host_.Of("SOBeginTag")[0].args, (std::vector<uint32_t>{TagHyperlink, 7}));
  EXPECT_EQ(host_.Of("SOEndTag")[0].args, (std::vector<uint32_t>{TagHyperlink, 7}));
  EXPECT_EQ(placed.graphics.at(0).idDescription, 9u);
  EXPECT_EQ(placed.graphics.at(0).grf, uint32_t{GraphicHasDescription});
}

TEST_F(DrawnObjectTest, ADrawnShapeFramesItselfWithItsLineAndKeepsItsDistances) {
  W97ShapeEntry shape{.spid = 1025,
                      .lineColor = 0x0000FF,
                      .lineWidth = 20,
                      .fLineShape = 1,
                      .dyWrapDistTop = 1,
                      .dxWrapDistLeft = 2,
                      .dxWrapDistRight = 3,
                      .dyWrapDistBottom = 4};
  // The context only points at the local shape, so it must be reset before this test returns.
  proc()->doc.escherCtx.rgShape = &shape;
  proc()->doc.escherCtx.cShape = 1;
  Anchor(1025, 0, 0, 100, 100, Fspa(0, 0, 2));
  SupportRecords({{.spid = 1025, .frameMode = DrawnWrapAround}});
  const Placed placed = Place();
  // Reset before the first check that could end the test early, so that no later code finds a
  // pointer to the dead local.
  proc()->doc.escherCtx = W97EscherCtx{};
  const SOFrameDesc& frame = placed.frames.at(0);
  // The shape has one line, so all four sides of the frame get the same width and colour.
  for (const SOBorder& border : frame.borders) {
    EXPECT_EQ(border.width, 20u);
    EXPECT_EQ(border.color, 0x0000FFu) << "red";
    EXPECT_EQ(border.style, 0u);
  }
  // The four distances differ, so a mix-up of sides would show; they also replace the default of
  // 180.
  EXPECT_EQ(frame.distanceLeft, 2u);
  EXPECT_EQ(frame.distanceRight, 3u);
  EXPECT_EQ(frame.distanceTop, 1u);
  EXPECT_EQ(frame.distanceBottom, 4u);
}

TEST_F(DrawnObjectTest, TheSupportFiltersAnswersAndADeletedRevisionReachTheGraphic) {
  story().fDelRevRun = 1;
  story().chp.istd = 3;
  story().chp.fRMarkDel = 1;
  // The answer must reach the graphic as Graphic2SupportResult and then be cleared, or the next
  // shape would receive it too.
  proc()->supportCtx.wSfResult2 = 1;
  Anchor(1025, 0, 0, 100, 100, Fspa(0, 0, 2));
  SupportRecords({{.spid = 1025, .grf = SfShapeHostFlag, .frameMode = DrawnWrapAround}});
  const Placed placed = Place();
  EXPECT_EQ(placed.graphics.at(0).grf2, uint32_t{Graphic2DrawnObject | Graphic2SupportFilter | Graphic2SupportResult});
  EXPECT_EQ(proc()->supportCtx.wSfResult2, 0u) << "each answer is read once";
  EXPECT_NE(Locations().find("SOSetAttribute(95,20,3,1)"), std::string::npos) << Locations();
}

TEST_F(DrawnObjectTest, AShapeTheSupportFilterDidNotConvertIsDescribedButNotPlaced) {
  // The text box id names the anchored shape, and must be cleared even though no graphic is
  // placed.
  story().spidTxbx = 1025;
  Anchor(1025, 0, 0, 100, 100, Fspa(0, 0, 2));
  // The only record belongs to another shape, so the lookup for 1025 finds nothing.
  SupportRecords({{.spid = 1026}});
  Placed placed = Place();
  EXPECT_TRUE(placed.graphics.empty());
  EXPECT_EQ(Locations(), "SOBeginDescription(0) -> 1\nSOSetAttribute(193,16384,1025,6)\nSOSetAttribute(194,0,0,0)\n");
  EXPECT_EQ(story().spidTxbx, 0u);

  // A shape id of 0 stops earlier than a missing record does: not even the description is begun.
  Anchor(0, 0, 0, 100, 100, Fspa(0, 0, 2));
  placed = Place();
  EXPECT_TRUE(host_.events.empty()) << "an anchor without a shape";
}

}  // namespace
