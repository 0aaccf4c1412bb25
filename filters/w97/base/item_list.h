// A growable array of fixed-size items, used as a stack (the field-type stack) and as a sorted
// list (the drawing layer's complex properties).
#pragma once

#include <cstdint>

struct W97Proc;

struct W97ItemList {
  uint32_t cbHeader;
  uint32_t flags;
  uint32_t cGrow;
  uint32_t cbItem;
  uint32_t capacity;
  uint32_t cFree;  // the number of items is capacity - cFree
  uint32_t baseIndex;
  uint32_t reserved;
  uint8_t* base;
  uint8_t* top;
  W97ItemList* self;
  uint8_t* hArray;
};

// Bit 0 of W97LMAddSortedItem's flags.
inline constexpr uint32_t kKeepDuplicates = 0x1;
// W97LMAddSortedItem's result for a null list.
inline constexpr int32_t kNoList = 37;

// A new list, or null when memory is short or cbItem is 0. With an initial capacity of 0 the array
// comes with the first add.
W97ItemList* W97LMCreateList(uint16_t flags, uint32_t baseIndex, uint32_t cbItem, uint32_t initialCapacity,
                             uint32_t cGrow, W97Proc* proc);
void W97LMFreeList(W97ItemList* list, W97Proc* proc);
// 1, or 0 with the list unchanged when the array cannot be reallocated. Shrinking drops the items
// past the new capacity.
int W97LMResizeList(W97ItemList* list, uint32_t newCapacity, W97Proc* proc);
// The adds copy cbItem bytes from item, which must not lie in the list's own array (a growth may
// move it). W97LMAddItem returns the new item's index, or -1 when the list cannot grow; a null
// item reserves the place.
int32_t W97LMAddItem(W97ItemList* list, const void* item, W97Proc* proc);
// Inserts after every item whose key (the first cbKey bytes, little-endian, at most 4) is smaller
// or equal; an equal key is refused unless flags has kKeepDuplicates. 0, or kNoList.
int32_t W97LMAddSortedItem(W97ItemList* list, const void* item, uint32_t cbKey, uint32_t flags, W97Proc* proc);
// The removed item, readable until the next add; null when the list is empty.
void* W97LMRemoveItem(W97ItemList* list, W97Proc* proc);
int32_t W97LMRemoveAllItems(W97ItemList* list, W97Proc* proc);
void* W97LMGetItem(W97ItemList* list, W97Proc* proc);

inline uint32_t ItemCount(const W97ItemList* list) { return list->capacity - list->cFree; }
