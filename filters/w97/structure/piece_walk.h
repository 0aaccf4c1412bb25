// A forward walk over the pieces of the document, from the current piece of a story on, for the
// property finders: the pieces that the story's window holds come from the window, the pieces
// after them are read from the piece table kPcdAhead at a time. The story's own window is never
// changed, so the walk may look as far ahead as it needs without disturbing the reader.
#pragma once

#include <cstdint>

#include "base/fkp_records.h"
#include "base/story.h"
#include "structure/piece_table.h"

struct W97Proc;
struct W97Story;

struct WalkPiece {
  uint32_t iPcd;   // absolute index in the piece table
  uint32_t rawFc;  // the PCD's fc
  uint32_t cch;    // characters of the piece; the story's first piece as trimmed in the window
  uint16_t prm;
};

struct PieceWalk {
  const W97Story* story;
  uint32_t iPcdLim;      // the walk ends before this absolute index
  uint32_t iWindowLim;   // pieces before this absolute index come from the story's window
  W97PcdAhead* rgAhead;  // kPcdAhead pieces read from the table
  uint32_t iAheadFirst;  // absolute index of rgAhead[0]
  bool fAheadRead;
  WalkPiece cur;
};

// A walk standing on the story's current piece, that ends at the piece before iPcdLim (at most
// the document's last piece). rgAhead holds kPcdAhead entries and lives as long as the walk.
PieceWalk StartPieceWalk(const W97Story* story, uint32_t iPcdLim, W97PcdAhead* rgAhead, W97Proc* proc);

// Steps the walk on to the next piece; false, with the walk left where it stands, past its end.
bool NextPiece(PieceWalk* walk, W97Proc* proc);

// The property modifier of the document's last piece; 0 when the document has no pieces.
uint16_t LastPiecePrm(W97Proc* proc);
