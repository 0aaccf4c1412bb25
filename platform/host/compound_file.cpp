// The compound-file reader: the header with its sector sizes, the FAT found through the DIFAT,
// the mini FAT and mini stream, the directory tree, and stream reading through sector chains that
// are worked out once per stream.
#include "host/compound_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

constexpr std::array<uint8_t, 8> kSignature = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// Sector numbers above this one are markers (end of chain, free, FAT, DIFAT), never sectors.
constexpr uint32_t kMaxRegularSector = 0xFFFFFFFAu;
constexpr uint32_t kEndOfChain = 0xFFFFFFFEu;

// The header: the first 512 bytes of the file; with 4,096-byte sectors it is padded to a sector.
constexpr size_t kHeaderBytes = 512;
enum HeaderField : size_t {
  HeaderSectorShift = 30,           // u16: 9 for 512-byte sectors, 12 for 4,096-byte sectors
  HeaderFatSectorCount = 44,        // u32
  HeaderFirstDirectorySector = 48,  // u32
  HeaderFirstMiniFatSector = 60,    // u32
  HeaderFirstDifatSector = 68,      // u32
  HeaderDifat = 76,                 // u32 x 109: the first sectors of the FAT
};
constexpr uint32_t kHeaderDifatEntries = 109;
constexpr uint16_t kSmallSectorShift = 9;
constexpr uint16_t kLargeSectorShift = 12;

// Streams shorter than the cutoff live in the mini stream, in 64-byte mini sectors.
constexpr uint32_t kMiniSectorShift = 6;
constexpr uint64_t kMiniStreamCutoff = 4096;

// FAT, mini FAT and DIFAT entries are u32 sector numbers; a DIFAT sector's last entry links to
// the next DIFAT sector.
constexpr uint32_t kSectorNumberBytes = 4;

// A directory entry: 128 bytes, so that a sector holds a whole number of them.
constexpr uint32_t kEntryBytes = 128;
enum EntryField : size_t {
  EntryName = 0,           // UTF-16LE, at most 32 units with the terminating zero
  EntryNameLength = 64,    // u16: bytes of the name with its terminator
  EntryType = 66,          // u8, EntryType below
  EntryLeftSibling = 68,   // u32 entry index
  EntryRightSibling = 72,  // u32 entry index
  EntryChild = 76,         // u32 entry index: the top of a storage's sibling tree
  EntryStartSector = 116,  // u32
  EntrySize = 120,         // u64; with 512-byte sectors only the low 32 bits count
};
constexpr uint32_t kNameUnits = 32;
constexpr uint32_t kNameUnitBytes = 2;
enum EntryType : uint8_t { TypeUnused = 0, TypeStorage = 1, TypeStream = 2, TypeRoot = 5 };

// A walk that is bounded only by the space it walks in (the directory, the mini FAT).
constexpr uint64_t kWholeChain = UINT64_MAX;

// Little-endian values at an offset of a span; a value that would reach past the span reads as 0.
// Callers pass spans that are already clipped to the file, so this check is the last line only.
template <typename Value>
Value LoadLittleEndian(std::span<const uint8_t> bytes, size_t at) {
  if (at > bytes.size() || bytes.size() - at < sizeof(Value)) return 0;
  Value value = 0;
  for (size_t i = sizeof(Value); i-- > 0;) value = static_cast<Value>((value << 8) | bytes[at + i]);
  return value;
}
uint16_t U16At(std::span<const uint8_t> bytes, size_t at) { return LoadLittleEndian<uint16_t>(bytes, at); }
uint32_t U32At(std::span<const uint8_t> bytes, size_t at) { return LoadLittleEndian<uint32_t>(bytes, at); }
uint64_t U64At(std::span<const uint8_t> bytes, size_t at) { return LoadLittleEndian<uint64_t>(bytes, at); }

// Which sectors or entries a walk has passed, so that it stops at the first one it meets again.
// One set serves every walk: a walk unmarks what it marked, so that each costs its own length.
struct VisitMarks {
  std::vector<uint64_t> words;

  // Marks n; false when it was marked already.
  bool Insert(uint32_t n) {
    const size_t word = n / 64;
    if (word >= words.size()) words.resize(word + 1);
    const uint64_t bit = uint64_t{1} << (n % 64);
    if ((words[word] & bit) != 0) return false;
    words[word] |= bit;
    return true;
  }
  void Erase(std::span<const uint32_t> marked) {
    for (const uint32_t n : marked) words[n / 64] &= ~(uint64_t{1} << (n % 64));
  }
};

// Where a chain's units live: sectors of the file, or mini sectors of the mini stream.
enum class ChainSpace : uint8_t { FileSectors, MiniSectors };

}  // namespace

struct StreamChain {
  ChainSpace space = ChainSpace::FileSectors;
  uint32_t cb = 0;               // what the stream holds: never more than its units' bytes
  std::vector<uint32_t> rgUnit;  // sector numbers in stream order, each at most once
};

struct CompoundFile {
  std::span<const uint8_t> bytes;  // from the signature to the end of the file
  uint32_t sectorShift = 0;
  uint32_t cSector = 0;   // sectors with at least one byte in the file
  StreamChain fat;        // the FAT itself, read as a stream over the sectors that the DIFAT lists
  StreamChain directory;  // 128-byte entries; entry 0 is the root storage
  uint32_t cEntry = 0;
  StreamChain miniFat;                                // the mini FAT, as a stream in file sectors
  StreamChain miniStream;                             // the root entry's stream, home of every mini sector
  std::unordered_map<uint32_t, StreamChain> streams;  // by entry, built on first open; nodes never move
  VisitMarks marks;
};

namespace {

struct DirectoryEntry {
  uint8_t type = TypeUnused;
  std::array<uint16_t, kNameUnits> name{};
  uint32_t cchName = 0;
  uint32_t leftSibling = kNoEntry;
  uint32_t rightSibling = kNoEntry;
  uint32_t child = kNoEntry;
  uint32_t startSector = kEndOfChain;
  uint64_t size = 0;
};

uint32_t UnitShift(const CompoundFile& file, ChainSpace space) {
  return space == ChainSpace::MiniSectors ? kMiniSectorShift : file.sectorShift;
}

// The number of units of shift bits that hold cb bytes.
uint64_t UnitsFor(uint64_t cb, uint32_t shift) {
  return (cb >> shift) + ((cb & ((uint64_t{1} << shift) - 1)) != 0 ? 1 : 0);
}

uint32_t CountFileSectors(size_t cbFile, uint32_t shift) {
  const size_t cbSector = size_t{1} << shift;
  if (cbFile <= cbSector) return 0;  // sector 0 starts right after the header's sector
  return static_cast<uint32_t>(std::min<uint64_t>(UnitsFor(cbFile - cbSector, shift), kMaxRegularSector + 1));
}

uint32_t UnitCount(const CompoundFile& file, ChainSpace space) {
  if (space == ChainSpace::FileSectors) return file.cSector;
  return static_cast<uint32_t>(UnitsFor(file.miniStream.cb, kMiniSectorShift));
}

// The one door to the file's bytes: a sector, clipped to the end of the file; empty when the
// sector number is out of range.
std::span<const uint8_t> FileSectorBytes(const CompoundFile& file, uint32_t sector) {
  if (sector >= file.cSector) return {};
  const size_t start = (size_t{sector} + 1) << file.sectorShift;  // below the file's size, by cSector
  return file.bytes.subspan(start, std::min(size_t{1} << file.sectorShift, file.bytes.size() - start));
}

// The bytes [position, position + count) of a chain when they lie inside one of its units and
// inside what the chain holds; else empty.
std::span<const uint8_t> ChainBytes(const CompoundFile& file, const StreamChain& chain, uint64_t position,
                                    size_t count) {
  if (count > chain.cb || position > chain.cb - count) return {};
  const uint32_t shift = UnitShift(file, chain.space);
  const uint64_t index = position >> shift;
  const size_t offset = static_cast<size_t>(position & ((uint64_t{1} << shift) - 1));
  if (index >= chain.rgUnit.size() || offset + count > (size_t{1} << shift)) return {};
  const uint32_t unit = chain.rgUnit[static_cast<size_t>(index)];
  if (chain.space == ChainSpace::MiniSectors) {
    // The mini stream itself lies in file sectors, so this goes one level down at most.
    return ChainBytes(file, file.miniStream, (uint64_t{unit} << kMiniSectorShift) + offset, count);
  }
  const std::span<const uint8_t> sector = FileSectorBytes(file, unit);
  if (offset + count > sector.size()) return {};
  return sector.subspan(offset, count);
}

// The bytes of a unit that the file really holds: all of them, but for the last unit of the file
// or of the mini stream, which the end of its home may cut short.
uint32_t UnitBytesPresent(const CompoundFile& file, ChainSpace space, uint32_t unit) {
  if (space == ChainSpace::FileSectors) return static_cast<uint32_t>(FileSectorBytes(file, unit).size());
  const uint64_t start = uint64_t{unit} << kMiniSectorShift;
  return static_cast<uint32_t>(std::min<uint64_t>(uint64_t{1} << kMiniSectorShift, file.miniStream.cb - start));
}

// The unit after this one in its chain, from the FAT or the mini FAT; an entry that the table
// does not hold ends the chain.
uint32_t NextUnit(const CompoundFile& file, ChainSpace space, uint32_t unit) {
  const StreamChain& table = space == ChainSpace::FileSectors ? file.fat : file.miniFat;
  const std::span<const uint8_t> entry =
      ChainBytes(file, table, uint64_t{unit} * kSectorNumberBytes, kSectorNumberBytes);
  return entry.empty() ? kEndOfChain : U32At(entry, 0);
}

// Adds a unit to a chain; false when the chain cannot go on, because the file ends inside it.
bool AppendUnit(const CompoundFile& file, uint32_t unit, StreamChain* chain, uint64_t* cbHeld) {
  chain->rgUnit.push_back(unit);
  const uint32_t present = UnitBytesPresent(file, chain->space, unit);
  *cbHeld += present;
  return present == (uint32_t{1} << UnitShift(file, chain->space));
}

// Follows a chain from its first unit for at most cbWanted bytes. It stops at the end-of-chain
// mark or any other marker, at a unit out of range, at a unit it has met before (a cycle), and
// after a unit that the end of the file cuts short: the chain holds only real, distinct units,
// and its size is what they hold.
StreamChain WalkChain(CompoundFile& file, ChainSpace space, uint32_t first, uint64_t cbWanted) {
  StreamChain chain{.space = space, .cb = 0, .rgUnit = {}};
  const uint32_t cUnit = UnitCount(file, space);
  const uint64_t cUnitWanted = std::min<uint64_t>(cUnit, UnitsFor(cbWanted, UnitShift(file, space)));
  uint64_t cbHeld = 0;
  for (uint32_t unit = first; chain.rgUnit.size() < cUnitWanted; unit = NextUnit(file, space, unit)) {
    if (unit >= cUnit || !file.marks.Insert(unit)) break;
    if (!AppendUnit(file, unit, &chain, &cbHeld)) break;
  }
  file.marks.Erase(chain.rgUnit);
  chain.cb = static_cast<uint32_t>(std::min({cbWanted, cbHeld, uint64_t{UINT32_MAX}}));
  return chain;
}

// The FAT's own sectors: the header lists the first 109, a chain of DIFAT sectors the rest. A
// sector number out of range ends the FAT there, so that every chain through it ends too.
StreamChain ReadFat(CompoundFile& file, std::span<const uint8_t> header) {
  const uint32_t cFatSector = std::min(U32At(header, HeaderFatSectorCount), file.cSector);
  std::vector<uint32_t> listed;
  listed.reserve(cFatSector);
  for (uint32_t i = 0; i < std::min(cFatSector, kHeaderDifatEntries); ++i) {
    listed.push_back(U32At(header, HeaderDifat + i * kSectorNumberBytes));
  }
  const uint32_t cbSector = uint32_t{1} << file.sectorShift;
  const uint32_t cListedPerDifatSector = cbSector / kSectorNumberBytes - 1;
  std::vector<uint32_t> difatSectors;
  uint32_t difat = U32At(header, HeaderFirstDifatSector);
  while (listed.size() < cFatSector && difat < file.cSector && file.marks.Insert(difat)) {
    difatSectors.push_back(difat);
    const std::span<const uint8_t> sector = FileSectorBytes(file, difat);
    if (sector.size() < cbSector) break;
    for (uint32_t i = 0; i < cListedPerDifatSector && listed.size() < cFatSector; ++i) {
      listed.push_back(U32At(sector, i * kSectorNumberBytes));
    }
    difat = U32At(sector, cListedPerDifatSector * kSectorNumberBytes);
  }
  file.marks.Erase(difatSectors);

  StreamChain fat{.space = ChainSpace::FileSectors, .cb = 0, .rgUnit = {}};
  uint64_t cbHeld = 0;
  for (const uint32_t sector : listed) {
    if (sector >= file.cSector || !AppendUnit(file, sector, &fat, &cbHeld)) break;
  }
  fat.cb = static_cast<uint32_t>(std::min<uint64_t>(cbHeld, UINT32_MAX));
  return fat;
}

// A name's length from its length field; a field out of range is replaced by the units before
// the first zero, so that a damaged length never reads past the name.
uint32_t NameLength(std::span<const uint8_t> entry) {
  const uint16_t cbName = U16At(entry, EntryNameLength);
  if (cbName >= kNameUnitBytes && cbName <= kNameUnits * kNameUnitBytes && cbName % kNameUnitBytes == 0) {
    return cbName / kNameUnitBytes - 1;
  }
  uint32_t cch = 0;
  while (cch < kNameUnits && U16At(entry, EntryName + cch * kNameUnitBytes) != 0) ++cch;
  return cch;
}

// An entry of the directory; an index out of range reads as an unused entry.
DirectoryEntry ReadEntry(const CompoundFile& file, uint32_t index) {
  DirectoryEntry entry;
  if (index >= file.cEntry) return entry;
  const std::span<const uint8_t> bytes = ChainBytes(file, file.directory, uint64_t{index} * kEntryBytes, kEntryBytes);
  if (bytes.empty()) return entry;
  entry.type = bytes[EntryType];
  entry.cchName = NameLength(bytes);
  for (uint32_t i = 0; i < entry.cchName; ++i) entry.name[i] = U16At(bytes, EntryName + i * kNameUnitBytes);
  entry.leftSibling = U32At(bytes, EntryLeftSibling);
  entry.rightSibling = U32At(bytes, EntryRightSibling);
  entry.child = U32At(bytes, EntryChild);
  entry.startSector = U32At(bytes, EntryStartSector);
  // Writers of 512-byte sector files leave the high half of the size undefined.
  entry.size = file.sectorShift == kSmallSectorShift ? U32At(bytes, EntrySize) : U64At(bytes, EntrySize);
  return entry;
}

// The format's case-insensitive order works on upper-case forms. An 8-bit name from the filter
// stands for the Latin-1 characters of the same codes, so Latin-1 is mapped in full; other
// characters compare as they are.
uint16_t UpperCase(uint16_t c) {
  constexpr uint16_t kCaseDistance = 'a' - 'A';
  constexpr uint16_t kLatinSmallYWithDiaeresis = 0x00FF;
  constexpr uint16_t kLatinCapitalYWithDiaeresis = 0x0178;
  constexpr uint16_t kDivisionSign = 0x00F7;
  if (c >= 'a' && c <= 'z') return static_cast<uint16_t>(c - kCaseDistance);
  if (c >= 0x00E0 && c <= 0x00FE && c != kDivisionSign) return static_cast<uint16_t>(c - kCaseDistance);
  if (c == kLatinSmallYWithDiaeresis) return kLatinCapitalYWithDiaeresis;
  return c;
}

// The format's order of sibling names: the shorter name first, then unit by unit in upper case.
int CompareNames(std::span<const uint16_t> a, std::span<const uint16_t> b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (size_t i = 0; i < a.size(); ++i) {
    const uint16_t upperA = UpperCase(a[i]);
    const uint16_t upperB = UpperCase(b[i]);
    if (upperA != upperB) return upperA < upperB ? -1 : 1;
  }
  return 0;
}

std::span<const uint16_t> NameOf(const DirectoryEntry& entry) { return std::span(entry.name).first(entry.cchName); }

bool IsKind(const DirectoryEntry& entry, EntryKind kind) {
  return entry.type == (kind == EntryKind::Stream ? TypeStream : TypeStorage);
}

// The search of the format: down the sibling tree by name order. Each step goes one level down,
// so a tree of n entries needs at most n steps, however its links were damaged.
bool SearchSiblings(const CompoundFile& file, uint32_t top, std::span<const uint16_t> name, uint32_t* found) {
  uint32_t node = top;
  for (uint32_t step = 0; step < file.cEntry && node < file.cEntry; ++step) {
    const DirectoryEntry entry = ReadEntry(file, node);
    if (entry.type == TypeUnused) return false;
    const int order = CompareNames(name, NameOf(entry));
    if (order == 0) {
      *found = node;
      return true;
    }
    node = order < 0 ? entry.leftSibling : entry.rightSibling;
  }
  return false;
}

// Not every writer keeps the siblings in the format's order, so a name that the search misses is
// looked for in every sibling, each visited once.
bool ScanSiblings(CompoundFile& file, uint32_t top, std::span<const uint16_t> name, uint32_t* found) {
  std::vector<uint32_t> pending{top};
  std::vector<uint32_t> visited;
  bool fFound = false;
  while (!pending.empty() && !fFound) {
    const uint32_t node = pending.back();
    pending.pop_back();
    if (node >= file.cEntry || !file.marks.Insert(node)) continue;
    visited.push_back(node);
    const DirectoryEntry entry = ReadEntry(file, node);
    if (entry.type == TypeUnused) continue;
    if (CompareNames(name, NameOf(entry)) == 0) {
      *found = node;
      fFound = true;
    }
    pending.push_back(entry.leftSibling);
    pending.push_back(entry.rightSibling);
  }
  file.marks.Erase(visited);
  return fFound;
}

}  // namespace

bool HasCompoundSignature(std::span<const uint8_t> bytes) {
  return bytes.size() >= kSignature.size() && std::equal(kSignature.begin(), kSignature.end(), bytes.begin());
}

std::shared_ptr<CompoundFile> OpenCompoundFile(std::span<const uint8_t> bytes) {
  if (bytes.size() < kHeaderBytes || !HasCompoundSignature(bytes)) return nullptr;
  const std::span<const uint8_t> header = bytes.first(kHeaderBytes);
  const uint16_t sectorShift = U16At(header, HeaderSectorShift);
  if (sectorShift != kSmallSectorShift && sectorShift != kLargeSectorShift) return nullptr;

  auto file = std::make_shared<CompoundFile>();
  file->bytes = bytes;
  file->sectorShift = sectorShift;
  file->cSector = CountFileSectors(bytes.size(), sectorShift);
  file->fat = ReadFat(*file, header);
  file->directory = WalkChain(*file, ChainSpace::FileSectors, U32At(header, HeaderFirstDirectorySector), kWholeChain);
  file->cEntry = file->directory.cb / kEntryBytes;
  const DirectoryEntry root = ReadEntry(*file, kRootStorage);
  if (root.type != TypeRoot) return nullptr;
  file->miniFat = WalkChain(*file, ChainSpace::FileSectors, U32At(header, HeaderFirstMiniFatSector), kWholeChain);
  file->miniStream = WalkChain(*file, ChainSpace::FileSectors, root.startSector, root.size);
  return file;
}

uint32_t FindChild(CompoundFile& file, uint32_t storage, std::string_view name, EntryKind kind) {
  // The format's names hold at most 31 units before their terminator.
  if (name.empty() || name.size() >= kNameUnits) return kNoEntry;
  std::array<uint16_t, kNameUnits> units{};
  std::transform(name.begin(), name.end(), units.begin(), [](char c) { return static_cast<uint8_t>(c); });
  const std::span<const uint16_t> wanted = std::span(units).first(name.size());

  const DirectoryEntry parent = ReadEntry(file, storage);
  if (parent.type != TypeStorage && parent.type != TypeRoot) return kNoEntry;
  uint32_t found = kNoEntry;
  if (!SearchSiblings(file, parent.child, wanted, &found) && !ScanSiblings(file, parent.child, wanted, &found)) {
    return kNoEntry;
  }
  // Sibling names are unique, so an entry of the other kind means that there is none of this kind.
  return IsKind(ReadEntry(file, found), kind) ? found : kNoEntry;
}

const StreamChain* ChainOf(CompoundFile& file, uint32_t stream) {
  if (const auto known = file.streams.find(stream); known != file.streams.end()) return &known->second;
  const DirectoryEntry entry = ReadEntry(file, stream);
  if (entry.type != TypeStream) return nullptr;
  const ChainSpace space = entry.size < kMiniStreamCutoff ? ChainSpace::MiniSectors : ChainSpace::FileSectors;
  return &file.streams.emplace(stream, WalkChain(file, space, entry.startSector, entry.size)).first->second;
}

uint32_t StreamSize(const StreamChain& chain) { return chain.cb; }

namespace {

// Hands the stream's bytes [position, position + count) to take, a stretch inside one unit at a
// time, in stream order; it stops at the end of the stream. Both the reading and the locating of a
// stream's bytes go through here, so that they agree on every chain.
template <typename TakeStretch>
void ForEachStretch(const CompoundFile& file, const StreamChain& chain, uint64_t position, uint64_t count,
                    TakeStretch take) {
  const uint64_t cbUnit = uint64_t{1} << UnitShift(file, chain.space);
  uint64_t done = 0;
  while (done < count && position + done < chain.cb) {
    const uint64_t at = position + done;
    const uint64_t leftInUnit = std::min(cbUnit - (at & (cbUnit - 1)), chain.cb - at);
    const size_t cb = static_cast<size_t>(std::min(leftInUnit, count - done));
    const std::span<const uint8_t> stretch = ChainBytes(file, chain, at, cb);
    if (stretch.empty()) break;
    take(stretch);
    done += stretch.size();
  }
}

}  // namespace

size_t ReadStream(const CompoundFile& file, const StreamChain& chain, uint64_t position, std::span<uint8_t> out) {
  size_t copied = 0;
  ForEachStretch(file, chain, position, out.size(), [&](std::span<const uint8_t> stretch) {
    memcpy(out.data() + copied, stretch.data(), stretch.size());
    copied += stretch.size();
  });
  return copied;
}

std::vector<ByteExtent> StreamExtents(const CompoundFile& file, const StreamChain& chain, uint64_t position,
                                      uint64_t count) {
  std::vector<ByteExtent> extents;
  ForEachStretch(file, chain, position, count, [&](std::span<const uint8_t> stretch) {
    extents.push_back({static_cast<size_t>(stretch.data() - file.bytes.data()), stretch.size()});
  });
  return extents;
}
