// Formatting pages (FKPs), the bin tables that find them, and the property finders, on table and
// page bytes built here. A page is u32 rgfc[crun + 1], crun BX entries (one byte on a character
// page, a byte and a 12-byte paragraph height on a paragraph page) and crun in its last byte; run
// i covers rgfc[i] <= FC < rgfc[i + 1]. A bin table is u32 FC[cBte + 1] then u32 PN[cBte], bin i
// covering FC[i] <= FC < FC[i + 1] in page PN[i]. Expected values come from those layouts.
#include "structure/fkp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "structure/piece_walk.h"
#include "support/bytes.h"
#include "support/raw_instance.h"

// GoogleTest finds a printer in the namespace of the record it prints.
void PrintTo(const W97Bin& bin, std::ostream* out);
void PrintTo(const W97Bin& bin, std::ostream* out) {
  *out << "{pn " << bin.pn << " fc " << bin.fcFirst << " to " << bin.fcLim << "}";
}

namespace {

// ---- Bytes of the document ----

constexpr uint32_t kPheBytes = 12;

struct Page {
  std::vector<uint32_t> fcs;                   // crun + 1 boundaries
  std::vector<uint8_t> bxs;                    // one per run
  std::optional<uint8_t> crun = std::nullopt;  // a count other than the runs given
};

std::vector<uint8_t> PageBytes(FkpKind kind, const Page& page) {
  Bytes out;
  for (uint32_t fc : page.fcs) out.u32(fc);
  for (uint8_t bx : page.bxs) {
    out.u8(bx);
    if (kind == FkpPapx) out.fill(kPheBytes, 0xCC);
  }
  out.padTo(kFkpBytes);
  out.data()[kFkpBytes - 1] = page.crun.value_or(static_cast<uint8_t>(page.fcs.size() - 1));
  return out.data();
}

// "WordDocument" with the given pages at pn x 512; the bytes before them are the header's.
std::vector<uint8_t> WordDocument(FkpKind kind, const std::vector<std::pair<uint32_t, Page>>& pages) {
  std::vector<uint8_t> bytes;
  for (const auto& [pn, page] : pages) {
    if (bytes.size() < (pn + 1) * kFkpBytes) bytes.resize((pn + 1) * kFkpBytes, 0);
    const std::vector<uint8_t> image = PageBytes(kind, page);
    std::copy(image.begin(), image.end(), bytes.begin() + pn * kFkpBytes);
  }
  return bytes;
}

// Appends a bin table and points the window at it; returns the position of its FC[1].
uint32_t AppendBinTable(Bytes& table, W97BteWindow* bins, const std::vector<uint32_t>& fcs,
                        const std::vector<uint32_t>& pns) {
  const uint32_t fcPlcfBte = table.position();
  for (uint32_t fc : fcs) table.u32(fc);
  for (uint32_t pn : pns) table.u32(pn);
  *bins = W97BteWindow{};
  bins->cBte = static_cast<uint32_t>(pns.size());
  return fcPlcfBte + 4;
}

// Pieces of the tests: piece i holds kPieceChars 16-bit characters from CP i x kPieceChars, at
// byte kPieceFc + i x kPieceStride of "WordDocument", with modifier kPrmBase + i.
constexpr uint32_t kPieceChars = 10;
constexpr uint32_t kPieceFc = 0x10000;
constexpr uint32_t kPieceStride = 0x100;
constexpr uint16_t kPrmBase = 0x1000;

uint32_t PieceFc(uint32_t i) { return kPieceFc + kPieceStride * i; }
uint32_t PieceEndFc(uint32_t i) { return PieceFc(i) + 2 * kPieceChars; }
uint16_t PiecePrm(uint32_t i) { return static_cast<uint16_t>(kPrmBase + i); }

void AppendPieceTable(Bytes& table, uint32_t cPcd, W97Proc* proc) {
  proc->doc.fcPlcPcd = table.position();
  proc->doc.cPcd = cPcd;
  for (uint32_t i = 0; i <= cPcd; ++i) table.u32(kPieceChars * i);
  for (uint32_t i = 0; i < cPcd; ++i) table.u16(0).u32(PieceFc(i)).u16(PiecePrm(i));
}

// The story's window as the piece table's loader leaves it: pieces from iPcdBase, at most 32.
void LoadPieceWindow(W97Story* story, uint32_t iPcdBase, uint32_t iPcdLast, uint32_t cPcd) {
  story->iPcdBase = iPcdBase;
  story->iPcdLast = iPcdLast;
  story->iPcdCur = 0;
  const uint32_t last = std::min(iPcdLast, cPcd - 1);
  story->cPcdLoaded = std::min(last - iPcdBase + 1, kPieceWindow);
  for (uint32_t k = 0; k < story->cPcdLoaded; ++k) {
    story->rgFc[k] = PieceFc(iPcdBase + k);
    story->rgCch[k] = kPieceChars;
    story->rgCp[k] = kPieceChars * (iPcdBase + k);
    story->rgPrm[k] = PiecePrm(iPcdBase + k);
  }
  story->rgCp[story->cPcdLoaded] = kPieceChars * (iPcdBase + story->cPcdLoaded);
  story->fUnicode = 1;
}

// ---- Bin tables ----

TEST(BinTable, AnswersThePageAndRangeOfTheBinHoldingEachPosition) {
  RawInstance raw;
  Bytes table;
  table.padTo(0x20);
  // Bin 1 is empty: it begins and ends at 200.
  const uint32_t fcPlus4 = AppendBinTable(table, &raw.doc().bteChpx, {100, 200, 200, 300, 400}, {7, 8, 9, 10});
  raw.SetTableStream(table.data());

  struct Case {
    uint32_t fc;
    W97Bin bin;
  };
  const Case cases[] = {
      {50, {7, 100, 200}},  // before the first bin: the scan from FC[1] stops at bin 0
      {100, {7, 100, 200}},    {199, {7, 100, 200}},  {200, {9, 200, 300}}, {299, {9, 200, 300}},
      {300, {10, 300, 400}},   {399, {10, 300, 400}}, {400, {0, 0, 0}},  // past the last bin
      {0xFFFFFFFF, {0, 0, 0}},
  };
  W97BteWindow shared = raw.doc().bteChpx;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fc);
    W97BteWindow fresh = raw.doc().bteChpx;
    EXPECT_EQ(prop_finder(&fresh, fcPlus4, c.fc, raw.proc), c.bin);
    // A window that earlier look-ups have filled answers the same.
    EXPECT_EQ(prop_finder(&shared, fcPlus4, c.fc, raw.proc), c.bin);
  }
}

TEST(BinTable, ATableOfZeroFcsAnswersItsOwnMark) {
  RawInstance raw;
  Bytes table;
  const uint32_t fcZeros = AppendBinTable(table, &raw.doc().bteChpx, {0, 0, 0, 0}, {7, 8, 9});
  const uint32_t fcNone = AppendBinTable(table, &raw.doc().btePapx, {0}, {});
  raw.SetTableStream(table.data());
  for (uint32_t fc : {0u, 1000u}) {
    W97BteWindow zeros = raw.doc().bteChpx;
    EXPECT_EQ(prop_finder(&zeros, fcZeros, fc, raw.proc).pn, kPnAllZeroTable) << fc;
    W97BteWindow none = raw.doc().btePapx;
    EXPECT_EQ(prop_finder(&none, fcNone, fc, raw.proc), (W97Bin{0, 0, 0})) << fc;
  }
}

TEST(BinTable, APositionOutsideTheWindowCachesUpTo84BinsFromItsBin) {
  constexpr uint32_t kBins = 200;
  std::vector<uint32_t> fcs, pns;
  for (uint32_t i = 0; i <= kBins; ++i) fcs.push_back(1000 + 10 * i);
  for (uint32_t i = 0; i < kBins; ++i) pns.push_back(50 + i);
  RawInstance raw;
  Bytes table;
  W97BteWindow& bins = raw.doc().bteChpx;
  const uint32_t fcPlus4 = AppendBinTable(table, &bins, fcs, pns);
  raw.SetTableStream(table.data());

  EXPECT_EQ(prop_finder(&bins, fcPlus4, 1105, raw.proc), (W97Bin{60, 1100, 1110}));  // bin 10
  EXPECT_EQ(bins.iBinFirst, 10u);
  EXPECT_EQ(bins.cBinCached, kBinWindow);
  EXPECT_EQ(bins.rgfc[0], 1100u);

  EXPECT_EQ(prop_finder(&bins, fcPlus4, 2505, raw.proc).pn, 200u);  // bin 150, past the window
  EXPECT_EQ(bins.iBinFirst, 150u);
  EXPECT_EQ(bins.cBinCached, 50u);  // the bins left in the table

  // Inside the window the answer needs no input: it holds with the table stream gone.
  raw.SetTableStream({});
  EXPECT_EQ(prop_finder(&bins, fcPlus4, 2605, raw.proc), (W97Bin{210, 2600, 2610}));
  EXPECT_EQ(prop_finder(&bins, fcPlus4, 2999, raw.proc).pn, 249u);

  raw.SetTableStream(table.data());
  EXPECT_EQ(prop_finder(&bins, fcPlus4, 3000, raw.proc).pn, 0u);  // past the table's last bin
}

// ---- Pages and the run cursor ----

constexpr uint32_t kPn = 3;

struct Cursor {
  uint32_t fcLim;
  uint8_t bx;
  uint8_t cRunLeft;
  bool operator==(const Cursor&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Cursor& c) {
  return out << "{fcLim " << c.fcLim << " bx " << int{c.bx} << " left " << int{c.cRunLeft} << "}";
}
Cursor CursorOf(const W97FkpCache& cache) { return {RunFcLim(&cache), RunBx(&cache), cache.cRunLeft}; }

W97FkpCache CacheWanting(FkpKind kind, const W97Bin& bin) {
  W97FkpCache cache{};
  cache.kind = kind;
  cache.wanted = bin;
  return cache;
}

TEST(FormattingPage, PutsTheCursorOnTheRunHoldingThePosition) {
  RawInstance raw;
  raw.SetWordDocument(WordDocument(FkpChpx, {{kPn, {.fcs = {1000, 1010, 1030, 1060}, .bxs = {50, 0, 90}}}}));
  struct Case {
    uint32_t fc;
    Cursor cursor;
  };
  const Case cases[] = {{1000, {1010, 50, 3}}, {1009, {1010, 50, 3}}, {1010, {1030, 0, 2}}, {1059, {1060, 90, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fc);
    W97FkpCache cache = CacheWanting(FkpChpx, {kPn, 1000, 1060});
    load_fkp(&cache, c.fc, &raw.doc().bteChpx, 0, raw.proc);
    EXPECT_EQ(CursorOf(cache), c.cursor);
    EXPECT_EQ(cache.pnLoaded, kPn);
    EXPECT_EQ(cache.bxApplied, kBxNone);
    EXPECT_EQ(cache.fcFirst, 1000u);
    EXPECT_EQ(cache.fcLast, 1060u);
  }
  EXPECT_EQ(raw.damageReports, 0);
}

TEST(FormattingPage, StepsThroughTheRunsAndStopsOnTheLast) {
  RawInstance raw;
  raw.SetWordDocument(WordDocument(FkpChpx, {{kPn, {.fcs = {1000, 1010, 1030, 1060}, .bxs = {50, 0, 90}}}}));
  W97FkpCache cache = CacheWanting(FkpChpx, {kPn, 1000, 1060});
  load_fkp(&cache, 1000, &raw.doc().bteChpx, 0, raw.proc);
  const Cursor steps[] = {{1030, 0, 2}, {1060, 90, 1}, {1060, 90, 0}, {1060, 90, 0}};
  for (const Cursor& expected : steps) {
    StepRun(&cache);
    EXPECT_EQ(CursorOf(cache), expected);
  }
}

TEST(FormattingPage, AParagraphPageStepsThirteenBytesPerRun) {
  RawInstance raw;
  raw.SetWordDocument(WordDocument(FkpPapx, {{kPn, {.fcs = {2000, 2100, 2200, 2300}, .bxs = {70, 110, 130}}}}));
  W97FkpCache cache = CacheWanting(FkpPapx, {kPn, 2000, 2300});
  load_fkp(&cache, 2150, &raw.doc().btePapx, 0, raw.proc);
  EXPECT_EQ(CursorOf(cache), (Cursor{2200, 110, 2}));
  // A copy keeps its own cursor on its own page.
  W97FkpCache copy = cache;
  StepRun(&copy);
  EXPECT_EQ(CursorOf(copy), (Cursor{2300, 130, 1}));
  EXPECT_EQ(CursorOf(cache), (Cursor{2200, 110, 2}));
}

TEST(FormattingPage, APositionAtThePagesLastFcLoadsTheNextPage) {
  RawInstance raw;
  Bytes table;
  const uint32_t fcPlus4 = AppendBinTable(table, &raw.doc().bteChpx, {1000, 1060, 1200}, {3, 4});
  raw.SetTableStream(table.data());
  raw.SetWordDocument(WordDocument(
      FkpChpx, {{3, {.fcs = {1000, 1030, 1060}, .bxs = {10, 20}}}, {4, {.fcs = {1060, 1100, 1200}, .bxs = {30, 40}}}}));
  W97FkpCache cache = CacheWanting(FkpChpx, {3, 1000, 1060});
  load_fkp(&cache, 1060, &raw.doc().bteChpx, fcPlus4, raw.proc);
  EXPECT_EQ(cache.pnLoaded, 4u);
  EXPECT_EQ(cache.fcFirst, 1060u);
  EXPECT_EQ(CursorOf(cache), (Cursor{1100, 30, 2}));
}

TEST(FormattingPage, APageNarrowerThanItsBinReachesTheBinsEnds) {
  // Writers end a page before the next bin's first FC where no text lies between.
  RawInstance raw;
  raw.SetWordDocument(WordDocument(FkpChpx, {{kPn, {.fcs = {1010, 1030, 1060}, .bxs = {50, 90}}}}));
  struct Case {
    uint32_t fc;
    Cursor cursor;
  };
  const Case cases[] = {{1000, {1030, 50, 2}}, {1030, {1100, 90, 1}}, {1099, {1100, 90, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fc);
    W97FkpCache cache = CacheWanting(FkpChpx, {kPn, 1000, 1100});
    load_fkp(&cache, c.fc, &raw.doc().bteChpx, 0, raw.proc);
    EXPECT_EQ(CursorOf(cache), c.cursor);
    EXPECT_EQ(cache.fcFirst, 1000u);
    EXPECT_EQ(cache.fcLast, 1100u);
    EXPECT_EQ(cache.fSubstitute, 0);
  }
  EXPECT_EQ(raw.damageReports, 0);
}

// ---- Damaged pages ----

// Three bins of one kind: a sound page, the page under test, and a sound page after it. The page
// under test lies last in the stream, so that it can be cut short alone.
constexpr uint32_t kPnBefore = 1;
constexpr uint32_t kPnAfter = 2;
constexpr uint32_t kDamagedFirst = 1000;
constexpr uint32_t kDamagedLim = 1080;
const Page kPageBefore{.fcs = {500, 600, kDamagedFirst}, .bxs = {40, 0}};
const Page kPageAfter{.fcs = {kDamagedLim, 1100, 1200}, .bxs = {0, 60}};

struct DamagedBins {
  RawInstance raw;
  uint32_t fcPlus4;
  W97Bin damaged;

  DamagedBins(FkpKind kind, uint32_t pn, std::vector<uint8_t> document) : damaged{pn, kDamagedFirst, kDamagedLim} {
    Bytes table;
    fcPlus4 = AppendBinTable(table, Bins(), {500, kDamagedFirst, kDamagedLim, 1200}, {kPnBefore, pn, kPnAfter});
    raw.SetTableStream(table.data());
    raw.SetWordDocument(std::move(document));
    cache = CacheWanting(kind, {kPnBefore, 500, kDamagedFirst});
  }
  W97BteWindow* Bins() { return &raw.doc().bteChpx; }
  void Load(uint32_t fc) { load_fkp(&cache, fc, Bins(), fcPlus4, raw.proc); }

  W97FkpCache cache;
};

// A page whose bytes are the given ones, between the two sound pages.
std::vector<uint8_t> Between(FkpKind kind, const std::vector<uint8_t>& page) {
  std::vector<uint8_t> bytes = WordDocument(kind, {{kPnBefore, kPageBefore}, {kPnAfter, kPageAfter}});
  std::copy(page.begin(), page.end(), bytes.begin() + kPn * kFkpBytes);
  return bytes;
}

TEST(DamagedPage, IsReplacedByItsBinsRangeAsOneRunWithoutAnException) {
  struct Case {
    const char* what;
    FkpKind kind;
    uint32_t pn;
    std::vector<uint8_t> document;
  };
  const auto page = [](FkpKind kind, const Page& p) { return Between(kind, PageBytes(kind, p)); };
  std::vector<uint8_t> cutShort = page(FkpChpx, {.fcs = {1000, 1010, 1080}, .bxs = {7, 8}});
  cutShort.resize(kPn * kFkpBytes + 100);
  const Case cases[] = {
      {"no runs (a page of zeros)", FkpChpx, kPn, Between(FkpChpx, std::vector<uint8_t>(kFkpBytes, 0))},
      {"a page of 0xFF", FkpPapx, kPn, Between(FkpPapx, std::vector<uint8_t>(kFkpBytes, 0xFF))},
      {"more runs than a paragraph page holds", FkpPapx, kPn,
       page(FkpPapx, {.fcs = {1000, 1010}, .bxs = {5}, .crun = static_cast<uint8_t>(kMaxRunsPapx + 1)})},
      {"a first FC before the bin's", FkpChpx, kPn, page(FkpChpx, {.fcs = {990, 1010, 1080}, .bxs = {7, 8}})},
      {"a first FC past the bin's end", FkpChpx, kPn, page(FkpChpx, {.fcs = {1090, 1095, 1100}, .bxs = {7, 8}})},
      {"a last FC past the bin's", FkpChpx, kPn, page(FkpChpx, {.fcs = {1000, 1010, 1090}, .bxs = {7, 8}})},
      {"FCs that fall", FkpChpx, kPn, page(FkpChpx, {.fcs = {1000, 1050, 1020, 1080}, .bxs = {7, 8, 9}})},
      {"an FC that does not rise", FkpPapx, kPn, page(FkpPapx, {.fcs = {1000, 1030, 1030, 1080}, .bxs = {7, 8, 9}})},
      // Two runs: the FCs take 12 bytes, so word offset 5 (byte 10) lies among them.
      {"an exception among the FCs", FkpChpx, kPn, page(FkpChpx, {.fcs = {1000, 1010, 1080}, .bxs = {100, 5}})},
      // Two paragraph runs: FCs and BX entries take 12 + 26 bytes, so byte 36 lies among them.
      {"an exception among the BX entries", FkpPapx, kPn, page(FkpPapx, {.fcs = {1000, 1010, 1080}, .bxs = {100, 18}})},
      {"a page cut short", FkpChpx, kPn, cutShort},
      {"a page past 4 GB", FkpChpx, 0x00800000, Between(FkpChpx, {})},
      {"page 0, which holds the header", FkpChpx, 0, Between(FkpChpx, {})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DamagedBins bins(c.kind, c.pn, c.document);
    bins.Load(900);
    ASSERT_EQ(CursorOf(bins.cache), (Cursor{kDamagedFirst, 0, 1}));

    // The stretch the damaged page covers is one run with no exception, which ends where the
    // bin does.
    bins.Load(kDamagedFirst + 10);
    EXPECT_EQ(bins.cache.fSubstitute, 1);
    EXPECT_EQ(bins.cache.pnLoaded, c.pn);
    EXPECT_EQ(CursorOf(bins.cache), (Cursor{kDamagedLim, 0, 1}));
    EXPECT_EQ(bins.cache.fcFirst, kDamagedFirst);
    EXPECT_EQ(bins.cache.fcLast, kDamagedLim);
    EXPECT_EQ(bins.raw.damageReports, 1);
    EXPECT_EQ(bins.raw.damageSites, std::vector<DamageSite>{DamageFkpPage});

    // Stepping off it leads to the next bin's page, read as if nothing had happened.
    StepRun(&bins.cache);
    bins.Load(RunFcLim(&bins.cache));
    EXPECT_EQ(bins.cache.fSubstitute, 0);
    EXPECT_EQ(bins.cache.pnLoaded, kPnAfter);
    EXPECT_EQ(CursorOf(bins.cache), (Cursor{1100, 0, 2}));

    // Loaded again, by this cache or another story's, the page is not reported again.
    bins.cache.wanted = bins.damaged;
    bins.Load(kDamagedFirst);
    W97FkpCache other = CacheWanting(c.kind, bins.damaged);
    load_fkp(&other, kDamagedLim - 1, bins.Bins(), bins.fcPlus4, bins.raw.proc);
    EXPECT_EQ(CursorOf(other), (Cursor{kDamagedLim, 0, 1}));
    EXPECT_EQ(bins.raw.damageReports, 1);
    EXPECT_EQ(bins.raw.damageSites, std::vector<DamageSite>{DamageFkpPage});
  }
}

TEST(DamagedPage, PagesFullToTheirKindsLimitAreSound) {
  for (const FkpKind kind : {FkpChpx, FkpPapx}) {
    SCOPED_TRACE(int{kind});
    const uint32_t crun = kind == FkpChpx ? kMaxRunsChpx : kMaxRunsPapx;
    Page page;
    for (uint32_t i = 0; i <= crun; ++i) page.fcs.push_back(1000 + 2 * i);
    // The exceptions lie after the arrays, whose end is at most byte 510.
    for (uint32_t i = 0; i < crun; ++i) page.bxs.push_back(255);
    RawInstance raw;
    raw.SetWordDocument(WordDocument(kind, {{kPn, page}}));
    W97FkpCache cache = CacheWanting(kind, {kPn, 1000, 1000 + 2 * crun});
    load_fkp(&cache, 1000 + 2 * crun - 1, &raw.doc().bteChpx, 0, raw.proc);
    EXPECT_EQ(cache.crun, crun);
    EXPECT_EQ(cache.fSubstitute, 0);
    EXPECT_EQ(CursorOf(cache), (Cursor{1000 + 2 * crun, 255, 1}));
    EXPECT_EQ(raw.damageReports, 0);
  }
}

TEST(DamagedPage, EachIsReportedOnceWhateverTheirNumber) {
  // More damaged pages than the document remembers: the ones beyond are not reported, so that
  // none is reported twice.
  constexpr uint32_t kPages = kDamagesKept + 8;
  std::vector<uint32_t> fcs, pns;
  for (uint32_t i = 0; i <= kPages; ++i) fcs.push_back(1000 + 10 * i);
  for (uint32_t i = 0; i < kPages; ++i) pns.push_back(10 + i);
  RawInstance raw;
  Bytes table;
  const uint32_t fcPlus4 = AppendBinTable(table, &raw.doc().bteChpx, fcs, pns);
  raw.SetTableStream(table.data());
  raw.SetWordDocument(std::vector<uint8_t>((10 + kPages) * kFkpBytes, 0));
  for (int round = 0; round < 2; ++round) {
    for (uint32_t i = 0; i < kPages; ++i) {
      W97FkpCache cache = CacheWanting(FkpChpx, prop_finder(&raw.doc().bteChpx, fcPlus4, fcs[i], raw.proc));
      load_fkp(&cache, fcs[i], &raw.doc().bteChpx, fcPlus4, raw.proc);
      EXPECT_EQ(CursorOf(cache), (Cursor{fcs[i + 1], 0, 1}));
    }
    EXPECT_EQ(raw.damageReports, static_cast<int>(kDamagesKept));
    EXPECT_EQ(raw.damageSites, std::vector<DamageSite>(kDamagesKept, DamageFkpPage));
  }
}

// ---- The current character and the character finder ----

TEST(CurrentFc, ComesFromThePiecesPositionAndEncoding) {
  struct Case {
    const char* what;
    uint32_t rawFc;
    uint8_t fUnicode;
    uint32_t cpPiece, cpBuf, ichRead;
    uint32_t fc;
  };
  const Case cases[] = {
      {"16-bit text", 0x600, 1, 0, 0, 5, 0x60A},
      {"8-bit text", 0x40000C00, 0, 0, 0, 5, 0x605},
      {"a piece that starts later in the story", 0x40000C00, 0, 100, 96, 9, 0x605},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RawInstance raw;
    raw.story->iPcdCur = 1;
    raw.story->rgFc[1] = c.rawFc;
    raw.story->rgCp[1] = c.cpPiece;
    raw.story->fUnicode = c.fUnicode;
    raw.story->cpBuf = c.cpBuf;
    raw.story->ichRead = static_cast<uint16_t>(c.ichRead);
    EXPECT_EQ(CurrentFc(raw.proc), c.fc);
  }
}

TEST(CharacterFinder, LoadsThePageOfTheCurrentCharacter) {
  RawInstance raw;
  Bytes table;
  raw.doc().fcPlcfBteChpx = AppendBinTable(table, &raw.doc().bteChpx, {0x600, 0x700}, {2});
  raw.SetTableStream(table.data());
  raw.SetWordDocument(WordDocument(FkpChpx, {{2, {.fcs = {0x600, 0x610, 0x620, 0x700}, .bxs = {10, 20, 30}}}}));
  raw.story->rgFc[0] = 0x40000C00;  // 8-bit text at 0x600
  raw.story->ichRead = 20;
  character_prop_finder(raw.proc);
  const W97FkpCache& cache = raw.story->fkpChpx;
  EXPECT_EQ(cache.kind, FkpChpx);
  EXPECT_EQ(cache.pnLoaded, 2u);
  EXPECT_EQ(CursorOf(cache), (Cursor{0x620, 20, 2}));
}

TEST(CharacterFinder, ATableOfZeroFcsMeansNoPage) {
  RawInstance raw;
  Bytes table;
  raw.doc().fcPlcfBteChpx = AppendBinTable(table, &raw.doc().bteChpx, {0, 0}, {2});
  raw.SetTableStream(table.data());
  raw.SetWordDocument(WordDocument(FkpChpx, {{2, {.fcs = {0x600, 0x700}, .bxs = {1}}}}));
  raw.story->rgFc[0] = 0x600;
  character_prop_finder(raw.proc);
  EXPECT_EQ(raw.story->fkpChpx.wanted, (W97Bin{0, 0, 0}));
  EXPECT_EQ(raw.story->fkpChpx.crun, 0);
  EXPECT_EQ(CursorOf(raw.story->fkpChpx), (Cursor{0, 0, 0}));
  EXPECT_EQ(raw.damageReports, 0);
}

// ---- The paragraph and section finders ----

constexpr uint32_t kPieces = 120;
constexpr uint32_t kPapxPn = 5;

class PieceFinders : public testing::Test {
 protected:
  // The paragraph that starts at the first piece ends with its mark as the last character of
  // piece markPiece; one page and one bin cover every piece.
  void Document(uint32_t cPcd, uint32_t iPcdLast, std::optional<uint32_t> markPiece) {
    *raw_.story = W97Story{};
    Bytes table;
    AppendPieceTable(table, cPcd, raw_.proc);
    const uint32_t fcPagesEnd = PieceFc(kPieces + 100);
    raw_.doc().fcPlcfBtePapx = AppendBinTable(table, &raw_.doc().btePapx, {kPieceFc, fcPagesEnd}, {kPapxPn});
    raw_.SetTableStream(table.data());
    const uint32_t fcMarkEnd = markPiece ? PieceEndFc(*markPiece) : PieceFc(kPieces + 50);
    raw_.SetWordDocument(
        WordDocument(FkpPapx, {{kPapxPn, {.fcs = {kPieceFc, fcMarkEnd, fcPagesEnd}, .bxs = {80, 90}}}}));
    LoadPieceWindow(raw_.story, 0, iPcdLast, cPcd);
  }

  RawInstance raw_;
};

TEST_F(PieceFinders, TheParagraphsModifierIsThatOfThePieceHoldingItsMark) {
  // Pieces 0 to 30 come from the story's window, later ones from the piece table 31 at a time:
  // 31 to 61, 62 to 92, 93 on.
  for (uint32_t markPiece : {0u, 2u, 30u, 31u, 61u, 62u, 93u, 119u}) {
    SCOPED_TRACE(markPiece);
    Document(kPieces, kPieces - 1, markPiece);
    paragraph_prop_finder(raw_.proc);
    EXPECT_EQ(raw_.story->prmCur, PiecePrm(markPiece));
    // The paragraph cursor is on the run that ends just after the mark.
    EXPECT_EQ(CursorOf(raw_.story->fkpPapx), (Cursor{PieceEndFc(markPiece), 80, 2}));
    EXPECT_EQ(raw_.damageReports, 0);
  }
}

TEST_F(PieceFinders, TheParagraphWalkEndsAtTheDocumentsLastPiece) {
  for (uint32_t cPcd : {1u, 40u, kPieces}) {
    SCOPED_TRACE(cPcd);
    Document(cPcd, cPcd - 1, std::nullopt);
    paragraph_prop_finder(raw_.proc);
    EXPECT_EQ(raw_.story->prmCur, PiecePrm(cPcd - 1));
  }
}

TEST_F(PieceFinders, TheSectionsModifierIsThatOfThePieceHoldingItsLastCharacter) {
  struct Case {
    uint32_t iPcdLast, cp;
    uint16_t prm;
  };
  const Case cases[] = {
      {kPieces - 1, 5, PiecePrm(0)},
      {kPieces - 1, 10, PiecePrm(0)},  // the character before CP 10 is the first piece's last
      {kPieces - 1, 11, PiecePrm(1)},
      {kPieces - 1, 405, PiecePrm(40)},  // beyond the story's window
      {50, 505, PiecePrm(50)},           // inside the story's last piece, which the next story shares
      {50, 600, PiecePrm(kPieces - 1)},  // past the story: the document's last piece
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "iPcdLast " << c.iPcdLast << " cp " << c.cp);
    Document(kPieces, c.iPcdLast, std::nullopt);
    const W97Story before = *raw_.story;
    EXPECT_EQ(section_prop_finder(c.cp, raw_.proc), c.prm);
    // The story's own window is not moved.
    EXPECT_EQ(raw_.story->iPcdBase, before.iPcdBase);
    EXPECT_EQ(raw_.story->iPcdCur, before.iPcdCur);
    EXPECT_EQ(raw_.story->rgPrm[kPieceWindow - 1], before.rgPrm[kPieceWindow - 1]);
  }
}

}  // namespace
