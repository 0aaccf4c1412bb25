// A piece's property list longer than the filter's first work buffer (1,024 bytes): the buffer
// grows to hold it and the whole list applies, its last property included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text_fixture.h"

namespace {

// A list of `count` font sizes, 4 bytes each, the last of which is `last` half points.
std::vector<uint8_t> FontSizes(uint32_t count, uint16_t last) {
  std::vector<uint8_t> list;
  for (uint32_t i = 1; i < count; ++i) {
    const std::vector<uint8_t> size = SprmWord(sprmCHps, static_cast<uint16_t>(20 + i % 10));
    list.insert(list.end(), size.begin(), size.end());
  }
  const std::vector<uint8_t> size = SprmWord(sprmCHps, last);
  list.insert(list.end(), size.begin(), size.end());
  return list;
}

// The font sizes and text of the document's text.
std::string SizesAndText(const Doc& doc) {
  return Only(TextCalls(ReadThrough(doc).recorder), {"SOSetFontSize", "SOPutChar"}).Render();
}

TEST(LongPropertyLists, APiecesListLongerThanTheWorkBufferAppliesWhole) {
  for (const uint32_t count : {255u, 256u, 1000u}) {  // 1,020 bytes, 1,024 bytes and far beyond
    SCOPED_TRACE(count);
    const Doc doc =
        Doc().prc(FontSizes(count, 48)).text("Plain ").piece({.prm = ComplexPrm(0)}).text("big").paragraph();
    EXPECT_EQ(SizesAndText(doc), "SOPutChar \"Plain \"\nSOSetFontSize(48)\nSOPutChar \"big\"\n");
  }
}

}  // namespace
