// A string table (STTBF) of the table stream, read one entry at a time through its cursor.
#pragma once

#include <cstdint>

#include "base/windows.h"

struct W97Proc;

uint16_t SttbfHeaderParser(W97SttbfState* state, W97Proc* proc);
uint16_t SttbfEntryParser(uint16_t* buffer, W97SttbfState* state, uint32_t cbBuffer, W97Proc* proc);
