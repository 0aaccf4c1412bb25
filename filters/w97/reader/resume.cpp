// Save and resume. Between read calls the host may copy the saved state out and later back into
// the same instance of the same open document, also one saved earlier than the last read. So the
// saved state holds every reading position, and every read call rebuilds the story records, their
// windows, text buffers and formatting caches from it, whatever they held before. A stop is only
// taken in the main story, and every other story then stands between two of its entries, so its
// position is the start of its next entry and its buffer need not be kept.
#include "reader/resume.h"

#include "base/item_list.h"
#include "base/proc.h"
#include "base/story.h"
#include "properties/char_output.h"
#include "properties/defaults.h"
#include "properties/list_output.h"
#include "properties/modifier_driver.h"
#include "reader/story_text.h"
#include "reader/table_rows.h"
#include "structure/fkp.h"
#include "structure/piece_table.h"
#include "structure/plc_layout.h"
#include "structure/plc_windows.h"

namespace {

constexpr uint8_t kNoteRefRunsOpen = NoteRefFootnoteOpen | NoteRefEndnoteOpen;

// The absolute index of a window's current entry; it stops at the end of the index space
// rather than wrap.
uint32_t AbsoluteIndex(uint32_t iBase, uint32_t iCur) {
  const uint64_t index = uint64_t{iBase} + iCur;
  return index > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(index);
}

uint32_t PieceIndex(const W97Story& story) { return AbsoluteIndex(story.iPcdBase, story.iPcdCur); }
uint32_t FieldIndex(const W97Story& story) { return AbsoluteIndex(story.fldWindow.iBase, story.fldWindow.iCur); }

W97ListBytes ListBytesOf(const W97Story& story) {
  return {.ilvl = story.ilvl, .ilfo = story.ilfo, .wListSpare = story.wListSpare, .lListSpare = story.lListSpare};
}

void SetListBytes(W97Story& story, const W97ListBytes& bytes) {
  story.ilvl = bytes.ilvl;
  story.ilfo = bytes.ilfo;
  story.wListSpare = bytes.wListSpare;
  story.lListSpare = bytes.lListSpare;
}

// ---- UpdateVariables ----

void SaveMainStory(uint16_t cpDelta, const W97Story& main, ResumeState& resume) {
  resume.cpResumeMain = CpPlus(main.cpBuf, cpDelta);
  resume.rgiPcdResume[ResumeMain] = PieceIndex(main);
  resume.fcResumeBkmkMain = main.fcBkmkNameSave;
  resume.iBkfResume = AbsoluteIndex(main.bkfWindow.iBase, main.bkfWindow.iCur);
  resume.iBklResume = AbsoluteIndex(main.bklWindow.iBase, main.bklWindow.iCur);
  resume.iFldResumeMain = FieldIndex(main);
  resume.iSpaResumeMain = AbsoluteIndex(main.spaWindow.iBase, main.spaWindow.iCur);
}

void SaveMainTextBoxes(const W97Story& main, ResumeState& resume) {
  const W97Story* textBoxes = main.pTxbxStory;
  if (textBoxes == nullptr) return;
  resume.cpResumeTxbx = textBoxes->cpBuf;
  resume.iFldResumeTxbx = FieldIndex(*textBoxes);
  resume.iTxbxResume = AbsoluteIndex(main.txbxWindow.iBase, main.txbxWindow.iCur);
  resume.rgiPcdResume[ResumeTextBoxes] = PieceIndex(*textBoxes);
}

void SaveHeaders(const W97Story* header, ResumeState& resume) {
  if (header == nullptr) return;
  resume.cpResumeHdr = header->cpBuf;
  resume.rgiPcdResume[ResumeHeaders] = PieceIndex(*header);
  resume.fcResumeBkmkHdr = header->fcBkmkNameSave;
  resume.iFldResumeHdr = FieldIndex(*header);
  resume.iSpaResumeHdr = AbsoluteIndex(header->spaWindow.iBase, header->spaWindow.iCur);
  const W97Story* textBoxes = header->pTxbxStory;
  if (textBoxes == nullptr) return;
  resume.cpResumeHdrTxbx = textBoxes->cpBuf;
  resume.iFldResumeHdrTxbx = FieldIndex(*textBoxes);
  resume.iHdrTxbxResume = AbsoluteIndex(header->txbxWindow.iBase, header->txbxWindow.iCur);
  resume.rgiPcdResume[ResumeHeaderTextBoxes] = PieceIndex(*textBoxes);
}

// Where each note story stands and which resume fields keep it.
struct NoteSlots {
  uint32_t ResumeState::*cpResume;
  ResumeStorySlot pieceSlot;
  uint32_t ResumeState::*fcResumeBkmk;  // null: the story keeps no bookmark names
  uint32_t ResumeState::*iFldResume;
};
constexpr NoteSlots kFootnoteSlots = {&ResumeState::cpResumeFtn, ResumeFootnotes, &ResumeState::fcResumeBkmkFtn,
                                      &ResumeState::iFldResumeFtn};
constexpr NoteSlots kEndnoteSlots = {&ResumeState::cpResumeEdn, ResumeEndnotes, &ResumeState::fcResumeBkmkEdn,
                                     &ResumeState::iFldResumeEdn};
constexpr NoteSlots kAnnotationSlots = {&ResumeState::cpResumeAtn, ResumeAnnotations, nullptr,
                                        &ResumeState::iFldResumeAtn};

void SaveNoteStory(const W97Story* story, const NoteSlots& slots, ResumeState& resume) {
  if (story == nullptr) return;
  resume.*slots.cpResume = story->cpBuf;
  resume.rgiPcdResume[slots.pieceSlot] = PieceIndex(*story);
  if (slots.fcResumeBkmk != nullptr) resume.*slots.fcResumeBkmk = story->fcBkmkNameSave;
  resume.*slots.iFldResume = FieldIndex(*story);
}

// ---- InitializeForRead ----

// The piece window starts again at the saved piece, and the position tables at the saved entries.
void PlaceStory(W97Story& story, uint32_t cpResume, uint32_t iPcdResume) {
  story.iPcdCur = 0;
  story.cpBuf = cpResume;
  story.iPcdBase = iPcdResume;
}

void PlaceFieldWindow(W97Story& story, uint32_t iFldResume) {
  story.fldWindow.iCur = 0;
  story.fldWindow.iBase = iFldResume;
}

void PlaceAnchorWindow(W97Story& story, uint32_t iSpaResume) {
  story.spaWindow.iCur = 0;
  story.spaWindow.iBase = iSpaResume;
}

// Rebuilds the state that a stop leaves empty: no table row is half read, no picture pending, no
// field, hyperlink, reference or note-reference run open. A frame or table held back for pending
// headers is decided again when the paragraph's formatting is sent anew: the record may hold one
// from a later reading than the state restored.
void ResetMainStory(W97Story& main, W97Proc* proc) {
  const ResumeState& resume = proc->resume;
  main.fTableOpen = resume.fTableOpenResume;
  ClearRow(&main, proc);
  main.pic = W97PicInfo{};
  main.fltCur = 0;
  main.fHyperlinkOpen = 0;
  main.cBkmkDepthLink = 0;
  main.fLinkOpen = 0;
  proc->doc.grfNoteRef &= static_cast<uint8_t>(~kNoteRefRunsOpen);
  main.fFrameDeferred = 0;
  main.fTableDeferred = 0;
  main.ichRead = 0;
  PlaceStory(main, resume.cpResumeMain, resume.rgiPcdResume[ResumeMain]);
  proc->doc.fTableActive = 0;
  proc->doc.fTableRowSent = 0;
  // The text boxes held back by a frame run go on being held back while it is open.
  proc->doc.fNoTxbx = resume.fFrameOpen;
}

// A story looks its formatting pages up afresh, as in the document's first read call. What its
// caches held came from the reading before, which may lie anywhere in the document once the host
// has restored a state saved earlier: a look-up that starts from them can find other pages in a
// damaged document, and reports damage that it found before no more. The windows onto the bins
// stay: in an ordered bin table they give what a search of the table gives.
void ForgetFormattingPages(W97Story* story) {
  if (story == nullptr) return;
  story->fkpChpx = W97FkpCache{};
  story->fkpPapx = W97FkpCache{};
}

void ForgetEveryStorysFormattingPages(W97Proc* proc) {
  const DocState& doc = proc->doc;
  W97Story* const header = doc.pStoryHdr;
  W97Story* const stories[] = {doc.pStoryMain, doc.pStoryMain->pTxbxStory,
                               header,         header != nullptr ? header->pTxbxStory : nullptr,
                               doc.pStoryFtn,  doc.pStoryAtn,
                               doc.pStoryEdn};
  for (W97Story* story : stories) ForgetFormattingPages(story);
}

// Two caches stand on the same run of the same page.
bool SameRun(const W97FkpCache& a, const W97FkpCache& b) {
  return a.wanted == b.wanted && a.pnLoaded == b.pnLoaded && a.crun == b.crun && a.iRun == b.iRun &&
         a.cRunLeft == b.cRunLeft;
}

void RebuildBookmarkWindow(W97BkmkWindow& window, uint32_t iResume, W97Proc* proc) {
  window.iBase = iResume;
  window.iCur = 0;
  bmk_handler(&window, proc);
}

// The field and anchor windows go on from their saved entries as they stand in the table. A
// reading without the stop has them there, those that a damaged table gives behind the position
// included, which it handles where it stands; passing over them would lose a drawn object.
constexpr uint32_t kPassNoEntry = 0;  // the loaders pass over the entries before this position

void RebuildMainWindows(W97Story& main, W97Proc* proc) {
  const ResumeState& resume = proc->resume;
  if (main.bkfWindow.cEntries != 0) {
    RebuildBookmarkWindow(main.bkfWindow, resume.iBkfResume, proc);
    RebuildBookmarkWindow(main.bklWindow, resume.iBklResume, proc);
  }
  main.fcBkmkNameSave = resume.fcResumeBkmkMain;
  PlaceFieldWindow(main, resume.iFldResumeMain);
  if (main.fldWindow.cEntries != 0) fld_handler(&main.fldWindow, kPassNoEntry, proc);
  PlaceAnchorWindow(main, resume.iSpaResumeMain);
  if (main.spaWindow.cEntries != 0) spa_handler(&main.spaWindow, kPassNoEntry, proc);
}

// A story's text boxes start at their saved entry; each box's text is fetched when it is entered.
void RebuildTextBoxes(W97Story& parent, uint32_t cpResume, uint32_t iFldResume, uint32_t iPcdResume,
                      uint32_t iTxbxResume, W97Proc* proc) {
  W97Story* textBoxes = parent.pTxbxStory;
  if (textBoxes == nullptr) return;
  PlaceStory(*textBoxes, cpResume, iPcdResume);
  PlaceFieldWindow(*textBoxes, iFldResume);
  parent.txbxWindow.iBase = iTxbxResume;
  parent.txbxWindow.iCur = 0;
  if (parent.txbxWindow.cEntries != 0) txbx_handler(&parent.txbxWindow, proc);
}

// The main story's text and the formatting at its position, sent whole, its list numbering as
// it went out before the stop.
void RebuildMainText(W97Story& main, W97Proc* proc) {
  const ResumeState& resume = proc->resume;
  FetchStoryTextAt(resume.cpResumeMain, resume.rgiPcdResume[ResumeMain], proc);
  RepeatParagraphNumbering(proc);
  pap_init(&main, proc);
  main.fkpPapx.bxApplied = kBxNone;
  character_prop_finder(proc);
  paragraph_prop_finder(proc);
  modifier_processor(ApplyRun | ApplyParagraph, proc);
  main.papChangeMask = 0;
  main.chpChangeMask = 0;
  main.chpChangeMask2 = 0;
}

void RebuildHeaders(W97Proc* proc) {
  DocState& doc = proc->doc;
  const ResumeState& resume = proc->resume;
  W97Story* header = doc.pStoryHdr;
  if (header == nullptr) return;
  PlaceStory(*header, resume.cpResumeHdr, resume.rgiPcdResume[ResumeHeaders]);
  RebuildTextBoxes(*header, resume.cpResumeHdrTxbx, resume.iFldResumeHdrTxbx,
                   resume.rgiPcdResume[ResumeHeaderTextBoxes], resume.iHdrTxbxResume, proc);
  header->fcBkmkNameSave = resume.fcResumeBkmkHdr;
  PlaceFieldWindow(*header, resume.iFldResumeHdr);
  PlaceAnchorWindow(*header, resume.iSpaResumeHdr);
  subdoc_handler(&doc.noteHdd, resume.cHddEntry, doc.noteHdd.cEntries, proc);
}

void RebuildNoteStory(W97Story* story, const NoteSlots& slots, W97SubdocWindow* notes, uint32_t counter,
                      W97Proc* proc) {
  if (story == nullptr) return;
  const ResumeState& resume = proc->resume;
  PlaceStory(*story, resume.*slots.cpResume, resume.rgiPcdResume[slots.pieceSlot]);
  if (slots.fcResumeBkmk != nullptr) story->fcBkmkNameSave = resume.*slots.fcResumeBkmk;
  PlaceFieldWindow(*story, resume.*slots.iFldResume);
  subdoc_handler(notes, counter, notes->cEntries, proc);
}

}  // namespace

void UpdateVariables(uint16_t cpDelta, W97Proc* proc) {
  DocState& doc = proc->doc;
  ResumeState& resume = proc->resume;
  const W97Story& current = *doc.pCurStory;
  resume.rgbResumeIlvl = ListBytesOf(current);
  const W97Story& main = *doc.pStoryMain;
  SaveMainStory(cpDelta, main, resume);
  SaveMainTextBoxes(main, resume);
  SaveHeaders(doc.pStoryHdr, resume);
  SaveNoteStory(doc.pStoryFtn, kFootnoteSlots, resume);
  SaveNoteStory(doc.pStoryEdn, kEndnoteSlots, resume);
  SaveNoteStory(doc.pStoryAtn, kAnnotationSlots, resume);
  resume.fltResume = current.fltCur;
  if (doc.hFieldStack != nullptr && ItemCount(doc.hFieldStack) != 0) W97LMRemoveAllItems(doc.hFieldStack, proc);
  resume.fTableOpenResume = current.fTableOpen;
}

void InitializeForRead(W97Proc* proc) {
  DocState& doc = proc->doc;
  const ResumeState& resume = proc->resume;
  W97Story& main = *doc.pStoryMain;
  doc.pCurStory = &main;
  ForgetEveryStorysFormattingPages(proc);
  ResetMainStory(main, proc);
  // The paragraph's formatting, sent again below, starts from the list position of the stop.
  SetListBytes(main, resume.rgbResumeIlvl);
  RebuildMainWindows(main, proc);
  RebuildTextBoxes(main, resume.cpResumeTxbx, resume.iFldResumeTxbx, resume.rgiPcdResume[ResumeTextBoxes],
                   resume.iTxbxResume, proc);
  RebuildMainText(main, proc);
  RebuildHeaders(proc);
  RebuildNoteStory(doc.pStoryFtn, kFootnoteSlots, &doc.noteFtn, resume.cFtnRef, proc);
  RebuildNoteStory(doc.pStoryAtn, kAnnotationSlots, &doc.noteAtn, resume.cAtnRef, proc);
  RebuildNoteStory(doc.pStoryEdn, kEndnoteSlots, &doc.noteEdn, resume.cEdnRef, proc);
  if (resume.fltResume != 0) main.fltCur = resume.fltResume;
}

bool ResumesAsRead(W97Proc* proc) {
  W97Story& story = *proc->doc.pCurStory;
  if (story.fHyperlinkOpen != 0 || story.fLinkOpen != 0 || (proc->doc.grfNoteRef & kNoteRefRunsOpen) != 0) {
    return false;
  }
  // The look-ups of the rebuild, from where the rebuild starts them; what they change is put back,
  // so that a reading that asks to stop goes on as one that does not.
  const W97FkpCache chpx = story.fkpChpx;
  const W97FkpCache papx = story.fkpPapx;
  const W97BteWindow chpxBins = story.bteChpx;
  const W97BteWindow papxBins = story.btePapx;
  const uint16_t prmCur = story.prmCur;
  ForgetFormattingPages(&story);
  character_prop_finder(proc);
  paragraph_prop_finder(proc);
  const bool same = SameRun(story.fkpChpx, chpx) && SameRun(story.fkpPapx, papx) && story.prmCur == prmCur;
  story.fkpChpx = chpx;
  story.fkpPapx = papx;
  story.bteChpx = chpxBins;
  story.btePapx = papxBins;
  story.prmCur = prmCur;
  return same;
}
