// Limit handling: everything that happens at a reading limit, in a fixed order.
#pragma once

#include <cstdint>

struct ReadCall;
struct W97Proc;

inline constexpr uint32_t kMainStoryEnded = 0xFFFFFFFF;

// Handles the limit that the call's characters have reached, moving its text pointer on and
// consuming its section-break flag. 0 go on reading; kMainStoryEnded at the end of the document.
uint32_t PerformLimitChecks(ReadCall* call, W97Proc* proc);

// Ends the reading where it stands, for a document whose reading cannot go on: every story that
// was entered ends as the end of its text ends it, innermost first, and then the main story and
// with it the document. Returns kMainStoryEnded.
uint32_t EndReadingHere(ReadCall* call, W97Proc* proc);
