// The stand-in host's compound-file reader, seen as the filter sees it: through the FileObject
// slots of a host file and of what it opens. Fixtures come from the test writer; damaged ones are
// made by patching the written file through the format's own header and directory fields.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/host_file.h"
#include "support/cfb_fields.h"
#include "support/cfb_writer.h"
#include "w97filter/routines.h"

namespace {

using namespace cfb_fields;

constexpr uint32_t kSmallSector = 512;
constexpr uint32_t kLargeSector = 4096;
constexpr uint32_t kMiniStreamCutoff = 4096;  // streams shorter than this live in the mini stream
constexpr uint32_t kMiniSector = 64;
constexpr uint32_t kEmbeddedOffset = 128;
constexpr std::array<uint8_t, 8> kSignature = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

struct CloseThroughSlot {
  void operator()(FileObject* file) const { file->close(file); }
};
using Opened = std::unique_ptr<FileObject, CloseThroughSlot>;

// A host file over a test's bytes; it and all below it are released at the end of the scope.
struct HostFile {
  std::vector<uint8_t> bytes;
  FileObject* root;

  explicit HostFile(std::vector<uint8_t> fileBytes)
      : bytes(std::move(fileBytes)), root(OpenHostMemory(bytes.data(), bytes.size())) {}
  ~HostFile() { CloseHostFile(root); }
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;
};

FileObject* OpenNamed(FileObject* parent, uint32_t openType, const std::string& name) {
  FileNameSpec spec{.parent = parent, .name = {}};
  name.copy(spec.name, FileNameCapacity - 1);
  FileObject* opened = nullptr;
  const int32_t result = parent->open(&opened, openType, &spec, FileOpenLastArgument);
  EXPECT_EQ(result == 0, opened != nullptr) << "an open succeeds exactly when it gives an object";
  return opened;
}
Opened Stream(FileObject* parent, const std::string& name) { return Opened(OpenNamed(parent, OpenStream, name)); }
Opened Storage(FileObject* parent, const std::string& name) { return Opened(OpenNamed(parent, OpenStorage, name)); }

Opened Range(FileObject* parent, uint32_t start, uint32_t length) {
  const FileRangeSpec spec{.parent = parent, .start = start, .length = length};
  FileObject* opened = nullptr;
  parent->open(&opened, OpenByteRange, &spec, FileOpenLastArgument);
  return Opened(opened);
}

bool IsCompound(FileObject* file) { return file->query(file, FileQueryCompound, 0) == 0; }

uint32_t Tell(FileObject* file) {
  uint32_t position = 0xDEADBEEF;
  EXPECT_EQ(file->tell(file, &position), 0);
  return position;
}

uint32_t SizeOf(FileObject* file) {
  const uint32_t position = Tell(file);
  EXPECT_EQ(file->seek(file, FileSeekEnd, 0), 0);
  const uint32_t size = Tell(file);
  EXPECT_EQ(file->seek(file, FileSeekSet, static_cast<int32_t>(position)), 0);
  return size;
}

std::vector<uint8_t> Read(FileObject* file, uint32_t count) {
  std::vector<uint8_t> bytes(count);
  uint32_t countRead = 0xDEADBEEF;
  EXPECT_EQ(file->read(file, bytes.data(), count, &countRead), 0);
  bytes.resize(std::min(countRead, count));
  return bytes;
}

// Everything from the current position on, in reads of an odd size so that they straddle sectors.
std::vector<uint8_t> ReadToEnd(FileObject* file) {
  constexpr uint32_t kChunk = 1000;
  constexpr int kMaxReads = 1 << 16;  // a stream that never ends fails the test instead of hanging it
  std::vector<uint8_t> all;
  if (file == nullptr) {
    ADD_FAILURE() << "nothing to read: the open failed";
    return all;
  }
  for (int reads = 0; reads < kMaxReads; ++reads) {
    const std::vector<uint8_t> chunk = Read(file, kChunk);
    if (chunk.empty()) return all;
    all.insert(all.end(), chunk.begin(), chunk.end());
  }
  ADD_FAILURE() << "the stream did not end";
  return all;
}

std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, size_t start, size_t count) {
  return {bytes.begin() + static_cast<ptrdiff_t>(start), bytes.begin() + static_cast<ptrdiff_t>(start + count)};
}

// ---- Streams, storages and names.

TEST(CompoundFile, ReadsStreamsOfEverySizeInBothSectorSizes) {
  // Around the mini-sector size, the mini-stream cutoff and the two sector sizes.
  const std::vector<size_t> sizes = {0,
                                     1,
                                     kMiniSector,
                                     100,
                                     kSmallSector + 1,
                                     kMiniStreamCutoff - 1,
                                     kMiniStreamCutoff,
                                     kMiniStreamCutoff + 1,
                                     3 * kLargeSector + 7,
                                     70000};
  for (const uint32_t sectorSize : {kSmallSector, kLargeSector}) {
    std::vector<CfbEntry> entries;
    for (size_t i = 0; i < sizes.size(); ++i)
      entries.push_back({"Stream" + std::to_string(i), Bytes(sizes[i], static_cast<uint32_t>(i))});
    HostFile host(WriteCompoundFile(entries, {.sectorSize = sectorSize}));
    ASSERT_TRUE(IsCompound(host.root)) << sectorSize;
    for (const CfbEntry& entry : entries) {
      const Opened stream = Stream(host.root, entry.path);
      ASSERT_NE(stream, nullptr) << entry.path;
      EXPECT_EQ(SizeOf(stream.get()), entry.data.size()) << sectorSize << " " << entry.path;
      EXPECT_EQ(ReadToEnd(stream.get()), entry.data) << sectorSize << " " << entry.path;
    }
    EXPECT_EQ(OpenChildCount(host.root), 0u);
  }
}

TEST(CompoundFile, OpensStreamsInNestedStorages) {
  const std::vector<uint8_t> ole = Bytes(20, 1);
  const std::vector<uint8_t> contents = Bytes(9000, 2);
  HostFile host(WriteCompoundFile({{"WordDocument", Bytes(600, 3)},
                                   {"ObjectPool/_1234/\001Ole", ole},
                                   {"ObjectPool/_1234/CONTENTS", contents},
                                   {"ObjectPool/_5678/\003ObjInfo", Bytes(6, 4)},
                                   {"ObjectPool/Empty/", {}}}));
  const Opened pool = Storage(host.root, "ObjectPool");
  ASSERT_NE(pool, nullptr);
  EXPECT_TRUE(IsCompound(pool.get()));
  const Opened object = Storage(pool.get(), "_1234");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(ReadToEnd(Stream(object.get(), "\001Ole").get()), ole);
  EXPECT_EQ(ReadToEnd(Stream(object.get(), "CONTENTS").get()), contents);
  EXPECT_NE(Storage(pool.get(), "Empty"), nullptr);

  // A name is found only among the children of the storage asked, and only with its own kind.
  EXPECT_EQ(Stream(host.root, "ObjectPool"), nullptr);
  EXPECT_EQ(Storage(host.root, "WordDocument"), nullptr);
  EXPECT_EQ(Stream(host.root, "CONTENTS"), nullptr);
  EXPECT_EQ(Stream(pool.get(), "WordDocument"), nullptr);
  EXPECT_EQ(Stream(object.get(), "\003ObjInfo"), nullptr);
  const Opened wordDocument = Stream(host.root, "WordDocument");
  EXPECT_EQ(Stream(wordDocument.get(), "CONTENTS"), nullptr) << "a stream has no children";
  EXPECT_NE(wordDocument->query(wordDocument.get(), FileQueryCompound, 0), 0);

  // A storage holds no bytes of its own.
  uint32_t countRead = 0;
  uint8_t byte = 0;
  EXPECT_NE(pool->read(pool.get(), &byte, 1, &countRead), 0);
  EXPECT_NE(pool->seek(pool.get(), FileSeekSet, 0), 0);
}

TEST(CompoundFile, ComparesNamesWithoutRegardToCase) {
  // Enough siblings for a tree three levels deep, with names of equal length that differ in one
  // letter, and a Latin-1 letter whose upper case is a different code.
  std::vector<CfbEntry> entries;
  for (const char* name : {"WordDocument", "1Table", "0Table", "Data", "\005SummaryInformation",
                           "\005DocumentSummaryInformation", "Caf\xE9", "A", "BB", "Dat", "Datb", "Datum"}) {
    entries.push_back({name, Bytes(10 + entries.size(), static_cast<uint32_t>(entries.size()))});
  }
  HostFile host(WriteCompoundFile(entries));
  const struct {
    const char* asked;
    const char* stored;
  } cases[] = {
      {"worddocument", "WordDocument"},
      {"WORDDOCUMENT", "WordDocument"},
      {"1TABLE", "1Table"},
      {"0table", "0Table"},
      {"DATA", "Data"},
      {"dATUM", "Datum"},
      {"\005summaryinformation", "\005SummaryInformation"},
      {"\005DOCUMENTSUMMARYINFORMATION", "\005DocumentSummaryInformation"},
      {"CAF\xC9", "Caf\xE9"},
      {"a", "A"},
  };
  for (const auto& c : cases) {
    const auto stored =
        std::find_if(entries.begin(), entries.end(), [&](const CfbEntry& e) { return e.path == c.stored; });
    const Opened stream = Stream(host.root, c.asked);
    ASSERT_NE(stream, nullptr) << c.asked;
    EXPECT_EQ(ReadToEnd(stream.get()), stored->data) << c.asked;
  }
  // Case is all that may differ.
  for (const char* missing : {"Dats", "Tabl", "WordDocument ", "1Table\xE9", "Cafe", ""}) {
    EXPECT_EQ(Stream(host.root, missing), nullptr) << missing;
  }
}

TEST(CompoundFile, FindsSiblingsThatAreStoredOutOfOrder) {
  // Swapping the names of two entries of one length breaks the tree's order without changing its
  // shape; both must still be found, each with the other's bytes.
  HostFile host(WriteCompoundFile({{"Alpha", Bytes(10, 1)},
                                   {"Bravo", Bytes(10, 2)},
                                   {"Delta", Bytes(10, 3)},
                                   {"Hotel", Bytes(10, 4)},
                                   {"Oscar", Bytes(10, 5)}}));
  Fields fields{host.bytes};
  const size_t alpha = fields.Entry(fields.EntryNamed("Alpha"));
  const size_t oscar = fields.Entry(fields.EntryNamed("Oscar"));
  std::swap_ranges(host.bytes.begin() + alpha, host.bytes.begin() + alpha + 64, host.bytes.begin() + oscar);
  EXPECT_EQ(ReadToEnd(Stream(host.root, "Alpha").get()), Bytes(10, 5));
  EXPECT_EQ(ReadToEnd(Stream(host.root, "Oscar").get()), Bytes(10, 1));
  EXPECT_EQ(ReadToEnd(Stream(host.root, "Delta").get()), Bytes(10, 3));
  EXPECT_EQ(Stream(host.root, "Kilo"), nullptr);
}

TEST(CompoundFile, RefusesNamesThatDoNotFitTheSpecRecord) {
  HostFile host(WriteCompoundFile({{"WordDocument", Bytes(10, 1)}}));
  FileNameSpec spec{.parent = host.root, .name = {}};
  memset(spec.name, 'A', sizeof spec.name);  // no terminating NUL
  FileObject* opened = host.root;
  EXPECT_NE(host.root->open(&opened, OpenStream, &spec, FileOpenLastArgument), 0);
  EXPECT_EQ(opened, nullptr);
  EXPECT_EQ(Stream(host.root, std::string(40, 'W')), nullptr) << "longer than any name of the format";
}

// ---- Allocation tables.

TEST(CompoundFile, ReadsALongFatThroughChainedDifatSectors) {
  // With 512-byte sectors the header's 109 FAT sectors cover 109 * 128 sectors (about 7 MB);
  // 16 MB need 259 FAT sectors, the 150 beyond the header's listed in two chained DIFAT sectors
  // of 127 entries each.
  const std::vector<uint8_t> big = Bytes(16 << 20, 7);
  HostFile host(WriteCompoundFile({{"Data", big}, {"WordDocument", Bytes(100, 8)}}));
  ASSERT_EQ(Fields{host.bytes}.U32(kHeaderDifatSectorCount), 2u) << "the fixture needs two DIFAT sectors";
  const Opened data = Stream(host.root, "Data");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(SizeOf(data.get()), big.size());
  // Offsets whose FAT entries lie in FAT sectors listed by the header, by the first DIFAT sector
  // and by the second, and one that straddles two sectors.
  for (const uint32_t at : {0u, 20000u * kSmallSector, 31000u * kSmallSector + 11, (16u << 20) - 300}) {
    ASSERT_EQ(data->seek(data.get(), FileSeekSet, static_cast<int32_t>(at)), 0);
    EXPECT_EQ(Read(data.get(), 200), Slice(big, at, 200)) << at;
  }
  EXPECT_EQ(ReadToEnd(Stream(host.root, "WordDocument").get()), Bytes(100, 8));
}

TEST(CompoundFile, EndsADamagedChainWhereItGoesWrong) {
  // A 5,000-byte stream fills ten 512-byte sectors, written one after the other.
  const std::vector<uint8_t> data = Bytes(5000, 9);
  constexpr int kStartSector = -1;  // the directory entry's start sector instead of a FAT entry
  const struct {
    const char* damage;
    int linkOf;     // the sector of the chain (counting from 0) whose FAT entry is changed
    bool fInChain;  // linkTo counts sectors of the chain, else it is a sector number
    uint32_t linkTo;
    uint32_t held;
  } cases[] = {
      {"a cycle back to the start", 2, true, 0, 3 * kSmallSector},
      {"a sector that links to itself", 4, true, 4, 5 * kSmallSector},
      {"an end of chain before the size", 6, false, kEndOfChain, 7 * kSmallSector},
      {"a link beyond the file", 0, false, 0x00FFFFFF, kSmallSector},
      {"a free sector in the chain", 1, false, kFreeSector, 2 * kSmallSector},
      {"a start sector beyond the file", kStartSector, false, 0x7FFFFFFF, 0},
  };
  for (const auto& c : cases) {
    HostFile host(WriteCompoundFile({{"WordDocument", data}}));
    Fields fields{host.bytes};
    const uint32_t start = fields.StartSector("WordDocument");
    const uint32_t target = c.fInChain ? start + c.linkTo : c.linkTo;
    if (c.linkOf == kStartSector) {
      fields.SetU32(fields.Entry(fields.EntryNamed("WordDocument")) + kEntryStartSector, target);
    } else {
      fields.SetU32(fields.FatEntry(start + c.linkOf), target);
    }
    const Opened stream = Stream(host.root, "WordDocument");
    ASSERT_NE(stream, nullptr) << c.damage;
    EXPECT_EQ(SizeOf(stream.get()), c.held) << c.damage;
    EXPECT_EQ(ReadToEnd(stream.get()), Slice(data, 0, c.held)) << c.damage;
  }
}

TEST(CompoundFile, EndsADamagedMiniChainWhereItGoesWrong) {
  // A 300-byte stream fills five mini sectors.
  const std::vector<uint8_t> data = Bytes(300, 10);
  const struct {
    const char* damage;
    uint32_t linkOf;  // the mini sector of the chain whose mini FAT entry is changed
    bool fInChain;
    uint32_t linkTo;
    uint32_t held;
  } cases[] = {
      {"a cycle back to the start", 1, true, 0, 2 * kMiniSector},
      {"a link beyond the mini stream", 2, false, 0x0000FFFF, 3 * kMiniSector},
  };
  for (const auto& c : cases) {
    HostFile host(WriteCompoundFile({{"Small", data}}));
    Fields fields{host.bytes};
    const uint32_t start = fields.StartSector("Small");
    fields.SetU32(fields.MiniFatEntry(start + c.linkOf), c.fInChain ? start + c.linkTo : c.linkTo);
    EXPECT_EQ(ReadToEnd(Stream(host.root, "Small").get()), Slice(data, 0, c.held)) << c.damage;
  }
}

TEST(CompoundFile, TruncatedFileGivesAShortRead) {
  // The writer puts large streams last, so a file cut inside one keeps its tables and directory.
  const std::vector<uint8_t> data = Bytes(20000, 11);
  const std::vector<uint8_t> whole = WriteCompoundFile({{"Small", Bytes(100, 12)}, {"WordDocument", data}});
  std::vector<uint8_t> copy = whole;
  const size_t streamStart = Fields{copy}.SectorOffset(Fields{copy}.StartSector("WordDocument"));
  for (const size_t kept : {size_t{0}, size_t{1}, size_t{kSmallSector}, size_t{12345}}) {
    HostFile host(Slice(whole, 0, streamStart + kept));
    const Opened stream = Stream(host.root, "WordDocument");
    ASSERT_NE(stream, nullptr) << kept;
    EXPECT_EQ(SizeOf(stream.get()), kept);
    EXPECT_EQ(ReadToEnd(stream.get()), Slice(data, 0, kept));
    EXPECT_EQ(ReadToEnd(Stream(host.root, "Small").get()), Bytes(100, 12));
  }
}

TEST(CompoundFile, AnyCutOfAFileOpensOrFailsCleanly) {
  // Every cut of a file, in both sector sizes: opening and reading never leave the bytes kept,
  // and never give more than the stream's size.
  for (const uint32_t sectorSize : {kSmallSector, kLargeSector}) {
    const std::vector<uint8_t> whole = WriteCompoundFile(
        {{"WordDocument", Bytes(9000, 13)}, {"1Table", Bytes(700, 14)}, {"ObjectPool/_1/\001Ole", Bytes(20, 15)}},
        {.sectorSize = sectorSize});
    for (size_t kept = 0; kept < whole.size(); kept += 61) {
      // A buffer of exactly the kept size, so that the sanitizers see any read beyond it.
      HostFile host(Slice(whole, 0, kept));
      if (!IsCompound(host.root)) continue;
      for (const char* name : {"WordDocument", "1Table"}) {
        if (const Opened stream = Stream(host.root, name)) {
          EXPECT_LE(ReadToEnd(stream.get()).size(), 9000u) << kept;
        }
      }
      if (const Opened pool = Storage(host.root, "ObjectPool")) {
        const Opened object = Storage(pool.get(), "_1");
        const Opened ole = object != nullptr ? Stream(object.get(), "\001Ole") : nullptr;
        if (ole != nullptr) {
          EXPECT_LE(ReadToEnd(ole.get()).size(), 20u) << kept;
        }
      }
    }
  }
}

// ---- The directory.

TEST(CompoundFile, SurvivesLoopsInTheDirectory) {
  const std::vector<CfbEntry> entries = {{"WordDocument", Bytes(10, 1)},
                                         {"1Table", Bytes(10, 2)},
                                         {"Data", Bytes(10, 3)},
                                         {"ObjectPool/_1/\001Ole", Bytes(10, 4)},
                                         {"ObjectPool/_2/\001Ole", Bytes(10, 5)}};
  for (const DirectoryLoop& c : kDirectoryLoops) {
    HostFile host(WriteCompoundFile(entries));
    Fields fields{host.bytes};
    fields.SetU32(fields.Entry(fields.EntryNamed(c.of)) + c.link, fields.EntryNamed(c.to));
    // Every lookup ends, found or not; a missing name makes the reader visit everything it can.
    for (const char* name : {"WordDocument", "1Table", "Data", "Missing"}) Stream(host.root, name);
    if (const Opened pool = Storage(host.root, "ObjectPool")) {
      for (const char* name : {"_1", "_2", "Missing"}) {
        if (const Opened object = Storage(pool.get(), name)) Stream(object.get(), "\001Ole");
      }
    }
    EXPECT_EQ(OpenChildCount(host.root), 0u) << c.damage;
  }
}

TEST(CompoundFile, RefusesWhatIsNoCompoundFile) {
  const std::vector<uint8_t> valid = WriteCompoundFile({{"WordDocument", Bytes(10, 1)}});
  std::vector<uint8_t> badShift = valid;
  badShift[kHeaderSectorShift] = 10;
  std::vector<uint8_t> noRoot = valid;
  Fields{noRoot}.SetU32(kHeaderFirstDirectorySector, kEndOfChain);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"nothing", {}},
      {"the signature alone", {kSignature.begin(), kSignature.end()}},
      {"a header cut short", Slice(valid, 0, 511)},
      {"text", std::vector<uint8_t>(2048, 'x')},
      {"a sector size of 1,024 bytes", badShift},
      {"a directory without a root entry", noRoot},
  };
  for (const auto& c : cases) {
    HostFile host(c.bytes);
    EXPECT_FALSE(IsCompound(host.root)) << c.what;
    EXPECT_EQ(Stream(host.root, "WordDocument"), nullptr) << c.what;
    EXPECT_EQ(ChooseFileId(host.root), FileIdWord97) << c.what;
  }
  HostFile host(valid);
  EXPECT_NE(host.root->query(host.root, FileQueryCompound, 1), 0) << "only the compound question is answered";
  EXPECT_NE(host.root->query(host.root, FileQueryCompound + 1, 0), 0);
}

// ---- The host file's objects.

// The FileObject contract for any object with bytes of the given size.
void ExpectFileObjectContract(FileObject* file, const std::vector<uint8_t>& content, const char* what) {
  SCOPED_TRACE(what);
  const uint32_t size = static_cast<uint32_t>(content.size());
  ASSERT_GT(size, 8u);
  EXPECT_EQ(Tell(file), 0u);
  EXPECT_EQ(Read(file, size + 10), content) << "a read stops at the end";
  EXPECT_EQ(Tell(file), size);
  uint8_t byte = 0;
  uint32_t countRead = 99;
  EXPECT_EQ(file->read(file, &byte, 1, &countRead), 0) << "a read at the end succeeds";
  EXPECT_EQ(countRead, 0u);

  EXPECT_EQ(file->seek(file, FileSeekSet, 3), 0);
  EXPECT_EQ(Tell(file), 3u);
  EXPECT_EQ(Read(file, 2), Slice(content, 3, 2));
  EXPECT_EQ(file->seek(file, FileSeekEnd, -2), 0);
  EXPECT_EQ(Tell(file), size - 2);
  EXPECT_EQ(Read(file, 5), Slice(content, size - 2, 2));
  EXPECT_EQ(file->seek(file, FileSeekEnd, 0), 0);
  EXPECT_EQ(Read(file, 5), std::vector<uint8_t>{});

  EXPECT_EQ(file->seek(file, FileSeekSet, static_cast<int32_t>(size) + 100), 0) << "beyond the end is allowed";
  EXPECT_EQ(Tell(file), size + 100);
  EXPECT_EQ(Read(file, 5), std::vector<uint8_t>{});
  EXPECT_EQ(file->seek(file, FileSeekEnd, 7), 0);
  EXPECT_EQ(Tell(file), size + 7);

  EXPECT_NE(file->seek(file, FileSeekSet, -1), 0);
  EXPECT_NE(file->seek(file, FileSeekEnd, -static_cast<int32_t>(size) - 1), 0);
  EXPECT_NE(file->seek(file, 1, 0), 0) << "the host's objects know only modes 0 and 2";
  EXPECT_EQ(Tell(file), size + 7) << "a failed seek leaves the position";
}

TEST(HostFile, ReadSeekAndTellFollowTheFileObjectContract) {
  const std::vector<uint8_t> mini = Bytes(300, 1);
  const std::vector<uint8_t> large = Bytes(5000, 2);
  HostFile host(WriteCompoundFile({{"Mini", mini}, {"Large", large}}));
  ExpectFileObjectContract(host.root, host.bytes, "the host file");
  ExpectFileObjectContract(Stream(host.root, "Mini").get(), mini, "a stream in the mini stream");
  ExpectFileObjectContract(Stream(host.root, "Large").get(), large, "a stream in sectors");
  ExpectFileObjectContract(Range(host.root, 100, FileRangeToEnd).get(), Slice(host.bytes, 100, host.bytes.size() - 100),
                           "a byte range");
}

TEST(HostFile, ReopeningAndSeekingAStreamGiveTheRightBytes) {
  // The filter opens "Data" again for every link and picture it meets.
  const std::vector<uint8_t> data = Bytes(50000, 3);
  HostFile host(WriteCompoundFile({{"WordDocument", Bytes(100, 4)}, {"Data", data}}));
  const Opened held = Stream(host.root, "Data");
  for (uint32_t i = 0; i < 2000; ++i) {
    const uint32_t at = (i * 7919) % (50000 - 16);
    const Opened again = Stream(host.root, "Data");
    ASSERT_EQ(again->seek(again.get(), FileSeekSet, static_cast<int32_t>(at)), 0);
    ASSERT_EQ(Read(again.get(), 16), Slice(data, at, 16)) << at;
  }
  EXPECT_EQ(Tell(held.get()), 0u) << "each open has its own position";
  EXPECT_EQ(OpenChildCount(host.root), 1u);
}

TEST(HostFile, OpensTheEmbeddedFormThroughAByteRange) {
  const std::vector<uint8_t> wordDocument = Bytes(2000, 5);
  HostFile host(WriteCompoundFile({{"WordDocument", wordDocument}}, {.leadingBytes = kEmbeddedOffset}));
  EXPECT_EQ(ChooseFileId(host.root), FileIdWord97Embedded);
  EXPECT_FALSE(IsCompound(host.root)) << "the compound file does not start at the host file's first byte";

  Opened range = Range(host.root, kEmbeddedOffset, FileRangeToEnd);
  ASSERT_NE(range, nullptr);
  EXPECT_TRUE(IsCompound(range.get()));
  EXPECT_EQ(SizeOf(range.get()), host.bytes.size() - kEmbeddedOffset);
  EXPECT_EQ(Read(range.get(), 8), std::vector<uint8_t>(kSignature.begin(), kSignature.end()));
  Opened stream = Stream(range.get(), "WordDocument");
  EXPECT_EQ(OpenChildCount(host.root), 2u);
  range.reset();  // closed before the stream that was opened through it
  EXPECT_EQ(ReadToEnd(stream.get()), wordDocument);
  stream.reset();
  EXPECT_EQ(OpenChildCount(host.root), 0u);

  HostFile plain(WriteCompoundFile({{"WordDocument", wordDocument}}));
  EXPECT_EQ(ChooseFileId(plain.root), FileIdWord97);
  // A range is cut at the end of the file, and cannot start beyond it.
  EXPECT_EQ(SizeOf(Range(plain.root, 10, 0x7FFFFFFF).get()), plain.bytes.size() - 10);
  EXPECT_EQ(SizeOf(Range(plain.root, static_cast<uint32_t>(plain.bytes.size()), FileRangeToEnd).get()), 0u);
  EXPECT_EQ(Range(plain.root, static_cast<uint32_t>(plain.bytes.size()) + 1, FileRangeToEnd), nullptr);
  EXPECT_EQ(OpenChildCount(plain.root), 0u);
}

TEST(HostFile, ADocumentNeverOpensAnotherFile) {
  HostFile host(WriteCompoundFile({{"WordDocument", Bytes(10, 1)}}));
  const std::string path = W97_SAMPLE_PATH;
  FileNameSpec beside{.parent = host.root, .name = "tour.doc"};
  const struct {
    uint32_t openType;
    const void* spec;
  } cases[] = {{OpenByPath, path.c_str()}, {OpenBesideParent, &beside}, {0, &beside}, {10, &beside}, {13, &beside}};
  for (const auto& c : cases) {
    FileObject* opened = host.root;
    EXPECT_NE(host.root->open(&opened, c.openType, c.spec, FileOpenLastArgument), 0) << c.openType;
    EXPECT_EQ(opened, nullptr) << c.openType;
  }
  EXPECT_EQ(OpenChildCount(host.root), 0u);
}

TEST(HostFile, ClosingTheHostFileReleasesWhatWasLeftOpen) {
  HostFile host(WriteCompoundFile({{"WordDocument", Bytes(10, 1)}, {"ObjectPool/_1/\001Ole", Bytes(10, 2)}}));
  FileObject* first = OpenNamed(host.root, OpenStream, "WordDocument");
  FileObject* pool = OpenNamed(host.root, OpenStorage, "ObjectPool");
  FileObject* object = OpenNamed(pool, OpenStorage, "_1");
  OpenNamed(object, OpenStream, "\001Ole");
  OpenNamed(host.root, OpenStream, "WordDocument");
  EXPECT_EQ(OpenChildCount(host.root), 5u);
  EXPECT_EQ(first->close(first), 0);
  EXPECT_EQ(OpenChildCount(host.root), 4u);
  // The host's own file is not the filter's to close.
  EXPECT_NE(host.root->close(host.root), 0);
  EXPECT_TRUE(IsCompound(host.root));
  // The rest goes with the host file, at the end of the scope.
}

TEST(HostFile, OpenHostFileGivesTheSystemsReasonForAFailure) {
  std::string error;
  EXPECT_EQ(OpenHostFile("no-such-directory/no-such.doc", &error), nullptr);
  EXPECT_EQ(error, strerror(ENOENT));
  EXPECT_EQ(OpenHostFile(".", &error), nullptr);
  EXPECT_EQ(error, strerror(EISDIR));
}

TEST(HostFile, OpensTheSampleDocumentFromDisk) {
  std::string error;
  FileObject* file = OpenHostFile(W97_SAMPLE_PATH, &error);
  ASSERT_NE(file, nullptr) << error;
  EXPECT_TRUE(IsCompound(file));
  EXPECT_EQ(ChooseFileId(file), FileIdWord97);
  if (const Opened wordDocument = Stream(file, "WordDocument")) {
    // A Word 97 document's header begins with the word 0xA5EC.
    EXPECT_EQ(Read(wordDocument.get(), 2), (std::vector<uint8_t>{0xEC, 0xA5}));
  } else {
    ADD_FAILURE() << "no WordDocument stream";
  }
  EXPECT_TRUE(Stream(file, "1Table") != nullptr || Stream(file, "0Table") != nullptr);
  CloseHostFile(file);
}

// ---- Real documents.

// The corpus of real documents, when the machine has one beside the source tree (or where
// W97_CORPUS_DIR says), with what it says of each.
std::filesystem::path CorpusDirectory() {
  if (const char* configured = std::getenv("W97_CORPUS_DIR")) return configured;
  return std::filesystem::path(W97_SAMPLE_PATH).parent_path().parent_path().parent_path() / "shared" / "corpus";
}

// The outcome of every document: lines of the form "name.doc": {"outcome": "read", ...
std::map<std::string, std::string> Outcomes(const std::filesystem::path& expected) {
  std::map<std::string, std::string> outcomes;
  std::ifstream in(expected);
  const std::string marker = "\": {\"outcome\": \"";
  for (std::string line; std::getline(in, line);) {
    const size_t split = line.find(marker);
    if (line.empty() || line[0] != '"' || split == std::string::npos) continue;
    const size_t valueStart = split + marker.size();
    outcomes[line.substr(1, split - 1)] = line.substr(valueStart, line.find('"', valueStart) - valueStart);
  }
  return outcomes;
}

TEST(HostFile, OpensTheWordDocumentStreamOfEveryReadableCorpusDocument) {
  const std::filesystem::path corpus = CorpusDirectory();
  if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  const std::map<std::string, std::string> outcomes = Outcomes(corpus / "expected.json");
  ASSERT_FALSE(outcomes.empty()) << "expected.json lists no documents";
  int opened = 0;
  for (const auto& [name, outcome] : outcomes) {
    if (outcome != "read" && outcome != "damaged") continue;
    std::string error;
    FileObject* file = OpenHostFile((corpus / name).c_str(), &error);
    ASSERT_NE(file, nullptr) << name << ": " << error;
    EXPECT_TRUE(IsCompound(file)) << name;
    if (const Opened wordDocument = Stream(file, "WordDocument")) {
      EXPECT_GT(SizeOf(wordDocument.get()), 0u) << name;
      ++opened;
    } else {
      ADD_FAILURE() << name << ": no WordDocument stream";
    }
    EXPECT_EQ(OpenChildCount(file), 0u);
    CloseHostFile(file);
  }
  EXPECT_GT(opened, 0);
}

}  // namespace
