// The bounded cursor over a property-set stream.
#include "objects/property_cursor.h"

#include <cstdint>

#include "base/char_stream.h"

PropertyCursor::PropertyCursor(const PropertySetStream& stream, uint64_t position)
    : chars_(stream.chars),
      cb_(stream.cb),
      pfCutShort_(stream.pfCutShort),
      pcbReadsLeft_(stream.pcbReadsLeft),
      position_(0) {
  if (position >= cb_) {
    Overrun();
    return;
  }
  position_ = static_cast<uint32_t>(position);
}

void PropertyCursor::skip(uint64_t count) {
  if (count > remaining()) {
    Overrun();
    return;
  }
  position_ += static_cast<uint32_t>(count);
}

void PropertyCursor::CutShort() {
  *pfCutShort_ = true;
  Overrun();
}

void PropertyCursor::Overrun() {
  position_ = cb_;
  overran_ = true;
}

uint32_t PropertyCursor::Take(uint32_t width) {
  if (width > remaining()) {
    Overrun();
    return 0;
  }
  // Once a read is refused every later one is too, smaller ones included: the data ends once.
  if (width > *pcbReadsLeft_) {
    *pcbReadsLeft_ = 0;
    CutShort();
    return 0;
  }
  *pcbReadsLeft_ -= width;
  // Another cursor may have moved the reader; within its buffered window the seek costs no input.
  // The stream's size came from the host's own position, so every position here fits a seek.
  if (VwCharTell(chars_) != position_ && VwCharSeek(chars_, static_cast<int32_t>(position_), CharSeekSet) != 0) {
    CutShort();
    return 0;
  }
  uint32_t value = 0;
  for (uint32_t i = 0; i < width; ++i) {
    const int byte = ReadByte(chars_);
    // The host delivered less than it said the stream holds: its data ends here.
    if (byte == kEndOfData) {
      CutShort();
      return 0;
    }
    value |= static_cast<uint32_t>(byte) << (8 * i);
  }
  position_ += width;
  return value;
}
