// Word's colour indexes (ico) as the host's colours, 0x00BBGGRR. Every colour index of a
// document (text, highlight, borders, shading, Word 6 numbers) goes through this one table.
#pragma once

#include <array>
#include <cstdint>

// Index 0 is "automatic", which the host receives as black where a colour must be given; the
// indexes past the sixteen colours of Word's palette are black too.
inline constexpr std::array<uint32_t, 32> icoColors = {
    0x000000,  // automatic
    0x000000,  // black
    0xFF0000,  // blue
    0xFFFF00,  // cyan
    0x00FF00,  // green
    0xFF00FF,  // magenta
    0x0000FF,  // red
    0x00FFFF,  // yellow
    0xFFFFFF,  // white
    0x7F0000,  // dark blue
    0x7F7F00,  // dark cyan
    0x007F00,  // dark green
    0x7F007F,  // dark magenta
    0x00007F,  // dark red
    0x007F7F,  // dark yellow
    0x7F7F7F,  // dark grey
    0xC0C0C0,  // light grey
};

inline constexpr uint8_t kIcoAuto = 0;
inline constexpr uint8_t kIcoWhite = 8;
// The last index of Word's palette; a border's colour index above it counts as automatic.
inline constexpr uint8_t kIcoLastPalette = 16;
// Text and highlight colour indexes are taken modulo the table.
inline constexpr uint32_t kIcoIndexMask = 31;
