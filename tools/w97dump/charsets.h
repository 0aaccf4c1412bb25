// The character sets of the host contract: which one is in force for SOPutChar, and the decoding
// of units sent under each into Unicode code points. Both views decode through these, so that
// their text agrees.
#pragma once

#include <iconv.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/call_log.h"

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The set in force: CharsetUnicode until SOSetCharSet chooses another. A set chosen inside a
// property, definition, counter or symbol group holds only until that group ends, because the
// filter switches there without switching back.
class CharsetInForce {
 public:
  void Take(const HostCall& call);
  uint32_t current() const { return current_; }

 private:
  struct Scope {
    uint32_t tag;
    uint32_t charsetBefore;
  };
  uint32_t current_ = CharsetUnicode;
  std::vector<Scope> scopes_;
};

// Decodes units into code points: Unicode units with surrogate pairs joined (a lone surrogate is
// U+FFFD), symbol-set bytes from 0x20 up as U+F000 + byte, code page 1252 by its table and other
// code-page units through iconv (a unit above 0xFF as its lead and trail byte). What cannot be
// decoded is U+FFFD.
class Decoder {
 public:
  Decoder() = default;
  ~Decoder();
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  // One unit of SOPutChar; a high surrogate waits for the unit after it.
  void Put(uint32_t charset, uint32_t unit, std::u32string* out);
  // Consecutive units under one set, as Put would take them one by one.
  void PutRun(uint32_t charset, std::span<const uint32_t> units, std::u32string* out);
  // The run of units ends: a high surrogate still waiting is U+FFFD.
  void Flush(std::u32string* out);
  // A high surrogate waits for the unit after it.
  bool HoldsSurrogate() const { return pendingHigh_ != 0; }
  // A whole string under one set, such as a registered string or a font name.
  std::u32string DecodeString(uint32_t charset, std::u16string_view units);

 private:
  struct Converter {
    uint32_t charset;
    iconv_t cd;  // kNoConverter when the set has none
  };

  void PutUnicode(uint32_t unit, std::u32string* out);
  void PutCodePage(uint32_t charset, uint32_t unit, std::u32string* out);
  void PutCp1252(uint32_t unit, std::u32string* out);
  iconv_t ConverterFor(uint32_t charset);

  char16_t pendingHigh_ = 0;
  std::vector<Converter> converters_;
};
