// A field's collected instruction as the field interpreters read it: the units collected, with a
// zero unit read at every index from the end on, so that no walk over it can leave it however
// it steps.
#pragma once

#include <cstdint>

#include "structure/story.h"

struct InstructionText {
  const uint16_t* units;
  uint32_t cch;

  constexpr uint16_t operator[](uint32_t i) const { return i < cch ? units[i] : uint16_t{0}; }
};

inline InstructionText InstructionOf(const W97Story& story) {
  const uint32_t cch = story.cchFldInstr < kFieldInstructionUnits ? story.cchFldInstr : kFieldInstructionUnits;
  return InstructionText{.units = story.rgchFldInstr, .cch = cch};
}
