// The letters and digits of a content, and where one text fails to hold another's in order: a
// damaged copy of a document may show more than the sound document did, but must not lose text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "w97check/content.h"

// The letters and digits among the characters of a content, in order.
std::u16string LettersAndDigits(const Content& content);
bool IsLetterOrDigit(char16_t unit);

// Where whole first fails to hold part in the same order (part is then no subsequence of whole):
// the first unit of part that it lacks, after the units before it were matched as early as whole
// allows. A unit lost earlier shows where the match first had to skip far ahead in whole to find
// the next unit of part: that unit, and where in whole the match stood before the skip.
struct Missing {
  size_t inPart;
  size_t departsInPart;
  size_t departsInWhole;
};
std::optional<Missing> FirstMissing(std::u16string_view part, std::u16string_view whole);
