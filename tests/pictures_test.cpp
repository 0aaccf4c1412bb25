// Picture characters: where a picture's bytes lie, as the host is told, and the graphic that
// places it. The picture header (PIC) in "Data" says how the picture is stored: as raw data after
// the header, as a shape of the drawing layer with its picture in a picture store entry (BSE), or
// as a linked file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "base/support_context.h"
#include "objects/pictures.h"
#include "picture_fixture.h"
#include "properties/sprm_codes.h"
#include "structure/field_types.h"
#include "support/doc_builder.h"
#include "support/drawing_builder.h"
#include "support/module_host.h"
#include "w97filter/routines.h"
#include "w97filter/support_filter.h"

namespace {

constexpr uint32_t kPicBytes = 68;
constexpr uint32_t kHeaderBytes = 8;
constexpr size_t kRecordLengthOffset = 4;  // in a record's header, after its version, instance and type
constexpr uint32_t kBseFixedBytes = 36;
constexpr uint32_t kBlipIdBytes = 16;
constexpr uint32_t kTagByte = 1;
constexpr uint32_t kMetafileHeaderBytes = 34;  // size, bounds, size shown, data length, two flags

// Where the picture's own bytes begin in an entry made of the header, the shape and a BSE whose
// BLIP has headerBytes before its data.
uint32_t BlipDataOffset(const RecordBytes& shape, uint32_t headerBytes) {
  return kPicBytes + static_cast<uint32_t>(shape.size()) + kHeaderBytes + kBseFixedBytes + kHeaderBytes + headerBytes;
}

const RecordBytes kTenBytes(10, 0xAB);

class PicHandlerTest : public PictureTest {
 protected:
  // A picture character whose run locates its header at fc of "Data".
  void PlacePicture(uint32_t fc) {
    story().chp.fSpec = 1;
    story().picLocSpec = fc + 1;
    PicHandler(1, proc());
  }
};

TEST_F(PicHandlerTest, RawPictureDataIsTheRangeAfterItsHeader) {
  const RecordBytes metafile =
      PictureEntry({.mm = 99, .dxaGoal = 2000, .dyaGoal = 1000, .mx = 500, .my = 2000}, RecordBytes(100, 0x11));
  const RecordBytes bitmap = PictureEntry({.mm = 101}, RecordBytes(20, 0x22));
  Add("Data", Join({RecordBytes(16, 0), metafile, bitmap}));
  PlacePicture(16);
  PlacePicture(16 + static_cast<uint32_t>(metafile.size()));
  EXPECT_EQ(Locations(),
            "SOBeginDescription(0) -> 1\nSOSetAttribute(193,1,81,0)\nSOSetAttribute(193,8,84,100)\n"
            "SOSetAttribute(194,0,0,0)\n"
            "SOBeginDescription(0) -> 2\nSOSetAttribute(193,1,81,0)\nSOSetAttribute(193,8,252,20)\n"
            "SOSetAttribute(194,0,0,0)\n");
  const SOGraphicDesc graphic = Graphics().at(0);
  EXPECT_EQ(graphic.cb, 160u);
  EXPECT_EQ(graphic.grf, uint32_t{GraphicPlaced});
  EXPECT_EQ(graphic.grfKind, uint32_t{GraphicKindPicture});
  EXPECT_EQ(graphic.wType, uint32_t{GraphicTypeByData});
  EXPECT_EQ(graphic.idGraphic, 1u);
  EXPECT_EQ(graphic.idObject, uint32_t{GraphicNoObject});
  EXPECT_EQ(graphic.dxaWidth, 2000u);
  EXPECT_EQ(graphic.dxaShown, 1000) << "half scale";
  EXPECT_EQ(graphic.dyaShown, 2000) << "double scale";
  EXPECT_EQ(graphic.grf2, uint32_t{Graphic2Always});
  EXPECT_EQ(story().picLocSpec, 0u) << "the location is used up";
  EXPECT_EQ(story().pic.dxaGoal, 0) << "the picture information is cleared after the picture";
}

TEST_F(PicHandlerTest, AShortHeaderLeavesTheSizeAtOneInchSquareAtFullScale) {
  RecordBytes entry = PicHeader({.lcb = 40, .cbHeader = 8, .mm = 99, .dxaGoal = 0});
  entry.resize(40);
  Add("Data", entry);
  PlacePicture(0);
  EXPECT_EQ(Locations(),
            "SOBeginDescription(0) -> 1\nSOSetAttribute(193,1,81,0)\nSOSetAttribute(193,8,8,32)\n"
            "SOSetAttribute(194,0,0,0)\n");
  const SOGraphicDesc graphic = Graphic();
  EXPECT_EQ(graphic.dxaWidth, 1440u);
  EXPECT_EQ(graphic.dyaHeight, 1440u);
  EXPECT_EQ(graphic.dxaShown, 1440);
}

struct BlipCase {
  const char* name;
  RecordBytes blip;
  uint32_t headerBytes;     // before the data
  const char* lastElement;  // before the end of the description
  uint32_t wType;
};

TEST_F(PicHandlerTest, ADrawingPictureIsDescribedByItsBlipData) {
  const RecordBytes shape = Shape(1025, {Prop(0x4104, 1)});
  const std::vector<BlipCase> cases = {
      {"PNG", BitmapBlip(kBlipPng, kPngInstance, kTenBytes), kBlipIdBytes + kTagByte, "", GraphicTypeByData},
      {"JPEG with a second id", BitmapBlip(kBlipJpeg, kJpegInstance + 1, kTenBytes), 2 * kBlipIdBytes + kTagByte, "",
       GraphicTypeByData},
      {"CMYK JPEG", BitmapBlip(kBlipCmykJpeg, kCmykJpegInstance, kTenBytes), kBlipIdBytes + kTagByte, "",
       GraphicTypeByData},
      {"CMYK JPEG with a second id", BitmapBlip(kBlipCmykJpeg, kCmykJpegInstance + 1, kTenBytes),
       2 * kBlipIdBytes + kTagByte, "", GraphicTypeByData},
      {"DIB", BitmapBlip(kBlipDib, kDibInstance, kTenBytes), kBlipIdBytes + kTagByte, "", GraphicTypeDrawingDib},
      {"deflated EMF", MetafileBlip(kBlipEmf, kEmfInstance, 635, 635, 0, kTenBytes),
       kBlipIdBytes + kMetafileHeaderBytes, "SOSetAttribute(193,8192,1,0)\n", GraphicTypeByData},
      {"stored WMF", MetafileBlip(kBlipWmf, kWmfInstance, 635, 635, 0xFE, kTenBytes),
       kBlipIdBytes + kMetafileHeaderBytes, "", GraphicTypeByData},
  };
  for (const BlipCase& c : cases) {
    SCOPED_TRACE(c.name);
    host_.events.clear();
    Add("Data", PictureEntry({}, Join({shape, Bse(c.blip)})));
    PlacePicture(0);
    const uint32_t start = BlipDataOffset(shape, c.headerBytes);
    EXPECT_EQ(Locations(), "SOBeginDescription(0) -> " + std::to_string(host_.nextId - 1) +
                               "\nSOSetAttribute(193,1,81,0)\nSOSetAttribute(193,8," + std::to_string(start) +
                               ",10)\n" + c.lastElement + "SOSetAttribute(194,0,0,0)\n");
    EXPECT_EQ(Graphic().wType, c.wType);
  }
}

TEST_F(PicHandlerTest, APictTakesItsSizeFromItsMetafileHeader) {
  const RecordBytes blip = MetafileBlip(kBlipPict, kPictInstance, 914400, 457200, 0xFE, kTenBytes);
  Add("Data", PictureEntry({.dxaGoal = 100, .dyaGoal = 100}, Join({Shape(1025, {Prop(0x4104, 1)}), Bse(blip)})));
  PlacePicture(0);
  const SOGraphicDesc graphic = Graphic();
  EXPECT_EQ(graphic.dxaWidth, 1440u);
  EXPECT_EQ(graphic.dyaHeight, 720u);
}

// A shape container whose length runs past its own records, up to the end of the picture's entry
// or beyond it, takes the picture store entry after them into its body: the picture is still
// found there.
TEST_F(PicHandlerTest, AShapeContainerThatClaimsTooMuchKeepsItsPicture) {
  const RecordBytes shape = Shape(1025, {Prop(0x4104, 1)});
  const RecordBytes bse = Bse(BitmapBlip(kBlipPng, kPngInstance, kTenBytes));
  const auto cbBody = static_cast<uint32_t>(shape.size() - kHeaderBytes);
  for (const uint32_t cbClaimed : {cbBody + static_cast<uint32_t>(bse.size()), 0x7FFFFFF0u}) {
    SCOPED_TRACE(cbClaimed);
    host_ = Recorder{};
    RecordBytes claiming = shape;
    const RecordBytes length = Le32(cbClaimed);
    std::copy(length.begin(), length.end(), claiming.begin() + kRecordLengthOffset);
    Add("Data", PictureEntry({}, Join({claiming, bse})));
    PlacePicture(0);
    EXPECT_EQ(Locations(), "SOBeginDescription(0) -> 1\nSOSetAttribute(193,1,81,0)\nSOSetAttribute(193,8," +
                               std::to_string(BlipDataOffset(shape, kBlipIdBytes + kTagByte)) +
                               ",10)\nSOSetAttribute(194,0,0,0)\n");
    EXPECT_EQ(Graphics().size(), 1u);
  }
}

TEST_F(PicHandlerTest, ABlipOfAKindTheHostDoesNotReadPlacesNothing) {
  const RecordBytes tiff = BitmapBlip(0xF029, 0x6E4, kTenBytes);
  Add("Data", PictureEntry({}, Join({Shape(1025, {Prop(0x4104, 1)}), Bse(tiff)})));
  PlacePicture(0);
  EXPECT_EQ(Locations(), "");
  EXPECT_TRUE(Graphics().empty());
}

// The alternative text is the description property's data, which lies after the data of every
// complex property before it in the table.
TEST_F(PicHandlerTest, TheAlternativeTextIsFoundAfterTheOtherComplexProperties) {
  const RecordBytes shape =
      Container(kSpContainer,
                {Sp(1025), Opt({Prop(0x4104, 1), ComplexProp(0x105, Utf16z(u"0")), Prop(0x1FF, 0x80000),
                                ComplexProp(0x380, Utf16z(u"Picture 1")), ComplexProp(0x381, Utf16z(u"A red door"))})});
  Add("Data", PictureEntry({}, Join({shape, Bse(BitmapBlip(kBlipPng, kPngInstance, kTenBytes))})));
  PlacePicture(0);
  EXPECT_NE(Locations().find("SORegisterString(0x14B00000,10) \"A red door\" -> 2"), std::string::npos) << Locations();
  const SOGraphicDesc graphic = Graphic();
  EXPECT_EQ(graphic.grf, uint32_t{GraphicHasDescription | GraphicPlaced});
  EXPECT_EQ(graphic.idDescription, 2u);
}

TEST_F(PicHandlerTest, AShapeWithoutAPictureStoreEntryPlacesNothingUnlessItIsAnObject) {
  Add("Data", PictureEntry({}, Shape(1025, {ComplexProp(0x381, Utf16z(u"alt"))})));
  PlacePicture(0);
  EXPECT_EQ(Locations(), "SORegisterString(0x14B00000,3) \"alt\" -> 1\n")
      << "the description is registered even when nothing is placed";
  EXPECT_TRUE(Graphics().empty());

  host_.events.clear();
  story().picLocOle = 1235;
  PlacePicture(0);
  const SOGraphicDesc graphic = Graphic();
  EXPECT_EQ(graphic.idGraphic, 0u) << "a shape without a picture describes no data";
  EXPECT_NE(graphic.idObject, uint32_t{GraphicNoObject});
  EXPECT_EQ(graphic.grf & GraphicObjectWithPicture, 0u);
}

TEST_F(PicHandlerTest, IncludePictureWithTheLinkSwitchLinksTheNamedFile) {
  Add("Data", PictureEntry({.mm = 99}, kTenBytes));
  struct Case {
    std::u16string instruction;
    const char* locations;
  };
  const std::vector<Case> cases = {
      {u" INCLUDEPICTURE \"C:\\\\pics\\\\door one.png\" \\d ",
       "SOBeginDescription(0) -> 1\nSORegisterString(0x14B00000,20) \"C:\\\\pics\\\\door one.png\" -> 2\n"
       "SOSetAttribute(193,2,2,0)\nSOSetAttribute(194,0,0,0)\n"},
      {u"INCLUDEPICTURE door.png \\* MERGEFORMAT \\D",
       "SOBeginDescription(0) -> 1\nSORegisterString(0x14B00000,8) \"door.png\" -> 2\n"
       "SOSetAttribute(193,2,2,0)\nSOSetAttribute(194,0,0,0)\n"},
      // Without the switch the document keeps the picture, and its header says where.
      {u" INCLUDEPICTURE \"door.png\" \\* MERGEFORMAT ",
       "SOBeginDescription(0) -> 1\nSOSetAttribute(193,1,81,0)\nSOSetAttribute(193,8,68,10)\n"
       "SOSetAttribute(194,0,0,0)\n"},
      {u" INCLUDEPICTURE",
       "SOBeginDescription(0) -> 1\nSOSetAttribute(193,1,81,0)\nSOSetAttribute(193,8,68,10)\n"
       "SOSetAttribute(194,0,0,0)\n"},
  };
  for (const Case& c : cases) {
    host_ = Recorder{};
    story().fltCur = FieldIncludePicture;
    story().cchFldInstr = static_cast<uint16_t>(c.instruction.size());
    memcpy(story().rgchFldInstr, c.instruction.data(), c.instruction.size() * sizeof(char16_t));
    PlacePicture(0);
    EXPECT_EQ(Locations(), c.locations);
    EXPECT_EQ(Graphics().size(), 1u);
  }
}

TEST_F(PicHandlerTest, ALinkedPictureNamesItsFileAfterTheHeader) {
  // The header ends with a word that counts the linked picture's properties; the name's length
  // byte and its characters follow.
  const RecordBytes name = {9, 'd', 'o', 'o', 'r', '.', 'p', 'n', 'g', '!'};
  Add("Data", PictureEntry({.mm = 102}, name));
  PlacePicture(0);
  EXPECT_EQ(Locations(),
            "SOBeginDescription(0) -> 1\nSORegisterString(0x14B00000,9) \"door.png!\" -> 2\n"
            "SOSetAttribute(193,2,2,0)\nSOSetAttribute(194,0,0,0)\n");
}

TEST_F(PicHandlerTest, WithoutTheDataStreamOrAHeaderNothingIsPlaced) {
  PlacePicture(0);
  EXPECT_TRUE(host_.events.empty()) << "no \"Data\" stream";
  Add("Data", RecordBytes(80, 0));
  PlacePicture(4);
  EXPECT_TRUE(host_.events.empty()) << "a header whose lcb is 0";
}

TEST_F(PicHandlerTest, AFormFieldsDataIsNoPicture) {
  Add("Data", PictureEntry({.mm = 99}, kTenBytes));
  story().chp.fData = 1;
  story().picLocSpec = 1;
  PicHandler(1, proc());
  EXPECT_TRUE(host_.events.empty());
  EXPECT_EQ(story().picLocSpec, 1u) << "the form field reads its data from there";
}

// Lengths in the document are the document's claims: every range the host is given lies inside
// the stream, whatever the header, the BSE or the BLIP says.
TEST_F(PicHandlerTest, DamagedLengthsStayInsideTheStream) {
  RecordBytes raw = PicHeader({.lcb = 0x7FFFFFFF, .mm = 99});
  raw.resize(100);
  RecordBytes blip = BitmapBlip(kBlipPng, kPngInstance, kTenBytes);
  blip[4] = blip[5] = blip[6] = 0xFF;  // a body of 16 MB
  RecordBytes shape = PictureEntry({}, Join({Shape(1025, {Prop(0x4104, 1)}), Bse(blip)}));
  shape[0] = shape[1] = 0xFF;  // an lcb of 64 kB
  const RecordBytes metafile = MetafileBlip(kBlipEmf, kEmfInstance, 635, 635, 0, kTenBytes);
  RecordBytes emf = PictureEntry({}, Join({Shape(1026, {Prop(0x4104, 1)}), Bse(metafile)}));
  emf[emf.size() - 10 - 3] = 0x7F;  // a stored length far beyond the data
  const auto shapeAt = static_cast<uint32_t>(raw.size());
  const auto emfAt = static_cast<uint32_t>(raw.size() + shape.size());
  Add("Data", Join({raw, shape, emf}));
  const auto cbData = static_cast<uint32_t>(raw.size() + shape.size() + emf.size());

  for (uint32_t fc : {0u, shapeAt, emfAt}) PlacePicture(fc);
  const std::vector<Event> ranges = [&] {
    std::vector<Event> found;
    for (const Event& event : host_.Of("SOSetAttribute")) {
      if (event.args[0] == AttrLocation && event.args[1] == LocByteRange) found.push_back(event);
    }
    return found;
  }();
  ASSERT_EQ(ranges.size(), 3u);
  for (const Event& range : ranges) {
    EXPECT_LE(uint64_t{range.args[2]} + range.args[3], cbData) << range.args[2] << "+" << range.args[3];
  }
  EXPECT_EQ(ranges[0].args[3], cbData - kPicBytes) << "a raw picture runs to the stream's end";
  EXPECT_EQ(ranges[2].args[3], 10u) << "a metafile's data ends with its BLIP";
}

// Every picture character walks its shape's records, and any number of them may name one entry of
// "Data". Walked in full for each of them, a shape of many records, or of many full property
// tables, made a file of a few hundred kilobytes take tens of seconds; a picture's shape holds a
// few records and sets each property once, and walks bounded to that keep the read linear.
TEST(PicturesInTheText, ManyPictureCharactersOfOneLargeShapeAreReadInLinearTime) {
  constexpr int kPictures = 4000;
  constexpr int kFillerRecords = 16000;
  constexpr int kFullTables = 4;
  constexpr uint16_t kUnusedRecord = 0xF010;   // a shape's anchor record, which the walk passes over
  constexpr uint16_t kUnusedProperty = 0x7F;   // the shape's protection, which a picture does not use
  constexpr size_t kFullTableEntries = 0xFFF;  // a table's count is the record's 12-bit instance
  RecordBytes records;
  for (int i = 0; i < kFillerRecords; ++i) {
    const RecordBytes filler = Record(kUnusedRecord, 0, 0, {});
    records.insert(records.end(), filler.begin(), filler.end());
  }
  const std::vector<ShapeProp> fullTable(kFullTableEntries, Prop(kUnusedProperty, 0));
  RecordBytes tables;
  for (int i = 0; i < kFullTables; ++i) {
    const RecordBytes table = Opt(fullTable);
    tables.insert(tables.end(), table.begin(), table.end());
  }
  const RecordBytes png = Bse(BitmapBlip(kBlipPng, kPngInstance, kTenBytes));
  const struct {
    const char* what;
    RecordBytes shape;
  } cases[] = {
      {"many records", Container(kSpContainer, {Sp(1025), Opt({Prop(0x4104, 1)}), records})},
      {"many property tables", Container(kSpContainer, {Sp(1025), Opt({Prop(0x4104, 1)}), tables})},
  };
  const std::vector<uint8_t> picture =
      Join({{sprmCPicLocation & 0xFF, sprmCPicLocation >> 8}, Le32(0), {sprmCFSpec & 0xFF, sprmCFSpec >> 8, 1}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Doc doc;
    for (int i = 0; i < kPictures; ++i) doc.text("x").special(0x01, picture);
    const std::vector<uint8_t> bytes = doc.paragraph().stream("Data", PictureEntry({}, Join({c.shape, png}))).build();
    const auto start = std::chrono::steady_clock::now();
    const ReadOutcome read = ReadDocument(bytes);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(read.recorder.Of("SOPutGraphic").size(), size_t{kPictures}) << "each picture is still placed";
    EXPECT_LT(elapsed, std::chrono::seconds(5));
  }
}

// ---- WordArt and the drawing support filter ----

class WordArtTest : public PicHandlerTest {
 protected:
  WordArtTest() { Add("Data", PictureEntry({.dxaGoal = 1536, .dyaGoal = 768}, wordArt_)); }

  // The support filter open for the document, with the streams the section start handed it.
  void OpenSupportFilter() {
    W97SupportContext& ctx = proc()->supportCtx;
    uint16_t noFilter = 0;
    ctx.hSupportFilter =
        FAOpenSupportFilter(file_, FASupportFilterDrawing, ctx.rgpfnSupport, &ctx.wSfOpenOut1, &noFilter);
    ASSERT_EQ(noFilter, 0);
    ctx.pSfSelf = proc();
    memcpy(ctx.rgSoSaved, proc()->SoRoutines, sizeof ctx.rgSoSaved);
    ctx.hSfStream = tableStream_;
    ctx.hSfStream2 = wordDocument_;
    ctx.fcSfData = 0x1234;
    ctx.lcbSfData = 0x56;
    ctx.cchSfStreamName = 12;
    proc()->doc.fSupportOpen = 1;
  }

  const RecordBytes wordArt_ =
      Container(kSpContainer, {Sp(1028), Opt({ComplexProp(0xC0, Utf16z(u"Caption")), Prop(0x180, 7)})});
  W97CharStream* tableStream_ = reinterpret_cast<W97CharStream*>(&tableStreamStandIn_);
  W97CharStream* wordDocument_ = reinterpret_cast<W97CharStream*>(&wordDocumentStandIn_);
  uint64_t tableStreamStandIn_ = 0;
  uint64_t wordDocumentStandIn_ = 0;
};

TEST_F(WordArtTest, WithoutTheSupportFilterWordArtPlacesNothing) {
  PlacePicture(0);
  EXPECT_EQ(Locations(), "");
  EXPECT_TRUE(Graphics().empty());
}

TEST_F(WordArtTest, TheSupportFilterDrawsWordArtAndTheHandOffGetsItsStreamsBack) {
  OpenSupportFilter();
  PlacePicture(0);
  EXPECT_EQ(Locations(), "SOBeginDescription(0) -> 1\nSOSetAttribute(193,16384,1028,6)\nSOSetAttribute(194,0,0,0)\n")
      << "the support filter's graphic is the shape's";
  const SOGraphicDesc graphic = Graphic();
  EXPECT_EQ(graphic.wType, uint32_t{GraphicTypeSupportFilter});
  EXPECT_EQ(graphic.grf2, uint32_t{Graphic2SupportFilter | Graphic2Always});
  EXPECT_EQ(graphic.dxaWidth, 1536u);

  // "Data" is closed once the picture is placed: the hand-off must not keep it.
  const W97SupportContext& ctx = proc()->supportCtx;
  EXPECT_EQ(ctx.hSfStream, tableStream_);
  EXPECT_EQ(ctx.hSfStream2, wordDocument_);
  EXPECT_EQ(ctx.fcSfData, 0x1234u);
  EXPECT_EQ(ctx.lcbSfData, 0x56u);
  EXPECT_EQ(ctx.cchSfStreamName, 12u);
  EXPECT_EQ(ctx.grfSfRequest, 0u);
  // The support filter's area says where the WordArt's records end, and their length.
  uint32_t words[2];
  memcpy(words, proc()->SupportArea, sizeof words);
  EXPECT_EQ(words[1], wordArt_.size());
  EXPECT_EQ(words[0], kPicBytes + wordArt_.size());
}

// ---- Through the routine table ----

TEST(PicturesInTheText, APictureCharacterReachesTheHostAsItsDataRange) {
  const RecordBytes entry = PictureEntry({.mm = 99, .dxaGoal = 720, .dyaGoal = 360}, kTenBytes);
  const RecordBytes data = Join({RecordBytes(32, 0), entry});
  const std::vector<uint8_t> picture =
      Join({{sprmCPicLocation & 0xFF, sprmCPicLocation >> 8}, Le32(32), {sprmCFSpec & 0xFF, sprmCFSpec >> 8, 1}});
  const Doc doc = Doc().text("A").special(0x01, picture).text("B").paragraph().stream("Data", data);
  const ReadOutcome read = ReadDocument(doc.build());
  ASSERT_EQ(read.openResult, VwOpenOk);
  const Recorder& host = read.recorder;
  std::vector<Event> graphics = host.Of("SOPutGraphic");
  ASSERT_EQ(graphics.size(), 1u);
  SOGraphicDesc graphic{};
  memcpy(&graphic, graphics[0].record.data(), sizeof graphic);
  bool described = false;
  for (const Event& event : host.Of("SOSetAttribute")) {
    if (event.args == std::vector<uint32_t>{AttrLocation, LocByteRange, 32 + kPicBytes, 10}) described = true;
  }
  EXPECT_TRUE(described) << host.Render();
  EXPECT_EQ(graphic.dxaWidth, 720u);
  EXPECT_EQ(host.Text(), u"AB");
}

}  // namespace
