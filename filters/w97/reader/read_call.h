// The state of one read call: the position in the current story's text buffer and the flags that
// the character handling and the limit handling pass between them. None of it is saved: every
// read call starts it afresh.
#pragma once

#include <cstdint>

struct W97Proc;

struct ReadCall {
  const uint8_t* pText;     // next character of the current story's text buffer
  int32_t cchLeft;          // characters still to deliver before the current limit
  uint32_t limPrev;         // the previous limit of this call
  uint16_t fStopRequest;    // the host asked to stop at the next clean point
  uint16_t fSectionBreak;   // the last character before a section limit was a page or column break
  uint16_t cFldNested;      // nested fields being skipped inside a field instruction
  uint16_t fDateFieldOpen;  // a date or time result tag is open
  uint16_t cMacroBlanks;
  uint16_t fMacroNonBlank;
};

inline constexpr uint32_t kNoLimitYet = 0xFFFFFFFF;

// Whether a character is left before the limit, inside the current story's text buffer.
bool CharLeft(const ReadCall* call, const W97Proc* proc);
// The next character at pText, 16-bit little-endian or one byte by the current story's encoding;
// the character is the last before the limit when cchLeft is 0 after it.
uint16_t TakeChar(ReadCall* call, W97Proc* proc);
