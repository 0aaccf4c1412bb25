// Word's number format codes (nfc) as the host's number formats (SONumberFormat): a style in
// the low 16 bits and flags above.
#pragma once

#include <array>
#include <cstdint>

#include "w97filter/callbacks.h"

inline constexpr std::array<uint32_t, 24> nfcToHostFormat = {
    NumberArabic,                      // 0 decimal
    NumberRoman | NumberUpperCase,     // 1 upper roman
    NumberRoman | NumberLowerCase,     // 2 lower roman
    NumberLetters | NumberUpperCase,   // 3 upper letter
    NumberLetters | NumberLowerCase,   // 4 lower letter
    0x4,                               // 5 ordinal
    0x5,                               // 6 cardinal text
    0x6,                               // 7 ordinal text
    NumberArabic,                      // 8
    NumberArabic,                      // 9
    0xD,                               // 10
    0xC,                               // 11
    0xF,                               // 12
    0x11,                              // 13
    0xB,                               // 14
    NumberArabic,                      // 15
    0xE,                               // 16
    NumberArabic,                      // 17
    NumberArabic | NumberCircled,      // 18
    NumberArabic,                      // 19
    0x10,                              // 20
    0x12,                              // 21
    NumberArabic | NumberLeadingZero,  // 22
    NumberBullet,                      // 23 bullet
};

// The host format of a Word number format; codes beyond the table are numbered in arabic digits.
constexpr uint32_t HostNumberFormat(uint32_t nfc) {
  return nfc < nfcToHostFormat.size() ? nfcToHostFormat[nfc] : uint32_t{NumberArabic};
}
