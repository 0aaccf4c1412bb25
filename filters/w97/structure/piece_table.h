// The piece table and the text fetch. A document's text is a sequence of pieces: runs of
// characters somewhere in "WordDocument", each 16-bit or compressed to 8 bits, each with an
// optional property modifier. The piece table (PlcPcd, in the CLX of the table stream) maps the
// document's CP space onto them. Each story gets its range of pieces at section start, keeps a
// window of at most kPieceWindow of them, and reads its text from them into its buffer of
// kTextBufferChars characters: the only way document text reaches the reader.
#pragma once

#include <cstdint>
#include <span>

#include "base/story.h"
#include "structure/plc_layout.h"

struct W97Proc;

// The PlcPcd is a position table whose data items are piece descriptors (PCDs) of u16 flags,
// u32 fc and u16 prm.
inline constexpr uint32_t kCbPcd = 8;
inline constexpr uint32_t kPcdFcOffset = 2;
inline constexpr uint32_t kPcdPrmOffset = 6;
static_assert(kPcdFcOffset + sizeof(uint32_t) == kPcdPrmOffset && kPcdPrmOffset + sizeof(uint16_t) == kCbPcd);

// The fields of a PCD that the reader uses; the flags before them are not.
struct PieceDescriptor {
  uint32_t rawFc;
  uint16_t prm;
};
// PCD i of the PCDs read into pcds; a PCD that they hold only in part has 0 for the fields
// missing.
PieceDescriptor PieceDescriptorAt(std::span<const uint8_t> pcds, uint32_t i);

// Bit 30 of a piece's fc: the piece is 8-bit text, and the fc's other bits hold twice the byte
// position of its text; without it the piece is 16-bit text at byte fc.
inline constexpr uint32_t kPieceCompressed = 0x40000000;
inline constexpr uint32_t kPieceFcBits = 0x3FFFFFFF;
inline constexpr uint32_t kCompressedFcScale = 2;

constexpr bool PieceIsCompressed(uint32_t rawFc) { return (rawFc & kPieceCompressed) != 0; }
// The byte of "WordDocument" where the piece's text starts.
constexpr uint32_t PieceTextFc(uint32_t rawFc) {
  return PieceIsCompressed(rawFc) ? (rawFc & kPieceFcBits) / kCompressedFcScale : rawFc;
}
constexpr uint32_t PieceBytesPerChar(uint32_t rawFc) { return PieceIsCompressed(rawFc) ? 1 : kBytesPerWideChar; }

// The window's last slot. The reader moves the window on when it steps onto this slot, and the
// next window starts with the piece it holds; so a story's windows start at its first piece and
// every kPieceWindowLastSlot pieces after it. No fill of the buffer takes the piece of this slot
// along with the pieces before it: each window's first piece starts a fill of its own, wherever
// the reading that reaches it began.
inline constexpr uint32_t kPieceWindowLastSlot = kPieceWindow - 1;

// The piece table where the section start found it.
PlcLayout PieceTableLayout(const W97Proc* proc);

// The walk over the PlcPcd's CPs that gives the stories their pieces, which the calls for the
// stories share: the CPs on both sides of where it stands, 0 before the first read, and the
// index of the CP it reads next. CP[0] starts the first piece, so the walk reads from CP[1] on.
struct PieceCpWalk {
  uint32_t cpPrev = 0;
  uint32_t cpNext = 0;
  uint32_t iCpNext = 1;
};

// Gives the story of ccp CPs from cpFirst its piece range, starting at piece iPcdFirst or, when
// the stories walked before it end short of cpFirst, at the later piece that holds cpFirst: sets
// its iPcdBase, iPcdLast and dcpFirstPiece (the CPs of its first piece that lie before it) and
// returns its first piece. Called for each present story in CP order with the one walk; each
// call after the first starts at the previous story's last piece.
uint32_t FindLastPiece(uint32_t iPcdFirst, W97Story* story, uint32_t cpFirst, uint32_t ccp, PieceCpWalk* walk,
                       W97Proc* proc);

// Moves the story's piece window on to its current piece and loads it, so that iPcdCur is the
// piece that holds cpBuf.
void piece_handler(W97Story* story, W97Proc* proc);

// Fills the current story's text buffer from its current piece, and from the pieces that
// continue it in the file: at most cchPieceLeft characters of the current piece and
// cchStoryLeft of the story. Sets fUnicode, ichPieceEnd and cchBuf; ichRead is the caller's.
// Text before fcMin is reported as damaged and read all the same; a short read, text where no
// seek reaches and a current piece outside the window are reported, and only the characters
// actually read are delivered (none for the last two).
void piece_reader(uint32_t cchPieceLeft, uint32_t cchStoryLeft, W97Proc* proc);

// The characters of the window's piece in slot iPcd from cp on; 0 when cp lies outside that
// piece or the slot outside the window.
uint32_t CharsLeftInPiece(const W97Story& story, uint32_t iPcd, uint32_t cp);

// The window that a reading of the story from its first character holds while it reads piece
// iPcd (an absolute index).
uint32_t PieceWindowBase(const W97Story& story, uint32_t iPcd);

// Where the buffer that holds cp starts when the story is read from its window's first piece on,
// and the window slot that the reading stands on there. The fills of the buffer, and with them
// every position at which the reader looks the formatting up afresh, then fall where they fall
// in a reading from the story's start, whichever position a read call resumes at. A position
// that the window does not hold starts a buffer of its own.
struct BufferStart {
  uint32_t cpBuf;
  uint32_t iPcd;  // window slot
};
BufferStart BufferHolding(const W97Story& story, uint32_t cp);
