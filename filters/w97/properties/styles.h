// Style definitions sent to the host, each base before the styles derived from it.
#pragma once

#include <cstdint>

struct PAP;
struct W97Proc;

// Sends style istd as one definition, its base first, unless its slot is empty, it is unnamed and
// of no kind, or it was sent before. The caller starts each style of the pass with an empty chain
// of bases (rgistdChain, cistdChain).
void style_builder(uint16_t istd, W97Proc* proc);
// Resets the current story's records and applies the style's own property exceptions to them,
// with the keeps they do not give from its base, and records the style's keeps; leaves its name
// in the work buffer as a count and the units (count 0: none). 1 when the slot is not empty.
uint16_t attribute_builder(uint16_t istd, W97Proc* proc);

// A paragraph's two keeps go to the host in one call, so the one that its lists do not give must
// be its style's, as a style's must be its base's. The lists are applied with both keeps marked
// kKeepNotGiven; those still so afterwards take the keeps of style istd, which the stylesheet
// pass keeps for every style, its bases' included (none: 0).
void MarkKeepsNotGiven(PAP* pap);
void TakeKeepsNotGiven(PAP* pap, uint16_t istd, const W97Proc* proc);
