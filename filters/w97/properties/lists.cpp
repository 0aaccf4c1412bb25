// List definitions: every list of the list table goes to the host as a definition holding one
// numbering counter per level, each with the level's paragraph and character properties and its
// number text; the list-override table is loaded beside them for the paragraph output. The pass
// stops at a checkpoint after each list when the host asks, and a later read call goes on with
// the next list.
//
// PlfLst: u16 cLst, cLst LSTFs of 28 bytes, then the levels (LVLs) of every list in list order,
// one for a simple list and nine otherwise. An LVL is an LVLF of 28 bytes, its paragraph and its
// character property lists, then u16 cch and cch UTF-16 units of number text.
// PlfLfo: u32 lfoMac, lfoMac LFOs of 16 bytes, then for each LFO a u32 and its LFOLVLs of 8 bytes,
// each followed by an LVL when it replaces the level's formatting.
#include "properties/lists.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>

#include "base/allocate.h"
#include "base/char_stream.h"
#include "base/host_calls.h"
#include "base/proc.h"
#include "base/record_bytes.h"
#include "base/story.h"
#include "properties/char_output.h"
#include "properties/defaults.h"
#include "properties/number_formats.h"
#include "properties/para_output.h"
#include "properties/sprm_interpreter.h"
#include "structure/plc_layout.h"
#include "structure/table_extent.h"

namespace {

constexpr uint32_t kCbUnit = 2;
constexpr uint32_t kCbListCount = 2;
constexpr uint32_t kCbLstf = 28;
constexpr uint32_t kCbOverrideCount = 4;
constexpr uint32_t kCbLfo = 16;
constexpr uint32_t kCbLfoLevels = 4;  // the u32 before an LFO's levels
constexpr uint32_t kCbXstCount = 2;   // the number text's count of units
constexpr uint32_t kOverrideCountMask = 0x7FFFFFFF;

// LSTF: u32 lsid, u32 tplc, u16 rgistd[9], the flags byte, grfhic.
enum LstfField : uint32_t {
  IbLstfLsid = 0,
  IbLstfRgistd = 8,
  IbLstfFlags = 26,
};
constexpr uint8_t kSimpleList = 0x01;
// LFO: u32 lsid, 8 reserved bytes, u8 clfolvl, 3 reserved bytes.
enum LfoField : uint32_t {
  IbLfoLsid = 0,
  IbLfoClfolvl = 12,
};
// LVLF: u32 iStartAt, nfc, flags, rgbxchNums[9], ixchFollow, s32 dxaSpace, s32 dxaIndent,
// cbGrpprlChpx, cbGrpprlPapx, u16 reserved.
enum LvlfField : uint32_t {
  IbLvlfStartAt = 0,
  IbLvlfNfc = 4,
  IbLvlfFlags = 5,
  IbLvlfIxchFollow = 15,
  IbLvlfDxaSpace = 16,
  IbLvlfDxaIndent = 20,
  IbLvlfCbGrpprlChpx = 24,
  IbLvlfCbGrpprlPapx = 25,
};
constexpr uint32_t kCbLvlf = 28;

// The list every document has, defined without levels: its counter is a placeholder.
constexpr uint32_t kListZero = 0;
constexpr SOCounterDesc kListZeroCounter = {
    .grf = CounterPlaceholder,
    .start = CounterPlaceholder,
    .one1 = 1,
    .one2 = 1,
    .reserved = 0,
    .dxaIndent = 0,
    .idCounter = 0,
    .dxaSpace = 0,
    .nfmt = 0,
};

// A unit of number text below this is the placeholder of that level's number.
constexpr uint16_t kLevelPlaceholders = kListLevels + 1;
// What follows the number: a tab, a space, or nothing.
enum NumberFollow : uint8_t { FollowTab = 0, FollowSpace = 1 };
constexpr uint32_t kSpace = 0x20;

constexpr uint16_t kWorkBufferTooSmall = 0xFFFA;

// ---- Reading the table stream ----

void Skip(W97CharStream* stream, uint32_t count) { VwCharSeek(stream, static_cast<int32_t>(count), CharSeekCur); }

// The count of units that begins a level's number text.
uint16_t ReadXstCount(W97CharStream* stream) {
  const auto count = ReadRecord<kCbXstCount>(stream);
  return RecordBytes{count}.u16(0);
}

// The counts of both tables are bounded by the records the table stream holds.
uint16_t ReadListCount(W97Proc* proc) {
  DocState& doc = proc->doc;
  std::array<uint8_t, kCbListCount> count{};
  ReadTableBytes(doc.fcPlcfLst, count, proc);
  const uint16_t cLst = RecordBytes{count}.u16(0);
  const uint32_t cHeld = RecordsHeld(TableBytesHeld(doc.fcPlcfLst, doc.lcbPlfLst, proc), kCbListCount, kCbLstf);
  return static_cast<uint16_t>(std::min<uint32_t>(cLst, cHeld));
}

uint32_t ReadOverrideCount(W97Proc* proc) {
  DocState& doc = proc->doc;
  std::array<uint8_t, kCbOverrideCount> count{};
  ReadTableBytes(doc.fcPlfLfo, count, proc);
  const uint32_t lfoMac = RecordBytes{count}.u32(0) & kOverrideCountMask;
  return std::min(lfoMac, RecordsHeld(TableBytesHeld(doc.fcPlfLfo, doc.lcbPlfLfo, proc), kCbOverrideCount, kCbLfo));
}

// ---- The list table ----

void FreeListTable(W97Proc* proc) {
  DocState& doc = proc->doc;
  if (doc.pLstTable != nullptr) {
    for (W97LstEntry& entry : std::span(doc.pLstTable, doc.cLst + 1u)) free(entry.hLvl);
  }
  free(doc.hLstTable);
  doc.hLstTable = nullptr;
  doc.pLstTable = nullptr;
}

void FreeOverrideTable(W97Proc* proc) {
  DocState& doc = proc->doc;
  free(doc.hLfoTable);
  doc.hLfoTable = nullptr;
  doc.pLfoTable = nullptr;
}

bool AllocateListTable(W97Proc* proc) {
  DocState& doc = proc->doc;
  const uint32_t cEntries = doc.cLst + 1u;
  if (AllocateMemory(&doc.hLstTable, &doc.pLstTable, cEntries * static_cast<uint32_t>(sizeof(W97LstEntry)), proc) !=
      0) {
    return false;
  }
  for (W97LstEntry& entry : std::span(doc.pLstTable, cEntries)) {
    if (AllocateMemory(&entry.hLvl, &entry.rgLvl, kListLevels * static_cast<uint32_t>(sizeof(W97LvlInfo)), proc) != 0) {
      return false;
    }
  }
  return true;
}

void ReadListEntries(W97Proc* proc) {
  DocState& doc = proc->doc;
  W97CharStream* table = doc.hTableStream;
  SeekTable(uint64_t{doc.fcPlcfLst} + kCbListCount, proc);
  for (W97LstEntry& entry : std::span(doc.pLstTable, doc.cLst + 1u).subspan(1)) {
    const auto bytes = ReadRecord<kCbLstf>(table);
    const RecordBytes lstf{bytes};
    entry.lsid = lstf.u32(IbLstfLsid);
    for (uint32_t i = 0; i < kListLevels; ++i) entry.rgLvl[i].istd = lstf.u16(IbLstfRgistd + kCbUnit * i);
    entry.grfLst = lstf.u8(IbLstfFlags);
  }
}

uint32_t LevelsOf(const W97LstEntry& entry) { return (entry.grfLst & kSimpleList) != 0 ? 1 : kListLevels; }

// The pass ends for good after a failure: nothing is sent from tables that were not filled, and a
// failure that repeats cannot hold the read loop.
uint16_t FailListPass(W97Proc* proc) {
  proc->resume.iLstNext = proc->doc.cLst + 1u;
  return ListsOutOfMemory;
}

// ---- Sending the lists ----

SODefDesc ListDefinition(uint32_t n) {
  SODefDesc desc{};
  desc.cbSize = DefDescBytes;
  desc.idDef = n;
  desc.kind = DefinitionList;
  desc.idBuiltIn = 0;
  desc.idName = 0;
  desc.idBase = DefNone;
  desc.dwLast = DefNone;
  return desc;
}

void SendListZeroCounter(W97Proc* proc) {
  SOBeginTag(TagCounter, kListZeroCounter.idCounter, nullptr, proc);
  SOSetAttribute(AttrCounterValue, CounterList, 0, 0, proc);
  SOEndTag(TagCounter, kListZeroCounter.idCounter, proc);
  SODefineCounter(CounterList, 0, &kListZeroCounter, proc);
}

void SendLevels(uint32_t n, W97Proc* proc) {
  DocState& doc = proc->doc;
  W97CharStream* table = doc.hTableStream;
  W97LstEntry& entry = doc.pLstTable[n];
  for (uint32_t i = 0; i < LevelsOf(entry); ++i) {
    doc.lvlInfo = W97LvlInfo{.istd = entry.rgLvl[i].istd, .grfIndent = 0, .spare = 0};
    doc.ilvlCur = static_cast<uint16_t>(i);
    lvlf_reader(table, 1, proc);
    // Sending the level reads its lists and its text once more; the next level begins where this
    // one ends, whatever those reads left the stream at.
    const uint32_t fcLevelEnd = VwCharTell(table);
    lvlf_to_counter(table, n, 1, proc);
    VwCharSeek(table, static_cast<int32_t>(fcLevelEnd), CharSeekSet);
    entry.rgLvl[i].grfIndent = doc.lvlInfo.grfIndent;
  }
}

void SendList(uint32_t n, W97Proc* proc) {
  DocState& doc = proc->doc;
  const uint32_t id = n | DefinitionListBit;
  const SODefDesc desc = ListDefinition(n);
  doc.curDefinition = id;
  SOBeginTag(TagDefinition, id, &desc, proc);
  if (n == kListZero) {
    SendListZeroCounter(proc);
  } else {
    SendLevels(n, proc);
  }
  SOEndTag(TagDefinition, id, proc);
  doc.curDefinition = 0;
  proc->resume.iLstNext = n + 1;
}

void SkipLevels(uint32_t n, W97Proc* proc) {
  DocState& doc = proc->doc;
  if (n == kListZero) return;
  for (uint32_t i = 0; i < LevelsOf(doc.pLstTable[n]); ++i) lvlf_reader(doc.hTableStream, 0, proc);
}

// Sends the lists from iLstNext on, each followed by a checkpoint at which the host may stop the
// pass. The levels follow the list table, outside its length: a list whose levels would begin
// beyond the table stream is damaged, and neither it nor the lists after it are sent.
void SendLists(W97Proc* proc) {
  DocState& doc = proc->doc;
  const uint32_t fcStreamEnd = TableStreamBytes(proc);
  SeekTable(uint64_t{doc.fcPlcfLst} + kCbListCount + uint64_t{kCbLstf} * doc.cLst, proc);
  for (uint32_t n = 0; n <= doc.cLst; ++n) {
    if (n < proc->resume.iLstNext) {
      SkipLevels(n, proc);
      continue;
    }
    if (n != kListZero && VwCharTell(doc.hTableStream) >= fcStreamEnd) {
      ReportDamage(DamageListTableShort, proc);
      proc->resume.iLstNext = doc.cLst + 1u;
      return;
    }
    SendList(n, proc);
    if (SOPutBreak(BreakCheckpoint, proc) != 0) return;
  }
}

// ---- The override table ----

struct ListId {
  uint32_t lsid;
  uint32_t n;
};

// The lists sorted by id, so that each override finds the first list with its id at once, however
// many lists and overrides there are. Null when memory is short; the caller frees it.
ListId* SortedListIds(W97Proc* proc) {
  const DocState& doc = proc->doc;
  auto* ids = static_cast<ListId*>(malloc((doc.cLst + 1u) * sizeof(ListId)));
  if (ids == nullptr) return nullptr;
  for (uint32_t n = 1; n <= doc.cLst; ++n) ids[n - 1] = {doc.pLstTable[n].lsid, n};
  std::sort(ids, ids + doc.cLst,
            [](const ListId& a, const ListId& b) { return a.lsid != b.lsid ? a.lsid < b.lsid : a.n < b.n; });
  return ids;
}

// The list an override's id names; cLst when none has it.
uint16_t ListWithId(uint32_t lsid, const ListId* ids, const DocState& doc) {
  const ListId* end = ids + doc.cLst;
  const ListId* found =
      std::lower_bound(ids, end, lsid, [](const ListId& id, uint32_t wanted) { return id.lsid < wanted; });
  return found != end && found->lsid == lsid ? static_cast<uint16_t>(found->n) : doc.cLst;
}

void ReadOverrides(const ListId* ids, W97Proc* proc) {
  DocState& doc = proc->doc;
  W97CharStream* table = doc.hTableStream;
  SeekTable(uint64_t{doc.fcPlfLfo} + kCbOverrideCount, proc);
  for (W97LfoEntry& entry : std::span(doc.pLfoTable, doc.lfoMac + 1u).subspan(1)) {
    const auto bytes = ReadRecord<kCbLfo>(table);
    const RecordBytes lfo{bytes};
    entry.iLst = ListWithId(lfo.u32(IbLfoLsid), ids, doc);
    entry.clfolvl = lfo.u8(IbLfoClfolvl);
  }
}

// Notes where each override's level overrides lie. An entry has room for one per level: an
// override of a level beyond the ninth, or an override's tenth and later, is stepped over with
// its LVL, so that the overrides after it are read where they are. Some writers leave the level
// overrides out of the table's length; the walk ends where the table stream does.
void ReadOverrideLevels(W97Proc* proc) {
  DocState& doc = proc->doc;
  W97CharStream* table = doc.hTableStream;
  const uint64_t fcTableEnd = TableStreamBytes(proc);
  SeekTable(uint64_t{doc.fcPlfLfo} + kCbOverrideCount + uint64_t{kCbLfo} * doc.lfoMac, proc);
  for (W97LfoEntry& entry : std::span(doc.pLfoTable, doc.lfoMac + 1u).subspan(1)) {
    Skip(table, kCbLfoLevels);
    for (uint32_t j = 0; j < entry.clfolvl; ++j) {
      const uint32_t fcLevel = VwCharTell(table);
      if (fcLevel + uint64_t{kCbLfolvl} > fcTableEnd) return;
      // Its iStartAt is read when the override is met in the text.
      const auto bytes = ReadRecord<kCbLfolvl>(table);
      const uint8_t flags = RecordBytes{bytes}.u8(IbLfolvlFlags);
      const uint32_t ilvl = flags & kLfolvlLevelMask;
      if (j < kListLevels && ilvl < kListLevels) entry.rgfcLfoLvl[ilvl] = fcLevel;
      if ((flags & kLfolvlFormatting) != 0) lvlf_reader(table, 0, proc);
    }
  }
}

bool BuildOverrideTable(W97Proc* proc) {
  DocState& doc = proc->doc;
  const uint32_t cEntries = doc.lfoMac + 1;
  if (AllocateMemory(&doc.hLfoTable, &doc.pLfoTable, cEntries * static_cast<uint32_t>(sizeof(W97LfoEntry)), proc) !=
      0) {
    return false;
  }
  ListId* ids = SortedListIds(proc);
  if (ids == nullptr) {
    FreeOverrideTable(proc);
    return false;
  }
  ReadOverrides(ids, proc);
  free(ids);
  ReadOverrideLevels(proc);
  return true;
}

// ---- Sending a level ----

// The frame fields of a paragraph record, wr through wHeightAbs, which a level's properties must
// not disturb while a frame is open.
void CopyFrameFields(const PapProperties& from, PapProperties& to) {
  to.wr = from.wr;
  to.pcHorz = from.pcHorz;
  to.pcVert = from.pcVert;
  to.dxaAbs = from.dxaAbs;
  to.dyaAbs = from.dyaAbs;
  to.dxaFromText = from.dxaFromText;
  to.dyaFromText = from.dyaFromText;
  to.dxaWidth = from.dxaWidth;
  to.wHeightAbs = from.wHeightAbs;
}

// The story's records as they were before a level override borrowed them.
struct SavedRecords {
  CHP chp;
  PAP pap;
  uint32_t papChangeMask;
  uint32_t chpChangeMask;
  uint32_t chpChangeMask2;
};

SavedRecords Borrow(W97Story& story) {
  const SavedRecords saved{story.chp, story.pap, story.papChangeMask, story.chpChangeMask, story.chpChangeMask2};
  story.pap = PAP{};  // its tab arrays now belong to the saved copy
  return saved;
}

void GiveBack(const SavedRecords& saved, W97Story& story, W97Proc* proc) {
  FreeStreamMemory(&story.pap, proc);
  story.chp = saved.chp;
  story.pap = saved.pap;
  story.papChangeMask = saved.papChangeMask;
  story.chpChangeMask = saved.chpChangeMask;
  story.chpChangeMask2 = saved.chpChangeMask2;
}

bool InListDefinition(const DocState& doc) { return (doc.curDefinition & DefinitionListBit) != 0; }

// The level's properties, applied to fresh records and sent as the counter's formatting. Inside
// a list definition the records are the definition's own; a level override met in the text
// borrows the story's records and gives them back.
void SendLevelFormatting(std::span<const uint8_t> papx, std::span<const uint8_t> chpx, W97Proc* proc) {
  DocState& doc = proc->doc;
  W97Story& story = *doc.pCurStory;
  const W97LvlCur& lvl = doc.lvlCur;
  const PapProperties kept = story.pap;
  const bool borrowed = !InListDefinition(doc);
  SavedRecords saved{};
  if (borrowed) {
    doc.fInLevelFormat = 1;
    saved = Borrow(story);
  }
  pap_init(&story, proc);
  sprmdefs(GroupAll, static_cast<uint32_t>(papx.size()), papx.data(), 0, proc);
  sprmdefs(GroupAll, static_cast<uint32_t>(chpx.size()), chpx.data(), 0, proc);
  story.papChangeMask &= ~(PapStyle | PapJustification);
  story.chpChangeMask &= ~ChpStyle;
  story.pap.jc = static_cast<uint8_t>(lvl.grfLvl & LvlJustification);
  story.chp.istd = doc.lvlInfo.istd;
  story.pap.istd = doc.lvlInfo.istd;
  if (proc->resume.fFrameOpen != 0) {
    story.papChangeMask |= PapFrame;
    CopyFrameFields(kept, story.pap);
  }
  SetParaAttributes(&story.pap, proc);
  if ((story.chpChangeMask & ChpFontFE) != 0) {
    SOSetAttribute(AttrFontForScript, story.chp.ftcAscii, ScriptFarEast, 0, proc);
  }
  SetSymbolAttributes(&story.chp, proc);
  if (borrowed) {
    GiveBack(saved, story, proc);
    doc.fInLevelFormat = 0;
  }
}

// The level's number text: a unit below kLevelPlaceholders stands for a level's number, any
// other unit is a character. It ends where the stream does.
void SendNumberText(W97CharStream* stream, W97Proc* proc) {
  VwCharSeek(stream, static_cast<int32_t>(proc->doc.lvlCur.fcXst), CharSeekSet);
  const uint16_t cch = ReadXstCount(stream);
  SOSetCharSet(CharsetUnicode, proc);
  for (uint32_t i = 0; i < cch; ++i) {
    std::array<uint8_t, kCbUnit> bytes{};
    if (ReadBytesOrFF(stream, bytes) < kCbUnit) return;
    const uint16_t unit = RecordBytes{bytes}.u16(0);
    if (unit < kLevelPlaceholders) {
      SOSetAttribute(AttrCounterValue, CounterList, unit, 0, proc);
    } else {
      W97PutChar(unit, proc);
    }
  }
}

void SendFollowCharacter(const W97LvlCur& lvl, W97Proc* proc) {
  if ((lvl.grfLvl & LvlWord6) != 0) return;
  if (lvl.ixchFollow == FollowTab) {
    SOPutSpecialChar(SpecialTab, proc);
  } else if (lvl.ixchFollow == FollowSpace) {
    SOPutChar(kSpace, proc);
  }
}

SOCounterDesc LevelCounter(uint32_t n, uint16_t fList, const DocState& doc) {
  const W97LvlCur& lvl = doc.lvlCur;
  SOCounterDesc counter{};
  counter.grf = CounterListLevel;
  counter.start = lvl.iStartAt;
  counter.one1 = 1;
  counter.one2 = 1;
  counter.idCounter = (n & CounterIdListMask) << CounterIdListShift | (doc.ilvlCur & CounterIdLevelMask);
  if (fList == 0) counter.idCounter += CounterIdOverrideBase;
  if ((lvl.grfLvl & LvlWord6) != 0) {
    counter.dxaIndent = static_cast<uint32_t>(lvl.dxaIndent);
    counter.dxaSpace = static_cast<uint32_t>(lvl.dxaSpace);
  }
  counter.nfmt = HostNumberFormat(lvl.nfc) | ((lvl.grfLvl & LvlLegal) != 0 ? NumberLegal : 0);
  return counter;
}

}  // namespace

uint16_t list_builder(W97Proc* proc) {
  DocState& doc = proc->doc;
  // The tables are built on the first call and kept; a later call goes on from iLstNext with the
  // counts they were built with.
  if (doc.pLstTable == nullptr) doc.cLst = ReadListCount(proc);
  if (proc->resume.iLstNext > doc.cLst) return ListsDone;
  if (doc.pLstTable == nullptr) {
    if (!AllocateListTable(proc)) {
      FreeListTable(proc);
      return FailListPass(proc);
    }
    ReadListEntries(proc);
  }
  SendLists(proc);
  if (doc.pLfoTable == nullptr) {
    doc.lfoMac = ReadOverrideCount(proc);
    if (!BuildOverrideTable(proc)) return FailListPass(proc);
  }
  return proc->resume.iLstNext > doc.cLst ? ListsDone : ListsStoppedAtCheckpoint;
}

void lvlf_reader(W97CharStream* stream, uint16_t fRead, W97Proc* proc) {
  const auto bytes = ReadRecord<kCbLvlf>(stream);
  const RecordBytes lvlf{bytes};
  W97LvlCur lvl{};
  lvl.iStartAt = lvlf.u32(IbLvlfStartAt);
  lvl.nfc = lvlf.u8(IbLvlfNfc);
  lvl.grfLvl = lvlf.u8(IbLvlfFlags);
  lvl.ixchFollow = lvlf.u8(IbLvlfIxchFollow);
  lvl.dxaSpace = static_cast<int32_t>(lvlf.u32(IbLvlfDxaSpace));
  lvl.dxaIndent = static_cast<int32_t>(lvlf.u32(IbLvlfDxaIndent));
  lvl.cbGrpprlChpx = lvlf.u8(IbLvlfCbGrpprlChpx);
  lvl.cbGrpprlPapx = lvlf.u8(IbLvlfCbGrpprlPapx);
  lvl.fcGrpprlPapx = VwCharTell(stream);
  Skip(stream, uint32_t{lvl.cbGrpprlPapx} + lvl.cbGrpprlChpx);
  lvl.fcXst = VwCharTell(stream);
  Skip(stream, kCbUnit * uint32_t{ReadXstCount(stream)});
  // A level only stepped over leaves no level behind.
  proc->doc.lvlCur = fRead != 0 ? lvl : W97LvlCur{};
}

uint16_t lvlf_to_counter(W97CharStream* stream, uint32_t n, uint16_t fList, W97Proc* proc) {
  DocState& doc = proc->doc;
  const W97LvlCur& lvl = doc.lvlCur;
  const SOCounterDesc counter = LevelCounter(n, fList, doc);
  const uint32_t cbLists = uint32_t{lvl.cbGrpprlPapx} + lvl.cbGrpprlChpx;
  if (cbLists > doc.cbWorkBuf) {
    if (AllocateMemory(&doc.hWorkBuf, &doc.pWorkBuf, cbLists + 1, proc) != 0) return kWorkBufferTooSmall;
    doc.cbWorkBuf = cbLists + 1;
  }
  SOBeginTag(TagCounter, counter.idCounter, nullptr, proc);
  // A level whose property lists cannot be read whole goes without them.
  if (cbLists != 0 && W6ReadBlock(stream, lvl.fcGrpprlPapx, doc.pWorkBuf, cbLists) == static_cast<int32_t>(cbLists)) {
    const std::span<const uint8_t> lists(doc.pWorkBuf, cbLists);
    SendLevelFormatting(lists.first(lvl.cbGrpprlPapx), lists.subspan(lvl.cbGrpprlPapx), proc);
  }
  SendNumberText(stream, proc);
  SendFollowCharacter(lvl, proc);
  SOEndTag(TagCounter, counter.idCounter, proc);
  SODefineCounter(CounterList, doc.ilvlCur, &counter, proc);
  SOSetCharSet(doc.curCharset, proc);
  return 0;
}

void FreeListTables(W97Proc* proc) {
  FreeListTable(proc);
  FreeOverrideTable(proc);
}
