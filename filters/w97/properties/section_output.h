// The section output: reads a section's properties and sends what differs from the previous one.
#pragma once

#include <cstdint>

struct W97Proc;

// emitBreak non-zero sends the section break; forceAll non-zero sends the page size, margins and
// orientation whether they changed or not.
uint16_t sep_processor(uint16_t emitBreak, uint16_t forceAll, W97Proc* proc);
