// Registration of the host's call-back routines.
#pragma once

#include <cstdint>

#include "w97filter/callbacks.h"

struct W97Proc;

// Stores routine in the slot of callbackId (1 to 118); null puts SODummy back. Any other id
// changes nothing.
void VwSetSoRtn(int16_t callbackId, SORoutine routine, W97Proc* proc);
