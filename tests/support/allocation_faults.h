// Failing the n-th allocation that the filter module makes, for tests of its out-of-memory paths.
// The test program defines malloc, calloc, realloc and free over the C library's own allocator;
// while a test has armed them they count the calls made from the module's code (and only those,
// so that the test's own containers and the host's records are never refused), fail the chosen
// one, and keep the number of the module's blocks that are still live and the most bytes that
// they held at once.
#pragma once

#include <cstdint>

// False in sanitizer builds, whose runtimes own malloc and cannot be interposed again.
bool AllocationFaultsAvailable();

// From now on the allocations made by the loaded module that holds addressInModule are counted
// from 0, and the one numbered failAt (-1: none) returns null.
void ArmAllocationFaults(const void* addressInModule, int64_t failAt);

struct AllocationTally {
  int64_t calls;      // allocations the module asked for while armed
  int64_t live;       // blocks it got while armed and had not freed when disarmed
  int64_t peakBytes;  // the most bytes its blocks held at once, as the C library sized them
};
AllocationTally DisarmAllocationFaults();
