// The section output. Each section's properties are rebuilt from the defaults, its property
// exception (SEPX) and the modifier of the piece that holds its last character, and go to the
// host as differences against the previous section: page size, margins, orientation, gutter,
// page borders, vertical alignment and columns; the page-number counter and the text flow go out
// with every section.
//
// The section table (PlcfSed, in the table stream) holds cSed + 1 CPs and cSed 12-byte entries
// {u16 fn, u32 fcSepx, u16 fnMpr, u32 fcMpr}; a SEPX in "WordDocument" is a u16 count and that
// many bytes of property list. Positions and counts come from the document: each read is checked
// against what the stream holds.
#include "properties/section_output.h"

#include <array>
#include <cstring>
#include <span>

#include "base/byte_cursor.h"
#include "base/char_stream.h"
#include "base/host_calls.h"
#include "base/proc.h"
#include "base/story.h"
#include "properties/borders.h"
#include "properties/defaults.h"
#include "properties/modifier_driver.h"
#include "properties/number_formats.h"
#include "properties/section_layout.h"
#include "properties/sprm_interpreter.h"
#include "properties/text_flow.h"
#include "structure/fkp.h"
#include "structure/plc_layout.h"

namespace {

constexpr uint32_t kCbSed = 12;
constexpr uint32_t kSedFcSepx = 2;  // offset of fcSepx in an entry
constexpr uint32_t kNoSepx = 0xFFFFFFFF;
constexpr uint32_t kCbSepxCount = 2;
// A longer exception is no section's: it is skipped, and the section keeps its defaults.
constexpr uint32_t kMaxSepxBytes = 1024;

// The piece modifier of a section may hold character, picture and section properties.
constexpr uint32_t kSectionModifierGroups = GroupCharacter | GroupPicture | GroupSection;
constexpr uint32_t kNoListPrefix = 0;

// A column break is sent only where there are three or more columns; with one or two columns the
// section starts a new page, as it always has for the hosts.
constexpr uint16_t kColumnBreakMinCcolM1 = 2;

// The last nfcPgn that names a format; later ones are numbered in arabic digits.
constexpr uint8_t kLastPageNumberFormat = 4;

// pgbProp: the page borders are measured from the page edge rather than from the text.
constexpr uint16_t kPgbFromPageEdge = 0xE0;

// ---- Reading the section ----

PlcLayout SectionTable(const DocState& doc) {
  return {.fcPlc = doc.fcPlcfSed - kCbPlcCp, .cEntries = doc.cSed, .cbItem = kCbSed};
}

// count bytes at position of a stream, whole or not at all.
bool ReadExactly(W97CharStream* stream, uint64_t position, void* out, uint32_t count) {
  if (stream == nullptr || position > UINT32_MAX) return false;
  return W6ReadBlock(stream, static_cast<uint32_t>(position), out, count) == static_cast<int32_t>(count);
}

bool ReadTableLong(uint64_t position, uint32_t* value, W97Proc* proc) {
  std::array<uint8_t, 4> bytes{};
  if (!ReadExactly(proc->doc.hTableStream, position, bytes.data(), bytes.size())) return false;
  *value = ByteCursor{bytes}.u32();
  return true;
}

enum class Damage { Report, Quiet };

void ReportUnlessQuiet(Damage damage, DamageSite site, W97Proc* proc) {
  if (damage == Damage::Report) ReportDamage(site, proc);
}

// A section's exception, loaded into the work buffer; absent when the section has none, when it
// is too long to be one, or when the table or the stream cannot give it.
struct SectionException {
  bool present;
  std::span<const uint8_t> grpprl;
};

SectionException LoadSectionException(uint32_t iSed, Damage damage, W97Proc* proc) {
  DocState& doc = proc->doc;
  const SectionException none{.present = false, .grpprl = {}};
  uint32_t fcSepx = 0;
  if (!ReadTableLong(PlcItemPosition(SectionTable(doc), iSed) + kSedFcSepx, &fcSepx, proc)) {
    ReportUnlessQuiet(damage, DamageSectionEntry, proc);
    return none;
  }
  if (fcSepx == kNoSepx) return none;
  std::array<uint8_t, kCbSepxCount> count{};
  if (!ReadExactly(doc.hWordDocument, fcSepx, count.data(), count.size())) {
    ReportUnlessQuiet(damage, DamageSepxUnreadable, proc);
    return none;
  }
  const uint32_t cb = ByteCursor{count}.u16();
  if (cb >= kMaxSepxBytes || cb > doc.cbWorkBuf || doc.pWorkBuf == nullptr) return none;
  const int32_t got = W6ReadBlock(doc.hWordDocument, fcSepx + kCbSepxCount, doc.pWorkBuf, cb);
  // An exception cut by the end of the stream is applied as far as it goes.
  if (got != static_cast<int32_t>(cb)) ReportUnlessQuiet(damage, DamageSepxCutShort, proc);
  return {.present = true, .grpprl = {doc.pWorkBuf, got > 0 ? static_cast<size_t>(got) : 0}};
}

void ApplyException(std::span<const uint8_t> grpprl, W97Proc* proc) {
  if (!grpprl.empty()) {
    sprmdefs(GroupAll, static_cast<uint32_t>(grpprl.size()), grpprl.data(), kNoListPrefix, proc);
  }
}

// The section's end, its exception and its piece's modifier over the defaults; past the table's
// last entry the section runs to the end of the main text.
void ReadSection(W97Proc* proc) {
  DocState& doc = proc->doc;
  ResumeState& resume = proc->resume;
  const uint32_t ccpText = doc.pStoryMain != nullptr ? doc.pStoryMain->ccpText : 0;
  if (resume.iSedCur >= doc.cSed) {
    resume.cpSedLim = ccpText;
    return;
  }
  uint32_t cpLim = 0;
  if (!ReadTableLong(PlcCpPosition(SectionTable(doc), uint64_t{resume.iSedCur} + 1), &cpLim, proc)) {
    ReportDamage(DamageSectionLimit, proc);
    resume.cpSedLim = ccpText;
    return;
  }
  resume.cpSedLim = cpLim;
  ApplyException(LoadSectionException(resume.iSedCur, Damage::Report, proc).grpprl, proc);
  if (doc.cPcd > 1) {
    prm_processor(kSectionModifierGroups, section_prop_finder(resume.cpSedLim, proc), proc);
  }
}

// ---- What goes to the host ----

void SendSectionBreak(const W97Sep& sep, W97Proc* proc) {
  if (sep.bkc == BkcContinuous) {
    SOPutBreak(BreakParagraph, proc);
  } else if (sep.bkc == BkcNewColumn && sep.ccolM1 >= kColumnBreakMinCcolM1) {
    SOPutBreak(BreakColumn, proc);
  } else {
    SOPutSpecialChar(SpecialPageBreak, proc);
    SOPutBreak(BreakSectionPage, proc);
    if (sep.bkc == BkcEvenPage) SOSetAttribute(AttrSectionStartPage, SectionStartEvenPage, 0, 0, proc);
    if (sep.bkc == BkcOddPage) SOSetAttribute(AttrSectionStartPage, SectionStartOddPage, 0, 0, proc);
  }
}

constexpr uint32_t SignExtended(uint16_t value) { return static_cast<uint32_t>(int32_t{static_cast<int16_t>(value)}); }

void SendPageSetup(const W97Sep& sep, const W97Sep& old, bool forceAll, W97Proc* proc) {
  if (forceAll || sep.xaPage != old.xaPage || sep.yaPage != old.yaPage) {
    SOSetAttribute(AttrPageSize, sep.yaPage, sep.xaPage, 0, proc);
  }
  if (forceAll || sep.dyaTop != old.dyaTop || sep.dyaBottom != old.dyaBottom) {
    SOSetAttribute(AttrMarginsTB, SignExtended(sep.dyaTop), SignExtended(sep.dyaBottom), 0, proc);
  }
  if (forceAll || sep.dxaLeft != old.dxaLeft || sep.dxaRight != old.dxaRight) {
    SOSetAttribute(AttrMarginsLR, sep.dxaLeft, sep.dxaRight, 0, proc);
  }
  if (forceAll || sep.dmOrientPage != old.dmOrientPage) SOSetAttribute(AttrOrientation, sep.dmOrientPage, 0, 0, proc);
}

// Facing pages have the gutter on the inside of each page: one call for each side.
void SendGutter(const W97Sep& sep, const W97Sep& old, W97Proc* proc) {
  if (sep.dzaGutter == old.dzaGutter) return;
  if (proc->doc.fFacingPages != 0) {
    const SOGutterDesc first{.gutter = sep.dzaGutter};
    const SOGutterDesc second{.gutterFacing = sep.dzaGutter};
    SOSetGutter(&first, GutterFacingFirst, proc);
    SOSetGutter(&second, GutterFacingSecond, proc);
  } else {
    const SOGutterDesc gutter{.gutter = sep.dzaGutter};
    SOSetGutter(&gutter, GutterBothSides, proc);
  }
}

bool PageBordersDiffer(const W97Sep& sep, const W97Sep& old) {
  return sep.brcTop != old.brcTop || sep.brcLeft != old.brcLeft || sep.brcBottom != old.brcBottom ||
         sep.brcRight != old.brcRight || sep.pgbProp != old.pgbProp;
}

// Any change of a side or of the options sends all four sides.
void SendPageBorders(const W97Sep& sep, const W97Sep& old, W97Proc* proc) {
  if (!PageBordersDiffer(sep, old)) return;
  SOPageBorders borders{};
  DefineBorders(sep.brcTop, &borders.top, proc);
  DefineBorders(sep.brcLeft, &borders.left, proc);
  DefineBorders(sep.brcBottom, &borders.bottom, proc);
  DefineBorders(sep.brcRight, &borders.right, proc);
  if ((sep.pgbProp & kPgbFromPageEdge) != 0) {
    for (SOBorder* side : {&borders.top, &borders.left, &borders.bottom, &borders.right}) {
      side->edgeSpacing = side->spacing;
      side->spacing = 0;
    }
  }
  SOSetPageBorders(&borders, proc);
}

void SendPageNumberCounter(const W97Sep& sep, W97Proc* proc) {
  const bool restart = sep.fPgnRestart == 1;
  const uint32_t id = CounterIdPageBase + proc->resume.cPageCounter++;
  const SOCounterDesc counter{
      .grf = restart ? uint32_t{CounterRestartAtStart} : uint32_t{CounterContinue},
      .start = restart ? sep.pgnStart : 1u,
      .one1 = 1,
      .one2 = 1,
      .idCounter = id,
      .nfmt = sep.nfcPgn <= kLastPageNumberFormat ? nfcToHostFormat[sep.nfcPgn] : uint32_t{NumberArabic},
  };
  SOBeginTag(TagCounter, id, nullptr, proc);
  SOSetAttribute(AttrCounterValue, CounterPage, 0, 0, proc);
  SOEndTag(TagCounter, id, proc);
  SODefineCounter(CounterPage, 0, &counter, proc);
}

void SendVerticalAlignment(const W97Sep& sep, const W97Sep& old, W97Proc* proc) {
  if (sep.vjc != old.vjc) SOSetAttribute(AttrVerticalAlign, 0, vjcToHost[sep.vjc & kVjcMask], 0, proc);
}

bool ColumnsChange(const W97Sep& sep, const W97Sep& old, W97Proc* proc) {
  const bool oldHadColumns = old.ccolM1 != 0;
  return (oldHadColumns && sep.bkc != BkcNewColumn) || sep.ccolM1 != old.ccolM1 ||
         sep.fEvenlySpaced != old.fEvenlySpaced || proc->doc.fColumnsExplicit != 0;
}

// Word has at most kMaxColumns columns; a section that claims more is damaged, and gets as many
// as the column table holds.
uint32_t ColumnCount(const W97Sep& sep, W97Proc* proc) {
  const uint32_t count = uint32_t{sep.ccolM1} + 1;
  if (count <= kMaxColumns) return count;
  ReportDamage(DamageColumnCount, proc);
  return kMaxColumns;
}

// The next section's exception applied over this one says whether it starts without a break. It
// changes nothing else: the section and its column table are put back.
bool NextSectionIsContinuous(W97Proc* proc) {
  DocState& doc = proc->doc;
  ResumeState& resume = proc->resume;
  if (uint64_t{resume.iSedCur} + 1 >= doc.cSed) return false;
  const SectionException next = LoadSectionException(resume.iSedCur + 1, Damage::Quiet, proc);
  if (!next.present) return false;
  const W97Sep savedSep = resume.sep;
  std::array<W97ColumnEntry, kMaxColumns> savedColumns;
  memcpy(savedColumns.data(), doc.rgColumn, sizeof(doc.rgColumn));
  ApplyException(next.grpprl, proc);
  const bool continuous = resume.sep.bkc == BkcContinuous;
  resume.sep = savedSep;
  memcpy(doc.rgColumn, savedColumns.data(), sizeof(doc.rgColumn));
  return continuous;
}

void SendColumnWidths(uint32_t cColumns, W97Proc* proc) {
  const W97ColumnEntry* columns = proc->doc.rgColumn;
  SOColumnDesc column{};
  for (uint32_t i = 0; i < cColumns; ++i) {
    column.dxaWidth = columns[i].dxaWidth;
    if (i > 0) column.dxaSpaceBefore = columns[i - 1].dxaSpacing;
    SOPutColumn(&column, proc);
  }
}

void SendColumns(const W97Sep& old, W97Proc* proc) {
  const W97Sep& sep = proc->resume.sep;
  if (!ColumnsChange(sep, old, proc)) return;
  proc->doc.fColumnsExplicit = 0;
  if (old.ccolM1 != 0) SOCloseColumns(proc);
  if (sep.ccolM1 == 0) return;
  const uint32_t cColumns = ColumnCount(sep, proc);
  SOColumnsDesc columns{.grf = ColumnsPresent, .cColumns = cColumns};
  if (sep.fEvenlySpaced != 0) {
    columns.grf |= ColumnsEvenlySpaced;
    columns.dxaSpace = sep.dxaColumns;
  }
  if (NextSectionIsContinuous(proc)) columns.grf |= ColumnsNextContinuous;
  SOBeginColumns(&columns, proc);
  if (sep.fLBetween != 0) {
    SOColumnLineDesc line{};
    line.lineKind = ColumnLineKind;
    SOSetColumnLine(&line, proc);
  }
  if (sep.fEvenlySpaced == 0) SendColumnWidths(cColumns, proc);
  SOEndColumnList(proc);
  SOEndColumns(proc);
}

void SendTextFlow(const W97Sep& sep, W97Proc* proc) {
  if (sep.wTextFlow >= kHostFlowOfWord.size()) return;
  const HostFlowOfWord& flow = kHostFlowOfWord[sep.wTextFlow];
  SOSetAttribute(AttrTextFlow, flow.flow, flow.rotation, FlowOfSection, proc);
}

}  // namespace

uint16_t sep_processor(uint16_t emitBreak, uint16_t forceAll, W97Proc* proc) {
  W97Sep& sep = proc->resume.sep;
  const W97Sep old = sep;
  sep_init(&sep, proc);
  ReadSection(proc);
  if (emitBreak != 0) SendSectionBreak(sep, proc);
  if (proc->resume.cHddEntry < proc->doc.noteHdd.cEntries) sep.grpfIhdt = kAllHeaderKinds;
  SendPageSetup(sep, old, forceAll != 0, proc);
  SendGutter(sep, old, proc);
  SendPageBorders(sep, old, proc);
  SendPageNumberCounter(sep, proc);
  SendVerticalAlignment(sep, old, proc);
  SendColumns(old, proc);
  SendTextFlow(sep, proc);
  return 0;
}
