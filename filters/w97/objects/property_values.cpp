// Property values by type. Strings go out as characters, booleans as the host's predefined words,
// and integers, real numbers and dates as SOValue records shown through a number or date format
// that is defined, as a TagFormat run of format tokens, immediately before the value.
#include "objects/property_values.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

#include "base/host_calls.h"
#include "base/proc.h"
#include "objects/property_cursor.h"
#include "objects/property_strings.h"
#include "w97filter/callbacks.h"
#include "w97filter/records.h"

namespace {

// A format is a run of tokens; each piece repeats one token.
struct FormatPiece {
  uint32_t token;  // SOSpecialCode
  uint32_t count;
};

// Digit positions that each number format offers.
constexpr uint32_t kFormatDigits = 13;
constexpr uint32_t kExponentDigits = 2;

constexpr std::array<FormatPiece, 1> kIntegerFormat = {{{FormatDigit, kFormatDigits}}};
constexpr std::array<FormatPiece, 5> kScientificFormat = {{
    {FormatDigit, 1},
    {FormatDecimalPoint, 1},
    {FormatDigit, kFormatDigits},
    {FormatExponent, 1},
    {FormatDigit, kExponentDigits},
}};
constexpr std::array<FormatPiece, 3> kFixedFormat = {{
    {FormatDigit, kFormatDigits},
    {FormatDecimalPoint, 1},
    {FormatDigit, kFormatDigits},
}};
constexpr std::array<FormatPiece, 6> kDateFormat = {{
    {FormatMonth, 1},
    {FormatDateSeparator, 1},
    {FormatDay, 1},
    {FormatDateSeparator, 1},
    {FormatYear4, 1},
    {FormatHour24, 1},
}};

// The real number format holds no tokens of its own: it names the scientific and the fixed format
// with the host's conditions against this threshold, the largest number of 14 whole digits.
constexpr double kScientificThreshold = 99999999999999.0;

// A FILETIME counts 100-nanosecond ticks since 1 January 1601; the host counts days from the day
// whose Julian day number it is given (DateBaseJulianDay).
constexpr double kTicksPerDay = 10'000'000.0 * 86'400.0;
constexpr double kTicksPerHighWord = 4294967296.0;

constexpr uint32_t kUtf16UnitBytes = 2;

uint32_t FormatRunId(SOFormatId id) { return static_cast<uint32_t>(static_cast<int32_t>(id)); }

void DefineFormat(SOFormatId id, std::span<const FormatPiece> pieces, W97Proc* proc) {
  SOBeginTag(TagFormat, FormatRunId(id), nullptr, proc);
  for (const FormatPiece& piece : pieces) {
    for (uint32_t i = 0; i < piece.count; ++i) SOPutSpecialChar(piece.token, proc);
  }
  SOEndTag(TagFormat, FormatRunId(id), proc);
}

SOValue IntegerValue(int32_t integer) {
  SOValue value{};
  value.value[0] = static_cast<uint32_t>(integer);
  return value;
}

SOValue DoubleValue(double real) {
  SOValue value{};
  static_assert(sizeof real == sizeof value.value);
  memcpy(value.value, &real, sizeof real);
  return value;
}

void DefineRealFormat(W97Proc* proc) {
  const SOValue threshold = DoubleValue(kScientificThreshold);
  SOBeginTag(TagFormat, FormatRunId(FormatIdReal), nullptr, proc);
  SOSetAttribute(AttrConditionalFormat, ConditionScientific, 0, FormatRunId(FormatIdScientific), proc);
  SOPutValue(ValueDouble, &threshold, proc);
  SOSetAttribute(AttrConditionalFormat, ConditionFixed, 0, FormatRunId(FormatIdFixed), proc);
  SOPutValue(ValueDouble, &threshold, proc);
  SOEndTag(TagFormat, FormatRunId(FormatIdReal), proc);
  DefineFormat(FormatIdScientific, kScientificFormat, proc);
  DefineFormat(FormatIdFixed, kFixedFormat, proc);
}

// Under code page 1200 the type's strings are UTF-16, their length still counted in bytes.
void SendLpstr(PropertyCursor* in, W97Proc* proc) {
  const uint32_t cb = in->u32();
  if (in->overran() || cb == 0) return;
  const DocState& doc = proc->doc;
  // Left selected: after every property the host's character set is the property character set,
  // to which a UTF-16 value switches back.
  SOSetCharSet(doc.propCharset, proc);
  if (doc.fPropUtf16) {
    SUMOutputLPWSTR(in, cb / kUtf16UnitBytes, proc);
  } else {
    SUMOutputLPSTR(in, cb, doc.propCharset, proc);
  }
}

void SendLpwstr(PropertyCursor* in, W97Proc* proc) {
  const uint32_t cch = in->u32();
  if (in->overran() || cch == 0) return;
  SOSetCharSet(CharsetUnicode, proc);
  SUMOutputLPWSTR(in, cch, proc);
  SOSetCharSet(proc->doc.propCharset, proc);
}

// The boolean is 16 bits; the 16 after it are padding, which readers ignore.
void SendBoolean(PropertyCursor* in, W97Proc* proc) {
  const uint16_t boolean = in->u16();
  if (in->overran()) return;
  SOPutPredefinedString(boolean != 0 ? PredefinedTrue : PredefinedFalse, proc);
}

void SendInteger(PropertyCursor* in, W97Proc* proc) {
  const auto integer = static_cast<int32_t>(in->u32());
  if (in->overran()) return;
  const SOValue value = IntegerValue(integer);
  DefineFormat(FormatIdInteger, kIntegerFormat, proc);
  SOUseFormat(FormatIdInteger, proc);
  SOPutValue(ValueInteger32, &value, proc);
}

void SendReal(PropertyCursor* in, W97Proc* proc) {
  const uint64_t low = in->u32();
  const uint64_t high = in->u32();
  if (in->overran()) return;
  const SOValue value = DoubleValue(std::bit_cast<double>(high << 32 | low));
  DefineRealFormat(proc);
  SOUseFormat(FormatIdReal, proc);
  SOPutValue(ValueDouble, &value, proc);
}

void SendDate(PropertyCursor* in, W97Proc* proc) {
  const uint32_t dwLowDateTime = in->u32();
  const uint32_t dwHighDateTime = in->u32();
  if (in->overran()) return;
  const double days = (dwHighDateTime * kTicksPerHighWord + dwLowDateTime) / kTicksPerDay;
  const SOValue value = DoubleValue(days);
  SOSetAttribute(AttrDateBase, DateBaseJulianDay, 0, 0, proc);
  DefineFormat(FormatIdDate, kDateFormat, proc);
  SOUseFormat(FormatIdDate, proc);
  SOPutValue(ValueDouble, &value, proc);
}

}  // namespace

void SUMHandlePropertyValue(PropertyCursor* in, uint32_t vt, W97Proc* proc) {
  switch (vt) {
    case VtLpstr: SendLpstr(in, proc); break;
    case VtLpwstr: SendLpwstr(in, proc); break;
    case VtBool: SendBoolean(in, proc); break;
    case VtI4: SendInteger(in, proc); break;
    case VtR8: SendReal(in, proc); break;
    case VtFiletime: SendDate(in, proc); break;
    default:
      // A type the host is not given: the property's run stays empty.
      break;
  }
}
