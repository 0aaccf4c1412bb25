// The document settings: the values kept for the parts that send them, the defaults that stand
// in for missing ones, and the note placements sent to the host. DOP bytes are built here at the
// offsets of the Word 97 format.
#include "structure/dop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "structure_fixture.h"
#include "w97filter/callbacks.h"
#include "w97filter/records.h"

namespace {

// The DOP lies 128 bytes into the stream rather than at 0, so a parser that ignored fcDop would
// read zeros.
constexpr uint32_t kFcDop = 0x80;
constexpr uint32_t kWord97DopBytes = 500;
constexpr int16_t kDefaultTwips = 720;
// Any value but zero would do: a field left unfilled then reads 0x5555, which no test expects,
// instead of passing as a zero.
constexpr uint8_t kStale = 0x55;

// The offsets count from the start of the DOP, not of the table stream.
enum : uint32_t {
  IbLayout = 0,
  IbFtnNumbering = 2,
  IbHyphenation = 5,
  IbTabFlags = 8,
  IbDxaTab = 10,
  IbDxaHotZ = 14,
  IbCConsecHypLim = 16,
  IbEdnNumbering = 52,
  IbEpc = 54,
  IbNfcFtnRef = 492,
  IbNfcEdnRef = 494,
};

// The table stream with the DOP at kFcDop; lcbDop may claim more than the stream holds.
void ReadDop(StructureInstance& s, const std::vector<uint8_t>& dop, uint32_t lcbDop) {
  std::vector<uint8_t> table(kFcDop + dop.size());
  // An empty vector may give a null data pointer, which memcpy must not get even for zero bytes.
  if (!dop.empty()) memcpy(table.data() + kFcDop, dop.data(), dop.size());
  s.SetTableStream(std::move(table));
  s.doc.fcDop = kFcDop;
  s.doc.lcbDop = lcbDop;
  memset(s.doc.pWorkBuf, kStale, s.doc.cbWorkBuf);  // what an earlier user left there
  dop_parser(s.proc);
}

// The size must be at least 496, as the last field written takes bytes 494 and 495.
std::vector<uint8_t> FullDop(uint32_t size) {
  std::vector<uint8_t> dop(size);
  dop[IbLayout] = 0x01 | 0x40 | 0x80;  // facing pages, fpc 2, and a bit nothing reads
  // The low two bits and the 14 above them are separate values: 5 << 2 | 1 is 21, which must come
  // back as rncFtn 1 and nFtn 5.
  PutU16(dop, IbFtnNumbering, 5 << 2 | 1);
  dop[IbHyphenation] = 0x08 | 0x10;
  dop[IbTabFlags] = 0x01;
  PutU16(dop, IbDxaTab, 360);
  PutU16(dop, IbDxaHotZ, 180);
  PutU16(dop, IbCConsecHypLim, 3);
  PutU16(dop, IbEdnNumbering, 7 << 2 | 2);
  // The bits above epc are all set, so the word is 0xFFFF and gives 3 only if the parser masks off
  // the low two bits.
  PutU16(dop, IbEpc, 0xFFFC | 3);
  PutU16(dop, IbNfcFtnRef, 4);
  PutU16(dop, IbNfcEdnRef, 2);
  return dop;
}

TEST(Dop, KeepsTheSettingsOfEveryVersionSize) {
  for (const uint32_t size : {kWord97DopBytes, 544u, 1024u}) {
    StructureInstance s;
    // Cleared first, so that the 6 found at the end must come from the parser.
    s.proc->resume.cNoteSepLeft = 0;
    ReadDop(s, FullDop(size), size);
    const DocState& doc = s.doc;
    EXPECT_TRUE(s.errors.empty()) << size;
    EXPECT_EQ(doc.fFacingPages, 1) << size;
    EXPECT_EQ(doc.fpc, 2);
    EXPECT_EQ(doc.rncFtn, 1);
    EXPECT_EQ(doc.nFtn, 5);
    EXPECT_EQ(doc.fHyphCapitals, 1);
    EXPECT_EQ(doc.fAutoHyphen, 1);
    EXPECT_EQ(doc.fNoTabForInd, 1);
    EXPECT_EQ(doc.dxaTab, 360);
    EXPECT_EQ(doc.dxaHotZ, 180);
    EXPECT_EQ(doc.cConsecHypLim, 3u);
    EXPECT_EQ(doc.rncEdn, 2);
    EXPECT_EQ(doc.nEdn, 7);
    EXPECT_EQ(doc.epc, 3);
    EXPECT_EQ(doc.nfcFtnRef, 4u);
    EXPECT_EQ(doc.nfcEdnRef, 2u);
    EXPECT_EQ(s.proc->resume.cNoteSepLeft, 6);  // two separators and notices for each kind of note
  }
}

// The fields are signed 16-bit values: 0x8000 is -32768 and 0xFFFF is -1, so both take the
// default, while 1 and 0x7FFF are the ends of the range that is kept.
TEST(Dop, ATabWidthOrHotZoneOfZeroOrLessIsHalfAnInch) {
  struct Case {
    uint16_t field;
    int16_t expected;
  };
  for (const Case c : {Case{0, kDefaultTwips}, Case{0x8000, kDefaultTwips}, Case{0xFFFF, kDefaultTwips}, Case{1, 1},
                       Case{0x7FFF, 0x7FFF}}) {
    StructureInstance s;
    std::vector<uint8_t> dop(kWord97DopBytes);
    PutU16(dop, IbDxaTab, c.field);
    PutU16(dop, IbDxaHotZ, c.field);
    ReadDop(s, dop, kWord97DopBytes);
    EXPECT_EQ(s.doc.dxaTab, c.expected) << c.field;
    EXPECT_EQ(s.doc.dxaHotZ, c.expected) << c.field;
  }
}

TEST(Dop, NotePlacementsGoToTheHostFootnotesFirst) {
  struct Case {
    uint8_t fpc;
    uint16_t epc;
    uint32_t footnotes;
    uint32_t endnotes;
  };
  // The two fields treat their odd values differently: fpc 3 falls back to the page bottom like 1,
  // and each epc but 0 means the document end.
  const Case cases[] = {
      {0, 0, NoteAtDocumentEnd, NoteAtSectionEnd},
      {1, 1, NoteAtPageBottom, NoteAtDocumentEnd},
      {2, 2, NoteBeneathText, NoteAtDocumentEnd},
      {3, 3, NoteAtPageBottom, NoteAtDocumentEnd},
  };
  for (const Case& c : cases) {
    StructureInstance s;
    std::vector<uint8_t> dop(kWord97DopBytes);
    // The fpc takes bits 5 and 6, so 3 becomes 0x60 and the facing-pages bit stays clear.
    dop[IbLayout] = static_cast<uint8_t>(c.fpc << 5);
    PutU16(dop, IbEpc, c.epc);
    ReadDop(s, dop, kWord97DopBytes);
    ASSERT_EQ(s.notePlacements.size(), 2u);
    // The whole descriptor is compared below, so a field other than the position and the separator
    // width must reach the host as zero.
    SONoteFormatDesc footnotes{};
    footnotes.position = c.footnotes;
    footnotes.separatorWidth = NoteSeparatorWidth;
    SONoteFormatDesc endnotes = footnotes;
    endnotes.position = c.endnotes;
    EXPECT_EQ(s.notePlacements[0].which, 1u);
    EXPECT_EQ(memcmp(&s.notePlacements[0].format, &footnotes, sizeof footnotes), 0) << "fpc " << int{c.fpc};
    EXPECT_EQ(s.notePlacements[1].which, 2u);
    EXPECT_EQ(memcmp(&s.notePlacements[1].format, &endnotes, sizeof endnotes), 0) << "epc " << c.epc;
  }
}

TEST(Dop, TheBytesOfAShortDopCountAsZeroNotAsTheBuffersOldContents) {
  StructureInstance s;
  // The field dxaTab fills bytes 10 and 11 and is the last one present, while lcbDop still claims
  // 500 bytes.
  std::vector<uint8_t> dop(12);  // the stream ends inside the DOP, after dxaTab
  dop[IbLayout] = 0x01;
  PutU16(dop, IbDxaTab, 360);
  ReadDop(s, dop, kWord97DopBytes);
  EXPECT_EQ(s.errors, std::vector<uint32_t>{ErrorDamagedData});
  EXPECT_EQ(s.damageSites, std::vector<DamageSite>{DamageDopShort});
  EXPECT_EQ(s.doc.fFacingPages, 1);
  EXPECT_EQ(s.doc.dxaTab, 360);
  // The missing hot zone counts as 0 and so becomes 720; the stale bytes would have given 0x5555,
  // or 21845.
  EXPECT_EQ(s.doc.dxaHotZ, kDefaultTwips);
  EXPECT_EQ(s.doc.cConsecHypLim, 0u);
  EXPECT_EQ(s.doc.nEdn, 0);
  EXPECT_EQ(s.doc.nfcFtnRef, 0u);
  // The damage does not stop the parser: both placements still go out.
  EXPECT_EQ(s.notePlacements.size(), 2u);
}

// A length of zero is not damage, unlike a DOP that ends early, yet the stale buffer must still
// not show through.
TEST(Dop, WithoutADopNothingIsReportedAndEverySettingIsItsDefault) {
  StructureInstance s;
  ReadDop(s, {}, 0);
  EXPECT_TRUE(s.errors.empty());
  EXPECT_EQ(s.doc.fFacingPages, 0);
  EXPECT_EQ(s.doc.dxaTab, kDefaultTwips);
  EXPECT_EQ(s.doc.dxaHotZ, kDefaultTwips);
  EXPECT_EQ(s.doc.nFtn, 0);
  EXPECT_EQ(s.doc.nfcEdnRef, 0u);
  ASSERT_EQ(s.notePlacements.size(), 2u);
  EXPECT_EQ(s.notePlacements[0].format.position, uint32_t{NoteAtDocumentEnd});
  EXPECT_EQ(s.notePlacements[1].format.position, uint32_t{NoteAtSectionEnd});
}

TEST(Dop, ADopLongerThanTheWorkBufferIsReportedAndReadAsFarAsItFits) {
  StructureInstance s;
  // The stream holds all 1200 bytes claimed, so the error comes from the size of the work buffer,
  // which does hold the 1024 bytes of the largest version tested above.
  ReadDop(s, FullDop(1200), 1200);
  EXPECT_EQ(s.errors, std::vector<uint32_t>{ErrorDamagedData});
  EXPECT_EQ(s.damageSites, std::vector<DamageSite>{DamageDopShort});
  EXPECT_EQ(s.doc.dxaTab, 360);
  EXPECT_EQ(s.doc.nfcEdnRef, 2u);
}

}  // namespace
