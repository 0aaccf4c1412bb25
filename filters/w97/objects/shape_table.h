// The drawing layer's shape table, built at each section start from the drawing group of the
// table stream and released at close.
#pragma once

#include <cstdint>

#include "base/escher_records.h"

struct W97CharStream;
struct W97Proc;

// The distance from the text, in twips, that a shape keeps at its left and right when its
// properties name none (1/8 inch); above and below it keeps none.
inline constexpr uint32_t kDefaultWrapDistSide = 180;

// Builds the shape table from the drawing group of lcb bytes at fc of the table stream; 0, or
// VwOpenOutOfMemory when the table cannot be allocated, with the entries made so far kept. ctx is
// cleared by the caller.
int32_t EscherParserInit(W97EscherCtx* ctx, W97CharStream* tableStream, uint32_t fc, uint32_t lcb, W97Proc* proc);

int32_t EscherParserDeinit(W97EscherCtx* ctx, W97Proc* proc);

// The first entry of the document's shape table with the shape id; null for none and for id 0.
const W97ShapeEntry* FindShapeEntry(uint32_t spid, W97Proc* proc);
