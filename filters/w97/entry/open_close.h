// Document open and close: the instance block's reset, the document streams, the header check
// and the release of everything an open document holds.
#pragma once

#include <cstdint>

#include "w97filter/file_object.h"
#include "w97filter/records.h"

struct W97Proc;

int32_t VwStreamOpen(FileObject* file, int16_t fileId, uint32_t unused, SOFilterInfo* info, W97Proc* proc);
void VwStreamClose(FileObject* file, W97Proc* proc);
void FreeMemory(W97Proc* proc);
