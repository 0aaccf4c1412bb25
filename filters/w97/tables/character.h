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

// Word's underline kinds 0 to 11 as the host's attribute codes; kinds 0 and 8 have none. A run
// whose underline is removed switches the four main kinds off instead.
inline constexpr std::array<uint16_t, 12> kulToHost = {
    CharNoAttribute,          // 0 none
    CharUnderlineSingle,      // 1 single
    CharUnderlineWords,       // 2 words only
    CharUnderlineDouble,      // 3 double
    CharUnderlineDotted,      // 4 dotted
    CharUnderlineHidden,      // 5 hidden
    CharUnderlineThick,       // 6 thick
    CharUnderlineDash,        // 7 dash
    CharNoAttribute,          // 8
    CharUnderlineDotDash,     // 9 dot dash
    CharUnderlineDotDotDash,  // 10 dot dot dash
    CharUnderlineWave,        // 11 wave
};
