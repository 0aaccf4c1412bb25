// A record of the document read whole into memory (the header, the document settings) whose
// fields lie at fixed offsets. Its parsers read every field through it and never index the bytes
// themselves, so that the bounds are checked here and nowhere else.
#pragma once

#include <cstdint>
#include <span>

struct RecordBytes {
  std::span<const uint8_t> bytes;  // what was read; a shorter record lacks the later fields

  // A field that lies past the bytes read counts as 0: the format defines a record shorter than
  // the version that added a field as one whose field is 0.
  bool holds(uint64_t offset, uint64_t width) const { return offset + width <= bytes.size(); }

  uint8_t u8(uint32_t offset) const { return holds(offset, 1) ? bytes[offset] : 0; }
  uint16_t u16(uint32_t offset) const {
    if (!holds(offset, 2)) return 0;
    return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
  }
  uint32_t u32(uint32_t offset) const {
    if (!holds(offset, 4)) return 0;
    return uint32_t{u16(offset)} | uint32_t{u16(offset + 2)} << 16;
  }

  // The part of the record that starts at offset, empty when the record ends before it.
  RecordBytes from(uint32_t offset) const {
    return holds(offset, 0) ? RecordBytes{bytes.subspan(offset)} : RecordBytes{};
  }
};
