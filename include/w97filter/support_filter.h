/* The host's support-filter service: opens the drawing support filter for a document, switches
 * the filter context after each call into it, and closes it. The module imports these routines;
 * the service, a library of the host, exports them. */
#ifndef W97FILTER_SUPPORT_FILTER_H
#define W97FILTER_SUPPORT_FILTER_H

#include <stdint.h>

#include "w97filter/abi.h"
#include "w97filter/callbacks.h"
#include "w97filter/file_object.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct W97Proc W97Proc;

/* A routine of the drawing support filter, called with FASupportCallWord and the instance block. */
typedef int32_t (*FASupportRoutine)(uint32_t magic, W97Proc* proc);
enum { FASupportCallWord = 0x90503 }; /* its meaning is the support filter's */

/* The table of routines that FAOpenSupportFilter fills, by slot; the others are never called. */
enum { FASupportRoutineSlots = 5 };
enum FASupportSlot {
  FASupportStart = 0,
  FASupportStep = 1, /* one step: 0 while there is more to do, non-zero once finished */
  FASupportClose = 4,
};

/* The id of the drawing support filter, which the module asks the service to open. */
enum { FASupportFilterDrawing = 1654 };

/* Fills routines and returns the support filter's handle; *noFilter non-zero means there is no
 * support filter for filterId. */
W97_EXPORT uintptr_t FAOpenSupportFilter(FileObject* file, uint16_t filterId, FASupportRoutine* routines,
                                         uint16_t* status, uint16_t* noFilter);
/* Called after every call into the support filter except its close routine; the result is the
 * instance block to go on with. */
W97_EXPORT W97Proc* FASwitchFilterContext(void* switchArea, SORoutine* savedRoutines);
W97_EXPORT void FACloseSupportFilter(uintptr_t supportFilter);

#ifdef __cplusplus
}
#endif

#endif
