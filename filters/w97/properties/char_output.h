// The character emitter: sends the flagged character properties of the current run, and opens
// and closes the note-reference wrappers around runs in a note-reference style.
#pragma once

#include <cstdint>

#include "properties/records.h"

struct W97Proc;

// Bits of grfNoteRef.
enum NoteRefState : uint8_t {
  NoteRefFootnoteOpen = 0x1,  // a TagFootnoteRef run is open
  NoteRefEndnoteOpen = 0x2,   // a TagEndnoteRef run is open
  NoteRefFootnoteEntered = 0x4,
  NoteRefEndnoteEntered = 0x8,
};

// The scripts of AttrFontForScript.
enum HostScript : uint32_t {
  ScriptFarEast = 1,
  ScriptAscii = 2,
  ScriptComplex = 4,
};

// The first word of SOSetTextColor and SOSetHighlight: the colour that follows, or none given.
enum HostColorWord : uint32_t {
  ColorGiven = 0,
  ColorAutomatic = 1,  // of SOSetHighlight: no highlight
};

// The attribute codes of AttrToggle and AttrAsInStyle.
enum HostCharAttribute : uint32_t {
  CharBold = 2,
  CharItalic = 3,
  CharSmallCaps = 6,
  CharOutline = 7,
  CharShadow = 8,
  CharCaps = 9,
  CharSubscript = 10,
  CharSuperscript = 11,
  CharStrike = 12,
  CharHidden = 15,
  CharRevisionInserted = 19,
  CharRevisionDeleted = 20,
  CharEmboss = 38,
  CharImprint = 39,
  CharDoubleStrike = 40,
  CharRightToLeft = 48,
  // AttrAsInStyle only.
  CharFontSize = 23,
  CharFont = 24,
  CharSpacing = 27,
  CharUnderline = 28,
  CharLanguage = 31,
  CharParagraphStyle = 33,  // b is the paragraph's style: the run has no character style of its own
  CharPosition = 37,
  CharColor = 262,
};

// Sends the run's character style and every property the change masks flag, then clears them.
void SetSymbolAttributes(CHP* chp, W97Proc* proc);
