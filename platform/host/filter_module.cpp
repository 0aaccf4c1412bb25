// The stand-in host's binding of the filter: taking the routine table from VwGetRtns, and the life
// of one instance block.
#include "host/filter_module.h"

#include <array>

namespace {

template <typename Routine>
Routine SlotAs(const std::array<VwRoutine, VwRoutineTableSlots>& table, VwRoutineSlot slot) {
  return reinterpret_cast<Routine>(table[slot]);
}

}  // namespace

void BindFilter(VwGetRtnsFn getRtns, FilterModule* module) {
  // Slots that the version does not ask for keep what the host put there: null here.
  std::array<VwRoutine, VwRoutineTableSlots> table{};
  getRtns(table.data(), kHostInterfaceVersion);
  *module = FilterModule{
      .library = nullptr,
      .streamOpen = SlotAs<VwStreamOpenFn>(table, SlotStreamOpen),
      .streamSection = SlotAs<VwStreamSectionFn>(table, SlotStreamSection),
      .streamRead = SlotAs<VwStreamReadFn>(table, SlotStreamRead),
      .streamTell = SlotAs<VwStreamTellFn>(table, SlotStreamTell),
      .streamSeek = SlotAs<VwStreamSeekFn>(table, SlotStreamSeek),
      .getInfo = SlotAs<VwGetInfoFn>(table, SlotGetInfo),
      .getData = SlotAs<VwGetDataFn>(table, SlotGetData),
      .setData = SlotAs<VwSetDataFn>(table, SlotSetData),
      .localUp = SlotAs<VwLocalUpFn>(table, SlotLocalUp),
      .localDown = SlotAs<VwLocalDownFn>(table, SlotLocalDown),
      .allocProc = SlotAs<VwAllocProcFn>(table, SlotAllocProc),
      .freeProc = SlotAs<VwFreeProcFn>(table, SlotFreeProc),
      .setUser = SlotAs<VwSetUserFn>(table, SlotSetUser),
      .setSoRtn = SlotAs<VwSetSoRtnFn>(table, SlotSetSoRtn),
      .streamClose = SlotAs<VwStreamCloseFn>(table, SlotStreamClose),
  };
}

bool CreateInstance(const FilterModule* module, FilterInstance* instance) {
  *instance = FilterInstance{.module = module, .proc = module->allocProc(), .localHandle = 0};
  if (instance->proc == nullptr) return false;
  // The stand-in's handle for an instance is the address of its record, which the filter writes
  // back into the record's own handle word.
  module->localUp(reinterpret_cast<uintptr_t>(instance), &instance->localHandle, instance->proc);
  return true;
}

void DestroyInstance(FilterInstance* instance) {
  if (instance->proc == nullptr) return;
  instance->module->localDown(instance->localHandle, &instance->localHandle, instance->proc);
  instance->module->freeProc(instance->proc);
  instance->proc = nullptr;
}

const char* RefusalText(int32_t openResult) {
  switch (openResult) {
    case VwOpenEncrypted: return "encrypted document";
    case VwOpenOutOfMemory: return "out of memory";
    case VwOpenTooOld: return "format older than Word 97";
    case VwOpenNotWord:
    default: return "not a readable Word document";
  }
}
