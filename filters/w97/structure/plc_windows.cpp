// The loaders of the position-table windows. Each refill is one seek and a sequential read per
// array; the counts and table positions come from the document header, so every count is bounded
// before it is used, and no loader stores more than kWindowSlots values in an array.
#include "structure/plc_windows.h"

#include <algorithm>
#include <array>
#include <span>

#include "base/byte_cursor.h"
#include "base/char_stream.h"
#include "base/proc.h"
#include "base/record_bytes.h"
#include "structure/plc_layout.h"

namespace {

// The data items of the tables whose items the windows read.
constexpr uint32_t kCbFld = 2;  // ch byte, then flt byte
// An FSPA: spid, xaLeft, yaTop, xaRight, yaBottom, the flags word and cTxbx, which the text-box
// window does not need: it counts the text boxes itself.
enum FspaField : uint32_t {
  IbFspaSpid = 0,
  IbFspaXaLeft = 4,
  IbFspaYaTop = 8,
  IbFspaXaRight = 12,
  IbFspaYaBottom = 16,
  IbFspaGrf = 20,
  IbFspaCTxbx = 22,
};
constexpr uint32_t kCbFspa = IbFspaCTxbx + sizeof(uint32_t);
// An FTXBXS holds the text box's shape id (lid) between bytes that the reader does not use.
enum FtxbxsField : uint32_t {
  IbFtxbxsLid = 14,
};
constexpr uint32_t kFtxbxsAfterLid = 4;
constexpr uint32_t kCbFtxbxs = IbFtxbxsLid + sizeof(uint32_t) + kFtxbxsAfterLid;

// The bytes of count data items of cbItem bytes each, count at most kWindowSlots.
template <uint32_t cbItem>
struct ItemBytes {
  std::array<uint8_t, cbItem * kWindowSlots> bytes;
  uint32_t count;

  std::span<const uint8_t> all() const { return std::span(bytes).first(cbItem * count); }
  RecordBytes item(uint32_t k) const { return RecordBytes{all().subspan(cbItem * k, cbItem)}; }
};

// Data items first .. first + count - 1 of a table, through the stream's buffer.
template <uint32_t cbItem>
ItemBytes<cbItem> ReadItems(const PlcLayout& plc, uint32_t first, uint32_t count, W97Proc* proc) {
  ItemBytes<cbItem> items{.bytes = {}, .count = count < kWindowSlots ? count : kWindowSlots};
  ReadTableBytes(PlcItemPosition(plc, first), std::span(items.bytes).first(cbItem * items.count), proc);
  return items;
}

// CP[first] on into cps, at most kWindowSlots of them.
void ReadCps(const PlcLayout& plc, uint32_t first, std::span<uint32_t> cps, W97Proc* proc) {
  std::array<uint8_t, kCbPlcCp * kWindowSlots> bytes;
  const std::span<uint8_t> read = std::span(bytes).first(kCbPlcCp * std::min<size_t>(cps.size(), kWindowSlots));
  ReadTableBytes(PlcCpPosition(plc, first), read, proc);
  ByteCursor in{read};
  for (uint32_t& cp : cps.first(read.size() / kCbPlcCp)) cp = in.u32();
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
  // A window's worth of CPs at a time; each round passes them all or stops.
  while (*iBase < plc.cEntries) {
    const uint32_t n = std::min(plc.cEntries - *iBase, kWindowSlots);
    std::array<uint32_t, kWindowSlots> cps;
    ReadCps(plc, *iBase, std::span(cps).first(n), proc);
    for (const uint32_t cpEntry : std::span(cps).first(n)) {
      const uint64_t cpAfter = uint64_t{cpEntry} + 1;
      if (cpAfter >= cp) return cpPassedMax;
      cpPassedMax = std::max(cpPassedMax, static_cast<uint32_t>(cpAfter));
      ++*iBase;
    }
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
  ReadCps(txt, first, std::span(cps).first(n + 1), proc);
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
  if (position <= UINT32_MAX)
    W6ReadBlock(proc->doc.hTableStream, static_cast<uint32_t>(position), bytes.data(), kCbFld * n);
  ByteCursor in{bytes};
  // Read little-endian, the FLD's ch byte lands in the low byte and flt in the high byte.
  for (uint32_t k = 0; k < n; ++k) rgFld[k] = in.u16();
}

void ReadFspas(W97SpaWindow* w, const PlcLayout& plc, uint32_t n, W97Proc* proc) {
  const ItemBytes<kCbFspa> fspas = ReadItems<kCbFspa>(plc, w->iBase, n, proc);
  for (uint32_t k = 0; k < fspas.count; ++k) {
    const RecordBytes fspa = fspas.item(k);
    w->rgSpid[k] = fspa.u32(IbFspaSpid);
    w->rgXaLeft[k] = static_cast<int32_t>(fspa.u32(IbFspaXaLeft));
    w->rgYaTop[k] = static_cast<int32_t>(fspa.u32(IbFspaYaTop));
    w->rgXaRight[k] = static_cast<int32_t>(fspa.u32(IbFspaXaRight));
    w->rgYaBottom[k] = static_cast<int32_t>(fspa.u32(IbFspaYaBottom));
    w->rgGrf[k] = fspa.u16(IbFspaGrf);
  }
}

}  // namespace

void bmk_handler(W97BkmkWindow* w, W97Proc* proc) {
  MoveBaseToCurrent(&w->iBase, &w->iCur);
  const uint32_t n = EntriesToLoad(w->iBase, w->cEntries);
  if (n == 0) return;
  const PlcLayout plc{.fcPlc = w->fcPlc, .cEntries = w->cEntries, .cbItem = 0};
  ReadCps(plc, w->iBase, std::span(w->rgCp).first(n), proc);
}

void fld_handler(W97FldWindow* w, uint32_t cp, W97Proc* proc) {
  MoveBaseToCurrent(&w->iBase, &w->iCur);
  const PlcLayout plc{.fcPlc = w->fcPlc, .cEntries = w->cEntries, .cbItem = kCbFld};
  SkipFieldsBefore(w, plc, cp, proc);
  const uint32_t n = EntriesToLoad(w->iBase, w->cEntries);
  if (n == 0) return;
  const std::span<uint32_t> cps = std::span(w->rgCp).first(n);
  ReadCps(plc, w->iBase, cps, proc);
  for (uint32_t& cpField : cps) cpField = PositionAfter(cpField);
  ReadFlds(plc, w->iBase, n, w->rgFld, proc);
}

void spa_handler(W97SpaWindow* w, uint32_t cp, W97Proc* proc) {
  MoveBaseToCurrent(&w->iBase, &w->iCur);
  const PlcLayout plc{.fcPlc = w->fcPlc, .cEntries = w->cEntries, .cbItem = kCbFspa};
  SkipEntriesBefore(&w->iBase, plc, cp, proc);
  const uint32_t n = EntriesToLoad(w->iBase, w->cEntries);
  if (n == 0) return;
  ReadCps(plc, w->iBase, std::span(w->rgCp).first(n), proc);
  ReadFspas(w, plc, n, proc);
}

void subdoc_handler(W97SubdocWindow* w, uint32_t first, uint32_t count, W97Proc* proc) {
  w->iCur = 0;
  const uint32_t n = EntriesToLoad(first, count);
  if (n == 0) return;
  if (w->grfRef != RefNone) {
    const PlcLayout ref{.fcPlc = w->fcRef, .cEntries = w->cEntries, .cbItem = kCbFrd};
    ReadCps(ref, first, std::span(w->rgRef).first(n), proc);
    if (w->grfRef & kRefFrd) {
      const ItemBytes<kCbFrd> frds = ReadItems<kCbFrd>(ref, first, n, proc);
      for (uint32_t k = 0; k < frds.count; ++k) w->rgRefData[k] = frds.item(k).u16(0);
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
  const ItemBytes<kCbFtxbxs> boxes = ReadItems<kCbFtxbxs>(txt, w->iBase, n, proc);
  for (uint32_t k = 0; k < boxes.count; ++k) w->rgRef[k] = boxes.item(k).u32(IbFtxbxsLid);
}
