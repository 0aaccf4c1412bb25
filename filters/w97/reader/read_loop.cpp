// The reading of one read call. Each call finishes the one-time work still open, rebuilds every story from the
// saved positions, and runs the run loop: each pass delivers the characters of the current story
// up to the next reading limit and handles everything at that limit. The host ends a call by
// asking to stop at a clean point of the main story; the document ends with the end-of-document
// break and -1.
//
// The host may stop only in the main story, between paragraphs outside tables or after a table's
// last row, with no field open: a request made anywhere else is dropped, and the host is asked
// again at the next paragraph or row end. A state saved at a stop and restored later delivers
// the same remainder again.
#include "reader/read_loop.h"

#include "base/char_stream.h"
#include "base/host_calls.h"
#include "base/proc.h"
#include "base/story.h"
#include "properties/frames_tables.h"
#include "reader/dispatch.h"
#include "reader/fields.h"
#include "reader/headers.h"
#include "reader/limit_checks.h"
#include "reader/limits.h"
#include "reader/one_time_passes.h"
#include "reader/read_call.h"
#include "reader/read_progress.h"
#include "reader/resume.h"
#include "reader/stories.h"
#include "reader/story_text.h"
#include "w97filter/records.h"
#include "w97filter/routines.h"

namespace {

bool InHeader(const W97Proc* proc) { return proc->doc.pCurStory == proc->doc.pStoryHdr; }

bool TextBoxLeft(const W97Story& story, uint32_t ccpTextBoxes) {
  const W97SubdocWindow& window = story.txbxWindow;
  return ccpTextBoxes != 0 && uint64_t{window.iBase} + window.iCur < window.cEntries;
}

// The text boxes of the main and the header story come before the story's first character: all
// of them, unless a frame run holds the main story's back, or a table is open around a header's.
bool EnterPendingTextBox(ReadCall* call, W97Proc* proc) {
  const DocState& doc = proc->doc;
  const W97Story& story = *doc.pCurStory;
  const bool due = (InMainStory(proc) && doc.fNoTxbx == 0 && TextBoxLeft(story, doc.ccpTxbx)) ||
                   (InHeader(proc) && doc.fTableActive == 0 && TextBoxLeft(story, doc.ccpHdrTxbx));
  if (!due) return false;
  call->pText = HandleNextTxBx(proc);
  return true;
}

// The section's pending headers and footers come before the main story's next character, each
// declared first; the note separators before them are entered without a declaration.
bool EnterPendingHeader(ReadCall* call, W97Proc* proc) {
  DocState& doc = proc->doc;
  ResumeState& resume = proc->resume;
  if (!HeadersPending(proc)) return false;
  if (resume.cNoteSepLeft == 0) {
    const int32_t kind = PutPageSubdocFormat(&resume.sep.grpfIhdt, proc);
    if (kind == kHdrFtrSkipped) {
      call->pText = StoryTextAt(doc.pCurStory);
      return true;
    }
    const W97SubdocWindow& entries = doc.noteHdd;
    if (entries.iCur < kWindowEntries && entries.rgLen[entries.iCur] != 0) {
      SOPutHdrFtrReference(doc.pStoryHdr->storyKind | (resume.cHddEntry + 1), static_cast<uint32_t>(kind), proc);
    }
  }
  call->pText = EnterSubdoc(doc.pStoryHdr, &doc.noteHdd, &resume.cHddEntry, TagSubdoc, proc);
  return true;
}

// The characters before the limit. Each routine takes at least one character, so a stretch never
// needs more rounds than it has characters. Text stops only at a special character of a damaged
// page's run (DamagedRunCharNext), which goes to the special dispatch before the text after it.
void DeliverStretch(ReadCall* call, W97Proc* proc) {
  W97Story& story = *proc->doc.pCurStory;
  for (int32_t round = call->cchLeft; round > 0 && call->cchLeft > 0 && story.chp.fSpec != 0; --round) {
    DispatchSpecialChar(call, proc);
  }
  for (int32_t round = call->cchLeft; round > 0 && call->cchLeft > 0; --round) {
    if (story.cchFldInstr == 0) {
      call->cMacroBlanks = 0;
      call->fMacroNonBlank = 0;
    }
    CollectInstructionChars(call, proc);
    if (call->cchLeft > 0) DispatchOrdinaryChars(call, proc);
    if (call->cchLeft > 0) DispatchSpecialChar(call, proc);
  }
}

// A stop asked for in this pass is taken only at a clean point: in the main story, before a
// paragraph outside a table (the limit has loaded it), with no field open, and where the next
// read call goes on as this one would.
bool StopTaken(ReadCall* call, W97Proc* proc) {
  if (call->fStopRequest == 0) return false;
  // The request ends with this pass, taken or dropped: a dropped one must not hold back the
  // style of any later paragraph.
  call->fStopRequest = 0;
  proc->doc.fStopAtCleanPoint = 0;
  const W97Story& story = *proc->doc.pCurStory;
  if (!InMainStory(proc) || story.pap.fInTable != 0 || !FieldStackEmpty(proc)) return false;
  if (!ResumesAsRead(proc)) return false;
  UpdateVariables(story.ichRead, proc);
  return true;
}

enum class PassEnd { GoOn, Stopped, DocumentEnded };

PassEnd RunPass(ReadCall* call, W97Proc* proc) {
  // The next character is always the one at the story's read position.
  call->pText = StoryTextAt(proc->doc.pCurStory);
  if (EnterPendingTextBox(call, proc) || EnterPendingHeader(call, proc)) return PassEnd::GoOn;
  OpenDeferredFrame(proc);
  OpenDeferredTable(proc);

  W97Story& story = *proc->doc.pCurStory;
  const uint16_t lim = SetNextLimit(InMainStory(proc) ? 1 : 0, proc);
  // Location ids taken while these characters go out are those of the limit's position.
  call->cchLeft = lim > story.ichRead ? lim - story.ichRead : 0;
  story.ichRead = lim > story.ichRead ? lim : story.ichRead;
  if (story.fTableOpen != 0) proc->doc.fTableRowSent = 0;
  DeliverStretch(call, proc);

  if (PerformLimitChecks(call, proc) == kMainStoryEnded) {
    return PassEnd::DocumentEnded;
  }
  return StopTaken(call, proc) ? PassEnd::Stopped : PassEnd::GoOn;
}

// A document whose reading cannot advance is reported as damaged and ended where it stands, with
// every run that it has begun ended, as at the end of its text.
int32_t EndStuckDocument(ReadCall* call, W97Proc* proc) {
  ReportDamage(DamageStalledReading, proc);
  EndReadingHere(call, proc);
  return VwReadEnd;
}

int32_t RunLoop(ReadCall* call, W97Proc* proc) {
  const uint64_t budget = PassBudget(proc);
  const uint64_t stallBudget = StallBudget(proc);
  uint64_t passesStalled = 0;
  // Nothing happens between two passes, so the mark after one is the mark before the next.
  PassMark before = MarkOf(proc);
  for (uint64_t pass = 0; pass < budget; ++pass) {
    const PassEnd end = RunPass(call, proc);
    if (end == PassEnd::Stopped) return VwReadMore;
    if (end == PassEnd::DocumentEnded) return VwReadEnd;
    const PassMark after = MarkOf(proc);
    if (after == before) return EndStuckDocument(call, proc);
    passesStalled = PassAdvanced(before, after) ? 0 : passesStalled + 1;
    if (passesStalled > stallBudget) return EndStuckDocument(call, proc);
    before = after;
  }
  return EndStuckDocument(call, proc);
}

}  // namespace

int32_t ReadOneCall(FileObject* file, W97Proc* proc) {
  if (FinishOneTimeWork(file, proc) == OneTimeWork::CallEnds) return VwReadMore;
  InitializeForRead(proc);
  ReadCall call{.pText = StoryTextAt(proc->doc.pCurStory),
                .cchLeft = 0,
                .fStopRequest = 0,
                .fSectionBreak = 0,
                .cFldNested = 0,
                .fDateFieldOpen = 0,
                .cMacroBlanks = 0,
                .fMacroNonBlank = 0};
  return RunLoop(&call, proc);
}
