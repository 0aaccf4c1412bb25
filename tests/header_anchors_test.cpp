// Documents with a drawing layer whose header stories anchor shapes as well: once the support
// filter has converted the main text's anchors, it converts the header stories' anchors in a
// second series of steps, on a handle of the table stream of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/drawing_builder.h"
#include "text_fixture.h"

namespace {

// Where the test puts the drawing layer's records in the table stream, beyond what the builder
// lays out there.
constexpr uint32_t kDrawingGroupAt = 0x3000;
constexpr uint32_t kMainAnchorsAt = 0x3800;
constexpr uint32_t kHeaderAnchorsAt = 0x3900;
constexpr uint32_t kFspaBytes = 26;

// An anchor table of one shape: its CP and the CP after it, then the FSPA (shape id, the
// rectangle, flags, the text-box count).
RecordBytes OneAnchor(uint32_t spid) { return Join({Le32(0), Le32(1), Le32(spid), RecordBytes(kFspaBytes - 4, 0)}); }

Doc DrawingDocument(bool withHeaderAnchors) {
  const RecordBytes dgg = DrawingGroup({}, {});
  const RecordBytes main = OneAnchor(1025);
  const RecordBytes header = OneAnchor(2049);
  Doc doc = Doc().text("Body").paragraph().header(HeaderKind::OddHeader, "Head");
  doc.patch("1Table", kDrawingGroupAt, dgg)
      .fibPair(FibPair::DggInfo, kDrawingGroupAt, static_cast<uint32_t>(dgg.size()))
      .patch("1Table", kMainAnchorsAt, main)
      .fibPair(FibPair::PlcSpaMom, kMainAnchorsAt, static_cast<uint32_t>(main.size()));
  if (withHeaderAnchors) {
    doc.patch("1Table", kHeaderAnchorsAt, header)
        .fibPair(FibPair::PlcSpaHdr, kHeaderAnchorsAt, static_cast<uint32_t>(header.size()));
  }
  return doc;
}

// How often the filter opened the table stream on the host's file during the reading.
size_t TableStreamOpens(const HostedFilter& host, size_t from) {
  return static_cast<size_t>(std::count_if(host.opens.begin() + static_cast<std::ptrdiff_t>(from), host.opens.end(),
                                           [](const HostOpen& open) { return open.name == "1Table"; }));
}

TEST(HeaderAnchors, AreConvertedOnASecondTableHandleBeforeTheTextAndTheHandleIsClosed) {
  for (const bool withHeaderAnchors : {false, true}) {
    SCOPED_TRACE(withHeaderAnchors ? "with header anchors" : "main-text anchors only");
    HostedFilter host;
    ASSERT_EQ(host.Open(DrawingDocument(withHeaderAnchors).build()), VwOpenOk);
    EXPECT_EQ(host.Section(), 0);
    const size_t opensBeforeReading = host.opens.size();
    const size_t openBeforeReading = host.OpenChildren();
    host.recorder.events.clear();
    // The call that runs the support filter's steps reads no text.
    EXPECT_EQ(host.ReadOnce(), 0);
    EXPECT_EQ(host.recorder.Text(), u"");
    EXPECT_EQ(TableStreamOpens(host, opensBeforeReading), withHeaderAnchors ? 1u : 0u);
    EXPECT_EQ(host.OpenChildren(), openBeforeReading) << "the header pass's handle is closed again";
    const std::vector<int32_t> rest = host.Read();
    ASSERT_FALSE(rest.empty());
    EXPECT_EQ(rest.back(), VwReadEnd);
    EXPECT_NE(host.recorder.Text().find(u"Body"), std::u16string::npos);
    host.Close();
  }
}

// A host may stop the steps at any checkpoint: the next call goes on with the series it stopped,
// the header series included, and makes a step before its own checkpoints may end it. So even a
// host that stops at every checkpoint reaches the text, and both shapes come with the support
// filter's records, each in a frame of its own.
TEST(HeaderAnchors, BothSeriesGoOnWhereTheHostStoppedThem) {
  for (const uint32_t stopEvery : {1u, 2u, 3u}) {
    SCOPED_TRACE(stopEvery);
    HostedFilter host;
    uint32_t cCheckpoints = 0;
    host.recorder.answerBreak = [&](uint32_t code) {
      return code == BreakCheckpoint && ++cCheckpoints % stopEvery == 0 ? uint32_t{BreakAnswerStop} : 0u;
    };
    ASSERT_EQ(host.Open(DrawingDocument(true).build()), VwOpenOk);
    host.Section();
    const size_t openBeforeReading = host.OpenChildren();
    constexpr uint32_t kEnoughCalls = 20;
    const std::vector<int32_t> reads = host.Read(kEnoughCalls);
    ASSERT_FALSE(reads.empty());
    EXPECT_EQ(reads.back(), VwReadEnd);
    EXPECT_EQ(host.OpenChildren(), openBeforeReading) << "each header pass's handle is closed again";
    const Recorder placed = Where(TextCalls(host.recorder), [](const Event& e) {
      return e.call == "SOPutChar" || (e.call == "SOBeginTag" && e.args[0] == TagFrame) ||
             (e.call == "SOSetAttribute" && e.args[0] == AttrLocation);
    });
    EXPECT_EQ(placed.Render(),
              "SOSetAttribute(193,16384,2049,6)\nSOBeginTag(0xA0260000,0xA0000000)\nSOPutChar \"Head\"\n"
              "SOSetAttribute(193,16384,1025,6)\nSOBeginTag(0xA0260000,0xA0000001)\nSOPutChar \"Body\"\n");
    host.Close();
  }
}

}  // namespace
