// Word's border types (brcType) as the host's border styles, and the factor by which each type's
// line width grows: a double or triple line is drawn with two or three lines of the given width.
#pragma once

#include <array>
#include <cstdint>

#include "w97filter/formatting.h"

inline constexpr std::array<uint16_t, 26> brcTypeToHostStyle = {
    BorderStyleNone,           // 0 none
    BorderStyleSingle,         // 1 single
    BorderStyleThick,          // 2 thick
    BorderStyleDouble,         // 3 double
    BorderStyleDouble,         // 4
    BorderStyleHairline,       // 5 hairline
    BorderStyleDotted,         // 6 dotted
    BorderStyleDashed,         // 7 dashed, large gap
    BorderStyleDotDash,        // 8 dot dash
    BorderStyleDotDotDash,     // 9 dot dot dash
    BorderStyleDouble,         // 10 triple
    BorderStyleThinThick,      // 11 thin-thick, small gap
    BorderStyleThickThin,      // 12 thick-thin, small gap
    BorderStyleThinThickThin,  // 13 thin-thick-thin, small gap
    BorderStyleThinThick,      // 14 thin-thick, medium gap
    BorderStyleThickThin,      // 15 thick-thin, medium gap
    BorderStyleThinThickThin,  // 16 thin-thick-thin, medium gap
    BorderStyleThinThick,      // 17 thin-thick, large gap
    BorderStyleThickThin,      // 18 thick-thin, large gap
    BorderStyleThinThickThin,  // 19 thin-thick-thin, large gap
    BorderStyleSingle,         // 20 wave
    BorderStyleDouble,         // 21 double wave
    BorderStyleDashed,         // 22 dashed, small gap
    BorderStyleDotDash,        // 23 dash dot stroked
    BorderStyle3D,             // 24 emboss 3D
    BorderStyle3D,             // 25 engrave 3D
};

inline constexpr std::array<uint16_t, 26> brcTypeWidthFactor = {
    1, 1, 2, 3, 3, 1, 1, 1, 1, 1, 3, 2, 2, 3, 2, 2, 3, 2, 2, 3, 1, 3, 1, 1, 2, 2,
};

static_assert(brcTypeToHostStyle.size() == brcTypeWidthFactor.size());

// A border type beyond the tables is drawn as a single line.
inline constexpr uint8_t kBrcTypeSingle = 1;
