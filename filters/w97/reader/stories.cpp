// Story switching. Word keeps every story in one CP space, and every entry of a note,
// annotation or header story starts where the entry before it ended: each story is read forward
// only, its position kept in its own record. An entry is entered from its parent (at its
// reference, or before the parent's next character) and announced as a sub-document; the limit
// handling returns to the parent at the entry's end. A text box starts where its table says and
// is announced with its shape's id.
#include "reader/stories.h"

#include <algorithm>

#include "base/host_calls.h"
#include "base/proc.h"
#include "base/story.h"
#include "objects/shape_table.h"
#include "properties/defaults.h"
#include "properties/modifier_driver.h"
#include "properties/text_flow.h"
#include "reader/fields.h"
#include "reader/story_text.h"
#include "structure/fkp.h"
#include "structure/plc_windows.h"

namespace {

// Entries shorter than this hold no more than their closing marks and are not read.
constexpr uint32_t kShortestReadEntry = 3;

// A header, footer or text box ends before its last character (a paragraph mark that belongs to
// no paragraph the host sees); notes and annotations keep theirs.
constexpr uint32_t kUnreadLastChars = 1;

bool IsTextBox(uint32_t hostTag) { return hostTag == TagFrame; }

// Each entry of a window is used once; the window moves on after its tenth.
void StepWindow(W97SubdocWindow* plc, uint32_t counter, bool textBox, W97Proc* proc) {
  if (!textBox) {
    StepEntryWindow(plc, counter, proc);
  } else if (++plc->iCur >= kWindowEntries) {
    txbx_handler(plc, proc);
  }
}

uint32_t EntryLength(const W97SubdocWindow& plc) { return plc.iCur < kWindowSlots ? plc.rgLen[plc.iCur] : 0; }

// The run state a story starts an entry with: the style alone is sent for its first run and
// paragraph. The suppression of table events is decided for each entry once its first paragraph
// has gone out; one left by an earlier text box, or by a reading that the host undid by restoring
// a saved state, must not hold back this entry's first paragraph.
void ResetRunState(W97Story* story) {
  story->chpChangeMask = ChpStyle;
  story->papChangeMask = PapStyle;
  story->tap.jc = kRowAlignLeft;
  story->fltCur = 0;
  story->pic = W97PicInfo{};
  story->fNoTableEvents = 0;
}

void SendTextFlow(const W97Story& story, W97Proc* proc) {
  const W97ShapeEntry* shape = FindShapeEntry(story.spidTxbx, proc);
  if (shape == nullptr || shape->fLineShape == 0) return;
  if (shape->txflTextFlow >= kHostFlowOfWord.size()) return;
  const HostFlowOfWord& flow = kHostFlowOfWord[shape->txflTextFlow];
  SOSetAttribute(AttrTextFlow, flow.flow, flow.rotation, FlowOfFrame, proc);
}

// An entry too short to read: a sub-document of its own but without text, and the story moves
// past it.
void PassShortEntry(W97Story* story, W97Story* parent, uint32_t length, uint32_t id, uint32_t hostTag, W97Proc* proc) {
  DocState& doc = proc->doc;
  ResumeState& resume = proc->resume;
  if (length != 0 && !IsTextBox(hostTag)) {
    SOBeginTag(hostTag, id, nullptr, proc);
    SOEndTag(hostTag, TagInnermost, proc);
  }
  // The footnote announced at its reference is not read after all.
  if (doc.fEnteringFtn != 0) doc.fInFtn = 0;
  story->cpBuf = CpPlus(story->cpBuf, length);
  if (story == doc.pStoryHdr && resume.cNoteSepLeft != 0) CountNoteSeparatorPassed(proc);
  doc.pCurStory = parent;
}

// The story's position tables, text and formatting at the entry's start; the entry's first
// paragraph and run formatting goes out whole.
void PrimeEntry(W97Story* story, uint8_t parentTableOpen, W97Proc* proc) {
  pap_init(story, proc);
  story->fkpPapx.bxApplied = kBxNone;
  // The page that the entry before it left at hand may not be the one of this entry's first
  // paragraph, and a read call that resumed since has none at hand.
  LookUpThroughTheBins(&story->fkpPapx);
  if (story->fldWindow.cEntries != 0) fld_handler(&story->fldWindow, story->cpBuf, proc);
  if (story->spaWindow.cEntries != 0) spa_handler(&story->spaWindow, story->cpBuf, proc);
  FetchStoryText(proc);
  character_prop_finder(proc);
  paragraph_prop_finder(proc);
  modifier_processor(ApplyRun | ApplyParagraph, proc);
  story->papChangeMask = 0;
  story->chpChangeMask = 0;
  story->chpChangeMask2 = 0;
  // A text box entered from a table cell must not end or continue the parent's table.
  story->fNoTableEvents = parentTableOpen;
}

void AnnounceEntry(W97Story* story, uint32_t id, uint32_t hostTag, W97Proc* proc) {
  if (IsTextBox(hostTag)) {
    proc->resume.fInTxbx = 1;
    SOBeginTag(TagTextBox, id, nullptr, proc);
    SendTextFlow(*story, proc);
  } else {
    story->fEnteredSubdoc = 1;
    SOBeginTag(hostTag, id, nullptr, proc);
  }
}

// In a sound table each text box begins after the one before it. Where a damaged table goes back,
// a box keeps only the part of its entry that the text-box story has not read yet: reading never
// goes back, and a small file cannot have its boxes read the same text over and over, each time
// for as long as the story is.
void KeepUnreadPartOfEntry(const W97Story& textBoxes, W97SubdocWindow* window) {
  uint32_t& cp = window->rgCp[window->iCur];
  uint32_t& length = window->rgLen[window->iCur];
  if (cp >= textBoxes.cpBuf) return;
  const uint32_t cpBehind = textBoxes.cpBuf - cp;
  length = length > cpBehind ? length - cpBehind : 0;
  cp = textBoxes.cpBuf;
}

}  // namespace

void StepEntryWindow(W97SubdocWindow* plc, uint32_t counter, W97Proc* proc) {
  if (++plc->iCur >= kWindowEntries) subdoc_handler(plc, counter, plc->cEntries, proc);
}

void CountNoteSeparatorPassed(W97Proc* proc) {
  ResumeState& resume = proc->resume;
  resume.cNoteSepLeft -= 1;
  if (resume.cNoteSepLeft == 0) resume.sep.grpfIhdt = kAllHeaderKinds;
}

const uint8_t* EnterSubdoc(W97Story* story, W97SubdocWindow* plc, uint32_t* pCounter, uint32_t hostTag, W97Proc* proc) {
  DocState& doc = proc->doc;
  if (story == nullptr) return StoryTextAt(doc.pCurStory);
  const bool textBox = IsTextBox(hostTag);
  if (plc->grfRef != RefNone) {
    doc.pCurStory->grfLimit = 0;
    if (plc->iCur < kWindowSlots) doc.frdCur = plc->rgRefData[plc->iCur];
  }
  W97Story* parent = doc.pCurStory;
  story->pParentStory = parent;
  story->cFieldsOpenAtEntry = OpenFieldCount(proc);
  const uint8_t parentTableOpen = parent->fTableOpen;
  doc.pCurStory = story;
  ResetRunState(story);

  const uint32_t length = EntryLength(*plc);
  const uint32_t unread = plc->grfRef == RefNone && length != 0 ? kUnreadLastChars : 0;
  // A table that gives an entry more text than its story holds does not lead into the next story.
  story->cpLim = std::min(CpPlus(story->cpBuf, length - unread), StoryLength(story, proc));
  if (!textBox) *pCounter += 1;
  const uint32_t id = *pCounter | story->storyKind;

  if (length < kShortestReadEntry) {
    PassShortEntry(story, parent, length, id, hostTag, proc);
  } else {
    AnnounceEntry(story, id, hostTag, proc);
    PrimeEntry(story, parentTableOpen, proc);
  }
  StepWindow(plc, *pCounter, textBox, proc);
  if (proc->resume.fInTxbx == 0) story->fNoTableEvents = 0;
  return StoryTextAt(doc.pCurStory);
}

const uint8_t* HandleNextTxBx(W97Proc* proc) {
  W97Story* current = proc->doc.pCurStory;
  W97SubdocWindow& window = current->txbxWindow;
  uint32_t spid = window.iCur < kWindowEntries ? window.rgRef[window.iCur] : 0;
  W97Story* textBoxes = current->pTxbxStory;
  if (spid == 0 || textBoxes == nullptr) {
    // An entry without a shape (the table's closing guard) holds no text box.
    StepWindow(&window, 0, true, proc);
    return StoryTextAt(current);
  }
  KeepUnreadPartOfEntry(*textBoxes, &window);
  textBoxes->cpBuf = window.rgCp[window.iCur];
  textBoxes->fldWindow.iCur = 0;
  textBoxes->fldWindow.iBase = 0;
  textBoxes->spidTxbx = spid;
  return EnterSubdoc(textBoxes, &window, &spid, TagFrame, proc);
}
