// The font table (SttbfFfn): a string table whose entries are font descriptions, read from its
// start at every section start and sent to the host with each font's name.
#include "structure/font_table.h"

#include <algorithm>
#include <span>

#include "base/host_calls.h"
#include "base/proc.h"
#include "structure/sttbf.h"

namespace {

// A font entry (FFN) is u8 cbFfnM1 and that many bytes: a fixed part, then the name as 16-bit
// units ending in a 0 unit. The string-table reader takes the length as a count of units, so it
// reads twice as many units as the entry has: only the first half can be the name.
constexpr uint16_t kFfnBytesBeforeName = 39;
constexpr uint32_t kUnitsReadPerNameUnit = 2;

uint32_t NameLength(std::span<const uint16_t> units) {
  return static_cast<uint32_t>(std::find(units.begin(), units.end(), 0) - units.begin());
}

// Entries are numbered in table order. A table whose count claims more entries than its length
// holds is damaged; the entries it holds are sent.
void SendFontEntries(W97Proc* proc) {
  DocState& doc = proc->doc;
  // The cursor is the section start's own, so that every call reads the table from its start.
  W97SttbfState cursor = doc.sttbfFfn;
  const uint64_t fcTableEnd = uint64_t{cursor.fc} + cursor.lcb;
  SttbfHeaderParser(&cursor, proc);
  cursor.cbSkip = kFfnBytesBeforeName;
  const std::span<uint16_t> units(reinterpret_cast<uint16_t*>(doc.pWorkBuf), doc.cbWorkBuf / sizeof(uint16_t));
  for (uint32_t index = 0; cursor.cData != 0; ++index) {
    if (cursor.fc >= fcTableEnd) {
      ReportDamage(DamageFontTable, proc);
      return;
    }
    const uint16_t cStored = SttbfEntryParser(units.data(), &cursor, doc.cbWorkBuf, proc);
    const uint32_t cchName = NameLength(units.first(cStored / kUnitsReadPerNameUnit));
    units[cchName] = 0;
    SOPutFontEntry(index, units.data(), cchName + 1, CharsetUnicode, proc);
  }
}

}  // namespace

void SendFontTable(W97Proc* proc) {
  SOBeginFontTable(proc);
  if (proc->doc.sttbfFfn.lcb != 0) SendFontEntries(proc);
  SOEndFontTable(proc);
}
