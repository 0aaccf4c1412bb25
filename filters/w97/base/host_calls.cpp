// The routine that stands in an empty call-back slot, and the single-character output.
#include "base/host_calls.h"

extern "C" uint32_t SODummy(void) { return 0; }

namespace {

constexpr uint16_t kLastControl = 0x1F;
constexpr uint16_t kFirstC1 = 0x80;
constexpr uint16_t kLastC1 = 0x9F;
// Symbol-font characters lie in the private-use page 0xF000 to 0xF0FF; the host takes their low
// byte under the symbol set.
constexpr uint16_t kHighByte = 0xFF00;
constexpr uint16_t kLowByte = 0x00FF;
constexpr uint16_t kSymbolPage = 0xF000;

void PutCharUnder(uint32_t charset, uint16_t ch, W97Proc* proc) {
  SOSetCharSet(charset, proc);
  SOPutChar(ch, proc);
  SOSetCharSet(CharsetUnicode, proc);
}

}  // namespace

void W97PutChar(uint16_t ch, W97Proc* proc) {
  if (ch == 0) return;
  if (ch <= kLastControl) {
    PutCharUnder(CharsetSymbol, ch, proc);
  } else if (ch >= kFirstC1 && ch <= kLastC1) {
    PutCharUnder(CharsetCp1252, ch, proc);
  } else if ((ch & kHighByte) == kSymbolPage) {
    PutCharUnder(CharsetSymbol, ch & kLowByte, proc);
  } else {
    SOPutChar(ch, proc);
  }
}
