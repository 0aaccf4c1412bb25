// A field's collected instruction as the field interpreters read it: the units collected, with a
// zero unit read at every index from the end on, so that no walk over it can leave it however
// it steps.
#pragma once

#include <cstdint>

#include "base/story.h"

struct InstructionText {
  const uint16_t* units;
  uint32_t cch;

  constexpr uint16_t operator[](uint32_t i) const { return i < cch ? units[i] : uint16_t{0}; }
};

inline InstructionText InstructionOf(const W97Story& story) {
  const uint32_t cch = story.cchFldInstr < kFieldInstructionUnits ? story.cchFldInstr : kFieldInstructionUnits;
  return InstructionText{.units = story.rgchFldInstr, .cch = cch};
}

// The units that give an instruction its shape: blanks between its words, quotes around a word
// that holds blanks, and the backslash that begins a switch (in a name, two stand for one).
inline constexpr uint16_t kBlank = 0x20;
inline constexpr uint16_t kQuote = 0x22;
inline constexpr uint16_t kBackslash = 0x5C;

// The first index from i whose unit is not a blank; the instruction's end stops it.
constexpr uint32_t SkipBlanks(const InstructionText& text, uint32_t i) {
  while (text[i] == kBlank) ++i;
  return i;
}
