// The character stream over a host file object, the block routines beneath it, and the small
// routines over memory buffers. Expected bytes come from the file contents and the FileObject
// contract; positions from the stream's 2,048-byte refills.
#include "base/char_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/memory_file.h"
#include "w97filter/routines.h"

namespace {

// The little-endian readers keep no state in the instance block.
W97Proc* const kNoProc = nullptr;

// More than one buffer and less than two, so a reading from 0 takes one full refill of 2,048 bytes
// and one short one, and offsets from 2,048 on lie outside the first window.
constexpr uint32_t kFileBytes = 3000;
constexpr uint32_t kSecondRefill = kFileBytes - kCharStreamBuffer;  // 952

// Bytes that tell their position apart across refills: 251 is prime, so no block repeats another.
uint8_t ByteAt(uint32_t position) { return static_cast<uint8_t>(position % 251); }

// The values run from 0 to 250, so a 0xFF filled in past the data cannot pass for a file byte.
// Position 2,048 holds 2048 % 251 = 40, which tells a right second refill from one that starts
// over at 0.
std::vector<uint8_t> NumberedBytes(uint32_t count) {
  std::vector<uint8_t> bytes(count);
  for (uint32_t i = 0; i < count; ++i) bytes[i] = ByteAt(i);
  return bytes;
}

// A stream over a memory file, both freed at the end of the test.
struct StreamOverBytes {
  // Must stay declared before the stream: members are initialized in the order of declaration, and
  // the stream is built from this pointer.
  FileObject* file;
  W97CharStream* stream;

  explicit StreamOverBytes(std::vector<uint8_t> bytes)
      : file(NewMemoryFile(std::move(bytes))), stream(VwBlockToChar(file)) {}
  // The stream goes first, while the file it reads still exists. VwCharToBlock gives up the stream
  // alone, so the file needs its own release.
  ~StreamOverBytes() {
    VwCharToBlock(stream);
    FreeMemoryFile(file);
  }
  // A copy would hold the same two pointers and free them a second time.
  StreamOverBytes(const StreamOverBytes&) = delete;
  StreamOverBytes& operator=(const StreamOverBytes&) = delete;

  // The fail indices count host calls of one kind from 0 over the life of the file, and calls made
  // by earlier refills are included. After one refill, failReadAt = 1 therefore means the next
  // refill.
  MemoryFileFaults& faults() { return FaultsOf(file); }
  // Asks the host itself, not the stream. The two differ while bytes are buffered: after the first
  // refill the host stands at 2,048 wherever the stream is inside its window. The question is
  // itself a host tell and counts as one.
  uint32_t hostPosition() {
    uint32_t position = 0;
    EXPECT_EQ(file->tell(file, &position), 0);
    return position;
  }
  // Reads instead of seeking, so that refills fall at 0 and 2,048 as in a plain reading; skip(1)
  // is enough to load the first window. Results are dropped, so a failure in here would go unseen.
  void skip(uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) ReadByte(stream);
  }
};

TEST(CharStream, DeliversEveryByteInTwoRefillsThenEndOfDataForever) {
  StreamOverBytes s(NumberedBytes(kFileBytes));
  ASSERT_NE(s.stream, nullptr);
  EXPECT_EQ(VwCharTell(s.stream), 0u);

  for (uint32_t i = 0; i < kFileBytes; ++i) ASSERT_EQ(ReadByte(s.stream), ByteAt(i)) << "at " << i;
  // The window is now the second refill: fcBuf is the file offset where it starts and cbRead the
  // number of bytes it holds, 952 rather than a full buffer.
  EXPECT_EQ(s.stream->fcBuf, kCharStreamBuffer);
  EXPECT_EQ(s.stream->cbRead, kSecondRefill);

  // Far more reads than a 16-bit count survives: none may wrap into stale buffer bytes.
  constexpr int kReadsPastTheEnd = 40000;
  for (int i = 0; i < kReadsPastTheEnd; ++i) ASSERT_EQ(ReadByte(s.stream), kEndOfData) << "read " << i;
  EXPECT_EQ(VwCharTell(s.stream), kFileBytes);
}

TEST(CharStream, FailedHostReadIsTheEndOfDataAndLosesNoPosition) {
  StreamOverBytes s(NumberedBytes(kFileBytes));
  s.faults().failReadAt = 1;  // the second refill
  // This uses up the window exactly. The refill comes with the next read, so the failure meets the
  // checked ReadByte below and not a read whose result is dropped.
  s.skip(kCharStreamBuffer);
  EXPECT_EQ(ReadByte(s.stream), kEndOfData);
  EXPECT_EQ(VwCharTell(s.stream), kCharStreamBuffer);
  // The next read asks the host again, from the same place.
  EXPECT_EQ(ReadByte(s.stream), ByteAt(kCharStreamBuffer));
}

TEST(CharStream, SeekInsideTheWindowCostsNoInput) {
  StreamOverBytes s(NumberedBytes(kFileBytes));
  s.skip(1);
  // Any host seek or tell from here on would fail and show.
  s.faults().failSeekAt = 0;
  s.faults().failTellAt = 0;

  ASSERT_EQ(VwCharSeek(s.stream, 100, CharSeekSet), 0);
  EXPECT_EQ(VwCharTell(s.stream), 100u);
  EXPECT_EQ(ReadByte(s.stream), ByteAt(100));
  // Relative seeks count from the next unread byte. Reading byte 100 left the stream at 101, and
  // 101 - 51 = 50.
  ASSERT_EQ(VwCharSeek(s.stream, -51, CharSeekCur), 0);
  EXPECT_EQ(VwCharTell(s.stream), 50u);
  EXPECT_EQ(ReadByte(s.stream), ByteAt(50));
  ASSERT_EQ(VwCharSeek(s.stream, kCharStreamBuffer - 1, CharSeekSet), 0);
  EXPECT_EQ(ReadByte(s.stream), ByteAt(kCharStreamBuffer - 1));

  s.faults() = {};
  // The host still stands where the one refill left it, which shows that the seeks above moved the
  // stream inside its buffer and not the host.
  EXPECT_EQ(s.hostPosition(), kCharStreamBuffer);
}

TEST(CharStream, SeekOutsideTheWindowRefillsFromTheTarget) {
  StreamOverBytes s(NumberedBytes(kFileBytes));
  s.skip(1);
  // The window's end is outside it.
  for (const uint32_t target : {kCharStreamBuffer, 2999u, 7u}) {
    // The order of the targets matters. Offset 7 lay in the first window, but the refill at 2,048
    // has replaced that window, so going back to 7 needs the host again.
    ASSERT_EQ(VwCharSeek(s.stream, static_cast<int32_t>(target), CharSeekSet), 0);
    EXPECT_EQ(VwCharTell(s.stream), target);
    EXPECT_EQ(ReadByte(s.stream), ByteAt(target)) << "at " << target;
    EXPECT_EQ(VwCharTell(s.stream), target + 1);
  }
}

TEST(CharStream, SeekFromTheEnd) {
  StreamOverBytes s(NumberedBytes(kFileBytes));
  ASSERT_EQ(VwCharSeek(s.stream, -2, CharSeekEnd), 0);
  EXPECT_EQ(VwCharTell(s.stream), kFileBytes - 2);
  EXPECT_EQ(ReadByte(s.stream), ByteAt(kFileBytes - 2));
  EXPECT_EQ(ReadByte(s.stream), ByteAt(kFileBytes - 1));
  EXPECT_EQ(ReadByte(s.stream), kEndOfData);

  ASSERT_EQ(VwCharSeek(s.stream, 0, CharSeekSet), 0);
  ASSERT_EQ(VwCharSeek(s.stream, 0, CharSeekEnd), 0);
  EXPECT_EQ(VwCharTell(s.stream), kFileBytes);
  EXPECT_EQ(ReadByte(s.stream), kEndOfData);
}

TEST(CharStream, FailedEndSeekLeavesTheStreamAsItWas) {
  // A seek from the end takes two host calls, the seek and a tell to learn where it arrived. If
  // either fails there is no new position to adopt, so the stream keeps position 10 and its
  // buffered bytes.
  for (const bool failTell : {false, true}) {
    StreamOverBytes s(NumberedBytes(kFileBytes));
    s.skip(10);
    if (failTell) {
      s.faults().failTellAt = 1;  // the first went to the refill
    } else {
      // Seek 0 is still unused here, because the first refill reads from where the host already
      // stands and does not seek.
      s.faults().failSeekAt = 0;
    }
    EXPECT_EQ(VwCharSeek(s.stream, 0, CharSeekEnd), -1);
    EXPECT_EQ(VwCharTell(s.stream), 10u);
    EXPECT_EQ(ReadByte(s.stream), ByteAt(10));
  }
}

// Unlike a seek from the end, the target is known without the host, so the stream moves to 2,500
// although the call returns -1. The old window is given up; bytes from it would belong to another
// position.
TEST(CharStream, FailedSeekEmptiesTheStreamAtTheTarget) {
  StreamOverBytes s(NumberedBytes(kFileBytes));
  s.skip(1);
  s.faults().failSeekAt = 0;
  EXPECT_EQ(VwCharSeek(s.stream, 2500, CharSeekSet), -1);
  EXPECT_EQ(VwCharTell(s.stream), 2500u);
  // The refill seeks there again, and now the host complies.
  EXPECT_EQ(ReadByte(s.stream), ByteAt(2500));
}

TEST(CharStream, SeekBeyondWhatTheHostCanReachReadsNothing) {
  StreamOverBytes s(NumberedBytes(kFileBytes));
  EXPECT_EQ(VwCharSeek(s.stream, -1, CharSeekSet), -1);
  EXPECT_EQ(ReadByte(s.stream), kEndOfData);
  ASSERT_EQ(VwCharSeek(s.stream, 0, CharSeekSet), 0);
  EXPECT_EQ(ReadByte(s.stream), ByteAt(0));
  // Reading byte 0 left the stream at 1, and 1 - 2 = -1, so a relative seek can leave the file's
  // range as an absolute one can. Reads then give the end of data until a seek to a reachable
  // place.
  EXPECT_EQ(VwCharSeek(s.stream, -2, CharSeekCur), -1);
  EXPECT_EQ(ReadByte(s.stream), kEndOfData);
}

TEST(CharStream, RefillRepositionsTheHostAfterADirectBlockRead) {
  StreamOverBytes s(NumberedBytes(kFileBytes));
  s.skip(1);
  uint8_t block[4] = {};
  // The block read goes past the buffer to the host and leaves the host at 14. The stream's own
  // position, 1, and its window from 0 to 2,047 stay as they were.
  ASSERT_EQ(W6ReadBlock(s.stream, 10, block, sizeof block), 4);
  EXPECT_EQ(block[0], ByteAt(10));
  EXPECT_EQ(block[3], ByteAt(13));

  // The buffered window is still the stream's, and the next refill goes on where it ended.
  EXPECT_EQ(ReadByte(s.stream), ByteAt(1));
  // One byte was read by skip(1) and one just above, so 2,046 more bring the stream to 2,048,
  // where the next read must refill. The host has to be moved there from 14 first.
  s.skip(kCharStreamBuffer - 2);
  EXPECT_EQ(ReadByte(s.stream), ByteAt(kCharStreamBuffer));
}

TEST(CharStream, RefillThatCannotRepositionDeliversNoWrongBytes) {
  StreamOverBytes s(NumberedBytes(kFileBytes));
  s.skip(1);
  uint8_t block[4] = {};
  ASSERT_EQ(W6ReadBlock(s.stream, 10, block, sizeof block), 4);  // host seek 0
  // Seek 0 went to the block read, so seek 1 is the one the refill makes to get back to 2,048.
  s.faults().failSeekAt = 1;
  s.skip(kCharStreamBuffer - 1);
  // The host stands at 14; what it would read there is not the stream's byte 2,048.
  EXPECT_EQ(ReadByte(s.stream), kEndOfData);
  // A refused refill must not advance the position, or the retry below would miss a byte. Reading
  // on from 14 would have given the value 14 where byte 2,048 holds 40.
  EXPECT_EQ(VwCharTell(s.stream), kCharStreamBuffer);
  EXPECT_EQ(ReadByte(s.stream), ByteAt(kCharStreamBuffer));
}

TEST(CharStream, DirectBlockReadReportsWhatTheHostRead) {
  struct Case {
    const char* what;
    uint32_t offset;
    uint32_t count;
    MemoryFileFaults faults;
    int32_t expected;
  };
  // Failures give 0 rather than -1, so the caller cannot tell them from an offset past the end.
  // With at most 7 bytes per host read, 512 bytes take 74 reads (73 * 7 = 511), so the routine
  // must go on after a short read until the count is met or the data ends.
  const Case cases[] = {
      {"whole", 100, 512, {}, 512},
      {"whole from host reads that stop short", 100, 512, {.maxReadBytes = 7}, 512},
      {"short at the end", kFileBytes - 10, 20, {}, 10},
      {"past the end", kFileBytes + 10, 20, {}, 0},
      {"beyond a host offset", 0x80000000u, 20, {}, 0},
      {"failed read", 100, 20, {.failReadAt = 0}, 0},
      {"failed seek", 100, 20, {.failSeekAt = 0}, 0},
  };
  for (const Case& c : cases) {
    StreamOverBytes s(NumberedBytes(kFileBytes));
    // Nothing has been read through the stream yet, so index 0 means the block read's own first
    // seek or read.
    s.faults() = c.faults;
    std::vector<uint8_t> buffer(c.count);
    const int32_t read = W6ReadBlock(s.stream, c.offset, buffer.data(), c.count);
    EXPECT_EQ(read, c.expected) << c.what;
    for (int32_t i = 0; i < read; ++i) ASSERT_EQ(buffer[i], ByteAt(c.offset + i)) << c.what;
  }
}

TEST(CharStream, LittleEndianReadersTakeFFAtTheEnd) {
  StreamOverBytes s({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x34});
  EXPECT_EQ(fGetWord(s.stream, kNoProc), 0x0201);
  EXPECT_EQ(fGetLong(s.stream, kNoProc), 0x06050403u);
  // One byte is left: 0x34 becomes the low byte and 0xFF fills the high one. The long after it
  // finds no data and is 0xFF throughout.
  EXPECT_EQ(fGetWord(s.stream, kNoProc), 0xFF34);
  EXPECT_EQ(fGetLong(s.stream, kNoProc), 0xFFFFFFFFu);
}

// The block read stands in for a run of one-byte reads wherever a record is read: it must give
// the same bytes, 0xFF past the data, leave the stream at the same place and ask the host for the
// same reads, so that a record read either way gives the same fields on any host.
TEST(CharStream, BlockReadGivesWhatTheOneByteReadsGive) {
  struct Case {
    const char* what;
    uint32_t start;
    uint32_t count;
    MemoryFileFaults faults;
    uint32_t cbData;  // bytes that come from the file
  };
  const Case cases[] = {
      {"inside the buffer", 10, 40, {}, 40},
      {"across a refill", kCharStreamBuffer - 3, 10, {}, 10},
      {"more than a buffer", 5, kCharStreamBuffer + 100, {}, kCharStreamBuffer + 100},
      {"up to the end", kFileBytes - 8, 8, {}, 8},
      {"over the end", kFileBytes - 3, 8, {}, 3},
      {"at the end", kFileBytes, 6, {}, 0},
      {"nothing", 100, 0, {}, 0},
      {"a refill the host refuses, then grants", kCharStreamBuffer - 2, 6, {.failReadAt = 1}, 5},
      {"host reads that stop short", 0, 30, {.maxReadBytes = 7}, 30},
  };
  for (const Case& c : cases) {
    // Two files with the same bytes, one for each way of reading, so that the host calls of each
    // way are counted apart.
    StreamOverBytes block(NumberedBytes(kFileBytes));
    StreamOverBytes bytewise(NumberedBytes(kFileBytes));
    // Read up to the start, so that the buffer's refills fall where a reading from 0 puts them.
    for (StreamOverBytes* s : {&block, &bytewise}) {
      s->skip(c.start);
      // Set after the skip, so that a limit on read sizes does not shorten the window the skip
      // loads. The call numbers still include that refill, which is why the refused refill has
      // index 1.
      s->faults() = c.faults;
    }
    std::vector<uint8_t> bytes(c.count, 0);
    EXPECT_EQ(ReadBytesOrFF(block.stream, bytes), c.cbData) << c.what;
    // A refused refill puts an 0xFF in the middle and shifts what follows, so position is no
    // longer start + i. From 2,046 the six bytes are 2,046 and 2,047, an 0xFF, then 2,048 to
    // 2,050: five from the file. That case is checked against the one-byte reads below.
    if (c.faults.failReadAt < 0) {
      for (uint32_t i = 0; i < c.count; ++i) {
        const uint32_t position = c.start + i;
        ASSERT_EQ(bytes[i], position < kFileBytes ? ByteAt(position) : kByteAtEndOfData) << c.what << " at " << i;
      }
    }

    std::vector<uint8_t> bytewiseBytes;
    for (uint32_t i = 0; i < c.count; ++i) bytewiseBytes.push_back(ReadByteOrFF(bytewise.stream));
    EXPECT_EQ(bytes, bytewiseBytes) << c.what;
    EXPECT_EQ(VwCharTell(block.stream), VwCharTell(bytewise.stream)) << c.what;
    // One more read shows that both buffers stand alike, not just both positions. It comes before
    // the counts are taken, so a refill it causes is compared too.
    EXPECT_EQ(ReadByte(block.stream), ReadByte(bytewise.stream)) << c.what << ": the byte after";
    const MemoryFileCalls calls = CallsOf(block.file);
    const MemoryFileCalls bytewiseCalls = CallsOf(bytewise.file);
    EXPECT_EQ(calls.reads, bytewiseCalls.reads) << c.what;
    EXPECT_EQ(calls.seeks, bytewiseCalls.seeks) << c.what;
    EXPECT_EQ(calls.tells, bytewiseCalls.tells) << c.what;
  }
}

TEST(CharStream, WordStringReadsLittleEndianUnitsAndEndsThem) {
  StreamOverBytes s({'H', 0x00, 'i', 0x00, 0x3A, 0x04, 0x77});
  W97WordString word = WordStringFromDoubleByteFileString(s.stream, 6, kNoProc);
  ASSERT_NE(word.text, nullptr);
  // The text starts at the head of its allocation. The caller owns block and releases it with
  // free.
  EXPECT_EQ(word.block, word.text);
  EXPECT_EQ(word.cch, 3u);
  // Six bytes make three units, low byte first, so 0x3A 0x04 gives 0x043A. The range takes one
  // unit more than cch, because the closing zero is stored but not counted.
  EXPECT_EQ(std::vector<uint16_t>(word.text, word.text + word.cch + 1), (std::vector<uint16_t>{'H', 'i', 0x043A, 0}));
  free(word.block);
  EXPECT_EQ(VwCharTell(s.stream), 6u);

  // A count of zero gives a record of nulls instead of an empty string, so callers must not expect
  // text to point at a terminator.
  const W97WordString none = WordStringFromDoubleByteFileString(s.stream, 0, kNoProc);
  EXPECT_EQ(none.text, nullptr);
  EXPECT_EQ(none.cch, 0u);
  EXPECT_EQ(none.block, nullptr);
}

TEST(CharStream, WordStringTakesWholeUnitsAndABoundedCount) {
  StreamOverBytes s({'a', 0, 'b', 0, 'c'});
  // Five bytes hold two whole units. The odd byte makes no unit, and the terminator follows
  // directly at index 2.
  W97WordString odd = WordStringFromDoubleByteFileString(s.stream, 5, kNoProc);
  EXPECT_EQ(odd.cch, 2u);
  EXPECT_EQ(odd.text[2], 0);
  free(odd.block);

  // A damaged count asks for 4 GB; the units past the data read as 0xFFFF.
  ASSERT_EQ(VwCharSeek(s.stream, 0, CharSeekSet), 0);
  // The count is cut to kMaxWordStringBytes before it sets the length, so cch is half of that
  // bound. The terminator still has room behind the last counted unit.
  W97WordString huge = WordStringFromDoubleByteFileString(s.stream, UINT32_MAX, kNoProc);
  ASSERT_EQ(huge.cch, kMaxWordStringBytes / 2);
  EXPECT_EQ(huge.text[1], u'b');
  EXPECT_EQ(huge.text[huge.cch - 1], 0xFFFF);
  EXPECT_EQ(huge.text[huge.cch], 0);
  free(huge.block);
}

// A parent whose open slot records every request and grants only the type a test chooses.
struct OpenRequest {
  uint32_t type;
  std::string name;
  FileObject* parent;  // from the spec record; null for a path
  uint32_t lastArgument;
};

struct RecordedOpens {
  std::vector<OpenRequest> requests;
  // By default nothing is granted: granted is null, so an open is refused even if its type should
  // match.
  uint32_t grantType = 0;
  FileObject* granted = nullptr;
};

// The open slot carries no context of its own, so the recorder is the test's.
RecordedOpens* gRecordedOpens = nullptr;

int32_t RecordOpen(FileObject** opened, uint32_t type, const void* spec, uint32_t lastArgument) {
  // The request keeps its own copy of the name, since the spec belongs to the caller and may be
  // gone when the test looks at it. What spec points to depends on the type: a path string for
  // OpenByPath, otherwise a FileNameSpec.
  OpenRequest request{.type = type, .name = {}, .parent = nullptr, .lastArgument = lastArgument};
  if (type == OpenByPath) {
    request.name = static_cast<const char*>(spec);
  } else {
    const auto* nameSpec = static_cast<const FileNameSpec*>(spec);
    // Bounded by the field's capacity, so a name without a terminating NUL is not read past its
    // array.
    request.name = std::string(nameSpec->name, strnlen(nameSpec->name, FileNameCapacity));
    request.parent = nameSpec->parent;
  }
  gRecordedOpens->requests.push_back(request);
  *opened = type == gRecordedOpens->grantType ? gRecordedOpens->granted : nullptr;
  return *opened != nullptr ? 0 : 1;
}

// One may live at a time: a second would take over the global recorder, and its destructor would
// leave the first without one. Of the parent's slots, open alone is set here.
struct RecordingParent : RecordedOpens {
  FileObject parent{};
  RecordingParent() {
    parent.open = RecordOpen;
    gRecordedOpens = this;
  }
  ~RecordingParent() { gRecordedOpens = nullptr; }
};

TEST(BlockFile, OpenTriesThePathThenItsLastComponentBesideTheParent) {
  struct Case {
    const char* name;
    const char* bareName;
  };
  // Backslash, slash and colon all separate, and the last of them decides: "a/b:c\picture.png" is
  // cut at the backslash. A name that ends in a separator has an empty last part, which is still
  // asked for.
  const Case cases[] = {
      {"dir\\sub\\picture.png", "picture.png"},
      {"picture.png", "picture.png"},
      {"C:picture.png", "picture.png"},
      {"a/b:c\\picture.png", "picture.png"},
      {"dir/sub\\", ""},
      {"\\picture.png", "\\picture.png"},  // a leading separator stays part of the name
  };
  for (const Case& c : cases) {
    RecordingParent host;
    EXPECT_EQ(VwBlockOpen(&host.parent, c.name, 0), nullptr) << c.name;
    ASSERT_EQ(host.requests.size(), 2u) << c.name;
    EXPECT_EQ(host.requests[0].type, uint32_t{OpenByPath});
    EXPECT_EQ(host.requests[0].name, c.name);
    EXPECT_EQ(host.requests[1].type, uint32_t{OpenBesideParent});
    EXPECT_EQ(host.requests[1].name, c.bareName);
    EXPECT_EQ(host.requests[1].parent, &host.parent);
    for (const OpenRequest& request : host.requests) EXPECT_EQ(request.lastArgument, uint32_t{FileOpenLastArgument});
  }
}

TEST(BlockFile, OpenReturnsTheFirstObjectGranted) {
  FileObject opened{};
  for (const uint32_t grant : {uint32_t{OpenByPath}, uint32_t{OpenBesideParent}}) {
    RecordingParent host;
    host.grantType = grant;
    host.granted = &opened;
    EXPECT_EQ(VwBlockOpen(&host.parent, "dir\\picture.png", 0), &opened);
    EXPECT_EQ(host.requests.back().type, grant);
    // A path that is granted ends the search after one request; the parent is asked for the bare
    // name when the path is refused.
    EXPECT_EQ(host.requests.size(), grant == OpenByPath ? 1u : 2u);
  }
}

TEST(BlockFile, NamesTheSpecRecordCannotHoldAreNotAskedFor) {
  RecordingParent host;
  EXPECT_EQ(VwBlockOpen(&host.parent, "", 0), nullptr);
  EXPECT_TRUE(host.requests.empty());

  // The capacity includes the terminating NUL, so the longest name that fits is one character
  // shorter.
  const std::string longest(FileNameCapacity - 1, 'n');
  const std::string tooLong(FileNameCapacity, 'n');
  EXPECT_EQ(OpenChild(&host.parent, OpenStream, tooLong.c_str()), nullptr);
  EXPECT_TRUE(host.requests.empty());
  EXPECT_EQ(OpenChild(&host.parent, OpenStream, longest.c_str()), nullptr);
  ASSERT_EQ(host.requests.size(), 1u);
  EXPECT_EQ(host.requests[0].name, longest);

  // A path of any length goes to the host; only its bare name must fit.
  host.requests.clear();
  EXPECT_EQ(VwBlockOpen(&host.parent, ("dir\\" + tooLong).c_str(), 0), nullptr);
  ASSERT_EQ(host.requests.size(), 1u);
  EXPECT_EQ(host.requests[0].type, uint32_t{OpenByPath});
}

TEST(BlockFile, ChildOpensByNameAndClosesThroughItsOwnSlot) {
  FileObject* root = NewMemoryFile({});
  AddMemoryChild(root, "Data", {0xD0, 0xD1, 0xD2});
  EXPECT_EQ(OpenChild(root, OpenStream, "Missing"), nullptr);

  FileObject* data = OpenChild(root, OpenStream, "Data");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(OpenCount(root), 1);
  uint8_t bytes[8] = {};
  uint32_t countRead = 0;
  EXPECT_EQ(VwBlockRead(data, bytes, sizeof bytes, &countRead), 0);
  // The stream holds three bytes and eight were asked for. A short read still returns 0, so the
  // count is what tells the caller where the data ends.
  EXPECT_EQ(countRead, 3u);
  EXPECT_EQ(bytes[2], 0xD2);
  EXPECT_EQ(VwBlockTell(data), 3);
  EXPECT_EQ(VwBlockClose(data), 0);
  EXPECT_EQ(OpenCount(root), 0);

  FaultsOf(root).failOpenAt = 2;  // the third open, counting the refusal of "Missing"
  EXPECT_EQ(OpenChild(root, OpenStream, "Data"), nullptr);
  FreeMemoryFile(root);
}

TEST(BlockFile, ThinRoutinesTurnHostFailuresIntoMinusOne) {
  FileObject* file = NewMemoryFile(NumberedBytes(16));
  // Each fault hits one call, the first of its kind. The second round below uses the same routines
  // on the same file and must succeed.
  FaultsOf(file) = {.failReadAt = 0, .failSeekAt = 0, .failTellAt = 0};
  uint8_t bytes[4] = {};
  // Starts at a value no read here could give, so the 0 checked below must have been written by
  // the failing call.
  uint32_t countRead = 99;
  EXPECT_EQ(VwBlockRead(file, bytes, sizeof bytes, &countRead), -1);
  EXPECT_EQ(countRead, 0u);
  EXPECT_EQ(VwBlockSeek(file, 4, FileSeekSet), -1);
  EXPECT_EQ(VwBlockTell(file), -1);

  EXPECT_EQ(VwBlockSeek(file, -4, FileSeekEnd), 0);
  EXPECT_EQ(VwBlockTell(file), 12);
  EXPECT_EQ(VwBlockRead(file, bytes, sizeof bytes, &countRead), 0);
  EXPECT_EQ(countRead, 4u);
  EXPECT_EQ(bytes[0], ByteAt(12));
  FreeMemoryFile(file);
}

TEST(BlockFile, CharBlockOpenWrapsTheFileBesideTheStreamsOwn) {
  FileObject* root = NewMemoryFile({});
  AddMemoryChild(root, "linked", {0x4C});
  RecordingParent host;
  host.grantType = OpenBesideParent;
  // The file granted is a real child of root, so that root's open count can show whether closing
  // the linked stream also closed its file.
  host.granted = OpenChild(root, OpenStream, "linked");
  W97CharStream* document = VwBlockToChar(&host.parent);

  W97CharStream* linked = VwCharBlockOpen(document, "C:\\pictures\\linked", 0);
  ASSERT_NE(linked, nullptr);
  EXPECT_EQ(host.requests.back().name, "linked");
  EXPECT_EQ(ReadByte(linked), 0x4C);
  EXPECT_EQ(VwCharBlockClose(linked), 0);
  EXPECT_EQ(OpenCount(root), 0);

  // The granted file was closed together with its stream, so the pointer is stale. A type that
  // matches no request keeps the recorder from handing it out again.
  host.grantType = 0;
  EXPECT_EQ(VwCharBlockOpen(document, "linked", 0), nullptr);
  // Releases the stream wrapper alone. The file under it is a member of the recorder and is not to
  // be closed.
  VwCharToBlock(document);
  FreeMemoryFile(root);
}

TEST(MemoryBuffers, BigEndianReaders) {
  const uint8_t bytes[] = {0x12, 0x34, 0x56, 0x78};
  // These readers take an address and consume nothing, so both calls start at the same first byte.
  // The high byte comes first, the reverse of fGetWord and fGetLong.
  EXPECT_EQ(GetWord(bytes, kNoProc), 0x1234);
  EXPECT_EQ(GetLong(bytes, kNoProc), 0x12345678u);
}

TEST(MemoryBuffers, FlipWordBytesLeavesAnOddLastByte) {
  uint8_t bytes[] = {0x61, 0x62, 0x63, 0x64, 0x65};
  // Bytes are swapped in place, in pairs. With five bytes the last has no partner and stays, and
  // the result is the full length, 5.
  EXPECT_EQ(FUFlipWordBytes(bytes, sizeof bytes, 0), 5);
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 5), (std::vector<uint8_t>{0x62, 0x61, 0x64, 0x63, 0x65}));
}

TEST(MemoryBuffers, StripStringZerosKeepsTheOrderOfTheRest) {
  uint8_t wide[] = {0x41, 0x00, 0x42, 0x00};
  EXPECT_EQ(FUStripStringZeros(wide, sizeof wide, 0), 2);
  EXPECT_EQ(wide[0], 0x41);
  EXPECT_EQ(wide[1], 0x42);

  uint8_t scattered[] = {0x00, 0x61, 0x00, 0x00, 0x62, 0x63, 0x00};
  // The bytes kept move to the front of the same buffer and the result is their number: seven
  // bytes with four zeros leave 3. Use that length, since no terminator is promised behind it.
  EXPECT_EQ(FUStripStringZeros(scattered, sizeof scattered, 0), 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(scattered), 3), "abc");
}

TEST(MemoryBuffers, LeadBytesOfTheDoubleByteCharacterSets) {
  constexpr uint32_t kJapanese = 0x13A40000;  // code page 932
  constexpr uint32_t kSimplifiedChinese = 0x13A80000;
  constexpr uint32_t kKorean = 0x13B50000;
  constexpr uint32_t kTraditionalChinese = 0x13B60000;
  struct Case {
    uint32_t charset;
    // Wider than a byte, so that a value such as 256 + 129 can be passed. It must give 0 although
    // its low byte, 129, is a lead byte.
    uint16_t byte;
    uint16_t lead;
  };
  // The values sit at the edges of the lead-byte ranges, where a comparison off by one would show.
  // Japanese has 129 to 159 and 224 to 252; Korean also has a gap of a single value, 201, between
  // 200 and 202.
  const Case cases[] = {
      {kJapanese, 128, 0},
      {kJapanese, 129, 1},
      {kJapanese, 159, 1},
      {kJapanese, 160, 0},
      {kJapanese, 223, 0},
      {kJapanese, 224, 1},
      {kJapanese, 252, 1},
      {kJapanese, 253, 0},
      {kJapanese, 256 + 129, 0},
      {kSimplifiedChinese, 160, 0},
      {kSimplifiedChinese, 161, 1},
      {kSimplifiedChinese, 169, 1},
      {kSimplifiedChinese, 170, 0},
      {kSimplifiedChinese, 175, 0},
      {kSimplifiedChinese, 176, 1},
      {kSimplifiedChinese, 247, 1},
      {kSimplifiedChinese, 248, 0},
      {kKorean, 160, 0},
      {kKorean, 161, 1},
      {kKorean, 172, 1},
      {kKorean, 173, 0},
      {kKorean, 176, 1},
      {kKorean, 200, 1},
      {kKorean, 201, 0},
      {kKorean, 202, 1},
      {kKorean, 253, 1},
      {kKorean, 254, 0},
      {kTraditionalChinese, 161, 1},
      {kTraditionalChinese, 198, 1},
      {kTraditionalChinese, 199, 0},
      {kTraditionalChinese, 200, 0},
      {kTraditionalChinese, 201, 1},
      {kTraditionalChinese, 249, 1},
      {kTraditionalChinese, 250, 0},
      {CharsetCp1252, 0x81, 0},
      {CharsetUnicode, 0x81, 0},
      {0x13A40100, 0x81, 0},  // not the double-byte form of code page 932
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LeadByte(c.charset, c.byte), c.lead) << std::hex << c.charset << " byte " << std::dec << c.byte;
  }
}

}  // namespace
