// The document header (FIB): the open's first look at a document. The header says which format
// and version wrote the file, whether it is encrypted, how long each story is and where every
// table lies in the table stream. The check refuses what the filter cannot read, allocates the
// story records, and records each count and table position in the instance block and the stories.
#include "structure/fib.h"

#include <array>
#include <cstring>
#include <initializer_list>
#include <span>

#include "base/allocate.h"
#include "base/char_stream.h"
#include "base/proc.h"
#include "base/record_bytes.h"
#include "base/story.h"
#include "structure/plc_layout.h"
#include "w97filter/routines.h"

namespace {

// The first block of "WordDocument", read whole into the work buffer. Every header field the
// filter uses lies in it, except the newer version number of the later formats.
constexpr uint32_t kFibBytes = 1024;

// Some writers fill the second half of that block with '*' where others write zeros.
constexpr uint32_t kPaddingStart = 512;
constexpr uint8_t kPaddingByte = '*';

// The fixed part of the header.
enum FibField : uint32_t {
  FibNFib = 2,
  FibFlags = 10,
  FibFcMin = 24,
  FibFcMac = 28,
  FibCsw = 32,  // the length, in 16-bit words, of the array rgW that follows
  FibRgW = 34,
};

// Each array after rgW is preceded by its u16 length: cslw by rgLw, cbRgFcLcb by rgFcLcb.
constexpr uint32_t kLengthBytes = 2;
constexpr uint32_t kRgWItemBytes = 2;
constexpr uint32_t kRgLwItemBytes = 4;

// The first version of the Word 97 format; smaller versions are older formats.
constexpr uint16_t kNFibWord97 = 106;

enum FibFlag : uint16_t {
  FibEncrypted = 0x0100,
  FibWhichTblStm = 0x0200,  // the table stream is "1Table", else "0Table"
};

// The story lengths in rgLw (u32 each), and the part of rgLw that holds them.
enum RgLwField : uint32_t {
  LwCcpText = 12,
  LwCcpFtn = 16,
  LwCcpHdd = 20,
  LwCcpMcr = 24,
  LwCcpAtn = 28,
  LwCcpEdn = 32,
  LwCcpTxbx = 36,
  LwCcpHdrTxbx = 40,
};
constexpr uint32_t kRgLwUsed = 44;

// The tables of rgFcLcb the filter reads, by the offset of their fc (u32); the length lcb (u32)
// follows each fc. The names are those of the format.
enum FcLcbPair : uint32_t {
  FcStshf = 8,
  FcPlcffndRef = 16,
  FcPlcffndTxt = 24,
  FcPlcfandRef = 32,
  FcPlcfandTxt = 40,
  FcPlcfSed = 48,
  FcPlcfHdd = 88,
  FcPlcfBteChpx = 96,
  FcPlcfBtePapx = 104,
  FcSttbfFfn = 120,
  FcPlcfFldMom = 128,
  FcPlcfFldHdr = 136,
  FcPlcfFldFtn = 144,
  FcPlcfFldAtn = 152,
  FcSttbfBkmk = 168,
  FcPlcfBkf = 176,
  FcPlcfBkl = 184,
  FcDop = 248,
  FcSttbfAssoc = 256,
  FcClx = 264,
  FcPlcSpaMom = 320,
  FcPlcSpaHdr = 328,
  FcPlcfendRef = 368,
  FcPlcfendTxt = 376,
  FcPlcfFldEdn = 384,
  FcDggInfo = 400,
  FcPlcftxbxTxt = 448,
  FcPlcfFldTxbx = 456,
  FcPlcfHdrtxbxTxt = 464,
  FcPlcffldHdrTxbx = 472,
  FcPlcfLst = 584,
  FcPlfLfo = 592,
};
constexpr uint32_t kLcbAfterFc = 4;
constexpr uint32_t kRgFcLcbUsed = 600;

// The later formats append a length cswNew and the newer version number nFibNew to their
// rgFcLcb, which is longer in each; the host's file id says which format it recognised.
struct NewerFormat {
  uint16_t idFilter;
  uint32_t ibCswNew;  // from the start of rgFcLcb
};
constexpr std::array<NewerFormat, 3> kNewerFormats = {{
    {FileIdWord2000, 864},
    {FileIdWord2002, 1088},
    {FileIdWord2003, 1312},
}};
constexpr uint32_t kNFibNewAfterCswNew = 2;
// A file id of another format counts as newer than Word 97, whose writers put 193 in nFib.
constexpr uint16_t kNFibOtherFile = 194;

// The data items of the position tables (PLCs) the header counts.
enum PlcItemBytes : uint32_t {
  ItemNone = 0,     // the text tables of notes and headers, bookmark ends
  ItemFld = 2,      // field characters
  ItemFrd = 2,      // footnote and endnote references
  ItemBkf = 4,      // bookmark starts
  ItemBte = 4,      // bins of the formatting pages
  ItemSed = 12,     // sections
  ItemFtxbxs = 22,  // text boxes
  ItemFspa = 26,    // drawn-object anchors
};
// A field table of one entry holds no whole field (a field has at least a start and an end).
constexpr uint32_t kLcbOneField = 2 * kCbPlcCp + ItemFld;

// The entries of a position table lcb bytes long. One too short for its closing CP has none,
// so that no count wraps.
uint32_t PlcEntries(uint32_t lcb, uint32_t cbItem) {
  return lcb < kCbPlcCp ? 0 : (lcb - kCbPlcCp) / (kCbPlcCp + cbItem);
}

struct TablePos {
  uint32_t fc;
  uint32_t lcb;
};

TablePos TableAt(const RecordBytes& rgFcLcb, FcLcbPair pair) {
  return {rgFcLcb.u32(pair), rgFcLcb.u32(pair + kLcbAfterFc)};
}

// ---- Story records ----

// The instruction collector of a level is made with its first story; a collector's last unit
// stays 0 after the longest instruction.
constexpr uint32_t kFieldInstructionBytes = (kFieldInstructionUnits + 1) * sizeof(uint16_t);

uint16_t* CollectorOfLevel(StoryLevel level, W97Proc* proc) {
  DocState& doc = proc->doc;
  if (doc.rgpFldInstr[level] == nullptr &&
      AllocateMemory(&doc.rghFldInstr[level], &doc.rgpFldInstr[level], kFieldInstructionBytes, proc) != 0) {
    return nullptr;
  }
  return doc.rgpFldInstr[level];
}

bool MakeStory(W97Handle* handle, W97Story** story, uint32_t kind, StoryLevel level, uint32_t cpBase, W97Proc* proc) {
  uint16_t* collector = CollectorOfLevel(level, proc);
  if (collector == nullptr || AllocateMemory(handle, story, sizeof(W97Story), proc) != 0) return false;
  (*story)->storyKind = kind;
  (*story)->cpBase = cpBase;
  (*story)->rgchFldInstr = collector;
  return true;
}

// The stories after the main text that the instance block holds, in the order of the
// document's CP space; the text boxes of the main and header stories follow them.
struct DocumentStory {
  W97Story* DocState::*story;
  W97Handle DocState::*handle;
  uint32_t DocState::*ccp;
  SOStoryKind kind;
};
constexpr std::array<DocumentStory, 5> kDocumentStories = {{
    {&DocState::pStoryFtn, &DocState::hStoryFtn, &DocState::ccpFtn, StoryFootnotes},
    {&DocState::pStoryHdr, &DocState::hStoryHdr, &DocState::ccpHdd, StoryHeaders},
    {&DocState::pStoryMcr, &DocState::hStoryMcr, &DocState::ccpMcr, StoryMain},
    {&DocState::pStoryAtn, &DocState::hStoryAtn, &DocState::ccpAtn, StoryAnnotations},
    {&DocState::pStoryEdn, &DocState::hStoryEdn, &DocState::ccpEdn, StoryEndnotes},
}};

void ReadStoryLengths(const RecordBytes& rgLw, W97Proc* proc) {
  DocState& doc = proc->doc;
  W97Story& main = *doc.pStoryMain;
  main.ccpText = rgLw.u32(LwCcpText);
  main.cpLim = main.ccpText;
  doc.ccpFtn = rgLw.u32(LwCcpFtn);
  doc.ccpHdd = rgLw.u32(LwCcpHdd);
  doc.ccpMcr = rgLw.u32(LwCcpMcr);
  doc.ccpAtn = rgLw.u32(LwCcpAtn);
  doc.ccpEdn = rgLw.u32(LwCcpEdn);
  doc.ccpTxbx = rgLw.u32(LwCcpTxbx);
  doc.ccpHdrTxbx = rgLw.u32(LwCcpHdrTxbx);
}

// The first CP of the story that follows ccp CPs from cpFirst. A damaged header can claim more
// CPs than the 32-bit CP space holds: the stories beyond it start at its end, where no piece
// gives them text, rather than wrap onto the text of the stories before them.
uint32_t CpAfter(uint32_t cpFirst, uint32_t ccp, DocState& doc) {
  const uint64_t cpEnd = uint64_t{cpFirst} + ccp;
  if (cpEnd <= UINT32_MAX) return static_cast<uint32_t>(cpEnd);
  doc.fDamagedHeader = 1;
  return UINT32_MAX;
}

// Allocates the record of every story that has text. Each story starts where the one before it
// in the CP space ends. 0 or a refusal.
int32_t MakeStories(W97Proc* proc) {
  DocState& doc = proc->doc;
  W97Story& main = *doc.pStoryMain;
  uint32_t cpNext = main.ccpText;
  for (const DocumentStory& story : kDocumentStories) {
    const uint32_t ccp = doc.*story.ccp;
    if (ccp == 0) continue;
    if (!MakeStory(&(doc.*story.handle), &(doc.*story.story), story.kind, LevelEntered, cpNext, proc)) {
      return VwOpenOutOfMemory;
    }
    cpNext = CpAfter(cpNext, ccp, doc);
  }
  if (doc.ccpTxbx != 0) {
    if (!MakeStory(&main.hTxbxStory, &main.pTxbxStory, StoryTextBoxes, LevelEntered, cpNext, proc)) {
      return VwOpenOutOfMemory;
    }
    cpNext = CpAfter(cpNext, doc.ccpTxbx, doc);
  }
  if (doc.ccpHdrTxbx != 0) {
    // Header text boxes belong to the header story: without one the header is inconsistent.
    if (doc.pStoryHdr == nullptr) return VwOpenNotWord;
    W97Story& header = *doc.pStoryHdr;
    if (!MakeStory(&header.hTxbxStory, &header.pTxbxStory, StoryTextBoxes, LevelHeaderTextBox, cpNext, proc)) {
      return VwOpenOutOfMemory;
    }
  }
  return VwOpenOk;
}

// ---- Table positions and counts ----

void SetFieldTable(W97FldWindow& window, TablePos table) {
  window.fcPlc = table.fc;
  window.lcbPlc = table.lcb;
  window.cEntries = table.lcb > kLcbOneField ? PlcEntries(table.lcb, ItemFld) : 0;
}

void SetAnchorTable(W97SpaWindow& window, TablePos table) {
  window.fcPlc = table.fc;
  window.lcbPlc = table.lcb;
  window.cEntries = PlcEntries(table.lcb, ItemFspa);
}

void SetTextBoxTable(W97SubdocWindow& window, TablePos table) {
  window.fcTxt = table.fc;
  window.lcbTxt = table.lcb;
  window.cEntries = PlcEntries(table.lcb, ItemFtxbxs);
}

void SetBookmarkTable(W97BkmkWindow& window, TablePos table, uint32_t cEntries) {
  window.fcPlc = table.fc;
  window.lcbPlc = table.lcb;
  window.cEntries = cEntries;
}

// The reference and text tables of notes; footnotes and endnotes count their references.
void SetNoteTables(W97SubdocWindow& window, TablePos ref, TablePos txt) {
  window.fcRef = ref.fc;
  window.lcbRef = ref.lcb;
  window.fcTxt = txt.fc;
  window.lcbTxt = txt.lcb;
  window.cEntries = PlcEntries(ref.lcb, ItemFrd);
}

// Bin tables and the section table are kept as the position of their second CP and a count.
void SetCountedTable(uint32_t* fcSecondCp, uint32_t* count, TablePos table, uint32_t cbItem) {
  *fcSecondCp = table.fc + kCbPlcCp;
  *count = PlcEntries(table.lcb, cbItem);
}

// The tables of the whole document that are kept as the header gives them, position and length.
struct KeptTable {
  FcLcbPair pair;
  uint32_t DocState::*fc;
  uint32_t DocState::*lcb;
};
constexpr std::array<KeptTable, 6> kKeptTables = {{
    {FcStshf, &DocState::fcStshf, &DocState::lcbStshf},
    {FcDop, &DocState::fcDop, &DocState::lcbDop},
    {FcSttbfAssoc, &DocState::fcSttbfAssoc, &DocState::lcbSttbfAssoc},
    {FcDggInfo, &DocState::fcDggInfo, &DocState::lcbDggInfo},
    {FcPlcfLst, &DocState::fcPlcfLst, &DocState::lcbPlfLst},
    {FcPlfLfo, &DocState::fcPlfLfo, &DocState::lcbPlfLfo},
}};

void SetStringTable(W97SttbfState& table, TablePos pos) {
  table.fc = pos.fc;
  table.lcb = pos.lcb;
}

void ReadDocumentTables(const RecordBytes& rgFcLcb, DocState& doc) {
  for (const KeptTable& table : kKeptTables) {
    const TablePos pos = TableAt(rgFcLcb, table.pair);
    doc.*table.fc = pos.fc;
    doc.*table.lcb = pos.lcb;
  }
  SetCountedTable(&doc.fcPlcfSed, &doc.cSed, TableAt(rgFcLcb, FcPlcfSed), ItemSed);
  SetCountedTable(&doc.fcPlcfBteChpx, &doc.bteChpx.cBte, TableAt(rgFcLcb, FcPlcfBteChpx), ItemBte);
  SetCountedTable(&doc.fcPlcfBtePapx, &doc.btePapx.cBte, TableAt(rgFcLcb, FcPlcfBtePapx), ItemBte);
  SetStringTable(doc.sttbfFfn, TableAt(rgFcLcb, FcSttbfFfn));
  SetStringTable(doc.sttbfBkmk, TableAt(rgFcLcb, FcSttbfBkmk));
  doc.fcClx = rgFcLcb.u32(FcClx);
}

// The drawing tables of the main or the header story: its drawn-object anchors and, when it has
// text boxes, their text table and their fields.
struct DrawingTables {
  FcLcbPair anchors;
  FcLcbPair textBoxes;
  FcLcbPair textBoxFields;
};

void SetDrawingTables(W97Story& story, const RecordBytes& rgFcLcb, DrawingTables pairs) {
  SetAnchorTable(story.spaWindow, TableAt(rgFcLcb, pairs.anchors));
  if (story.pTxbxStory == nullptr) return;
  SetTextBoxTable(story.txbxWindow, TableAt(rgFcLcb, pairs.textBoxes));
  SetFieldTable(story.pTxbxStory->fldWindow, TableAt(rgFcLcb, pairs.textBoxFields));
}

void ReadMainStoryTables(const RecordBytes& rgFcLcb, W97Proc* proc) {
  DocState& doc = proc->doc;
  W97Story& main = *doc.pStoryMain;
  main.fcFldData = kNoFieldData;
  SetFieldTable(main.fldWindow, TableAt(rgFcLcb, FcPlcfFldMom));
  // Both bookmark windows take their count from the table of starts; every start has its end.
  const TablePos starts = TableAt(rgFcLcb, FcPlcfBkf);
  const TablePos ends = TableAt(rgFcLcb, FcPlcfBkl);
  const uint32_t cBookmarks = PlcEntries(starts.lcb, ItemBkf);
  SetBookmarkTable(main.bkfWindow, starts, cBookmarks);
  SetBookmarkTable(main.bklWindow, ends, cBookmarks);
  SetDrawingTables(main, rgFcLcb, {FcPlcSpaMom, FcPlcftxbxTxt, FcPlcfFldTxbx});
}

void ReadFootnoteTables(const RecordBytes& rgFcLcb, W97Proc* proc) {
  DocState& doc = proc->doc;
  SetNoteTables(doc.noteFtn, TableAt(rgFcLcb, FcPlcffndRef), TableAt(rgFcLcb, FcPlcffndTxt));
  SetFieldTable(doc.pStoryFtn->fldWindow, TableAt(rgFcLcb, FcPlcfFldFtn));
}

void ReadEndnoteTables(const RecordBytes& rgFcLcb, W97Proc* proc) {
  DocState& doc = proc->doc;
  SetNoteTables(doc.noteEdn, TableAt(rgFcLcb, FcPlcfendRef), TableAt(rgFcLcb, FcPlcfendTxt));
  SetFieldTable(doc.pStoryEdn->fldWindow, TableAt(rgFcLcb, FcPlcfFldEdn));
}

// Annotations take their count from the text table, whose entries carry no data.
void ReadAnnotationTables(const RecordBytes& rgFcLcb, W97Proc* proc) {
  DocState& doc = proc->doc;
  const TablePos txt = TableAt(rgFcLcb, FcPlcfandTxt);
  SetNoteTables(doc.noteAtn, TableAt(rgFcLcb, FcPlcfandRef), txt);
  doc.noteAtn.cEntries = PlcEntries(txt.lcb, ItemNone);
  SetFieldTable(doc.pStoryAtn->fldWindow, TableAt(rgFcLcb, FcPlcfFldAtn));
}

void ReadHeaderTables(const RecordBytes& rgFcLcb, W97Proc* proc) {
  DocState& doc = proc->doc;
  W97Story& header = *doc.pStoryHdr;
  const TablePos texts = TableAt(rgFcLcb, FcPlcfHdd);
  doc.noteHdd.fcTxt = texts.fc;
  doc.noteHdd.lcbTxt = texts.lcb;
  doc.noteHdd.cEntries = PlcEntries(texts.lcb, ItemNone);
  SetFieldTable(header.fldWindow, TableAt(rgFcLcb, FcPlcfFldHdr));
  SetDrawingTables(header, rgFcLcb, {FcPlcSpaHdr, FcPlcfHdrtxbxTxt, FcPlcffldHdrTxbx});
}

// The tables of a story are read only when the story is present.
void ReadTablePositions(const RecordBytes& rgFcLcb, W97Proc* proc) {
  DocState& doc = proc->doc;
  ReadDocumentTables(rgFcLcb, doc);
  ReadMainStoryTables(rgFcLcb, proc);
  if (doc.pStoryFtn != nullptr) ReadFootnoteTables(rgFcLcb, proc);
  if (doc.pStoryHdr != nullptr) ReadHeaderTables(rgFcLcb, proc);
  if (doc.pStoryAtn != nullptr) ReadAnnotationTables(rgFcLcb, proc);
  if (doc.pStoryEdn != nullptr) ReadEndnoteTables(rgFcLcb, proc);
  proc->supportState = doc.lcbDggInfo != 0 ? SupportPresent : SupportNone;
}

// The version the reader tests: a later format's own version number when it wrote one.
uint16_t EffectiveVersion(const RecordBytes& fib, W97Proc* proc) {
  const DocState& doc = proc->doc;
  const uint16_t nFib = fib.u16(FibNFib);
  if (doc.idFilter == FileIdWord97 || doc.idFilter == FileIdWord97Embedded) return nFib;
  for (const NewerFormat& format : kNewerFormats) {
    if (format.idFilter != doc.idFilter) continue;
    const uint32_t ibCswNew = doc.ibRgFcLcb + format.ibCswNew;
    // Past the first block the two fields are read from the stream, 0xFF past its end.
    std::array<uint8_t, kLengthBytes + kNFibNewAfterCswNew> beyond;
    RecordBytes fields = fib.from(ibCswNew);
    if (!fields.holds(0, beyond.size())) {
      VwCharSeek(doc.hWordDocument, static_cast<int32_t>(ibCswNew), CharSeekSet);
      ReadBytesOrFF(doc.hWordDocument, beyond);
      fields = RecordBytes{beyond};
    }
    const uint16_t cswNew = fields.u16(0);
    const uint16_t nFibNew = fields.u16(kNFibNewAfterCswNew);
    return cswNew != 0 ? nFibNew : nFib;
  }
  return kNFibOtherFile;
}

// ---- The check ----

void ClearStarPadding(std::span<uint8_t> padding) {
  for (const uint8_t byte : padding) {
    if (byte != kPaddingByte) return;
  }
  memset(padding.data(), 0, padding.size());
}

// The header's first block into the work buffer; false when the stream is shorter.
bool ReadFirstBlock(W97Proc* proc) {
  DocState& doc = proc->doc;
  if (doc.pWorkBuf == nullptr || doc.cbWorkBuf < kFibBytes) return false;
  const std::span<uint8_t> block(doc.pWorkBuf, kFibBytes);
  if (W6ReadBlock(doc.hWordDocument, 0, block.data(), kFibBytes) != static_cast<int32_t>(kFibBytes)) return false;
  ClearStarPadding(block.subspan(kPaddingStart));
  return true;
}

int32_t ParseHeader(W97Proc* proc) {
  DocState& doc = proc->doc;
  if (!ReadFirstBlock(proc)) return VwOpenNotWord;
  const RecordBytes fib{std::span<const uint8_t>(doc.pWorkBuf, kFibBytes)};
  // The version first: only a Word 97 header has the layout the rest of the check reads.
  if (fib.u16(FibNFib) < kNFibWord97) return VwOpenTooOld;
  const uint16_t flags = fib.u16(FibFlags);
  if ((flags & FibEncrypted) != 0) return VwOpenEncrypted;

  if (!MakeStory(&doc.hStoryMain, &doc.pStoryMain, StoryMain, LevelMain, 0, proc)) return VwOpenOutOfMemory;
  doc.pCurStory = doc.pStoryMain;
  doc.pStoryMain->tap.jc = kRowAlignLeft;
  doc.fWhichTblStm = (flags & FibWhichTblStm) != 0 ? 1 : 0;
  doc.fcMin = fib.u32(FibFcMin);
  doc.fcMac = fib.u32(FibFcMac);

  doc.ibRgLw = FibRgW + kRgWItemBytes * fib.u16(FibCsw) + kLengthBytes;
  if (!fib.holds(doc.ibRgLw, kRgLwUsed)) return VwOpenNotWord;
  doc.cslw = fib.u16(doc.ibRgLw - kLengthBytes);
  ReadStoryLengths(fib.from(doc.ibRgLw), proc);
  const int32_t stories = MakeStories(proc);
  if (stories != VwOpenOk) return stories;

  doc.ibCbRgFcLcb = doc.ibRgLw + kRgLwItemBytes * doc.cslw;
  doc.ibRgFcLcb = doc.ibCbRgFcLcb + kLengthBytes;
  if (!fib.holds(doc.ibRgFcLcb, kRgFcLcbUsed)) return VwOpenNotWord;
  doc.cbRgFcLcb = fib.u16(doc.ibCbRgFcLcb);
  ReadTablePositions(fib.from(doc.ibRgFcLcb), proc);
  doc.nFibEffective = EffectiveVersion(fib, proc);
  return VwOpenOk;
}

// ---- Table extents ----

// An empty table reads nothing, wherever it is said to lie.
bool Beyond(uint32_t fc, uint64_t cb, uint32_t cbStream) { return cb != 0 && uint64_t{fc} + cb > cbStream; }

// Each Drop routine zeroes a table that reaches beyond the stream, and says whether it did.
template <typename Window>
bool DropPlcBeyond(Window& window, uint32_t cbStream) {
  if (!Beyond(window.fcPlc, window.lcbPlc, cbStream)) return false;
  window.fcPlc = 0;
  window.lcbPlc = 0;
  window.cEntries = 0;
  return true;
}

// Notes, annotations, headers and text boxes: either of the window's tables beyond the stream
// empties the window.
bool DropSubdocBeyond(W97SubdocWindow& window, uint32_t cbStream) {
  const bool refBeyond = Beyond(window.fcRef, window.lcbRef, cbStream);
  const bool txtBeyond = Beyond(window.fcTxt, window.lcbTxt, cbStream);
  if (refBeyond) {
    window.fcRef = 0;
    window.lcbRef = 0;
  }
  if (txtBeyond) {
    window.fcTxt = 0;
    window.lcbTxt = 0;
  }
  if (!refBeyond && !txtBeyond) return false;
  window.cEntries = 0;
  return true;
}

// The bin tables and the section table keep no length: their extent follows from their count.
bool DropCountedBeyond(uint32_t* fcSecondCp, uint32_t* count, uint32_t cbItem, uint32_t cbStream) {
  const PlcLayout table{.fcPlc = *fcSecondCp - kCbPlcCp, .cEntries = *count, .cbItem = cbItem};
  if (table.cEntries == 0 || PlcItemPosition(table, table.cEntries) <= cbStream) return false;
  *fcSecondCp = 0;
  *count = 0;
  return true;
}

bool DropStringTableBeyond(W97SttbfState& table, uint32_t cbStream) {
  if (!Beyond(table.fc, table.lcb, cbStream)) return false;
  table.fc = 0;
  table.lcb = 0;
  return true;
}

bool DropBookmarksBeyond(W97Story& main, uint32_t cbStream) {
  const bool startsBeyond = DropPlcBeyond(main.bkfWindow, cbStream);
  const bool endsBeyond = DropPlcBeyond(main.bklWindow, cbStream);
  if (!startsBeyond && !endsBeyond) return false;
  main.bkfWindow.cEntries = 0;
  main.bklWindow.cEntries = 0;
  return true;
}

// The tables a story may own: fields, and for the main and header stories drawn-object anchors
// and text boxes.
bool DropStoryTablesBeyond(W97Story* story, uint32_t cbStream) {
  if (story == nullptr) return false;
  bool dropped = DropPlcBeyond(story->fldWindow, cbStream);
  dropped |= DropPlcBeyond(story->spaWindow, cbStream);
  dropped |= DropSubdocBeyond(story->txbxWindow, cbStream);
  return dropped;
}

}  // namespace

uint16_t fib_parser(W97Proc* proc) { return static_cast<uint16_t>(ParseHeader(proc)); }

void ValidateTableExtents(uint32_t cbTableStream, W97Proc* proc) {
  DocState& doc = proc->doc;
  bool dropped = false;
  for (W97SubdocWindow* window : {&doc.noteFtn, &doc.noteEdn, &doc.noteAtn, &doc.noteHdd}) {
    dropped |= DropSubdocBeyond(*window, cbTableStream);
  }
  dropped |= DropCountedBeyond(&doc.fcPlcfSed, &doc.cSed, ItemSed, cbTableStream);
  dropped |= DropCountedBeyond(&doc.fcPlcfBteChpx, &doc.bteChpx.cBte, ItemBte, cbTableStream);
  dropped |= DropCountedBeyond(&doc.fcPlcfBtePapx, &doc.btePapx.cBte, ItemBte, cbTableStream);
  dropped |= DropStringTableBeyond(doc.sttbfFfn, cbTableStream);
  dropped |= DropStringTableBeyond(doc.sttbfBkmk, cbTableStream);
  W97Story* main = doc.pStoryMain;
  W97Story* header = doc.pStoryHdr;
  if (main != nullptr) dropped |= DropBookmarksBeyond(*main, cbTableStream);
  for (W97Story* story :
       {main, doc.pStoryFtn, header, doc.pStoryMcr, doc.pStoryAtn, doc.pStoryEdn,
        main != nullptr ? main->pTxbxStory : nullptr, header != nullptr ? header->pTxbxStory : nullptr}) {
    dropped |= DropStoryTablesBeyond(story, cbTableStream);
  }
  if (dropped) doc.fDamagedHeader = 1;
}
