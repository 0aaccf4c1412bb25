// The buffered character stream over a host file object through which every parser reads a
// document stream, with its little-endian readers and direct block access.
#pragma once

#include <cstdint>
#include <span>

#include "base/word_string.h"
#include "w97filter/file_object.h"

struct W97Proc;

inline constexpr uint32_t kCharStreamBuffer = 2048;

// Host seeks take a signed 32-bit offset, so no position beyond this can be reached.
inline constexpr uint32_t kMaxFilePosition = INT32_MAX;

// The stream's position is fcBuf + cbRead - cLeft; pNext points cbRead - cLeft bytes into buf.
struct W97CharStream {
  // Bytes of the buffer not yet read. 32 bits, so that no number of reads at the end of data can
  // wrap it; a refill that finds no data leaves it 0, and the next read tries again.
  int32_t cLeft;
  uint32_t cbRead;       // bytes the last refill put into the buffer
  uint32_t fcBuf;        // file position of the buffer's first byte
  const uint8_t* pNext;  // the next byte to read
  FileObject* hFile;     // the wrapped object; whoever opened it closes it
  uint8_t buf[kCharStreamBuffer];
  // The host refused a read, seek or tell of the stream: what the parsers read after it is the end
  // of data, not the stream's bytes, so the reading is not whole. Last, so that the fields before
  // it keep their places for the support filter.
  uint8_t fInputFailed;
};

// The end of data, or a failed input, for every one-byte read.
inline constexpr int kEndOfData = -1;

enum CharSeekMode : int16_t { CharSeekSet = 0, CharSeekCur = 1, CharSeekEnd = 2 };

// A new stream at position 0 of the file, or null when memory is short.
W97CharStream* VwBlockToChar(FileObject* file);
// Whether the host refused a call on the stream since the last time this was asked.
bool TakeInputFailure(W97CharStream* stream);
// Frees the stream and hands back its file object, still open.
FileObject* VwCharToBlock(W97CharStream* stream);
// Refills the buffer from fcBuf + cbRead and returns its first byte, or kEndOfData.
int vxfilbuf(W97CharStream* stream);

// The one-byte read: the next byte 0 to 255, or kEndOfData.
inline int ReadByte(W97CharStream* stream) { return --stream->cLeft >= 0 ? *stream->pNext++ : vxfilbuf(stream); }

// The value that the readers of tables and numbers take for a byte at the end of data.
inline constexpr uint8_t kByteAtEndOfData = 0xFF;
inline uint8_t ReadByteOrFF(W97CharStream* stream) {
  const int byte = ReadByte(stream);
  return byte == kEndOfData ? kByteAtEndOfData : static_cast<uint8_t>(byte);
}
// The block read through the buffer that a record's fields are taken from: fills bytes from the
// stream's position, as that many one-byte reads would, each byte past the end of data reading
// as kByteAtEndOfData, and returns how many came from the data.
uint32_t ReadBytesOrFF(W97CharStream* stream, std::span<uint8_t> bytes);

// 0, or -1 when the host cannot seek or tell; mode is a CharSeekMode.
int VwCharSeek(W97CharStream* stream, int32_t offset, int16_t mode);
uint32_t VwCharTell(const W97CharStream* stream);
// Little-endian; a byte past the end of data reads as 0xFF.
uint16_t fGetWord(W97CharStream* stream, W97Proc* proc);
uint32_t fGetLong(W97CharStream* stream, W97Proc* proc);
// Reads count bytes at offset straight from the file object; returns the bytes the host read, 0
// when it cannot seek there or the read fails.
int32_t W6ReadBlock(W97CharStream* stream, uint32_t offset, void* buffer, uint32_t count);
// Reads byteCount / 2 little-endian units into a new block, ends them with a 0 unit, and returns
// them with the block (free()d by the caller); {null, 0, null} for no bytes or no memory. Counts
// come from documents, so at most kMaxWordStringBytes are read.
W97WordString WordStringFromDoubleByteFileString(W97CharStream* stream, uint32_t byteCount, W97Proc* proc);
inline constexpr uint32_t kMaxWordStringBytes = 65536;

// The routines over a file object return 0 or -1; the handles are the objects themselves, and an
// open that fails gives null.
int VwBlockRead(FileObject* file, void* buffer, uint32_t count, uint32_t* countRead);
int VwBlockSeek(FileObject* file, int32_t offset, uint16_t mode);  // mode: FileSeekMode
int VwBlockClose(FileObject* file);
// The file's position, or -1 when the host cannot tell it.
int32_t BlockTell(FileObject* file);
// Tries the name as a path, then its last component as a file beside the parent.
FileObject* VwBlockOpen(FileObject* parent, const char* name, uint16_t unused);
// Opens a named object for a type whose spec is a FileNameSpec (beside the parent, a stream or a
// storage of it); null when the name is longer than 255 bytes or the host refuses.
FileObject* OpenChild(FileObject* parent, FileOpenType type, const char* name);

// Big-endian words in memory, for big-endian fields of the drawing layer; the records that it
// reads now are all little-endian, so nothing calls them yet.
uint16_t GetWord(const uint8_t* address, W97Proc* proc);
uint32_t GetLong(const uint8_t* address, W97Proc* proc);

// Whether byte begins a two-byte character under charset; only the double-byte character sets of
// Japanese, Chinese and Korean have such bytes.
bool IsLeadByte(uint32_t charset, uint16_t byte);
