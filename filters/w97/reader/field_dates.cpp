// Date and time pictures. A DATE or TIME field's result is delivered as Word stored it; after it
// the field's picture (the quoted text of its \@ switch) goes to the host as date-format tokens
// and literal separators, so that the host can format the value again.
#include "reader/field_dates.h"

#include <array>

#include "base/host_calls.h"
#include "base/instruction_text.h"
#include "base/proc.h"
#include "base/story.h"

namespace {

// A run of up to four of one letter picks a token by its length: d, dd, ddd, dddd.
constexpr uint32_t kLongestRun = 4;
using RunTokens = std::array<uint32_t, kLongestRun>;
constexpr RunTokens kDayTokens = {FormatDay, FormatDay2, FormatDayAbbr, FormatDayName};
constexpr RunTokens kMonthTokens = {FormatMonth, FormatMonth2, FormatMonthAbbr, FormatMonthName};
// A year is two letters or four: a lone y counts as yy, and yyy as yyyy.
constexpr uint32_t kYearHalf = 2;
constexpr uint32_t kMinuteSecondUnits = 2;  // mm, ss
constexpr uint32_t kAmPmUnits = 5;          // AM/PM

constexpr bool IsLiteral(uint16_t unit) {
  return unit == u' ' || unit == u',' || unit == u'-' || unit == u'.' || unit == u'/' || unit == u':';
}

// The picture: the units inside the instruction's first pair of double quotes, or up to the end
// when the closing quote is missing. Every read past its end is a zero unit, so no step of the
// walk can leave it.
using Picture = InstructionText;

uint32_t FindUnit(const InstructionText& text, uint32_t from, uint16_t unit) {
  uint32_t i = from;
  while (text[i] != 0 && text[i] != unit) ++i;
  return i;
}

Picture PictureOf(const InstructionText& text) {
  const uint32_t open = FindUnit(text, 0, kQuote);
  if (text[open] == 0) return Picture{.units = text.units, .cch = 0};
  const uint32_t first = open + 1;
  return Picture{.units = text.units + first, .cch = FindUnit(text, first, kQuote) - first};
}

// The length of the run of unit at i, at most limit.
uint32_t RunLength(const Picture& picture, uint32_t i, uint16_t unit, uint32_t limit) {
  uint32_t n = 0;
  while (n < limit && picture[i + n] == unit) ++n;
  return n;
}

// Sends the token or literal at i and returns the index after what it took.
uint32_t SendPictureElement(const Picture& picture, uint32_t i, W97Proc* proc) {
  const uint16_t unit = picture[i];
  if (IsLiteral(unit)) {
    SOPutChar(unit, proc);
    return i + 1;
  }
  switch (unit) {
    case u'd':
    case u'M': {
      const uint32_t n = RunLength(picture, i, unit, kLongestRun);
      SOPutSpecialChar((unit == u'd' ? kDayTokens : kMonthTokens)[n - 1], proc);
      return i + n;
    }
    case u'y': {
      const uint32_t n = RunLength(picture, i, u'y', kYearHalf);
      const uint32_t rest = RunLength(picture, i + n, u'y', kYearHalf);
      SOPutSpecialChar(rest != 0 ? FormatYear4 : FormatYear2, proc);
      return i + n + rest;
    }
    // Each h is an hour token of its own, so hh sends two: hosts rely on that.
    case u'h': SOPutSpecialChar(FormatHour, proc); return i + 1;
    case u'H':
      // Each H followed by another sends the 24-hour token; a lone H sends nothing.
      if (picture[i + 1] == u'H') SOPutSpecialChar(FormatHour24, proc);
      return i + 1;
    case u'm':
    case u's':
      // Minutes and seconds are two letters; a lone m or s sends nothing.
      if (picture[i + 1] != unit) return i + 1;
      SOPutSpecialChar(unit == u'm' ? FormatMinute2 : FormatSecond2, proc);
      return i + kMinuteSecondUnits;
    case u'A':
    case u'a':
      if (picture[i + 1] != u'm' && picture[i + 1] != u'M') return i + 1;
      SOPutSpecialChar(FormatAmPm, proc);
      return i + kAmPmUnits;
    default: return i + 1;  // letters Word does not know here, and single quotes, are dropped
  }
}

}  // namespace

void SetDateFormat(W97Story* story, uint32_t location, W97Proc* proc) {
  const Picture picture = PictureOf(InstructionOf(*story));
  const SODateFormatDesc format{.cb = DateFormatDescBytes, .reserved1 = 0, .reserved2 = 0};
  SOBeginTag(TagDatePicture, location, &format, proc);
  for (uint32_t i = 0; i < picture.cch;) i = SendPictureElement(picture, i, proc);
  // Unlike the other runs, this one is closed by its location id, not by the innermost-run id.
  SOEndTag(TagDatePicture, location, proc);
}
