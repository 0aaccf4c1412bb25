// The note-reference runs: the host receives a footnote's or endnote's mark inside a tagged run
// that names the note by its story's kind word and the count of notes entered. The mark's own
// characters, the note's entry and the note's end open and close these runs; grfNoteRef says which
// is open.
#pragma once

#include "base/host_calls.h"
#include "base/proc.h"
#include "base/story.h"
#include "properties/char_output.h"

inline void OpenFootnoteWrapper(W97Proc* proc) {
  SOBeginTag(TagFootnoteRef, StoryFootnotes | proc->resume.cFtnRef, nullptr, proc);
  proc->doc.grfNoteRef |= NoteRefFootnoteOpen;
}

inline void OpenEndnoteWrapper(W97Proc* proc) {
  SOBeginTag(TagEndnoteRef, StoryEndnotes | proc->resume.cEdnRef, nullptr, proc);
  proc->doc.grfNoteRef |= NoteRefEndnoteOpen;
}

inline void CloseFootnoteWrapper(W97Proc* proc) {
  SOEndTag(TagFootnoteRef, TagInnermost, proc);
  proc->doc.grfNoteRef &= static_cast<uint8_t>(~NoteRefFootnoteOpen);
}

inline void CloseEndnoteWrapper(W97Proc* proc) {
  SOEndTag(TagEndnoteRef, TagInnermost, proc);
  proc->doc.grfNoteRef &= static_cast<uint8_t>(~NoteRefEndnoteOpen);
}
