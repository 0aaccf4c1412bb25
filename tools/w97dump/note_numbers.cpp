// Numbers in the formats of the host's counters.
#include "note_numbers.h"

#include <array>
#include <charconv>
#include <limits>
#include <string_view>

#include "host/utf8.h"
#include "w97filter/callbacks.h"

namespace {

// The low 16 bits of a format word are its style; the bits above are flags.
constexpr uint32_t kStyleBits = 0xFFFF;

// Roman numerals have no zero, and standard ones end before 4000.
constexpr uint32_t kMaxRoman = 3999;
struct RomanDigit {
  uint32_t value;
  std::string_view upper;
};
constexpr std::array<RomanDigit, 13> kRomanDigits = {{
    {1000, "M"},
    {900, "CM"},
    {500, "D"},
    {400, "CD"},
    {100, "C"},
    {90, "XC"},
    {50, "L"},
    {40, "XL"},
    {10, "X"},
    {9, "IX"},
    {5, "V"},
    {4, "IV"},
    {1, "I"},
}};

// Letters count a to z, then aa to zz, then aaa: the letter repeated once more for each round of
// the alphabet. Beyond this many rounds the mark would outgrow the text it marks.
constexpr uint32_t kLettersInAlphabet = 26;
constexpr uint32_t kMaxLetterRounds = 30;
constexpr uint32_t kMaxLetters = kLettersInAlphabet * kMaxLetterRounds;

// Unicode has circled numbers from 1 (U+2460) to 20.
constexpr char32_t kCircledOne = 0x2460;
constexpr uint32_t kMaxCircled = 20;

constexpr char32_t kBullet = 0x2022;

constexpr char kCaseBit = 0x20;  // ASCII letters differ from their lower case in this bit

void AppendArabic(uint32_t n, bool leadingZero, std::string* out) {
  constexpr uint32_t kFirstTwoDigitNumber = 10;
  if (leadingZero && n < kFirstTwoDigitNumber) out->push_back('0');
  std::array<char, std::numeric_limits<uint32_t>::digits10 + 1> digits{};
  const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), n);
  out->append(digits.data(), written.ptr);
}

void AppendRoman(uint32_t n, bool lower, std::string* out) {
  for (const RomanDigit& digit : kRomanDigits) {
    for (; n >= digit.value; n -= digit.value) {
      for (const char c : digit.upper) out->push_back(lower ? static_cast<char>(c | kCaseBit) : c);
    }
  }
}

void AppendLetters(uint32_t n, bool lower, std::string* out) {
  const char letter = static_cast<char>((lower ? 'a' : 'A') + (n - 1) % kLettersInAlphabet);
  out->append((n - 1) / kLettersInAlphabet + 1, letter);
}

}  // namespace

void AppendNumber(uint32_t n, uint32_t format, std::string* out) {
  const uint32_t style = format & kStyleBits;
  const bool lower = (format & NumberLowerCase) != 0;
  if (style == NumberRoman && n >= 1 && n <= kMaxRoman) {
    AppendRoman(n, lower, out);
  } else if (style == NumberLetters && n >= 1 && n <= kMaxLetters) {
    AppendLetters(n, lower, out);
  } else if (style == NumberBullet) {
    AppendUtf8(kBullet, out);
  } else if ((format & NumberCircled) != 0 && n >= 1 && n <= kMaxCircled) {
    AppendUtf8(kCircledOne + (n - 1), out);
  } else {
    AppendArabic(n, (format & NumberLeadingZero) != 0, out);
  }
}
