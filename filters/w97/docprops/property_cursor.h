// The one door for the bytes of a property-set stream: a cursor that reads little-endian values
// forward from a position of the stream, through the stream's buffered reader, and never past the
// stream's end. A read past the end yields 0 and marks the cursor as overrun, so a parser reads its
// fields and then checks once; a string or a count thus ends where the stream ends.
#pragma once

#include <cstdint>

struct W97CharStream;

// A property-set stream: its buffered reader, the number of bytes it holds, and where a cursor
// notes that the host failed to deliver bytes inside that size (the reading then cannot be whole,
// which the host must be told, unlike data that merely ends early).
struct PropertySetStream {
  W97CharStream* chars;
  uint32_t cb;
  bool* pfInputFailed;
};

// Cursors over one stream may be used in turn: each puts the reader back at its own position.
class PropertyCursor {
 public:
  // A position at or beyond the stream's end leaves nothing to read.
  PropertyCursor(const PropertySetStream& stream, uint64_t position);

  uint8_t u8() { return static_cast<uint8_t>(Take(1)); }
  uint16_t u16() { return static_cast<uint16_t>(Take(2)); }
  uint32_t u32() { return Take(4); }

  // Steps over count bytes; past the end it stops there and marks the overrun.
  void skip(uint64_t count);

  uint32_t position() const { return position_; }
  uint32_t remaining() const { return cb_ - position_; }
  bool overran() const { return overran_; }

 private:
  uint32_t Take(uint32_t width);
  void Overrun();
  void InputFailed();

  W97CharStream* chars_;
  uint32_t cb_;
  bool* pfInputFailed_;
  uint32_t position_;
  bool overran_ = false;
};
