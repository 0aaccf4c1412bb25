// Property-set streams and their sections. A property-set stream (the published OLE property-set
// format) lists its sections by kind (FMTID) and position; each section lists its properties by id
// (pid) with the position of each value from the section's start. The summary and document-summary
// sections are read through the tables from pid to host property below; the user-defined section
// takes the names of its properties from its dictionary. A section's code-page property sets the
// character set of its strings, which stays in force for later sections that name none.
#include "objects/property_sets.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "base/char_stream.h"
#include "base/host_calls.h"
#include "base/proc.h"
#include "objects/property_cursor.h"
#include "objects/property_strings.h"
#include "objects/property_values.h"
#include "w97filter/callbacks.h"
#include "w97filter/file_object.h"
#include "w97filter/records.h"

namespace {

constexpr char kSummaryStream[] = "\005SummaryInformation";
constexpr char kDocumentSummaryStream[] = "\005DocumentSummaryInformation";

// The stream's header: a byte-order mark with the format version, the writer's system and class
// (not read), and the count of its sections, which their list follows.
constexpr uint32_t kByteOrderAndFormat = 0x0000FFFE;
enum PropertySetField : uint32_t {
  IbByteOrder = 0,
  IbCSections = 24,
};

// A section's kind: a GUID as a stream stores it, its first three fields little-endian.
using Fmtid = std::array<uint8_t, 16>;

constexpr Fmtid FmtidOf(uint32_t data1, uint16_t data2, uint16_t data3, std::array<uint8_t, 8> data4) {
  Fmtid fmtid{};
  for (uint32_t i = 0; i < 4; ++i) fmtid[i] = static_cast<uint8_t>(data1 >> (8 * i));
  for (uint32_t i = 0; i < 2; ++i) fmtid[4 + i] = static_cast<uint8_t>(data2 >> (8 * i));
  for (uint32_t i = 0; i < 2; ++i) fmtid[6 + i] = static_cast<uint8_t>(data3 >> (8 * i));
  for (uint32_t i = 0; i < data4.size(); ++i) fmtid[8 + i] = data4[i];
  return fmtid;
}

// {F29F85E0-4FF9-1068-AB91-08002B27B3D9}, {D5CDD502-2E9C-101B-9397-08002B2CF9AE} and
// {D5CDD505-2E9C-101B-9397-08002B2CF9AE}.
constexpr Fmtid FMTID_SummaryInformation =
    FmtidOf(0xF29F85E0, 0x4FF9, 0x1068, {0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9});
constexpr Fmtid FMTID_DocSummaryInformation =
    FmtidOf(0xD5CDD502, 0x2E9C, 0x101B, {0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE});
constexpr Fmtid FMTID_UserDefinedProperties =
    FmtidOf(0xD5CDD505, 0x2E9C, 0x101B, {0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE});

constexpr uint32_t kSectionListEntryBytes = sizeof(Fmtid) + 4;  // the kind, the section's position

// A section begins with its size and its count of properties; the property list of {pid,
// position of the value from the section's start} follows them.
constexpr uint32_t kPropertyListStart = 8;
constexpr uint32_t kPropertyListEntryBytes = 8;

// A normal section may claim up to this many bytes beyond the stream's end and is still read.
constexpr uint32_t kSectionSizeSlack = 4;

// The pids that every section gives the same meaning.
enum SpecialPid : uint32_t {
  PidDictionary = 0,  // the names of the user-defined properties
  PidCodePage = 1,    // a 16-bit code page after the value's type
};

// The pids of the summary and document-summary sections that the host is given.
enum SummaryPid : uint32_t {
  PidTitle = 2,
  PidSubject = 3,
  PidAuthor = 4,
  PidKeywords = 5,
  PidComments = 6,
  PidTemplate = 7,
  PidLastAuthor = 8,
  PidRevisionNumber = 9,
};
enum DocumentSummaryPid : uint32_t {
  PidCategory = 2,
  PidManager = 14,
  PidCompany = 15,
};

// The host property of each pid; a pid at or beyond a table's end, or whose tag is
// kNotDelivered, is not sent.
constexpr uint32_t kNotDelivered = 0;

constexpr std::array<uint32_t, 10> sumPidToTag = [] {
  std::array<uint32_t, 10> tags{};
  tags[PidTitle] = PropTitle;
  tags[PidSubject] = PropSubject;
  tags[PidAuthor] = PropAuthor;
  tags[PidKeywords] = PropKeywords;
  tags[PidComments] = PropComments;
  tags[PidTemplate] = kNotDelivered;
  tags[PidLastAuthor] = PropLastAuthor;
  tags[PidRevisionNumber] = PropRevisionNumber;
  return tags;
}();

constexpr std::array<uint32_t, 16> docSumPidToTag = [] {
  std::array<uint32_t, 16> tags{};
  tags[PidCategory] = PropCategory;
  tags[PidManager] = PropManager;
  tags[PidCompany] = PropCompany;
  return tags;
}();

// Code pages and the host character sets of their strings.
constexpr uint16_t kCodePageUtf16 = 1200;
constexpr uint16_t kCodePageUtf8 = 65001;
constexpr std::array<uint16_t, 4> kDoubleByteCodePages = {932, 936, 949, 950};
constexpr uint16_t kLastMacCodePage = 10011;

constexpr uint32_t CharsetOfCodePage(uint16_t codePage) {
  // The host takes both Unicode forms as UTF-16 units; under UTF-8 the 8-bit strings are decoded.
  if (codePage == kCodePageUtf16 || codePage == kCodePageUtf8) return CharsetUnicode;
  if (std::find(kDoubleByteCodePages.begin(), kDoubleByteCodePages.end(), codePage) != kDoubleByteCodePages.end()) {
    return CharsetDbcs(codePage);
  }
  if (codePage >= CharsetFirstMacCodePage && codePage <= kLastMacCodePage) return CharsetMac(codePage);
  return CharsetCodePage(codePage);
}
static_assert(CharsetOfCodePage(1252) == CharsetCp1252);
static_assert(CharsetOfCodePage(932) == 0x13A40000u);

constexpr uint32_t kUtf16UnitBytes = 2;
// Names in the UTF-16 form are padded to a multiple of 4 bytes; 8-bit names are not padded.
constexpr uint64_t kUtf16NameAlignment = 4;
// A dictionary entry: pid, count of the name, and the name.
constexpr uint32_t kDictionaryEntryHeaderBytes = 8;

// Documents hold a few dozen user-defined properties; the bound keeps a hostile count from costing
// memory in proportion to the stream. Properties beyond it are not sent.
constexpr uint32_t kMaxUserDefinedProperties = 65536;

// One property of a user-defined section, as its list and dictionary give it.
struct W97PropEntry {
  uint32_t pid;
  uint32_t ibName;   // stream position of the name's count in the dictionary; 0 for none
  uint32_t ibValue;  // stream position of the value
};

// A section's header, its count of properties cut to what the stream can hold.
struct SectionHeader {
  uint32_t ibSection;
  uint32_t cbSection;
  uint32_t cProps;
};

struct PropertyListEntry {
  uint32_t pid;
  uint64_t ibValue;
  bool fRead;  // false when the stream's data ended in the entry
};

enum class SectionWalk { Continue, Stop };

using SectionHandler = SectionWalk (*)(const Fmtid& fmtid, const PropertySetStream& set, uint32_t ibSection,
                                       W97Proc* proc);

bool ReadSectionHeader(const PropertySetStream& set, uint32_t ibSection, SectionHeader* section) {
  PropertyCursor in(set, ibSection);
  section->ibSection = ibSection;
  section->cbSection = in.u32();
  const uint32_t cPropsStated = in.u32();
  if (in.overran()) return false;
  section->cProps = std::min(cPropsStated, in.remaining() / kPropertyListEntryBytes);
  return true;
}

PropertyListEntry ReadPropertyListEntry(const PropertySetStream& set, const SectionHeader& section, uint32_t i) {
  PropertyCursor in(set, uint64_t{section.ibSection} + kPropertyListStart + uint64_t{i} * kPropertyListEntryBytes);
  const uint32_t pid = in.u32();
  const uint32_t offset = in.u32();
  return {.pid = pid, .ibValue = uint64_t{section.ibSection} + offset, .fRead = !in.overran()};
}

void UseCodePage(uint16_t codePage, W97Proc* proc) {
  DocState& doc = proc->doc;
  doc.propCharset = CharsetOfCodePage(codePage);
  doc.fPropUtf16 = codePage == kCodePageUtf16 ? 1 : 0;
  SOSetPropertyCharSet(doc.propCharset, proc);
}

// A section's code page governs all of its strings, wherever its property stands in the list, so
// it is taken before any of them is sent.
void UseSectionCodePage(const PropertySetStream& set, const SectionHeader& section, W97Proc* proc) {
  for (uint32_t i = 0; i < section.cProps; ++i) {
    const PropertyListEntry entry = ReadPropertyListEntry(set, section, i);
    if (!entry.fRead) return;
    if (entry.pid != PidCodePage) continue;
    PropertyCursor value(set, entry.ibValue);
    value.skip(sizeof(uint32_t));  // the type of a 16-bit integer
    const uint16_t codePage = value.u16();
    if (!value.overran()) UseCodePage(codePage, proc);
    return;
  }
}

// Strings are known to the host by their property alone, other values also by their type, which
// the run's id carries above the property.
constexpr uint32_t kRunIdTypeShift = 16;

uint32_t RunIdOf(uint32_t vt, uint32_t tag) {
  return vt == VtLpstr || vt == VtLpwstr ? tag : (vt << kRunIdTypeShift) + tag;
}

void SendPropertyName(const PropertySetStream& set, uint32_t ibName, W97Proc* proc) {
  PropertyCursor in(set, ibName);
  const uint32_t cch = in.u32();
  if (in.overran() || cch == 0) return;
  const DocState& doc = proc->doc;
  if (doc.fPropUtf16) {
    SUMOutputLPWSTR(&in, cch, proc);
  } else {
    SUMOutputLPSTR(&in, cch, doc.propCharset, proc);
  }
}

// One property as a tagged run; a user-defined one (ibName not 0) carries its name first. A
// property whose type lies beyond the stream's end is not sent.
void SendProperty(const PropertySetStream& set, uint32_t tag, uint64_t ibValue, uint32_t ibName, W97Proc* proc) {
  PropertyCursor value(set, ibValue);
  const uint32_t vt = value.u32();
  if (value.overran()) return;
  const SOPropTagDesc desc{.tag = tag};
  const uint32_t id = RunIdOf(vt, tag);
  SOBeginTag(TagProperty, id, &desc, proc);
  if (ibName != 0) {
    SOSetCharSet(proc->doc.propCharset, proc);
    SOBeginTag(TagPropertyName, id, &desc, proc);
    SendPropertyName(set, ibName, proc);
    SOEndTag(TagPropertyName, TagInnermost, proc);
  }
  SUMHandlePropertyValue(&value, vt, proc);
  SOEndTag(TagProperty, id, proc);
}

void SUMHandleNormalPropertySet(const PropertySetStream& set, uint32_t ibSection, std::span<const uint32_t> pidToTag,
                                W97Proc* proc) {
  SectionHeader section{};
  if (!ReadSectionHeader(set, ibSection, &section)) return;
  if (int64_t{ibSection} + section.cbSection - kSectionSizeSlack > set.cb) return;
  UseSectionCodePage(set, section, proc);
  for (uint32_t i = 0; i < section.cProps; ++i) {
    const PropertyListEntry entry = ReadPropertyListEntry(set, section, i);
    if (!entry.fRead) return;
    if (entry.pid >= pidToTag.size() || entry.pid == PidCodePage) continue;
    const uint32_t tag = pidToTag[entry.pid];
    if (tag != kNotDelivered) SendProperty(set, tag, entry.ibValue, 0, proc);
  }
}

// The bytes of a dictionary name after its count: cch bytes, or cch UTF-16 units and padding.
uint64_t NameBytes(uint32_t cch, bool fUtf16) {
  if (!fUtf16) return cch;
  const uint64_t cb = uint64_t{cch} * kUtf16UnitBytes;
  return (cb + kUtf16NameAlignment - 1) / kUtf16NameAlignment * kUtf16NameAlignment;
}

// A position from the section's list, as the array keeps it: one beyond the stream is the end.
uint32_t PositionInStream(const PropertySetStream& set, uint64_t position) {
  return static_cast<uint32_t>(std::min<uint64_t>(position, set.cb));
}

// The array's indices, ordered by pid and, for equal pids, by index: the first entry with a pid is
// then found by a binary search, so a long dictionary over a long list costs no more than sorting.
void OrderByPid(std::span<const W97PropEntry> entries, std::span<uint32_t> order) {
  for (uint32_t j = 0; j < order.size(); ++j) order[j] = j;
  std::sort(order.begin(), order.end(), [entries](uint32_t a, uint32_t b) {
    return entries[a].pid != entries[b].pid ? entries[a].pid < entries[b].pid : a < b;
  });
}

W97PropEntry* FirstWithPid(std::span<W97PropEntry> entries, std::span<const uint32_t> order, uint32_t pid) {
  const auto found = std::lower_bound(order.begin(), order.end(), pid,
                                      [entries](uint32_t j, uint32_t wanted) { return entries[j].pid < wanted; });
  if (found == order.end() || entries[*found].pid != pid) return nullptr;
  return &entries[*found];
}

// Gives each name of the dictionary to the first property of the list with its pid.
void NameProperties(const PropertySetStream& set, uint32_t ibDictionary, std::span<W97PropEntry> entries,
                    std::span<uint32_t> order, W97Proc* proc) {
  OrderByPid(entries, order);
  PropertyCursor in(set, ibDictionary);
  const uint32_t cEntriesStated = in.u32();
  const uint32_t cEntries = std::min(cEntriesStated, in.remaining() / kDictionaryEntryHeaderBytes);
  for (uint32_t i = 0; i < cEntries; ++i) {
    const uint32_t pid = in.u32();
    const uint32_t ibName = in.position();
    const uint32_t cch = in.u32();
    if (in.overran()) return;
    in.skip(NameBytes(cch, proc->doc.fPropUtf16 != 0));
    W97PropEntry* named = FirstWithPid(entries, order, pid);
    if (named != nullptr) named->ibName = ibName;
  }
}

// Fills the entries from the property list; returns the dictionary's position, 0 for none.
uint32_t ReadUserDefinedList(const PropertySetStream& set, const SectionHeader& section,
                             std::span<W97PropEntry> entries) {
  uint32_t ibDictionary = 0;
  for (uint32_t j = 0; j < entries.size(); ++j) {
    const PropertyListEntry entry = ReadPropertyListEntry(set, section, j);
    if (!entry.fRead) break;
    entries[j].pid = entry.pid;
    entries[j].ibValue = PositionInStream(set, entry.ibValue);
    if (entry.pid == PidDictionary && ibDictionary == 0) ibDictionary = entries[j].ibValue;
  }
  return ibDictionary;
}

void SendUserDefinedProperties(const PropertySetStream& set, const SectionHeader& section,
                               std::span<W97PropEntry> entries, std::span<uint32_t> order, W97Proc* proc) {
  const uint32_t ibDictionary = ReadUserDefinedList(set, section, entries);
  // A property without a name means nothing to the host; without a dictionary none has one.
  if (ibDictionary == 0) return;
  NameProperties(set, ibDictionary, entries, order, proc);
  for (uint32_t j = 0; j < entries.size(); ++j) {
    const W97PropEntry& entry = entries[j];
    if (entry.pid == PidDictionary || entry.ibName == 0 || entry.ibValue == 0) continue;
    SendProperty(set, PropUserDefinedFirst + j, entry.ibValue, entry.ibName, proc);
  }
}

// A user-defined section that claims more than the stream holds ends the stream's reading.
SectionWalk SUMHandleUserDefinedSection(const PropertySetStream& set, uint32_t ibSection, W97Proc* proc) {
  SectionHeader section{};
  if (!ReadSectionHeader(set, ibSection, &section)) return SectionWalk::Stop;
  if (uint64_t{ibSection} + section.cbSection > set.cb) return SectionWalk::Stop;
  UseSectionCodePage(set, section, proc);
  const uint32_t cEntries = std::min(section.cProps, kMaxUserDefinedProperties);
  if (cEntries == 0) return SectionWalk::Continue;
  // Without memory for the arrays the section is skipped, and the host told of it.
  auto* entries = static_cast<W97PropEntry*>(calloc(cEntries, sizeof(W97PropEntry)));
  auto* order = static_cast<uint32_t*>(malloc(cEntries * sizeof(uint32_t)));
  if (entries != nullptr && order != nullptr) {
    SendUserDefinedProperties(set, section, {entries, cEntries}, {order, cEntries}, proc);
  } else {
    SOReportError(ErrorOutOfMemory, proc);
  }
  free(order);
  free(entries);
  return SectionWalk::Continue;
}

SectionWalk SummarySection(const Fmtid& fmtid, const PropertySetStream& set, uint32_t ibSection, W97Proc* proc) {
  if (fmtid == FMTID_SummaryInformation) SUMHandleNormalPropertySet(set, ibSection, sumPidToTag, proc);
  return SectionWalk::Continue;
}

SectionWalk DocumentSummarySection(const Fmtid& fmtid, const PropertySetStream& set, uint32_t ibSection,
                                   W97Proc* proc) {
  if (fmtid == FMTID_DocSummaryInformation) SUMHandleNormalPropertySet(set, ibSection, docSumPidToTag, proc);
  if (fmtid == FMTID_UserDefinedProperties) return SUMHandleUserDefinedSection(set, ibSection, proc);
  return SectionWalk::Continue;
}

// Hands each section of the stream, in stream order, to the handler; nothing of a stream that is
// not a property set is sent.
void WalkSections(const PropertySetStream& set, SectionHandler handler, W97Proc* proc) {
  PropertyCursor header(set, IbByteOrder);
  if (header.u32() != kByteOrderAndFormat) return;
  PropertyCursor list(set, IbCSections);
  const uint32_t cSectionsStated = list.u32();
  const uint32_t cSections = std::min(cSectionsStated, list.remaining() / kSectionListEntryBytes);
  for (uint32_t i = 0; i < cSections; ++i) {
    Fmtid fmtid{};
    for (uint8_t& byte : fmtid) byte = list.u8();
    const uint32_t ibSection = list.u32();
    if (list.overran()) return;
    if (handler(fmtid, set, ibSection, proc) == SectionWalk::Stop) return;
  }
}

void SUMHandleSummaryInformation(const PropertySetStream& set, W97Proc* proc) {
  WalkSections(set, SummarySection, proc);
}

void SUMHandleDocumentSummaryInformation(const PropertySetStream& set, W97Proc* proc) {
  WalkSections(set, DocumentSummarySection, proc);
}

using StreamHandler = void (*)(const PropertySetStream& set, W97Proc* proc);

// A sound stream has each of its bytes read at most twice (a section's property list once for its
// code page and once for its properties, a name's count once for the dictionary and once for the
// name), so it never needs this many reads a byte; one that does names the same bytes again.
constexpr uint64_t kReadsPerStreamByte = 4;

// Most documents lack one set or the other, so a stream that does not open is no fault. A stream
// that opened but could not be read whole lost properties, which the host is told of.
void HandlePropertySetStream(const char* name, StreamHandler handler, W97Proc* proc) {
  FileObject* file = OpenChild(proc->doc.hDocFile, OpenStream, name);
  if (file == nullptr) return;
  if (W97CharStream* chars = VwBlockToChar(file)) {
    // The stream's size bounds every read of it; a stream that cannot tell its size is not read.
    bool fCutShort = VwCharSeek(chars, 0, CharSeekEnd) != 0;
    if (!fCutShort) {
      const uint32_t cb = VwCharTell(chars);
      uint64_t cbReadsLeft = kReadsPerStreamByte * cb;
      handler(PropertySetStream{.chars = chars, .cb = cb, .pfCutShort = &fCutShort, .pcbReadsLeft = &cbReadsLeft},
              proc);
    }
    if (fCutShort) ReportDamage(DamagePropertySet, proc);
    VwCharToBlock(chars);
  } else {
    SOReportError(ErrorOutOfMemory, proc);
  }
  VwBlockClose(file);
}

}  // namespace

void HandleOLEDocumentProperties(W97Proc* proc) {
  HandlePropertySetStream(kSummaryStream, SUMHandleSummaryInformation, proc);
  HandlePropertySetStream(kDocumentSummaryStream, SUMHandleDocumentSummaryInformation, proc);
}
