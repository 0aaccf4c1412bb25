// The allocation through which every lasting per-document block is made and grown.
#pragma once

#include <cstdint>

#include "base/handle.h"

struct W97Proc;

// 0 on success, 1 on failure. The first call for a handle allocates size + 2 zeroed bytes ending
// in two guard bytes; later calls resize to size + 2 bytes, the new tail uncleared. On failure the
// slots keep the old block (the handle is null after a failed first call).
int AllocateMemoryBlock(W97Handle* handle, void** data, uint32_t size, W97Proc* proc);

template <typename T>
int AllocateMemory(W97Handle* handle, T** data, uint32_t size, W97Proc* proc) {
  void* block = *data;
  const int result = AllocateMemoryBlock(handle, &block, size, proc);
  *data = static_cast<T*>(block);
  return result;
}

inline constexpr uint8_t kGuardByte = 0xA1;
inline constexpr uint32_t kGuardBytes = 2;
