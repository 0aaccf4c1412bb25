// Section start: the host entry that follows a successful open and precedes the first read. It
// hands the drawing layer to the support filter (once per document) and, at every call, gives the
// host what it needs before any text: the stream names that picture locations use, the font
// table, the document settings and properties, the note counters and the hyphenation settings.
// It also gives every story its range of pieces, builds the drawing layer's shape table and sends
// the first section's properties. A second call does all of it again from the same tables.
#include "entry/section_start.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "base/char_stream.h"
#include "base/host_calls.h"
#include "base/proc.h"
#include "base/story.h"
#include "base/stream_names.h"
#include "objects/property_sets.h"
#include "objects/shape_table.h"
#include "objects/support_handoff.h"
#include "properties/defaults.h"
#include "properties/number_formats.h"
#include "properties/section_output.h"
#include "structure/dop.h"
#include "structure/piece_table.h"
#include "structure/plc_layout.h"
#include "structure/sttbf.h"
#include "structure/table_extent.h"

namespace {

// The open dropped a table that reached beyond its stream; the host hears of it once.
void ReportDamagedHeader(W97Proc* proc) {
  if (proc->doc.fDamagedHeader == 0) return;
  ReportDamage(DamageHeaderTable, proc);
  proc->doc.fDamagedHeader = 0;
}

void RegisterStreamNames(W97Proc* proc) {
  DocState& doc = proc->doc;
  SORegisterString(xszData.data(), CharsetUnicode, kDataNameUnits, &doc.hDataName, proc);
  SORegisterString(xszWordDocument.data(), CharsetUnicode, kWordDocumentNameUnits, &doc.hWordDocumentName, proc);
}

// ---- The font table ----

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

void SendFontTable(W97Proc* proc) {
  SOBeginFontTable(proc);
  if (proc->doc.sttbfFfn.lcb != 0) SendFontEntries(proc);
  SOEndFontTable(proc);
}

void SendTabForIndent(W97Proc* proc) {
  SOSetAttribute(AttrTabForIndent, proc->doc.fNoTabForInd != 0 ? TabForIndentOff : TabForIndentOn, 0, 0, proc);
}

// ---- The piece table ----

// The CLX: property-modifier lists (Prc: u8 1, u16 cb, cb bytes), then the piece table (Pcdt:
// u8 2, u32 lcb, the PlcPcd of lcb bytes).
constexpr int kClxPieceTable = 2;
constexpr uint32_t kCbClxType = 1;  // the type byte, before a Prc's cb and the piece table's lcb
constexpr uint32_t kCbPrcHeader = kCbClxType + 2;
constexpr uint32_t kCbPcdtHeader = kCbClxType + 4;
constexpr uint32_t kCbPlcPcdEntry = 12;  // a CP and a PCD
// The modifier driver finds a Prc through an index of at most this many of them.
constexpr uint32_t kPrcIndexUsed = 32;
static_assert(kPrcIndexUsed < kPrcIndexSlots);
// A piece's modifier names its Prc in 15 bits, so no Prc past the first 32,768 is ever looked up:
// the index spreads over those alone, and a lookup never walks more than 1,024 Prcs however many
// the CLX holds.
constexpr uint32_t kNameablePrcs = 0x8000;

// The position just past the Prc at position, from the cb after its type byte.
uint64_t NextPrc(uint64_t position, W97Proc* proc) {
  SeekTable(position + kCbClxType, proc);
  return position + kCbPrcHeader + fGetWord(proc->doc.hTableStream, proc);
}

// Steps over the Prcs from the CLX's position, counting them, to the piece table. The walk moves
// on by at least a Prc's header each time, so the table stream's end bounds it; a CLX that ends
// there has no piece table.
uint64_t FindPieceTable(W97Proc* proc) {
  DocState& doc = proc->doc;
  uint64_t position = doc.fcClx;
  for (; position <= kMaxFilePosition; position = NextPrc(position, proc)) {
    SeekTable(position, proc);
    const int type = ReadByte(doc.hTableStream);
    if (type == kClxPieceTable) return position;
    if (type == kEndOfData) break;
    ++doc.cPrc;
  }
  ReportDamage(DamageClxWithoutPieces, proc);
  return position;
}

// Keeps where the PlcPcd lies and how many pieces it has, no more than the table stream holds,
// and leaves the stream at its CP[1], where the piece ranges are read from.
void ReadPieceTableHeader(uint64_t fcPcdt, W97Proc* proc) {
  DocState& doc = proc->doc;
  const uint64_t fcPlcPcd = std::min(fcPcdt + kCbPcdtHeader, uint64_t{kMaxFilePosition});
  doc.fcPlcPcd = static_cast<uint32_t>(fcPlcPcd);
  SeekTable(fcPcdt + kCbClxType, proc);
  const uint32_t lcb = fGetLong(doc.hTableStream, proc);
  const uint32_t cHeld = RecordsHeld(TableBytesHeld(doc.fcPlcPcd, lcb, proc), kCbPlcCp, kCbPlcPcdEntry);
  doc.cPcd = lcb / kCbPlcPcdEntry;
  if (doc.cPcd > cHeld) {
    ReportDamage(DamagePieceTableShort, proc);
    doc.cPcd = cHeld;
  }
  SeekTable(doc.fcPlcPcd, proc);
  fGetLong(doc.hTableStream, proc);  // CP[0]
}

// A story of the piece walk, with its length in CPs and its slot among the resume positions.
struct StoryRange {
  W97Story* story;
  uint32_t ccp;
  ResumeStorySlot slot;
};

// The present stories in the order of the document's CP space. A story whose table says it is
// there but that has no record is left out.
uint32_t StoriesToWalk(std::array<StoryRange, ResumeStorySlots>& stories, W97Proc* proc) {
  DocState& doc = proc->doc;
  W97Story* main = doc.pStoryMain;
  W97Story* header = doc.pStoryHdr;
  uint32_t count = 0;
  const auto add = [&](bool present, W97Story* story, uint32_t ccp, ResumeStorySlot slot) {
    if (present && story != nullptr) stories[count++] = {story, ccp, slot};
  };
  add(true, main, main->cpLim, ResumeMain);
  add(doc.noteFtn.cEntries != 0, doc.pStoryFtn, doc.ccpFtn, ResumeFootnotes);
  add(doc.noteHdd.cEntries != 0, header, doc.ccpHdd, ResumeHeaders);
  add(doc.ccpMcr != 0, doc.pStoryMcr, doc.ccpMcr, ResumeMacros);
  add(doc.noteAtn.cEntries != 0, doc.pStoryAtn, doc.ccpAtn, ResumeAnnotations);
  add(doc.noteEdn.cEntries != 0, doc.pStoryEdn, doc.ccpEdn, ResumeEndnotes);
  add(doc.ccpTxbx != 0 && main->txbxWindow.cEntries != 0, main->pTxbxStory, doc.ccpTxbx, ResumeTextBoxes);
  add(doc.ccpHdrTxbx != 0 && header != nullptr && header->txbxWindow.cEntries != 0,
      header != nullptr ? header->pTxbxStory : nullptr, doc.ccpHdrTxbx, ResumeHeaderTextBoxes);
  return count;
}

// Each story's pieces start at the previous story's last piece; the walk's two CP cursors are
// shared across the stories. A story's window starts empty, as at the first section start.
void GiveStoriesTheirPieces(W97Proc* proc) {
  std::array<StoryRange, ResumeStorySlots> stories{};
  const uint32_t count = StoriesToWalk(stories, proc);
  uint32_t cpPrev = 0;
  uint32_t cpNext = 0;
  uint32_t iPcdFirst = 0;
  for (const StoryRange& range : std::span(stories).first(count)) {
    W97Story& story = *range.story;
    const uint32_t cpFirst = range.slot == ResumeMain ? 0 : story.cpBase;
    story.iPcdCur = 0;
    story.cPcdLoaded = 0;
    story.iPcdFirst = FindLastPiece(iPcdFirst, &story, cpFirst, range.ccp, &cpPrev, &cpNext, proc);
    proc->resume.rgiPcdResume[range.slot] = story.iPcdFirst;
    iPcdFirst = story.iPcdLast;
  }
}

// The notes' reference tables carry the reference CPs and, for footnotes and endnotes, the
// automatic numbering.
void SetNoteReferences(DocState& doc) {
  if (doc.noteFtn.cEntries != 0) doc.noteFtn.grfRef = RefCpsAndFrd;
  if (doc.noteAtn.cEntries != 0) doc.noteAtn.grfRef = RefCps;
  if (doc.noteEdn.cEntries != 0) doc.noteEdn.grfRef = RefCpsAndFrd;
}

// The modifier driver's index of the Prcs: every stride-th Prc, so that at most kPrcIndexUsed
// are indexed, by the position of its cb.
void IndexPropertyModifiers(W97Proc* proc) {
  DocState& doc = proc->doc;
  doc.prcIndexStride = std::min(doc.cPrc, kNameablePrcs) / kPrcIndexUsed + 1;
  uint32_t cSlots = 0;
  uint64_t position = doc.fcClx;
  for (uint32_t i = 0; i < doc.cPrc && cSlots < kPrcIndexUsed; ++i) {
    if (i % doc.prcIndexStride == 0) doc.prcIndex[cSlots++] = static_cast<uint32_t>(position + kCbClxType);
    position = NextPrc(position, proc);
  }
}

void FindStoryPieces(W97Proc* proc) {
  DocState& doc = proc->doc;
  // Everything is counted afresh: a second section start reads the same CLX as the first.
  doc.cPrc = 0;
  doc.prcIndexStride = 0;
  memset(doc.prcIndex, 0, sizeof doc.prcIndex);
  doc.iPrcFound = 0;
  doc.fcPrcFound = 0;
  if (doc.fcClx == 0) {
    ReportDamage(DamageMissingClx, proc);
    return;
  }
  ReadPieceTableHeader(FindPieceTable(proc), proc);
  SetNoteReferences(doc);
  GiveStoriesTheirPieces(proc);
  piece_handler(doc.pStoryMain, proc);
  if (doc.cPrc != 0) IndexPropertyModifiers(proc);
}

// ---- Note counters and hyphenation ----

struct NoteCounter {
  uint16_t rnc;
  uint16_t nFirst;
  uint32_t nfc;
  uint32_t storyKind;
  SOCounterKind kind;
  uint32_t nfmtDefault;  // the host's own numbering of these notes
};

// Where the numbering restarts (rnc): never, at each section, at each page.
constexpr std::array<uint32_t, 3> kRestartFlags = {CounterContinue, CounterRestartEachSection, CounterRestartEachPage};
// The number formats of notes: roman numerals and letters as in lists, anything else the default.
constexpr uint32_t kFirstNoteNfc = 1;
constexpr uint32_t kLastNoteNfc = 4;

uint32_t NoteNumberFormat(const NoteCounter& note) {
  return note.nfc >= kFirstNoteNfc && note.nfc <= kLastNoteNfc ? nfcToHostFormat[note.nfc] : note.nfmtDefault;
}

void DefineNoteCounter(const NoteCounter& note, W97Proc* proc) {
  SOCounterDesc counter{};
  counter.grf = note.rnc < kRestartFlags.size() ? kRestartFlags[note.rnc] : uint32_t{CounterRestartAtStart};
  counter.start = note.nFirst;
  counter.one1 = 1;
  counter.one2 = 1;
  counter.idCounter = note.storyKind;
  counter.nfmt = NoteNumberFormat(note);
  SOBeginTag(TagCounter, note.storyKind, nullptr, proc);
  SOSetAttribute(AttrCounterValue, note.kind, 0, 0, proc);
  SOEndTag(TagCounter, note.storyKind, proc);
  SODefineCounter(note.kind, 0, &counter, proc);
}

void DefineNoteCounters(W97Proc* proc) {
  const DocState& doc = proc->doc;
  if (doc.ccpFtn != 0) {
    DefineNoteCounter({doc.rncFtn, doc.nFtn, doc.nfcFtnRef, StoryFootnotes, CounterFootnote, NumberFootnoteDefault},
                      proc);
  }
  if (doc.ccpEdn != 0) {
    DefineNoteCounter({doc.rncEdn, doc.nEdn, doc.nfcEdnRef, StoryEndnotes, CounterEndnote, NumberArabic}, proc);
  }
}

void SendHyphenation(W97Proc* proc) {
  const DocState& doc = proc->doc;
  const bool automatic = doc.fAutoHyphen != 0;
  const bool capitals = automatic && doc.fHyphCapitals != 0;
  SOSetAttribute(AttrAutoHyphenation, automatic ? 1 : 0, doc.cConsecHypLim, capitals ? 1 : 0, proc);
}

// ---- The drawing layer and the first section ----

// The shape table of an earlier section start is released before the new one is built.
void BuildShapeTable(W97Proc* proc) {
  DocState& doc = proc->doc;
  EscherParserDeinit(&doc.escherCtx, proc);
  doc.escherCtx = W97EscherCtx{};
  EscherParserInit(&doc.escherCtx, doc.hTableStream, doc.fcDggInfo, doc.lcbDggInfo, proc);
}

void StartFirstSection(W97Proc* proc) {
  DocState& doc = proc->doc;
  ResumeState& resume = proc->resume;
  pap_init(doc.pStoryMain, proc);
  resume.sep = W97Sep{};
  sep_processor(0, 1, proc);
  // The break before the first section, as the section output compares the next one with it.
  resume.sep.bkc = BkcNewPage;
  resume.rgbResumeIlvl = W97ListBytes{};
}

}  // namespace

int32_t VwStreamSection(FileObject* file, W97Proc* proc) {
  proc = OpenSupportFilter(file, proc);
  SOStartSection(proc);
  ReportDamagedHeader(proc);
  RegisterStreamNames(proc);
  SendFontTable(proc);
  dop_parser(proc);
  SendTabForIndent(proc);
  HandleOLEDocumentProperties(proc);
  FindStoryPieces(proc);
  DefineNoteCounters(proc);
  SendHyphenation(proc);
  BuildShapeTable(proc);
  StartFirstSection(proc);
  return 0;
}
