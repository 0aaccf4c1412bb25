// The buffered character stream: one host file object read 2,048 bytes at a time, so that the
// byte-at-a-time parsers cost one decrement, one test and one load per byte. Its refill, seek
// and position, the little-endian readers over it, and the direct block read that passes it by.
#include "base/char_stream.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "w97filter/routines.h"

namespace {

// The direct block read answers with a signed 32-bit count.
constexpr uint32_t kMaxBlockRead = INT32_MAX;

// What the host read from its current position; a failed read counts as no data at all, and is
// noted on the stream.
uint32_t HostRead(W97CharStream* stream, void* buffer, uint32_t count) {
  uint32_t countRead = 0;
  if (VwBlockRead(stream->hFile, buffer, count, &countRead) == 0) return countRead;
  stream->fInputFailed = 1;
  return 0;
}

// A position beyond what a host seek can name is the document's fault and no host call; a seek
// that the host refuses is noted on the stream.
bool HostSeekTo(W97CharStream* stream, uint32_t position) {
  if (position > kMaxFilePosition) return false;
  if (VwBlockSeek(stream->hFile, static_cast<int32_t>(position), FileSeekSet) == 0) return true;
  stream->fInputFailed = 1;
  return false;
}

// Other routines read the same file object directly, so its position may have moved since the
// last refill.
bool HostPositionedAt(W97CharStream* stream, uint32_t position) {
  return (position <= kMaxFilePosition && BlockTell(stream->hFile) == static_cast<int32_t>(position)) ||
         HostSeekTo(stream, position);
}

void EmptyAt(W97CharStream* stream, uint32_t position) {
  stream->fcBuf = position;
  stream->cbRead = 0;
  stream->cLeft = 0;
  stream->pNext = stream->buf;
}

}  // namespace

W97CharStream* VwBlockToChar(FileObject* file) {
  if (file == nullptr) return nullptr;
  auto* stream = static_cast<W97CharStream*>(malloc(sizeof(W97CharStream)));
  if (stream == nullptr) return nullptr;
  EmptyAt(stream, 0);
  stream->hFile = file;
  stream->fInputFailed = 0;
  return stream;
}

bool TakeInputFailure(W97CharStream* stream) {
  if (stream == nullptr || stream->fInputFailed == 0) return false;
  stream->fInputFailed = 0;
  return true;
}

FileObject* VwCharToBlock(W97CharStream* stream) {
  if (stream == nullptr) return nullptr;
  FileObject* file = stream->hFile;
  free(stream);
  return file;
}

int vxfilbuf(W97CharStream* stream) {
  // The end of the data, or a refill that cannot reach it, leaves the stream empty at the end of
  // what it delivered: the position stays exact, and every further read comes back here and reads
  // no buffer memory, however many there are.
  const uint32_t fcNext = stream->fcBuf + stream->cbRead;
  EmptyAt(stream, fcNext);
  if (!HostPositionedAt(stream, fcNext)) return kEndOfData;
  stream->cbRead = HostRead(stream, stream->buf, kCharStreamBuffer);
  if (stream->cbRead == 0) return kEndOfData;
  stream->cLeft = static_cast<int32_t>(stream->cbRead) - 1;
  stream->pNext = stream->buf + 1;
  return stream->buf[0];
}

int VwCharSeek(W97CharStream* stream, int32_t offset, int16_t mode) {
  uint32_t target = static_cast<uint32_t>(offset);
  if (mode == CharSeekCur) {
    target = VwCharTell(stream) + static_cast<uint32_t>(offset);
  } else if (mode == CharSeekEnd) {
    const int32_t end = VwBlockSeek(stream->hFile, offset, FileSeekEnd) == 0 ? BlockTell(stream->hFile) : -1;
    if (end < 0) {
      stream->fInputFailed = 1;
      return -1;
    }
    target = static_cast<uint32_t>(end);
  }
  // Within the buffered window a seek costs no input.
  const uint32_t intoWindow = target - stream->fcBuf;
  if (target >= stream->fcBuf && intoWindow < stream->cbRead) {
    stream->cLeft = static_cast<int32_t>(stream->cbRead - intoWindow);
    stream->pNext = stream->buf + intoWindow;
    return 0;
  }
  // Emptied at the target even when the host cannot seek there, so that the next read refills
  // from the target.
  EmptyAt(stream, target);
  return HostSeekTo(stream, target) ? 0 : -1;
}

uint32_t VwCharTell(const W97CharStream* stream) {
  return stream->fcBuf + stream->cbRead - static_cast<uint32_t>(stream->cLeft);
}

uint32_t ReadBytesOrFF(W97CharStream* stream, std::span<uint8_t> bytes) {
  uint32_t cbData = 0;
  std::span<uint8_t> rest = bytes;
  while (!rest.empty()) {
    // What the buffer holds is copied at once; the byte after it refills the buffer, or finds
    // the end of data, exactly as a one-byte read there does.
    const uint32_t cbBuffered = stream->cLeft > 0 ? static_cast<uint32_t>(stream->cLeft) : 0;
    const uint32_t cbCopied = cbBuffered < rest.size() ? cbBuffered : static_cast<uint32_t>(rest.size());
    if (cbCopied != 0) {
      memcpy(rest.data(), stream->pNext, cbCopied);
      stream->pNext += cbCopied;
      stream->cLeft -= static_cast<int32_t>(cbCopied);
      cbData += cbCopied;
      rest = rest.subspan(cbCopied);
      continue;
    }
    const int byte = ReadByte(stream);
    if (byte == kEndOfData) {
      rest.front() = kByteAtEndOfData;
    } else {
      rest.front() = static_cast<uint8_t>(byte);
      ++cbData;
    }
    rest = rest.subspan(1);
  }
  return cbData;
}

uint16_t fGetWord(W97CharStream* stream, W97Proc*) {
  const uint32_t low = ReadByteOrFF(stream);
  const uint32_t high = ReadByteOrFF(stream);
  return static_cast<uint16_t>(low | high << 8);
}

uint32_t fGetLong(W97CharStream* stream, W97Proc* proc) {
  const uint32_t low = fGetWord(stream, proc);
  const uint32_t high = fGetWord(stream, proc);
  return low | high << 16;
}

int32_t W6ReadBlock(W97CharStream* stream, uint32_t offset, void* buffer, uint32_t count) {
  // The buffered window stays valid: the next refill puts the file object back where it belongs.
  if (!HostSeekTo(stream, offset)) return 0;
  const uint32_t bounded = count < kMaxBlockRead ? count : kMaxBlockRead;
  return static_cast<int32_t>(HostRead(stream, buffer, bounded));
}

W97WordString WordStringFromDoubleByteFileString(W97CharStream* stream, uint32_t byteCount, W97Proc* proc) {
  const W97WordString none{.text = nullptr, .cch = 0, .block = nullptr};
  if (byteCount == 0) return none;
  const uint32_t cch = (byteCount < kMaxWordStringBytes ? byteCount : kMaxWordStringBytes) / 2;
  auto* block = static_cast<uint16_t*>(malloc((cch + 1) * sizeof(uint16_t)));
  if (block == nullptr) return none;
  for (uint32_t i = 0; i < cch; ++i) block[i] = fGetWord(stream, proc);
  block[cch] = 0;
  return W97WordString{.text = block, .cch = cch, .block = block};
}
