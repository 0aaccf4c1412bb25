// The character emitter: sends the flagged character properties of the current run, and opens
// and closes the note-reference wrappers around runs in a note-reference style.
#pragma once

#include <cstdint>

#include "base/property_records.h"

struct W97Proc;

// Bits of grfNoteRef.
enum NoteRefState : uint8_t {
  NoteRefFootnoteOpen = 0x1,  // a TagFootnoteRef run is open
  NoteRefEndnoteOpen = 0x2,   // a TagEndnoteRef run is open
  NoteRefFootnoteEntered = 0x4,
  NoteRefEndnoteEntered = 0x8,
};

// Sends the run's character style and every property the change masks flag, then clears them.
void SetSymbolAttributes(CHP* chp, W97Proc* proc);
