// Headers, footers and note marks. A section's header story holds six entries in a fixed order
// (even and odd headers, even and odd footers, first-page header and footer), after the six note
// separators at the story's start; the pending kinds of the section are the bits of
// sep.grpfIhdt, lowest first. Each is declared to the host with the pages it is shown on, or
// passed over when no page of the section shows it; hosts rely on the passing over, so a header
// that Word keeps but does not print is never delivered.
#include "reader/headers.h"

#include <array>

#include "base/host_calls.h"
#include "base/proc.h"
#include "base/story.h"
#include "reader/stories.h"
#include "reader/story_text.h"
#include "structure/plc_windows.h"

namespace {

struct PendingKind {
  uint8_t bit;
  uint32_t kind;  // SOHdrFtrKind
};
constexpr std::array<PendingKind, 6> kPendingKinds = {{
    {0x01, HdrFtrEvenHeader},
    {0x02, HdrFtrOddHeader},
    {0x04, HdrFtrEvenFooter},
    {0x08, HdrFtrOddFooter},
    {0x10, HdrFtrFirstHeader},
    {0x20, HdrFtrFirstFooter},
}};
constexpr uint32_t kNoKind = 0;

// An entry of two characters holds only its paragraph mark and the one it ends with: the header
// or footer is empty, which the host is told. Shorter entries are no header at all.
constexpr uint32_t kEmptyEntryLength = 2;

// The note separators and the first section's six entries come before a later section's.
constexpr uint32_t kEntriesBeforeSecondSection = 12;

constexpr uint32_t kDecimalBase = 10;
constexpr uint32_t kMaxDecimalDigits = 10;

uint32_t KindOfBit(uint8_t bit) {
  for (const PendingKind& pending : kPendingKinds) {
    if (pending.bit == bit) return pending.kind;
  }
  return kNoKind;
}

bool IsHeader(uint32_t kind) {
  return kind == HdrFtrFirstHeader || kind == HdrFtrEvenHeader || kind == HdrFtrOddHeader;
}
bool IsFirstPage(uint32_t kind) { return kind == HdrFtrFirstHeader || kind == HdrFtrFirstFooter; }
bool IsEvenPages(uint32_t kind) { return kind == HdrFtrEvenHeader || kind == HdrFtrEvenFooter; }

// A section after the first that goes on without a new page: its first page is the one the section
// before it began.
bool GoesOnOnItsPredecessorsPage(W97Proc* proc) {
  return proc->resume.sep.bkc < BkcNewPage && proc->resume.cHddEntry > kEntriesBeforeSecondSection;
}

// The section's first page is not one of its even or odd pages: the section has a title page, or
// its first page is its predecessor's.
bool FirstPageApart(W97Proc* proc) { return proc->resume.sep.fTitlePage != 0 || GoesOnOnItsPredecessorsPage(proc); }

uint32_t CurrentEntryLength(W97Proc* proc) {
  const W97SubdocWindow& entries = proc->doc.noteHdd;
  if (proc->resume.cHddEntry >= entries.cEntries || entries.iCur >= kWindowEntries) return 0;
  return entries.rgLen[entries.iCur];
}

// Whether a page of the section shows the entry. Even pages have headers of their own only with
// facing pages; the first page only with a title page, and not in a section that goes on without
// a new page after the first.
bool Shown(uint32_t kind, uint32_t length, W97Proc* proc) {
  if (length <= kEmptyEntryLength || kind == kNoKind) return false;
  if (IsEvenPages(kind)) return proc->doc.fFacingPages != 0;
  if (IsFirstPage(kind)) return proc->resume.sep.fTitlePage != 0 && !GoesOnOnItsPredecessorsPage(proc);
  return true;
}

uint32_t PageFlags(uint32_t kind, W97Proc* proc) {
  const uint32_t part = IsHeader(kind) ? HdrFtrIsHeader : HdrFtrIsFooter;
  if (IsFirstPage(kind)) return HdrFtrOnFirstPage | part;
  uint32_t pages = HdrFtrOnOddPages;
  if (IsEvenPages(kind)) {
    pages = HdrFtrOnEvenPages;
  } else if (proc->doc.fFacingPages == 0) {
    pages = HdrFtrOnEvenPages | HdrFtrOnOddPages;
  }
  const uint32_t apart = FirstPageApart(proc) ? HdrFtrDistinctFirstPage : 0;
  return pages | part | apart;
}

uint32_t PageClass(uint32_t pageFlags) {
  if ((pageFlags & HdrFtrOnOddPages) != 0) return HdrFtrOnOddPages;
  if ((pageFlags & HdrFtrOnEvenPages) != 0) return HdrFtrOnEvenPages;
  return HdrFtrPageClassFirst;
}

SOHdrFtrDesc Placement(uint32_t kind, uint32_t pageFlags, W97Proc* proc) {
  const W97Sep& sep = proc->resume.sep;
  SOHdrFtrDesc desc{};
  desc.pageClass = PageClass(pageFlags);
  if (IsHeader(kind)) {
    desc.placement = HdrFtrPlacementHeader;
    desc.headerAnchor = HdrFtrHeaderAnchor;
    desc.headerExtent = HdrFtrHeaderExtent;
    desc.headerDistance = sep.dyaHdrTop;
  } else {
    desc.placement = HdrFtrPlacementFooter;
    desc.footerAnchor = HdrFtrFooterAnchor;
    desc.footerExtent = HdrFtrFooterExtent;
    desc.footerDistance = sep.dyaHdrBottom;
  }
  return desc;
}

// The header story moves past the entry, which counts as passed.
void PassOverEntry(uint32_t length, W97Proc* proc) {
  DocState& doc = proc->doc;
  ResumeState& resume = proc->resume;
  if (doc.pStoryHdr != nullptr) doc.pStoryHdr->cpBuf = CpPlus(doc.pStoryHdr->cpBuf, length);
  resume.cHddEntry += 1;
  StepEntryWindow(&doc.noteHdd, resume.cHddEntry, proc);
}

}  // namespace

int32_t PutPageSubdocFormat(uint8_t* pPending, W97Proc* proc) {
  const uint8_t bit = static_cast<uint8_t>(*pPending & -*pPending);
  *pPending = static_cast<uint8_t>(*pPending & ~bit);
  const uint32_t kind = KindOfBit(bit);
  const uint32_t length = CurrentEntryLength(proc);
  if (length == kEmptyEntryLength && kind != kNoKind) SOSetAttribute(AttrEmptyHdrFtr, kind, 0, 0, proc);
  if (!Shown(kind, length, proc)) {
    PassOverEntry(length, proc);
    return kHdrFtrSkipped;
  }
  const uint32_t pageFlags = PageFlags(kind, proc);
  const SOHdrFtrDesc desc = Placement(kind, pageFlags, proc);
  SOPutHdrFtrFormat(pageFlags, kind, &desc, proc);
  return static_cast<int32_t>(kind);
}

uint32_t AlPutCount(uint32_t n, W97Proc* proc) {
  std::array<uint8_t, kMaxDecimalDigits> digits{};
  uint32_t count = 0;
  do {
    digits[count++] = static_cast<uint8_t>(n % kDecimalBase);
    n /= kDecimalBase;
  } while (n != 0 && count < kMaxDecimalDigits);
  while (count != 0) SOPutChar(static_cast<uint32_t>('0' + digits[--count]), proc);
  return 0;
}
