// Counting wrappers for the allocator, reached through the linker's symbol wrapping: a call to
// malloc from a wrapped object lands in __wrap_malloc, which reaches the C library as
// __real_malloc. A block is counted by the size asked for, kept in a table beside it; a block that
// the wrapped code did not allocate is not in the table and does not change the count. The table
// itself comes from the C++ runtime, whose allocations the wrapping does not reach. The benchmark
// is single-threaded; the counts are plain integers.
#include "heap_count.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

extern "C" {
void* __real_malloc(size_t size);
void* __real_calloc(size_t count, size_t size);
void* __real_realloc(void* block, size_t size);
void __real_free(void* block);
void* __wrap_malloc(size_t size);
void* __wrap_calloc(size_t count, size_t size);
void* __wrap_realloc(void* block, size_t size);
void __wrap_free(void* block);
}

namespace {

size_t liveBytes = 0;
size_t peakBytes = 0;
size_t allocations = 0;

std::unordered_map<void*, size_t>& BlockSizes() {
  static std::unordered_map<void*, size_t> sizes;
  return sizes;
}

void Took(void* block, size_t size) {
  if (block == nullptr) return;
  ++allocations;
  BlockSizes()[block] = size;
  liveBytes += size;
  peakBytes = std::max(peakBytes, liveBytes);
}

void Gave(void* block) {
  const auto found = BlockSizes().find(block);
  if (found == BlockSizes().end()) return;
  liveBytes -= found->second;
  BlockSizes().erase(found);
}

}  // namespace

void* __wrap_malloc(size_t size) {
  void* block = __real_malloc(size);
  Took(block, size);
  return block;
}

void* __wrap_calloc(size_t count, size_t size) {
  void* block = __real_calloc(count, size);
  Took(block, count * size);
  return block;
}

void* __wrap_realloc(void* block, size_t size) {
  void* moved = __real_realloc(block, size);
  // A failed realloc leaves the old block in place.
  if (moved == nullptr && size != 0) return nullptr;
  Gave(block);
  Took(moved, size);
  return moved;
}

void __wrap_free(void* block) {
  Gave(block);
  __real_free(block);
}

void ResetHeapPeak() { peakBytes = liveBytes; }
size_t HeapPeakBytes() { return peakBytes; }
size_t HeapLiveBytes() { return liveBytes; }
size_t HeapAllocations() { return allocations; }
