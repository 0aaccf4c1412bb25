// The current story's text buffer as the reader sees it: where the next character lies, and the
// fetch that fills the buffer from the story's pieces at the story's position.
#pragma once

#include <cstdint>

struct W97Proc;
struct W97Story;

// A story position dcp characters on; positions stop at the end of the CP space rather than wrap
// onto the text before them.
uint32_t CpPlus(uint32_t cp, uint32_t dcp);

// The CPs a story holds, from the document header; no entry of the story reaches past them.
uint32_t StoryLength(const W97Story* story, const W97Proc* proc);

// The story's next character: ichRead characters into its buffer, two bytes each in 16-bit text.
const uint8_t* StoryTextAt(const W97Story* story);

// The characters of the current piece from cpBuf on; 0 when cpBuf lies outside the piece or the
// piece outside the story's window.
uint32_t PieceCharsLeft(const W97Story& story);

// Starts the current story's piece window with the piece that holds cpBuf and fills the buffer
// from there, up to cpLim; the next character is then the buffer's first. At or past cpLim the
// buffer is left empty. The window does not depend on where an earlier entry of the story left
// it, so that an entry is read alike after a resume.
void FetchStoryText(W97Proc* proc);

// Puts the current story's text at cp, in its piece iPcd (an absolute index), as a reading from
// the story's first character holds it there: the same window, the same buffer, and the next
// character cp. A read call that resumes at cp then fills the buffer, and looks the formatting up
// afresh, where a reading without the stop does.
void FetchStoryTextAt(uint32_t cp, uint32_t iPcd, W97Proc* proc);

// Steps onto the next piece of the buffer when the reader has used the current one up and the
// buffer holds more (a fill joins pieces that follow each other in the file); false otherwise.
bool NextPieceInBuffer(W97Story& story);
