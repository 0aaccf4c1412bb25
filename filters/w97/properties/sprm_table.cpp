// The table sprms: what each writes in the current story's row record and its cells. A Word 97
// row keeps its properties in the exception of its row-end paragraph, which the reader sends
// whole at the row's end, so these set no change bits. The row's definition and its row-wide
// sprms always apply; the sprms that change single cells only in the row-end paragraph, after
// sprmPFTtp. Cell numbers in operands are cut to what the record holds; deleting and inserting
// cells work on the row's own cells.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "base/byte_cursor.h"
#include "base/proc.h"
#include "base/property_records.h"
#include "base/story.h"
#include "properties/alignment.h"
#include "properties/sprm_codes.h"
#include "properties/sprm_interpreter.h"
#include "properties/sprm_walk.h"

namespace {

// A row-wide sprm that stores its operand in one field of the row record.
struct RowStore {
  uint16_t sprm;
  FieldStore<TAP> put;
};

constexpr auto kRowStores = std::to_array<RowStore>({
    {sprmTDyaRowHeight, Put<&TAP::dyaRowHeight>},
    {sprmTDxaLeft, Put<&TAP::dxaLeft>},
    {sprmTDxaGapHalf, Put<&TAP::dxaGapHalf>},
});

// The operand of a cell sprm: byte 0 the first cell, byte 1 the limit (or a count of cells), and
// in a 4-byte operand the high half a value for each of them.
struct CellOperand {
  uint32_t first;
  uint32_t second;
  uint16_t value;
};

CellOperand CellOperandOf(uint32_t operand) {
  constexpr uint32_t kByteBits = 8;
  constexpr uint32_t kByteMask = 0xFF;
  constexpr uint32_t kValueShift = 16;
  return {operand & kByteMask, (operand >> kByteBits) & kByteMask, static_cast<uint16_t>(operand >> kValueShift)};
}

// The cells or width entries from first up to (not including) limit, within a count.
struct CellRange {
  uint32_t first;
  uint32_t limit;
};

CellRange Within(uint32_t first, uint32_t limit, uint32_t count) {
  return {std::min(first, count), std::min(limit, count)};
}

// The cells of the row, and the entries that the record holds: a cell sprm may name cells past
// the row's last, which the row does not send, but never past the record.
uint32_t CellCount(const TAP& tap) { return std::min<uint32_t>(tap.itcMac, kMaxCells); }
constexpr uint32_t kWidthEntries = kMaxCells + 1;  // the last boundary follows the last cell

// A cell's slot: its width entry and its record.
void MoveCell(TAP& tap, uint32_t from, uint32_t to) {
  tap.rgdxaWidth[to] = tap.rgdxaWidth[from];
  tap.rgtc[to] = tap.rgtc[from];
}

// TC80, a cell as a row definition gives it: flags, two unused bytes, then four borders.
constexpr size_t kTc80Bytes = 20;
constexpr uint32_t kTc80UnusedBytes = 3;  // the flags' second byte and the two after it
enum Tc80Flags : uint8_t {
  Tc80FirstMerged = 0x01,
  Tc80Merged = 0x02,
  Tc80Vertical = 0x04,
  Tc80Backward = 0x08,
  Tc80RotateFont = 0x10,
  Tc80VertMerge = 0x20,
  Tc80VertRestart = 0x40,
};
// A restart is written with the merge bit; the restart bit alone means neither.
constexpr uint8_t kVertMergeBits = Tc80VertMerge | Tc80VertRestart;

void ReadCell(TC& tc, std::span<const uint8_t> tc80) {
  const auto bytes = FixedOperand<kTc80Bytes>(tc80);
  ByteCursor in{bytes};
  const uint8_t rgf = in.u8();
  in.skip(kTc80UnusedBytes);
  if ((rgf & Tc80FirstMerged) != 0) {
    tc.fFirstMerged = 1;
  } else if ((rgf & Tc80Merged) != 0) {
    tc.fMerged = 1;
  }
  if ((rgf & Tc80Vertical) != 0) tc.fVertical = 1;
  if ((rgf & Tc80Backward) != 0) tc.fBackward = 1;
  if ((rgf & Tc80RotateFont) != 0) tc.fRotateFont = 1;
  if ((rgf & kVertMergeBits) == Tc80VertMerge) tc.fVertMerge = 1;
  if ((rgf & kVertMergeBits) == kVertMergeBits) tc.fVertRestart = 1;
  tc.brcTop = in.u32();
  tc.brcLeft = in.u32();
  tc.brcBottom = in.u32();
  tc.brcRight = in.u32();
}

// Cell boundaries: entry 0 is the row's left position, each later one gives the width of the cell
// before it, and the last stays in the entry after the last cell.
void ReadBoundaries(TAP& tap, uint32_t itcMac, ByteCursor* in) {
  int16_t previous = 0;
  for (uint32_t i = 0; i <= itcMac && in->remaining() > 1; ++i) {
    const int16_t boundary = in->s16();
    if (i <= kMaxCells) {
      tap.rgdxaWidth[i] = boundary;
      if (i == 0) {
        tap.dxaLeft = boundary;
      } else {
        tap.rgdxaWidth[i - 1] = static_cast<int16_t>(boundary - previous);
      }
    }
    previous = boundary;
  }
}

// A row of more cells than the record holds is cut to its first kMaxCells; the operand stops the
// filling where its bytes end, and the rest stays cleared.
void DefineRow(TAP& tap, std::span<const uint8_t> operand) {
  ByteCursor in{operand};
  const uint8_t itcMac = in.u8();
  tap.itcMac = std::min<uint16_t>(itcMac, kMaxCells);
  for (TC& tc : tap.rgtc) tc = TC{};
  ReadBoundaries(tap, itcMac, &in);
  for (uint32_t i = 0; i <= itcMac && in.remaining() > 1; ++i) {
    const std::span<const uint8_t> tc80 = in.take(kTc80Bytes);
    if (i < kMaxCells) ReadCell(tap.rgtc[i], tc80);
  }
}

void SetRowBorders(TAP& tap, std::span<const uint8_t> bytes) {
  const auto operand = FixedOperand<4 * TableBorderCount>(bytes);
  ByteCursor in{operand};
  for (uint32_t& brc : tap.rgbrcTable) brc = in.u32();
}

// Word 97's shading words reach the first 32 cells; the row then takes them, not a list.
constexpr uint32_t kShd80Cells = 32;

void DefineShading80(W97Story& story, const SprmWalk* walk, W97Proc* proc) {
  FreeRowShading(&story.tap, proc);
  story.pap.fShdList = 0;
  if (story.pap.fTtp == 0) return;
  ByteCursor in{walk->bytes};
  const uint32_t cells = std::min<uint32_t>(walk->operand / 2, kShd80Cells);
  for (uint32_t i = 0; i < cells; ++i) story.tap.rgtc[i].shd = in.u16();
}

// The shading list in the newer form: one 10-byte record a cell, kept as the operand gives it
// for the cell output. Without memory the row goes without the list.
constexpr uint32_t kShdBytes = 10;

void DefineShading(W97Story& story, const SprmWalk* walk, W97Proc* proc) {
  TAP& tap = story.tap;
  FreeRowShading(&tap, proc);
  story.pap.fShdList = 0;
  const uint32_t cb = walk->operand;
  if (cb == 0) return;
  // Bytes that the property list cut off read as 0.
  auto* list = static_cast<uint8_t*>(calloc(cb, 1));
  if (list == nullptr) return;
  if (!walk->bytes.empty()) memcpy(list, walk->bytes.data(), walk->bytes.size());
  tap.pShdAlloc = list;
  tap.pShd = list;
  tap.cShd = cb / kShdBytes;
  story.pap.fShdList = 1;
}

bool ApplyRowSprm(W97Story& story, const SprmWalk* walk, W97Proc* proc) {
  TAP& tap = story.tap;
  if (const RowStore* store = FindSprm<kRowStores>(walk->sprm)) {
    store->put(tap, walk->operand);
    return true;
  }
  switch (walk->sprm) {
    case sprmTJc90: tap.jc = jcToHostAlign[walk->operand & kJcMask]; return true;
    case sprmTDefTable:
    case sprmTDefTable10: DefineRow(tap, walk->bytes); return true;
    case sprmTTableBorders80: SetRowBorders(tap, walk->bytes); return true;
    case sprmTDefTableShd80: DefineShading80(story, walk, proc); return true;
    case sprmTDefTableShd: DefineShading(story, walk, proc); return true;
    case sprmTTextFlow:  // the cells' text flow comes with the row definition
      return true;
    default: return false;
  }
}

// The first cell to delete, then the first cell kept. A limit past the row deletes to its end
// (the row's other cells stay); a range that names no cell of the row deletes nothing.
void DeleteCells(TAP& tap, uint16_t operand) {
  const CellOperand cells = CellOperandOf(operand);
  const uint32_t count = CellCount(tap);
  const CellRange range = Within(cells.first, cells.second, count);
  if (range.first >= range.limit) return;
  for (uint32_t j = 0; range.limit + j < count; ++j) MoveCell(tap, range.limit + j, range.first + j);
  tap.itcMac = static_cast<uint16_t>(count - (range.limit - range.first));
}

// The first new cell, how many, and their width. The new cells keep what the move left in their
// records; cells pushed past the record are lost.
void InsertCells(TAP& tap, uint32_t operand) {
  const CellOperand cells = CellOperandOf(operand);
  const uint32_t count = CellCount(tap);
  if (cells.first > count) return;
  const uint32_t grown = std::min<uint32_t>(count + cells.second, kMaxCells);
  for (uint32_t i = grown; i-- > cells.first + 1;) {
    if (i >= cells.second) MoveCell(tap, i - cells.second, i);
  }
  const CellRange inserted = Within(cells.first, cells.first + cells.second, kMaxCells);
  for (uint32_t i = inserted.first; i < inserted.limit; ++i) tap.rgdxaWidth[i] = static_cast<int16_t>(cells.value);
  tap.itcMac = static_cast<uint16_t>(grown);
}

// The first cell is marked even when the range holds no other.
void MergeCells(TAP& tap, uint16_t operand) {
  const CellOperand cells = CellOperandOf(operand);
  if (cells.first < kMaxCells) tap.rgtc[cells.first].fFirstMerged = 1;
  const CellRange range = Within(cells.first + 1, cells.second, kMaxCells);
  for (uint32_t i = range.first; i < range.limit; ++i) tap.rgtc[i].fMerged = 1;
}

void SplitCells(TAP& tap, uint16_t operand) {
  const CellOperand cells = CellOperandOf(operand);
  const CellRange range = Within(cells.first, cells.second, kMaxCells);
  for (uint32_t i = range.first; i < range.limit; ++i) {
    tap.rgtc[i].fFirstMerged = 0;
    tap.rgtc[i].fMerged = 0;
  }
}

void SetWidths(TAP& tap, uint32_t operand) {
  const CellOperand cells = CellOperandOf(operand);
  const CellRange range = Within(cells.first, cells.second, kWidthEntries);
  for (uint32_t i = range.first; i < range.limit; ++i) tap.rgdxaWidth[i] = static_cast<int16_t>(cells.value);
}

void SetShading(TAP& tap, uint32_t operand, bool oddOnly) {
  const CellOperand cells = CellOperandOf(operand);
  const CellRange range = Within(cells.first, cells.second, kMaxCells);
  for (uint32_t i = range.first; i < range.limit; ++i) {
    if (!oddOnly || i % 2 == 1) tap.rgtc[i].shd = cells.value;
  }
}

// Which of a cell's borders sprmTSetBrc80 sets, and with what.
enum CellBorderSides : uint8_t {
  CellBorderTop = 0x1,
  CellBorderLeft = 0x2,
  CellBorderBottom = 0x4,
  CellBorderRight = 0x8,
};

void SetCellBorders(TAP& tap, std::span<const uint8_t> bytes) {
  const auto operand = FixedOperand<7>(bytes);
  ByteCursor in{operand};
  const uint8_t first = in.u8();
  const uint8_t limit = in.u8();
  const uint8_t sides = in.u8();
  const uint32_t brc = in.u32();
  const CellRange range = Within(first, limit, kMaxCells);
  for (uint32_t i = range.first; i < range.limit; ++i) {
    TC& tc = tap.rgtc[i];
    if ((sides & CellBorderTop) != 0) tc.brcTop = brc;
    if ((sides & CellBorderLeft) != 0) tc.brcLeft = brc;
    if ((sides & CellBorderBottom) != 0) tc.brcBottom = brc;
    if ((sides & CellBorderRight) != 0) tc.brcRight = brc;
  }
}

// Byte 0 the cell, byte 1 its vertical merge flags.
enum VertMergeFlags : uint8_t {
  VertMergeWithAbove = 0x1,
  VertMergeRestart = 0x2,
};

void MergeVertically(TAP& tap, std::span<const uint8_t> bytes) {
  const auto operand = FixedOperand<2>(bytes);
  const uint8_t cell = operand[0];
  if (cell >= kMaxCells) return;
  tap.rgtc[cell].fVertRestart = (operand[1] & VertMergeRestart) != 0 ? 1 : 0;
  tap.rgtc[cell].fVertMerge = (operand[1] & VertMergeWithAbove) != 0 ? 1 : 0;
}

void ApplyCellSprm(TAP& tap, const SprmWalk* walk) {
  switch (walk->sprm) {
    case sprmTDelete: DeleteCells(tap, walk->operand); break;
    case sprmTMerge: MergeCells(tap, walk->operand); break;
    case sprmTSplit: SplitCells(tap, walk->operand); break;
    case sprmTInsert: InsertCells(tap, walk->longOperand); break;
    case sprmTDxaCol: SetWidths(tap, walk->longOperand); break;
    case sprmTSetShd80: SetShading(tap, walk->longOperand, false); break;
    case sprmTSetShdOdd80: SetShading(tap, walk->longOperand, true); break;
    case sprmTSetBrc80: SetCellBorders(tap, walk->bytes); break;
    case sprmTVertMerge: MergeVertically(tap, walk->bytes); break;
    case sprmTSetBrc10:  // a Word 6 border of another layout than the cells hold: dropped
    default: break;
  }
}

}  // namespace

void ApplyTableSprm(SprmWalk* walk, W97Proc* proc) {
  W97Story& story = *walk->story;
  if (ApplyRowSprm(story, walk, proc)) return;
  if (story.pap.fTtp != 0) ApplyCellSprm(story.tap, walk);
}

void FreeRowShading(TAP* tap, W97Proc*) {
  free(tap->pShdAlloc);
  tap->pShdAlloc = nullptr;
  tap->pShd = nullptr;
  tap->cShd = 0;
}
