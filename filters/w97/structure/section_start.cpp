// Section start.
#include "structure/section_start.h"

#include "frame/host_calls.h"
#include "frame/proc.h"
#include "structure/support_handoff.h"

// Starts the host's section on the proc that OpenSupportFilter returns, so that call comes first.
int32_t VwStreamSection(FileObject* file, W97Proc* proc) {
  proc = OpenSupportFilter(file, proc);
  SOStartSection(proc);
  return 0;
}
