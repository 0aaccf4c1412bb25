// The bounded window onto a document stream.
#include "base/stream_window.h"

#include "base/char_stream.h"

// Clips a window to the stream's length once, so that later reads compare with end_ alone. Windows
// share the stream's single read position, which this call leaves at the end; Take and wordString
// therefore go through Positioned first. A failed Take empties the window, so later reads yield 0
// too.
StreamWindow StreamWindow::Over(W97CharStream* stream, uint32_t start, uint32_t length) {
  if (stream == nullptr || VwCharSeek(stream, 0, CharSeekEnd) != 0) return StreamWindow{};
  const uint32_t cbStream = VwCharTell(stream);
  if (start >= cbStream) return StreamWindow(stream, cbStream, cbStream);
  const uint32_t cbHeld = cbStream - start;
  // Clipping before the addition keeps the sum from wrapping: start 90 and length 0xFFFFFFFF in a
  // 100-byte stream give 90 to 100.
  return StreamWindow(stream, start, start + (length < cbHeld ? length : cbHeld));
}

void StreamWindow::skip(uint32_t count) {
  if (count > remaining()) {
    position_ = end_;
    overran_ = true;
    return;
  }
  position_ += count;
}

StreamWindow StreamWindow::take(uint32_t count) {
  const uint32_t available = count < remaining() ? count : remaining();
  const StreamWindow taken(stream_, position_, position_ + available);
  // Passing the full count, not available, marks the overrun on this window; the shorter window
  // taken carries no mark.
  skip(count);
  return taken;
}

StreamWindow StreamWindow::part(uint32_t offset, uint32_t count) const {
  const uint32_t size = end_ - start_;
  // Counts from start_, not position_: in a window of 100 to 120, offset 15 and count 10 give 115
  // to 120.
  const uint32_t first = start_ + (offset < size ? offset : size);
  const uint32_t available = end_ - first;
  return StreamWindow(stream_, first, first + (count < available ? count : available));
}

W97WordString StreamWindow::wordString(W97Proc* proc) {
  const uint32_t count = remaining();
  if (count == 0 || !Positioned()) {
    position_ = end_;
    return W97WordString{.text = nullptr, .cch = 0, .block = nullptr};
  }
  position_ = end_;
  return WordStringFromDoubleByteFileString(stream_, count, proc);
}

bool StreamWindow::Positioned() {
  if (stream_ == nullptr) return false;
  return VwCharTell(stream_) == position_ || VwCharSeek(stream_, static_cast<int32_t>(position_), CharSeekSet) == 0;
}

uint32_t StreamWindow::Take(uint32_t width) {
  if (width > remaining() || !Positioned()) {
    position_ = end_;
    overran_ = true;
    return 0;
  }
  uint32_t value = 0;
  for (uint32_t i = 0; i < width; ++i) {
    const int byte = ReadByte(stream_);
    // The stream was shorter than it said when the window was made.
    if (byte == kEndOfData) {
      position_ = end_;
      overran_ = true;
      return 0;
    }
    value |= static_cast<uint32_t>(byte) << (8 * i);
  }
  position_ += width;
  return value;
}
