// Word's tab descriptors (TBD: alignment in bits 0 to 2, leader in bits 3 to 5) as the host's tab
// alignments and leader characters.
#pragma once

#include <array>
#include <cstdint>

#include "w97filter/formatting.h"

inline constexpr uint16_t kTbdAlignmentMask = 0x7;
inline constexpr uint16_t kTbdLeaderShift = 3;
inline constexpr uint16_t kTbdLeaderMask = 0x7;
// A bar tab draws a vertical line and stops no text; the host receives none.
inline constexpr uint16_t kTbdBar = 4;

// Left, centre, right, decimal; the bar tab and the undefined values count as left.
inline constexpr std::array<uint16_t, 8> tabJcToHost = {TabLeft, TabCentre, TabRight, TabDecimal,
                                                        TabLeft, TabLeft,   TabLeft,  TabLeft};

// None (a space), dots, hyphens, underline; the heavier leaders have no character.
inline constexpr std::array<uint8_t, 8> tabLeaderChars = {
    TabLeaderNone, TabLeaderDots, TabLeaderHyphens, TabLeaderUnderline, 0, 0, 0, 0};
