// Property strings as characters for the host. An 8-bit string is sent in the property character
// set: a double-byte character set joins a lead byte and its trail byte into one 16-bit code, and
// under CharsetUnicode (code page 65001) the bytes are UTF-8, decoded to UTF-16 units. UTF-16
// strings go out unit by unit.
#include "objects/property_strings.h"

#include <cstdint>

#include "base/char_stream.h"
#include "base/host_calls.h"
#include "objects/property_cursor.h"
#include "w97filter/callbacks.h"
#include "w97filter/routines.h"

namespace {

// UTF-8: a lead byte announces how many continuation bytes follow, each of the form 10xxxxxx.
struct Utf8Form {
  uint8_t firstLead;
  uint8_t lastLead;
  uint8_t leadBits;  // the bits of the character that the lead byte carries
  uint8_t cContinuation;
};
constexpr Utf8Form kTwoByteForm = {.firstLead = 0xC0, .lastLead = 0xDF, .leadBits = 0x1F, .cContinuation = 1};
constexpr Utf8Form kThreeByteForm = {.firstLead = 0xE0, .lastLead = 0xEF, .leadBits = 0x0F, .cContinuation = 2};
constexpr Utf8Form kFourByteForm = {.firstLead = 0xF0, .lastLead = 0xF7, .leadBits = 0x07, .cContinuation = 3};

constexpr uint8_t kContinuationMask = 0xC0;
constexpr uint8_t kContinuationMark = 0x80;
constexpr uint8_t kContinuationBits = 0x3F;
constexpr uint32_t kBitsPerContinuation = 6;

// UTF-16: a character beyond the 16-bit range goes out as a pair of surrogate units.
constexpr uint32_t kFirstSupplementary = 0x10000;
constexpr uint32_t kLastCharacter = 0x10FFFF;
constexpr uint32_t kHighSurrogateBase = 0xD800;
constexpr uint32_t kLowSurrogateBase = 0xDC00;
constexpr uint32_t kSurrogateBits = 10;
constexpr uint32_t kLowSurrogateMask = (1u << kSurrogateBits) - 1;
constexpr uint32_t kReplacementCharacter = 0xFFFD;

constexpr uint32_t kBitsPerByte = 8;

// A count with all bits set is no length that a string in a stream can have: the string is absent.
constexpr uint32_t kNoStringCount = 0xFFFFFFFF;

// A decoded character, and whether the string ends after it: a terminating 0 or the stream's end
// ends it inside a character as well as between characters.
struct Decoded {
  uint32_t character;  // 0: none
  bool fEnd;
};
constexpr Decoded kStringEnd = {.character = 0, .fEnd = true};

bool SUMLeadByte(uint32_t charset, uint8_t byte) { return IsLeadByte(charset, byte); }

bool IsContinuation(uint8_t byte) { return (byte & kContinuationMask) == kContinuationMark; }

uint32_t ContinuationBits(uint8_t byte) { return static_cast<uint32_t>(byte & kContinuationBits); }

bool IsLeadOf(const Utf8Form& form, uint8_t byte) { return byte >= form.firstLead && byte <= form.lastLead; }

// The byte after a lead byte, or 0 when there is none: the string ends in the character then.
uint8_t TrailByte(PropertyCursor* in) {
  const uint8_t trail = in->u8();
  return in->overran() ? 0 : trail;
}

Decoded DoubleByteCharacter(uint8_t lead, PropertyCursor* in) {
  const uint8_t trail = TrailByte(in);
  if (trail == 0) return kStringEnd;
  return {.character = uint32_t{lead} << kBitsPerByte | trail, .fEnd = false};
}

// Writers of the two-byte form that break it meant the lead byte as a character of its own; the
// breaking byte is dropped, and when it is the string's end the string ends after the lead byte.
Decoded TwoByteCharacter(uint8_t lead, PropertyCursor* in) {
  const uint8_t next = TrailByte(in);
  if (!IsContinuation(next)) return {.character = lead, .fEnd = next == 0};
  const uint32_t high = static_cast<uint32_t>(lead & kTwoByteForm.leadBits) << kBitsPerContinuation;
  return {.character = high | ContinuationBits(next), .fEnd = false};
}

// The longer forms keep the bits gathered before a byte that breaks them, and drop that byte.
Decoded LongFormCharacter(const Utf8Form& form, uint8_t lead, PropertyCursor* in) {
  uint32_t shift = kBitsPerContinuation * form.cContinuation;
  uint32_t character = static_cast<uint32_t>(lead & form.leadBits) << shift;
  for (uint8_t i = 0; i < form.cContinuation; ++i) {
    const uint8_t next = TrailByte(in);
    if (!IsContinuation(next)) return {.character = character, .fEnd = next == 0};
    shift -= kBitsPerContinuation;
    character |= ContinuationBits(next) << shift;
  }
  return {.character = character, .fEnd = false};
}

// Bytes that begin no sequence (stray continuation bytes, 0xF8 to 0xFF) go out unchanged.
Decoded Utf8Character(uint8_t lead, PropertyCursor* in) {
  if (IsLeadOf(kTwoByteForm, lead)) return TwoByteCharacter(lead, in);
  if (IsLeadOf(kThreeByteForm, lead)) return LongFormCharacter(kThreeByteForm, lead, in);
  if (IsLeadOf(kFourByteForm, lead)) return LongFormCharacter(kFourByteForm, lead, in);
  return {.character = lead, .fEnd = false};
}

Decoded NextCharacter(uint8_t first, uint32_t charset, PropertyCursor* in) {
  if (SUMLeadByte(charset, first)) return DoubleByteCharacter(first, in);
  if (charset == CharsetUnicode) return Utf8Character(first, in);
  return {.character = first, .fEnd = false};
}

// A broken sequence can gather a character of 0, which no string holds, or one beyond the last
// that UTF-16 can carry.
void SendCharacter(uint32_t character, W97Proc* proc) {
  if (character == 0) return;
  if (character < kFirstSupplementary) {
    SOPutChar(character, proc);
    return;
  }
  if (character > kLastCharacter) {
    SOPutChar(kReplacementCharacter, proc);
    return;
  }
  const uint32_t offset = character - kFirstSupplementary;
  SOPutChar(kHighSurrogateBase + (offset >> kSurrogateBits), proc);
  SOPutChar(kLowSurrogateBase + (offset & kLowSurrogateMask), proc);
}

}  // namespace

void SUMOutputLPSTR(PropertyCursor* in, uint32_t count, uint32_t charset, W97Proc* proc) {
  if (count == kNoStringCount) return;
  const uint32_t start = in->position();
  // Each pass takes at least one byte or ends the string, so the stream's end bounds the loop.
  while (in->position() - start < count) {
    const uint8_t first = in->u8();
    if (in->overran() || first == 0) return;
    const Decoded decoded = NextCharacter(first, charset, in);
    SendCharacter(decoded.character, proc);
    if (decoded.fEnd) return;
  }
}

void SUMOutputLPWSTR(PropertyCursor* in, uint32_t count, W97Proc* proc) {
  for (uint32_t i = 0; i < count; ++i) {
    const uint16_t unit = in->u16();
    if (in->overran() || unit == 0) return;
    SOPutChar(unit, proc);
  }
}
