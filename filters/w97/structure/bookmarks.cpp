// Bookmarks of the main text as tagged runs: a begin tag with the bookmark's name where it
// starts, an end tag where it ends. The starts (PlcfBkf) and ends (PlcfBkl) are two position
// tables seen through the story's windows, the names a string table read in start order. A
// begin tag's id is its entry's index in the table of starts, an end tag's its entry's index in
// the table of ends: the host pairs them by nesting, as Word's own link from a start to its end
// is not used.
#include "structure/bookmarks.h"

#include "base/host_calls.h"
#include "base/proc.h"
#include "base/story.h"
#include "structure/plc_windows.h"
#include "structure/sttbf.h"

namespace {

constexpr uint16_t kHiddenBookmarkMark = 0x005F;  // a name that starts with an underscore

bool CurrentEntryAtOrBefore(const W97BkmkWindow& window, uint32_t cp) {
  return uint64_t{window.iBase} + window.iCur < window.cEntries && window.iCur < kWindowSlots &&
         window.rgCp[window.iCur] <= cp;
}

uint32_t CurrentEntryIndex(const W97BkmkWindow& window) { return window.iBase + window.iCur; }

void StepWindow(W97BkmkWindow* window, W97Proc* proc) {
  if (++window->iCur == kWindowEntries) bmk_handler(window, proc);
}

// The next name of the string table, which lists the names in the order the bookmarks start.
SOBookmarkDesc RegisterNextName(W97Story* story, W97Proc* proc) {
  DocState& doc = proc->doc;
  SOBookmarkDesc bookmark{};
  uint16_t* name = reinterpret_cast<uint16_t*>(doc.pWorkBuf);
  doc.sttbfBkmk.fc = story->fcBkmkNameSave;
  const uint16_t cch = SttbfEntryParser(name, &doc.sttbfBkmk, doc.cbWorkBuf, proc);
  story->fcBkmkNameSave = doc.sttbfBkmk.fc;
  if (cch != 0 && name[0] == kHiddenBookmarkMark) bookmark.grf = BookmarkHidden;
  SORegisterString(name, doc.curCharset, cch, &bookmark.idName, proc);
  return bookmark;
}

void OpenBookmarksStartingBy(uint32_t cp, W97Story* story, W97Proc* proc) {
  ResumeState& resume = proc->resume;
  while (CurrentEntryAtOrBefore(story->bkfWindow, cp)) {
    const SOBookmarkDesc bookmark = RegisterNextName(story, proc);
    SOBeginTag(TagBookmark, CurrentEntryIndex(story->bkfWindow), &bookmark, proc);
    ++resume.cBkmkOpen;
    if (resume.fFrameOpen) ++resume.cBkmkInFrame;
    StepWindow(&story->bkfWindow, proc);
  }
}

// Ends the bookmark of the current entry of the table of ends.
void CloseCurrentBookmark(W97Story* story, W97Proc* proc) {
  ResumeState& resume = proc->resume;
  // A hyperlink opened inside the bookmark closes before it.
  if (story->fHyperlinkOpen && story->cBkmkDepthLink == resume.cBkmkOpen) CloseHyperlinkRun(story, proc);
  SOEndTag(TagBookmark, CurrentEntryIndex(story->bklWindow), proc);
  if (resume.cBkmkOpen > 0) --resume.cBkmkOpen;
  StepWindow(&story->bklWindow, proc);
}

// An end with no bookmark open (a damaged table whose start lies elsewhere, or past the text) is
// passed over: the host pairs the tags by nesting, and an end tag would close another run.
void CloseBookmarksEndingBy(uint32_t cp, W97Story* story, W97Proc* proc) {
  ResumeState& resume = proc->resume;
  while (CurrentEntryAtOrBefore(story->bklWindow, cp)) {
    if (resume.cBkmkOpen == 0) {
      StepWindow(&story->bklWindow, proc);
      continue;
    }
    CloseCurrentBookmark(story, proc);
    if (resume.cBkmkInFrame > 0) --resume.cBkmkInFrame;
  }
}

}  // namespace

void BookmarkHandle(W97Proc* proc) {
  W97Story* story = proc->doc.pCurStory;
  const uint32_t cp = story->cpBuf + story->ichRead;
  // Every start at a position before every end there, so an empty bookmark opens and closes.
  if (story->grfLimit & LimitBookmarkStart) OpenBookmarksStartingBy(cp, story, proc);
  if (story->grfLimit & LimitBookmarkEnd) CloseBookmarksEndingBy(cp, story, proc);
  story->fBkmkDeferred = 0;
}

void CloseFrameBookmarks(W97Proc* proc) {
  ResumeState& resume = proc->resume;
  for (int16_t i = 0; i < resume.cBkmkInFrame; ++i) CloseCurrentBookmark(proc->doc.pCurStory, proc);
  resume.cBkmkInFrame = 0;
}

void CloseBookmarksAtTextEnd(W97Proc* proc) {
  W97Story* main = proc->doc.pStoryMain;
  while (proc->resume.cBkmkOpen > 0) CloseCurrentBookmark(main, proc);
}

void CloseHyperlinkRun(W97Story* story, W97Proc* proc) {
  story->fHyperlinkOpen = 0;
  story->cBkmkDepthLink = 0;
  SOEndTag(TagHyperlink, TagInnermost, proc);
}
