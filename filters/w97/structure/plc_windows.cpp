// The loaders of the position-table windows. Each refill is one seek and a sequential read per
// array; the counts and table positions come from the document header, so every count is bounded
// before it is used, and no loader stores more than kWindowSlots values in an array.
#include "structure/plc_windows.h"

#include <algorithm>
#include <array>

#include "frame/char_stream.h"
#include "frame/proc.h"
#include "structure/plc_layout.h"

namespace {

// The data items of the tables whose items the windows read.
constexpr uint32_t kCbFld = 2;  // ch byte, then flt byte
constexpr uint32_t kCbFrd = 2;  // a footnote or endnote reference's FRD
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

// Moves iBase past the entries whose CP + 1 lies below cp, reading the CPs in sequence. The sum is
// taken without wrapping: a CP of 0xFFFFFFFF, which is also what a read past the stream's end
// gives, is never below cp, so a table cut short stops the walk instead of running it to cEntries.
void SkipEntriesBefore(uint32_t* iBase, const PlcLayout& plc, uint32_t cp, W97Proc* proc) {
  if (*iBase >= plc.cEntries) return;
  SeekTable(PlcCpPosition(plc, *iBase), proc);
  while (*iBase < plc.cEntries && uint64_t{ReadU32(proc)} + 1 < cp) ++*iBase;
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
  SkipEntriesBefore(&w->iBase, plc, cp, proc);
  const uint32_t n = EntriesToLoad(w->iBase, w->cEntries);
  if (n == 0) return;
  SeekTable(PlcCpPosition(plc, w->iBase), proc);
  for (uint32_t k = 0; k < n; ++k) w->rgCp[k] = PositionAfter(ReadU32(proc));
  SeekTable(PlcItemPosition(plc, w->iBase), proc);
  // Read little-endian, the FLD's ch byte lands in the low byte and flt in the high byte.
  for (uint32_t k = 0; k < n; ++k) w->rgFld[k] = ReadU16(proc);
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
