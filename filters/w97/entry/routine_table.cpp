// The exported binding routine and the small entry routines of the routine table: instance
// allocation, host words, identity queries and the saved-state copy.
#include <cstdlib>
#include <cstring>

#include "base/host_calls.h"
#include "base/proc.h"
#include "entry/callbacks.h"
#include "entry/open_close.h"
#include "entry/overlay_id.h"
#include "entry/section_start.h"
#include "entry/stream_read.h"
#include "w97filter/routines.h"

namespace {

constexpr uint16_t kConstantsBytes = 1604;  // the size of the constant tables
// The answers to info ids 4, 5 and 12; what they mean is the host's.
constexpr uint16_t kInfoFourValue = 400;
constexpr uint16_t kInfoFiveValue = 440;
constexpr uint32_t kInfoTwelveValue = 0x12345678;
constexpr char kBuildDate[] = "Mar 11 2004";
constexpr char kBuildTime[] = "07:12:40";

// The stretches of the routine table set null, first included and last not: two slots that every
// version leaves empty, and the reserved slots of later interface versions.
struct NullSlots {
  int first;
  int last;
};
constexpr NullSlots kNullSlots15To16{SlotStreamClose + 1, SlotStreamReadRecord};
constexpr NullSlots kNullSlots19To21{SlotDoSpecial + 1, SlotDoSpecial + 4};
constexpr NullSlots kNullSlots22To31{SlotDoSpecial + 4, VwRoutineTableSlots};

void ClearSlots(VwRoutine* table, NullSlots slots) {
  for (int slot = slots.first; slot < slots.last; ++slot) table[slot] = nullptr;
}

int32_t VwStreamTell(FileObject*, W97Proc*) { return 0; }
int32_t VwStreamSeek(FileObject*, W97Proc*) { return 0; }
int32_t VwStreamReadRecord(uintptr_t, uintptr_t, uintptr_t) { return 0; }
int32_t VwDoSpecial(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) { return 0; }

W97Proc* VwAllocProc() { return static_cast<W97Proc*>(malloc(sizeof(W97Proc))); }

void VwFreeProc(W97Proc* proc) { free(proc); }

void VwLocalUp(uintptr_t handle, uintptr_t* destination, W97Proc* proc) {
  *destination = handle;
  for (SORoutine& slot : proc->SoRoutines) slot = reinterpret_cast<SORoutine>(&SODummy);
}

void VwLocalDown(uintptr_t handle, uintptr_t* destination, W97Proc*) { *destination = handle; }

void VwSetUser(SOUserWord user1, SOUserWord user2, W97Proc* proc) {
  proc->SoUser1 = user1;
  proc->SoUser2 = user2;
}

void PutU16(void* buffer, uint16_t value) { memcpy(buffer, &value, sizeof value); }
void PutU32(void* buffer, uint32_t value) { memcpy(buffer, &value, sizeof value); }

int32_t VwGetInfo(void* buffer, uint16_t infoId, uint32_t) {
  switch (infoId) {
    case InfoSaveStateSize:
    case InfoSaveStateSize2: PutU16(buffer, VwSaveStateBytes); break;
    case InfoRoutinesOffset: PutU16(buffer, static_cast<uint16_t>(kRoutinesOffset)); break;
    case InfoConstantsSize: PutU16(buffer, kConstantsBytes); break;
    case InfoFour: PutU16(buffer, kInfoFourValue); break;
    case InfoFive: PutU16(buffer, kInfoFiveValue); break;
    case InfoFileIdCount: PutU16(buffer, static_cast<uint16_t>(W7OverlayId.size())); break;
    case InfoFileIds:
      for (size_t i = 0; i < W7OverlayId.size(); ++i) {
        PutU16(static_cast<uint8_t*>(buffer) + 2 * i, W7OverlayId[i].wFileId);
      }
      break;
    case InfoBuildDate: memcpy(buffer, kBuildDate, sizeof kBuildDate); break;
    case InfoBuildTime: memcpy(buffer, kBuildTime, sizeof kBuildTime); break;
    case InfoEleven: PutU16(buffer, 0); break;
    case InfoTwelve: PutU32(buffer, kInfoTwelveValue); break;
    case InfoThirteen: PutU32(buffer, 0); break;
    default: return 0;
  }
  return 1;
}

void VwGetData(void* destination, W97Proc* proc) { memcpy(destination, proc, VwSaveStateBytes); }
void VwSetData(const void* source, W97Proc* proc) { memcpy(proc, source, VwSaveStateBytes); }

template <typename Fn>
VwRoutine AsRoutine(Fn fn) {
  return reinterpret_cast<VwRoutine>(fn);
}

}  // namespace

extern "C" W97_EXPORT void VwGetRtns(VwRoutine* table, uint32_t interfaceVersion) {
  table[SlotStreamOpen] = AsRoutine(&VwStreamOpen);
  table[SlotStreamSection] = AsRoutine(&VwStreamSection);
  table[SlotStreamRead] = AsRoutine(&VwStreamRead);
  table[SlotStreamTell] = AsRoutine(&VwStreamTell);
  table[SlotStreamSeek] = AsRoutine(&VwStreamSeek);
  table[SlotGetInfo] = AsRoutine(&VwGetInfo);
  table[SlotGetData] = AsRoutine(&VwGetData);
  table[SlotSetData] = AsRoutine(&VwSetData);
  table[SlotLocalUp] = AsRoutine(&VwLocalUp);
  table[SlotLocalDown] = AsRoutine(&VwLocalDown);
  table[SlotAllocProc] = AsRoutine(&VwAllocProc);
  table[SlotFreeProc] = AsRoutine(&VwFreeProc);
  table[SlotSetUser] = AsRoutine(&VwSetUser);
  table[SlotSetSoRtn] = AsRoutine(&VwSetSoRtn);
  table[SlotStreamClose] = AsRoutine(&VwStreamClose);
  ClearSlots(table, kNullSlots15To16);
  table[SlotStreamReadRecord] = AsRoutine(&VwStreamReadRecord);

  // Only the low 16 bits of the version count.
  const uint16_t version = static_cast<uint16_t>(interfaceVersion);
  if (version >= VwVersionDoSpecial) table[SlotDoSpecial] = AsRoutine(&VwDoSpecial);
  if (version >= VwVersionNullSlots19) ClearSlots(table, kNullSlots19To21);
  if (version >= VwVersionNullSlots22) ClearSlots(table, kNullSlots22To31);
}

extern "C" W97_EXPORT int32_t VwGetSectionDataFunc(uintptr_t, uintptr_t) { return 0; }
extern "C" W97_EXPORT int32_t VwSetSectionDataFunc(uintptr_t, uintptr_t) { return 0; }
