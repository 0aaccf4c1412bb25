// Check-box and drop-down form fields. Their state lies in a form-field data record (FFData) in
// "Data", at the position that the field's data character gives; the host receives what the field
// shows: a ballot box, crossed or empty, or the text of the selected entry. Every count of the
// record is read through a window cut to the record and to the stream, so a damaged record can
// end a walk early but never carry it outside.
#include "reader/form_fields.h"

#include "base/host_calls.h"
#include "base/proc.h"
#include "base/stream_window.h"
#include "reader/data_stream.h"
#include "structure/field_types.h"

namespace {

// The record: its length, the length of its header, then the FFData proper. Its strings are
// counted in UTF-16 units.
constexpr uint32_t kUnitBytes = sizeof(uint16_t);
constexpr uint32_t kLcbBytes = 4;
constexpr uint32_t kCbHeaderOffset = 4;
constexpr uint16_t kHeaderBytes = 68;
constexpr uint32_t kVersionOffset = kHeaderBytes;     // the version, 0xFFFFFFFF
constexpr uint32_t kBitsOffset = kVersionOffset + 4;  // past the version
// The shortest record that holds a whole FFData header.
constexpr uint32_t kMinRecordBytes = 90;

// The FFData's flags word: the result in bits 2-6. A check box's result is 0 off, 1 on or
// kResultDefault, when its default state (wDef) holds; a drop-down's is the selected entry, with
// kResultDefault for the first.
constexpr uint16_t kResultMask = 0x7C;
constexpr uint16_t kResultShift = 2;
constexpr uint16_t kResultOn = 1;
constexpr uint16_t kResultDefault = 25;

// Writers put the version before the flags as one or two words of 0xFFFF.
constexpr uint16_t kVersionWord = 0xFFFF;
constexpr uint32_t kMaxVersionWords = 2;
constexpr uint32_t kMaxLengthAndSizeBytes = 4;  // cch and hps, not used

// A drop-down's list: its name is at most 20 units, it holds 1 to 25 entries of 1 to 50 units,
// and its string table starts with the extended-table mark.
constexpr uint16_t kMaxNameUnits = 20;
constexpr uint16_t kStringTableMark = 0xFFFF;
constexpr uint32_t kMinListHeadBytes = 6;  // cData, cbExtra and an entry's count
constexpr uint32_t kMaxEntries = 25;
constexpr uint16_t kMaxEntryUnits = 50;

// The check box's glyphs, in a font that has them.
constexpr char kBallotFont[] = "Lucida Sans Unicode";
constexpr uint16_t kBallotBoxChecked = 0x2612;
constexpr uint16_t kBallotBox = 0x2610;

uint16_t ResultOf(uint16_t bits) { return static_cast<uint16_t>((bits & kResultMask) >> kResultShift); }

bool HasFormHeader(const StreamWindow& record, uint32_t lcb) {
  return lcb >= kMinRecordBytes && record.part(kCbHeaderOffset, sizeof(uint16_t)).u16() == kHeaderBytes;
}

// The default state follows the name (its count, its units and a zero unit). It is read only when
// the record holds more than the bytes up to and including it; a shorter record leaves the box
// empty.
uint16_t DefaultState(StreamWindow* in, uint16_t cchName) {
  uint32_t cbBefore = 0;  // from the read position to the default state
  if (cchName == 0) {
    // After an empty name only its zero unit is left: read as a byte count (0), then its last byte.
    cbBefore = in->u8() + 1u;
  } else {
    cbBefore = kUnitBytes * (cchName + 1u);
  }
  if (cbBefore + kUnitBytes >= in->remaining()) return 0;
  in->skip(cbBefore);
  return in->u16();
}

bool CheckBoxState(StreamWindow record, uint32_t lcb) {
  if (!HasFormHeader(record, lcb)) return false;
  StreamWindow in = record;
  in.skip(kVersionOffset);
  uint16_t bits = in.u16();
  for (uint32_t i = 0; bits == kVersionWord && i < kMaxVersionWords; ++i) bits = in.u16();
  in.skip(kMaxLengthAndSizeBytes);
  const uint16_t cchName = in.u16();
  switch (ResultOf(bits)) {
    case kResultDefault: return DefaultState(&in, cchName) != 0;
    case kResultOn: return true;
    default: return false;
  }
}

void PutCheckBox(bool fChecked, W97Proc* proc) {
  const SOSymbolDesc symbol{.cb = SymbolDescBytes, .grfSymbol = SymbolSent | SymbolKeepLineHeight};
  SOBeginTag(TagSymbol, 0, &symbol, proc);
  SOSetFontByName(kBallotFont, proc);
  SOPutChar(fChecked ? kBallotBoxChecked : kBallotBox, proc);
  SOEndTag(TagSymbol, TagInnermost, proc);
}

// Passes over the counted strings after the name (the default, the help and status texts, the
// macros) to the string table's mark; false when the record ends first.
bool SkipToStringTable(StreamWindow* in) {
  while (!in->atEnd()) {
    const uint16_t cch = in->u16();
    if (cch == kStringTableMark) return true;
    in->skip(kUnitBytes * cch);
  }
  return false;
}

// The selected entry's units go to the host as they are read; the walk stops at an entry whose
// count is out of range, or where the record ends.
void PutSelectedEntry(StreamWindow* in, uint32_t cEntries, uint16_t iSelected, W97Proc* proc) {
  for (uint32_t i = 0; i < cEntries && !in->atEnd(); ++i) {
    const uint16_t cch = in->u16();
    if (cch == 0 || cch > kMaxEntryUnits) return;
    for (uint16_t k = 0; k < cch; ++k) {
      const uint16_t unit = in->u16();
      if (in->overran()) return;
      if (i == iSelected) SOPutChar(unit, proc);
    }
  }
}

void PutDropDownChoice(StreamWindow record, uint32_t lcb, W97Proc* proc) {
  if (!HasFormHeader(record, lcb)) return;
  StreamWindow in = record;
  in.skip(kBitsOffset);
  const uint16_t bits = in.u16();
  in.skip(kMaxLengthAndSizeBytes);
  const uint16_t cchName = in.u16();
  if (cchName > kMaxNameUnits || in.remaining() <= cchName) return;
  uint16_t iSelected = ResultOf(bits);
  if (iSelected == kResultDefault) iSelected = 0;
  if (iSelected > kResultDefault) return;
  in.skip(kUnitBytes * cchName);
  if (!SkipToStringTable(&in) || in.remaining() < kMinListHeadBytes) return;
  // The entry count and the extra bytes per entry as one value: entries with extra data are not
  // read.
  const uint32_t cEntries = in.u32();
  if (cEntries == 0 || cEntries > kMaxEntries) return;
  PutSelectedEntry(&in, cEntries, iSelected, proc);
}

}  // namespace

void fdata_processor(uint32_t fc, uint32_t fieldType, W97Proc* proc) {
  const uint16_t flt = static_cast<uint16_t>(fieldType);  // the type is the argument's low half
  if (flt != FieldFormCheckBox && flt != FieldFormDropDown) return;
  DataStream data(proc);
  if (data.stream() == nullptr) return;
  const uint32_t lcb = StreamWindow::Over(data.stream(), fc, kLcbBytes).u32();
  const StreamWindow record = StreamWindow::Over(data.stream(), fc, lcb);
  if (flt == FieldFormCheckBox) {
    PutCheckBox(CheckBoxState(record, lcb), proc);
  } else {
    PutDropDownChoice(record, lcb, proc);
  }
}
