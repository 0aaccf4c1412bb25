// Table rows. Word stores a table as paragraphs: each cell's paragraphs end with a cell mark, and
// each row ends with a paragraph of its own (the TTP) whose mark is a row mark and whose
// properties define the row. The row record (TAP) gathers the row's properties from those
// paragraphs; at the row mark the whole row goes to the host at once: the row, then its cells
// with their widths, merges, borders and shading, then the row-end break.
#include "reader/table_rows.h"

#include <algorithm>

#include "base/host_calls.h"
#include "base/proc.h"
#include "base/story.h"
#include "properties/borders.h"
#include "properties/sprm_interpreter.h"
#include "reader/fields.h"
#include "reader/read_call.h"

namespace {

int32_t SignExtended(int16_t value) { return int32_t{value}; }

// A row's height: 0 automatic, positive at least, negative exactly its absolute value.
void SendRow(const TAP& tap, uint32_t cCells, W97Proc* proc) {
  const int32_t height = tap.dyaRowHeight;
  uint32_t rule = RowHeightAuto;
  if (height > 0) rule = RowHeightAtLeast;
  if (height < 0) rule = RowHeightExact;
  SOPutTableRow(SignExtended(tap.dxaLeft), static_cast<uint32_t>(height < 0 ? -height : height), rule, tap.jc, cCells,
                proc);
}

// Horizontal merges give each cell its predecessor's flags plus its own, so that a range reads
// first, going on, ..., last; vertical merges add their own bit.
uint32_t MergeFlags(const TAP& tap, uint32_t iCell, uint32_t cCells, uint32_t previous) {
  const TC& tc = tap.rgtc[iCell];
  uint32_t grf = 0;
  if (tc.fFirstMerged) {
    grf = CellMergeRangeGoesOn;
  } else if (tc.fMerged) {
    grf = previous | CellMergedWithPrevious;
    const bool fLast = iCell + 1 == cCells || !tap.rgtc[iCell + 1].fMerged;
    if (fLast) grf &= ~static_cast<uint32_t>(CellMergeRangeGoesOn);
  }
  if (tc.fVertRestart) {
    grf |= CellVerticalRangeFirst;
  } else if (tc.fVertMerge) {
    grf |= CellMergedWithAbove;
  }
  return grf;
}

// A cell border of 0 takes the table's border for that edge; kBrcNone is no border at all.
uint32_t CellBorder(uint32_t brc, uint32_t brcTable) {
  if (brc == 0) brc = brcTable;
  return brc == kBrcNone ? 0 : brc;
}

void DefineCellBorders(TC* tc, const TAP& tap, uint32_t iCell, uint32_t cCells, SOCellDesc* cell, W97Proc* proc) {
  const bool fFirstCell = iCell == 0;
  const bool fLastCell = iCell + 1 == cCells;
  const uint32_t* table = tap.rgbrcTable;

  tc->brcLeft = CellBorder(tc->brcLeft, table[fFirstCell ? TableBorderLeft : TableBorderInsideV]);
  DefineBorders(tc->brcLeft, &cell->brcLeft, proc);

  tc->brcTop = CellBorder(tc->brcTop, table[tap.fFirstRow ? TableBorderTop : TableBorderInsideH]);
  DefineBorders(tc->brcTop, &cell->brcTop, proc);
  if (!tap.fFirstRow) cell->brcTop.style |= CellBorderInside;

  tc->brcRight = CellBorder(tc->brcRight, table[fLastCell ? TableBorderRight : TableBorderInsideV]);
  DefineBorders(tc->brcRight, &cell->brcRight, proc);

  // The bottom edge: the table's own border as it is, a cell's own as an inside border.
  if (tc->brcBottom == 0) {
    tc->brcBottom = table[TableBorderBottom];
    DefineBorders(tc->brcBottom, &cell->brcBottom, proc);
  } else {
    if (tc->brcBottom == kBrcNone) tc->brcBottom = 0;
    DefineBorders(tc->brcBottom, &cell->brcBottom, proc);
    cell->brcBottom.style |= CellBorderInside;
  }
}

// An SHD entry of the row's shading list: foreground colour, background colour (each three bytes
// red, green, blue and a byte that is 0xFF for automatic) and a pattern word the cell does not use.
constexpr uint32_t kCbShd = 10;
constexpr uint32_t kShdBackOffset = 4;
constexpr uint8_t kShdAutomatic = 0xFF;
constexpr uint32_t kShdAutomaticByte = 3;

uint32_t ShdColor(const uint8_t* cv, uint32_t fallback) {
  if (cv[kShdAutomaticByte] == kShdAutomatic) return fallback;
  return uint32_t{cv[0]} | uint32_t{cv[1]} << 8 | uint32_t{cv[2]} << 16;
}

// The cell's shading comes from its SHD80; a row shading list, when the paragraph has one, gives
// the colours in full.
void DefineCellShading(const TC& tc, const TAP& tap, bool fShdList, uint32_t iCell, SOCellDesc* cell) {
  const SOShadingDesc shading = ShadingOf(tc.shd);
  cell->ipatHost = shading.patternKind;
  cell->shade = shading.shade;
  cell->cvFore = shading.foreColor;
  cell->cvBack = shading.backColor;
  if (fShdList && tap.pShd != nullptr && iCell < tap.cShd) {
    const uint8_t* shd = tap.pShd + kCbShd * iCell;
    cell->cvFore = ShdColor(shd, shading.foreColor);
    cell->cvBack = ShdColor(shd + kShdBackOffset, shading.backColor);
  }
}

void SendCells(TAP* tap, uint32_t cCells, bool fShdList, W97Proc* proc) {
  SOCellDesc cell{};
  cell.cbSize = CellDescBytes;
  cell.dwKind = CellDescKind;
  for (uint32_t i = 0; i < cCells; ++i) {
    cell.grfMerge = MergeFlags(*tap, i, cCells, cell.grfMerge);
    DefineCellBorders(&tap->rgtc[i], *tap, i, cCells, &cell, proc);
    cell.dxaWidth = SignExtended(tap->rgdxaWidth[i]);
    cell.dxaGapHalfA = static_cast<uint16_t>(tap->dxaGapHalf);
    cell.dxaGapHalfB = cell.dxaGapHalfA;
    DefineCellShading(tap->rgtc[i], *tap, fShdList, i, &cell);
    cell.dwReserved1 = 0;
    SOPutTableCell(&cell, proc);
    proc->doc.fTableRowSent = 1;
  }
}

// A stop asked at a row end is taken only if the table ends with this row (the read loop decides
// that once the next paragraph is known); fStopAtCleanPoint has the paragraph output hold back
// the next paragraph's style, which the next read call sends.
bool RowEndMayStop(const ReadCall* call, const W97Proc* proc) {
  return InMainStory(proc) && call->cchLeft == 0 && FieldStackEmpty(proc);
}

}  // namespace

void ClearRow(W97Story* story, W97Proc* proc) {
  TAP* tap = &story->tap;
  FreeRowShading(tap, proc);
  story->pap.fShdList = 0;
  *tap = TAP{};
  tap->jc = kRowAlignLeft;
}

namespace {

// The row record holds kMaxCells cells, whatever count the row's properties gave.
void SendRowWithCells(W97Story* story, W97Proc* proc) {
  TAP* tap = &story->tap;
  const uint32_t cCells = std::min<uint32_t>(tap->itcMac, kMaxCells);
  if (tap->jc != kRowAlignLeft) tap->dxaLeft = 0;
  SendRow(*tap, cCells, proc);
  SendCells(tap, cCells, story->pap.fShdList != 0, proc);
}

}  // namespace

void PutTableRow(ReadCall* call, W97Proc* proc) {
  W97Story* story = proc->doc.pCurStory;
  // The host takes rows only between a table's begin and end. A row-end paragraph alone begins
  // no table, so its row, found only in a damaged file, is not sent; its break still is, and the
  // host may stop there as at any row end.
  if (story->fTableOpen != 0) SendRowWithCells(story, proc);
  ClearRow(story, proc);

  if (SOPutBreak(BreakRowEnd, proc) == BreakAnswerStop && RowEndMayStop(call, proc)) {
    call->fStopRequest = 1;
    proc->doc.fStopAtCleanPoint = 1;
  }
}
