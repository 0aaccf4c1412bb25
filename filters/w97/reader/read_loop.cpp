// The read call.
#include "reader/read_loop.h"

#include "frame/host/routines.h"
#include "frame/host_calls.h"
#include "frame/proc.h"

int32_t VwStreamRead(FileObject*, W97Proc* proc) {
  SOPutBreak(BreakEndOfDocument, proc);
  return VwReadEnd;
}
