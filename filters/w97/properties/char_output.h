// The character emitter: sends the flagged character properties of the current run.
#pragma once

#include "properties/records.h"

struct W97Proc;

void SetSymbolAttributes(CHP* chp, W97Proc* proc);
