// Alignment codes: Word's paragraph and row justification, and the codes the host takes for them
// (AttrAlignment, and the row alignment of SOPutTableRow).
#pragma once

#include <array>
#include <cstdint>

#include "w97filter/formatting.h"

// Word's justification (jc & kJcMask: left, centre, right, both) as the host's code.
inline constexpr uint16_t kJcMask = 0x3;
inline constexpr std::array<uint16_t, 4> jcToHostAlign = {AlignLeft, AlignCentre, AlignRight, AlignJustify};
static_assert(jcToHostAlign.size() == kJcMask + 1, "every masked jc has a host code");
