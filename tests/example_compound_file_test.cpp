// The C example host's compound-file reader (examples/compound_file.c), seen as the filter sees
// it: through the FileObject slots of the document and of what it opens. Whatever the file says,
// the reader must not read outside it, follow a chain longer than the file, or walk the directory
// without end; these fixtures damage written files through the format's own fields.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compound_file.h"
#include "support/cfb_fields.h"
#include "support/cfb_writer.h"

namespace {

using namespace cfb_fields;

constexpr uint32_t kSmallSector = 512;
constexpr uint32_t kLargeSector = 4096;

// A document written to a file of the test's own, opened with the example's reader; the file and
// the document go with it.
class Document {
 public:
  explicit Document(const std::vector<uint8_t>& bytes) {
    path_ = testing::TempDir() + "example_cfb_XXXXXX";
    const int fd = mkstemp(path_.data());
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
      ADD_FAILURE() << "temporary file not written";
    }
    if (fd >= 0) close(fd);
    root_ = OpenCompoundDocument(path_.c_str(), &error_);
  }
  ~Document() {
    CloseCompoundDocument(root_);
    unlink(path_.c_str());
  }
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  FileObject* root() const { return root_; }
  const char* error() const { return error_; }

 private:
  std::string path_;
  FileObject* root_ = nullptr;
  const char* error_ = nullptr;
};

struct CloseThroughSlot {
  void operator()(FileObject* file) const { file->close(file); }
};
using Opened = std::unique_ptr<FileObject, CloseThroughSlot>;

Opened Open(FileObject* parent, uint32_t openType, const std::string& name) {
  FileNameSpec spec{.parent = parent, .name = {}};
  name.copy(spec.name, FileNameCapacity - 1);
  FileObject* opened = nullptr;
  const int32_t result = parent->open(&opened, openType, &spec, FileOpenLastArgument);
  EXPECT_EQ(result == 0, opened != nullptr) << "an open succeeds exactly when it gives an object";
  return Opened(opened);
}
Opened Stream(FileObject* parent, const std::string& name) { return Open(parent, OpenStream, name); }
Opened Storage(FileObject* parent, const std::string& name) { return Open(parent, OpenStorage, name); }

uint32_t SizeOf(FileObject* file) {
  uint32_t size = 0;
  EXPECT_EQ(file->seek(file, FileSeekEnd, 0), 0);
  EXPECT_EQ(file->tell(file, &size), 0);
  EXPECT_EQ(file->seek(file, FileSeekSet, 0), 0);
  return size;
}

// Everything from the current position on, in reads of an odd size so that they straddle sectors;
// a stream that never ends fails the test instead of hanging it.
std::vector<uint8_t> ReadToEnd(FileObject* file) {
  constexpr uint32_t kChunk = 1000;
  constexpr int kMaxReads = 1 << 16;
  std::vector<uint8_t> all;
  for (int reads = 0; reads < kMaxReads; ++reads) {
    std::vector<uint8_t> chunk(kChunk);
    uint32_t countRead = 0xDEADBEEF;
    EXPECT_EQ(file->read(file, chunk.data(), kChunk, &countRead), 0);
    if (countRead == 0) return all;
    EXPECT_LE(countRead, kChunk);
    all.insert(all.end(), chunk.begin(), chunk.begin() + std::min(countRead, kChunk));
  }
  ADD_FAILURE() << "the stream did not end";
  return all;
}

TEST(ExampleCompoundFile, ReadsStreamsAndStoragesInBothSectorSizes) {
  // Streams on both sides of the mini-stream cutoff (4,096 bytes), an empty one, and one inside
  // nested storages.
  const std::vector<CfbEntry> entries = {{"WordDocument", Bytes(9000, 1)},
                                         {"1Table", Bytes(700, 2)},
                                         {"Below", Bytes(4095, 3)},
                                         {"AtCutoff", Bytes(4096, 4)},
                                         {"Empty", {}},
                                         {"ObjectPool/_1/\003PIC", Bytes(76, 5)}};
  for (const uint32_t sectorSize : {kSmallSector, kLargeSector}) {
    const Document document(WriteCompoundFile(entries, {.sectorSize = sectorSize}));
    ASSERT_NE(document.root(), nullptr) << document.error();
    EXPECT_EQ(document.root()->query(document.root(), FileQueryCompound, 0), 0);
    for (const CfbEntry& entry : {entries[0], entries[1], entries[2], entries[3], entries[4]}) {
      const Opened stream = Stream(document.root(), entry.path);
      ASSERT_NE(stream, nullptr) << entry.path << " in " << sectorSize;
      EXPECT_EQ(SizeOf(stream.get()), entry.data.size()) << entry.path;
      EXPECT_EQ(ReadToEnd(stream.get()), entry.data) << entry.path << " in " << sectorSize;
      EXPECT_NE(stream->query(stream.get(), FileQueryCompound, 0), 0) << "a stream is no compound file";
    }
    const Opened pool = Storage(document.root(), "ObjectPool");
    const Opened object = pool != nullptr ? Storage(pool.get(), "_1") : nullptr;
    ASSERT_NE(object, nullptr);
    const Opened picture = Stream(object.get(), "\003PIC");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(ReadToEnd(picture.get()), entries[5].data);
  }
}

TEST(ExampleCompoundFile, OpensByNameWithoutCaseAndOnlyWhatTheKindAsks) {
  const Document document(WriteCompoundFile({{"WordDocument", Bytes(100, 1)}, {"ObjectPool/_1/x", Bytes(10, 2)}}));
  ASSERT_NE(document.root(), nullptr) << document.error();
  EXPECT_NE(Stream(document.root(), "WORDdocument"), nullptr);
  EXPECT_EQ(Stream(document.root(), "WordDocumen"), nullptr);
  EXPECT_EQ(Stream(document.root(), "ObjectPool"), nullptr) << "a storage is no stream";
  EXPECT_EQ(Storage(document.root(), "WordDocument"), nullptr) << "a stream is no storage";
  const Opened stream = Stream(document.root(), "WordDocument");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(Stream(stream.get(), "x"), nullptr) << "a stream holds nothing to open";
  // A document never opens another file, nor a range of itself.
  const FileRangeSpec range{.parent = document.root(), .start = 0, .length = FileRangeToEnd};
  FileNameSpec path{.parent = document.root(), .name = "WordDocument"};
  for (const auto& [openType, spec] :
       {std::pair<uint32_t, const void*>{OpenByteRange, &range}, {OpenByPath, path.name}, {OpenBesideParent, &path}}) {
    FileObject* opened = nullptr;
    EXPECT_NE(document.root()->open(&opened, openType, spec, FileOpenLastArgument), 0) << openType;
    EXPECT_EQ(opened, nullptr);
  }
}

TEST(ExampleCompoundFile, RefusesAStreamWhoseChainGoesWrong) {
  // A 5,000-byte stream fills ten 512-byte sectors, written one after the other; a 300-byte one
  // fills five mini sectors.
  constexpr int kStartSector = -1;  // the directory entry's start sector instead of a table entry
  const struct {
    const char* damage;
    const char* stream;
    int linkOf;     // the unit of the chain (counting from 0) whose table entry is changed
    bool fInChain;  // linkTo counts units of the chain, else it is a unit number
    uint32_t linkTo;
  } cases[] = {
      {"a cycle back to the start", "Large", 2, true, 0},
      {"a sector that links to itself", "Large", 4, true, 4},
      {"an end of chain before the size", "Large", 6, false, kEndOfChain},
      {"a link beyond the file", "Large", 0, false, 0x00FFFFFF},
      {"a free sector in the chain", "Large", 1, false, kFreeSector},
      {"a start sector beyond the file", "Large", kStartSector, false, 0x7FFFFFFF},
      {"a mini cycle back to the start", "Small", 1, true, 0},
      {"a link beyond the mini stream", "Small", 2, false, 0x0000FFFF},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes = WriteCompoundFile({{"Large", Bytes(5000, 1)}, {"Small", Bytes(300, 2)}});
    Fields fields{bytes};
    const bool mini = std::string(c.stream) == "Small";
    const uint32_t start = fields.StartSector(c.stream);
    const uint32_t target = c.fInChain ? start + c.linkTo : c.linkTo;
    if (c.linkOf == kStartSector) {
      fields.SetU32(fields.Entry(fields.EntryNamed(c.stream)) + kEntryStartSector, target);
    } else {
      const uint32_t unit = start + static_cast<uint32_t>(c.linkOf);
      fields.SetU32(mini ? fields.MiniFatEntry(unit) : fields.FatEntry(unit), target);
    }
    const Document document(bytes);
    ASSERT_NE(document.root(), nullptr) << c.damage << ": " << document.error();
    EXPECT_EQ(Stream(document.root(), c.stream), nullptr) << c.damage;
    const Opened other = Stream(document.root(), mini ? "Large" : "Small");
    ASSERT_NE(other, nullptr) << c.damage << " spoils only its own stream";
    EXPECT_EQ(ReadToEnd(other.get()), mini ? Bytes(5000, 1) : Bytes(300, 2)) << c.damage;
  }
}

TEST(ExampleCompoundFile, EveryLookupEndsInADirectoryWithLoops) {
  const std::vector<CfbEntry> entries = {{"WordDocument", Bytes(10, 1)},
                                         {"1Table", Bytes(10, 2)},
                                         {"Data", Bytes(10, 3)},
                                         {"ObjectPool/_1/\001Ole", Bytes(10, 4)},
                                         {"ObjectPool/_2/\001Ole", Bytes(10, 5)}};
  for (const DirectoryLoop& c : kDirectoryLoops) {
    std::vector<uint8_t> bytes = WriteCompoundFile(entries);
    Fields fields{bytes};
    fields.SetU32(fields.Entry(fields.EntryNamed(c.of)) + c.link, fields.EntryNamed(c.to));
    const Document document(bytes);
    ASSERT_NE(document.root(), nullptr) << c.damage;
    // A missing name makes the reader visit everything it can reach.
    for (const char* name : {"WordDocument", "1Table", "Data", "Missing"}) Stream(document.root(), name);
    if (const Opened pool = Storage(document.root(), "ObjectPool")) {
      for (const char* name : {"_1", "_2", "Missing"}) {
        if (const Opened object = Storage(pool.get(), name)) Stream(object.get(), "\001Ole");
      }
    }
  }
}

TEST(ExampleCompoundFile, AnyCutOfAFileOpensOrFailsCleanly) {
  // Every cut of a file, in both sector sizes: opening and reading never leave the bytes kept
  // (the sanitizers see any read beyond them), and never give more than the stream's size.
  for (const uint32_t sectorSize : {kSmallSector, kLargeSector}) {
    const std::vector<uint8_t> whole = WriteCompoundFile(
        {{"WordDocument", Bytes(9000, 13)}, {"1Table", Bytes(700, 14)}, {"ObjectPool/_1/\001Ole", Bytes(20, 15)}},
        {.sectorSize = sectorSize});
    for (size_t kept = 0; kept < whole.size(); kept += 61) {
      const Document document({whole.begin(), whole.begin() + static_cast<ptrdiff_t>(kept)});
      if (document.root() == nullptr) {
        EXPECT_NE(document.error(), nullptr) << kept;
        continue;
      }
      if (const Opened stream = Stream(document.root(), "WordDocument")) {
        EXPECT_EQ(ReadToEnd(stream.get()), Bytes(9000, 13)) << "a stream opens only whole: " << kept;
      }
      if (const Opened stream = Stream(document.root(), "1Table")) {
        EXPECT_EQ(ReadToEnd(stream.get()), Bytes(700, 14)) << kept;
      }
      if (const Opened pool = Storage(document.root(), "ObjectPool")) {
        const Opened object = Storage(pool.get(), "_1");
        if (const Opened ole = object != nullptr ? Stream(object.get(), "\001Ole") : nullptr) {
          EXPECT_EQ(ReadToEnd(ole.get()), Bytes(20, 15)) << kept;
        }
      }
    }
  }
}

TEST(ExampleCompoundFile, RefusesWhatIsNoCompoundFileAndSaysWhy) {
  const std::vector<uint8_t> valid = WriteCompoundFile({{"WordDocument", Bytes(10, 1)}});
  std::vector<uint8_t> badSignature = valid;
  badSignature[0] ^= 0xFF;
  std::vector<uint8_t> badShift = valid;
  badShift[kHeaderSectorShift] = 10;
  std::vector<uint8_t> noDirectory = valid;
  Fields{noDirectory}.SetU32(kHeaderFirstDirectorySector, kEndOfChain);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"an empty file", {}},
      {"a header cut short", {valid.begin(), valid.begin() + 300}},
      {"another signature", badSignature},
      {"a sector size of 1,024 bytes", badShift},
      {"no directory", noDirectory},
  };
  for (const auto& c : cases) {
    const Document document(c.bytes);
    EXPECT_EQ(document.root(), nullptr) << c.what;
    EXPECT_NE(document.error(), nullptr) << c.what;
  }
  const char* error = nullptr;
  EXPECT_EQ(OpenCompoundDocument("no-such-directory/no-such.doc", &error), nullptr);
  EXPECT_NE(error, nullptr);
}

}  // namespace
