// Character attributes as the host codes them: toggle bytes and underline kinds.
#pragma once

#include <array>
#include <cstdint>

#include "w97filter/callbacks.h"

// A toggle byte b (0 off, 1 on, 0x80 as in the style, 0x81 opposite of the style) is looked up
// at ((b >> 6) | (b & 1)) & 3.
inline constexpr std::array<uint8_t, 4> toggleToHost = {ToggleOff, ToggleOn, ToggleAsInStyle, ToggleOppositeOfStyle};

constexpr uint32_t ToggleValueOf(uint8_t b) { return toggleToHost[((b >> 6) | (b & 1)) & 3]; }

// The attribute codes of the underline kinds that the host distinguishes.
enum HostUnderline : uint16_t {
  UnderlineNoCode = 0,
  UnderlineSingle = 4,
  UnderlineDouble = 5,
  UnderlineWords = 13,
  UnderlineDotted = 14,
};

// Word's underline kinds 0 to 11: none, single, words only, double, dotted, and further kinds
// that the host numbers 41 to 46; kind 8 has no code.
inline constexpr std::array<uint16_t, 12> kulToHost = {
    UnderlineNoCode,
    UnderlineSingle,
    UnderlineWords,
    UnderlineDouble,
    UnderlineDotted,
    41,
    42,
    43,
    UnderlineNoCode,
    44,
    45,
    46,
};
