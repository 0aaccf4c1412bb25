// String tables (STTBF): the lists of names in the table stream, such as the bookmark names and
// the font table. No table is loaded whole: a cursor walks it one entry at a time, and each
// entry's text is read into the caller's buffer when it is needed.
//
// A table is an optional u16 0xFFFF that marks 16-bit characters, u16 cData (the entries),
// u16 cbExtra (bytes of extra data after each string), then the entries: u16 cch and cch 16-bit
// characters in an extended table, u8 cch and cch bytes otherwise, each followed by cbExtra bytes.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "base/byte_cursor.h"
#include "base/char_stream.h"
#include "base/proc.h"
#include "base/record_bytes.h"
#include "structure/plc_layout.h"
#include "structure/sttbf.h"

namespace {

constexpr uint16_t kExtendedMark = 0xFFFF;
constexpr uint32_t kCbExtendedMark = 2;
constexpr uint32_t kCbCounts = 4;  // cData and cbExtra
constexpr uint32_t kCbWideLength = 2;
constexpr uint32_t kCbByteLength = 1;
constexpr uint32_t kCbUnit = 2;

// Reads the entry's length and moves the cursor past the whole entry, its extra data included.
uint32_t ReadEntryLength(W97SttbfState* state, W97Proc* proc) {
  // At the end of the stream a length reads as 0xFF bytes, like every byte the stream's readers
  // see there.
  std::array<uint8_t, kCbWideLength> bytes;
  const bool fWide = state->fExtend != 0;
  const std::span<uint8_t> length = std::span(bytes).first(fWide ? kCbWideLength : kCbByteLength);
  ReadBytesOrFF(proc->doc.hTableStream, length);
  const RecordBytes field{length};
  const uint32_t cch = fWide ? field.u16(0) : field.u8(0);
  const uint32_t cbEntry = fWide ? kCbWideLength + kCbUnit * cch : kCbByteLength + cch;
  state->fc += cbEntry + state->cbExtra;
  return cch;
}

// Stores up to cchText units while the terminating 0 unit still fits in the buffer behind them;
// the units the buffer has no room for are not read. Returns the units stored.
uint16_t ReadUnits(uint16_t* buffer, uint32_t cchText, uint32_t cbBuffer, W97Proc* proc) {
  const std::span<uint16_t> units(buffer, cbBuffer / kCbUnit);
  if (units.empty()) return 0;
  const uint32_t cchStored = std::min<uint32_t>(cchText, static_cast<uint32_t>(units.size()) - 1);
  // The little-endian units are read into the buffer as bytes and each is stored over its own
  // two bytes once they have been taken, so no unit overwrites bytes not yet read.
  const std::span<uint8_t> bytes(reinterpret_cast<uint8_t*>(units.data()), kCbUnit * cchStored);
  ReadBytesOrFF(proc->doc.hTableStream, bytes);
  ByteCursor in{bytes};
  for (uint16_t& unit : units.first(cchStored)) unit = in.u16();
  units[cchStored] = 0;
  return static_cast<uint16_t>(cchStored);
}

}  // namespace

uint16_t SttbfHeaderParser(W97SttbfState* state, W97Proc* proc) {
  std::array<uint8_t, kCbExtendedMark + kCbCounts> bytes;
  ReadTableBytes(state->fc, bytes, proc);
  ByteCursor in{bytes};
  const uint16_t first = in.u16();
  if (first == kExtendedMark) {
    state->fExtend = 1;
    state->cData = in.u16();
    state->fc += kCbExtendedMark;
  } else {
    state->cData = first;
  }
  state->cbExtra = in.u16();
  state->fc += kCbCounts;
  return first;
}

// Each entry is read from the cursor's own position, so the stream is left wherever the text
// read ended. The text is read as cch - cbSkip 16-bit units in both kinds of table: for the font
// table, whose length counts bytes, that runs past the name, and its caller keeps the text up to
// the first 0 unit.
uint16_t SttbfEntryParser(uint16_t* buffer, W97SttbfState* state, uint32_t cbBuffer, W97Proc* proc) {
  SeekTable(state->fc, proc);
  const uint32_t cch = ReadEntryLength(state, proc);
  uint16_t cchStored = 0;
  if (cch > state->cbSkip) {
    VwCharSeek(proc->doc.hTableStream, state->cbSkip, CharSeekCur);
    cchStored = ReadUnits(buffer, cch - state->cbSkip, cbBuffer, proc);
  }
  if (state->cData != 0) --state->cData;
  return cchStored;
}
