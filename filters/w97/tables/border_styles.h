// Word's border types (brcType) as the host's border styles, and the factor by which each type's
// line width grows: a double or triple line is drawn with two or three lines of the given width.
#pragma once

#include <array>
#include <cstdint>

inline constexpr uint16_t kHostBorderNone = 1;

inline constexpr std::array<uint16_t, 26> brcTypeToHostStyle = {
    kHostBorderNone,  // 0 none
    0,                // 1 single
    8,                // 2 thick
    2,                // 3 double
    2,                // 4
    4,                // 5 hairline
    32,               // 6 dotted
    128,              // 7 dashed, large gap
    256,              // 8 dot dash
    512,              // 9 dot dot dash
    2,                // 10 triple
    2048,             // 11 thin-thick, small gap
    1024,             // 12 thick-thin, small gap
    4096,             // 13 thin-thick-thin, small gap
    2048,             // 14 thin-thick, medium gap
    1024,             // 15 thick-thin, medium gap
    4096,             // 16 thin-thick-thin, medium gap
    2048,             // 17 thin-thick, large gap
    1024,             // 18 thick-thin, large gap
    4096,             // 19 thin-thick-thin, large gap
    0,                // 20 wave
    2,                // 21 double wave
    128,              // 22 dashed, small gap
    256,              // 23 dash dot stroked
    16,               // 24 emboss 3D
    16,               // 25 engrave 3D
};

inline constexpr std::array<uint16_t, 26> brcTypeWidthFactor = {
    1, 1, 2, 3, 3, 1, 1, 1, 1, 1, 3, 2, 2, 3, 2, 2, 3, 2, 2, 3, 1, 3, 1, 1, 2, 2,
};

static_assert(brcTypeToHostStyle.size() == brcTypeWidthFactor.size());

// A border type beyond the tables is drawn as a single line.
inline constexpr uint8_t kBrcTypeSingle = 1;
