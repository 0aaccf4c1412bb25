// The complex part (CLX): the walk over its property-modifier lists (Prcs) to the piece table,
// the modifier driver's index of the Prcs, and the stories' piece ranges.
#include "structure/complex_part.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "base/char_stream.h"
#include "base/host_calls.h"
#include "base/proc.h"
#include "base/record_bytes.h"
#include "base/story.h"
#include "structure/piece_table.h"
#include "structure/plc_layout.h"
#include "structure/table_extent.h"

namespace {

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

// The header of an entry of the CLX: its type byte, kEndOfData where the table stream ends
// before it, and for a Prc the cb after it.
struct ClxEntryHeader {
  int type;
  uint16_t cb;
};

ClxEntryHeader ReadClxEntryHeader(uint64_t position, W97Proc* proc) {
  std::array<uint8_t, kCbPrcHeader> bytes;
  const uint32_t cbRead = ReadTableBytes(position, bytes, proc);
  const RecordBytes header{bytes};
  return {.type = cbRead == 0 ? kEndOfData : header.u8(0), .cb = header.u16(kCbClxType)};
}

// The position just past the Prc at position.
uint64_t NextPrc(uint64_t position, const ClxEntryHeader& prc) { return position + kCbPrcHeader + prc.cb; }

// Steps over the Prcs from the CLX's position, counting them, to the piece table, and answers
// whether it found one there. The walk moves on by at least a Prc's header each time, so the
// table stream's end bounds it; a CLX that ends there has no piece table.
bool FindPieceTable(uint64_t* fcPcdt, W97Proc* proc) {
  DocState& doc = proc->doc;
  uint64_t position = doc.fcClx;
  while (position <= kMaxFilePosition) {
    const ClxEntryHeader entry = ReadClxEntryHeader(position, proc);
    if (entry.type == kClxPieceTable) {
      *fcPcdt = position;
      return true;
    }
    if (entry.type == kEndOfData) break;
    ++doc.cPrc;
    position = NextPrc(position, entry);
  }
  ReportDamage(DamageClxWithoutPieces, proc);
  return false;
}

// Keeps where the PlcPcd lies and how many pieces it has, no more than the table stream holds.
void ReadPieceTableHeader(uint64_t fcPcdt, W97Proc* proc) {
  DocState& doc = proc->doc;
  const uint64_t fcPlcPcd = std::min(fcPcdt + kCbPcdtHeader, uint64_t{kMaxFilePosition});
  doc.fcPlcPcd = static_cast<uint32_t>(fcPlcPcd);
  std::array<uint8_t, kCbPcdtHeader> header;
  ReadTableBytes(fcPcdt, header, proc);
  const uint32_t lcb = RecordBytes{header}.u32(kCbClxType);
  const uint32_t cHeld = RecordsHeld(TableBytesHeld(doc.fcPlcPcd, lcb, proc), kCbPlcCp, kCbPlcPcdEntry);
  doc.cPcd = lcb / kCbPlcPcdEntry;
  if (doc.cPcd > cHeld) {
    ReportDamage(DamagePieceTableShort, proc);
    doc.cPcd = cHeld;
  }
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
  PieceCpWalk walk;
  uint32_t iPcdFirst = 0;
  for (const StoryRange& range : std::span(stories).first(count)) {
    W97Story& story = *range.story;
    const uint32_t cpFirst = range.slot == ResumeMain ? 0 : story.cpBase;
    story.iPcdCur = 0;
    story.cPcdLoaded = 0;
    story.iPcdFirst = FindLastPiece(iPcdFirst, &story, cpFirst, range.ccp, &walk, proc);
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
    position = NextPrc(position, ReadClxEntryHeader(position, proc));
  }
}

}  // namespace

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
  // Without a piece table there is no text to give the stories, as without a CLX; the bytes past
  // the table stream's end are no piece table to be read.
  uint64_t fcPcdt = 0;
  if (!FindPieceTable(&fcPcdt, proc)) return;
  ReadPieceTableHeader(fcPcdt, proc);
  SetNoteReferences(doc);
  GiveStoriesTheirPieces(proc);
  piece_handler(doc.pStoryMain, proc);
  if (doc.cPrc != 0) IndexPropertyModifiers(proc);
}
