// Headers, footers and note marks.
#pragma once

#include <cstdint>

struct W97Proc;

inline constexpr int32_t kHdrFtrSkipped = -1;

// The kind 1 to 6 declared, or kHdrFtrSkipped.
int32_t PutPageSubdocFormat(uint8_t* pPending, W97Proc* proc);
// Sends n as decimal digits.
uint32_t AlPutCount(uint32_t n, W97Proc* proc);
