// The stand-in support-filter service. It knows no drawing support filter yet: every open
// answers that there is none, so documents with a drawing layer are read without it.
#include <cstddef>

#include "kq_fa/fa.h"
#include "structure/support_context.h"

extern "C" FA_EXPORT uintptr_t FAOpenSupportFilter(FileObject*, uint16_t, FASupportRoutine* routines, uint16_t* status,
                                                   uint16_t* noFilter) {
  for (int slot = 0; slot < FASupportRoutineSlots; ++slot) routines[slot] = nullptr;
  *status = 0;
  *noFilter = 1;
  return 0;
}

// The switch area lies inside the hand-off record, which names the instance block it belongs to.
extern "C" FA_EXPORT W97Proc* FASwitchFilterContext(void* switchArea, SORoutine*) {
  const auto* ctx = reinterpret_cast<const W97SupportContext*>(static_cast<const char*>(switchArea) -
                                                               offsetof(W97SupportContext, sfSwitchArea));
  return ctx->pSfSelf;
}

extern "C" FA_EXPORT void FACloseSupportFilter(uintptr_t) {}
