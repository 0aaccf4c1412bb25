// Shape ids to positions in a table: the drawn-object placement and the text boxes look a shape
// up by its id at every anchor and every box, in tables of as many entries as the document has
// shapes. The index answers as a search from the table's first entry does, with the first entry
// that carries the id, duplicates and damaged ids included, in a binary search.
#pragma once

#include <cstdint>

#include "base/escher_records.h"

inline constexpr uint32_t kNoSpidEntry = UINT32_MAX;

// Room for the keys of count entries, replacing what the index held; false when memory is short
// or the table is empty, and the index is then empty.
bool AllocateSpidIndex(W97SpidIndex* index, uint32_t count);
// Orders the keys by shape id, and entries of one id by their position in the table.
void SortSpidIndex(W97SpidIndex* index);

// Indexes count entries by entries[i].spid; false when there is no index (the table is then
// searched as it stands).
template <typename Entry>
bool BuildSpidIndex(W97SpidIndex* index, const Entry* entries, uint32_t count) {
  if (!AllocateSpidIndex(index, count)) return false;
  for (uint32_t i = 0; i < count; ++i) index->rgKey[i] = W97SpidKey{.spid = entries[i].spid, .index = i};
  SortSpidIndex(index);
  return true;
}

// Whether the entries still carry the ids the index was made from.
template <typename Entry>
bool SpidIndexHolds(const W97SpidIndex& index, const Entry* entries) {
  for (uint32_t k = 0; k < index.cKey; ++k) {
    if (entries[index.rgKey[k].index].spid != index.rgKey[k].spid) return false;
  }
  return true;
}

// The position of the first entry with the id; kNoSpidEntry when none has it.
uint32_t FindSpid(const W97SpidIndex& index, uint32_t spid);

void FreeSpidIndex(W97SpidIndex* index);
