// The bounded window onto a document stream.
#include "base/stream_window.h"

#include "base/char_stream.h"

StreamWindow StreamWindow::Over(W97CharStream* stream, uint32_t start, uint32_t length) {
  if (stream == nullptr || VwCharSeek(stream, 0, CharSeekEnd) != 0) return StreamWindow{};
  const uint32_t cbStream = VwCharTell(stream);
  if (start >= cbStream) return StreamWindow(stream, cbStream, cbStream, nullptr);
  const uint32_t cbHeld = cbStream - start;
  return StreamWindow(stream, start, start + (length < cbHeld ? length : cbHeld), nullptr);
}

StreamWindow StreamWindow::Budgeted(W97CharStream* stream, uint32_t cbStream, uint64_t start, ReadBudget* budget) {
  const uint32_t first = start < cbStream ? static_cast<uint32_t>(start) : cbStream;
  return StreamWindow(stream, first, cbStream, budget);
}

void StreamWindow::skip(uint64_t count) {
  if (count > remaining()) {
    Overrun();
    return;
  }
  position_ += static_cast<uint32_t>(count);
}

StreamWindow StreamWindow::take(uint32_t count) {
  const uint32_t available = count < remaining() ? count : remaining();
  const StreamWindow taken(stream_, position_, position_ + available, budget_);
  skip(count);
  return taken;
}

StreamWindow StreamWindow::part(uint32_t offset, uint32_t count) const {
  const uint32_t size = end_ - start_;
  const uint32_t first = start_ + (offset < size ? offset : size);
  const uint32_t available = end_ - first;
  return StreamWindow(stream_, first, first + (count < available ? count : available), budget_);
}

W97WordString StreamWindow::wordString(W97Proc* proc) {
  const uint32_t count = remaining();
  const bool fReadable = count != 0 && Charged(count) && Positioned();
  position_ = end_;
  if (!fReadable) return W97WordString{.text = nullptr, .cch = 0, .block = nullptr};
  return WordStringFromDoubleByteFileString(stream_, count, proc);
}

void StreamWindow::NoteCutShort() {
  if (budget_ != nullptr) budget_->fCutShort = true;
}

bool StreamWindow::Charged(uint32_t width) {
  if (budget_ == nullptr) return true;
  if (width > budget_->cbLeft) {
    budget_->cbLeft = 0;
    NoteCutShort();
    return false;
  }
  budget_->cbLeft -= width;
  return true;
}

bool StreamWindow::Positioned() {
  if (stream_ == nullptr) return false;
  // Within the stream's buffered window the seek costs no input. The window lies inside the
  // stream's size, which came from the host's own position, so every position here fits a seek.
  if (VwCharTell(stream_) == position_ || VwCharSeek(stream_, static_cast<int32_t>(position_), CharSeekSet) == 0) {
    return true;
  }
  NoteCutShort();
  return false;
}

void StreamWindow::Overrun() {
  position_ = end_;
  overran_ = true;
}

uint32_t StreamWindow::Take(uint32_t width) {
  if (width > remaining() || !Charged(width) || !Positioned()) {
    Overrun();
    return 0;
  }
  uint32_t value = 0;
  for (uint32_t i = 0; i < width; ++i) {
    const int byte = ReadByte(stream_);
    // The stream was shorter than it said when the window was made.
    if (byte == kEndOfData) {
      NoteCutShort();
      Overrun();
      return 0;
    }
    value |= static_cast<uint32_t>(byte) << (8 * i);
  }
  position_ += width;
  return value;
}
