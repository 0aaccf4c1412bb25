// The document header (FIB) at the start of "WordDocument": the open's check of it, the story
// records it sets up, and the check of its table positions against the table stream.
#pragma once

#include <cstdint>

struct W97Proc;

// Reads and checks the header, records its counts and table positions and allocates one story
// record for the main text and for every other story that has text. 0, or as a signed value one
// of VwOpenNotWord, VwOpenEncrypted, VwOpenOutOfMemory and VwOpenTooOld; the story records made
// before a refusal are released by the close that follows it. Stories that claim more CPs than
// the 32-bit CP space holds are kept, and set fDamagedHeader.
uint16_t fib_parser(W97Proc* proc);

// Called once the table stream is open: every position table, bin table, section table and
// string table that reaches beyond the stream's cbTableStream bytes is dropped (its position,
// length and count zeroed) and fDamagedHeader is set, for the section start to report.
void ValidateTableExtents(uint32_t cbTableStream, W97Proc* proc);
