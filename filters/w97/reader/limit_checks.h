// Limit handling: everything that happens at a reading limit, in a fixed order.
#pragma once

#include <cstdint>

struct W97Proc;

inline constexpr uint32_t kMainStoryEnded = 0xFFFFFFFF;

// 0 go on reading; kMainStoryEnded at the end of the document.
uint32_t PerformLimitChecks(const uint8_t** pText, uint16_t* pSectionBreak, uint16_t unused, W97Proc* proc);

// Ends the document from the main story: every story's position is kept in the saved state and
// the host receives the end-of-document break. Returns kMainStoryEnded.
uint32_t EndDocument(W97Proc* proc);
