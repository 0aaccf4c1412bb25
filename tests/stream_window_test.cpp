// The bounded window onto a stream: its bounds, and the read budget that the windows over one
// stream may share. Expected values come from the file's bytes and the window's contract: a read
// past the window's end yields 0 and marks the overrun, which is no fault of the reading; a read
// that the budget refuses, or that the host cannot place or deliver inside the stream's stated
// size, also notes on the budget that the reading was cut short.
#include "base/stream_window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/char_stream.h"
#include "support/memory_file.h"

namespace {

constexpr uint32_t kFileBytes = 16;
constexpr uint64_t kAmple = 100;  // a budget that no case uses up

// 0xA0, 0xA1, ...: no byte is 0, so a value read is never mistaken for the 0 of an overrun.
std::vector<uint8_t> FileBytes() {
  std::vector<uint8_t> bytes(kFileBytes);
  for (uint32_t i = 0; i < kFileBytes; ++i) bytes[i] = static_cast<uint8_t>(0xA0 + i);
  return bytes;
}

struct StreamOverFile {
  FileObject* file = NewMemoryFile(FileBytes());
  W97CharStream* stream = VwBlockToChar(file);

  StreamOverFile() = default;
  ~StreamOverFile() {
    VwCharToBlock(stream);
    FreeMemoryFile(file);
  }
  StreamOverFile(const StreamOverFile&) = delete;
  StreamOverFile& operator=(const StreamOverFile&) = delete;
};

uint32_t Read(StreamWindow* window, uint32_t width) {
  switch (width) {
    case 1: return window->u8();
    case 2: return window->u16();
    default: return window->u32();
  }
}

TEST(StreamWindow, BudgetedReadsKeepToTheStreamAndTheBudget) {
  struct Setup {
    uint32_t cbStream;  // the size the window is told; the file holds kFileBytes
    uint64_t start;
    uint64_t budget;
    int failSeekAt;  // -1: the host refuses no seek
  };
  struct Outcome {
    bool overran;
    bool cutShort;
    uint64_t budgetLeft;
  };
  struct Case {
    const char* what;
    Setup setup;
    std::vector<uint32_t> widths;
    std::vector<uint32_t> values;
    Outcome outcome;
  };
  const Case cases[] = {
      {"in bounds", {kFileBytes, 0, kAmple, -1}, {1, 2, 4}, {0xA0, 0xA2A1, 0xA6A5A4A3}, {false, false, kAmple - 7}},
      // Running past the window's end is the document's end, no fault of the reading.
      {"past the end", {kFileBytes, 14, kAmple, -1}, {4, 1}, {0, 0}, {true, false, kAmple}},
      {"start beyond the end", {kFileBytes, 20, kAmple, -1}, {1}, {0}, {true, false, kAmple}},
      // A refusal uses the budget up, so that smaller reads after it fail too.
      {"budget too small", {kFileBytes, 0, 3, -1}, {2, 2, 1}, {0xA1A0, 0, 0}, {true, true, 0}},
      {"data ends inside the size", {kFileBytes + 4, 14, kAmple, -1}, {2, 4}, {0xAFAE, 0}, {true, true, kAmple - 6}},
      {"host refuses the seek", {kFileBytes, 8, kAmple, 0}, {1}, {0}, {true, true, kAmple - 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StreamOverFile s;
    FaultsOf(s.file).failSeekAt = c.setup.failSeekAt;
    ReadBudget budget{.cbLeft = c.setup.budget, .fCutShort = false};
    StreamWindow window = StreamWindow::Budgeted(s.stream, c.setup.cbStream, c.setup.start, &budget);
    std::vector<uint32_t> values;
    for (const uint32_t width : c.widths) values.push_back(Read(&window, width));
    EXPECT_EQ(values, c.values);
    EXPECT_EQ(window.overran(), c.outcome.overran);
    EXPECT_EQ(budget.fCutShort, c.outcome.cutShort);
    EXPECT_EQ(budget.cbLeft, c.outcome.budgetLeft);
  }
}

// Every window over the stream, and every part taken from one, draws on the same budget, strings
// included; once it has run out, no window reads.
TEST(StreamWindow, WindowsOverOneStreamShareTheirBudget) {
  StreamOverFile s;
  ReadBudget budget{.cbLeft = 10, .fCutShort = false};
  StreamWindow first = StreamWindow::Budgeted(s.stream, kFileBytes, 0, &budget);
  StreamWindow second = StreamWindow::Budgeted(s.stream, kFileBytes, 8, &budget);

  EXPECT_EQ(first.u32(), 0xA3A2A1A0u);
  StreamWindow name = second.part(0, 4);
  const W97WordString units = name.wordString(nullptr);
  ASSERT_EQ(units.cch, 2u);
  EXPECT_EQ(units.text[0], 0xA9A8);
  EXPECT_EQ(units.text[1], 0xABAA);
  free(units.block);
  EXPECT_EQ(budget.cbLeft, 2u);
  EXPECT_FALSE(budget.fCutShort);

  EXPECT_EQ(second.u32(), 0u);  // four more than the two left
  EXPECT_TRUE(budget.fCutShort);
  EXPECT_EQ(first.u8(), 0u);
  EXPECT_TRUE(first.overran());
}

// A window without a budget reads what the stream holds, and past its end only overruns.
TEST(StreamWindow, WindowWithoutABudgetStaysInsideItsBounds) {
  StreamOverFile s;
  StreamWindow window = StreamWindow::Over(s.stream, 12, 8);
  EXPECT_EQ(window.remaining(), 4u);  // cut to what the stream holds
  StreamWindow inner = window.take(6);
  EXPECT_TRUE(window.overran());
  EXPECT_EQ(inner.remaining(), 4u);
  EXPECT_EQ(inner.u16(), 0xADACu);
  EXPECT_EQ(inner.u32(), 0u);
  EXPECT_TRUE(inner.overran());
  EXPECT_EQ(inner.position(), kFileBytes);
}

}  // namespace
