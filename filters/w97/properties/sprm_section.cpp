// The section sprms: what each writes in the section record and the column table. The section
// output finds what changed by comparing the record with the previous section's, so these set no
// change bits.
#include <array>
#include <cstdint>
#include <span>

#include "base/byte_cursor.h"
#include "base/proc.h"
#include "base/property_records.h"
#include "properties/sprm_codes.h"
#include "properties/sprm_walk.h"

namespace {

// A sprm that stores its operand in one field of the section record.
struct SectionStore {
  uint16_t sprm;
  FieldStore<W97Sep> put;
};

constexpr auto kSectionStores = std::to_array<SectionStore>({
    {sprmSFEvenlySpaced, Put<&W97Sep::fEvenlySpaced>},
    {sprmSBkc, Put<&W97Sep::bkc>},
    {sprmSFTitlePage, Put<&W97Sep::fTitlePage>},
    {sprmSNfcPgn, Put<&W97Sep::nfcPgn>},
    {sprmSFPgnRestart, Put<&W97Sep::fPgnRestart>},
    {sprmSLBetween, Put<&W97Sep::fLBetween>},
    {sprmSVjc, Put<&W97Sep::vjc>},
    {sprmSCcolumns, Put<&W97Sep::ccolM1>},
    {sprmSTextFlow, Put<&W97Sep::wTextFlow>},
    {sprmSPgbProp, Put<&W97Sep::pgbProp>},
    {sprmSBrcTop80, Put<&W97Sep::brcTop>},
    {sprmSBrcLeft80, Put<&W97Sep::brcLeft>},
    {sprmSBrcBottom80, Put<&W97Sep::brcBottom>},
    {sprmSBrcRight80, Put<&W97Sep::brcRight>},
    {sprmSDyaTop, Put<&W97Sep::dyaTop>},
    {sprmSDyaBottom, Put<&W97Sep::dyaBottom>},
    {sprmSDyaHdrTop, Put<&W97Sep::dyaHdrTop>},
    {sprmSDyaHdrBottom, Put<&W97Sep::dyaHdrBottom>},
    {sprmSXaPage, Put<&W97Sep::xaPage>},
    {sprmSYaPage, Put<&W97Sep::yaPage>},
    {sprmSDxaLeft, Put<&W97Sep::dxaLeft>},
    {sprmSDxaRight, Put<&W97Sep::dxaRight>},
    {sprmSDzaGutter, Put<&W97Sep::dzaGutter>},
});

// sprmSBOrientation: 1 is portrait, 2 landscape.
constexpr uint16_t kOrientLandscape = 2;

// Every column's spacing follows the section's, until a later sprm names one column.
void ApplyColumnSpacing(uint16_t dxaColumns, W97Proc* proc) {
  proc->resume.sep.dxaColumns = dxaColumns;
  for (W97ColumnEntry& column : proc->doc.rgColumn) column.dxaSpacing = dxaColumns;
}

// Byte 0 names the column, bytes 1 and 2 hold the value. A column beyond the table still marks
// the columns as given one by one.
void ApplyOneColumn(uint16_t W97ColumnEntry::*field, std::span<const uint8_t> bytes, W97Proc* proc) {
  ByteCursor in{bytes};
  const uint8_t column = in.u8();
  const uint16_t value = in.u16();
  proc->doc.fColumnsExplicit = 1;
  if (column < kMaxColumns) proc->doc.rgColumn[column].*field = value;
}

}  // namespace

void ApplySectionSprm(SprmWalk* walk, W97Proc* proc) {
  W97Sep& sep = proc->resume.sep;
  if (const SectionStore* store = FindSprm<kSectionStores>(walk->sprm)) {
    store->put(sep, OperandValue(walk));
    return;
  }
  switch (walk->sprm) {
    case sprmSFEndnote:
      sep.fEndnote = static_cast<uint8_t>(walk->operand);
      sep.fEndnoteSet = 1;
      break;
    case sprmSBOrientation: sep.dmOrientPage = walk->operand == kOrientLandscape ? 1 : 0; break;
    case sprmSPgnStart97:
      sep.pgnStart = walk->operand;
      sep.fPgnRestart = 1;
      break;
    case sprmSDxaColumns: ApplyColumnSpacing(walk->operand, proc); break;
    case sprmSDxaColWidth: ApplyOneColumn(&W97ColumnEntry::dxaWidth, walk->bytes, proc); break;
    case sprmSDxaColSpacing: ApplyOneColumn(&W97ColumnEntry::dxaSpacing, walk->bytes, proc); break;
    case sprmSGprfIhdt:   // the header logic keeps its own record of the kinds to deliver
    case sprmSOlstAnm80:  // Word 6 outline numbering, which the lists replace
    default: break;
  }
}
