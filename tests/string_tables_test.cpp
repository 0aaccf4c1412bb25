// String tables: the header read that sets up the cursor, and the entry reads that store each
// name in a caller's buffer and move the cursor on. Tables are built here in the format's layout.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "structure/sttbf.h"
#include "structure_fixture.h"

namespace {

constexpr uint32_t kFcTable = 0x20;
constexpr uint16_t kUntouched = 0xBEEF;

// A string table in the format's layout, built entry by entry.
struct Sttbf {
  std::vector<uint8_t> bytes;
  bool extended;
  uint16_t cbExtra;

  Sttbf(bool isExtended, uint16_t cData, uint16_t extra) : bytes(kFcTable), extended(isExtended), cbExtra(extra) {
    if (extended) PutU16(bytes, bytes.size(), 0xFFFF);
    PutU16(bytes, bytes.size(), cData);
    PutU16(bytes, bytes.size(), cbExtra);
  }
  Sttbf& entry(const std::u16string& text) {
    PutU16(bytes, bytes.size(), static_cast<uint16_t>(text.size()));
    for (const char16_t unit : text) PutU16(bytes, bytes.size(), unit);
    return extra();
  }
  // A non-extended entry: its length byte, then its bytes as they stand.
  Sttbf& byteEntry(const std::vector<uint8_t>& entryBytes) {
    bytes.push_back(static_cast<uint8_t>(entryBytes.size()));
    bytes.insert(bytes.end(), entryBytes.begin(), entryBytes.end());
    return extra();
  }
  Sttbf& extra() {
    for (uint16_t i = 0; i < cbExtra; ++i) bytes.push_back(0xEE);
    return *this;
  }
};

struct TableCursor {
  StructureInstance s;
  W97SttbfState state{};
  std::vector<uint16_t> buffer = std::vector<uint16_t>(600, kUntouched);

  explicit TableCursor(const Sttbf& table, uint16_t cbSkip = 0) {
    s.SetTableStream(table.bytes);
    state.fc = kFcTable;
    state.cbSkip = cbSkip;
  }
  uint16_t header() { return SttbfHeaderParser(&state, s.proc); }
  uint16_t next(uint32_t cbBuffer) { return SttbfEntryParser(buffer.data(), &state, cbBuffer, s.proc); }
  std::u16string text(uint32_t count) const { return {buffer.begin(), buffer.begin() + count}; }
};

TEST(StringTables, AnExtendedTableIsReadEntryByEntry) {
  TableCursor t(Sttbf(true, 3, 0).entry(u"Hello").entry(u"").entry(u"ab"));
  EXPECT_EQ(t.header(), 0xFFFF);
  EXPECT_EQ(t.state.fExtend, 1);
  EXPECT_EQ(t.state.cData, 3u);
  EXPECT_EQ(t.state.fc, kFcTable + 6);

  EXPECT_EQ(t.next(1024), 5);
  EXPECT_EQ(t.text(6), std::u16string(u"Hello\0", 6));
  EXPECT_EQ(t.state.fc, kFcTable + 6 + 12);
  EXPECT_EQ(t.state.cData, 2u);

  t.buffer.assign(t.buffer.size(), kUntouched);
  EXPECT_EQ(t.next(1024), 0);  // an empty entry stores nothing, not even the 0 unit
  EXPECT_EQ(t.buffer[0], kUntouched);

  EXPECT_EQ(t.next(1024), 2);
  EXPECT_EQ(t.text(3), std::u16string(u"ab\0", 3));
  EXPECT_EQ(t.state.cData, 0u);
  // Past the table the length reads as 0xFFFF, as every word at the stream's end does.
  EXPECT_EQ(t.next(1024), 511);
  EXPECT_EQ(t.state.cData, 0u);
}

TEST(StringTables, AHeaderWithoutTheExtendedMarkStartsWithItsCount) {
  TableCursor t(Sttbf(false, 2, 6));
  EXPECT_EQ(t.header(), 2);
  EXPECT_EQ(t.state.fExtend, 0);
  EXPECT_EQ(t.state.cData, 2u);
  EXPECT_EQ(t.state.cbExtra, 6);
  EXPECT_EQ(t.state.fc, kFcTable + 4);
}

TEST(StringTables, ExtraDataAfterEachEntryIsStepped) {
  TableCursor t(Sttbf(true, 2, 2).entry(u"ab").entry(u"cde"));
  t.header();
  EXPECT_EQ(t.next(1024), 2);
  EXPECT_EQ(t.text(2), u"ab");
  EXPECT_EQ(t.next(1024), 3);
  EXPECT_EQ(t.text(3), u"cde");
}

TEST(StringTables, AnEntryNoLongerThanTheBytesToSkipStoresNothing) {
  TableCursor t(Sttbf(false, 1, 0).byteEntry(std::vector<uint8_t>(38, 'x')), 39);
  t.header();
  const uint32_t fcEntry = t.state.fc;
  EXPECT_EQ(t.next(1024), 0);
  EXPECT_EQ(t.buffer[0], kUntouched);
  EXPECT_EQ(t.state.fc, fcEntry + 39);
}

TEST(StringTables, AFontEntryIsReadAsUnitsPastItsFixedPart) {
  // An FFN: its length byte counts the 39 bytes of the fixed part and the name's bytes; the name
  // is 16-bit, "Arial" and a 0 unit.
  std::vector<uint8_t> ffn(39, 0x11);
  for (const char16_t unit : std::u16string(u"Arial\0", 6)) {
    ffn.push_back(static_cast<uint8_t>(unit));
    ffn.push_back(0);
  }
  TableCursor t(Sttbf(false, 1, 0).byteEntry(ffn), 39);
  t.header();
  EXPECT_EQ(t.next(1024), 12);  // as many units as the name has bytes
  EXPECT_EQ(t.text(6), std::u16string(u"Arial\0", 6));
}

TEST(StringTables, TheBufferIsNeverWrittenPastItsSize) {
  struct Case {
    std::string name;
    Sttbf table;
    uint32_t cbBuffer;
    uint16_t stored;
  };
  const std::vector<Case> cases = {
      {"600 units into 1,024 bytes", Sttbf(true, 1, 0).entry(std::u16string(600, u'n')), 1024, 511},
      {"10 bytes into 8", Sttbf(false, 1, 0).byteEntry(std::vector<uint8_t>(10, 'b')), 8, 3},
      {"a buffer of one byte", Sttbf(true, 1, 0).entry(u"abc"), 1, 0},
  };
  for (const Case& c : cases) {
    TableCursor t(c.table);
    t.header();
    EXPECT_EQ(t.next(c.cbBuffer), c.stored) << c.name;
    // The 0 unit ends the stored text inside the buffer; a buffer without room for it gets none.
    const uint16_t afterText = c.cbBuffer >= 2 ? 0 : kUntouched;
    EXPECT_EQ(t.buffer[c.stored], afterText) << c.name;
    EXPECT_EQ(t.buffer[c.cbBuffer / 2], kUntouched) << c.name;
    EXPECT_EQ(t.state.fc, c.table.bytes.size()) << c.name;  // past the whole entry, the table's last
  }
}

}  // namespace
