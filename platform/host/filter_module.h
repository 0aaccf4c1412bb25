// The stand-in host's side of the binding: it reaches the filter only through VwGetRtns and the
// routine table, whether the filter is the loadable module or linked in.
#pragma once

#include <cstdint>
#include <string>

#include "w97filter/records.h"
#include "w97filter/routines.h"

struct FilterModule {
  void* library;  // dlopen handle; null when linked in
  VwStreamOpenFn streamOpen;
  VwStreamSectionFn streamSection;
  VwStreamReadFn streamRead;
  VwStreamTellFn streamTell;
  VwStreamSeekFn streamSeek;
  VwGetInfoFn getInfo;
  VwGetDataFn getData;
  VwSetDataFn setData;
  VwLocalUpFn localUp;
  VwLocalDownFn localDown;
  VwAllocProcFn allocProc;
  VwFreeProcFn freeProc;
  VwSetUserFn setUser;
  VwSetSoRtnFn setSoRtn;
  VwStreamCloseFn streamClose;
};

// The host interface version the stand-in speaks.
inline constexpr uint32_t kHostInterfaceVersion = 29;

// Fills module from a VwGetRtns routine.
void BindFilter(VwGetRtnsFn getRtns, FilterModule* module);

// Loads the module at path and binds it; false with *error set when it cannot be loaded.
bool LoadFilterModule(const char* path, FilterModule* module, std::string* error);
void UnloadFilterModule(FilterModule* module);

// One instance block with its host words, from allocation to release.
struct FilterInstance {
  const FilterModule* module;
  W97Proc* proc;
  uintptr_t localHandle;
};

// Allocates and binds an instance (VwAllocProc, VwLocalUp); false when memory is short.
bool CreateInstance(const FilterModule* module, FilterInstance* instance);
void DestroyInstance(FilterInstance* instance);  // VwLocalDown, VwFreeProc

// The text of a VwStreamOpen refusal, as the dump tool prints it.
const char* RefusalText(int32_t openResult);
