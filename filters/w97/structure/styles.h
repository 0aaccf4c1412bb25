// Style definitions sent to the host, each base before the styles derived from it.
#pragma once

#include <cstdint>

struct W97Proc;

// Sends style istd as one definition, its base first, unless its slot is empty, it is unnamed and
// of no kind, or it was sent before. The caller starts each style of the pass with an empty chain
// of bases (rgistdChain, cistdChain).
void style_builder(uint16_t istd, W97Proc* proc);
// Resets the current story's records and applies the style's own property exceptions to them;
// leaves its name in the work buffer as a count and the units (count 0: none). 1 when the slot
// is not empty.
uint16_t attribute_builder(uint16_t istd, W97Proc* proc);
