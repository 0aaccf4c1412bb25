// A string of 16-bit units read from a document, with the allocation that owns it.
#pragma once

#include <cstdint>

struct W97WordString {
  uint16_t* text;
  uint32_t cch;     // units, the terminating 0 not counted
  uint16_t* block;  // free()d by the owner
};
