// Save and resume: the reading positions written into the saved state at a stop, and every
// story rebuilt from them at the start of a read call.
#pragma once

#include <cstdint>

struct W97Proc;

void UpdateVariables(uint16_t cpDelta, W97Proc* proc);
void InitializeForRead(W97Proc* proc);
