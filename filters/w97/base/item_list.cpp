// The growable item list: a header and a separately allocated array of fixed-size items that
// grows by a fixed step when full. Used as a stack (push with W97LMAddItem, pop with
// W97LMRemoveItem) and as a list kept sorted on a little-endian key.
#include "base/item_list.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Nobody reads it; 48 is the header's size in the 32-bit layout.
constexpr uint32_t kItemListHeaderBytes = sizeof(W97ItemList);
#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(kItemListHeaderBytes == 48);
#endif

// Keys are compared as unsigned numbers of at most this many bytes.
constexpr uint32_t kMaxKeyBytes = 4;

// The array size for a capacity, kept within a 32-bit count in every build; false when it is not.
bool ArrayBytes(uint32_t cbItem, uint32_t capacity, size_t* bytes) {
  const uint64_t product = uint64_t{cbItem} * capacity;
  if (product > UINT32_MAX) return false;
  *bytes = static_cast<size_t>(product);
  return true;
}

uint8_t* ItemAt(const W97ItemList* list, uint32_t index) { return list->base + size_t{index} * list->cbItem; }

uint32_t KeyOf(const uint8_t* item, uint32_t cbKey) {
  uint32_t key = 0;
  for (uint32_t i = cbKey; i > 0; --i) key = key << 8 | item[i - 1];
  return key;
}

}  // namespace

W97ItemList* W97LMCreateList(uint16_t flags, uint32_t baseIndex, uint32_t cbItem, uint32_t initialCapacity,
                             uint32_t cGrow, W97Proc*) {
  size_t cbArray = 0;
  if (cbItem == 0 || !ArrayBytes(cbItem, initialCapacity, &cbArray)) return nullptr;
  auto* list = static_cast<W97ItemList*>(malloc(sizeof(W97ItemList)));
  if (list == nullptr) return nullptr;
  *list = W97ItemList{.cbHeader = kItemListHeaderBytes,
                      .flags = flags,
                      .cGrow = cGrow,
                      .cbItem = cbItem,
                      .capacity = initialCapacity,
                      .cFree = initialCapacity,
                      .baseIndex = baseIndex,
                      .reserved = 0,
                      .base = nullptr,
                      .top = nullptr,
                      .self = list,
                      .hArray = nullptr};
  // An empty list gets its array at the first growth.
  if (initialCapacity == 0) return list;
  auto* array = static_cast<uint8_t*>(malloc(cbArray));
  if (array == nullptr) {
    free(list);
    return nullptr;
  }
  list->base = list->top = list->hArray = array;
  return list;
}

void W97LMFreeList(W97ItemList* list, W97Proc*) {
  if (list == nullptr) return;
  free(list->hArray);
  free(list->self);
}

int W97LMResizeList(W97ItemList* list, uint32_t newCapacity, W97Proc*) {
  size_t cbArray = 0;
  if (list == nullptr || !ArrayBytes(list->cbItem, newCapacity, &cbArray)) return 0;
  // Never a request for zero bytes, which realloc may answer by freeing the array.
  auto* array = static_cast<uint8_t*>(realloc(list->hArray, cbArray > 0 ? cbArray : 1));
  if (array == nullptr) return 0;
  list->hArray = list->base = array;
  if (newCapacity >= list->capacity) {
    list->cFree += newCapacity - list->capacity;
  } else {
    // The items past the new capacity are dropped.
    const uint32_t lost = list->capacity - newCapacity;
    list->cFree = list->cFree > lost ? list->cFree - lost : 0;
  }
  list->capacity = newCapacity;
  list->top = ItemAt(list, ItemCount(list));
  return 1;
}

int32_t W97LMAddItem(W97ItemList* list, const void* item, W97Proc* proc) {
  if (list == nullptr) return -1;
  if (list->cFree == 0) {
    const uint32_t grown = list->capacity + list->cGrow;
    if (list->cGrow == 0 || grown < list->capacity || W97LMResizeList(list, grown, proc) == 0) return -1;
  }
  list->cFree -= 1;
  // A null item reserves the place with whatever it held.
  if (item != nullptr) memmove(list->top, item, list->cbItem);
  list->top += list->cbItem;
  return static_cast<int32_t>(list->baseIndex + ItemCount(list) - 1);
}

int32_t W97LMAddSortedItem(W97ItemList* list, const void* item, uint32_t cbKey, uint32_t flags, W97Proc* proc) {
  if (list == nullptr) return kNoList;
  if (item == nullptr) return 0;
  // Wider keys compare on their first four bytes; a key never reaches past its item.
  uint32_t keyBytes = cbKey < kMaxKeyBytes ? cbKey : kMaxKeyBytes;
  if (keyBytes > list->cbItem) keyBytes = list->cbItem;
  const uint32_t key = KeyOf(static_cast<const uint8_t*>(item), keyBytes);

  // The new item goes after every item whose key is smaller or equal.
  const uint32_t count = ItemCount(list);
  uint32_t place = count;
  while (place > 0 && KeyOf(ItemAt(list, place - 1), keyBytes) > key) --place;
  const bool duplicate = place > 0 && KeyOf(ItemAt(list, place - 1), keyBytes) == key;
  if (duplicate && (flags & kKeepDuplicates) == 0) return 0;

  if (W97LMAddItem(list, item, proc) < 0 || place == count) return 0;
  memmove(ItemAt(list, place + 1), ItemAt(list, place), size_t{count - place} * list->cbItem);
  memcpy(ItemAt(list, place), item, list->cbItem);
  return 0;
}

void* W97LMRemoveItem(W97ItemList* list, W97Proc*) {
  if (list == nullptr || ItemCount(list) == 0) return nullptr;
  list->cFree += 1;
  list->top -= list->cbItem;
  // The removed item stays readable here until the next add.
  return list->top;
}

int32_t W97LMRemoveAllItems(W97ItemList* list, W97Proc*) {
  if (list == nullptr) return 0;
  list->cFree = list->capacity;
  list->top = list->base;
  return 0;
}

void* W97LMGetItem(W97ItemList* list, W97Proc*) {
  if (list == nullptr || ItemCount(list) == 0) return nullptr;
  return list->top - list->cbItem;
}
