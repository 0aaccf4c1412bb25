// The filter's heap as the benchmark sees it: the allocator calls of the objects linked in are
// redirected to counting wrappers, which keep the bytes held now and the most held since a reset.
#pragma once

#include <cstddef>

// Starts a new peak from the bytes held now.
void ResetHeapPeak();
// The most bytes held at once since the last reset, and the bytes held now.
size_t HeapPeakBytes();
size_t HeapLiveBytes();
// The blocks allocated since the program started (a realloc that moves or grows counts as one).
size_t HeapAllocations();
