// The one door through which records are read straight from a document stream (picture data,
// embedded objects, form-field data): a window onto part of it that reads little-endian values
// forward and cannot leave its bounds. A window is cut to what the stream holds when it is made,
// and every window taken from it lies inside it, so a length read from the document can narrow
// a walk but never widen it. A read past the end yields 0 and marks the window as overrun, as
// ByteCursor does for bytes in memory.
#pragma once

#include <cstdint>

#include "base/word_string.h"

struct W97CharStream;
struct W97Proc;

class StreamWindow {
 public:
  StreamWindow() = default;  // empty
  // The length bytes at start, or fewer when the stream ends first; empty when its length cannot
  // be told.
  static StreamWindow Over(W97CharStream* stream, uint32_t start, uint32_t length);

  uint8_t u8() { return static_cast<uint8_t>(Take(1)); }
  uint16_t u16() { return static_cast<uint16_t>(Take(2)); }
  uint32_t u32() { return Take(4); }
  int32_t s32() { return static_cast<int32_t>(u32()); }

  // Steps over count bytes; past the end it stops there and marks the overrun.
  void skip(uint32_t count);
  // The next count bytes as a window of their own (fewer at the end, marking the overrun); this
  // window moves past them.
  StreamWindow take(uint32_t count);
  // The count bytes at offset from the window's start, which this window does not move over.
  StreamWindow part(uint32_t offset, uint32_t count) const;
  // The window's bytes as little-endian 16-bit units, read into a block the caller frees; this
  // window moves past them.
  W97WordString wordString(W97Proc* proc);

  W97CharStream* stream() const { return stream_; }
  uint32_t position() const { return position_; }  // in the stream
  uint32_t start() const { return start_; }
  uint32_t remaining() const { return end_ - position_; }
  bool atEnd() const { return position_ == end_; }
  bool overran() const { return overran_; }

 private:
  StreamWindow(W97CharStream* stream, uint32_t start, uint32_t end)
      : stream_(stream), start_(start), position_(start), end_(end) {}
  uint32_t Take(uint32_t width);
  // Other readers share the stream, so it is put back at the window's position before each read.
  bool Positioned();

  W97CharStream* stream_ = nullptr;
  uint32_t start_ = 0;
  uint32_t position_ = 0;
  uint32_t end_ = 0;
  bool overran_ = false;
};
