// SYMBOL fields. The instruction names one character by its code, decimal or with a 0x prefix
// hexadecimal, and switches give its font (\f), its size in points (\s), that the code is a
// Unicode one (\u) and that it must not change the line height (\h). At the field's end the
// character goes to the host in a symbol group of its own.
#include "reader/field_symbols.h"

#include <array>
#include <cstring>

#include "base/host_calls.h"
#include "base/instruction_text.h"
#include "base/proc.h"
#include "base/story.h"

namespace {

constexpr uint16_t kDecimalBase = 10;
constexpr uint16_t kHexBase = 16;
constexpr uint16_t kFirstLetterValue = 10;  // 'a' and 'A' in a hexadecimal code
constexpr uint32_t kHalfPointsPerPoint = 2;

// Word's font names are at most 31 characters; a longer name in the switch is cut where this
// store ends.
constexpr uint32_t kFontNameBytes = 256;

// What the instruction asks for.
struct SymbolRequest {
  uint16_t code = 0;
  uint16_t size = 0;  // in points, as written; 0: none given
  uint32_t charset = CharsetSymbol;
  uint32_t grfSymbol = SymbolSent;
  std::array<char, kFontNameBytes> szFont = {};  // empty: none given
};

constexpr bool IsDigit(uint16_t unit) { return unit >= u'0' && unit <= u'9'; }
constexpr bool IsLetter(uint16_t unit) { return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z'); }

// The digit value of a unit of a hexadecimal code, where Word counts every letter on from 10.
constexpr uint16_t HexValue(uint16_t unit) {
  if (IsDigit(unit)) return static_cast<uint16_t>(unit - u'0');
  const uint16_t letter = unit >= u'a' ? static_cast<uint16_t>(unit - u'a') : static_cast<uint16_t>(unit - u'A');
  return static_cast<uint16_t>(letter + kFirstLetterValue);
}

// The name after \f: in quotes up to the closing quote, else up to the next blank. A quoted name
// whose closing quote is missing is dropped. Each unit keeps its low byte.
uint32_t TakeFontName(const InstructionText& text, uint32_t i, SymbolRequest* request) {
  std::array<char, kFontNameBytes>& name = request->szFont;
  name.fill(0);
  i = SkipBlanks(text, i);
  const bool fQuoted = text[i] == kQuote;
  if (fQuoted) ++i;
  uint32_t n = 0;
  for (; text[i] != 0 && text[i] != (fQuoted ? kQuote : kBlank); ++i) {
    if (n + 1 < name.size()) name[n++] = static_cast<char>(text[i] & 0xFF);
  }
  if (fQuoted && text[i] != kQuote) {
    name.fill(0);
  } else if (fQuoted) {
    ++i;  // past the closing quote
  }
  return i;
}

uint32_t TakeSize(const InstructionText& text, uint32_t i, SymbolRequest* request) {
  request->size = 0;
  for (i = SkipBlanks(text, i); IsDigit(text[i]); ++i) {
    request->size = static_cast<uint16_t>(request->size * kDecimalBase + (text[i] - u'0'));
  }
  return i;
}

// Hexadecimal digits add to the code already read: 0x41 is read as the decimal 0, then as 41.
uint32_t TakeHexCode(const InstructionText& text, uint32_t i, SymbolRequest* request) {
  for (; IsDigit(text[i]) || IsLetter(text[i]); ++i) {
    request->code = static_cast<uint16_t>(request->code * kHexBase + HexValue(text[i]));
  }
  return i;
}

// Any other unit: blanks are passed over, then decimal digits add to the code. The unit that
// ends the number is passed over too, unless it is the x of a hexadecimal prefix.
uint32_t TakeDecimalCode(const InstructionText& text, uint32_t i, SymbolRequest* request) {
  for (i = SkipBlanks(text, i); IsDigit(text[i]); ++i) {
    request->code = static_cast<uint16_t>(request->code * kDecimalBase + (text[i] - u'0'));
  }
  const uint16_t end = text[i];
  return end == 0 || end == u'x' || end == u'X' ? i : i + 1;
}

// The first unit is passed over; the keyword SYMBOL goes through the rules without effect.
SymbolRequest ParseSymbol(const InstructionText& text) {
  SymbolRequest request;
  uint32_t i = 1;
  while (text[i] != 0) {
    const uint16_t previous = text[i - 1];
    const bool fSwitch = previous == kBackslash;
    switch (text[i++]) {
      case u'F':
      case u'f':
        if (fSwitch) i = TakeFontName(text, i, &request);
        break;
      case u'S':
      case u's':
        if (fSwitch) i = TakeSize(text, i, &request);
        break;
      case u'U':
      case u'u':
        if (fSwitch) {
          i = SkipBlanks(text, i);
          request.charset = CharsetUnicode;
        }
        break;
      case u'H':
      case u'h':
        if (fSwitch) {
          i = SkipBlanks(text, i);
          request.grfSymbol |= SymbolKeepLineHeight;
        }
        break;
      case u'X':
      case u'x':
        if (previous == u'0') i = TakeHexCode(text, i, &request);
        break;
      default: i = TakeDecimalCode(text, i - 1, &request); break;
    }
  }
  return request;
}

void SendSymbol(const SymbolRequest& request, W97Proc* proc) {
  const SOSymbolDesc symbol{.cb = SymbolDescBytes, .grfSymbol = request.grfSymbol};
  SOBeginTag(TagSymbol, 0, &symbol, proc);
  SOSetCharSet(request.charset, proc);
  if (request.szFont[0] != 0) SOSetFontByName(request.szFont.data(), proc);
  // The field states its size in points; the host takes font sizes in half-points.
  if (request.size != 0) SOSetFontSize(uint32_t{request.size} * kHalfPointsPerPoint, proc);
  SOPutChar(request.code, proc);
  SOEndTag(TagSymbol, TagInnermost, proc);
}

}  // namespace

void SetCharAttributeforSymbol(W97Story* story, W97Proc* proc) {
  const InstructionText text = InstructionOf(*story);
  SendSymbol(ParseSymbol(text), proc);
  memset(story->rgchFldInstr, 0, sizeof story->rgchFldInstr[0] * text.cch);
}
