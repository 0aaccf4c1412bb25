// The current story's text buffer: its next character and its fill at the story's position.
#include "reader/story_text.h"

#include "frame/proc.h"
#include "structure/piece_table.h"
#include "structure/piece_walk.h"
#include "structure/plc_layout.h"
#include "structure/story.h"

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

uint32_t PieceCharsLeft(const W97Story& story) {
  if (story.iPcdCur >= story.cPcdLoaded) return 0;
  const uint32_t cpPiece = story.rgCp[story.iPcdCur];
  if (story.cpBuf < cpPiece) return 0;
  return CpsBetween(story.cpBuf - cpPiece, story.rgCch[story.iPcdCur]);
}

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

void FetchStoryText(W97Proc* proc) {
  W97Story* story = proc->doc.pCurStory;
  story->iPcdCur = 0;
  story->ichRead = 0;
  story->cchBuf = 0;
  story->ichPieceEnd = 0;
  piece_handler(story, proc);
  if (story->cpLim > story->cpBuf) piece_reader(PieceCharsLeft(*story), story->cpLim - story->cpBuf, proc);
}
