// The shape-id index: the keys of a table's entries, sorted once, searched at each look-up.
#include "objects/spid_index.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool Before(const W97SpidKey& a, const W97SpidKey& b) { return a.spid != b.spid ? a.spid < b.spid : a.index < b.index; }

}  // namespace

bool AllocateSpidIndex(W97SpidIndex* index, uint32_t count) {
  FreeSpidIndex(index);
  if (count == 0 || uint64_t{count} * sizeof(W97SpidKey) > SIZE_MAX) return false;
  index->rgKey = static_cast<W97SpidKey*>(malloc(size_t{count} * sizeof(W97SpidKey)));
  if (index->rgKey == nullptr) return false;
  index->cKey = count;
  return true;
}

void SortSpidIndex(W97SpidIndex* index) { std::sort(index->rgKey, index->rgKey + index->cKey, Before); }

uint32_t FindSpid(const W97SpidIndex& index, uint32_t spid) {
  const W97SpidKey* begin = index.rgKey;
  const W97SpidKey* end = begin + index.cKey;
  const W97SpidKey* first =
      std::lower_bound(begin, end, spid, [](const W97SpidKey& key, uint32_t id) { return key.spid < id; });
  return first != end && first->spid == spid ? first->index : kNoSpidEntry;
}

void FreeSpidIndex(W97SpidIndex* index) {
  free(index->rgKey);
  *index = W97SpidIndex{};
}
