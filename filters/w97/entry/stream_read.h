// The read call: delivers the document incrementally until the host asks it to stop.
#pragma once

#include <cstdint>

#include "w97filter/file_object.h"

struct W97Proc;

int32_t VwStreamRead(FileObject* file, W97Proc* proc);
