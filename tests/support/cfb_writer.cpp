// The compound-file writer of the tests. It lays out, in this order: the FAT, the DIFAT sectors
// the FAT needs beyond the header's 109 entries, the directory, the mini FAT, the mini stream
// and then each large stream, every part in consecutive sectors. Small streams go into the mini
// stream; the siblings of each storage form a balanced red-black tree in the format's name order.
#include "support/cfb_writer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <stdexcept>

namespace {

// Turns a list of paths and contents into the bytes of one compound file. The paths become a tree
// of nodes, each storage's children are linked into a search tree, the streams are packed or given
// runs of sectors, and only then are the sector counts settled, because the FAT has to cover
// itself too. Large streams carry relative start sectors until those counts are known, so
// WriteCompoundFile must shift them before it writes the FAT and the directory. Sector numbers
// count from the first sector after the header.
constexpr std::array<uint8_t, 8> kSignature = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

constexpr uint32_t kFreeSector = 0xFFFFFFFFu;
constexpr uint32_t kEndOfChain = 0xFFFFFFFEu;
constexpr uint32_t kFatSector = 0xFFFFFFFDu;
constexpr uint32_t kDifatSector = 0xFFFFFFFCu;
// The same bits as kFreeSector, but this one stands in directory links, which hold entry indices
// and not sector numbers.
constexpr uint32_t kNoStream = 0xFFFFFFFFu;

constexpr size_t kHeaderBytes = 512;
constexpr uint32_t kHeaderDifatEntries = 109;
constexpr uint16_t kMinorVersion = 0x003E;
constexpr uint16_t kMajorVersionSmallSectors = 3;
constexpr uint16_t kMajorVersionLargeSectors = 4;
constexpr uint16_t kByteOrderMark = 0xFFFE;
constexpr uint16_t kSmallSectorShift = 9;
constexpr uint16_t kLargeSectorShift = 12;
constexpr uint16_t kMiniSectorShift = 6;
constexpr uint32_t kMiniSectorBytes = 64;
constexpr uint32_t kMiniStreamCutoff = 4096;
constexpr uint32_t kSectorNumberBytes = 4;

// Byte offsets from the start of the compound file, which is not the start of the buffer when
// leadingBytes is set.
enum HeaderField : size_t {
  HeaderMinorVersion = 24,
  HeaderMajorVersion = 26,
  HeaderByteOrder = 28,
  HeaderSectorShift = 30,
  HeaderMiniSectorShift = 32,
  HeaderDirectorySectorCount = 40,  // 0 with 512-byte sectors
  HeaderFatSectorCount = 44,
  HeaderFirstDirectorySector = 48,
  HeaderMiniStreamCutoff = 56,
  HeaderFirstMiniFatSector = 60,
  HeaderMiniFatSectorCount = 64,
  HeaderFirstDifatSector = 68,
  HeaderDifatSectorCount = 72,
  HeaderDifat = 76,
};

constexpr size_t kEntryBytes = 128;
// The name field has room for 32 units with the terminating zero, so a name has at most 31.
constexpr size_t kNameUnits = 32;
enum EntryField : size_t {
  EntryName = 0,
  EntryNameLength = 64,
  EntryType = 66,
  EntryColor = 67,
  EntryLeftSibling = 68,
  EntryRightSibling = 72,
  EntryChild = 76,
  EntryStartSector = 116,
  EntrySize = 120,
};
enum : uint8_t { TypeStorage = 1, TypeStream = 2, TypeRoot = 5 };
enum : uint8_t { ColorRed = 0, ColorBlack = 1 };

constexpr char kRootName[] = "Root Entry";

// One directory entry in the making. Its index in the node vector is also its entry number in the
// file, so the links hold such indices and the nodes must keep their places. The data pointer
// leads into the caller's entries and stays null for storages.
struct Node {
  std::u16string name;
  uint8_t type = TypeStorage;
  const std::vector<uint8_t>* data = nullptr;
  std::vector<size_t> children;
  uint32_t leftSibling = kNoStream;
  uint32_t rightSibling = kNoStream;
  uint32_t child = kNoStream;
  uint8_t color = ColorBlack;
  // Stays the end mark for storages, for empty streams and for a root without a mini stream.
  uint32_t startSector = kEndOfChain;
  uint64_t size = 0;
};

void PutU16(std::span<uint8_t> bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}
void PutU32(std::span<uint8_t> bytes, size_t at, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}
void PutU64(std::span<uint8_t> bytes, size_t at, uint64_t value) {
  for (size_t i = 0; i < 8; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Rounds up: 4097 bytes in 512-byte sectors give 4608 / 512 = 9. Zero gives 0, so an empty part
// takes no sector.
uint64_t CeilDiv(uint64_t a, uint64_t b) { return (a + b - 1) / b; }

// Path components are 8-bit names that stand for the characters of the same codes.
std::u16string Widen(std::string_view name) {
  std::u16string wide;
  // Goes through uint8_t because char may be signed: 0xE9 would otherwise widen to 0xFFE9 and not
  // to 0x00E9.
  for (const char c : name) wide.push_back(static_cast<uint8_t>(c));
  return wide;
}

// Folds ASCII and Latin-1 letters only. 0xF7 is the division sign and has no capital, and the
// capital of 0xFF lies outside Latin-1, so it can't be reached by subtracting 0x20.
char16_t UpperCase(char16_t c) {
  if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<char16_t>(c - 0x20);
  if (c == 0xFF) return 0x178;
  return c;
}

// The format's sibling order: the shorter name first, then unit by unit in upper case.
bool NameLess(const std::u16string& a, const std::u16string& b) {
  // Length decides before any letter does: "Data" comes before "1Table", although '1' is less than
  // 'D'.
  if (a.size() != b.size()) return a.size() < b.size();
  for (size_t i = 0; i < a.size(); ++i) {
    if (UpperCase(a[i]) != UpperCase(b[i])) return UpperCase(a[i]) < UpperCase(b[i]);
  }
  return false;
}

// Returns the child with exactly this name, or adds one; the type applies only to a new child. Two
// paths through the same storage therefore share one node. Adding may reallocate the vector, which
// is why nodes are passed around as indices and not as references.
size_t ChildNamed(std::vector<Node>& nodes, size_t parent, const std::u16string& name, uint8_t type) {
  for (const size_t child : nodes[parent].children) {
    if (nodes[child].name == name) return child;
  }
  if (name.size() >= kNameUnits) throw std::invalid_argument("compound-file name too long");
  Node node;
  node.name = name;
  node.type = type;
  nodes.push_back(std::move(node));
  nodes[parent].children.push_back(nodes.size() - 1);
  return nodes.size() - 1;
}

std::vector<Node> BuildDirectory(const std::vector<CfbEntry>& entries) {
  // The root is entry 0, and paths are resolved from it.
  std::vector<Node> nodes(1);
  nodes[0].name = Widen(kRootName);
  nodes[0].type = TypeRoot;
  for (const CfbEntry& entry : entries) {
    size_t parent = 0;
    std::string_view path = entry.path;
    // Each pass takes one storage off the front: "ObjectPool/_1/Data" gives ObjectPool, then _1
    // inside it, and leaves "Data" as the stream.
    for (size_t slash = path.find('/'); slash != std::string_view::npos; slash = path.find('/')) {
      parent = ChildNamed(nodes, parent, Widen(path.substr(0, slash)), TypeStorage);
      path.remove_prefix(slash + 1);
    }
    if (path.empty()) continue;  // a path ending in '/' names a storage only
    const size_t stream = ChildNamed(nodes, parent, Widen(path), TypeStream);
    // Only a pointer is kept, so the entries must outlive the nodes. When a path is given twice,
    // the later contents win.
    nodes[stream].data = &entry.data;
    nodes[stream].size = entry.data.size();
  }
  return nodes;
}

// A subtree of sorted siblings, the middle one on top. Its null links all lie at the two deepest
// levels, so colouring the nodes of the deepest level red (never the top) keeps every path's
// count of black nodes equal.
uint32_t BuildSiblingTree(std::vector<Node>& nodes, std::span<const size_t> sorted, int depth, int deepest) {
  if (sorted.empty()) return kNoStream;
  // With an even count the upper middle goes on top: of four siblings, index 2 has two on its left
  // and one on its right.
  const size_t middle = sorted.size() / 2;
  const uint32_t top = static_cast<uint32_t>(sorted[middle]);
  nodes[top].leftSibling = BuildSiblingTree(nodes, sorted.first(middle), depth + 1, deepest);
  nodes[top].rightSibling = BuildSiblingTree(nodes, sorted.subspan(middle + 1), depth + 1, deepest);
  // For those four siblings deepest is 2, and only index 0 lies at that depth, so it alone is red.
  // A single sibling has deepest 0 and stays black, because it is the top.
  nodes[top].color = depth == deepest && depth > 0 ? ColorRed : ColorBlack;
  return top;
}

void LinkSiblingTrees(std::vector<Node>& nodes) {
  for (Node& storage : nodes) {
    std::vector<size_t> sorted = storage.children;
    if (sorted.empty()) continue;
    // A lookup goes left or right by this same comparison, so names sorted any other way would not
    // be found.
    std::sort(sorted.begin(), sorted.end(), [&](size_t a, size_t b) { return NameLess(nodes[a].name, nodes[b].name); });
    int deepest = 0;
    while ((size_t{2} << deepest) <= sorted.size()) ++deepest;  // floor(log2(count))
    storage.child = BuildSiblingTree(nodes, sorted, 0, deepest);
  }
}

// The cutoff is exclusive: 4095 bytes go into the mini stream, and 4096 get sectors of their own.
// The header states the same limit, so a reader chooses the same way.
bool IsSmall(const Node& node) { return node.size < kMiniStreamCutoff; }

// Sizes of the parts in sectors, and the first sector of each as the sum of the counts before it.
// The first sectors move as long as CountSectors still changes cFat and cDifat, so they are final
// only after it returns.
struct Layout {
  uint32_t cbSector = 0;
  uint32_t cFat = 0;
  uint32_t cDifat = 0;
  uint32_t cDirectory = 0;
  uint32_t cMiniFat = 0;
  uint32_t cMiniStream = 0;
  uint32_t cLarge = 0;  // sectors of all large streams
  std::vector<uint8_t> miniStream;
  std::vector<uint32_t> miniFat;

  uint32_t FirstDifat() const { return cFat; }
  uint32_t FirstDirectory() const { return cFat + cDifat; }
  uint32_t FirstMiniFat() const { return FirstDirectory() + cDirectory; }
  uint32_t FirstMiniStream() const { return FirstMiniFat() + cMiniFat; }
  uint32_t FirstLarge() const { return FirstMiniStream() + cMiniStream; }
  uint32_t Total() const { return FirstLarge() + cLarge; }
};

// Packs the small streams into the mini stream and gives every stream its start sector.
void PlaceStreams(std::vector<Node>& nodes, Layout* layout) {
  uint32_t nextLarge = 0;  // relative to the first large sector until the counts are known
  for (Node& node : nodes) {
    // An empty stream occupies nothing and keeps the end mark as its start.
    if (node.type != TypeStream || node.size == 0) continue;
    if (IsSmall(node)) {
      // The mini FAT has one entry for each mini sector, so its size is the number of the next
      // free one.
      const uint32_t first = static_cast<uint32_t>(layout->miniFat.size());
      const uint32_t count = static_cast<uint32_t>(CeilDiv(node.size, kMiniSectorBytes));
      // A stream of 130 bytes takes 3 mini sectors; starting at 5, it adds the entries 6, 7 and
      // the end mark.
      for (uint32_t i = 1; i < count; ++i) layout->miniFat.push_back(first + i);
      layout->miniFat.push_back(kEndOfChain);
      layout->miniStream.insert(layout->miniStream.end(), node.data->begin(), node.data->end());
      // Pads the last mini sector, 130 bytes to 192, so that the next stream starts on the
      // boundary its number implies.
      layout->miniStream.resize(size_t{first + count} * kMiniSectorBytes);
      node.startSector = first;
    } else {
      node.startSector = nextLarge;
      nextLarge += static_cast<uint32_t>(CeilDiv(node.size, layout->cbSector));
    }
  }
  layout->cLarge = nextLarge;
}

void CountSectors(size_t cNode, Layout* layout) {
  const uint32_t perSector = layout->cbSector / kSectorNumberBytes;
  layout->cDirectory = static_cast<uint32_t>(CeilDiv(cNode * kEntryBytes, layout->cbSector));
  layout->cMiniFat = static_cast<uint32_t>(CeilDiv(layout->miniFat.size(), perSector));
  layout->cMiniStream = static_cast<uint32_t>(CeilDiv(layout->miniStream.size(), layout->cbSector));
  // The FAT covers its own sectors and the DIFAT's, so grow both until they cover everything.
  for (;;) {
    // With 512-byte sectors a FAT sector covers 128. If the other parts take 255, the first pass
    // gives 2 FAT sectors, the total of 257 then needs 3, and the total of 258 still needs 3,
    // which ends the loop.
    const uint32_t cFat = static_cast<uint32_t>(CeilDiv(layout->Total(), perSector));
    // One entry of each DIFAT sector is its link, so a 512-byte sector lists 127: 110 FAT sectors
    // need one DIFAT sector, and 237 need two. The condition also keeps the unsigned subtraction
    // from wrapping.
    const uint32_t cDifat =
        cFat > kHeaderDifatEntries ? static_cast<uint32_t>(CeilDiv(cFat - kHeaderDifatEntries, perSector - 1)) : 0;
    if (cFat == layout->cFat && cDifat == layout->cDifat) return;
    layout->cFat = cFat;
    layout->cDifat = cDifat;
  }
}

// Links consecutive sectors: first 10 and count 3 give 10 to 11, 11 to 12, and the end mark at 12.
// A count of 0 writes nothing.
void ChainRun(std::vector<uint32_t>& fat, uint32_t first, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) fat[first + i] = i + 1 < count ? first + i + 1 : kEndOfChain;
}

std::vector<uint32_t> BuildFat(const std::vector<Node>& nodes, const Layout& layout) {
  // The table fills whole sectors, so entries past the last sector of the file stay marked free.
  std::vector<uint32_t> fat(size_t{layout.cFat} * (layout.cbSector / kSectorNumberBytes), kFreeSector);
  for (uint32_t i = 0; i < layout.cFat; ++i) fat[i] = kFatSector;
  for (uint32_t i = 0; i < layout.cDifat; ++i) fat[layout.FirstDifat() + i] = kDifatSector;
  ChainRun(fat, layout.FirstDirectory(), layout.cDirectory);
  ChainRun(fat, layout.FirstMiniFat(), layout.cMiniFat);
  ChainRun(fat, layout.FirstMiniStream(), layout.cMiniStream);
  for (const Node& node : nodes) {
    if (node.type == TypeStream && !IsSmall(node)) {
      // Expects the absolute start sector, so the shift by FirstLarge() must have been made.
      ChainRun(fat, node.startSector, static_cast<uint32_t>(CeilDiv(node.size, layout.cbSector)));
    }
  }
  return fat;
}

// Sets only the named fields and leaves the other bytes of the entry as they are, so the entry
// must start out zeroed.
void WriteEntry(const Node& node, std::span<uint8_t> entry) {
  for (size_t i = 0; i < node.name.size(); ++i) PutU16(entry, EntryName + 2 * i, node.name[i]);
  // The length counts the terminating zero; an unused entry has no name at all.
  if (!node.name.empty()) PutU16(entry, EntryNameLength, static_cast<uint16_t>(2 * (node.name.size() + 1)));
  entry[EntryType] = node.type;
  entry[EntryColor] = node.color;
  PutU32(entry, EntryLeftSibling, node.leftSibling);
  PutU32(entry, EntryRightSibling, node.rightSibling);
  PutU32(entry, EntryChild, node.child);
  PutU32(entry, EntryStartSector, node.startSector);
  PutU64(entry, EntrySize, node.size);
}

void WriteHeader(const Layout& layout, uint16_t sectorShift, std::span<uint8_t> header) {
  std::copy(kSignature.begin(), kSignature.end(), header.begin());
  PutU16(header, HeaderMinorVersion, kMinorVersion);
  PutU16(header, HeaderMajorVersion,
         sectorShift == kSmallSectorShift ? kMajorVersionSmallSectors : kMajorVersionLargeSectors);
  PutU16(header, HeaderByteOrder, kByteOrderMark);
  PutU16(header, HeaderSectorShift, sectorShift);
  PutU16(header, HeaderMiniSectorShift, kMiniSectorShift);
  PutU32(header, HeaderDirectorySectorCount, sectorShift == kSmallSectorShift ? 0 : layout.cDirectory);
  PutU32(header, HeaderFatSectorCount, layout.cFat);
  PutU32(header, HeaderFirstDirectorySector, layout.FirstDirectory());
  PutU32(header, HeaderMiniStreamCutoff, kMiniStreamCutoff);
  // Without a mini FAT, FirstMiniFat() would be the number of whatever part follows, hence the end
  // mark.
  PutU32(header, HeaderFirstMiniFatSector, layout.cMiniFat != 0 ? layout.FirstMiniFat() : kEndOfChain);
  PutU32(header, HeaderMiniFatSectorCount, layout.cMiniFat);
  PutU32(header, HeaderFirstDifatSector, layout.cDifat != 0 ? layout.FirstDifat() : kEndOfChain);
  PutU32(header, HeaderDifatSectorCount, layout.cDifat);
  // The FAT starts at sector 0, so its i-th sector is simply sector i.
  for (uint32_t i = 0; i < kHeaderDifatEntries; ++i) {
    PutU32(header, HeaderDifat + i * kSectorNumberBytes, i < layout.cFat ? i : kFreeSector);
  }
}

// The FAT sectors beyond the header's 109, each DIFAT sector listing as many as it holds but one
// and linking to the next in its last entry.
void WriteDifat(const Layout& layout, std::span<uint8_t> sectors) {
  const uint32_t listedPerSector = layout.cbSector / kSectorNumberBytes - 1;
  // Runs on across the DIFAT sectors: with 512-byte sectors the first lists 109 to 235, and the
  // second goes on from 236.
  uint32_t fatSector = kHeaderDifatEntries;
  for (uint32_t d = 0; d < layout.cDifat; ++d) {
    const std::span<uint8_t> sector =
        sectors.subspan(size_t{layout.FirstDifat() + d} * layout.cbSector, layout.cbSector);
    for (uint32_t i = 0; i < listedPerSector; ++i, ++fatSector) {
      PutU32(sector, i * kSectorNumberBytes, fatSector < layout.cFat ? fatSector : kFreeSector);
    }
    const uint32_t next = d + 1 < layout.cDifat ? layout.FirstDifat() + d + 1 : kEndOfChain;
    PutU32(sector, listedPerSector * kSectorNumberBytes, next);
  }
}

void WriteTable(std::span<const uint32_t> table, std::span<uint8_t> at) {
  for (size_t i = 0; i < table.size(); ++i) PutU32(at, i * kSectorNumberBytes, table[i]);
}

}  // namespace

std::vector<uint8_t> WriteCompoundFile(const std::vector<CfbEntry>& entries, const CfbOptions& options) {
  if (options.sectorSize != 512 && options.sectorSize != 4096) throw std::invalid_argument("sector size");
  const uint16_t sectorShift = options.sectorSize == 512 ? kSmallSectorShift : kLargeSectorShift;

  std::vector<Node> nodes = BuildDirectory(entries);
  LinkSiblingTrees(nodes);
  Layout layout;
  layout.cbSector = options.sectorSize;
  PlaceStreams(nodes, &layout);
  CountSectors(nodes.size(), &layout);
  // Turns the relative starts from PlaceStreams into sector numbers; BuildFat and WriteEntry both
  // read them afterwards.
  for (Node& node : nodes) {
    if (node.type == TypeStream && !IsSmall(node)) node.startSector += layout.FirstLarge();
  }
  // The root entry is where a reader finds the mini stream. Its size is the padded length, a
  // multiple of 64.
  if (!layout.miniStream.empty()) {
    nodes[0].startSector = layout.FirstMiniStream();
    nodes[0].size = layout.miniStream.size();
  }

  // The header takes a whole sector: with 4,096-byte sectors, sector 0 starts at byte 4096 and the
  // rest of the header sector stays zero.
  const size_t cbHeaderSector = std::max<size_t>(kHeaderBytes, options.sectorSize);
  std::vector<uint8_t> file(options.leadingBytes + cbHeaderSector + size_t{layout.Total()} * layout.cbSector);
  const std::span<uint8_t> compound = std::span(file).subspan(options.leadingBytes);
  const std::span<uint8_t> sectors = compound.subspan(cbHeaderSector);
  // Reaches from the sector to the end of the file, so a part of several sectors can be written in
  // one go. For an empty part at the very end the span is empty.
  auto sectorAt = [&](uint32_t sector) { return sectors.subspan(size_t{sector} * layout.cbSector); };

  WriteHeader(layout, sectorShift, compound.first(kHeaderBytes));
  WriteTable(BuildFat(nodes, layout), sectorAt(0));
  WriteDifat(layout, sectors);
  // Unused entries carry no links.
  const std::span<uint8_t> directory =
      sectorAt(layout.FirstDirectory()).first(size_t{layout.cDirectory} * layout.cbSector);
  // Fills each slot as unused first, and the nodes then overwrite the slots they need: 5 nodes in
  // 512-byte sectors take two sectors and leave 3 of 8 slots unused.
  for (size_t at = 0; at < directory.size(); at += kEntryBytes) {
    Node unused;
    unused.type = 0;
    unused.color = ColorRed;
    unused.startSector = 0;
    WriteEntry(unused, directory.subspan(at, kEntryBytes));
  }
  for (size_t i = 0; i < nodes.size(); ++i) WriteEntry(nodes[i], directory.subspan(i * kEntryBytes, kEntryBytes));
  std::vector<uint32_t> miniFat = layout.miniFat;
  // The padding has to be the free mark, since a zero would read as a link to mini sector 0.
  miniFat.resize(size_t{layout.cMiniFat} * (layout.cbSector / kSectorNumberBytes), kFreeSector);
  WriteTable(miniFat, sectorAt(layout.FirstMiniFat()));
  std::copy(layout.miniStream.begin(), layout.miniStream.end(), sectorAt(layout.FirstMiniStream()).begin());
  for (const Node& node : nodes) {
    if (node.type == TypeStream && !IsSmall(node))
      std::copy(node.data->begin(), node.data->end(), sectorAt(node.startSector).begin());
  }
  return file;
}
