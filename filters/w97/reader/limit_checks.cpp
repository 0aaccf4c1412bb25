// Limit handling. After the characters before a limit went out, everything that happens at the
// limit is handled here in a fixed order, which hosts rely on: the text position (the buffer's
// refill, or the end of the story and the return to its parent), bookmarks, the section, the
// paragraph and the run with their formatting, bookmarks deferred behind the paragraph's
// formatting, fields, the note and annotation references, and drawn objects. Each step reads the
// kinds of the limit from the story that is current when it runs: once a reference has entered
// a note, the later steps see the note's story.
#include "reader/limit_checks.h"

#include "base/host_calls.h"
#include "base/proc.h"
#include "base/story.h"
#include "properties/char_output.h"
#include "properties/frames_tables.h"
#include "properties/modifier_driver.h"
#include "properties/section_output.h"
#include "reader/drawn_objects.h"
#include "reader/fields.h"
#include "reader/limits.h"
#include "reader/note_reference_runs.h"
#include "reader/read_call.h"
#include "reader/resume.h"
#include "reader/stories.h"
#include "reader/story_text.h"
#include "structure/bookmarks.h"
#include "structure/fkp.h"
#include "structure/piece_table.h"
#include "structure/plc_windows.h"

namespace {

constexpr uint8_t kSectionNotesAtPageBottom = 0;
constexpr uint8_t kSectionNotesAtSectionEnd = 1;

W97Story& Current(W97Proc* proc) { return *proc->doc.pCurStory; }

// ---- The text position ----

// Moves the story position past the characters read and fills the buffer from there.
void RefillText(W97Proc* proc) {
  W97Story& story = Current(proc);
  story.cpBuf = CpPlus(story.cpBuf, story.ichRead);
  story.ichRead = 0;
  if (story.iPcdCur < story.cPcdLoaded && PieceCharsLeft(story) == 0) {
    story.iPcdCur += 1;
    // Moving onto the window's last slot moves the window on, so that the pieces after it come in.
    if (story.iPcdCur >= kPieceWindowLastSlot) piece_handler(&story, proc);
  }
  if (story.cpLim > story.cpBuf) piece_reader(PieceCharsLeft(story), story.cpLim - story.cpBuf, proc);
}

// Whether the story goes on after a refill. It ends at its last CP, and early where its pieces
// give no more text: past the story's pieces, or at a piece whose characters could not be read
// (the fetch has reported it). An empty piece delivers nothing and is passed at the next limit.
bool StoryGoesOn(const W97Story& story) {
  if (story.cpBuf >= story.cpLim || story.iPcdCur >= story.cPcdLoaded) return false;
  return story.cchBuf != 0 || PieceCharsLeft(story) == 0;
}

enum class TextPosition { InStory, StoryEnded };

TextPosition AdvanceTextPosition(const uint8_t** pText, W97Proc* proc) {
  W97Story& story = Current(proc);
  if (story.ichRead < story.ichPieceEnd || NextPieceInBuffer(story)) return TextPosition::InStory;
  RefillText(proc);
  if (!StoryGoesOn(story)) return TextPosition::StoryEnded;
  // The new text may lie in another run: its formatting is looked up and applied afresh.
  story.grfLimit &= ~LimitRun;
  character_prop_finder(proc);
  story.grfLimit |= ApplyRun;
  *pText = story.rgchText;
  return TextPosition::InStory;
}

// ---- The end of a story ----

// A header entry ends before its last character, which is passed over. The first entries of the
// header story are the note separators: each that ends takes the lowest pending kind.
void EndHeaderEntry(W97Story& story, W97Proc* proc) {
  ResumeState& resume = proc->resume;
  story.cpBuf = CpPlus(story.cpBuf, 1);
  if (resume.cNoteSepLeft == 0) return;
  resume.sep.grpfIhdt &= static_cast<uint8_t>(resume.sep.grpfIhdt - 1);
  CountNoteSeparatorPassed(proc);
}

// Word ends its main text with a paragraph outside tables and fields. A file whose text ends
// inside a table, inside a field whose end is missing, or inside the hyperlink run that a field
// nested in another's result opens at its end, still leaves the host none of them open: they end
// before the frame that may hold them.
void EndMainTextRuns(ReadCall* call, W97Story& main, W97Proc* proc) {
  CloseOpenFieldRuns(call, &main, 0, proc);
  if (proc->doc.fTableActive != 0) EndHostTable(&main, proc);
}

void EndTextBox(W97Story& story, W97Proc* proc) {
  if (story.fTableInTxbx != 0) EndHostTable(&story, proc);
  SOEndTag(TagTextBox, TagInnermost, proc);
  story.spidTxbx = 0;
  proc->resume.fInTxbx = 0;
}

// Notes, annotations and header entries: a table begun inside the entry and the note-reference
// runs still open are closed before the entry itself.
void EndSubdocEntry(W97Story& story, W97Proc* proc) {
  DocState& doc = proc->doc;
  if (story.fCloseTableAtEnd != 0) EndHostTable(&story, proc);
  if ((doc.grfNoteRef & NoteRefFootnoteOpen) != 0) CloseFootnoteWrapper(proc);
  if ((doc.grfNoteRef & NoteRefEndnoteOpen) != 0) CloseEndnoteWrapper(proc);
  proc->resume.fInAtn = 0;
  story.fEnteredSubdoc = 0;
  SOEndTag(TagSubdoc, TagInnermost, proc);
  doc.fInFtn = 0;
}

// A note-reference run that was open in the parent when the note was entered goes on there.
void ReopenNoteReferenceRun(const W97Story& story, W97Proc* proc) {
  const DocState& doc = proc->doc;
  if (proc->resume.cNoteRefRuns == 0) return;
  if (&story == doc.pStoryFtn) {
    OpenFootnoteWrapper(proc);
  } else if (&story == doc.pStoryEdn) {
    OpenEndnoteWrapper(proc);
  }
}

// The parent goes on at the position it had.
void ReturnToParent(const W97Story& story, const uint8_t** pText, W97Proc* proc) {
  DocState& doc = proc->doc;
  doc.pCurStory = story.pParentStory != nullptr ? story.pParentStory : doc.pStoryMain;
  *pText = StoryTextAt(doc.pCurStory);
}

uint32_t EndStory(ReadCall* call, W97Proc* proc) {
  DocState& doc = proc->doc;
  W97Story& story = Current(proc);
  if (&story == doc.pStoryMain) {
    EndMainTextRuns(call, story, proc);
  } else {
    // A note, header or text box whose text ends inside a field (a damaged one) ends the field
    // with it: its runs close inside the entry, and the parent's stops are not held back by it.
    CloseOpenFieldRuns(call, &story, story.cFieldsOpenAtEntry, proc);
  }
  // A frame run open in a note or annotation belongs to the text around it and stays open.
  if (proc->resume.fFrameOpen != 0 && doc.fInFtn == 0 && proc->resume.fInAtn == 0) EndFrame(proc);
  if (&story == doc.pStoryMain) {
    CloseBookmarksAtTextEnd(proc);
    // Every story's position is kept in the saved state, and the host receives the end-of-document
    // break.
    UpdateVariables(story.ichRead, proc);
    SOPutBreak(BreakEndOfDocument, proc);
    return kMainStoryEnded;
  }
  if (story.storyKind == StoryTextBoxes) {
    EndTextBox(story, proc);
  } else {
    if (&story == doc.pStoryHdr) EndHeaderEntry(story, proc);
    EndSubdocEntry(story, proc);
  }
  ReopenNoteReferenceRun(story, proc);
  ReturnToParent(story, &call->pText, proc);
  return 0;
}

// ---- Everything else at the limit ----

// Bookmarks at a paragraph end open and close after the next paragraph's formatting.
void HandleBookmarks(W97Proc* proc) {
  W97Story& story = Current(proc);
  if ((story.grfLimit & (LimitBookmarkStart | LimitBookmarkEnd)) == 0) return;
  if ((story.grfLimit & LimitParagraph) != 0) {
    story.fBkmkDeferred = 1;
  } else {
    BookmarkHandle(proc);
  }
}

void StartNextSection(uint16_t* pSectionBreak, W97Proc* proc) {
  if ((Current(proc).grfLimit & LimitSection) == 0) return;
  proc->resume.iSedCur += 1;
  sep_processor(*pSectionBreak, 0, proc);
  *pSectionBreak = 0;
}

// In a document of several pieces the paragraph's end may lie in another piece, whose modifier
// applies to it: the paragraph is looked up at every paragraph end.
void StepParagraph(W97Proc* proc) {
  W97Story& story = Current(proc);
  if ((story.grfLimit & LimitParagraph) == 0) return;
  StepRun(&story.fkpPapx);
  if (proc->doc.cPcd > 1 || story.fkpPapx.cRunLeft == 0) {
    story.prmPrev = story.prmCur;
    paragraph_prop_finder(proc);
  }
  story.grfLimit |= ApplyParagraph;
}

// Every limit of a document of several pieces may change the piece and with it the run's
// modifier, so the run is applied again there.
void StepCharacterRun(W97Proc* proc) {
  W97Story& story = Current(proc);
  if ((story.grfLimit & LimitRun) != 0) {
    StepRun(&story.fkpChpx);
    if (story.fkpChpx.cRunLeft == 0) character_prop_finder(proc);
    story.grfLimit |= ApplyRun;
  } else if (proc->doc.cPcd > 1) {
    story.grfLimit |= ApplyRun;
  }
}

void ApplyFormatting(W97Proc* proc) {
  const uint16_t grfLimit = Current(proc).grfLimit;
  if ((grfLimit & (ApplyRun | ApplyParagraph)) != 0) modifier_processor(grfLimit, proc);
}

void HandleDeferredBookmarks(W97Proc* proc) {
  if (Current(proc).fBkmkDeferred != 0) BookmarkHandle(proc);
}

void StepFieldWindow(W97Proc* proc) {
  W97Story& story = Current(proc);
  if ((story.grfLimit & LimitField) == 0) return;
  story.fldWindow.iCur += 1;
  if (story.fldWindow.iCur >= kWindowEntries) fld_handler(&story.fldWindow, story.cpBuf, proc);
}

// The id that a note's reference gives the host is the one its sub-document tag carries:
// EnterSubdoc raises the counter by one before it tags the entry.
void EnterAnnotation(const uint8_t** pText, W97Proc* proc) {
  DocState& doc = proc->doc;
  ResumeState& resume = proc->resume;
  SOPutNoteReference(NoteKindAnnotation, StoryAnnotations | (resume.cAtnRef + 1), proc);
  resume.fInAtn = 1;
  *pText = EnterSubdoc(doc.pStoryAtn, &doc.noteAtn, &resume.cAtnRef, TagSubdoc, proc);
}

void EnterEndnote(const uint8_t** pText, W97Proc* proc) {
  DocState& doc = proc->doc;
  ResumeState& resume = proc->resume;
  if (resume.cNoteRefRuns != 0 && (doc.grfNoteRef & NoteRefEndnoteOpen) != 0) CloseEndnoteWrapper(proc);
  SOPutNoteReference(NoteKindEndnote, StoryEndnotes | (resume.cEdnRef + 1), proc);
  doc.fInFtn = 0;
  doc.grfNoteRef |= NoteRefEndnoteEntered;
  *pText = EnterSubdoc(doc.pStoryEdn, &doc.noteEdn, &resume.cEdnRef, TagSubdoc, proc);
}

// A section that changed where its notes go tells the host before its first footnote.
void SendFootnotePlacementOnce(W97Proc* proc) {
  W97Sep& sep = proc->resume.sep;
  if (sep.fEndnoteSet == 0) return;
  SONoteFormatDesc format{};
  if (sep.fEndnote == kSectionNotesAtPageBottom) format.position = NoteAtPageBottom;
  if (sep.fEndnote == kSectionNotesAtSectionEnd) format.position = NoteAtSectionEnd;
  format.separatorWidth = NoteSeparatorWidth;
  SOSetNoteFormat(NoteFormatFootnotes, &format, proc);  // sent again when a section changes where its notes go
  sep.fEndnoteSet = 0;
}

void EnterFootnote(const uint8_t** pText, W97Proc* proc) {
  DocState& doc = proc->doc;
  ResumeState& resume = proc->resume;
  SendFootnotePlacementOnce(proc);
  if (resume.cNoteRefRuns != 0 && (doc.grfNoteRef & NoteRefFootnoteOpen) != 0) CloseFootnoteWrapper(proc);
  SOPutNoteReference(NoteKindFootnote, StoryFootnotes | (resume.cFtnRef + 1), proc);
  doc.fInFtn = 1;
  resume.nFtnCur += 1;
  doc.grfNoteRef |= NoteRefFootnoteEntered;
  doc.fEnteringFtn = 1;
  *pText = EnterSubdoc(doc.pStoryFtn, &doc.noteFtn, &resume.cFtnRef, TagSubdoc, proc);
  doc.fEnteringFtn = 0;
}

void EnterReferencedNotes(const uint8_t** pText, W97Proc* proc) {
  if ((Current(proc).grfLimit & (LimitAnnotationRef | LimitEndnoteRef | LimitFootnoteRef)) == 0) return;
  if ((Current(proc).grfLimit & LimitAnnotationRef) != 0) EnterAnnotation(pText, proc);
  if ((Current(proc).grfLimit & LimitEndnoteRef) != 0) EnterEndnote(pText, proc);
  if ((Current(proc).grfLimit & LimitFootnoteRef) != 0) EnterFootnote(pText, proc);
}

void PlaceDrawnObjectAtAnchor(W97Proc* proc) {
  if ((Current(proc).grfLimit & LimitDrawnObject) != 0) PlaceDrawnObject(proc);
}

}  // namespace

uint32_t PerformLimitChecks(ReadCall* call, W97Proc* proc) {
  if (AdvanceTextPosition(&call->pText, proc) == TextPosition::StoryEnded) return EndStory(call, proc);
  HandleBookmarks(proc);
  StartNextSection(&call->fSectionBreak, proc);
  StepParagraph(proc);
  StepCharacterRun(proc);
  ApplyFormatting(proc);
  HandleDeferredBookmarks(proc);
  StepFieldWindow(proc);
  EnterReferencedNotes(&call->pText, proc);
  PlaceDrawnObjectAtAnchor(proc);
  return 0;
}

uint32_t EndReadingHere(ReadCall* call, W97Proc* proc) {
  DocState& doc = proc->doc;
  // Each end returns the reading to the story that it entered from, one nearer the main story; it
  // stands in no more stories than a document has, and the saved state keeps a slot for each.
  for (uint32_t story = 0; story < ResumeStorySlots && doc.pCurStory != doc.pStoryMain; ++story) EndStory(call, proc);
  doc.pCurStory = doc.pStoryMain;
  return EndStory(call, proc);
}
