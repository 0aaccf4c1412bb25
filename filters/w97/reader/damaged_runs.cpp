// The special characters in the text of a damaged character page, found by what lists them: the
// reference and text tables of notes and annotations, the anchor table of drawn objects, the
// header table's separator entries and the fields the reader holds open. Each test looks only at
// what the saved reading state rebuilds (the counts of entries passed, the field stack, the
// windows' absolute indexes), so that a reading that stops and resumes finds what a straight one
// finds. The tables are read only for a character of a damaged page that one of them may list.
#include "reader/damaged_runs.h"

#include "base/proc.h"
#include "base/story.h"
#include "reader/fields.h"
#include "reader/limits.h"
#include "reader/read_call.h"
#include "reader/special_chars.h"
#include "reader/story_text.h"
#include "structure/plc_layout.h"

namespace {

uint32_t CpOfNextChar(const ReadCall* call, const W97Story& story) {
  return CpPlus(story.cpBuf, static_cast<uint32_t>(call->pText - story.rgchText) / BufferBytesPerChar(story));
}

// CP[i] of a position table whose CPs start at fcPlc.
uint32_t TableCp(uint32_t fcPlc, uint32_t cEntries, uint32_t i, W97Proc* proc) {
  return ReadPlcCp({.fcPlc = fcPlc, .cEntries = cEntries, .cbItem = 0}, i, proc);
}

// Whether the reference of the note or annotation entered last lies at cp. cEntered counts the
// entries entered, so the last one is entry cEntered - 1 of the reference table.
bool LastReferenceAt(const W97SubdocWindow& notes, uint32_t cEntered, uint32_t cp, W97Proc* proc) {
  const uint32_t cReferences = ReferencesInTable(notes);
  return cEntered != 0 && cEntered <= cReferences && TableCp(notes.fcRef, cReferences, cEntered - 1, proc) == cp;
}

// Whether the text of the note or annotation entered last begins at cp: Word writes an
// automatically numbered note's mark, and an annotation's, as the first character of its text.
bool LastEntryStartsAt(const W97SubdocWindow& notes, uint32_t cEntered, uint32_t cp, W97Proc* proc) {
  return cEntered != 0 && cEntered <= notes.cEntries && TableCp(notes.fcTxt, notes.cEntries, cEntered - 1, proc) == cp;
}

// References lie in the main text; each note's own text begins with its mark.
DamagedRunChar NoteNumberAt(uint32_t cp, const W97Story& story, W97Proc* proc) {
  const DocState& doc = proc->doc;
  const ResumeState& resume = proc->resume;
  const bool fMain = &story == doc.pStoryMain;
  if ((fMain && LastReferenceAt(doc.noteFtn, resume.cFtnRef, cp, proc)) ||
      (&story == doc.pStoryFtn && LastEntryStartsAt(doc.noteFtn, resume.cFtnRef, cp, proc))) {
    return DamagedRunChar::FootnoteNumber;
  }
  if ((fMain && LastReferenceAt(doc.noteEdn, resume.cEdnRef, cp, proc)) ||
      (&story == doc.pStoryEdn && LastEntryStartsAt(doc.noteEdn, resume.cEdnRef, cp, proc))) {
    return DamagedRunChar::EndnoteNumber;
  }
  return DamagedRunChar::AsItsRun;
}

bool AnnotationMarkAt(uint32_t cp, const W97Story& story, W97Proc* proc) {
  const DocState& doc = proc->doc;
  const uint32_t cEntered = proc->resume.cAtnRef;
  return (&story == doc.pStoryMain && LastReferenceAt(doc.noteAtn, cEntered, cp, proc)) ||
         (&story == doc.pStoryAtn && LastEntryStartsAt(doc.noteAtn, cEntered, cp, proc));
}

// The object is placed at the limit before its anchor, and the window then moves on: the entry
// before the window's current one is the anchor placed last.
bool AnchorPlacedAt(uint32_t cp, const W97Story& story, W97Proc* proc) {
  const W97SpaWindow& anchors = story.spaWindow;
  const uint64_t cPassed = uint64_t{anchors.iBase} + anchors.iCur;
  if (cPassed == 0 || cPassed > anchors.cEntries) return false;
  return TableCp(anchors.fcPlc, anchors.cEntries, static_cast<uint32_t>(cPassed - 1), proc) == cp;
}

// While separator entries are left to pass, the header story reads one of them.
bool InNoteSeparatorEntry(const W97Story& story, const W97Proc* proc) {
  return &story == proc->doc.pStoryHdr && proc->resume.cNoteSepLeft != 0;
}

// A field of this story is open: its instruction is being collected, or the field stack holds
// more fields than when the story's entry began.
bool InOpenField(const W97Story& story, const W97Proc* proc) {
  return (story.chp.grfFld & GrfFldCollecting) != 0 || OpenFieldCount(proc) > story.cFieldsOpenAtEntry;
}

DamagedRunChar SpecialIf(bool fListed) { return fListed ? DamagedRunChar::Special : DamagedRunChar::AsItsRun; }

}  // namespace

DamagedRunChar DamagedRunCharLookedUp(const ReadCall* call, W97Proc* proc) {
  const W97Story& story = *proc->doc.pCurStory;
  if (!CharLeft(call, proc)) return DamagedRunChar::AsItsRun;
  if (FieldCharOfDamagedRunNext(call, proc)) return DamagedRunChar::Special;
  const uint32_t cp = CpOfNextChar(call, story);
  switch (PeekChar(call, story)) {
    case SpecPictureOrData:
      return InOpenField(story, proc) ? DamagedRunChar::PictureWithoutLocation : DamagedRunChar::AsItsRun;
    case SpecNoteNumber: return NoteNumberAt(cp, story, proc);
    case SpecFtnSeparator:
    case SpecFtnContinuation: return SpecialIf(InNoteSeparatorEntry(story, proc));
    case SpecAnnotationMark: return SpecialIf(AnnotationMarkAt(cp, story, proc));
    case SpecDrawnObject: return SpecialIf(AnchorPlacedAt(cp, story, proc));
    default: return DamagedRunChar::AsItsRun;
  }
}
