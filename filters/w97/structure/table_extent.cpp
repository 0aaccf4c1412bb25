// The table stream's length, asked of the host, as the bound of every table in it.
#include "structure/table_extent.h"

#include "base/char_stream.h"
#include "base/proc.h"

uint32_t TableStreamBytes(W97Proc* proc) {
  W97CharStream* table = proc->doc.hTableStream;
  // Every reader seeks before it reads, so the stream may be left at its end.
  if (VwCharSeek(table, 0, CharSeekEnd) != 0) return 0;
  return VwCharTell(table);
}

uint32_t TableBytesHeld(uint32_t fc, uint32_t lcb, W97Proc* proc) {
  const uint32_t cbStream = TableStreamBytes(proc);
  if (fc >= cbStream) return 0;
  const uint32_t cbAfter = cbStream - fc;
  return lcb < cbAfter ? lcb : cbAfter;
}
