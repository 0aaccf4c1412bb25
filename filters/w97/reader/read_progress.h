// The run loop's guard against a reading that cannot advance: what a pass of the loop can move,
// and the most passes that a document can need.
#pragma once

#include <cstdint>

struct W97Proc;
struct W97Story;

// Everything a pass of the run loop can move: the story and its position, its formatting-page
// cursors and position-table windows, the bookmark windows, the entry counters, the section and
// the pending headers. A pass that leaves all of it as it was has not advanced, and the next
// one would repeat it.
struct PassMark {
  const W97Story* story;
  uint64_t cpNext;
  uint32_t iPcd;
  uint32_t chpxPage, chpxRun, chpxLeft;
  uint32_t papxPage, papxRun, papxLeft;
  uint64_t iField, iAnchor, iTextBox;
  uint64_t iBookmarkStart, iBookmarkEnd;
  uint32_t cFtnRef, cEdnRef, cAtnRef, cHddEntry;
  uint32_t iSedCur;
  uint32_t grpfIhdt, cNoteSepLeft;
  bool operator==(const PassMark&) const = default;
};

PassMark MarkOf(const W97Proc* proc);

// Every pass delivers at least one character or uses up at least one of these: a piece, a
// section, a run of a formatting page, an entry of a position table or a pending header kind.
// The document cannot need more passes than it has of them together; text boxes may share their
// text, so theirs counts once per box. Twice that, and the loop ends whatever the file holds.
uint64_t PassBudget(const W97Proc* proc);
// The passes in a row that may deliver no character: only the units other than text can be used
// up without one. A loop that cycles through states without moving its story's position on (a
// formatting page loaded again and again) runs out of these, however much text the header claims.
uint64_t StallBudget(const W97Proc* proc);
// True when the pass from before to after moved the story's position on.
bool PassAdvanced(const PassMark& before, const PassMark& after);
