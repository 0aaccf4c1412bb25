// The walk over the pieces that follow a story's current piece.
#include "structure/piece_walk.h"

#include <array>

#include "base/byte_cursor.h"
#include "base/proc.h"
#include "base/story.h"
#include "structure/plc_layout.h"

namespace {

// The reader moves the story's window on when it reaches the window's last slot, so the walk
// takes the window's pieces below it and reads the rest itself.
constexpr uint32_t kWindowPiecesWalked = kPieceWindowLastSlot;
// A read of pieces ahead yields one piece fewer than it reads: the last entry read only supplies
// the CP that ends the piece before it.
constexpr uint32_t kAheadPiecesWalked = kPcdAhead - 1;

uint32_t AbsoluteIndexAfter(uint32_t iPcdBase, uint32_t count) {
  return count > UINT32_MAX - iPcdBase ? UINT32_MAX : iPcdBase + count;
}

void ReadPiecesAhead(PieceWalk* walk, uint32_t first, W97Proc* proc) {
  const PlcLayout pieces = PieceTableLayout(proc);
  std::array<uint8_t, kCbPlcCp * kPcdAhead> cpBytes;
  ReadTableBytes(PlcCpPosition(pieces, first), cpBytes, proc);
  ByteCursor cps{cpBytes};
  for (uint32_t k = 0; k < kPcdAhead; ++k) walk->rgAhead[k].cp = cps.u32();
  std::array<uint8_t, kCbPcd * kPcdAhead> pcds;
  ReadTableBytes(PlcItemPosition(pieces, first), pcds, proc);
  for (uint32_t k = 0; k < kPcdAhead; ++k) {
    const PieceDescriptor pcd = PieceDescriptorAt(pcds, k);
    walk->rgAhead[k].fc = pcd.rawFc;
    walk->rgAhead[k].prm = pcd.prm;
  }
  walk->iAheadFirst = first;
  walk->fAheadRead = true;
}

WalkPiece WindowPiece(const W97Story& story, uint32_t iWindow) {
  return {.iPcd = AbsoluteIndexAfter(story.iPcdBase, iWindow),
          .rawFc = story.rgFc[iWindow],
          .cch = story.rgCch[iWindow],
          .prm = story.rgPrm[iWindow]};
}

}  // namespace

PieceWalk StartPieceWalk(const W97Story* story, uint32_t iPcdLim, W97PcdAhead* rgAhead, W97Proc* proc) {
  const uint32_t windowWalked = story->cPcdLoaded < kWindowPiecesWalked ? story->cPcdLoaded : kWindowPiecesWalked;
  return {.story = story,
          .iPcdLim = iPcdLim < proc->doc.cPcd ? iPcdLim : proc->doc.cPcd,
          .iWindowLim = AbsoluteIndexAfter(story->iPcdBase, windowWalked),
          .rgAhead = rgAhead,
          .iAheadFirst = 0,
          .fAheadRead = false,
          .cur = WindowPiece(*story, story->iPcdCur)};
}

bool NextPiece(PieceWalk* walk, W97Proc* proc) {
  // The walk's last piece is the one before iPcdLim.
  if (walk->iPcdLim == 0 || walk->cur.iPcd >= walk->iPcdLim - 1) return false;
  const uint32_t next = walk->cur.iPcd + 1;
  if (next < walk->iWindowLim) {
    walk->cur = WindowPiece(*walk->story, next - walk->story->iPcdBase);
    return true;
  }
  if (!walk->fAheadRead || next < walk->iAheadFirst || next - walk->iAheadFirst >= kAheadPiecesWalked) {
    ReadPiecesAhead(walk, next, proc);
  }
  const uint32_t k = next - walk->iAheadFirst;
  const W97PcdAhead& piece = walk->rgAhead[k];
  walk->cur = {.iPcd = next, .rawFc = piece.fc, .cch = CpsBetween(piece.cp, walk->rgAhead[k + 1].cp), .prm = piece.prm};
  return true;
}

uint16_t LastPiecePrm(W97Proc* proc) {
  if (proc->doc.cPcd == 0) return 0;
  std::array<uint8_t, kCbPcd> pcd;
  ReadTableBytes(PlcItemPosition(PieceTableLayout(proc), proc->doc.cPcd - 1), pcd, proc);
  return PieceDescriptorAt(pcd, 0).prm;
}
