// The characters of property strings and of user-defined property names: 8-bit strings in the
// property character set, with double-byte characters joined and UTF-8 decoded, and UTF-16
// strings. Neither routine selects a character set: the caller has.
#pragma once

#include <cstdint>

class PropertyCursor;
struct W97Proc;

// Sends the characters of an 8-bit string of count bytes under charset, up to its terminating 0
// or the stream's end. A character that begins within the count is completed beyond it.
void SUMOutputLPSTR(PropertyCursor* in, uint32_t count, uint32_t charset, W97Proc* proc);

// Sends at most count UTF-16 units, up to the terminating 0 or the stream's end.
void SUMOutputLPWSTR(PropertyCursor* in, uint32_t count, W97Proc* proc);
