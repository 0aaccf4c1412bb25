// Hyperlink, link and reference fields. When such a field's result begins, its target is found
// (in the hyperlink object that "Data" holds for the field, or in the field's instruction), its
// parts are registered as host strings and described to the host, and a tagged run opens around
// the result: a hyperlink run, or a reference run for LINK fields and cross-references. The field
// machinery closes the run at the field's end.
#include "reader/field_links.h"

#include <array>
#include <cstring>
#include <initializer_list>
#include <span>

#include "base/allocate.h"
#include "base/byte_cursor.h"
#include "base/char_stream.h"
#include "base/host_calls.h"
#include "base/instruction_text.h"
#include "base/proc.h"
#include "base/story.h"
#include "objects/location.h"
#include "reader/data_stream.h"
#include "reader/fields.h"

namespace {

constexpr uint16_t kHash = 0x23;
constexpr uint16_t kDot = 0x2E;
constexpr uint16_t kSlash = 0x2F;

// ---- Host strings and descriptions ----

// The work buffer as room for count 16-bit units, grown when it is smaller; null when memory is
// short. Words of an instruction can be as long as the instruction, which outgrows the buffer's
// first size.
uint16_t* WorkUnits(uint32_t count, W97Proc* proc) {
  DocState& doc = proc->doc;
  const uint32_t cb = (count + 1) * sizeof(uint16_t);
  if (doc.pWorkBuf == nullptr || cb > doc.cbWorkBuf) {
    if (AllocateMemory(&doc.hWorkBuf, &doc.pWorkBuf, cb, proc) != 0) return nullptr;
    doc.cbWorkBuf = cb;
  }
  return reinterpret_cast<uint16_t*>(doc.pWorkBuf);
}

// The id of the registered units; 0, the absent string, when there are none.
uint32_t RegisterUnits(const uint16_t* units, uint32_t count, uint32_t charset, W97Proc* proc) {
  if (count == 0) return 0;
  uint32_t id = 0;
  SORegisterString(units, charset, count, &id, proc);
  return id;
}

// Text taken from the instruction is in the document's character set unless the story's text is
// Unicode.
uint32_t InstructionCharset(const W97Story& story, const W97Proc* proc) {
  return story.fUnicode == 1 ? uint32_t{CharsetUnicode} : proc->doc.curCharset;
}

// Describes a link target, its address and its location within it (a bookmark, an item), each
// left out when its id is 0, and returns the description's id. The id word is preset to the
// location of the field's result.
uint32_t DescribeTarget(uint32_t idAddress, uint32_t idLocation, W97Proc* proc) {
  const SOLocationElement address{LocLinkAddress, idAddress, 0};
  const SOLocationElement location{LocLinkLocation, idLocation, 0};
  const uint32_t preset = CurrentLocationId(proc);
  if (idAddress != 0 && idLocation != 0) return DescribeLocation(preset, {address, location}, proc);
  if (idAddress != 0) return DescribeLocation(preset, {address}, proc);
  return DescribeLocation(preset, {location}, proc);
}

// The story keeps one reference run open at a time, and one field end closes it: a reference in
// the result of another (a bookmark's text that holds a cross-reference) opens no second run.
void OpenReferenceRun(uint32_t idFile, uint32_t idItem, W97Proc* proc) {
  SORefDesc ref{.reserved1 = 0, .reserved2 = 0, .idTarget = 0, .reserved3 = RefDescReserved};
  ref.idTarget = DescribeTarget(idFile, idItem, proc);
  W97Story* story = CurrentStory(proc);
  if (story->fLinkOpen == 0) SOBeginTag(TagReference, ref.idTarget, &ref, proc);
  story->fLinkOpen = 1;
}

// ---- Words and switches of an instruction ----

// A field instruction writes a backslash as two; of each run of them the copy keeps the first.
uint32_t CollapseBackslashes(uint16_t* units, uint32_t count) {
  uint32_t kept = 0;
  uint16_t previous = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint16_t unit = units[i];
    if (unit != kBackslash || previous != kBackslash) units[kept++] = unit;
    previous = unit;
  }
  return kept;
}

// The screen tip follows the first \o switch: quoted, or up to the next blank. A backslash is an
// escape unless it follows another; a quote after a backslash is part of the tip.
uint32_t TakeScreenTip(const InstructionText& text, uint16_t* tip) {
  uint32_t i = 1;
  while (i < text.cch && !((text[i] == u'o' || text[i] == u'O') && text[i - 1] == kBackslash)) ++i;
  uint32_t n = 0;
  bool fQuoted = false;
  for (++i; i < text.cch; ++i) {
    const uint16_t unit = text[i];
    const bool fAfterBackslash = text[i - 1] == kBackslash;
    const bool fClosingQuote = unit == kQuote && fQuoted && !fAfterBackslash;
    const bool fEndingBlank = unit == kBlank && !fQuoted && n != 0;
    if (unit == kQuote && !fQuoted) {
      fQuoted = true;
    } else if (fClosingQuote || fEndingBlank) {
      break;
    } else if (unit == kBlank && n == 0) {
      continue;  // leading blanks
    } else if (unit != kBackslash || fAfterBackslash) {
      tip[n++] = unit;
    }
  }
  return n;
}

// The address of a HYPERLINK instruction: the first quoted text, or the word right after the
// keyword when it is not quoted. A backslash outside the address ends the walk, which gives the
// position of the switches; inside it, it keeps the unit after it from ending the address.
struct AddressWalk {
  uint32_t cch;      // units of the address
  uint32_t iSwitch;  // where the walk ended: a backslash, or the instruction's end
};

// An address without quotes starts at a unit that is not a quote, a blank or a switch: with
// HYPERLINK \l "Intro", or a second blank after the keyword, the address is no word at all.
bool StartsUnquotedAddress(const InstructionText& text, uint32_t i) {
  const uint16_t unit = text[i];
  const bool fSwitch = unit == kBackslash && text[i + 1] != kBackslash;
  return unit != kQuote && unit != kBlank && unit != 0 && !fSwitch;
}

AddressWalk TakeHrefAddress(const InstructionText& text, uint16_t* address) {
  enum : uint8_t { Before, Inside, After } state = Before;
  uint16_t delimiter = kBlank;
  uint16_t previous = kBlank;
  uint32_t n = 0;
  uint32_t i = 0;
  for (; i < text.cch; ++i) {
    const uint16_t unit = text[i];
    if (unit == kBackslash && state != Inside) break;
    if (unit == kQuote && state == Before) {
      state = Inside;
      delimiter = kQuote;
    } else if (unit == kBlank && state == Before && previous == u'K' && StartsUnquotedAddress(text, i + 1)) {
      state = Inside;  // after HYPERLINK, an address without quotes
      delimiter = kBlank;
    } else if (unit == delimiter && state != Before) {
      state = After;
    } else if (state == Inside) {
      address[n++] = unit;
      if (unit == kBackslash) ++i;
    }
    previous = unit;
  }
  return AddressWalk{.cch = n, .iSwitch = i};
}

// The bookmark of the last \l switch after from: its text starts after a quote or blank that is
// not followed by another, and runs to a backslash or quote; trailing blanks are dropped.
uint32_t TakeHrefLocation(const InstructionText& text, uint32_t from, uint16_t* location) {
  uint32_t iSwitch = text.cch;
  for (uint32_t i = from; i + 1 < text.cch; ++i) {
    if (text[i] == kBackslash && text[i + 1] == u'l') iSwitch = i;
  }
  if (iSwitch == text.cch) return 0;
  constexpr uint32_t kSwitchUnits = 2;  // \l
  uint32_t i = iSwitch + kSwitchUnits;
  for (; i < text.cch; ++i) {
    const uint16_t unit = text[i];
    if (unit == kBackslash) return 0;
    if (unit != kQuote && unit != kBlank) continue;
    const uint16_t next = text[i + 1];
    if (next != kQuote && next != kBlank) break;
  }
  uint32_t n = 0;
  for (++i; i < text.cch && text[i] != kBackslash && text[i] != kQuote; ++i) location[n++] = text[i];
  while (n != 0 && location[n - 1] == kBlank) --n;
  return n;
}

// ---- Hyperlink objects ----

// A hyperlink object is a record whose first word is its length; a longer one is not read.
constexpr uint32_t kMaxHyperlinkRecord = 1024;
// After the length, cbHeader with the word that follows it as its high half: the hyperlink data
// begins one byte after the header (the byte between holds flags this reader does not use).
constexpr uint32_t kHeaderSizeOffset = 4;
constexpr uint32_t kRecordHeadBytes = 8;
// A header size beyond the record is, in some writers' files, cbHeader with a following word of 8.
constexpr uint32_t kHighWordMask = 0xFFFFFF00;
constexpr uint32_t kHighWordEight = 0x80000;
constexpr uint32_t kLowByteMask = 0xFF;

constexpr uint32_t kClassIdBytes = 16;
using ClassId = std::array<uint8_t, kClassIdBytes>;
constexpr ClassId kStdHlink = {0xD0, 0xC9, 0xEA, 0x79, 0xF9, 0xBA, 0xCE, 0x11,
                               0x8C, 0x82, 0x00, 0xAA, 0x00, 0x4B, 0xA9, 0x0B};
constexpr ClassId kUrlMoniker = {0xE0, 0xC9, 0xEA, 0x79, 0xF9, 0xBA, 0xCE, 0x11,
                                 0x8C, 0x82, 0x00, 0xAA, 0x00, 0x4B, 0xA9, 0x0B};
constexpr ClassId kFileMoniker = {0x03, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                  0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
constexpr uint32_t kStreamVersionBytes = 4;
constexpr uint32_t kLengthBytes = 4;  // the length word before a moniker's or a string's text
constexpr uint32_t kFlagsBytes = 4;

// The hyperlink's flags: the low byte, and the one bit of the next byte that is read.
enum HyperlinkFlags : uint8_t {
  HlinkHasMoniker = 0x01,
  HlinkIsAbsolute = 0x02,
  HlinkSiteGaveDisplayName = 0x04,
  HlinkHasLocation = 0x08,
  HlinkHasDisplayName = 0x10,
};
constexpr uint8_t kHlinkMonikerSavedAsString = 0x01;
// With exactly these flags the location belongs to the address, after a '#'.
constexpr uint8_t kLocationAppended = HlinkHasMoniker | HlinkIsAbsolute | HlinkHasLocation;

// A file moniker: a count of parent steps (each a "../" before the path), the 8-bit path with
// its length, a marker, reserved words and the size of a Unicode part, which, when there is one,
// is a byte count, a key value and the Unicode path.
constexpr uint32_t kParentStepsBytes = 2;
constexpr std::array<uint16_t, 3> kParentStep = {kDot, kDot, kSlash};
constexpr std::array<uint8_t, 4> kFileMonikerMarker = {0xFF, 0xFF, 0xAD, 0xDE};
constexpr uint32_t kMarkerToUnicodePath = 28;  // the marker, 16 + 4 reserved bytes, the size
constexpr uint32_t kKeyValueOffset = 4;        // after the Unicode path's byte count
constexpr uint8_t kUnicodePathKey = 3;
constexpr uint32_t kKeyValueBytes = 2;
// A URL moniker found by searching needs room for its length after it.
constexpr uint32_t kUrlMonikerHeadBytes = 20;

// The text of a link as it is assembled, in a store as large as a hyperlink record can fill.
// Text that would not fit sets fOverflow: a cut address names some other place, so no link is
// made from it.
constexpr uint32_t kLinkTextUnits = kMaxHyperlinkRecord / sizeof(uint16_t);
struct LinkText {
  std::array<uint16_t, kLinkTextUnits> units;
  uint32_t cch;
  bool fOverflow;
};

void Append(LinkText* text, uint16_t unit) {
  if (text->cch == text->units.size()) {
    text->fOverflow = true;
    return;
  }
  text->units[text->cch++] = unit;
}

// An address ends at its first zero unit: a URL moniker's length often covers 24 bytes after the
// URL's terminator (a serial GUID, a version and flags), which are no part of the address.
void CutAtFirstZero(LinkText* text) {
  for (uint32_t i = 0; i < text->cch; ++i) {
    if (text->units[i] == 0) {
      text->cch = i;
      return;
    }
  }
}

void DropTrailingZero(LinkText* text) {
  if (text->cch != 0 && text->units[text->cch - 1] == 0) --text->cch;
}

// What a hyperlink object names: an address (a URL or a path) and a location within it (a
// bookmark or an anchor), either of which may be empty.
struct LinkTarget {
  LinkText address;
  LinkText location;
};

// The record's bytes, through which every read is bounded: a read beyond them overruns.
ByteCursor CursorAt(std::span<const uint8_t> record, uint32_t offset) {
  return ByteCursor{offset <= record.size() ? record.subspan(offset) : std::span<const uint8_t>{}};
}

bool BytesAt(std::span<const uint8_t> record, uint32_t offset, std::span<const uint8_t> bytes) {
  return offset <= record.size() && bytes.size() <= record.size() - offset &&
         memcmp(record.data() + offset, bytes.data(), bytes.size()) == 0;
}

// The record of the field's data, read into record: its bytes as the stream holds them, up to its
// length; empty when it is longer than a hyperlink object can be.
std::span<const uint8_t> ReadHyperlinkRecord(W97CharStream* data, uint32_t fc,
                                             std::array<uint8_t, kMaxHyperlinkRecord>* record) {
  const int32_t cbRead = W6ReadBlock(data, fc, record->data(), kMaxHyperlinkRecord);
  if (cbRead < static_cast<int32_t>(kRecordHeadBytes)) return {};
  const uint32_t lcb = ByteCursor{*record}.u32();
  if (lcb > kMaxHyperlinkRecord) return {};
  return std::span<const uint8_t>(record->data(), lcb < static_cast<uint32_t>(cbRead) ? lcb : cbRead);
}

enum class Moniker : uint8_t { None, Url, File };

// The walk through one hyperlink object.
struct HlinkWalk {
  std::span<const uint8_t> record;
  uint32_t p;  // the read position
  uint8_t f0;  // HyperlinkFlags
  uint8_t f1;
  Moniker moniker;
  bool fEightBit;      // the address is a file moniker's 8-bit path
  bool fUnicodePath;   // the address is a file moniker's Unicode path
  bool fLocationKept;  // a file moniker without a Unicode part: the location is at ibLocation
  uint32_t ibLocation;

  bool hasMoniker() const { return (f0 & HlinkHasMoniker) != 0; }
  bool hasLocation() const { return (f0 & HlinkHasLocation) != 0; }
  bool locationAppended() const { return hasLocation() && f0 == kLocationAppended && f1 == 0; }
  bool locationSeparate() const { return hasLocation() && !locationAppended(); }
};

// The position of the hyperlink data after the class id, the stream version and the flags; false
// when the object is not a standard hyperlink.
bool EnterHyperlinkData(HlinkWalk* walk, W97Proc* proc) {
  uint32_t p = CursorAt(walk->record, kHeaderSizeOffset).u32() + 1;
  if (p > kMaxHyperlinkRecord - kClassIdBytes) {
    if ((p & kHighWordMask) != kHighWordEight) {
      ReportDamage(DamageHyperlinkRecord, proc);
      return false;
    }
    p &= kLowByteMask;
  }
  if (!BytesAt(walk->record, p, kStdHlink)) return false;
  p += kClassIdBytes + kStreamVersionBytes;
  ByteCursor flags = CursorAt(walk->record, p);
  walk->f0 = flags.u8();
  walk->f1 = flags.u8();
  walk->p = p + kFlagsBytes;
  return !flags.overran();
}

// The moniker's class follows the flags when no display name or string form comes first.
void ReadMonikerClass(HlinkWalk* walk, LinkText* text) {
  const bool fPlainMoniker = (walk->f1 & kHlinkMonikerSavedAsString) == 0 &&
                             (walk->f0 & (HlinkSiteGaveDisplayName | HlinkHasDisplayName)) == 0 &&
                             walk->f0 != HlinkHasLocation;
  if (!fPlainMoniker) return;
  if (BytesAt(walk->record, walk->p, kUrlMoniker)) {
    walk->moniker = Moniker::Url;
    walk->p += kClassIdBytes;
  } else if (BytesAt(walk->record, walk->p, kFileMoniker)) {
    walk->moniker = Moniker::File;
    walk->fEightBit = true;
    walk->p += kClassIdBytes;
    const int16_t cAnti = CursorAt(walk->record, walk->p).s16();
    for (int16_t i = 0; i < cAnti && !text->fOverflow; ++i) {
      for (const uint16_t unit : kParentStep) Append(text, unit);
    }
    walk->p += kParentStepsBytes;
  }
}

// A file moniker's Unicode part lies after the marker that ends its 8-bit path. When it has
// none, what follows the moniker is its separate location.
void FindUnicodePath(HlinkWalk* walk) {
  const uint32_t cb = static_cast<uint32_t>(walk->record.size());
  const uint32_t qLimit = cb > kMarkerToUnicodePath ? cb - kMarkerToUnicodePath : 0;
  uint32_t q = walk->p;
  while (q < qLimit && !BytesAt(walk->record, q, kFileMonikerMarker)) ++q;
  if (q != qLimit) q += kMarkerToUnicodePath;
  if (CursorAt(walk->record, q + kKeyValueOffset).u8() == kUnicodePathKey) {
    walk->p = q;
    walk->fEightBit = false;
    walk->fUnicodePath = true;
  } else {
    walk->fLocationKept = true;
    walk->ibLocation = q;
  }
}

// The byte length of the address at the read position. Without a recognised moniker a URL
// moniker may still follow a display name; else the text there is a counted string.
uint64_t AddressBytes(HlinkWalk* walk) {
  if (walk->moniker != Moniker::None) return CursorAt(walk->record, walk->p).u32();
  const uint32_t cb = static_cast<uint32_t>(walk->record.size());
  for (uint32_t q = walk->p; q + kUrlMonikerHeadBytes < cb; ++q) {
    if (BytesAt(walk->record, q, kUrlMoniker)) {
      walk->p = q + kClassIdBytes;
      walk->fEightBit = false;
      return CursorAt(walk->record, walk->p).u32();
    }
  }
  return uint64_t{sizeof(uint16_t)} * CursorAt(walk->record, walk->p).u32();
}

// The address (or, without a moniker, the separate location) at the read position, with an
// appended location after a '#'. False when its text runs past the record.
bool ReadAddress(HlinkWalk* walk, LinkText* text) {
  const uint64_t cbAddress = AddressBytes(walk);
  walk->p += kLengthBytes + (walk->fUnicodePath ? kKeyValueBytes : 0);
  if (cbAddress >= walk->record.size()) return true;  // no address
  ByteCursor in = CursorAt(walk->record, walk->p);
  const auto cb = static_cast<uint32_t>(cbAddress);
  if (walk->fEightBit) {
    for (uint32_t i = 0; i < cb; ++i) Append(text, in.u8());  // the path's bytes as they stand
  } else {
    for (uint32_t i = 0; i < cb / sizeof(uint16_t); ++i) Append(text, in.u16());
  }
  if (in.overran()) return false;
  CutAtFirstZero(text);
  if (walk->locationAppended() && !walk->fEightBit) {
    const uint32_t cch = in.u32();
    if (in.overran() || cch > in.remaining() / sizeof(uint16_t)) return false;
    Append(text, kHash);
    for (uint32_t i = 0; i < cch; ++i) Append(text, in.u16());
  }
  DropTrailingZero(text);
  walk->p += cb;
  return true;
}

// A location of its own after a moniker: a counted string whose count includes its terminating
// zero, which the host receives with it. False when its text runs past the record.
bool ReadSeparateLocation(const HlinkWalk& walk, LinkText* location) {
  ByteCursor in = CursorAt(walk.record, walk.fLocationKept ? walk.ibLocation : walk.p);
  const uint32_t cch = in.u32();
  if (in.overran() || cch >= walk.record.size()) return true;  // no location
  if (cch > in.remaining() / sizeof(uint16_t)) return false;
  for (uint32_t i = 0; i < cch; ++i) Append(location, in.u16());
  return true;
}

// The address and location that a hyperlink object names; false when it is not a hyperlink
// object or is damaged.
bool ReadHyperlinkObject(std::span<const uint8_t> record, LinkTarget* target, W97Proc* proc) {
  HlinkWalk walk{};
  walk.record = record;
  if (!EnterHyperlinkData(&walk, proc)) return false;
  // Without a moniker a separate location is the only text.
  LinkText* first = walk.locationSeparate() && !walk.hasMoniker() ? &target->location : &target->address;
  ReadMonikerClass(&walk, first);
  if (walk.moniker == Moniker::File && walk.hasMoniker()) FindUnicodePath(&walk);
  if (!ReadAddress(&walk, first)) return false;
  if (walk.locationSeparate() && walk.hasMoniker() && !ReadSeparateLocation(walk, &target->location)) return false;
  return !target->address.fOverflow && !target->location.fOverflow;
}

// Describes the target and opens the hyperlink run. Inside an open hyperlink a target is
// described only when it has an address, and no further run opens.
void OpenHyperlinkRun(const LinkTarget& target, W97Proc* proc) {
  const bool fOpen = CurrentStory(proc)->fHyperlinkOpen != 0;
  if (target.address.cch == 0 && (target.location.cch == 0 || fOpen)) return;
  const uint32_t idAddress = RegisterUnits(target.address.units.data(), target.address.cch, CharsetUnicode, proc);
  const uint32_t idLocation = RegisterUnits(target.location.units.data(), target.location.cch, CharsetUnicode, proc);
  SOLinkDesc link{};
  link.idTarget = DescribeTarget(idAddress, idLocation, proc);
  ScanFieldTextForScreenTipText(&link.idScreenTip, proc);
  if (!fOpen) SOBeginTag(TagHyperlink, link.idTarget, &link, proc);
  MarkHyperlinkOpen(proc);
}

}  // namespace

uint16_t ReadNextWordFromString(const uint16_t* text, uint16_t* pos, uint16_t len, uint16_t* out, W97Proc*) {
  while (*pos < len && text[*pos] == kBlank) ++*pos;
  // A switch such as \l is passed over with the blanks after it, but not its argument.
  while (*pos < len && text[*pos] == kBackslash && !(*pos + 1 < len && text[*pos + 1] == kBackslash)) {
    while (*pos < len && text[*pos] != kBlank) ++*pos;
    while (*pos < len && text[*pos] == kBlank) ++*pos;
  }
  uint16_t n = 0;
  bool fQuoted = false;
  while (*pos < len) {
    const uint16_t unit = text[(*pos)++];
    if (unit == kBlank && !fQuoted) break;
    if (unit == kQuote) {
      fQuoted = !fQuoted;
    } else {
      out[n++] = unit;
    }
  }
  return n;
}

void ScanFieldTextForHyperLink(W97Proc* proc) {
  const W97Story& story = *CurrentStory(proc);
  DataStream data(proc);
  if (data.stream() == nullptr) return;
  std::array<uint8_t, kMaxHyperlinkRecord> bytes;
  const std::span<const uint8_t> record = ReadHyperlinkRecord(data.stream(), story.fcFldData, &bytes);
  if (record.empty()) return;
  LinkTarget target{};
  if (ReadHyperlinkObject(record, &target, proc)) OpenHyperlinkRun(target, proc);
}

void MarkHyperlinkOpen(W97Proc* proc) {
  W97Story* story = CurrentStory(proc);
  story->fHyperlinkOpen = 1;
  story->cBkmkDepthLink = proc->resume.cBkmkOpen;
}

void ScanFieldTextForScreenTipText(uint32_t* outStringId, W97Proc* proc) {
  *outStringId = 0;
  const W97Story& story = *CurrentStory(proc);
  const InstructionText text = InstructionOf(story);
  uint16_t* tip = WorkUnits(text.cch, proc);
  if (tip == nullptr) return;
  *outStringId = RegisterUnits(tip, TakeScreenTip(text, tip), InstructionCharset(story, proc), proc);
}

void ScanFieldTextForPrivateHref(W97Proc* proc) {
  const W97Story& story = *CurrentStory(proc);
  const InstructionText text = InstructionOf(story);
  const uint32_t charset = InstructionCharset(story, proc);
  uint16_t* units = WorkUnits(text.cch, proc);
  if (units == nullptr) return;
  const AddressWalk address = TakeHrefAddress(text, units);
  const uint32_t idAddress = RegisterUnits(units, address.cch, charset, proc);
  uint32_t idLocation = 0;
  if (address.iSwitch < text.cch) {
    idLocation = RegisterUnits(units, TakeHrefLocation(text, address.iSwitch, units), charset, proc);
  }
  if (idAddress == 0 && idLocation == 0) return;
  SOLinkDesc link{};
  link.idTarget = DescribeTarget(idAddress, idLocation, proc);
  // The story keeps one hyperlink run open at a time, and one end closes it: inside an open run
  // (a hyperlink in another's result, or one left open by a link that opened at its field's end)
  // no further run opens, as for a hyperlink object.
  if (story.fHyperlinkOpen == 0) SOBeginTag(TagHyperlink, link.idTarget, &link, proc);
  MarkHyperlinkOpen(proc);
}

namespace {

// The current field's instruction, read word after word into the work buffer.
struct InstructionWords {
  InstructionText text;
  uint16_t* word;  // the last word read
  uint16_t pos;

  // The units of the next word; 0 at the instruction's end.
  uint16_t next(W97Proc* proc) {
    return ReadNextWordFromString(text.units, &pos, static_cast<uint16_t>(text.cch), word, proc);
  }
  uint32_t registerWord(uint32_t cch, W97Proc* proc) const {
    return RegisterUnits(word, cch, proc->doc.curCharset, proc);
  }
};

// False when the work buffer cannot hold a word as long as the instruction.
bool StartInstructionWords(InstructionWords* words, W97Proc* proc) {
  words->text = InstructionOf(*CurrentStory(proc));
  words->word = WorkUnits(words->text.cch, proc);
  words->pos = 0;
  return words->word != nullptr;
}

}  // namespace

void ScanFieldTextForLink(W97Proc* proc) {
  InstructionWords words{};
  if (!StartInstructionWords(&words, proc)) return;
  words.next(proc);  // LINK
  words.next(proc);  // the object's class
  const uint16_t cchPath = words.next(proc);
  const uint32_t idFile = words.registerWord(CollapseBackslashes(words.word, cchPath), proc);
  const uint32_t idItem = words.registerWord(words.next(proc), proc);
  if (idFile != 0 || idItem != 0) OpenReferenceRun(idFile, idItem, proc);
}

void ScanFieldTextForRef(W97Proc* proc) {
  InstructionWords words{};
  if (!StartInstructionWords(&words, proc)) return;
  words.next(proc);  // REF, PAGEREF, NOTEREF
  const uint32_t idBookmark = words.registerWord(words.next(proc), proc);
  if (idBookmark != 0) OpenReferenceRun(0, idBookmark, proc);
}
