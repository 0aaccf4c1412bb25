// The read call, as the host's routine table holds it: the reading of one call, then the report
// of any host read that failed on the way.
#include "entry/stream_read.h"

#include "base/char_stream.h"
#include "base/host_calls.h"
#include "base/proc.h"
#include "reader/read_loop.h"

namespace {

// A host read or seek of a document stream that failed, during this call or the section start
// before it, left the parsers reading the end of data there: what they delivered is not the whole
// document, and the host is told once for each stream.
void ReportInputFailures(W97Proc* proc) {
  if (TakeInputFailure(proc->doc.hWordDocument)) ReportDamage(DamageMainStreamInput, proc);
  if (TakeInputFailure(proc->doc.hTableStream)) ReportDamage(DamageTableStreamInput, proc);
}

}  // namespace

int32_t VwStreamRead(FileObject* file, W97Proc* proc) {
  proc->doc.fStopAtCleanPoint = 0;
  const int32_t result = ReadOneCall(file, proc);
  ReportInputFailures(proc);
  return result;
}
