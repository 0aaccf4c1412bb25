// The host side's one UTF-8 encoder and its surrogate rule, at the edges of each form: what the
// dump tool writes and what the tests compare rests on them.
#include "host/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Utf8, EachCodePointTakesTheShortestFormOfItsRange) {
  const struct {
    char32_t c;
    std::vector<unsigned char> bytes;
  } cases[] = {
      {0x0000, {0x00}},
      {0x007F, {0x7F}},
      {0x0080, {0xC2, 0x80}},
      {0x07FF, {0xDF, 0xBF}},
      {0x0800, {0xE0, 0xA0, 0x80}},
      {0x20AC, {0xE2, 0x82, 0xAC}},  // the euro sign
      {0xFFFF, {0xEF, 0xBF, 0xBF}},
      {0x10000, {0xF0, 0x90, 0x80, 0x80}},
      {0x10FFFF, {0xF4, 0x8F, 0xBF, 0xBF}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<uint32_t>(c.c));
    std::string out = "x";
    AppendUtf8(c.c, &out);
    EXPECT_EQ(out, "x" + std::string(c.bytes.begin(), c.bytes.end())) << "appended after what was there";
  }
}

TEST(Utf8, ASurrogatePairStandsForOneCodePointBeyondU0000FFFF) {
  EXPECT_EQ(JoinSurrogates(0xD800, 0xDC00), char32_t{0x10000});
  EXPECT_EQ(JoinSurrogates(0xD83D, 0xDE00), char32_t{0x1F600});
  EXPECT_EQ(JoinSurrogates(0xDBFF, 0xDFFF), char32_t{0x10FFFF});
  const struct {
    uint32_t unit;
    bool high;
    bool low;
  } units[] = {
      {0xD7FF, false, false}, {0xD800, true, false}, {0xDBFF, true, false},
      {0xDC00, false, true},  {0xDFFF, false, true}, {0xE000, false, false},
  };
  for (const auto& u : units) {
    EXPECT_EQ(IsHighSurrogate(u.unit), u.high) << std::hex << u.unit;
    EXPECT_EQ(IsLowSurrogate(u.unit), u.low) << std::hex << u.unit;
  }
}

}  // namespace
