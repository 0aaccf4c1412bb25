// The reading of one read call: delivers the document incrementally until the host asks it to
// stop.
#pragma once

#include <cstdint>

#include "w97filter/file_object.h"

struct W97Proc;

// Finishes the one-time work still open, rebuilds every story from the saved positions and runs
// the run loop until a stop is taken or the document ends: VwReadMore, or -1 at the end.
int32_t ReadOneCall(FileObject* file, W97Proc* proc);
