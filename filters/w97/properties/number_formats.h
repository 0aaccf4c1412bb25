// Word's number format codes (nfc) as the host's number formats (SONumberFormat): a style in
// the low 16 bits and flags above.
#pragma once

#include <array>
#include <cstdint>

#include "w97filter/vocabulary.h"

inline constexpr std::array<uint32_t, 24> nfcToHostFormat = {
    NumberArabic,                      // 0 decimal
    NumberRoman | NumberUpperCase,     // 1 upper roman
    NumberRoman | NumberLowerCase,     // 2 lower roman
    NumberLetters | NumberUpperCase,   // 3 upper letter
    NumberLetters | NumberLowerCase,   // 4 lower letter
    NumberOrdinal,                     // 5 ordinal
    NumberCardinalText,                // 6 cardinal text
    NumberOrdinalText,                 // 7 ordinal text
    NumberArabic,                      // 8 hexadecimal
    NumberArabic,                      // 9 Chicago manual style
    NumberIdeographDigital,            // 10 ideograph digital
    NumberJapaneseCounting,            // 11 Japanese counting
    NumberAiueo,                       // 12 aiueo
    NumberIroha,                       // 13 iroha
    NumberFullWidth,                   // 14 full-width decimal
    NumberArabic,                      // 15 half-width decimal
    NumberJapaneseLegal,               // 16 Japanese legal
    NumberArabic,                      // 17 Japanese digital ten thousand
    NumberArabic | NumberCircled,      // 18 decimal in a circle
    NumberArabic,                      // 19 full-width decimal, second form
    NumberAiueoFullWidth,              // 20 full-width aiueo
    NumberIrohaFullWidth,              // 21 full-width iroha
    NumberArabic | NumberLeadingZero,  // 22 decimal with a leading zero
    NumberBullet,                      // 23 bullet
};

// The host format of a Word number format; codes beyond the table are numbered in arabic digits.
constexpr uint32_t HostNumberFormat(uint32_t nfc) {
  return nfc < nfcToHostFormat.size() ? nfcToHostFormat[nfc] : uint32_t{NumberArabic};
}
