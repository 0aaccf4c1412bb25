// Property-record defaults: what a run, a paragraph and a section are before any property list
// names anything.
#include "properties/defaults.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "base/allocate.h"
#include "base/proc.h"
#include "base/story.h"

void chp_init(W97Story* story, W97Proc* proc) {
  story->chp = CHP{};
  story->chp.charset = proc->doc.curCharset;
  story->chp.hps = kDefaultHps;
  story->chpChangeMask = ChpStyle;
  story->chpChangeMask2 = 0;
}

namespace {

template <typename T>
void ClearEntries(T* array, uint16_t count) {
  if (array != nullptr) memset(array, 0, sizeof(T) * count);
}

// Grows one tab array to hold count entries; false when it cannot.
template <typename T>
bool GrowTabArray(W97Handle* handle, T** array, uint16_t count, W97Proc* proc) {
  return AllocateMemory(handle, array, static_cast<uint32_t>(sizeof(T) * count), proc) == 0;
}

// Sizes a pair of a copy's tab arrays to count entries. A pair that cannot grow keeps the
// capacity it has, so that no more entries are copied into it than it holds.
template <typename A, typename B>
void SizeTabPair(W97Handle* hA, A** a, W97Handle* hB, B** b, uint16_t* capacity, uint16_t count, W97Proc* proc) {
  if (*capacity < count && !(GrowTabArray(hA, a, count, proc) && GrowTabArray(hB, b, count, proc))) return;
  *capacity = count;
}

}  // namespace

void pap_init(W97Story* story, W97Proc* proc) {
  PAP& pap = story->pap;
  static_cast<PapProperties&>(pap) = PapProperties{};
  pap.dyaLine = kDefaultDyaLine;
  pap.fTabsInit = 0;
  pap.cTabDel = 0;
  pap.cTab = 0;
  ClearEntries(pap.rgdxaTab, pap.cTabAlloc);
  ClearEntries(pap.rgdxaDel, pap.cTabDelAlloc);
  ClearEntries(pap.rgdxaClose, pap.cTabDelAlloc);
  story->papChangeMask = PapStyle;
  story->papChangeMask2 = 0;
  chp_init(story, proc);
}

void sep_init(W97Sep* sep, W97Proc* proc) {
  *sep = DefaultSep();
  for (W97ColumnEntry& column : proc->doc.rgColumn) column.dxaSpacing = sep->dxaColumns;
}

void pap_copy(PAP* dst, const PAP* src, W97Proc* proc) {
  SizeTabPair(&dst->hTabDel, &dst->rgdxaDel, &dst->hTabClose, &dst->rgdxaClose, &dst->cTabDelAlloc, src->cTabDel, proc);
  SizeTabPair(&dst->hTab, &dst->rgdxaTab, &dst->hTbd, &dst->rgtbd, &dst->cTabAlloc, src->cTab, proc);
  static_cast<PapProperties&>(*dst) = static_cast<const PapProperties&>(*src);
  dst->cTabDel = src->cTabDel < dst->cTabDelAlloc ? src->cTabDel : dst->cTabDelAlloc;
  dst->cTab = src->cTab < dst->cTabAlloc ? src->cTab : dst->cTabAlloc;
  if (dst->cTabDel != 0) {
    memcpy(dst->rgdxaDel, src->rgdxaDel, sizeof(int16_t) * dst->cTabDel);
    memcpy(dst->rgdxaClose, src->rgdxaClose, sizeof(int16_t) * dst->cTabDel);
  }
  if (dst->cTab != 0) {
    memcpy(dst->rgdxaTab, src->rgdxaTab, sizeof(int16_t) * dst->cTab);
    memcpy(dst->rgtbd, src->rgtbd, sizeof(uint16_t) * dst->cTab);
  }
}

void FreeStreamMemory(PAP* pap, W97Proc*) {
  for (W97Handle* handle : {&pap->hTabDel, &pap->hTabClose, &pap->hTab, &pap->hTbd}) {
    if (*handle != nullptr) {
      free(*handle);
      *handle = nullptr;
    }
  }
}
