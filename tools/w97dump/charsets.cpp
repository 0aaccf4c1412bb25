// Character sets: the one in force for SOPutChar and the decoding of units into code points.
#include "charsets.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "host/utf8.h"

namespace {

// Tags whose groups choose a set of their own (property strings, style names, number texts,
// symbol characters) without switching back.
constexpr std::array<uint32_t, 4> kCharsetScopeTags = {TagProperty, TagDefinition, TagCounter, TagSymbol};

bool ScopesCharset(uint32_t tag) {
  for (const uint32_t scoped : kCharsetScopeTags) {
    if (tag == scoped) return true;
  }
  return false;
}

// A set built from a code page: its form in the bits outside 16 to 27, the code page in them.
constexpr uint32_t kFormMask = 0xF000FFFF;
constexpr uint32_t kCodePageShift = 16;
constexpr uint32_t kCodePageMask = 0xFFF;
constexpr uint32_t kFirstMacCodePage = 10000;

uint32_t CodePageBits(uint32_t charset) { return (charset >> kCodePageShift) & kCodePageMask; }
bool IsWindowsCodePage(uint32_t charset) {
  const uint32_t form = charset & kFormMask;
  return form == CharsetCodePageBase || form == CharsetDbcsBase;
}
bool IsMacCodePage(uint32_t charset) { return (charset & kFormMask) == CharsetMacBase; }

// The Macintosh code pages that glibc converts; bytes under the others are decoded as ASCII.
struct MacConverter {
  uint32_t codePage;
  const char* name;
};
constexpr std::array<MacConverter, 2> kMacConverters = {{
    {10000, "MACINTOSH"},
    {10007, "MAC-CYRILLIC"},
}};

const char* MacConverterName(uint32_t codePage) {
  for (const MacConverter& entry : kMacConverters) {
    if (entry.codePage == codePage) return entry.name;
  }
  return nullptr;
}

// What iconv_open answers when it has no converter.
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(static_cast<intptr_t>(-1));  // NOLINT(performance-no-int-to-ptr)
constexpr size_t kIconvFailed = static_cast<size_t>(-1);
// The C library converts to this form itself; a target such as UTF-32LE would load a converter
// module of its own besides the code page's.
constexpr char kConverterTarget[] = "UCS-4LE";
constexpr size_t kCodePointBytes = 4;
constexpr size_t kMostCodePointsPerCharacter = 4;  // a few code pages map a byte to a base and marks

constexpr uint32_t kLastUnit = 0xFFFF;
constexpr uint32_t kLastByte = 0xFF;
constexpr uint32_t kByteBits = 8;
constexpr uint32_t kFirstNonAscii = 0x80;

// The symbol set's control range passes as it is; its characters from 0x20 up lie in the private
// use area, where symbol fonts place their glyphs.
constexpr uint32_t kFirstSymbolCharacter = 0x20;
constexpr char32_t kSymbolArea = 0xF000;

// Code page 1252, the filter's own set for single characters, is decoded here rather than by a
// converter that the C library would load for it. It is Latin-1 but for 0x80 to 0x9F, where it
// has these characters; the five bytes that it leaves undefined are U+FFFD.
constexpr uint32_t kFirstCp1252Special = 0x80;
constexpr char16_t kNone = kReplacementCharacter;
constexpr std::array<char16_t, 32> kCp1252Specials = {
    0x20AC, kNone,  0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, kNone,  0x017D, kNone,   // 0x88
    kNone,  0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, kNone,  0x017E, 0x0178,  // 0x98
};

char32_t Cp1252Character(uint32_t byte) {
  const uint32_t special = byte - kFirstCp1252Special;
  return special < kCp1252Specials.size() ? kCp1252Specials[special] : char32_t{byte};
}

char32_t LittleEndianCodePoint(const unsigned char* bytes) {
  return char32_t{bytes[0]} | char32_t{bytes[1]} << 8 | char32_t{bytes[2]} << 16 | char32_t{bytes[3]} << 24;
}

}  // namespace

void CharsetInForce::Take(const HostCall& call) {
  switch (call.id) {
    case SOIdSetCharSet:
      if (!call.args.empty()) current_ = call.args[0];
      break;
    case SOIdBeginTag:
      if (!call.args.empty() && ScopesCharset(call.args[0])) scopes_.push_back({call.args[0], current_});
      break;
    case SOIdEndTag:
      if (call.args.empty()) break;
      for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) {
        if (scope->tag != call.args[0]) continue;
        current_ = scope->charsetBefore;
        scopes_.erase(std::next(scope).base());
        break;
      }
      break;
    default: break;
  }
}

Decoder::~Decoder() {
  for (const Converter& converter : converters_) {
    if (converter.cd != kNoConverter) iconv_close(converter.cd);
  }
}

void Decoder::Put(uint32_t charset, uint32_t unit, std::u32string* out) {
  if (charset == CharsetUnicode) {
    PutUnicode(unit, out);
    return;
  }
  Flush(out);
  if (charset == CharsetSymbol) {
    if (unit > kLastByte) {
      PutUnicode(unit, out);
    } else {
      out->push_back(unit < kFirstSymbolCharacter ? char32_t{unit} : kSymbolArea + unit);
    }
    return;
  }
  PutCodePage(charset, unit, out);
}

void Decoder::PutRun(uint32_t charset, std::span<const uint32_t> units, std::u32string* out) {
  if (charset != CharsetUnicode) {
    for (const uint32_t unit : units) Put(charset, unit, out);
    return;
  }
  // Most text is units below the surrogates, each the code point of its own value: a stretch of
  // them is copied whole, and only the unit that ends it is decoded alone.
  static_assert(sizeof(char32_t) == sizeof(uint32_t));
  while (!units.empty()) {
    size_t plain = 0;
    if (pendingHigh_ == 0) {
      while (plain < units.size() && units[plain] < kFirstHighSurrogate) ++plain;
    }
    const size_t at = out->size();
    out->resize(at + plain);
    memcpy(out->data() + at, units.data(), plain * sizeof(char32_t));
    if (plain == units.size()) return;
    PutUnicode(units[plain], out);
    units = units.subspan(plain + 1);
  }
}

void Decoder::Flush(std::u32string* out) {
  if (pendingHigh_ == 0) return;
  out->push_back(kReplacementCharacter);
  pendingHigh_ = 0;
}

std::u32string Decoder::DecodeString(uint32_t charset, std::u16string_view units) {
  // A string stands alone: a surrogate waiting in the character run is not its partner.
  const char16_t runPending = pendingHigh_;
  pendingHigh_ = 0;
  std::u32string decoded;
  for (const char16_t unit : units) Put(charset, unit, &decoded);
  Flush(&decoded);
  pendingHigh_ = runPending;
  return decoded;
}

void Decoder::PutUnicode(uint32_t unit, std::u32string* out) {
  if (IsLowSurrogate(unit) && pendingHigh_ != 0) {
    out->push_back(JoinSurrogates(pendingHigh_, unit));
    pendingHigh_ = 0;
    return;
  }
  Flush(out);
  if (IsHighSurrogate(unit)) {
    pendingHigh_ = static_cast<char16_t>(unit);
  } else if (IsLowSurrogate(unit) || unit > kLastUnit) {
    out->push_back(kReplacementCharacter);
  } else {
    out->push_back(unit);
  }
}

void Decoder::PutCodePage(uint32_t charset, uint32_t unit, std::u32string* out) {
  if (unit > kLastUnit) {
    out->push_back(kReplacementCharacter);
    return;
  }
  if (charset == CharsetCp1252) {
    PutCp1252(unit, out);
    return;
  }
  const iconv_t cd = ConverterFor(charset);
  if (cd == kNoConverter) {
    out->push_back(unit < kFirstNonAscii ? char32_t{unit} : kReplacementCharacter);
    return;
  }
  // A double-byte character comes as one unit: its lead byte above, its trail byte below.
  std::array<char, 2> bytes{};
  size_t byteCount = 0;
  if (unit > kLastByte) bytes[byteCount++] = static_cast<char>(unit >> kByteBits);
  bytes[byteCount++] = static_cast<char>(unit & kLastByte);

  std::array<unsigned char, kCodePointBytes * kMostCodePointsPerCharacter> decoded{};
  char* in = bytes.data();
  size_t inLeft = byteCount;
  char* target = reinterpret_cast<char*>(decoded.data());
  size_t targetLeft = decoded.size();
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // no shift state carries over from the last unit
  const size_t converted = iconv(cd, &in, &inLeft, &target, &targetLeft);
  // Some converters (code pages 1255 and 1258) hold a character back to combine it with marks
  // that may follow; the unit is all there is, so it is let out.
  const size_t flushed = iconv(cd, nullptr, nullptr, &target, &targetLeft);
  const size_t produced = (decoded.size() - targetLeft) / kCodePointBytes;
  if (converted == kIconvFailed || flushed == kIconvFailed || inLeft != 0 || produced == 0) {
    out->push_back(kReplacementCharacter);
    return;
  }
  for (size_t i = 0; i < produced; ++i) out->push_back(LittleEndianCodePoint(&decoded[i * kCodePointBytes]));
}

// As a converter takes them: a unit above 0xFF is its lead and trail byte, two characters, and a
// byte without a character makes the whole unit U+FFFD.
void Decoder::PutCp1252(uint32_t unit, std::u32string* out) {
  const bool fTwoBytes = unit > kLastByte;
  const char32_t lead = fTwoBytes ? Cp1252Character(unit >> kByteBits) : 0;
  const char32_t trail = Cp1252Character(unit & kLastByte);
  if (lead == kReplacementCharacter || trail == kReplacementCharacter) {
    out->push_back(kReplacementCharacter);
    return;
  }
  if (fTwoBytes) out->push_back(lead);
  out->push_back(trail);
}

iconv_t Decoder::ConverterFor(uint32_t charset) {
  for (const Converter& converter : converters_) {
    if (converter.charset == charset) return converter.cd;
  }
  iconv_t cd = kNoConverter;
  if (IsWindowsCodePage(charset)) {
    char name[16];
    snprintf(name, sizeof name, "CP%u", static_cast<unsigned>(CodePageBits(charset)));
    cd = iconv_open(kConverterTarget, name);
  } else if (IsMacCodePage(charset)) {
    const char* name = MacConverterName(kFirstMacCodePage + CodePageBits(charset));
    if (name != nullptr) cd = iconv_open(kConverterTarget, name);
  }
  converters_.push_back({charset, cd});
  return cd;
}
