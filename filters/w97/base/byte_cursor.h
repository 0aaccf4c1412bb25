// The one door for bytes of a document held in memory: a cursor that reads little-endian values
// forward through a span and cannot leave it. A read past the end yields 0 and marks the cursor
// as overrun, so a parser reads its fields and then checks once.
#pragma once

#include <cstdint>
#include <span>

class ByteCursor {
 public:
  explicit constexpr ByteCursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  constexpr uint8_t u8() { return static_cast<uint8_t>(Take(1)); }
  constexpr uint16_t u16() { return static_cast<uint16_t>(Take(2)); }
  constexpr uint32_t u32() { return static_cast<uint32_t>(Take(4)); }
  constexpr int16_t s16() { return static_cast<int16_t>(u16()); }
  constexpr int32_t s32() { return static_cast<int32_t>(u32()); }

  // Steps over count bytes; past the end it stops there and marks the overrun.
  constexpr void skip(uint32_t count) {
    if (count > remaining()) {
      position_ = static_cast<uint32_t>(bytes_.size());
      overran_ = true;
      return;
    }
    position_ += count;
  }

  // The next count bytes (fewer at the end, marking the overrun), and the cursor moves past them.
  constexpr std::span<const uint8_t> take(uint32_t count) {
    const uint32_t available = count <= remaining() ? count : remaining();
    const auto part = bytes_.subspan(position_, available);
    skip(count);
    return part;
  }

  constexpr uint32_t position() const { return position_; }
  constexpr uint32_t remaining() const { return static_cast<uint32_t>(bytes_.size()) - position_; }
  constexpr bool atEnd() const { return remaining() == 0; }
  constexpr bool overran() const { return overran_; }

 private:
  constexpr uint32_t Take(uint32_t width) {
    if (width > remaining()) {
      skip(width);
      return 0;
    }
    uint32_t value = 0;
    for (uint32_t i = 0; i < width; ++i) value |= uint32_t{bytes_[position_ + i]} << (8 * i);
    position_ += width;
    return value;
  }

  std::span<const uint8_t> bytes_;
  uint32_t position_ = 0;
  bool overran_ = false;
};
