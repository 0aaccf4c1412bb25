// Section layout codes: the vertical alignment of a section's text on its pages (vjc) as the
// host's codes.
#pragma once

#include <array>
#include <cstdint>

// Top, centre, justified, bottom.
inline constexpr std::array<uint32_t, 4> vjcToHost = {0x10000, 0x30000, 0x40000, 0x20000};
inline constexpr uint8_t kVjcMask = 0x3;
