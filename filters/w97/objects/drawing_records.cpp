// The record headers of the Office drawing layer.
#include "objects/drawing_records.h"

namespace {

constexpr uint16_t kVersionBits = 0xF;
constexpr uint16_t kInstanceShift = 4;

}  // namespace

bool NextDrawingRecord(StreamWindow* in, DrawingRecord* record) {
  if (in->remaining() < kDrawingRecordHeaderBytes) return false;
  const uint16_t versionInstance = in->u16();
  record->type = in->u16();
  const uint32_t cbBody = in->u32();
  if (in->overran()) return false;
  // The first word packs both fields: 0x0123 gives version 3 and instance 0x12.
  record->version = versionInstance & kVersionBits;
  record->instance = static_cast<uint16_t>(versionInstance >> kInstanceShift);
  // Taking the body also moves in past it, so the next call reads the following sibling; a
  // container's children are read from body.
  record->body = in->take(cbBody);
  return true;
}
