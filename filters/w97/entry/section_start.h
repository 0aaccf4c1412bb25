// Section start: the host entry that follows a successful open and precedes the first read.
#pragma once

#include <cstdint>

#include "w97filter/file_object.h"

struct W97Proc;

int32_t VwStreamSection(FileObject* file, W97Proc* proc);
