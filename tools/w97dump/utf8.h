// UTF-8, the encoding of everything the dump tool writes.
#pragma once

#include <string>

// Appends one code point to the string, choosing by its size one to four bytes, lead byte first;
// what the string already holds stays. Surrogate pairs must be joined before the call, as each
// half alone would take the three-byte branch.
inline void AppendUtf8(char32_t c, std::string* out) {
  constexpr char32_t kLastOneByte = 0x7F;
  constexpr char32_t kLastTwoBytes = 0x7FF;
  constexpr char32_t kLastThreeBytes = 0xFFFF;
  constexpr char32_t kContinuationBits = 0x3F;
  constexpr unsigned char kContinuation = 0x80;
  constexpr unsigned char kLeadOfTwo = 0xC0;
  constexpr unsigned char kLeadOfThree = 0xE0;
  constexpr unsigned char kLeadOfFour = 0xF0;
  const auto byte = [out](char32_t bits) { out->push_back(static_cast<char>(bits)); };
  if (c <= kLastOneByte) {
    byte(c);
  } else if (c <= kLastTwoBytes) {
    // U+00E9 gives 0xC3 here, then 0xA9 from its low six bits.
    byte(kLeadOfTwo | (c >> 6));
    byte(kContinuation | (c & kContinuationBits));
  } else if (c <= kLastThreeBytes) {
    byte(kLeadOfThree | (c >> 12));
    byte(kContinuation | ((c >> 6) & kContinuationBits));
    byte(kContinuation | (c & kContinuationBits));
  } else {
    // For U+1F600 the shifts by 18, 12, 6 and 0 give F0 9F 98 80.
    byte(kLeadOfFour | (c >> 18));
    byte(kContinuation | ((c >> 12) & kContinuationBits));
    byte(kContinuation | ((c >> 6) & kContinuationBits));
    byte(kContinuation | (c & kContinuationBits));
  }
}
