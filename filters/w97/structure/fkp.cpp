// Formatting pages, the bin-table windows that find them, and the property finders the reader
// calls at its limits. A page is u32 rgfc[crun + 1] (run i covers rgfc[i] <= FC < rgfc[i + 1]),
// then crun BX entries (a character page's is the byte alone, a paragraph page's the byte and a
// 12-byte paragraph height), with crun in the page's last byte. A bin table is u32 FC[cBte + 1]
// and u32 PN[cBte]: bin i covers FC[i] <= FC < FC[i + 1] and lies in page PN[i], at PN[i] x 512
// of "WordDocument".
#include "structure/fkp.h"

#include <array>
#include <cstring>
#include <span>

#include "base/byte_cursor.h"
#include "base/char_stream.h"
#include "base/host_calls.h"
#include "base/proc.h"
#include "base/record_bytes.h"
#include "base/story.h"
#include "structure/piece_walk.h"
#include "structure/plc_layout.h"

namespace {

// ---- Bin tables ----

constexpr uint32_t kCbPn = 4;
// A window's FCs: one more than its bins, for the FC that ends the last.
constexpr uint32_t kCbWindowFcs = kCbPlcCp * (kBinWindow + 1);
constexpr uint32_t kCbWindowPns = kCbPn * kBinWindow;

// fcPlcfBtePlus4 is FC[1]; in 32 bits the subtraction comes back to the header's own offset.
PlcLayout BinTable(const W97BteWindow& bins, uint32_t fcPlcfBtePlus4) {
  return {.fcPlc = fcPlcfBtePlus4 - kCbPlcCp, .cEntries = bins.cBte, .cbItem = kCbPn};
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
    if (fc < ReadPlcCp(table, uint64_t{mid} + 1, proc)) {
      high = mid;
    } else {
      low = mid + 1;
    }
  }
  return low;
}

// The FCs that bound the cached bins, then their pages.
void LoadBinWindow(W97BteWindow* bins, const PlcLayout& table, W97Proc* proc) {
  const uint32_t cBins = CachedBins(*bins);
  std::array<uint8_t, kCbWindowFcs> fcBytes;
  const std::span<uint8_t> fcs = std::span(fcBytes).first(kCbPlcCp * (cBins + 1));
  ReadTableBytes(PlcCpPosition(table, bins->iBinFirst), fcs, proc);
  ByteCursor fcIn{fcs};
  for (uint32_t k = 0; k <= cBins; ++k) bins->rgfc[k] = fcIn.u32();
  std::array<uint8_t, kCbWindowPns> pnBytes;
  const std::span<uint8_t> pns = std::span(pnBytes).first(kCbPn * cBins);
  ReadTableBytes(PlcItemPosition(table, bins->iBinFirst), pns, proc);
  ByteCursor pnIn{pns};
  for (uint32_t k = 1; k <= cBins; ++k) bins->rgpn[k] = pnIn.u32();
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

constexpr W97Bin kNoBin = {.pn = 0, .fcFirst = 0, .fcLim = 0};

// The bin that ends at slot k of the window.
W97Bin CachedBin(const W97BteWindow& bins, uint32_t k) {
  return {.pn = bins.rgpn[k], .fcFirst = bins.rgfc[k - 1], .fcLim = bins.rgfc[k]};
}

// Finds the bin that holds fc in the table and caches the bins from it on.
W97Bin FindBinInTable(W97BteWindow* bins, const PlcLayout& table, uint32_t fc, W97Proc* proc) {
  if (bins->cBte == 0) return kNoBin;
  const uint32_t iBin = FirstBinEndingAfter(table, fc, proc);
  const uint32_t binsFromIt = bins->cBte - iBin;
  bins->iBinFirst = iBin;
  bins->cBinCached = binsFromIt < kBinWindow ? binsFromIt : kBinWindow;
  if (bins->cBinCached == 0) {
    // Past the last bin. In an ordered table the last FC is 0 only when every FC is.
    const bool fAllZero = ReadPlcCp(table, bins->cBte, proc) == 0;
    return {.pn = fAllZero ? kPnAllZeroTable : 0, .fcFirst = 0, .fcLim = 0};
  }
  LoadBinWindow(bins, table, proc);
  return CachedBin(*bins, 1);
}

// ---- Pages ----

constexpr uint32_t kCrunOffset = kFkpBytes - kCbFkpCrun;
// A position past the page's last FC sends the cache to the page that the bin table names for it;
// when that page ends before the position too, the cache keeps what it has.
constexpr uint32_t kLoadPasses = 2;
// The largest offset of "WordDocument" that a 32-bit block read can start at.
constexpr uint64_t kLastPageOffset = UINT32_MAX;
// A BX byte counts words from the page's start.
constexpr uint32_t kBytesPerBxWord = 2;

static_assert(kMaxRunsPapx <= kMaxRunsChpx, "rgfc is sized for the larger page kind");

uint32_t MaxRunsOf(uint8_t kind) {
  if (kind == FkpChpx) return kMaxRunsChpx;
  if (kind == FkpPapx) return kMaxRunsPapx;
  return 0;  // a cache of no known kind holds no runs
}

// The runs of the loaded page, kept within rgfc whatever the record holds.
uint32_t RunsHeld(const W97FkpCache& cache) { return cache.crun < kMaxRunsChpx ? cache.crun : kMaxRunsChpx; }

RecordBytes PageOf(const W97FkpCache& cache) { return RecordBytes{std::span<const uint8_t>(cache.page)}; }

uint32_t BxOffset(uint32_t crun, uint32_t iRun, uint8_t kind) { return kCbFkpFc * (crun + 1) + iRun * kind; }

// The bin whose page the cache holds: a held page covers its bin's range exactly.
W97Bin LoadedBin(const W97FkpCache& cache) {
  return {.pn = cache.pnLoaded, .fcFirst = cache.rgfc[0], .fcLim = cache.rgfc[RunsHeld(cache)]};
}

// The bin table's answer, with its mark for a table of zero FCs taken as no bin.
W97Bin Wanted(const W97Bin& found) { return found.pn == kPnAllZeroTable ? kNoBin : found; }

bool ReadWholePage(W97FkpCache* cache, W97Proc* proc) {
  const uint64_t offset = uint64_t{cache->wanted.pn} * kFkpBytes;
  if (offset > kLastPageOffset) return false;
  const int32_t cbRead = W6ReadBlock(proc->doc.hWordDocument, static_cast<uint32_t>(offset), cache->page, kFkpBytes);
  return cbRead == static_cast<int32_t>(kFkpBytes);
}

// The runs' FCs rise from the first to the last, and all of them lie in the bin's range: the bin
// table finds the page by that range, so a run outside it would be one that no look-up reaches,
// or one that claims the text of another page. A page may cover less than its bin: writers end
// a page's last run before the next bin's first FC where the bytes between hold no text, and a
// page that begins after its bin's first FC is taken the same way. Such a page is sound, and its
// first and last runs are taken to reach the bin's ends, so that the reader, stepping off the
// page's last run, is at the next bin's first FC whatever the page says.
bool TakeRunBoundaries(W97FkpCache* cache, uint32_t crun) {
  const RecordBytes page = PageOf(*cache);
  const W97Bin& bin = cache->wanted;
  for (uint32_t i = 0; i <= crun; ++i) {
    cache->rgfc[i] = page.u32(kCbFkpFc * i);
    if (i > 0 && cache->rgfc[i] <= cache->rgfc[i - 1]) return false;
  }
  if (cache->rgfc[0] < bin.fcFirst || cache->rgfc[crun] > bin.fcLim) return false;
  cache->rgfc[0] = bin.fcFirst;
  cache->rgfc[crun] = bin.fcLim;
  return true;
}

// Every exception lies after the page's FC and BX arrays: one inside them would take run
// boundaries for properties. A BX byte cannot reach past the page (its largest offset, 510, lies
// before the run count), and the exception's own length is bounded by the page where it is read.
bool ExceptionsAfterArrays(const W97FkpCache& cache, uint32_t crun) {
  const RecordBytes page = PageOf(cache);
  const uint32_t arraysEnd = BxOffset(crun, crun, cache.kind);
  for (uint32_t i = 0; i < crun; ++i) {
    const uint32_t bx = page.u8(BxOffset(crun, i, cache.kind));
    if (bx != 0 && kBytesPerBxWord * bx < arraysEnd) return false;  // bx 0: the run has no exception
  }
  return true;
}

// Whether the page read is one that its bin can name: runs, no more than a page of its kind
// holds, whose FCs rise within the bin's range and whose exceptions lie after its arrays. Takes
// its runs when it is.
bool TakePage(W97FkpCache* cache) {
  const uint32_t crun = PageOf(*cache).u8(kCrunOffset);
  if (crun == 0 || crun > MaxRunsOf(cache->kind)) return false;
  if (!TakeRunBoundaries(cache, crun) || !ExceptionsAfterArrays(*cache, crun)) return false;
  cache->crun = static_cast<uint8_t>(crun);
  return true;
}

// No bin holds the position: no page, no runs, and the style's formatting.
void HoldNoPage(W97FkpCache* cache) {
  cache->crun = 0;
  cache->rgfc[0] = 0;
}

// What a document without the damaged page would give: its bin's text as one run without an
// exception, so that the text gets the style's formatting and the reader steps over it to the
// next bin's page.
void HoldSubstitute(W97FkpCache* cache) {
  memset(cache->page, 0, sizeof cache->page);
  cache->crun = 1;
  cache->rgfc[0] = cache->wanted.fcFirst;
  cache->rgfc[1] = cache->wanted.fcLim;
  cache->fSubstitute = 1;
}

// Brings in the page of the wanted bin. Page 0 holds the document's header: a bin that names it
// is damaged like one whose page cannot be read whole.
void LoadPage(W97FkpCache* cache, W97Proc* proc) {
  cache->bxApplied = kBxNone;
  cache->pnLoaded = cache->wanted.pn;
  cache->fSubstitute = 0;
  if (cache->wanted == kNoBin) {
    HoldNoPage(cache);
    return;
  }
  // A short read leaves part of an older page in the buffer, so such a page is not used at all.
  if (cache->wanted.pn != 0 && ReadWholePage(cache, proc) && TakePage(cache)) return;
  HoldSubstitute(cache);
  ReportDamageOnce(cache->wanted.pn, DamageFkpPage, proc);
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
    cache->wanted = Wanted(prop_finder(ParagraphBins(proc), doc.fcPlcfBtePapx, fc, proc));
  }
  if (cache->wanted == kNoBin) {
    // No bin holds the piece: the page at hand stays, and the next piece is tried.
    cache->wanted = LoadedBin(*cache);
    return false;
  }
  load_fkp(cache, fc, ParagraphBins(proc), doc.fcPlcfBtePapx, proc);
  return fcPieceEnd >= RunFcLim(cache) || cache->cRunLeft == 0;
}

uint32_t PiecesThrough(uint32_t iPcd) { return iPcd == UINT32_MAX ? UINT32_MAX : iPcd + 1; }

}  // namespace

// Damage met for the first time is remembered and reported. Damage met again is reported only
// where this reading stands at the report it made first: a reading repeated from a restored state
// reports it there again, and every other return to it (a story that comes back to the page, a
// read call that rebuilds its caches after a stop) reports nothing. A document with more damages
// than are remembered has been told often enough: the ones beyond pass in silence rather than
// risk being reported twice.
void ReportDamageOnce(uint32_t key, DamageSite site, W97Proc* proc) {
  DocState& doc = proc->doc;
  ResumeState& reading = proc->resume;
  const uint32_t cKept = doc.cDamageKeys < kDamagesKept ? doc.cDamageKeys : kDamagesKept;
  uint32_t i = 0;
  while (i < cKept && doc.rgDamageKeys[i] != key) ++i;
  if (i == cKept) {
    if (cKept == kDamagesKept) return;
    doc.rgDamageKeys[cKept] = key;
    doc.cDamageKeys = cKept + 1;
  } else if (i != reading.cDamageReports) {
    return;
  }
  reading.cDamageReports = static_cast<uint8_t>(i + 1);
  ReportDamage(site, proc);
}

W97Bin prop_finder(W97BteWindow* bins, uint32_t fcPlcfBtePlus4, uint32_t fc, W97Proc* proc) {
  const uint32_t k = WindowSlotOf(*bins, fc);
  if (k != 0 && k <= CachedBins(*bins)) return CachedBin(*bins, k);
  // The window holds the whole table and fc lies past it, or the table has no bins.
  if (k > bins->cBte) return kNoBin;
  return FindBinInTable(bins, BinTable(*bins, fcPlcfBtePlus4), fc, proc);
}

void load_fkp(W97FkpCache* cache, uint32_t fc, W97BteWindow* bins, uint32_t fcPlcfBtePlus4, W97Proc* proc) {
  for (uint32_t pass = 0; pass < kLoadPasses; ++pass) {
    if (cache->wanted != LoadedBin(*cache)) LoadPage(cache, proc);
    StartAtFirstRun(cache);
    // No bin holds fc, or the page holds it: there is no other page to look for.
    if (fc < cache->fcLast || cache->wanted == kNoBin) break;
    const W97Bin next = Wanted(prop_finder(bins, fcPlcfBtePlus4, fc, proc));
    // The bin table names the page at hand again: there is none better.
    if (next == cache->wanted) break;
    cache->wanted = next;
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
  cache->wanted = Wanted(prop_finder(bins, doc.fcPlcfBteChpx, fc, proc));
  load_fkp(cache, fc, bins, doc.fcPlcfBteChpx, proc);
}

void paragraph_prop_finder(W97Proc* proc) {
  DocState& doc = proc->doc;
  W97Story* story = doc.pCurStory;
  W97FkpCache* cache = &story->fkpPapx;
  cache->kind = FkpPapx;
  uint32_t fc = CurrentFc(proc);
  uint64_t cbLeft = BytesLeftInCurrentPiece(*story);
  if (cache->wanted != LoadedBin(*cache)) load_fkp(cache, fc, ParagraphBins(proc), doc.fcPlcfBtePapx, proc);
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
  cache->wanted = LoadedBin(*cache);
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
