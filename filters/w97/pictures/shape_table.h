// The drawing layer's shape table, built from the drawing group of the table stream.
#pragma once

#include <cstdint>

#include "pictures/escher_records.h"

struct W97Proc;

int32_t EscherParserDeinit(W97EscherCtx* ctx, W97Proc* proc);

struct W97CharStream;

// Builds the shape table from the drawing group at fc of the table stream; 0, or VwOpenOutOfMemory
// when the table cannot be allocated. ctx is cleared by the caller.
int32_t EscherParserInit(W97EscherCtx* ctx, W97CharStream* tableStream, uint32_t fc, uint32_t lcb, W97Proc* proc);
