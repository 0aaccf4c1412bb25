// Letters and digits by the blocks of the Basic Multilingual Plane, and the test of order.
#include "w97check/letters.h"

#include <algorithm>
#include <array>

namespace {

// The blocks of the Basic Multilingual Plane that hold no letters or digits: marks, punctuation,
// symbols, surrogates and private use (where symbol fonts put their characters). Every other unit
// from U+0100 on counts as a letter or digit of some script; below it, the ASCII and Latin-1 ones
// do. It is coarse inside the blocks of scripts, which mix a few signs among their letters, but
// the same for every reading it is applied to.
struct UnitRange {
  char16_t first;
  char16_t last;
};
constexpr std::array<UnitRange, 11> kNoLetterBlocks = {{
    {0x0300, 0x036F},  // combining marks
    {0x2000, 0x206F},  // general punctuation
    {0x20A0, 0x20FF},  // currency symbols, combining marks for symbols
    {0x2190, 0x2BFF},  // arrows, mathematical and technical symbols, box drawing, shapes, dingbats
    {0x2E00, 0x2E7F},  // supplemental punctuation
    {0x2E80, 0x303F},  // CJK radicals, ideographic description, CJK symbols and punctuation
    {0xD800, 0xF8FF},  // surrogates and private use
    {0xFE00, 0xFE6F},  // variation selectors, vertical, half-mark, compatibility and small forms
    {0xFEFF, 0xFEFF},  // the byte-order mark
    {0xFF00, 0xFF0F},  // full-width punctuation
    {0xFFF0, 0xFFFF},  // specials
}};

constexpr char16_t kFirstBeyondLatin1 = 0x0100;

bool IsLatin1LetterOrDigit(char16_t unit) {
  constexpr char16_t kFeminineOrdinal = 0x00AA;
  constexpr char16_t kMicroSign = 0x00B5;
  constexpr char16_t kMasculineOrdinal = 0x00BA;
  constexpr char16_t kFirstLatin1Letter = 0x00C0;
  constexpr char16_t kMultiplicationSign = 0x00D7;
  constexpr char16_t kDivisionSign = 0x00F7;
  if ((unit >= u'0' && unit <= u'9') || (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z')) return true;
  if (unit == kFeminineOrdinal || unit == kMicroSign || unit == kMasculineOrdinal) return true;
  return unit >= kFirstLatin1Letter && unit != kMultiplicationSign && unit != kDivisionSign;
}

}  // namespace

bool IsLetterOrDigit(char16_t unit) {
  if (unit < kFirstBeyondLatin1) return IsLatin1LetterOrDigit(unit);
  return std::none_of(kNoLetterBlocks.begin(), kNoLetterBlocks.end(),
                      [unit](const UnitRange& block) { return unit >= block.first && unit <= block.last; });
}

std::u16string LettersAndDigits(const Content& content) {
  std::u16string letters;
  for (const ContentItem& item : content.items) {
    if (item.kind != ItemKind::Character || item.value > 0xFFFF) continue;
    const auto unit = static_cast<char16_t>(item.value);
    if (IsLetterOrDigit(unit)) letters.push_back(unit);
  }
  return letters;
}

std::optional<Missing> FirstMissing(std::u16string_view part, std::u16string_view whole) {
  // Further than this, a skip is more than a few letters that a lost page showed besides.
  constexpr size_t kFarSkip = 64;
  std::optional<Missing> departed;
  size_t reached = 0;
  for (size_t i = 0; i < part.size(); ++i) {
    const size_t found = whole.find(part[i], reached);
    if (found == std::u16string_view::npos) {
      Missing missing = departed.value_or(Missing{.inPart = 0, .departsInPart = i, .departsInWhole = reached});
      missing.inPart = i;
      return missing;
    }
    if (!departed && found - reached > kFarSkip)
      departed = Missing{.inPart = 0, .departsInPart = i, .departsInWhole = reached};
    reached = found + 1;
  }
  return std::nullopt;
}
