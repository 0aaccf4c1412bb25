// The formatting-page cache of a story and its windows onto the bin tables. Character and
// paragraph formatting lives in 512-byte formatting pages (FKPs) of "WordDocument", found through
// the two bin tables (PlcfBteChpx, PlcfBtePapx) of the table stream.
#pragma once

#include <cstdint>

inline constexpr uint32_t kFkpBytes = 512;
inline constexpr uint32_t kBinWindow = 84;

// The step from one run's BX entry to the next: a character page has one byte, a paragraph page
// a byte and the 12-byte paragraph height.
enum FkpKind : uint8_t { FkpChpx = 1, FkpPapx = 13 };

// A page is u32 rgfc[crun + 1], crun BX entries, and crun in its last byte.
inline constexpr uint32_t kCbFkpFc = 4;
inline constexpr uint32_t kCbFkpCrun = 1;

// The most runs a page of each kind can hold.
inline constexpr uint32_t kMaxRunsChpx = (kFkpBytes - kCbFkpFc - kCbFkpCrun) / (kCbFkpFc + FkpChpx);
inline constexpr uint32_t kMaxRunsPapx = (kFkpBytes - kCbFkpFc - kCbFkpCrun) / (kCbFkpFc + FkpPapx);

// A bin of a bin table: the page that holds the runs of the FCs from fcFirst up to fcLim. Page 0
// holds the document's header, never runs: {0, 0, 0} is the answer when no bin holds a position.
struct W97Bin {
  uint32_t pn;
  uint32_t fcFirst;
  uint32_t fcLim;
  bool operator==(const W97Bin&) const = default;
};

// One loaded page and the cursor on its current run. The cursor is kept as a run index, so that
// a copy of the cache (the table look-ahead reads on one) stays on its own page. A loaded page's
// runs cover its bin's range exactly, from rgfc[0] to rgfc[crun]; a page that cannot be what its
// bin says is held as its substitute, the bin's range as one run without an exception.
struct W97FkpCache {
  W97Bin wanted;        // the bin whose page the next load is to bring in
  uint32_t pnLoaded;    // the page held, or substituted; 0 without runs when no bin was found
  uint8_t bxApplied;    // kBxNone forces the next application
  uint8_t cRunLeft;     // runs from the current one to the last, the current one included
  uint8_t crun;         // runs of the loaded page; 0 when no page is held
  uint8_t kind;         // FkpKind
  uint8_t fSubstitute;  // the page was damaged: its bin's range is one run of the style's formatting
  uint32_t iRun;        // the current run: it ends at rgfc[iRun + 1]
  uint32_t fcFirst;
  uint32_t fcLast;
  uint8_t page[kFkpBytes];  // as read; the FCs are taken from rgfc
  uint32_t rgfc[kMaxRunsChpx + 1];
};

// The damages that a document remembers having reported, so that each is reported once however
// often its stories come back to it. A page numbered kMissingPrcDamage could not be read at all
// (its offset passes what a 32-bit read reaches), so the key cannot name a page that is sound.
inline constexpr uint32_t kDamagesKept = 32;
inline constexpr uint32_t kMissingPrcDamage = UINT32_MAX;
static_assert(kDamagesKept < UINT8_MAX, "a reading's count of reports fits its byte");

inline constexpr uint8_t kBxNone = 255;

struct W97BteWindow {
  uint32_t cBte;
  uint32_t iBinFirst;
  uint32_t cBinCached;
  uint32_t rgfc[kBinWindow + 1];  // FC[iBinFirst + k]
  uint32_t rgpn[kBinWindow + 1];  // rgpn[k]: the page of the bin that ends at rgfc[k]
};

// A piece beyond the story's window, read ahead by paragraph_prop_finder.
struct W97PcdAhead {
  uint32_t fc;
  uint32_t cp;
  uint16_t prm;
};
inline constexpr uint32_t kPcdAhead = 32;
