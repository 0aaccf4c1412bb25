// Small routines over bytes in memory: the big-endian readers of the drawing layer, and the
// lead-byte test of the double-byte character sets.
#include <array>
#include <cstdint>
#include <span>

#include "base/char_stream.h"
#include "w97filter/vocabulary.h"

namespace {

struct ByteRange {
  uint8_t first;  // inclusive
  uint8_t last;   // inclusive
};

// The code pages whose characters may take two bytes, and the bytes that begin such a character.
struct LeadBytes {
  uint32_t codePage;
  std::array<ByteRange, 3> ranges;
  uint8_t cRanges;
};

constexpr std::array<LeadBytes, 4> kLeadBytes{{
    {.codePage = 932, .ranges = {{{129, 159}, {224, 252}}}, .cRanges = 2},              // Japanese
    {.codePage = 936, .ranges = {{{161, 169}, {176, 247}}}, .cRanges = 2},              // Simplified Chinese
    {.codePage = 949, .ranges = {{{161, 172}, {176, 200}, {202, 253}}}, .cRanges = 3},  // Korean
    {.codePage = 950, .ranges = {{{161, 198}, {201, 249}}}, .cRanges = 2},              // Traditional Chinese
}};

bool InRanges(std::span<const ByteRange> ranges, uint16_t byte) {
  for (const ByteRange& range : ranges) {
    if (byte >= range.first && byte <= range.last) return true;
  }
  return false;
}

}  // namespace

uint16_t GetWord(const uint8_t* address, W97Proc*) { return static_cast<uint16_t>(address[0] << 8 | address[1]); }

uint32_t GetLong(const uint8_t* address, W97Proc*) {
  return static_cast<uint32_t>(address[0]) << 24 | static_cast<uint32_t>(address[1]) << 16 |
         static_cast<uint32_t>(address[2]) << 8 | address[3];
}

bool IsLeadByte(uint32_t charset, uint16_t byte) {
  for (const LeadBytes& set : kLeadBytes) {
    if (CharsetDbcs(set.codePage) == charset) return InRanges(std::span(set.ranges).first(set.cRanges), byte);
  }
  return false;
}
