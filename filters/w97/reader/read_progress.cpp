// The run loop's guard: the state a pass can move, and the passes a document can need.
#include "reader/read_progress.h"

#include "base/fkp_records.h"
#include "base/proc.h"
#include "base/story.h"

namespace {

// Summed in 64 bits so that the index cannot wrap. A window that slides without passing an entry
// keeps its index: base 30 with cursor 2 and base 32 with cursor 0 both give 32.
uint64_t IndexOf(uint32_t iBase, uint32_t iCur) { return uint64_t{iBase} + iCur; }

constexpr uint64_t kPassesPerUnit = 2;
// Room beside them for the passes of a call's start and of the stories entered and left.
constexpr uint64_t kPassesBesideUnits = 1024;
// The pending bits of a section's headers and footers: six kinds and two that are passed over.
constexpr uint64_t kHeaderKindsPerSection = 8;

// A null story counts as no entries, so callers can pass stories that the document may lack.
uint64_t WindowEntries(const W97Story* story) {
  if (story == nullptr) return 0;
  return uint64_t{story->fldWindow.cEntries} + story->spaWindow.cEntries + story->txbxWindow.cEntries +
         story->bkfWindow.cEntries + story->bklWindow.cEntries;
}

// Takes the worst case, in which each box spans the whole text: 3 entries over 200 characters give
// 800 units. The one added keeps the text counted when the table has no entries.
uint64_t TextBoxText(const W97Story* parent, uint32_t ccp) {
  if (parent == nullptr) return 0;
  return (uint64_t{parent->txbxWindow.cEntries} + 1) * ccp;
}

}  // namespace

PassMark MarkOf(const W97Proc* proc) {
  const DocState& doc = proc->doc;
  const ResumeState& resume = proc->resume;
  const W97Story& story = *doc.pCurStory;
  // Bookmark positions come from the main story's windows whichever story is current; the field,
  // anchor and text box positions are the current story's.
  const W97Story& main = *doc.pStoryMain;
  return {
      .story = &story,
      .cpNext = uint64_t{story.cpBuf} + story.ichRead,
      .iPcd = story.iPcdBase + story.iPcdCur,
      .chpxPage = story.fkpChpx.pnLoaded,
      .chpxRun = story.fkpChpx.iRun,
      .chpxLeft = story.fkpChpx.cRunLeft,
      .papxPage = story.fkpPapx.pnLoaded,
      .papxRun = story.fkpPapx.iRun,
      .papxLeft = story.fkpPapx.cRunLeft,
      .iField = IndexOf(story.fldWindow.iBase, story.fldWindow.iCur),
      .iAnchor = IndexOf(story.spaWindow.iBase, story.spaWindow.iCur),
      .iTextBox = IndexOf(story.txbxWindow.iBase, story.txbxWindow.iCur),
      .iBookmarkStart = IndexOf(main.bkfWindow.iBase, main.bkfWindow.iCur),
      .iBookmarkEnd = IndexOf(main.bklWindow.iBase, main.bklWindow.iCur),
      .cFtnRef = resume.cFtnRef,
      .cEdnRef = resume.cEdnRef,
      .cAtnRef = resume.cAtnRef,
      .cHddEntry = resume.cHddEntry,
      .iSedCur = resume.iSedCur,
      .grpfIhdt = resume.sep.grpfIhdt,
      .cNoteSepLeft = resume.cNoteSepLeft,
  };
}

namespace {

uint64_t TextUnits(const W97Proc* proc) {
  const DocState& doc = proc->doc;
  uint64_t units = uint64_t{doc.pStoryMain->ccpText} + doc.ccpFtn + doc.ccpHdd + doc.ccpAtn + doc.ccpEdn;
  return units + TextBoxText(doc.pStoryMain, doc.ccpTxbx) + TextBoxText(doc.pStoryHdr, doc.ccpHdrTxbx);
}

uint64_t OtherUnits(const W97Proc* proc) {
  const DocState& doc = proc->doc;
  const W97Story* main = doc.pStoryMain;
  const W97Story* header = doc.pStoryHdr;
  uint64_t units = doc.cPcd + (uint64_t{doc.cSed} + 1) * kHeaderKindsPerSection;
  // Each formatting page counts as full, whatever number of runs it really holds, and the one
  // added leaves room for a page even when the bin table is empty.
  units += (uint64_t{doc.bteChpx.cBte} + 1) * kMaxRunsChpx + (uint64_t{doc.btePapx.cBte} + 1) * kMaxRunsPapx;
  units += uint64_t{doc.noteFtn.cEntries} + doc.noteEdn.cEntries + doc.noteAtn.cEntries + doc.noteHdd.cEntries;
  const W97Story* const stories[] = {main,
                                     doc.pStoryFtn,
                                     header,
                                     doc.pStoryAtn,
                                     doc.pStoryEdn,
                                     main->pTxbxStory,
                                     header != nullptr ? header->pTxbxStory : nullptr};
  for (const W97Story* story : stories) units += WindowEntries(story);
  return units;
}

}  // namespace

// With 100 text units and 50 others this gives 2 * 150 + 1024 = 1324 passes, while StallBudget
// gives 2 * 50 + 1024 = 1124.
uint64_t PassBudget(const W97Proc* proc) {
  return kPassesPerUnit * (TextUnits(proc) + OtherUnits(proc)) + kPassesBesideUnits;
}

uint64_t StallBudget(const W97Proc* proc) { return kPassesPerUnit * OtherUnits(proc) + kPassesBesideUnits; }

// Positions in two stories cannot be compared, so a pass that enters or leaves a story counts as
// stalled even if the number grew, as does one that moves back. RunLoop starts its stall count
// again only when this holds.
bool PassAdvanced(const PassMark& before, const PassMark& after) {
  return after.story == before.story && after.cpNext > before.cpNext;
}
