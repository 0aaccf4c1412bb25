// The stand-in support-filter service: its drawing support filter steps through the anchor tables
// of the main and header stories, leaving one shape record per anchored shape, and answers a
// WordArt request with the shape's id. It keeps its state in the instance block it is given.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/char_stream.h"
#include "base/support_context.h"
#include "support/drawing_builder.h"
#include "support/memory_file.h"
#include "support/raw_instance.h"
#include "w97filter/support_filter.h"

namespace {

struct Fspa {
  uint32_t spid;
  uint16_t grf;  // bx in bits 1-2, wr in bits 5-7
};

constexpr uint16_t FspaFlags(uint16_t bx, uint16_t wr) { return static_cast<uint16_t>(bx << 1 | wr << 5); }

// An anchor table: CP[n + 1], then n FSPAs of 26 bytes.
RecordBytes AnchorTable(const std::vector<Fspa>& anchors) {
  RecordBytes table;
  for (uint32_t i = 0; i <= anchors.size(); ++i) table = Join({table, Le32(10 * i)});
  for (const Fspa& anchor : anchors) {
    table = Join({table,
                  Le32(anchor.spid),
                  RecordBytes(16, 0),
                  {static_cast<uint8_t>(anchor.grf & 0xFF), static_cast<uint8_t>(anchor.grf >> 8)},
                  Le32(0)});
  }
  return table;
}

class SupportServiceTest : public ::testing::Test {
 protected:
  SupportServiceTest() {
    ctx().hSupportFilter = FAOpenSupportFilter(nullptr, FASupportFilterDrawing, ctx().rgpfnSupport, &ctx().wSfOpenOut1,
                                               &ctx().wSfOpenOut2);
    ctx().pSfSelf = in_.proc;
  }
  ~SupportServiceTest() override {
    Call(FASupportClose);
    EXPECT_EQ(ctx().pSfShapeRecords, nullptr) << "close frees the records";
    FACloseSupportFilter(ctx().hSupportFilter);
    if (second_ != nullptr) VwCharToBlock(second_);
    if (secondFile_ != nullptr) FreeMemoryFile(secondFile_);
  }

  W97SupportContext& ctx() { return in_.proc->supportCtx; }
  int32_t Call(FASupportSlot slot) {
    const int32_t result = ctx().rgpfnSupport[slot](FASupportCallWord, in_.proc);
    EXPECT_EQ(FASwitchFilterContext(ctx().sfSwitchArea, ctx().rgSoSaved), in_.proc);
    return result;
  }

  // The table stream with the two anchor tables, as section start hands it over.
  void HandOver(const RecordBytes& main, const RecordBytes& header, uint32_t lcbMainExtra = 0) {
    tableBytes_ = Join({RecordBytes(16, 0), main, header});
    in_.SetTableStream(tableBytes_);
    ctx().hSfStream = in_.doc().hTableStream;
    ctx().fcSfPlcspaMom = 16;
    ctx().lcbSfPlcspaMom = static_cast<uint32_t>(main.size()) + lcbMainExtra;
    ctx().fcSfPlcspaHdr = header.empty() ? 0 : 16 + static_cast<uint32_t>(main.size());
    ctx().lcbSfPlcspaHdr = static_cast<uint32_t>(header.size());
    ctx().fcSfData = 0x400;  // the drawing group
    ctx().lcbSfData = 0x80;
    ASSERT_EQ(Call(FASupportStart), 0);
  }

  // The header pass: the header anchors are the data, on a second handle of the table stream.
  void StartHeaderPass() {
    secondFile_ = NewMemoryFile(tableBytes_);
    second_ = VwBlockToChar(secondFile_);
    ctx().hSfStream2 = second_;
    ctx().cchSfStreamName = 6;
    ctx().fcSfData = ctx().fcSfPlcspaHdr;
    ctx().lcbSfData = ctx().lcbSfPlcspaHdr;
  }

  std::vector<uint32_t> Spids() {
    std::vector<uint32_t> spids;
    for (uint32_t i = 0; i < ctx().cSfShapeRecords; ++i) spids.push_back(ctx().pSfShapeRecords[i].spid);
    return spids;
  }

  RawInstance in_;
  RecordBytes tableBytes_;
  FileObject* secondFile_ = nullptr;
  W97CharStream* second_ = nullptr;
};

TEST_F(SupportServiceTest, OffersTheDrawingSupportFilterAndNoOther) {
  EXPECT_EQ(ctx().wSfOpenOut2, 0);
  EXPECT_NE(ctx().rgpfnSupport[FASupportStart], nullptr);
  EXPECT_NE(ctx().rgpfnSupport[FASupportStep], nullptr);
  EXPECT_NE(ctx().rgpfnSupport[FASupportClose], nullptr);
  FASupportRoutine routines[FASupportRoutineSlots];
  uint16_t status = 0;
  uint16_t noFilter = 0;
  FAOpenSupportFilter(nullptr, 1655, routines, &status, &noFilter);
  EXPECT_NE(noFilter, 0);
}

TEST_F(SupportServiceTest, StepsLeaveOneRecordPerAnchorOfTheMainThenTheHeaderStory) {
  std::vector<Fspa> main;
  for (uint32_t i = 0; i < 10; ++i) main.push_back({1025 + i, FspaFlags(i % 4, i % 8)});
  HandOver(AnchorTable(main), AnchorTable({{2049, FspaFlags(1, 1)}, {2050, FspaFlags(0, 3)}}));
  EXPECT_EQ(Call(FASupportStep), 0) << "more to do";
  EXPECT_EQ(Call(FASupportStep), 1) << "finished";
  ASSERT_EQ(ctx().cSfShapeRecords, 10);
  const W97SfShapeRecord* records = ctx().pSfShapeRecords;
  // Every anchored shape floats: in a frame whose wrap it names, apart from the text when it has
  // none; its horizontal placement by its anchor.
  const uint32_t frameOfWr[8] = {DrawnWrapAround, DrawnWrapTopBottom, DrawnWrapAround, SfFrameApart,
                                 DrawnWrapTight,  DrawnWrapThrough,   SfFrameApart,    SfFrameApart};
  const uint16_t horizontalOfBx[4] = {FrameRefMargin, FrameRefPage, SfHorzByTextFlow, 0};
  for (uint32_t i = 0; i < 10; ++i) {
    EXPECT_EQ(records[i].spid, 1025 + i);
    EXPECT_EQ(records[i].frameMode, frameOfWr[i % 8]) << i;
    EXPECT_EQ(records[i].horizontalFlags, horizontalOfBx[i % 4]) << i;
    EXPECT_EQ(records[i].idHyperlink, SfNoHyperlink);
  }

  StartHeaderPass();
  EXPECT_EQ(Call(FASupportStep), 1);
  EXPECT_EQ(Spids(), (std::vector<uint32_t>{1025, 1026, 1027, 1028, 1029, 1030, 1031, 1032, 1033, 1034, 2049, 2050}));
  EXPECT_EQ(Call(FASupportStep), 1) << "a header pass run again adds nothing";
  EXPECT_EQ(ctx().cSfShapeRecords, 12);
}

TEST_F(SupportServiceTest, AnAnchorTableConvertsNoMoreAnchorsThanItsStreamHolds) {
  HandOver(AnchorTable({{1025, 0}, {1026, 0}}), {}, 0x7FFF0000);
  while (Call(FASupportStep) == 0) {
  }
  EXPECT_EQ(Spids(), (std::vector<uint32_t>{1025, 1026}));
}

TEST_F(SupportServiceTest, AWordArtRequestIsAnsweredWithTheShapesIdAndTheRequestIsDone) {
  HandOver(AnchorTable({{1025, 0}}), {});
  const RecordBytes wordArt = Container(kSpContainer, {Sp(1028), Opt({ComplexProp(0xC0, Utf16z(u"Caption"))})});
  FileObject* dataFile = NewMemoryFile(Join({RecordBytes(100, 0), wordArt}));
  W97CharStream* data = VwBlockToChar(dataFile);
  ctx().hSfStream = data;
  ctx().fcSfData = 100;
  ctx().lcbSfData = static_cast<uint32_t>(wordArt.size());
  ctx().grfSfRequest = SfRequestWordArt;
  Call(FASupportStep);
  EXPECT_EQ(ctx().idSfGraphic, 1028u);
  EXPECT_EQ(ctx().grfSfRequest, 0u);
  EXPECT_EQ(ctx().cSfShapeRecords, 0) << "no anchor was converted";
  VwCharToBlock(data);
  FreeMemoryFile(dataFile);
}

}  // namespace
