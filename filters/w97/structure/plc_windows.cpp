// The loaders of the position-table windows. Each refill is one seek and a sequential read per
// array; the counts and table positions come from the document header, so every count is bounded
// before it is used, and no loader stores more than kWindowSlots values in an array.
#include "structure/plc_windows.h"

#include <algorithm>
#include <array>

#include "base/byte_cursor.h"
#include "base/char_stream.h"
#include "base/proc.h"
#include "structure/plc_layout.h"

namespace {

// The data items of the tables whose items the windows read.
constexpr uint32_t kCbFld = 2;  // ch byte, then flt byte
// An FSPA: spid, xaLeft, yaTop, xaRight, yaBottom, the flags word and cTxbx.
constexpr uint32_t kCbFspa = 5 * sizeof(uint32_t) + sizeof(uint16_t) + sizeof(uint32_t);
// An FTXBXS holds the text box's shape id (lid) between bytes that the reader does not use.
constexpr uint32_t kFtxbxsBeforeLid = 14;
constexpr uint32_t kFtxbxsAfterLid = 4;
constexpr uint32_t kCbFtxbxs = kFtxbxsBeforeLid + sizeof(uint32_t) + kFtxbxsAfterLid;

W97CharStream* Table(W97Proc* proc) { return proc->doc.hTableStream; }

uint32_t ReadU32(W97Proc* proc) { return fGetLong(Table(proc), proc); }
uint16_t ReadU16(W97Proc* proc) { return fGetWord(Table(proc), proc); }
int32_t ReadS32(W97Proc* proc) { return static_cast<int32_t>(ReadU32(proc)); }

void SkipBytes(uint32_t cb, W97Proc* proc) {
  for (uint32_t i = 0; i < cb; ++i) ReadByte(Table(proc));
}

// The entries a window loads from absolute entry first of a table of cEntries entries: up to
// kWindowEntries, the table's closing CP counting as one near its end (cEntries - first + 1), and
// none once first is past the closing CP. Written so that no count wraps.
uint32_t EntriesToLoad(uint32_t first, uint32_t cEntries) {
  if (first > cEntries) return 0;
  const uint32_t entriesAfterFirst = cEntries - first;
  return entriesAfterFirst >= kWindowEntries ? kWindowEntries : entriesAfterFirst + 1;
}

// The window moves on past the entries its consumer has used.
void MoveBaseToCurrent(uint32_t* iBase, uint32_t* iCur) {
  *iBase = *iCur > UINT32_MAX - *iBase ? UINT32_MAX : *iBase + *iCur;
  *iCur = 0;
}

// Moves iBase past the entries whose CP + 1 lies below cp, reading the CPs in sequence; the
// largest CP + 1 passed over (0 for none). The sum is taken without wrapping: a CP of 0xFFFFFFFF,
// which is also what a read past the stream's end gives, is never below cp, so a table cut short
// stops the walk instead of running it to cEntries.
uint32_t SkipEntriesBefore(uint32_t* iBase, const PlcLayout& plc, uint32_t cp, W97Proc* proc) {
  uint32_t cpPassedMax = 0;
  if (*iBase >= plc.cEntries) return cpPassedMax;
  SeekTable(PlcCpPosition(plc, *iBase), proc);
  while (*iBase < plc.cEntries) {
    const uint64_t cpAfter = uint64_t{ReadU32(proc)} + 1;
    if (cpAfter >= cp) break;
    cpPassedMax = std::max(cpPassedMax, static_cast<uint32_t>(cpAfter));
    ++*iBase;
  }
  return cpPassedMax;
}

// The field skip, which the text boxes start again from entry 0 at every box. What the skips
// have passed from the table's first entry on is kept: a skip that starts within those entries
// towards a position beyond all of them goes on after them, and finds the entry a walk from
// its start would find, however the table is ordered. A skip from entry 0 to a position that
// some passed entry is not below (a box before the one read last) walks again from there.
void SkipFieldsBefore(W97FldWindow* w, const PlcLayout& plc, uint32_t cp, W97Proc* proc) {
  const bool fBeyondPassed = w->iBase <= w->iPassed && w->cpPassedMax < cp;
  const bool fFromFirst = w->iBase == 0;
  if (fBeyondPassed) w->iBase = w->iPassed;
  const uint32_t cpPassedMax = SkipEntriesBefore(&w->iBase, plc, cp, proc);
  if (fBeyondPassed) {
    w->cpPassedMax = std::max(w->cpPassedMax, cpPassedMax);
  } else if (fFromFirst) {
    w->cpPassedMax = cpPassedMax;
  } else {
    return;
  }
  w->iPassed = w->iBase;
}

// CP[first] .. CP[first + n] of a text table, n at most kWindowEntries.
std::array<uint32_t, kWindowSlots> ReadTextCps(const PlcLayout& txt, uint32_t first, uint32_t n, W97Proc* proc) {
  std::array<uint32_t, kWindowSlots> cps{};
  SeekTable(PlcCpPosition(txt, first), proc);
  for (uint32_t k = 0; k <= n; ++k) cps[k] = ReadU32(proc);
  return cps;
}

// The text length of each of the n entries, and in rgLen[n] the CP that ends the last of them.
void StoreTextLengths(const std::array<uint32_t, kWindowSlots>& cps, uint32_t n, uint32_t (&rgLen)[kWindowSlots]) {
  for (uint32_t k = 0; k < n; ++k) rgLen[k] = CpsBetween(cps[k], cps[k + 1]);
  rgLen[n] = cps[n];
}

// The position just after a field character, where the read loop's limit lies. A CP of
// 0xFFFFFFFF (also what a read past the table's end gives) stays a limit that is never reached.
uint32_t PositionAfter(uint32_t cp) { return cp == UINT32_MAX ? cp : cp + 1; }

// The FLDs of n fields from absolute entry first on, read straight from the stream. In a long
// table they lie far from the CPs: read through the stream's buffer, every window would refill it
// twice, once for its FLDs and once more for the next window's CPs. Bytes past the end of the
// stream read as 0xFF, as they do through the buffer.
void ReadFlds(const PlcLayout& plc, uint32_t first, uint32_t n, uint16_t (&rgFld)[kWindowSlots], W97Proc* proc) {
  constexpr uint8_t kPastEndByte = 0xFF;
  std::array<uint8_t, kCbFld * kWindowSlots> bytes;
  bytes.fill(kPastEndByte);
  const uint64_t position = PlcItemPosition(plc, first);
  if (position <= UINT32_MAX) W6ReadBlock(Table(proc), static_cast<uint32_t>(position), bytes.data(), kCbFld * n);
  ByteCursor in{bytes};
  // Read little-endian, the FLD's ch byte lands in the low byte and flt in the high byte.
  for (uint32_t k = 0; k < n; ++k) rgFld[k] = in.u16();
}

void ReadFspas(W97SpaWindow* w, uint32_t n, W97Proc* proc) {
  for (uint32_t k = 0; k < n; ++k) {
    w->rgSpid[k] = ReadU32(proc);
    w->rgXaLeft[k] = ReadS32(proc);
    w->rgYaTop[k] = ReadS32(proc);
    w->rgXaRight[k] = ReadS32(proc);
    w->rgYaBottom[k] = ReadS32(proc);
    w->rgGrf[k] = ReadU16(proc);
    ReadU32(proc);  // cTxbx: the text-box window counts the text boxes itself
  }
}

}  // namespace

void bmk_handler(W97BkmkWindow* w, W97Proc* proc) {
  MoveBaseToCurrent(&w->iBase, &w->iCur);
  const uint32_t n = EntriesToLoad(w->iBase, w->cEntries);
  if (n == 0) return;
  SeekTable(PlcCpPosition({.fcPlc = w->fcPlc, .cEntries = w->cEntries, .cbItem = 0}, w->iBase), proc);
  for (uint32_t k = 0; k < n; ++k) w->rgCp[k] = ReadU32(proc);
}

void fld_handler(W97FldWindow* w, uint32_t cp, W97Proc* proc) {
  MoveBaseToCurrent(&w->iBase, &w->iCur);
  const PlcLayout plc{.fcPlc = w->fcPlc, .cEntries = w->cEntries, .cbItem = kCbFld};
  SkipFieldsBefore(w, plc, cp, proc);
  const uint32_t n = EntriesToLoad(w->iBase, w->cEntries);
  if (n == 0) return;
  SeekTable(PlcCpPosition(plc, w->iBase), proc);
  for (uint32_t k = 0; k < n; ++k) w->rgCp[k] = PositionAfter(ReadU32(proc));
  ReadFlds(plc, w->iBase, n, w->rgFld, proc);
}

void spa_handler(W97SpaWindow* w, uint32_t cp, W97Proc* proc) {
  MoveBaseToCurrent(&w->iBase, &w->iCur);
  const PlcLayout plc{.fcPlc = w->fcPlc, .cEntries = w->cEntries, .cbItem = kCbFspa};
  SkipEntriesBefore(&w->iBase, plc, cp, proc);
  const uint32_t n = EntriesToLoad(w->iBase, w->cEntries);
  if (n == 0) return;
  SeekTable(PlcCpPosition(plc, w->iBase), proc);
  for (uint32_t k = 0; k < n; ++k) w->rgCp[k] = ReadU32(proc);
  SeekTable(PlcItemPosition(plc, w->iBase), proc);
  ReadFspas(w, n, proc);
}

void subdoc_handler(W97SubdocWindow* w, uint32_t first, uint32_t count, W97Proc* proc) {
  w->iCur = 0;
  const uint32_t n = EntriesToLoad(first, count);
  if (n == 0) return;
  if (w->grfRef != RefNone) {
    const PlcLayout ref{.fcPlc = w->fcRef, .cEntries = w->cEntries, .cbItem = kCbFrd};
    SeekTable(PlcCpPosition(ref, first), proc);
    for (uint32_t k = 0; k < n; ++k) w->rgRef[k] = ReadU32(proc);
    if (w->grfRef & kRefFrd) {
      SeekTable(PlcItemPosition(ref, first), proc);
      for (uint32_t k = 0; k < n; ++k) w->rgRefData[k] = ReadU16(proc);
    }
  }
  const PlcLayout txt{.fcPlc = w->fcTxt, .cEntries = w->cEntries, .cbItem = 0};
  StoreTextLengths(ReadTextCps(txt, first, n, proc), n, w->rgLen);
}

void txbx_handler(W97SubdocWindow* w, W97Proc* proc) {
  MoveBaseToCurrent(&w->iBase, &w->iCur);
  if (w->iBase > w->cEntries) w->iBase = 0;
  const uint32_t n = EntriesToLoad(w->iBase, w->cEntries);
  const PlcLayout txt{.fcPlc = w->fcTxt, .cEntries = w->cEntries, .cbItem = kCbFtxbxs};
  const std::array<uint32_t, kWindowSlots> cps = ReadTextCps(txt, w->iBase, n, proc);
  std::copy_n(cps.begin(), n + 1, w->rgCp);
  StoreTextLengths(cps, n, w->rgLen);
  SeekTable(PlcItemPosition(txt, w->iBase), proc);
  for (uint32_t k = 0; k < n; ++k) {
    SkipBytes(kFtxbxsBeforeLid, proc);
    w->rgRef[k] = ReadU32(proc);
    SkipBytes(kFtxbxsAfterLid, proc);
  }
}
