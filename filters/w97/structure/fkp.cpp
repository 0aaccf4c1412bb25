// Formatting pages, the bin-table windows that find them, and the property finders the reader
// calls at its limits. A page is u32 rgfc[crun + 1] (run i covers rgfc[i] <= FC < rgfc[i + 1]),
// then crun BX entries (a character page's is the byte alone, a paragraph page's the byte and a
// 12-byte paragraph height), with crun in the page's last byte. A bin table is u32 FC[cBte + 1]
// and u32 PN[cBte]: bin i covers FC[i] <= FC < FC[i + 1] and lies in page PN[i], at PN[i] x 512
// of "WordDocument".
#include "structure/fkp.h"

#include <array>
#include <span>

#include "frame/char_stream.h"
#include "frame/host_calls.h"
#include "frame/proc.h"
#include "structure/piece_walk.h"
#include "structure/plc_layout.h"
#include "structure/record_bytes.h"
#include "structure/story.h"

namespace {

// ---- Bin tables ----

constexpr uint32_t kCbPn = 4;

// fcPlcfBtePlus4 is FC[1]; in 32 bits the subtraction comes back to the header's own offset.
PlcLayout BinTable(const W97BteWindow& bins, uint32_t fcPlcfBtePlus4) {
  return {.fcPlc = fcPlcfBtePlus4 - kCbPlcCp, .cEntries = bins.cBte, .cbItem = kCbPn};
}

uint32_t ReadTableLong(uint64_t position, W97Proc* proc) {
  SeekTable(position, proc);
  return fGetLong(proc->doc.hTableStream, proc);
}

uint32_t CachedBins(const W97BteWindow& bins) { return bins.cBinCached < kBinWindow ? bins.cBinCached : kBinWindow; }

// The slot k of the first cached bin that ends after fc: 1 to CachedBins on a hit, 0 when fc lies
// before the window, CachedBins + 1 when it lies after.
uint32_t WindowSlotOf(const W97BteWindow& bins, uint32_t fc) {
  if (fc < bins.rgfc[0]) return 0;
  uint32_t k = 1;
  while (k <= CachedBins(bins) && fc >= bins.rgfc[k]) ++k;
  return k;
}

// The first bin that ends after fc, cBte when none does: in an ordered table the bins that end at
// or before fc come first, so halving finds the bin that a scan from FC[1] would stop at. FC[0]
// takes no part, as in that scan: a position before the first bin belongs to bin 0. Each halving
// is one read, so a table of any count costs at most 32 of them.
uint32_t FirstBinEndingAfter(const PlcLayout& table, uint32_t fc, W97Proc* proc) {
  uint32_t low = 0;
  uint32_t high = table.cEntries;
  while (low < high) {
    const uint32_t mid = low + (high - low) / 2;
    if (fc < ReadTableLong(PlcCpPosition(table, uint64_t{mid} + 1), proc)) {
      high = mid;
    } else {
      low = mid + 1;
    }
  }
  return low;
}

void LoadBinWindow(W97BteWindow* bins, const PlcLayout& table, W97Proc* proc) {
  W97CharStream* stream = proc->doc.hTableStream;
  SeekTable(PlcCpPosition(table, bins->iBinFirst), proc);
  for (uint32_t k = 0; k <= bins->cBinCached; ++k) bins->rgfc[k] = fGetLong(stream, proc);
  SeekTable(PlcItemPosition(table, bins->iBinFirst), proc);
  for (uint32_t k = 1; k <= bins->cBinCached; ++k) bins->rgpn[k] = fGetLong(stream, proc);
}

// The main text and the stories entered from it (notes, annotations, headers, text boxes) lie
// in different stretches of "WordDocument", and the reader goes back and forth between them at
// every reference: with one window for all, each entry and each return would search the table
// and read its bins again. So each story keeps a window of its own; the document's window holds
// the table's bin count, which a story's takes, with nothing cached, at its first look-up.
W97BteWindow* StoryBins(W97BteWindow* storyBins, const W97BteWindow& documentBins) {
  if (storyBins->cBte != documentBins.cBte) *storyBins = W97BteWindow{.cBte = documentBins.cBte};
  return storyBins;
}

// Finds the bin that holds fc in the table and caches the bins from it on.
uint32_t FindBinInTable(W97BteWindow* bins, const PlcLayout& table, uint32_t fc, W97Proc* proc) {
  if (bins->cBte == 0) return 0;
  const uint32_t iBin = FirstBinEndingAfter(table, fc, proc);
  const uint32_t binsFromIt = bins->cBte - iBin;
  bins->iBinFirst = iBin;
  bins->cBinCached = binsFromIt < kBinWindow ? binsFromIt : kBinWindow;
  if (bins->cBinCached == 0) {
    // Past the last bin. In an ordered table the last FC is 0 only when every FC is.
    return ReadTableLong(PlcCpPosition(table, bins->cBte), proc) == 0 ? kPnAllZeroTable : 0;
  }
  LoadBinWindow(bins, table, proc);
  return bins->rgpn[1];
}

// ---- Pages ----

constexpr uint32_t kCrunOffset = kFkpBytes - kCbFkpCrun;
// A position past the page's last FC sends the cache to the page that the bin table names for it;
// when that page ends before the position too, the cache keeps what it has.
constexpr uint32_t kLoadPasses = 2;
// The largest offset of "WordDocument" that a 32-bit block read can start at.
constexpr uint64_t kLastPageOffset = UINT32_MAX;

static_assert(kMaxRunsPapx <= kMaxRunsChpx, "rgfc is sized for the larger page kind");

uint32_t MaxRunsOf(uint8_t kind) {
  if (kind == FkpChpx) return kMaxRunsChpx;
  if (kind == FkpPapx) return kMaxRunsPapx;
  return 0;  // a cache of no known kind holds no runs
}

// The runs of the loaded page, kept within rgfc whatever the record holds.
uint32_t RunsHeld(const W97FkpCache& cache) { return cache.crun < kMaxRunsChpx ? cache.crun : kMaxRunsChpx; }

RecordBytes PageOf(const W97FkpCache& cache) { return RecordBytes{std::span<const uint8_t>(cache.page)}; }

bool ReadWholePage(W97FkpCache* cache, W97Proc* proc) {
  const uint64_t offset = uint64_t{cache->pnWanted} * kFkpBytes;
  if (offset > kLastPageOffset) return false;
  const int32_t cbRead = W6ReadBlock(proc->doc.hWordDocument, static_cast<uint32_t>(offset), cache->page, kFkpBytes);
  return cbRead == static_cast<int32_t>(kFkpBytes);
}

// A page that could not be used: no runs, and page 0, so that the next look-up reads again.
void HoldNoPage(W97FkpCache* cache) {
  cache->crun = 0;
  cache->pnLoaded = 0;
  cache->rgfc[0] = 0;
}

// Takes the page's run boundaries in host order. An FC below the one before it (only a damaged
// page has one) is raised to it: the run it ends becomes empty, and the cursor's search stays
// monotone, so it still finds the first run that ends after a position. True when one was raised.
bool TakeRunBoundaries(W97FkpCache* cache) {
  const RecordBytes page = PageOf(*cache);
  bool fRaised = false;
  for (uint32_t i = 0; i <= RunsHeld(*cache); ++i) {
    uint32_t fc = page.u32(kCbFkpFc * i);
    if (i > 0 && fc < cache->rgfc[i - 1]) {
      fc = cache->rgfc[i - 1];
      fRaised = true;
    }
    cache->rgfc[i] = fc;
  }
  return fRaised;
}

// Reads page pnWanted; false, reported once, when the page is not one that can be used.
bool LoadPage(W97FkpCache* cache, W97Proc* proc) {
  cache->bxApplied = kBxNone;
  cache->pnLoaded = cache->pnWanted;
  // A short read leaves part of an older page in the buffer, so such a page is not used at all.
  const bool fWhole = ReadWholePage(cache, proc);
  const uint8_t crun = PageOf(*cache).u8(kCrunOffset);
  if (!fWhole || crun > MaxRunsOf(cache->kind)) {
    HoldNoPage(cache);
    SOReportError(ErrorDamagedData, proc);
    return false;
  }
  cache->crun = crun;
  if (TakeRunBoundaries(cache)) SOReportError(ErrorDamagedData, proc);
  return true;
}

void StartAtFirstRun(W97FkpCache* cache) {
  cache->cRunLeft = static_cast<uint8_t>(RunsHeld(*cache));
  cache->iRun = 0;
  cache->fcFirst = cache->rgfc[0];
  cache->fcLast = cache->rgfc[RunsHeld(*cache)];
}

// Steps to the first run that ends after fc; at most the page's runs.
void PlaceCursor(W97FkpCache* cache, uint32_t fc) {
  while (cache->cRunLeft != 0 && fc >= RunFcLim(cache)) StepRun(cache);
}

// The current run, kept on the page's runs whatever the record holds; 0 on a page without runs.
uint32_t CurrentRun(const W97FkpCache& cache) {
  const uint32_t lastRun = RunsHeld(cache) == 0 ? 0 : RunsHeld(cache) - 1;
  return cache.iRun < lastRun ? cache.iRun : lastRun;
}

// ---- The current story's text ----

// Characters from the current piece's first character to the current one.
uint32_t CharsIntoPiece(const W97Story& story) { return story.cpBuf + story.ichRead - story.rgCp[story.iPcdCur]; }

uint64_t BytesLeftInCurrentPiece(const W97Story& story) {
  return uint64_t{CpsBetween(CharsIntoPiece(story), story.rgCch[story.iPcdCur])} * BufferBytesPerChar(story);
}

// Whether the paragraph whose run holds fc ends within the piece bytes from fc on, leaving the
// paragraph cache on that run when a page holds it.
bool ParagraphEndsInPiece(W97FkpCache* cache, uint32_t fc, uint64_t cbLeft, W97Proc* proc) {
  DocState& doc = proc->doc;
  const uint64_t fcPieceEnd = fc + cbLeft;
  if (!(cache->fcFirst <= fc && fcPieceEnd <= cache->fcLast)) {
    cache->bxApplied = kBxNone;
    cache->pnWanted = PageOrZero(prop_finder(ParagraphBins(proc), doc.fcPlcfBtePapx, fc, proc));
  }
  if (cache->pnWanted == 0) {
    // No bin holds the piece: the page at hand stays, and the next piece is tried.
    cache->pnWanted = cache->pnLoaded;
    return false;
  }
  load_fkp(cache, fc, ParagraphBins(proc), doc.fcPlcfBtePapx, proc);
  return fcPieceEnd >= RunFcLim(cache) || cache->cRunLeft == 0;
}

uint32_t PiecesThrough(uint32_t iPcd) { return iPcd == UINT32_MAX ? UINT32_MAX : iPcd + 1; }

}  // namespace

uint32_t prop_finder(W97BteWindow* bins, uint32_t fcPlcfBtePlus4, uint32_t fc, W97Proc* proc) {
  const uint32_t k = WindowSlotOf(*bins, fc);
  if (k != 0 && k <= CachedBins(*bins)) return bins->rgpn[k];
  // The window holds the whole table and fc lies past it, or the table has no bins.
  if (k > bins->cBte) return 0;
  return FindBinInTable(bins, BinTable(*bins, fcPlcfBtePlus4), fc, proc);
}

void load_fkp(W97FkpCache* cache, uint32_t fc, W97BteWindow* bins, uint32_t fcPlcfBtePlus4, W97Proc* proc) {
  for (uint32_t pass = 0; pass < kLoadPasses; ++pass) {
    // A page that cannot be used is not read twice: the bin table would name it again.
    const bool fHeld = cache->pnWanted == cache->pnLoaded || LoadPage(cache, proc);
    StartAtFirstRun(cache);
    if (!fHeld || fc < cache->fcLast) break;
    cache->pnLoaded = 0;
    cache->pnWanted = PageOrZero(prop_finder(bins, fcPlcfBtePlus4, fc, proc));
  }
  PlaceCursor(cache, fc);
}

void StepRun(W97FkpCache* cache) {
  if (cache->cRunLeft == 0) return;
  --cache->cRunLeft;
  // The cursor stays on the last run when the page is used up, so its FC limit and BX stay those
  // of the page's last run until the next page is loaded.
  if (cache->cRunLeft != 0) ++cache->iRun;
}

uint32_t RunFcLim(const W97FkpCache* cache) {
  if (RunsHeld(*cache) == 0) return 0;
  return cache->rgfc[CurrentRun(*cache) + 1];
}

uint8_t RunBx(const W97FkpCache* cache) {
  if (RunsHeld(*cache) == 0) return 0;
  const uint32_t offset = kCbFkpFc * (RunsHeld(*cache) + 1) + CurrentRun(*cache) * cache->kind;
  return PageOf(*cache).u8(offset);
}

W97BteWindow* CharacterBins(W97Proc* proc) { return StoryBins(&proc->doc.pCurStory->bteChpx, proc->doc.bteChpx); }

W97BteWindow* ParagraphBins(W97Proc* proc) { return StoryBins(&proc->doc.pCurStory->btePapx, proc->doc.btePapx); }

uint32_t CurrentFc(W97Proc* proc) {
  const W97Story& story = *proc->doc.pCurStory;
  return PieceTextFc(story.rgFc[story.iPcdCur]) + BufferBytesPerChar(story) * CharsIntoPiece(story);
}

void character_prop_finder(W97Proc* proc) {
  DocState& doc = proc->doc;
  W97FkpCache* cache = &doc.pCurStory->fkpChpx;
  cache->kind = FkpChpx;
  const uint32_t fc = CurrentFc(proc);
  W97BteWindow* bins = CharacterBins(proc);
  cache->pnWanted = PageOrZero(prop_finder(bins, doc.fcPlcfBteChpx, fc, proc));
  load_fkp(cache, fc, bins, doc.fcPlcfBteChpx, proc);
}

void paragraph_prop_finder(W97Proc* proc) {
  DocState& doc = proc->doc;
  W97Story* story = doc.pCurStory;
  W97FkpCache* cache = &story->fkpPapx;
  cache->kind = FkpPapx;
  uint32_t fc = CurrentFc(proc);
  uint64_t cbLeft = BytesLeftInCurrentPiece(*story);
  if (cache->pnWanted != cache->pnLoaded) load_fkp(cache, fc, ParagraphBins(proc), doc.fcPlcfBtePapx, proc);
  // The paragraph's end lies in this piece or a later one; each is examined once, in order, and
  // the walk stops at the document's last piece.
  PieceWalk walk = StartPieceWalk(story, doc.cPcd, doc.rgPcdAhead, proc);
  while (!ParagraphEndsInPiece(cache, fc, cbLeft, proc) && NextPiece(&walk, proc)) {
    fc = PieceTextFc(walk.cur.rawFc);
    cbLeft = uint64_t{walk.cur.cch} * PieceBytesPerChar(walk.cur.rawFc);
  }
  story->prmCur = walk.cur.prm;
}

void LookUpThroughTheBins(W97FkpCache* cache) {
  cache->pnWanted = cache->pnLoaded;
  cache->fcFirst = 0;
  cache->fcLast = 0;
}

uint16_t section_prop_finder(uint32_t cp, W97Proc* proc) {
  const W97Story* story = proc->doc.pCurStory;
  std::array<W97PcdAhead, kPcdAhead> ahead;
  // The story's last piece takes part: a section may end inside a piece that the next story
  // shares. The walk never passes the document's last piece.
  PieceWalk walk = StartPieceWalk(story, PiecesThrough(story->iPcdLast), ahead.data(), proc);
  uint64_t cpPiece = story->rgCp[story->iPcdCur];
  do {
    if (cpPiece < cp && cp <= cpPiece + walk.cur.cch) return walk.cur.prm;
    cpPiece += walk.cur.cch;
  } while (NextPiece(&walk, proc));
  return LastPiecePrm(proc);
}
