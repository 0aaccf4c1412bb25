// Word's language ids as the host's language words. A Word id is a primary language number in
// its low byte and a sub-language in its high byte; the host's word is its own primary code with
// its sub-language code shifted left by 10.
#pragma once

#include <array>
#include <cstdint>

#include "w97filter/formatting.h"

struct HostLanguage {
  uint8_t primary;
  // The host's sub-language for each group of eight Word sub-languages. Only the first two are
  // reached: a Word sub-language of 12 or more has no host word.
  std::array<uint8_t, 4> sub;
};

inline constexpr std::array<HostLanguage, 58> lidToHost = {{
    {0, {1, 1, 1, 1}},  {1, {1, 1, 1, 1}},  {2, {1, 1, 1, 1}},  {3, {1, 1, 1, 1}},  {4, {1, 2, 1, 1}},
    {5, {1, 1, 1, 1}},  {6, {1, 1, 1, 1}},  {7, {1, 2, 1, 1}},  {8, {1, 1, 1, 1}},  {9, {1, 2, 3, 1}},
    {10, {1, 2, 1, 1}}, {11, {1, 1, 1, 1}}, {12, {1, 2, 3, 4}}, {13, {1, 1, 1, 1}}, {14, {1, 1, 1, 1}},
    {15, {1, 1, 1, 1}}, {16, {1, 2, 1, 1}}, {17, {1, 1, 1, 1}}, {18, {1, 1, 1, 1}}, {19, {1, 2, 1, 1}},
    {20, {1, 2, 1, 1}}, {21, {1, 1, 1, 1}}, {22, {2, 1, 1, 1}}, {23, {1, 1, 1, 1}}, {24, {1, 1, 1, 1}},
    {25, {1, 1, 1, 1}}, {26, {1, 1, 1, 1}}, {27, {1, 1, 1, 1}}, {28, {1, 1, 1, 1}}, {29, {1, 1, 1, 1}},
    {30, {1, 1, 1, 1}}, {31, {1, 1, 1, 1}}, {32, {1, 1, 1, 1}}, {33, {1, 1, 1, 1}}, {33, {1, 1, 1, 1}},
    {34, {1, 1, 1, 1}}, {35, {1, 1, 1, 1}}, {36, {1, 1, 1, 1}}, {37, {1, 1, 1, 1}}, {38, {1, 1, 1, 1}},
    {0, {1, 1, 1, 1}},  {39, {1, 1, 1, 1}}, {0, {1, 1, 1, 1}},  {0, {1, 1, 1, 1}},  {0, {1, 1, 1, 1}},
    {40, {1, 1, 1, 1}}, {41, {1, 1, 1, 1}}, {0, {1, 1, 1, 1}},  {0, {1, 1, 1, 1}},  {0, {1, 1, 1, 1}},
    {0, {1, 1, 1, 1}},  {0, {1, 1, 1, 1}},  {0, {1, 1, 1, 1}},  {43, {1, 1, 1, 1}}, {0, {1, 1, 1, 1}},
    {0, {1, 1, 1, 1}},  {0, {1, 1, 1, 1}},  {42, {1, 1, 1, 1}},
}};

inline constexpr uint16_t kLidPrimaryMask = 0xFF;
inline constexpr uint16_t kLidSubShift = 8;
// Word's sub-languages of 12 and above have no host word.
inline constexpr uint16_t kLidSubLimit = 12;
inline constexpr uint16_t kLidSubGroupShift = 3;

// The host's language word of a Word language id; 0 when the id has none (0, or outside the table).
constexpr uint32_t HostLanguageOf(uint16_t lid) {
  const uint16_t primary = lid & kLidPrimaryMask;
  const uint16_t sub = lid >> kLidSubShift;
  if (lid == 0 || primary >= lidToHost.size() || sub >= kLidSubLimit) return 0;
  const HostLanguage& language = lidToHost[primary];
  return uint32_t{language.sub[sub >> kLidSubGroupShift]} << LanguageSubShift | language.primary;
}
static_assert(HostLanguageOf(0x409) == 0x409 && HostLanguageOf(0x809) == 0x809 && HostLanguageOf(0xC09) == 0);
