// The routines that the module exports by name beside its routine table: the stream routines
// that the support filter calls on the filter's streams, and the text helpers that hosts call on
// buffers of their own (byte swapping, zero stripping, and the lead-byte test of the double-byte
// character sets).
#include "base/char_stream.h"
#include "w97filter/routines.h"

extern "C" W97_EXPORT W97CharStream* VwCharBlockOpen(W97CharStream* stream, const char* name, uint16_t mode) {
  if (stream == nullptr) return nullptr;
  FileObject* file = VwBlockOpen(stream->hFile, name, mode);
  if (file == nullptr) return nullptr;
  W97CharStream* opened = VwBlockToChar(file);
  if (opened == nullptr) VwBlockClose(file);
  return opened;
}

extern "C" W97_EXPORT int32_t VwCharBlockClose(W97CharStream* stream) {
  VwBlockClose(VwCharToBlock(stream));
  return 0;
}

extern "C" W97_EXPORT int32_t VwBlockTell(FileObject* file) { return BlockTell(file); }

extern "C" W97_EXPORT uint16_t FUFlipWordBytes(uint8_t* buffer, uint16_t length, uint32_t) {
  // A final odd byte has no partner and stays.
  for (uint32_t i = 0; i + 1 < length; i += 2) {
    const uint8_t first = buffer[i];
    buffer[i] = buffer[i + 1];
    buffer[i + 1] = first;
  }
  return length;
}

extern "C" W97_EXPORT uint16_t FUStripStringZeros(uint8_t* buffer, uint16_t length, uint32_t) {
  uint16_t kept = 0;
  for (uint16_t i = 0; i < length; ++i) {
    if (buffer[i] != 0) buffer[kept++] = buffer[i];
  }
  return kept;
}

extern "C" W97_EXPORT uint16_t LeadByte(uint32_t charset, uint16_t byte) { return IsLeadByte(charset, byte) ? 1 : 0; }
