// Text on the host's side: the filter sends UTF-16 units, and what the stand-in host's programs
// write (the dump tool's views, the checker's reports, the tests' renderings) is UTF-8. The one
// encoder, and the rule that joins a surrogate pair into the code point it stands for.
#pragma once

#include <cstdint>
#include <string>

inline constexpr char16_t kFirstHighSurrogate = 0xD800;
inline constexpr char16_t kFirstLowSurrogate = 0xDC00;
inline constexpr char16_t kLastLowSurrogate = 0xDFFF;

constexpr bool IsHighSurrogate(uint32_t unit) { return unit >= kFirstHighSurrogate && unit < kFirstLowSurrogate; }
constexpr bool IsLowSurrogate(uint32_t unit) { return unit >= kFirstLowSurrogate && unit <= kLastLowSurrogate; }

// The code point beyond the first 65,536 that a high surrogate and the low one after it encode:
// ten bits from each, above U+FFFF.
constexpr char32_t JoinSurrogates(uint32_t high, uint32_t low) {
  constexpr char32_t kFirstSupplementary = 0x10000;
  constexpr uint32_t kSurrogateBits = 10;
  return kFirstSupplementary + ((high - kFirstHighSurrogate) << kSurrogateBits) + (low - kFirstLowSurrogate);
}

// Appends c in its shortest UTF-8 form: one byte up to U+007F, then two, three and four.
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
    byte(kLeadOfTwo | (c >> 6));
    byte(kContinuation | (c & kContinuationBits));
  } else if (c <= kLastThreeBytes) {
    byte(kLeadOfThree | (c >> 12));
    byte(kContinuation | ((c >> 6) & kContinuationBits));
    byte(kContinuation | (c & kContinuationBits));
  } else {
    byte(kLeadOfFour | (c >> 18));
    byte(kContinuation | ((c >> 12) & kContinuationBits));
    byte(kContinuation | ((c >> 6) & kContinuationBits));
    byte(kContinuation | (c & kContinuationBits));
  }
}
