// Headers, footers and note marks.
#pragma once

#include <cstdint>

struct W97Proc;

inline constexpr int32_t kHdrFtrSkipped = -1;

// true in the main story while its section's headers and footers are still to be delivered: kinds
// are pending (sep.grpfIhdt) and the header story has an entry left for them. They go out before
// the main story's next character, and a frame or table that begins meanwhile is held back until
// then. Pending kinds with no entry left are never delivered, so they hold nothing back.
bool HeadersPending(const W97Proc* proc);

// The kind 1 to 6 declared, or kHdrFtrSkipped.
int32_t PutPageSubdocFormat(uint8_t* pPending, W97Proc* proc);
// Sends n as decimal digits.
uint32_t AlPutCount(uint32_t n, W97Proc* proc);
