// The document settings (DOP): read from the table stream at every section start, kept in the
// instance block for the parts that send them (the section start, the root paragraph style, the
// note counters, the section and header output), and the placement of footnotes and endnotes,
// which goes to the host at once.
#include "structure/dop.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "base/char_stream.h"
#include "base/host_calls.h"
#include "base/proc.h"
#include "base/record_bytes.h"

namespace {

// The fields of the DOP that are kept, by offset. Later versions append fields and keep these.
enum DopField : uint32_t {
  DopLayoutFlags = 0,        // fFacingPages, fpc
  DopFootnoteNumbering = 2,  // rncFtn in bits 0-1, nFtn in bits 2-15
  DopHyphenationFlags = 5,   // fHyphCapitals, fAutoHyphen
  DopTabFlags = 8,           // fNoTabForInd
  DopDxaTab = 10,
  DopDxaHotZ = 14,
  DopCConsecHypLim = 16,
  DopEndnoteNumbering = 52,  // rncEdn in bits 0-1, nEdn in bits 2-15
  DopEndnotePlacement = 54,  // epc in bits 0-1
  DopNfcFtnRef = 492,
  DopNfcEdnRef = 494,
};

constexpr uint8_t kFacingPages = 0x01;
constexpr uint8_t kFpcMask = 0x60;
constexpr uint8_t kFpcShift = 5;
constexpr uint8_t kHyphCapitals = 0x08;
constexpr uint8_t kAutoHyphen = 0x10;
constexpr uint8_t kNoTabForInd = 0x01;
constexpr uint16_t kRestartMask = 0x0003;
constexpr uint8_t kFirstNumberShift = 2;
constexpr uint16_t kEpcMask = 0x0003;

// Word's default tab width and hyphenation zone, half an inch, for a DOP that gives none.
constexpr int16_t kDefaultTwips = 720;

// The header and footer texts that precede the per-section ones: the footnote and endnote
// separators, continuation separators and continuation notices.
constexpr uint16_t kNoteSeparatorTexts = 6;

// Footnote placement by fpc: at the end of the document, at the bottom of the page, beneath the
// text, and the bottom of the page again for the value the format leaves unused.
constexpr std::array<uint32_t, 4> kFootnotePositions = {
    NoteAtDocumentEnd,
    NoteAtPageBottom,
    NoteBeneathText,
    NoteAtPageBottom,
};
static_assert((kFpcMask >> kFpcShift) < kFootnotePositions.size());
// Endnote placement: at the end of the section for epc 0, else at the end of the document.
constexpr uint16_t kEpcSectionEnd = 0;

int16_t TwipsOrDefault(uint16_t field) {
  const auto twips = static_cast<int16_t>(field);
  return twips > 0 ? twips : kDefaultTwips;
}

uint8_t Flag(uint8_t bits, uint8_t mask) { return (bits & mask) != 0 ? 1 : 0; }

// The DOP as far as it can be read, at most the work buffer's size. Bytes that could not be read
// are no part of the record, so they read as zero.
RecordBytes ReadDop(W97Proc* proc) {
  DocState& doc = proc->doc;
  const uint32_t cbWanted = std::min(doc.lcbDop, doc.cbWorkBuf);
  int32_t cbRead = 0;
  if (cbWanted != 0) cbRead = W6ReadBlock(doc.hTableStream, doc.fcDop, doc.pWorkBuf, cbWanted);
  const uint32_t cbHeld = static_cast<uint32_t>(std::clamp<int32_t>(cbRead, 0, static_cast<int32_t>(cbWanted)));
  if (cbHeld != doc.lcbDop) ReportDamage(DamageDopShort, proc);
  return RecordBytes{std::span<const uint8_t>(doc.pWorkBuf, cbHeld)};
}

void KeepLayoutSettings(const RecordBytes& dop, DocState& doc) {
  const uint8_t layout = dop.u8(DopLayoutFlags);
  doc.fFacingPages = Flag(layout, kFacingPages);
  doc.fpc = static_cast<uint16_t>((layout & kFpcMask) >> kFpcShift);
  doc.fNoTabForInd = Flag(dop.u8(DopTabFlags), kNoTabForInd);
  doc.dxaTab = TwipsOrDefault(dop.u16(DopDxaTab));
  doc.dxaHotZ = TwipsOrDefault(dop.u16(DopDxaHotZ));
  const uint8_t hyphenation = dop.u8(DopHyphenationFlags);
  doc.fHyphCapitals = Flag(hyphenation, kHyphCapitals);
  doc.fAutoHyphen = Flag(hyphenation, kAutoHyphen);
  doc.cConsecHypLim = dop.u16(DopCConsecHypLim);
}

void KeepNoteSettings(const RecordBytes& dop, DocState& doc) {
  const uint16_t footnotes = dop.u16(DopFootnoteNumbering);
  doc.rncFtn = footnotes & kRestartMask;
  doc.nFtn = footnotes >> kFirstNumberShift;
  const uint16_t endnotes = dop.u16(DopEndnoteNumbering);
  doc.rncEdn = endnotes & kRestartMask;
  doc.nEdn = endnotes >> kFirstNumberShift;
  doc.epc = dop.u16(DopEndnotePlacement) & kEpcMask;
  doc.nfcFtnRef = dop.u16(DopNfcFtnRef);
  doc.nfcEdnRef = dop.u16(DopNfcEdnRef);
}

void SendNotePlacement(SONoteFormatTarget target, uint32_t position, W97Proc* proc) {
  SONoteFormatDesc format{};
  format.position = position;
  format.separatorWidth = NoteSeparatorWidth;
  SOSetNoteFormat(target, &format, proc);
}

}  // namespace

void dop_parser(W97Proc* proc) {
  DocState& doc = proc->doc;
  const RecordBytes dop = ReadDop(proc);
  proc->resume.cNoteSepLeft = kNoteSeparatorTexts;
  KeepLayoutSettings(dop, doc);
  KeepNoteSettings(dop, doc);
  SendNotePlacement(NoteFormatFootnotes, kFootnotePositions[doc.fpc], proc);
  SendNotePlacement(NoteFormatEndnotes, doc.epc == kEpcSectionEnd ? NoteAtSectionEnd : NoteAtDocumentEnd, proc);
}

void SendTabForIndent(W97Proc* proc) {
  SOSetAttribute(AttrTabForIndent, proc->doc.fNoTabForInd != 0 ? TabForIndentOff : TabForIndentOn, 0, 0, proc);
}

void SendHyphenation(W97Proc* proc) {
  const DocState& doc = proc->doc;
  const bool automatic = doc.fAutoHyphen != 0;
  const bool capitals = automatic && doc.fHyphCapitals != 0;
  SOSetAttribute(AttrAutoHyphenation, automatic ? 1 : 0, doc.cConsecHypLim, capitals ? 1 : 0, proc);
}
