// The merge flags of table cells as the host receives them in each cell record: horizontal
// ranges, and vertical runs that start in one row and go on in the rows below.
#include <gtest/gtest.h>

#include <vector>

#include "text_fixture.h"

namespace {

// The merge word of each cell record, in the order the cells went out.
std::vector<uint32_t> MergeFlagsOf(const Doc& doc) {
  constexpr size_t kMergeWord = 5;  // after size, kind, the two half gaps and the width
  std::vector<uint32_t> flags;
  for (const Event& e : TextCalls(ReadThrough(doc).recorder).Of("SOPutTableCell"))
    flags.push_back(e.record.at(kMergeWord));
  return flags;
}

// A row of two cells 1000 twips wide with the given TC80 flag bytes.
std::vector<uint8_t> Row(uint8_t first, uint8_t second) {
  return RowDefinition({0, 1000, 2000}, {{.rgf = first}, {.rgf = second}});
}

TEST(CellMerges, AVerticalRunStartsInOneRowAndGoesOnInTheRowsBelow) {
  // TC80 flags: 0x20 merged with the cell above, 0x60 the first of a vertical run, 0x40 alone
  // neither; 0x01 and 0x02 a horizontal range.
  const Doc doc = Doc()
                      .cell("a")
                      .cell("b")
                      .rowEnd(Row(0x60, 0x40))
                      .cell("")
                      .cell("c")
                      .rowEnd(Row(0x20, 0x00))
                      .cell("d")
                      .cell("")
                      .rowEnd(Row(0x21, 0x22))
                      .text("after")
                      .paragraph();
  // The host's merge bits: 0x1 merged with the cell before, 0x2 a horizontal range starts here
  // or goes on, 0x4 merged with the cell above, 0x8 the first of a vertical range.
  EXPECT_EQ(MergeFlagsOf(doc), (std::vector<uint32_t>{0x8, 0,  //
                                                      0x4, 0,  //
                                                      // a horizontal range whose cells both go on from the row above
                                                      0x2 | 0x4, 0x1 | 0x4}));
}

}  // namespace
