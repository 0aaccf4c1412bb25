// Section layout codes: the vertical alignment of a section's text on its pages (vjc) as the
// host's codes.
#pragma once

#include <array>
#include <cstdint>

#include "w97filter/formatting.h"

// Word's vjc: top, centre, justified, bottom.
inline constexpr std::array<uint32_t, 4> vjcToHost = {VerticalAlignTop, VerticalAlignCentre, VerticalAlignJustified,
                                                      VerticalAlignBottom};
inline constexpr uint8_t kVjcMask = 0x3;
