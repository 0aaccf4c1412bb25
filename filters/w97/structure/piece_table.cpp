// The piece table and the text fetch: each story's range of pieces, the window of pieces the
// story reads from, and the refill of its text buffer from "WordDocument".
#include "structure/piece_table.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "base/byte_cursor.h"
#include "base/char_stream.h"
#include "base/host_calls.h"
#include "base/proc.h"
#include "base/record_bytes.h"
#include "base/story.h"
#include "structure/plc_layout.h"

namespace {

// Whatever the encoding, the raw fc of a piece moves by 2 per character.
constexpr uint32_t kRawFcPerChar = 2;

static_assert(sizeof(W97Story::rgchText) == kBytesPerWideChar * kTextBufferChars);

// A window's PCDs, and its CPs: one more than its pieces, for the CP that ends the last.
constexpr uint32_t kCbWindowPcds = kCbPcd * kPieceWindow;
constexpr uint32_t kCbWindowCps = kCbPlcCp * (kPieceWindow + 1);

// The story's last piece that the window may load. The CP walk gives a story that ends exactly
// where the table ends one piece more than the table has; -1 for an empty table.
int64_t LastLoadablePiece(const W97Story& story, const DocState& doc) {
  return std::min<int64_t>(story.iPcdLast, int64_t{doc.cPcd} - 1);
}

// The pieces a window from the story's iPcdBase holds: none when the story's last piece lies
// below the base (an inconsistent table), and never more than the window has room for.
uint32_t WindowPieces(const W97Story& story, const DocState& doc) {
  const int64_t pieces = LastLoadablePiece(story, doc) - story.iPcdBase + 1;
  return static_cast<uint32_t>(std::clamp<int64_t>(pieces, 0, kPieceWindow));
}

// The fc and prm of the window's pieces.
void ReadPieceDescriptors(W97Story& story, uint32_t cPieces, W97Proc* proc) {
  std::array<uint8_t, kCbWindowPcds> bytes;
  const std::span<uint8_t> pcds = std::span(bytes).first(kCbPcd * cPieces);
  ReadTableBytes(PlcItemPosition(PieceTableLayout(proc), story.iPcdBase), pcds, proc);
  for (uint32_t i = 0; i < cPieces; ++i) {
    const PieceDescriptor pcd = PieceDescriptorAt(pcds, i);
    story.rgFc[i] = pcd.rawFc;
    story.rgPrm[i] = pcd.prm;
  }
}

// Piece i continues piece i - 1 in the file, so that both are fetched with one read.
bool Continues(const W97Story& story, uint32_t i) {
  const uint32_t before = story.rgFc[i - 1];
  const uint32_t after = story.rgFc[i];
  if (PieceIsCompressed(before) != PieceIsCompressed(after)) return false;
  return uint64_t{before} + uint64_t{kRawFcPerChar} * story.rgCch[i - 1] == after;
}

// The window's CPs, relative to the story, and the pieces' lengths; the slot after the last
// piece keeps the CP that ends the window, as it stands in the table.
void ReadPieceBounds(W97Story& story, uint32_t cPieces, W97Proc* proc) {
  std::array<uint8_t, kCbWindowCps> bytes;
  const std::span<uint8_t> cps = std::span(bytes).first(kCbPlcCp * (cPieces + 1));
  ReadTableBytes(PlcCpPosition(PieceTableLayout(proc), story.iPcdBase), cps, proc);
  ByteCursor in{cps};
  uint32_t cpStart = in.u32();
  story.rgCp[0] = cpStart - story.cpBase;
  story.rgfContig[0] = 0;
  for (uint32_t i = 1; i <= cPieces; ++i) {
    const uint32_t cpEnd = in.u32();
    story.rgCp[i] = cpEnd - story.cpBase;
    story.rgCch[i - 1] = CpsBetween(cpStart, cpEnd);
    story.rgfContig[i] = Continues(story, i) ? 1 : 0;
    cpStart = cpEnd;
  }
  story.rgCch[cPieces] = cpStart;
  story.rgfContig[cPieces] = 0;  // nothing is joined past the window
}

// A story that starts inside its first piece skips the characters of the piece before it.
void TrimFirstPiece(W97Story& story) {
  const uint32_t dcp = std::min(story.dcpFirstPiece, story.rgCch[0]);
  story.rgFc[0] += kRawFcPerChar * dcp;
  story.rgCch[0] -= dcp;
  story.rgCp[0] = 0;
}

void LoadWindow(W97Story& story, uint32_t cPieces, W97Proc* proc) {
  ReadPieceDescriptors(story, cPieces, proc);
  ReadPieceBounds(story, cPieces, proc);
  story.cPcdLoaded = cPieces;
  story.iPcdCur = 0;
  if (cPieces != 0 && story.iPcdBase == story.iPcdFirst && story.dcpFirstPiece != 0) TrimFirstPiece(story);
}

// The slot of the last piece of the window that begins at or before cp: the text at a piece's
// first CP belongs to that piece, not to the one that ends there.
uint32_t SlotHolding(const W97Story& story, uint32_t cp) {
  uint32_t slot = 0;
  while (slot + 1 < story.cPcdLoaded && story.rgCp[slot + 1] <= cp) ++slot;
  return slot;
}

void FindCurrentPiece(W97Story& story) { story.iPcdCur = SlotHolding(story, story.cpBuf); }

// The byte position in "WordDocument" of the character at cpBuf; false when cpBuf lies before
// the current piece or the text lies beyond kMaxFilePosition, where no seek reaches.
bool TextPosition(const W97Story& story, uint64_t* position) {
  const uint32_t rawFc = story.rgFc[story.iPcdCur];
  const uint32_t cpPiece = story.rgCp[story.iPcdCur];
  if (story.cpBuf < cpPiece) return false;
  const uint64_t dcp = story.cpBuf - cpPiece;
  *position = PieceTextFc(rawFc) + uint64_t{PieceBytesPerChar(rawFc)} * dcp;
  return *position <= kMaxFilePosition;
}

// The characters one fill of the buffer takes from slot iPcd: cchPiece of that piece, and the
// pieces that continue it in the file as long as the whole of each fits within cchLeft, up to
// the window's last slot.
uint32_t FillLength(const W97Story& story, uint32_t iPcd, uint32_t cchPiece, uint32_t cchLeft) {
  uint64_t cch = cchPiece;
  const uint32_t jLim = std::min(story.cPcdLoaded, kPieceWindowLastSlot);
  for (uint32_t j = iPcd + 1; j < jLim && story.rgfContig[j] == 1; ++j) {
    if (cch + story.rgCch[j] >= cchLeft) break;
    cch += story.rgCch[j];
  }
  return static_cast<uint32_t>(std::min<uint64_t>(cch, cchLeft));
}

// The characters a fill from cp may take: the rest of the story, at most a buffer.
uint32_t FillRoom(const W97Story& story, uint32_t cp) {
  return std::min(CpsBetween(cp, story.cpLim), kTextBufferChars);
}

// The slot that a reading which has passed a fill of cchFill characters from slot iPcd stands on
// when it fills the buffer again at cpNext: it steps through the pieces of the fill as it reaches
// each one's end, and on to the next slot when the fill used its last piece up.
uint32_t SlotAfterFill(const W97Story& story, uint32_t iPcd, uint32_t cchPiece, uint32_t cchFill, uint32_t cpNext) {
  uint32_t slot = iPcd;
  uint64_t ichPieceEnd = cchPiece;
  while (ichPieceEnd < cchFill && slot + 1 < story.cPcdLoaded) {
    ++slot;
    ichPieceEnd = std::min<uint64_t>(ichPieceEnd + story.rgCch[slot], cchFill);
  }
  if (slot < story.cPcdLoaded && CharsLeftInPiece(story, slot, cpNext) == 0) ++slot;
  return slot;
}

// Reads past the stream's buffer: the text of a piece is read once. A host read or seek that
// fails is noted on the stream, so that the host hears of a failed input as such and not only of
// text that the stream seems to lack. The position is one that a seek can name. Returns the whole
// characters read; an odd last byte of 16-bit text is none.
uint32_t ReadText(uint64_t position, uint32_t cch, W97Story& story, W97Proc* proc) {
  const uint32_t cbChar = BufferBytesPerChar(story);
  const int32_t cbRead =
      W6ReadBlock(proc->doc.hWordDocument, static_cast<uint32_t>(position), story.rgchText, cch * cbChar);
  return static_cast<uint32_t>(cbRead) / cbChar;
}

}  // namespace

PieceDescriptor PieceDescriptorAt(std::span<const uint8_t> pcds, uint32_t i) {
  const RecordBytes pcd = RecordBytes{pcds}.from(kCbPcd * i);
  return {.rawFc = pcd.u32(kPcdFcOffset), .prm = pcd.u16(kPcdPrmOffset)};
}

PlcLayout PieceTableLayout(const W97Proc* proc) {
  return {.fcPlc = proc->doc.fcPlcPcd, .cEntries = proc->doc.cPcd, .cbItem = kCbPcd};
}

uint32_t FindLastPiece(uint32_t iPcdFirst, W97Story* story, uint32_t cpFirst, uint32_t ccp, PieceCpWalk* walk,
                       W97Proc* proc) {
  const DocState& doc = proc->doc;
  const PlcLayout pieces = PieceTableLayout(proc);
  const auto step = [&] {
    walk->cpPrev = walk->cpNext;
    walk->cpNext = ReadPlcCp(pieces, walk->iCpNext++, proc);
  };
  // A story left out of the walk (present, but without entries in its table) keeps its pieces
  // between the story before it and this one: the walk passes over the pieces that end at or
  // before cpFirst, so that this story starts in the piece that holds its first CP.
  for (uint32_t read = 0; read <= doc.cPcd && iPcdFirst < doc.cPcd && walk->cpNext != 0 && cpFirst >= walk->cpNext;
       ++read) {
    ++iPcdFirst;
    step();
  }
  // The walk stands at the start of the story's first piece.
  const uint32_t cpFirstPiece = walk->cpPrev;
  const uint64_t cpEnd = uint64_t{cpFirst} + ccp;
  story->iPcdBase = iPcdFirst;
  story->iPcdLast = iPcdFirst;
  // Each pass reads one CP; the table holds cPcd of them after CP[0], so a table whose CPs do
  // not advance cannot hold the walk longer than its size.
  for (uint32_t read = 0; read <= doc.cPcd && story->iPcdLast < doc.cPcd && cpEnd >= walk->cpNext; ++read) {
    // 0 is the cursor before the first read: CP[0] itself starts the first piece.
    if (walk->cpNext != 0) ++story->iPcdLast;
    step();
  }
  // A table whose CPs disagree with the story lengths gives the story no offset into its piece.
  story->dcpFirstPiece = cpFirst >= cpFirstPiece ? cpFirst - cpFirstPiece : 0;
  return iPcdFirst;
}

void piece_handler(W97Story* story, W97Proc* proc) {
  const DocState& doc = proc->doc;
  // Each repeated load moves the window on by at least one piece, so the table's size bounds it.
  for (uint32_t load = 0; load <= doc.cPcd; ++load) {
    // The window moves on to the current piece, never past the pieces it held.
    story->iPcdBase += std::min(story->iPcdCur, story->cPcdLoaded == 0 ? 0 : story->cPcdLoaded - 1);
    LoadWindow(*story, WindowPieces(*story, doc), proc);
    FindCurrentPiece(*story);
    const bool atWindowEnd = story->iPcdCur + 1 >= story->cPcdLoaded;
    const bool piecesBeyond = int64_t{story->iPcdBase} + story->iPcdCur < LastLoadablePiece(*story, doc);
    if (!atWindowEnd || !piecesBeyond || story->iPcdCur == 0) return;
  }
}

void piece_reader(uint32_t cchPieceLeft, uint32_t cchStoryLeft, W97Proc* proc) {
  const DocState& doc = proc->doc;
  W97Story& story = *doc.pCurStory;
  story.cchBuf = 0;
  story.ichPieceEnd = 0;
  if (story.iPcdCur >= story.cPcdLoaded) {
    ReportDamage(DamagePastLastPiece, proc);
    return;
  }
  story.fUnicode = PieceIsCompressed(story.rgFc[story.iPcdCur]) ? 0 : 1;
  const uint32_t cchLeft = std::min(cchStoryLeft, kTextBufferChars);
  story.ichPieceEnd = std::min(cchPieceLeft, cchLeft);
  const uint32_t cchWanted = FillLength(story, story.iPcdCur, story.ichPieceEnd, cchLeft);

  uint64_t position = 0;
  if (!TextPosition(story, &position)) {
    story.ichPieceEnd = 0;
    ReportDamage(DamagePieceOutsideText, proc);
    return;
  }
  if (position < doc.fcMin) ReportDamage(DamagePieceBeforeText, proc);
  // A short read delivers only what was read: the buffer's older bytes are no text of this CP.
  story.cchBuf = ReadText(position, cchWanted, story, proc);
  if (story.cchBuf < cchWanted) ReportDamage(DamageTextShort, proc);
  story.ichPieceEnd = std::min(story.ichPieceEnd, story.cchBuf);
}

uint32_t CharsLeftInPiece(const W97Story& story, uint32_t iPcd, uint32_t cp) {
  if (iPcd >= story.cPcdLoaded) return 0;
  const uint32_t cpPiece = story.rgCp[iPcd];
  if (cp < cpPiece) return 0;
  return CpsBetween(cp - cpPiece, story.rgCch[iPcd]);
}

uint32_t PieceWindowBase(const W97Story& story, uint32_t iPcd) {
  if (iPcd <= story.iPcdFirst) return story.iPcdFirst;
  return story.iPcdFirst + (iPcd - story.iPcdFirst) / kPieceWindowLastSlot * kPieceWindowLastSlot;
}

BufferStart BufferHolding(const W97Story& story, uint32_t cp) {
  const uint32_t cPieces = story.cPcdLoaded;
  const uint32_t cpFirst = cPieces != 0 ? story.rgCp[0] : cp;
  // The reading enters the window where the window's load puts it.
  BufferStart fill{.cpBuf = cpFirst, .iPcd = SlotHolding(story, cpFirst)};
  // Each round either finds the fill that holds cp or moves on to a later slot.
  for (uint32_t round = 0; round <= cPieces && fill.iPcd < cPieces && fill.cpBuf <= cp; ++round) {
    // The fills that take a whole buffer and leave the piece going on are passed at once.
    const uint32_t cchInPiece = CharsLeftInPiece(story, fill.iPcd, fill.cpBuf);
    const uint32_t cWholeFills =
        std::min((cp - fill.cpBuf) / kTextBufferChars, cchInPiece == 0 ? 0 : (cchInPiece - 1) / kTextBufferChars);
    fill.cpBuf += cWholeFills * kTextBufferChars;
    const uint32_t cchRoom = FillRoom(story, fill.cpBuf);
    const uint32_t cchPiece = std::min(CharsLeftInPiece(story, fill.iPcd, fill.cpBuf), cchRoom);
    const uint32_t cchFill = FillLength(story, fill.iPcd, cchPiece, cchRoom);
    if (cp - fill.cpBuf < cchFill) return fill;
    const uint32_t cpNext = fill.cpBuf + cchFill;
    fill.iPcd = SlotAfterFill(story, fill.iPcd, cchPiece, cchFill, cpNext);
    fill.cpBuf = cpNext;
  }
  // No fill of the window holds cp: it starts one of its own, in the piece that holds it.
  return {.cpBuf = cp, .iPcd = SlotHolding(story, cp)};
}
