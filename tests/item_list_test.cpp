// The growable item list, as the reader's field-type stack (4-byte items, 16 and 16) and the
// drawing layer's sorted list of complex properties (keys of 2 or 4 bytes) use it.
#include "base/item_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The list keeps no state in the instance block.
W97Proc* const kNoProc = nullptr;

// Lets List free its list on each way out of a test, including the early return of a failed
// ASSERT.
struct FreeList {
  void operator()(W97ItemList* list) const { W97LMFreeList(list, kNoProc); }
};
using List = std::unique_ptr<W97ItemList, FreeList>;

// Takes the index of the first item, the item size in bytes, the places to start with and the
// places added when full. It may hold null when creation is refused, so tests that depend on it
// check first.
List NewList(uint32_t baseIndex, uint32_t cbItem, uint32_t capacity, uint32_t cGrow) {
  return List(W97LMCreateList(0, baseIndex, cbItem, capacity, cGrow, kNoProc));
}

// Passes the address of a local, which works because the list copies the item. The list's items
// must be no larger than 4 bytes, or the copy would read past value. Returns the new item's index,
// or -1 when it is refused.
int32_t Push(const List& list, uint32_t value) { return W97LMAddItem(list.get(), &value, kNoProc); }

// Copies the bytes out, so the item's address needs no particular alignment. The item must not be
// null and must have 4 readable bytes.
uint32_t Word(const void* item) {
  uint32_t value = 0;
  memcpy(&value, item, sizeof value);
  return value;
}

std::vector<uint32_t> Words(const List& list) {
  std::vector<uint32_t> words;
  for (uint32_t i = 0; i < ItemCount(list.get()); ++i) words.push_back(Word(list->base + i * list->cbItem));
  return words;
}

// An item of the sorted list: a little-endian key and a tag that tells equal keys apart.
struct Keyed {
  // The key has to come first, since sorted adds compare the leading bytes of an item.
  uint32_t key;
  uint32_t tag;
};

std::vector<std::pair<uint32_t, uint32_t>> KeysAndTags(const List& list) {
  std::vector<std::pair<uint32_t, uint32_t>> items;
  for (uint32_t i = 0; i < ItemCount(list.get()); ++i) {
    Keyed item;
    memcpy(&item, list->base + i * sizeof(Keyed), sizeof item);
    items.emplace_back(item.key, item.tag);
  }
  return items;
}

TEST(ItemList, EmptyListGetsItsArrayAtTheFirstAdd) {
  // With capacity 0 no array exists until the first add, which makes room for one growth step: 16
  // places, 15 of them free afterwards. Indexes count from the base index, so the first item is 7
  // and not 0.
  const List list = NewList(7, 4, 0, 16);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->hArray, nullptr);
  EXPECT_EQ(list->self, list.get());
  EXPECT_EQ(ItemCount(list.get()), 0u);

  EXPECT_EQ(Push(list, 0xF1), 7);
  EXPECT_EQ(list->capacity, 16u);
  EXPECT_EQ(list->cFree, 15u);
  EXPECT_EQ(list->base, list->hArray);
  EXPECT_EQ(Words(list), std::vector<uint32_t>{0xF1});
}

TEST(ItemList, FullListGrowsByItsStepAndKeepsItsItems) {
  const List list = NewList(0, 4, 2, 2);
  EXPECT_EQ(Push(list, 10), 0);
  EXPECT_EQ(Push(list, 20), 1);
  EXPECT_EQ(list->cFree, 0u);
  // Both places are taken, so this add grows the list by its step: 2 + 2 = 4 places, 3 used and 1
  // free.
  EXPECT_EQ(Push(list, 30), 2);
  EXPECT_EQ(list->capacity, 4u);
  EXPECT_EQ(list->cFree, 1u);
  EXPECT_EQ(Words(list), (std::vector<uint32_t>{10, 20, 30}));
}

TEST(ItemList, ListWithoutAGrowthStepRefusesWhenFull) {
  const List list = NewList(0, 4, 1, 0);
  EXPECT_EQ(Push(list, 1), 0);
  // A growth step of 0 makes the capacity final; the refused add leaves the items and the free
  // count as they were.
  EXPECT_EQ(Push(list, 2), -1);
  EXPECT_EQ(Words(list), std::vector<uint32_t>{1});
  EXPECT_EQ(list->cFree, 0u);
}

TEST(ItemList, WorksAsAStack) {
  const List list = NewList(0, 4, 16, 16);
  for (const uint32_t fieldType : {37u, 88u, 3u}) Push(list, fieldType);
  EXPECT_EQ(Word(W97LMGetItem(list.get(), kNoProc)), 3u);
  EXPECT_EQ(ItemCount(list.get()), 3u);

  // The removed item stays readable until the next add, which reuses its place.
  void* removed = W97LMRemoveItem(list.get(), kNoProc);
  EXPECT_EQ(Word(removed), 3u);
  EXPECT_EQ(Word(W97LMGetItem(list.get(), kNoProc)), 88u);
  // A null item takes a place without writing to it. The place is the one just given up, index 2,
  // so the old 3 shows through again.
  EXPECT_EQ(W97LMAddItem(list.get(), nullptr, kNoProc), 2);
  EXPECT_EQ(W97LMGetItem(list.get(), kNoProc), removed);
  EXPECT_EQ(Word(removed), 3u);

  EXPECT_EQ(W97LMRemoveAllItems(list.get(), kNoProc), 0);
  EXPECT_EQ(ItemCount(list.get()), 0u);
  EXPECT_EQ(list->top, list->base);
  EXPECT_EQ(W97LMRemoveItem(list.get(), kNoProc), nullptr);
  EXPECT_EQ(W97LMGetItem(list.get(), kNoProc), nullptr);
  // Indexes start from the base again once the list has been emptied.
  EXPECT_EQ(Push(list, 5), 0);
}

// The refusal value differs by routine: -1, kNoList, null or 0. A caller cannot test them all the
// same way.
TEST(ItemList, NullListIsRefusedEverywhere) {
  const uint32_t item = 1;
  EXPECT_EQ(W97LMAddItem(nullptr, &item, kNoProc), -1);
  EXPECT_EQ(W97LMAddSortedItem(nullptr, &item, 4, kKeepDuplicates, kNoProc), kNoList);
  EXPECT_EQ(W97LMRemoveItem(nullptr, kNoProc), nullptr);
  EXPECT_EQ(W97LMGetItem(nullptr, kNoProc), nullptr);
  EXPECT_EQ(W97LMRemoveAllItems(nullptr, kNoProc), 0);
  EXPECT_EQ(W97LMResizeList(nullptr, 4, kNoProc), 0);
  // There is no result to check; returning without a crash is the test.
  W97LMFreeList(nullptr, kNoProc);
}

TEST(ItemList, SortedAddsFollowEveryEqualKeyOrRefuseIt) {
  const Keyed items[] = {{5, 'a'}, {3, 'b'}, {5, 'c'}};
  const List kept = NewList(0, sizeof(Keyed), 4, 4);
  const List unique = NewList(0, sizeof(Keyed), 4, 4);
  for (const Keyed& item : items) {
    EXPECT_EQ(W97LMAddSortedItem(kept.get(), &item, 4, kKeepDuplicates, kNoProc), 0);
    // Refusing a duplicate also returns 0, so the result does not tell whether the item went in.
    // Here {5, 'c'} is dropped from unique, but in kept it lands behind {5, 'a'}.
    EXPECT_EQ(W97LMAddSortedItem(unique.get(), &item, 4, 0, kNoProc), 0);
  }
  using Items = std::vector<std::pair<uint32_t, uint32_t>>;
  EXPECT_EQ(KeysAndTags(kept), (Items{{3, 'b'}, {5, 'a'}, {5, 'c'}}));
  EXPECT_EQ(KeysAndTags(unique), (Items{{3, 'b'}, {5, 'a'}}));
}

TEST(ItemList, SortedAddsGrowTheListAsTheyGo) {
  // The complex-property list: 4 places, growing by 4.
  const List list = NewList(0, 4, 4, 4);
  // The descending keys make each add go to the front, and the fifth, 20, finds the 4 places full
  // and grows the list to 8. The last, 45, must then go between 40 and 50.
  for (const uint32_t key : {60u, 50u, 40u, 30u, 20u, 10u, 45u}) {
    EXPECT_EQ(W97LMAddSortedItem(list.get(), &key, 4, kKeepDuplicates, kNoProc), 0);
  }
  EXPECT_EQ(list->capacity, 8u);
  EXPECT_EQ(Words(list), (std::vector<uint32_t>{10, 20, 30, 40, 45, 50, 60}));
}

TEST(ItemList, TwoByteKeysAreLittleEndianAndIgnoreTheRestOfTheItem) {
  const List list = NewList(0, 4, 4, 4);
  // Keys 0x0201 and 0x0102: the item with the larger whole word has the smaller key.
  for (const uint32_t item : {0x00000201u, 0xFFFF0102u}) {
    EXPECT_EQ(W97LMAddSortedItem(list.get(), &item, 2, 0, kNoProc), 0);
  }
  // Differs from the first item only above its key, so it counts as a duplicate and the item
  // already there stays.
  const uint32_t sameKey = 0x12340201;
  EXPECT_EQ(W97LMAddSortedItem(list.get(), &sameKey, 2, 0, kNoProc), 0);
  EXPECT_EQ(Words(list), (std::vector<uint32_t>{0xFFFF0102u, 0x00000201u}));
}

TEST(ItemList, ResizeDropsItemsPastTheNewCapacityOrAddsFreePlaces) {
  const List list = NewList(0, 4, 8, 4);
  for (uint32_t i = 0; i < 5; ++i) Push(list, i);
  // Three places hold items 0 to 2; items 3 and 4 are lost and no place is free. Growing to 10
  // afterwards leaves 10 - 3 = 7 free and does not bring them back.
  ASSERT_EQ(W97LMResizeList(list.get(), 3, kNoProc), 1);
  EXPECT_EQ(ItemCount(list.get()), 3u);
  EXPECT_EQ(list->cFree, 0u);
  EXPECT_EQ(Words(list), (std::vector<uint32_t>{0, 1, 2}));

  ASSERT_EQ(W97LMResizeList(list.get(), 10, kNoProc), 1);
  EXPECT_EQ(list->cFree, 7u);
  EXPECT_EQ(Push(list, 3), 3);
  EXPECT_EQ(Words(list), (std::vector<uint32_t>{0, 1, 2, 3}));
}

TEST(ItemList, ArraysBeyondA32BitSizeAreRefused) {
  constexpr uint32_t kLargeItem = 0x10000;
  // 0x10000 items of 0x10000 bytes: a size that wraps to 0 in 32 bits.
  EXPECT_EQ(W97LMCreateList(0, 0, kLargeItem, kLargeItem, 1, kNoProc), nullptr);

  const List list = NewList(0, kLargeItem, 1, 1);
  ASSERT_NE(list, nullptr);
  // Fills the single place before it is claimed; the null add below then keeps these bytes as the
  // item's contents.
  memset(list->base, 0x5A, kLargeItem);
  ASSERT_EQ(W97LMAddItem(list.get(), nullptr, kNoProc), 0);
  // The refused resize must leave the old array in use, so capacity, count and even the item's
  // last byte are checked afterwards.
  EXPECT_EQ(W97LMResizeList(list.get(), kLargeItem, kNoProc), 0);
  EXPECT_EQ(list->capacity, 1u);
  EXPECT_EQ(ItemCount(list.get()), 1u);
  EXPECT_EQ(list->base[kLargeItem - 1], 0x5A);
}

}  // namespace
