// The state of one read call: the position in the current story's text buffer and the flags that
// the character handling and the limit handling pass between them. None of it is saved: every
// read call starts it afresh.
#pragma once

#include <cstdint>

#include "base/proc.h"
#include "base/story.h"

struct ReadCall {
  const uint8_t* pText;     // next character of the current story's text buffer
  int32_t cchLeft;          // characters still to deliver before the current limit
  uint16_t fStopRequest;    // the host asked to stop at the next clean point
  uint16_t fSectionBreak;   // the last character before a section limit was a page or column break
  uint16_t cFldNested;      // nested fields being skipped inside a field instruction
  uint16_t fDateFieldOpen;  // a date or time result tag is open
  uint16_t cMacroBlanks;    // blanks collected since the instruction's first non-blank (MACROBUTTON)
  uint16_t fMacroNonBlank;  // the instruction collected so far holds a unit other than a blank
};

// Every character of the document passes through these two, so they are inline.

// Whether a character is left before the limit, inside the current story's text buffer.
inline bool CharLeft(const ReadCall* call, const W97Proc* proc) {
  if (call->cchLeft <= 0) return false;
  const W97Story& story = *proc->doc.pCurStory;
  const uint8_t* end = story.rgchText + sizeof story.rgchText;
  const uint32_t bytesPerChar = BufferBytesPerChar(story);
  return call->pText >= story.rgchText && call->pText + bytesPerChar <= end;
}

// The bytes from pText to the limit, or to the buffer's end should the limit lie beyond it (as
// CharLeft decides): whole characters only. The loops that take characters by the stretch keep
// their position in locals and end at pText plus these.
inline uint32_t BytesBeforeLimit(const ReadCall* call, const W97Story& story) {
  const uint8_t* const bufferEnd = story.rgchText + sizeof story.rgchText;
  if (call->cchLeft <= 0 || call->pText < story.rgchText || call->pText >= bufferEnd) return 0;
  const uint32_t bytesPerChar = BufferBytesPerChar(story);
  const auto charsInBuffer = static_cast<uint32_t>(bufferEnd - call->pText) / bytesPerChar;
  const auto chars = static_cast<uint32_t>(call->cchLeft);
  return (chars < charsInBuffer ? chars : charsInBuffer) * bytesPerChar;
}

// The next character at pText, without taking it; CharLeft must hold.
inline uint16_t PeekChar(const ReadCall* call, const W97Story& story) {
  const uint8_t* at = call->pText;
  return story.fUnicode ? static_cast<uint16_t>(at[0] | at[1] << 8) : at[0];
}

// The next character at pText, 16-bit little-endian or one byte by the current story's encoding;
// the character is the last before the limit when cchLeft is 0 after it.
inline uint16_t TakeChar(ReadCall* call, W97Proc* proc) {
  // A limit can only lie inside the buffer; should one not, the stretch ends at the buffer's end.
  if (!CharLeft(call, proc)) {
    call->cchLeft = 0;
    return 0;
  }
  const uint8_t* at = call->pText;
  --call->cchLeft;
  if (!proc->doc.pCurStory->fUnicode) {
    call->pText += 1;
    return at[0];
  }
  call->pText += kBytesPerWideChar;
  return static_cast<uint16_t>(at[0] | at[1] << 8);
}
