// The seek to a position-table entry, and the reads of its records there.
#include "structure/plc_layout.h"

#include "base/char_stream.h"
#include "base/proc.h"

namespace {

// The character stream takes 32-bit targets; this one is beyond every stream a host can open.
constexpr uint32_t kUnreachable = UINT32_MAX;

}  // namespace

void SeekTable(uint64_t position, W97Proc* proc) {
  const uint32_t target = position < kUnreachable ? static_cast<uint32_t>(position) : kUnreachable;
  // A failed seek leaves the stream empty at the target, which is what the reads after it need.
  VwCharSeek(proc->doc.hTableStream, static_cast<int32_t>(target), CharSeekSet);
}

uint32_t ReadTableBytes(uint64_t position, std::span<uint8_t> bytes, W97Proc* proc) {
  SeekTable(position, proc);
  return ReadBytesOrFF(proc->doc.hTableStream, bytes);
}

uint32_t ReadPlcCp(const PlcLayout& plc, uint64_t i, W97Proc* proc) {
  SeekTable(PlcCpPosition(plc, i), proc);
  return fGetLong(proc->doc.hTableStream, proc);
}
