// The allocation of lasting blocks: a new block is zeroed with two guard bytes after it, a grown
// one keeps its contents, and a failure leaves the slots as they were.
#include "base/allocate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The allocation keeps no state in the instance block.
W97Proc* const kNoProc = nullptr;

TEST(AllocateMemory, FirstCallGivesZeroedBytesAndTwoGuardBytes) {
  for (const uint32_t size : {0u, 1u, 1024u}) {
    W97Handle handle = nullptr;
    uint8_t* data = nullptr;
    ASSERT_EQ(AllocateMemory(&handle, &data, size, kNoProc), 0) << size;
    EXPECT_EQ(static_cast<void*>(data), handle);
    for (uint32_t i = 0; i < size; ++i) ASSERT_EQ(data[i], 0) << size << " at " << i;
    EXPECT_EQ(data[size], 0xA1) << size;
    EXPECT_EQ(data[size + 1], 0xA1) << size;
    free(handle);
  }
}

TEST(AllocateMemory, LaterCallGrowsTheBlockAndKeepsItsContents) {
  W97Handle handle = nullptr;
  uint16_t* units = nullptr;
  ASSERT_EQ(AllocateMemory(&handle, &units, 1024, kNoProc), 0);
  for (uint16_t i = 0; i < 512; ++i) units[i] = i;

  ASSERT_EQ(AllocateMemory(&handle, &units, 2048, kNoProc), 0);
  EXPECT_EQ(static_cast<void*>(units), handle);
  for (uint16_t i = 0; i < 512; ++i) ASSERT_EQ(units[i], i);
  // The whole new size and its two bytes are there to be written.
  memset(units, 0, 2048 + 2);
  free(handle);
}

TEST(AllocateMemory, SizeWhoseGuardBytesOverflowFailsAndKeepsTheSlots) {
  for (const uint32_t size : {UINT32_MAX, UINT32_MAX - 1}) {
    W97Handle none = nullptr;
    uint8_t untouched = 0;
    uint8_t* data = &untouched;
    EXPECT_EQ(AllocateMemory(&none, &data, size, kNoProc), 1);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(data, &untouched);

    W97Handle handle = nullptr;
    uint8_t* block = nullptr;
    ASSERT_EQ(AllocateMemory(&handle, &block, 16, kNoProc), 0);
    block[15] = 0x5A;
    uint8_t* const before = block;
    EXPECT_EQ(AllocateMemory(&handle, &block, size, kNoProc), 1);
    EXPECT_EQ(block, before);
    EXPECT_EQ(handle, static_cast<void*>(before));
    EXPECT_EQ(block[15], 0x5A);
    free(handle);
  }
}

}  // namespace
