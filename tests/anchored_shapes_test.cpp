// Anchored shapes read through the module with the stand-in support filter, which leaves one
// record for each anchor, those of the main text first and then those of the headers. At each
// anchor the shape is looked up by its id twice: in those records, which give the frame its shape
// reference (the record's position + 1, with the main story's bit in the main text), and in the
// drawing layer's shape table, which gives a drawn shape's line as the frame's borders. Each
// look-up takes the first entry with the id, so every anchor of an id that several anchors or
// shapes share finds the same one, however the host reads.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "support/drawing_builder.h"
#include "text_fixture.h"
#include "w97filter/records.h"

namespace {

// Where the test puts the drawing layer's records in the table stream, beyond what the builder
// lays out there.
constexpr uint32_t kDrawingGroupAt = 0x3000;
constexpr uint32_t kMainAnchorsAt = 0x3800;
constexpr uint32_t kHeaderAnchorsAt = 0x3C00;
constexpr uint16_t kLineWidth = 0x1CB;  // EMUs
constexpr uint32_t kEmusPerTwip = 635;
constexpr uint16_t kSpgr = 0xF009;

// An anchor table with one anchor at every second CP from 0 on, one shape id each: the CPs and
// the CP after the last, then each FSPA (shape id, a rectangle of an inch by half an inch, flags
// that wrap text around it, no text box).
RecordBytes AnchorTable(const std::vector<uint32_t>& spids) {
  RecordBytes cps;
  RecordBytes fspas;
  for (uint32_t i = 0; i < spids.size(); ++i) {
    cps = Join({cps, Le32(2 * i)});
    fspas = Join({fspas, Le32(spids[i]), Le32(0), Le32(0), Le32(1440), Le32(720), {0, 0}, Le32(0)});
  }
  return Join({cps, Le32(2 * static_cast<uint32_t>(spids.size())), fspas});
}

struct Placement {
  uint32_t shapeReference;
  uint32_t borderWidth;
  bool operator==(const Placement&) const = default;
};

void PrintTo(const Placement& p, std::ostream* out) {
  *out << std::hex << "{0x" << p.shapeReference << ", " << std::dec << p.borderWidth << "}";
}

TEST(AnchoredShapes, EveryAnchorFindsTheFirstRecordAndShapeOfItsIdHoweverTheHostReads) {
  // The shape table in file order, with the line width of each drawn shape (twips); 1026 twice.
  const std::vector<std::pair<uint32_t, uint32_t>> shapes = {
      {1025, 10}, {1026, 20}, {1027, 30}, {1026, 40}, {1028, 50}};
  // More anchors than a window of the anchor table holds, ids repeated and some without a shape;
  // the header's first anchor shares its id with main-text anchors, whose records come first.
  const std::vector<uint32_t> mainSpids = {1025, 1026, 1027, 1026, 1028, 1029, 1025, 1027, 1028, 1026, 1025, 1030};
  const std::vector<uint32_t> headerSpids = {1027, 1031};

  std::vector<RecordBytes> shapeRecords = {
      Container(kSpContainer, {Record(kSpgr, 0, 1, RecordBytes(16, 0)), Sp(1024)})};
  for (const auto& [spid, width] : shapes)
    shapeRecords.push_back(Shape(spid, {Prop(kLineWidth, width * kEmusPerTwip)}));
  RecordBytes group;
  for (const RecordBytes& shape : shapeRecords) group = Join({group, shape});
  const RecordBytes drawing =
      Record(kDgContainer, 0, kContainer,
             Join({Dg(static_cast<int32_t>(shapeRecords.size())), Record(kSpgrContainer, 0, kContainer, group)}));
  const RecordBytes dgg = DrawingGroup({}, {drawing});
  const RecordBytes mainAnchors = AnchorTable(mainSpids);
  const RecordBytes headerAnchors = AnchorTable(headerSpids);

  Doc doc;
  doc.header(HeaderKind::OddHeader, "H D");
  for (size_t i = 0; i < mainSpids.size(); ++i) doc.text("x").paragraph();
  doc.patch("1Table", kDrawingGroupAt, dgg)
      .fibPair(FibPair::DggInfo, kDrawingGroupAt, static_cast<uint32_t>(dgg.size()))
      .patch("1Table", kMainAnchorsAt, mainAnchors)
      .fibPair(FibPair::PlcSpaMom, kMainAnchorsAt, static_cast<uint32_t>(mainAnchors.size()))
      .patch("1Table", kHeaderAnchorsAt, headerAnchors)
      .fibPair(FibPair::PlcSpaHdr, kHeaderAnchorsAt, static_cast<uint32_t>(headerAnchors.size()));

  // The header's anchors come with the header, before the main text.
  std::vector<uint32_t> records = mainSpids;
  records.insert(records.end(), headerSpids.begin(), headerSpids.end());
  const auto expectedOf = [&](uint32_t spid, bool fMain) {
    const auto record = std::find(records.begin(), records.end(), spid);
    const auto shape = std::find_if(shapes.begin(), shapes.end(), [&](const auto& s) { return s.first == spid; });
    return Placement{.shapeReference = static_cast<uint32_t>(record - records.begin() + 1) |
                                       (fMain ? uint32_t{DrawnShapeOfMainStory} : 0u),
                     .borderWidth = shape != shapes.end() ? shape->second : 0u};
  };
  std::vector<Placement> expected;
  expected.reserve(headerSpids.size() + mainSpids.size());
  for (uint32_t spid : headerSpids) expected.push_back(expectedOf(spid, false));
  for (uint32_t spid : mainSpids) expected.push_back(expectedOf(spid, true));

  const HostOptions stepwise{.answerBreak = [](uint32_t code) { return code == BreakParagraph ? 1u : 0u; },
                             .rereadAfterRestore = true};
  for (const HostOptions& options : {HostOptions{}, stepwise}) {
    SCOPED_TRACE(options.rereadAfterRestore ? "stepwise" : "straight through");
    std::vector<Placement> placed;
    for (const Event& e : TextCalls(ReadThrough(doc, options).recorder).Of("SODefineFrame")) {
      SOFrameDesc frame{};
      memcpy(&frame, e.record.data(), sizeof frame);
      placed.push_back({.shapeReference = frame.shapeReference, .borderWidth = frame.borders[0].width});
    }
    EXPECT_EQ(placed, expected);
  }
}

// The shapes whose graphics the host was told where to find, in order.
std::vector<uint32_t> ShapesPlaced(const Recorder& recorder) {
  constexpr uint32_t kSupportFilterGraphic = 16384;  // AttrLocation's kind for the support filter's graphic
  std::vector<uint32_t> spids;
  for (const Event& e : TextCalls(recorder).Of("SOSetAttribute")) {
    if (e.args[0] == AttrLocation && e.args[1] == kSupportFilterGraphic) spids.push_back(e.args[2]);
  }
  return spids;
}

TEST(AnchoredShapes, AnAnchorThatTheTableGivesBehindTheReadingIsPlacedWhereItStandsAlsoAfterAStop) {
  // The table's second anchor lies before its first, which stands at the start of the second
  // paragraph: the reading places the second where it stands once it has placed the first. A host
  // that stops at the first paragraph's end stops right after the first shape.
  const RecordBytes cps = Join({Le32(4), Le32(1), Le32(12)});
  const RecordBytes fspas = Join({Le32(1025),
                                  Le32(0),
                                  Le32(0),
                                  Le32(1440),
                                  Le32(720),
                                  {0, 0},
                                  Le32(0),
                                  Le32(1026),
                                  Le32(0),
                                  Le32(0),
                                  Le32(1440),
                                  Le32(720),
                                  {0, 0},
                                  Le32(0)});
  const RecordBytes anchors = Join({cps, fspas});
  const RecordBytes dgg = DrawingGroup({}, {});
  Doc doc = Doc().text("one").paragraph().text("two").paragraph().text("six").paragraph();
  doc.patch("1Table", kDrawingGroupAt, dgg)
      .fibPair(FibPair::DggInfo, kDrawingGroupAt, static_cast<uint32_t>(dgg.size()))
      .patch("1Table", kMainAnchorsAt, anchors)
      .fibPair(FibPair::PlcSpaMom, kMainAnchorsAt, static_cast<uint32_t>(anchors.size()));
  const HostOptions stepwise{.answerBreak = [](uint32_t code) { return code == BreakParagraph ? 1u : 0u; }};
  for (const HostOptions& options : {HostOptions{}, stepwise}) {
    SCOPED_TRACE(options.answerBreak ? "stepwise" : "straight through");
    EXPECT_EQ(ShapesPlaced(ReadThrough(doc, options).recorder), (std::vector<uint32_t>{1025, 1026}));
  }
}

// The graphic records the host received, word for word.
std::vector<std::vector<uint32_t>> GraphicsPlaced(const Recorder& recorder) {
  std::vector<std::vector<uint32_t>> graphics;
  for (const Event& e : TextCalls(recorder).Of("SOPutGraphic")) graphics.push_back(e.record);
  return graphics;
}

TEST(AnchoredShapes, AnAnchorsSizeServesItsShapeAloneAlsoWithoutAStopAfterIt) {
  // A shape anchored in the first paragraph, and in the third an embedded object whose storage
  // the document lacks, so that nothing gives the object a size: it must not take the shape's,
  // which a read call that resumes between the two does not know.
  const RecordBytes cps = Join({Le32(0), Le32(1)});
  const RecordBytes fspa = Join({Le32(1025), Le32(0), Le32(0), Le32(1440), Le32(720), {0, 0}, Le32(0)});
  const RecordBytes anchors = Join({cps, fspa});
  const RecordBytes dgg = DrawingGroup({}, {});
  Doc doc = Doc()
                .text("shape")
                .paragraph()
                .text("between")
                .paragraph()
                .special(0x01, Join({Sprm(sprmCFOle2, {1}), SprmLong(sprmCPicLocation, 99)}))
                .paragraph();
  doc.patch("1Table", kDrawingGroupAt, dgg)
      .fibPair(FibPair::DggInfo, kDrawingGroupAt, static_cast<uint32_t>(dgg.size()))
      .patch("1Table", kMainAnchorsAt, anchors)
      .fibPair(FibPair::PlcSpaMom, kMainAnchorsAt, static_cast<uint32_t>(anchors.size()));
  const std::vector<std::vector<uint32_t>> straight = GraphicsPlaced(ReadThrough(doc).recorder);
  ASSERT_EQ(straight.size(), 2u) << "the shape's and the object's";
  const HostOptions stepwise{.answerBreak = [](uint32_t code) { return code == BreakParagraph ? 1u : 0u; }};
  EXPECT_EQ(GraphicsPlaced(ReadThrough(doc, stepwise).recorder), straight);
}

}  // namespace
