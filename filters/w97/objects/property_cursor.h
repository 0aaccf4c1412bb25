// The one door for the bytes of a property-set stream: a cursor that reads little-endian values
// forward from a position of the stream, through the stream's buffered reader, and never past the
// stream's end. A read past the end yields 0 and marks the cursor as overrun, so a parser reads its
// fields and then checks once; a string or a count thus ends where the stream ends. The cursors
// over one stream share a bound on the bytes they read, past which the data has ended as well.
#pragma once

#include <cstdint>

struct W97CharStream;

// A property-set stream: its buffered reader, the number of bytes it holds, where a cursor notes
// that the reading cannot be whole (which the host must be told, unlike data that merely ends
// early), and the bytes that all cursors over the stream may still read together.
struct PropertySetStream {
  W97CharStream* chars;
  uint32_t cb;
  // The host failed to deliver bytes inside the stream's size, or the reads were used up.
  bool* pfCutShort;
  // Sections and values that a stream names more than once, or that overlap, would have the
  // same bytes read, and sent to the host, over and over; this bound keeps the work in
  // proportion to the stream's size. A read beyond it finds the data ended.
  uint64_t* pcbReadsLeft;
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
  void CutShort();

  W97CharStream* chars_;
  uint32_t cb_;
  bool* pfCutShort_;
  uint64_t* pcbReadsLeft_;
  uint32_t position_;
  bool overran_ = false;
};
