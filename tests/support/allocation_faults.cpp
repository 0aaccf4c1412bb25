// The interposed allocator of the test program. It must not allocate itself, so the module's code
// range is worked out when armed and each call compares its caller's address against it.
#include "support/allocation_faults.h"

#include <dlfcn.h>
#include <link.h>
#include <malloc.h>

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define W97_INTERPOSE_ALLOCATION 0
#else
#define W97_INTERPOSE_ALLOCATION 1
#endif

#if W97_INTERPOSE_ALLOCATION
// The C library declares these with reserved parameter names, which code of ours does not take.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void __libc_free(void* block);
}
#endif

namespace {

struct CodeRange {
  uintptr_t begin = 0;
  uintptr_t end = 0;
};

// Relaxed atomics: the interposed routines run on every thread of the program, armed or not.
std::atomic<bool> armed{false};
std::atomic<uintptr_t> moduleBegin{0};
std::atomic<uintptr_t> moduleEnd{0};
std::atomic<int64_t> calls{0};
std::atomic<int64_t> live{0};
std::atomic<int64_t> liveBytes{0};
std::atomic<int64_t> peakBytes{0};
std::atomic<int64_t> failAtCall{-1};

#if W97_INTERPOSE_ALLOCATION
bool FromModule(const void* caller) {
  if (!armed.load(std::memory_order_relaxed)) return false;
  const auto address = reinterpret_cast<uintptr_t>(caller);
  return address >= moduleBegin.load(std::memory_order_relaxed) && address < moduleEnd.load(std::memory_order_relaxed);
}

// Counts one allocation of the module; true when it is the one to refuse.
bool RefuseThisOne() { return calls.fetch_add(1) == failAtCall.load(); }

// A block of the module came or went: its bytes as the C library sized it.
int64_t BytesOf(void* block) { return static_cast<int64_t>(malloc_usable_size(block)); }

void Took(void* block) {
  if (block == nullptr) return;
  live.fetch_add(1);
  const int64_t cb = BytesOf(block);
  const int64_t held = liveBytes.fetch_add(cb) + cb;
  int64_t peak = peakBytes.load();
  while (held > peak && !peakBytes.compare_exchange_weak(peak, held)) {
  }
}

void Gave(void* block) {
  if (block == nullptr) return;
  live.fetch_sub(1);
  liveBytes.fetch_sub(BytesOf(block));
}
#endif

// The loaded segments of the object whose load address is base, as one span of addresses.
int SpanOfObject(dl_phdr_info* info, size_t, void* data) {
  auto* range = static_cast<CodeRange*>(data);
  if (info->dlpi_addr != range->begin) return 0;
  uintptr_t end = range->begin;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const auto& header = info->dlpi_phdr[i];
    if (header.p_type == PT_LOAD) {
      const uintptr_t segmentEnd = info->dlpi_addr + header.p_vaddr + header.p_memsz;
      if (segmentEnd > end) end = segmentEnd;
    }
  }
  range->end = end;
  return 1;
}

}  // namespace

#if W97_INTERPOSE_ALLOCATION
extern "C" {

void* malloc(size_t size) {
  if (FromModule(__builtin_return_address(0))) {
    if (RefuseThisOne()) return nullptr;
    void* block = __libc_malloc(size);
    Took(block);
    return block;
  }
  return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {  // NOLINT(readability-inconsistent-declaration-parameter-name)
  if (FromModule(__builtin_return_address(0))) {
    if (RefuseThisOne()) return nullptr;
    void* block = __libc_calloc(count, size);
    Took(block);
    return block;
  }
  return __libc_calloc(count, size);
}

// A block that moves or grows is given back and taken anew; one that the C library cannot grow
// stays as it was, and a size of 0 frees it.
void* realloc(void* block, size_t size) {  // NOLINT(readability-inconsistent-declaration-parameter-name)
  if (FromModule(__builtin_return_address(0))) {
    if (RefuseThisOne()) return nullptr;
    const int64_t cbBefore = block != nullptr ? BytesOf(block) : 0;
    void* moved = __libc_realloc(block, size);
    if (moved == nullptr && size != 0) return nullptr;
    if (block != nullptr) {
      live.fetch_sub(1);
      liveBytes.fetch_sub(cbBefore);
    }
    Took(moved);
    return moved;
  }
  return __libc_realloc(block, size);
}

void free(void* block) {  // NOLINT(readability-inconsistent-declaration-parameter-name)
  if (FromModule(__builtin_return_address(0))) Gave(block);
  __libc_free(block);
}

}  // extern "C"
#endif

bool AllocationFaultsAvailable() { return W97_INTERPOSE_ALLOCATION != 0; }

void ArmAllocationFaults(const void* addressInModule, int64_t failAt) {
  Dl_info where{};
  CodeRange range;
  if (dladdr(addressInModule, &where) != 0) {
    range.begin = reinterpret_cast<uintptr_t>(where.dli_fbase);
    dl_iterate_phdr(&SpanOfObject, &range);
  }
  moduleBegin = range.begin;
  moduleEnd = range.end;
  calls = 0;
  live = 0;
  liveBytes = 0;
  peakBytes = 0;
  failAtCall = failAt;
  armed = true;
}

AllocationTally DisarmAllocationFaults() {
  armed = false;
  return {calls.load(), live.load(), peakBytes.load()};
}
