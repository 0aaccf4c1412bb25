// The formatting-change driver: at a paragraph or run limit it applies the paragraph's and run's
// property exceptions and the piece's modifier, then has the changes sent.
#pragma once

#include <cstdint>

struct W97Proc;

// flags: the limit word's ApplyParagraph and ApplyRun bits (LimitKind), which say what to apply.
void modifier_processor(uint16_t flags, W97Proc* proc);
void prm_processor(uint16_t groupMask, uint16_t prm, W97Proc* proc);
// 1 when the paragraph exception of cb bytes at papx (style index first) ends a table row; a row
// position it gives goes to the current paragraph. For a caller that holds one exception and asks
// about it alone: the driver's own look-ahead reads the exceptions it walks directly.
uint16_t SprmReadAheadForTtp(int16_t cb, const uint8_t* papx, W97Proc* proc);
