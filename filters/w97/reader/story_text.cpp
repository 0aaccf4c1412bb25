// The current story's text buffer: its next character and its fill at the story's position.
#include "reader/story_text.h"

#include "base/proc.h"
#include "base/story.h"
#include "structure/piece_table.h"
#include "structure/piece_walk.h"
#include "structure/plc_layout.h"

uint32_t CpPlus(uint32_t cp, uint32_t dcp) {
  const uint64_t sum = uint64_t{cp} + dcp;
  return sum > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(sum);
}

const uint8_t* StoryTextAt(const W97Story* story) {
  const uint32_t cbChar = BufferBytesPerChar(*story);
  // The read position never passes the buffer; should it, the pointer stays at the buffer's end,
  // where no character is left to take.
  const uint32_t ich = story->ichRead < kTextBufferChars ? story->ichRead : kTextBufferChars;
  return story->rgchText + cbChar * ich;
}

uint32_t PieceCharsLeft(const W97Story& story) { return CharsLeftInPiece(story, story.iPcdCur, story.cpBuf); }

uint32_t StoryLength(const W97Story* story, const W97Proc* proc) {
  const DocState& doc = proc->doc;
  const W97Story* header = doc.pStoryHdr;
  if (story == doc.pStoryMain) return story->ccpText;
  if (story == doc.pStoryFtn) return doc.ccpFtn;
  if (story == header) return doc.ccpHdd;
  if (story == doc.pStoryAtn) return doc.ccpAtn;
  if (story == doc.pStoryEdn) return doc.ccpEdn;
  if (story == doc.pStoryMain->pTxbxStory) return doc.ccpTxbx;
  if (header != nullptr && story == header->pTxbxStory) return doc.ccpHdrTxbx;
  return UINT32_MAX;
}

namespace {

void ClearBuffer(W97Story* story) {
  story->iPcdCur = 0;
  story->ichRead = 0;
  story->cchBuf = 0;
  story->ichPieceEnd = 0;
}

void FillBuffer(W97Story* story, W97Proc* proc) {
  if (story->cpLim > story->cpBuf) piece_reader(PieceCharsLeft(*story), story->cpLim - story->cpBuf, proc);
}

}  // namespace

void FetchStoryText(W97Proc* proc) {
  W97Story* story = proc->doc.pCurStory;
  ClearBuffer(story);
  piece_handler(story, proc);
  // The window moves on to the piece that holds cpBuf.
  if (story->iPcdCur != 0) piece_handler(story, proc);
  FillBuffer(story, proc);
}

void FetchStoryTextAt(uint32_t cp, uint32_t iPcd, W97Proc* proc) {
  W97Story* story = proc->doc.pCurStory;
  ClearBuffer(story);
  story->iPcdBase = PieceWindowBase(*story, iPcd);
  story->cpBuf = cp;
  piece_handler(story, proc);
  const BufferStart fill = BufferHolding(*story, cp);
  story->cpBuf = fill.cpBuf;
  story->iPcdCur = fill.iPcd;
  FillBuffer(story, proc);
  // The reading has passed the pieces of the buffer that end by cp; a fill holds fewer pieces
  // than the window has slots.
  story->ichRead = static_cast<uint16_t>(cp - fill.cpBuf);
  for (uint32_t slot = 0; slot < kPieceWindow && story->ichRead >= story->ichPieceEnd; ++slot) {
    if (!NextPieceInBuffer(*story)) break;
  }
}

bool NextPieceInBuffer(W97Story& story) {
  if (story.ichRead >= story.cchBuf || story.iPcdCur + 1 >= story.cPcdLoaded) return false;
  story.iPcdCur += 1;
  const uint64_t ichEnd = uint64_t{story.ichPieceEnd} + story.rgCch[story.iPcdCur];
  story.ichPieceEnd = ichEnd < story.cchBuf ? static_cast<uint32_t>(ichEnd) : story.cchBuf;
  return true;
}
