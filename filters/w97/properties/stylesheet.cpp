// The stylesheet: its header (STSHI), the index that locates each style definition (STD), the
// window through which the definitions are read, and the root entry and style 0 that go to the
// host as soon as the index stands.
//
// An STSH is u16 cbStshi, the STSHI of cbStshi bytes, then one slot per style index: u16 cbStd
// and cbStd bytes of STD (cbStd 0: an empty slot). Offsets below are stylesheet offsets, counted
// from the STSH's first byte.
#include "properties/stylesheet.h"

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
#include "properties/defaults.h"
#include "properties/styles.h"
#include "structure/plc_layout.h"
#include "structure/table_extent.h"
#include "w97filter/routines.h"

namespace {

// A count of 4095 or more is no stylesheet: 4095 is the style index that means no style.
constexpr uint32_t kMaxStyles = kNoBaseStyle;
// The STSHI: cstd, cbSTDBaseInFile, the flags, stiMaxWhenSaved, istdMaxFixedWhenSaved and
// nVerBuiltInNamesWhenSaved, then the default fonts.
enum StshiField : uint32_t {
  IbStshiCstd = 0,
  IbStshiCbStdBase = 2,
  IbStshiFonts = 12,
};
constexpr uint32_t kCbStshiBeforeFonts = IbStshiFonts;
constexpr uint32_t kCbFont = 2;
constexpr uint32_t kCbStshiRead = kCbStshiBeforeFonts + kStandardFonts * kCbFont;

// A slot's length word, then the fixed start of its STD: the style's sti and flags, and its
// group and base style.
enum SlotField : uint32_t {
  IbSlotCbStd = 0,
  IbSlotStiFlags = 2,
  IbSlotSgcBase = 4,
};
constexpr uint32_t kCbSlotRead = 6;

// The window moves to a definition whose length word lies this far in or further.
constexpr uint32_t kWindowMoveOffset = kStshWindowBytes - kCbLengthWord;

// The stylesheet's root entry: a paragraph definition that the host takes as the root of every
// style, sent before any style.
constexpr SODefDesc kStylesheetRoot = {
    .cbSize = DefDescBytes,
    .idDef = DefinitionStylesheetRoot,
    .kind = DefinitionParagraphStyle,
    .idBuiltIn = DefNone,
    .idName = 0,
    .idBase = DefNone,
    .dwLast = DefNone,
};

uint64_t StylesheetPosition(uint64_t offset, const DocState& doc) { return uint64_t{doc.fcStshf} + offset; }

// The window's allocation: the whole stylesheet and a byte, at most kStshWindowBytes.
uint32_t WindowCapacity(const DocState& doc) {
  return doc.lcbStshf < kStshWindowBytes ? doc.lcbStshf + 1 : kStshWindowBytes;
}

// The stylesheet's last byte must be readable: one that ends beyond the table stream is damaged.
bool StylesheetInStream(W97Proc* proc) {
  const DocState& doc = proc->doc;
  if (doc.lcbStshf == 0) return false;
  SeekTable(StylesheetPosition(doc.lcbStshf - 1, doc), proc);
  return ReadByte(doc.hTableStream) != kEndOfData;
}

// Reads the STSHI's length word and the STSHI at the stream's position, and returns the
// stylesheet offset of the first slot. The header's own length decides where the slots begin,
// whatever the fields read say.
uint32_t ReadStshi(W97Proc* proc) {
  DocState& doc = proc->doc;
  W97CharStream* table = doc.hTableStream;
  const auto length = ReadRecord<kCbLengthWord>(table);
  const uint16_t cbStshi = RecordBytes{length}.u16(0);
  // Word 97 writes three default fonts and later versions four; a font beyond the STSHI's length
  // is not read, and counts as font 0.
  const uint32_t cFonts = cbStshi > kCbStshiBeforeFonts ? (cbStshi - kCbStshiBeforeFonts) / kCbFont : 0;
  const uint32_t cbRead = kCbStshiBeforeFonts + kCbFont * std::min(cFonts, kStandardFonts);
  std::array<uint8_t, kCbStshiRead> bytes{};
  ReadBytesOrFF(table, std::span(bytes).first(cbRead));
  const RecordBytes stshi{std::span(bytes).first(cbRead)};
  doc.cstd = stshi.u16(IbStshiCstd);
  doc.cbSTDBaseInFile = stshi.u16(IbStshiCbStdBase);
  for (uint32_t i = 0; i < kStandardFonts; ++i) doc.rgftcStandardChpStsh[i] = stshi.u16(IbStshiFonts + kCbFont * i);
  return kCbLengthWord + cbStshi;
}

bool AllocateIndexAndWindow(W97Proc* proc) {
  DocState& doc = proc->doc;
  const uint32_t cbIndex = (doc.cstd + 1) * static_cast<uint32_t>(sizeof(W97StdIndex));
  if (AllocateMemory(&doc.hStdIndex, &doc.pStdIndex, cbIndex, proc) != 0) return false;
  return AllocateMemory(&doc.hStshBuf, &doc.pStshBuf, WindowCapacity(doc), proc) == 0;
}

// One entry per slot. A slot whose length word lies beyond the stylesheet, and every slot after
// it, stays empty.
void BuildIndex(uint32_t ibFirstSlot, W97Proc* proc) {
  DocState& doc = proc->doc;
  W97CharStream* table = doc.hTableStream;
  uint64_t ibSlot = ibFirstSlot;
  for (uint32_t istd = 0; istd < doc.cstd; ++istd) {
    if (ibSlot + kCbLengthWord > doc.lcbStshf) return;
    // An empty slot is its length word alone: the STD's fields are read only when it has one.
    std::array<uint8_t, kCbSlotRead> bytes{};
    ReadTableBytes(StylesheetPosition(ibSlot, doc), std::span(bytes).first(kCbLengthWord), proc);
    const RecordBytes slot{bytes};
    const uint16_t cbStd = slot.u16(IbSlotCbStd);
    if (cbStd != 0) {
      ReadBytesOrFF(table, std::span(bytes).subspan(kCbLengthWord));
      W97StdIndex& entry = doc.pStdIndex[istd];
      entry.ibStd = static_cast<uint32_t>(ibSlot);
      entry.wStiFlags = static_cast<uint16_t>(slot.u16(IbSlotStiFlags) & ~kStyleReported);
      entry.wSgcBase = slot.u16(IbSlotSgcBase);
    }
    ibSlot += kCbLengthWord + cbStd;
  }
}

void SendRootEntry(W97Proc* proc) {
  SOBeginTag(TagDefinition, DefinitionStylesheetRoot, &kStylesheetRoot, proc);
  SOEndTag(TagDefinition, TagInnermost, proc);
}

// Style 0 is sent before the stylesheet pass gets to it, while the current story's records may
// already hold what the reader set up: they are kept around it.
void SendNormalStyle(W97Proc* proc) {
  DocState& doc = proc->doc;
  W97Story& story = *doc.pCurStory;
  const CHP chp = story.chp;
  PAP pap{};
  pap_copy(&pap, &story.pap, proc);
  std::fill(std::begin(doc.rgistdChain), std::end(doc.rgistdChain), kNoBaseStyle);
  doc.cistdChain = 0;
  style_builder(0, proc);
  story.chp = chp;
  pap_copy(&story.pap, &pap, proc);
  FreeStreamMemory(&pap, proc);
}

int32_t Fail(int32_t result, W97Proc* proc) {
  FreeStylesheet(proc);
  return result;
}

// Reads bytes of the stylesheet at offset into the window; the bytes read.
uint32_t ReadWindow(uint32_t offset, W97Proc* proc) {
  DocState& doc = proc->doc;
  const uint32_t cbLeft = offset < doc.lcbStshf ? doc.lcbStshf - offset : 0;
  const uint32_t cbWanted = std::min({cbLeft, kStshWindowBytes, WindowCapacity(doc)});
  if (cbWanted == 0 || StylesheetPosition(offset, doc) > kMaxFilePosition) return 0;
  const int32_t cbRead = W6ReadBlock(doc.hTableStream, doc.fcStshf + offset, doc.pStshBuf, cbWanted);
  return cbRead > 0 ? static_cast<uint32_t>(cbRead) : 0;
}

// The slot at ibStd (its length word and its STD) ends within the first cbWindow bytes.
bool SlotEndsWithin(uint32_t ibStd, uint32_t cbWindow, const DocState& doc) {
  const RecordBytes window{std::span<const uint8_t>(doc.pStshBuf, cbWindow)};
  if (!window.holds(ibStd, kCbLengthWord)) return false;
  return window.holds(uint64_t{ibStd} + kCbLengthWord, window.u16(ibStd));
}

}  // namespace

int32_t stsh_parser(W97Proc* proc) {
  DocState& doc = proc->doc;
  // A pass run again (the host restored a state saved before it) starts from a new index.
  FreeStylesheet(proc);
  if (!StylesheetInStream(proc)) return Fail(VwOpenNotWord, proc);
  SeekTable(doc.fcStshf, proc);
  const uint32_t ibFirstSlot = ReadStshi(proc);
  if (doc.cstd >= kMaxStyles) return Fail(VwOpenNotWord, proc);
  // Each slot takes at least its length word: the stylesheet bounds the count it can hold.
  const uint32_t cSlotsHeld = RecordsHeld(doc.lcbStshf, ibFirstSlot, kCbLengthWord);
  if (doc.cstd > cSlotsHeld) {
    ReportDamage(DamageStyleCount, proc);
    doc.cstd = cSlotsHeld;
  }
  if (!AllocateIndexAndWindow(proc)) return Fail(VwOpenOutOfMemory, proc);
  BuildIndex(ibFirstSlot, proc);
  SendRootEntry(proc);
  if (doc.cstd != 0) SendNormalStyle(proc);
  return 0;
}

void LoadistdBuffer(uint32_t ibStd, W97Proc* proc) {
  DocState& doc = proc->doc;
  if (doc.pStshBuf == nullptr) return;
  doc.ibStshWindow = 0;
  if (doc.lcbStshf >= kStshWindowBytes && ibStd >= kWindowMoveOffset) {
    doc.ibStshWindow = std::min(ibStd, doc.lcbStshf - kStshWindowBytes);
  } else {
    const uint32_t cbRead = ReadWindow(0, proc);
    // A definition that begins in the first window but runs past it gets a window of its own.
    if (ibStd >= kWindowMoveOffset || SlotEndsWithin(ibStd, cbRead, doc)) {
      doc.cbStshWindow = cbRead;
      return;
    }
    doc.ibStshWindow = ibStd;
  }
  doc.cbStshWindow = ReadWindow(doc.ibStshWindow, proc);
}

void FreeStylesheet(W97Proc* proc) {
  DocState& doc = proc->doc;
  free(doc.hStdIndex);
  free(doc.hStshBuf);
  doc.hStdIndex = nullptr;
  doc.pStdIndex = nullptr;
  doc.hStshBuf = nullptr;
  doc.pStshBuf = nullptr;
  doc.cstd = 0;
  doc.ibStshWindow = 0;
  doc.cbStshWindow = 0;
}
