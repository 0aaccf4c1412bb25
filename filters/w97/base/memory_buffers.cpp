// Small routines over bytes in memory: the big-endian readers of the drawing layer, and the
// exported text helpers that hosts call on buffers of their own (byte swapping, zero stripping,
// and the lead-byte test of the double-byte character sets).
#include <array>
#include <cstdint>
#include <span>

#include "base/char_stream.h"
#include "w97filter/routines.h"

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

extern "C" W97_EXPORT uint16_t FUFlipWordBytes(uint8_t* buffer, uint16_t length, uint32_t) {
  // A final odd byte has no partner and stays.
  for (uint32_t i = 0; i + 1 < length; i += 2) {
    const uint8_t first = buffer[i];
    buffer[i] = buffer[i + 1];
    buffer[i + 1] = first;
  }
  return length;
}

extern "C" W97_EXPORT uint16_t FUStripStringZeros(uint8_t* buffer, uint16_t length, uint32_t) {
  uint16_t kept = 0;
  for (uint16_t i = 0; i < length; ++i) {
    if (buffer[i] != 0) buffer[kept++] = buffer[i];
  }
  return kept;
}

extern "C" W97_EXPORT uint16_t LeadByte(uint32_t charset, uint16_t byte) {
  for (const LeadBytes& set : kLeadBytes) {
    if (CharsetDbcs(set.codePage) == charset) {
      return InRanges(std::span(set.ranges).first(set.cRanges), byte) ? 1 : 0;
    }
  }
  return 0;
}
