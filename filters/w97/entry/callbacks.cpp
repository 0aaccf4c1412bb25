// Registration of the host's call-back routines.
#include "entry/callbacks.h"

#include "base/host_calls.h"

// Stores a call-back after one unsigned comparison that also rejects ids below 1: 0 becomes 65535.
void VwSetSoRtn(int16_t callbackId, SORoutine routine, W97Proc* proc) {
  if (static_cast<uint16_t>(callbackId - 1) >= SOCallbackCount) return;
  proc->SoRoutines[SlotOfCallback(callbackId)] = routine ? routine : reinterpret_cast<SORoutine>(&SODummy);
}
