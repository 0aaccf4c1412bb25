// Reading limits: the nearest position of the current text buffer at which something changes.
// The formatting pages give run and paragraph ends as FCs (byte positions in "WordDocument");
// the position tables give CPs. Both are turned into an index of the buffer, counted in
// characters from cpBuf, the CP of the buffer's first character.
#include "reader/limits.h"

#include "base/proc.h"
#include "base/story.h"
#include "structure/fkp.h"
#include "structure/piece_walk.h"
#include "structure/plc_layout.h"

namespace {

// The nearest limit found so far, and the kinds that fall on it.
struct Nearest {
  uint32_t ich;
  uint16_t grf;
};

// A nearer kind replaces every kind found before it; an equally near one joins them.
void Offer(Nearest* nearest, uint32_t ich, uint16_t kind) {
  if (ich < nearest->ich) {
    nearest->ich = ich;
    nearest->grf = kind;
  } else if (ich == nearest->ich) {
    nearest->grf |= kind;
  }
}

// The buffer index of a CP. A CP behind the next character (a table out of order, or an entry the
// reader has already passed) is handled where the reader stands, so that reading never goes back
// and every entry is used once; a CP beyond the buffer gives an index that no limit reaches.
uint32_t IndexOfCp(uint32_t cp, const W97Story& story) {
  const uint64_t cpNext = uint64_t{story.cpBuf} + story.ichRead;
  if (cp < cpNext) return story.ichRead;
  return cp - story.cpBuf;
}

// A cache whose page is used up, or that holds none, has no run of the text from the position
// it was looked up at: the end of its last run lies behind the reader, and were it a limit, one
// of no characters, the look-up it leads to would find it again and the reading never go on.
// The next page is looked up when the buffer is refilled.
bool RunHoldsText(const W97FkpCache& cache) { return cache.cRunLeft != 0; }

// The characters from the next one to the end of a run or paragraph at fcEnd. An end that falls
// inside a 16-bit character (an odd FC of a damaged page or bin) ends the run after that
// character, whose first byte the run holds: rounded down, the limit would lie at a character
// the reader already stands on, and it would never pass it.
uint64_t CharsTo(uint64_t fcEnd, uint64_t curFc, uint32_t w) { return (fcEnd - curFc + w - 1) / w; }

// The run and paragraph ends of the formatting pages, within the current piece's characters in
// the buffer (the piece's end has no kind of its own). The ends are compared as the characters
// they fall after, so that a run and a paragraph that end in the same character are one limit.
Nearest FormattingLimit(const W97Story& story) {
  Nearest nearest{.ich = story.ichRead, .grf = 0};
  if (story.iPcdCur >= story.cPcdLoaded) return nearest;
  const uint32_t w = BufferBytesPerChar(story);
  const uint64_t fcBase = PieceTextFc(story.rgFc[story.iPcdCur]);
  const uint64_t dcpNext = CpsBetween(story.rgCp[story.iPcdCur], story.cpBuf + story.ichRead);
  const uint64_t curFc = fcBase + w * dcpNext;
  uint64_t cch = CpsBetween(story.ichRead, story.ichPieceEnd);

  // A paragraph end at the next character is the end of the paragraph just delivered.
  const uint64_t fcParagraphEnd = RunFcLim(&story.fkpPapx);
  if (RunHoldsText(story.fkpPapx) && curFc < fcParagraphEnd && CharsTo(fcParagraphEnd, curFc, w) <= cch) {
    cch = CharsTo(fcParagraphEnd, curFc, w);
    nearest.grf = LimitParagraph;
  }
  // A run end at the next character is a limit of no characters: the run's formatting changes
  // before it.
  const uint64_t fcRunEnd = RunFcLim(&story.fkpChpx);
  if (RunHoldsText(story.fkpChpx) && fcRunEnd >= curFc) {
    const uint64_t cchRun = CharsTo(fcRunEnd, curFc, w);
    if (cchRun < cch) {
      cch = cchRun;
      nearest.grf = LimitRun;
    } else if (cchRun == cch) {
      nearest.grf |= LimitRun;
    }
  }
  nearest.ich = static_cast<uint32_t>(cch) + story.ichRead;
  return nearest;
}

bool HasCurrentEntry(uint32_t iBase, uint32_t iCur, uint32_t cEntries) {
  return iCur < kWindowEntries && uint64_t{iBase} + iCur < cEntries;
}

// The references that a note or annotation table holds. Annotations are counted by their text
// table, which also holds the closing guard; the reference table's own size keeps its closing CP
// from taking part.
uint32_t ReferenceCount(const W97SubdocWindow& window) {
  const uint32_t cReferences = ReferencesInTable(window);
  return cReferences < window.cEntries ? cReferences : window.cEntries;
}

// Each reference is a limit once, in CP order: the counter of entries passed is the absolute
// index of the window's current entry, so the window takes no part once it reaches the last
// reference, however long the table. A reference whose story does not exist is no limit.
void OfferReference(Nearest* nearest, const W97SubdocWindow& window, uint32_t counter, const W97Story* noteStory,
                    const W97Story& story, uint16_t kind) {
  if (noteStory == nullptr || window.iCur >= kWindowEntries || counter >= ReferenceCount(window)) return;
  Offer(nearest, IndexOfCp(window.rgRef[window.iCur], story), kind);
}

void OfferDocumentLevel(Nearest* nearest, const W97Story& story, W97Proc* proc) {
  const DocState& doc = proc->doc;
  const ResumeState& resume = proc->resume;
  OfferReference(nearest, doc.noteAtn, resume.cAtnRef, doc.pStoryAtn, story, LimitAnnotationRef);
  OfferReference(nearest, doc.noteEdn, resume.cEdnRef, doc.pStoryEdn, story, LimitEndnoteRef);
  OfferReference(nearest, doc.noteFtn, resume.cFtnRef, doc.pStoryFtn, story, LimitFootnoteRef);
  Offer(nearest, IndexOfCp(resume.cpSedLim, story), LimitSection);
  const W97Story& main = *doc.pStoryMain;
  const W97BkmkWindow& starts = main.bkfWindow;
  if (HasCurrentEntry(starts.iBase, starts.iCur, starts.cEntries)) {
    Offer(nearest, IndexOfCp(starts.rgCp[starts.iCur], story), LimitBookmarkStart);
  }
  const W97BkmkWindow& ends = main.bklWindow;
  if (HasCurrentEntry(ends.iBase, ends.iCur, ends.cEntries)) {
    Offer(nearest, IndexOfCp(ends.rgCp[ends.iCur], story), LimitBookmarkEnd);
  }
}

}  // namespace

uint32_t ReferencesInTable(const W97SubdocWindow& window) {
  const uint32_t cbItem = (window.grfRef & kRefFrd) != 0 ? kCbFrd : kCbAtrd;
  return window.lcbRef < kCbPlcCp ? 0 : (window.lcbRef - kCbPlcCp) / (kCbPlcCp + cbItem);
}

uint16_t SetNextLimit(uint16_t withDocLevel, W97Proc* proc) {
  W97Story& story = *proc->doc.pCurStory;
  Nearest nearest = FormattingLimit(story);

  const W97FldWindow& fields = story.fldWindow;
  if (HasCurrentEntry(fields.iBase, fields.iCur, fields.cEntries)) {
    Offer(&nearest, IndexOfCp(fields.rgCp[fields.iCur], story), LimitField);
  }
  const W97SpaWindow& anchors = story.spaWindow;
  if (HasCurrentEntry(anchors.iBase, anchors.iCur, anchors.cEntries)) {
    Offer(&nearest, IndexOfCp(anchors.rgCp[anchors.iCur], story), LimitDrawnObject);
  }
  if (withDocLevel != 0) OfferDocumentLevel(&nearest, story, proc);

  story.grfLimit = nearest.grf;
  return static_cast<uint16_t>(nearest.ich);
}
