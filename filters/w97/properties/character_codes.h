// Character attributes as the host codes them: toggle bytes and underline kinds.
#pragma once

#include <array>
#include <cstdint>

#include "w97filter/formatting.h"
#include "w97filter/vocabulary.h"

// A toggle byte b (0 off, 1 on, 0x80 as in the style, 0x81 opposite of the style) is looked up
// at ((b >> 6) | (b & 1)) & 3.
inline constexpr std::array<uint8_t, 4> toggleToHost = {ToggleOff, ToggleOn, ToggleAsInStyle, ToggleOppositeOfStyle};

constexpr uint32_t ToggleValueOf(uint8_t b) { return toggleToHost[((b >> 6) | (b & 1)) & 3]; }

// Word's underline kinds (CHP.kul). The first twelve have host codes; the heavy, long-dash and
// double-wave kinds that later writers added have none, and are folded onto a near kind when they
// are read.
enum Kul : uint8_t {
  KulNone = 0,
  KulSingle = 1,
  KulWordsOnly = 2,
  KulDouble = 3,
  KulDotted = 4,
  KulHidden = 5,
  KulThick = 6,
  KulDash = 7,
  KulDot = 8,
  KulDotDash = 9,
  KulDotDotDash = 10,
  KulWave = 11,
  KulDottedHeavy = 20,
  KulDashHeavy = 23,
  KulDotDashHeavy = 25,
  KulDotDotDashHeavy = 26,
  KulWaveHeavy = 27,
  KulDashLong = 39,
  KulWaveDouble = 43,
  KulDashLongHeavy = 55,
};

// Word's underline kinds KulNone to KulWave as the host's attribute codes; KulNone and KulDot have
// none. A run whose underline is removed switches the four main kinds off instead.
inline constexpr std::array<uint16_t, KulWave + 1> kulToHost = {
    CharNoAttribute,          // KulNone
    CharUnderlineSingle,      // KulSingle
    CharUnderlineWords,       // KulWordsOnly
    CharUnderlineDouble,      // KulDouble
    CharUnderlineDotted,      // KulDotted
    CharUnderlineHidden,      // KulHidden
    CharUnderlineThick,       // KulThick
    CharUnderlineDash,        // KulDash
    CharNoAttribute,          // KulDot
    CharUnderlineDotDash,     // KulDotDash
    CharUnderlineDotDotDash,  // KulDotDotDash
    CharUnderlineWave,        // KulWave
};
