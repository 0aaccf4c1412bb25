// The allocation of every lasting per-document block. A new block is zeroed and ends in two guard
// bytes past the size asked for, which also lets a reader put a terminating 16-bit unit just
// after a full buffer.
#include "base/allocate.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

int AllocateMemoryBlock(W97Handle* handle, void** data, uint32_t size, W97Proc*) {
  // A size whose guard bytes would not fit a 32-bit count fails like a refused allocation.
  if (size > UINT32_MAX - kGuardBytes) return 1;
  const size_t cb = size_t{size} + kGuardBytes;
  if (*handle == nullptr) {
    auto* block = static_cast<uint8_t*>(malloc(cb));
    if (block == nullptr) return 1;
    memset(block, 0, size);
    memset(block + size, kGuardByte, kGuardBytes);
    *handle = block;
    *data = block;
    return 0;
  }
  // A grown block keeps its contents; its new tail is not cleared and gets no new guard.
  void* block = realloc(*handle, cb);
  if (block == nullptr) return 1;
  *handle = block;
  *data = block;
  return 0;
}
