// The document header: what the open refuses, the story records and CPs it sets up, the counts
// and table positions it keeps, and the check of the tables against the table stream. Header
// bytes are built here at the offsets of the Word 97 format.
#include "structure/fib.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/story.h"
#include "structure_fixture.h"
#include "w97filter/routines.h"

namespace {

constexpr uint32_t kFibBytes = 1024;
// The Word 97 layout: csw 14 and cslw 22, so that rgLw starts at byte 64 and rgFcLcb at 154.
constexpr uint16_t kCsw97 = 14;
// The counts are in elements, not bytes: csw in 16-bit words, cslw in 32-bit words. After csw at
// byte 32, 34 + 14 * 2 = 62 holds cslw and rgLw follows at 64; then 64 + 22 * 4 = 152 holds the
// next count and rgFcLcb follows at 154.
constexpr uint16_t kCslw97 = 22;
// This counts 8-byte position and length pairs, despite the cb in its name: 93 pairs take 744
// bytes, so the array ends at byte 898 of the block.
constexpr uint16_t kCbRgFcLcb97 = 93;
constexpr uint32_t kIbRgLw = 64;
constexpr uint32_t kIbRgFcLcb = 154;
constexpr uint16_t kNFibWord97Writer = 193;

// The format's field offsets, as the tests use them.
enum : uint32_t { IbNFib = 2, IbFlags = 10, IbFcMin = 24, IbFcMac = 28, IbCsw = 32 };
enum : uint16_t { FlagEncrypted = 0x0100, FlagWhichTblStm = 0x0200 };
// Byte offsets from the start of rgLw, not from the start of the block: CcpFtn lies at 64 + 16 =
// 80.
enum Lw : uint32_t {
  CcpText = 12,
  CcpFtn = 16,
  CcpHdd = 20,
  CcpMcr = 24,
  CcpAtn = 28,
  CcpEdn = 32,
  CcpTxbx = 36,
  CcpHdrTxbx = 40,
};
// Byte offsets from the start of rgFcLcb. Each names a pair, the table's position (fc) first and
// its length (lcb) four bytes later, so every value is a multiple of 8.
enum FcLcb : uint32_t {
  Stshf = 8,
  PlcffndRef = 16,
  PlcffndTxt = 24,
  PlcfandTxt = 40,
  PlcfSed = 48,
  PlcfHdd = 88,
  PlcfBteChpx = 96,
  PlcfBtePapx = 104,
  SttbfFfn = 120,
  PlcfFldMom = 128,
  PlcfFldHdr = 136,
  SttbfBkmk = 168,
  PlcfBkf = 176,
  PlcfBkl = 184,
  Dop = 248,
  Clx = 264,
  PlcSpaMom = 320,
  PlcfendRef = 368,
  PlcfendTxt = 376,
  PlcfFldEdn = 384,
  DggInfo = 400,
  PlcftxbxTxt = 448,
  PlcffldHdrTxbx = 472,
  PlcfLst = 584,
};

// A header block that parses as it stands: zero-filled, with the Word 97 counts in place and 100
// characters of main text. The setters return the object, so that a test chains only the fields it
// cares about; a table that is not set has position and length 0.
struct Fib {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(kFibBytes);

  Fib() {
    PutU16(bytes, IbNFib, kNFibWord97Writer);
    PutU16(bytes, IbCsw, kCsw97);
    // Each count sits in the two bytes just before the array it measures, hence the - 2 here and
    // on the next count.
    PutU16(bytes, kIbRgLw - 2, kCslw97);
    PutU16(bytes, kIbRgFcLcb - 2, kCbRgFcLcb97);
    // Tests that leave CcpText alone rely on this value: their first story after the main text
    // starts at CP 100.
    ccp(CcpText, 100);
  }
  Fib& nFib(uint16_t value) {
    PutU16(bytes, IbNFib, value);
    return *this;
  }
  Fib& flags(uint16_t value) {
    PutU16(bytes, IbFlags, value);
    return *this;
  }
  Fib& ccp(Lw field, uint32_t value) {
    PutU32(bytes, kIbRgLw + field, value);
    return *this;
  }
  Fib& table(FcLcb field, uint32_t fc, uint32_t lcb) {
    PutU32(bytes, kIbRgFcLcb + field, fc);
    PutU32(bytes, kIbRgFcLcb + field + 4, lcb);
    return *this;
  }
};

// Runs the parser on the instance's own state, so the caller inspects s.doc afterwards. The file
// id and the stream must both be set before the call, as the parser takes them from the instance.
// Table extents are not checked here; that takes a later call of ValidateTableExtents.
int16_t Parse(StructureInstance& s, const Fib& fib, uint16_t idFilter = FileIdWord97) {
  s.doc.idFilter = idFilter;
  s.SetWordDocument(fib.bytes);
  return static_cast<int16_t>(fib_parser(s.proc));
}

TEST(Fib, RefusesWhatTheFilterCannotRead) {
  struct Case {
    std::string name;
    std::function<void(Fib&)> damage;
    int16_t expected;
  };
  // Each case spoils an otherwise valid header, so the expected code can come only from that
  // damage. A csw of 500, for instance, moves the next count to 34 + 1000 = 1034, past the
  // 1,024-byte block. Versions 105 and 106, both encrypted, pin the limit between too old and
  // encrypted.
  const std::vector<Case> cases = {
      {"stream shorter than the header block", [](Fib& f) { f.bytes.resize(1000); }, VwOpenNotWord},
      {"version 105 is an older format", [](Fib& f) { f.nFib(105); }, VwOpenTooOld},
      {"the version is tested before encryption", [](Fib& f) { f.nFib(105).flags(FlagEncrypted); }, VwOpenTooOld},
      {"version 106 encrypted", [](Fib& f) { f.nFib(106).flags(FlagEncrypted); }, VwOpenEncrypted},
      {"rgLw beyond the header block", [](Fib& f) { PutU16(f.bytes, IbCsw, 500); }, VwOpenNotWord},
      {"rgFcLcb beyond the header block", [](Fib& f) { PutU16(f.bytes, kIbRgLw - 2, 200); }, VwOpenNotWord},
      {"header text boxes without headers", [](Fib& f) { f.ccp(CcpHdrTxbx, 10); }, VwOpenNotWord},
  };
  for (const Case& c : cases) {
    StructureInstance s;
    Fib fib;
    c.damage(fib);
    EXPECT_EQ(Parse(s, fib), c.expected) << c.name;
  }
}

// The record of the header text boxes hangs from the header story, which does not exist when
// CcpHdd is 0. The refusal comes only when the parser reaches them, so a refused parse can leave
// story records behind in the DocState.
TEST(Fib, HeaderTextBoxesWithoutHeadersAreRefusedAfterTheRecordsBeforeThem) {
  StructureInstance s;
  EXPECT_EQ(Parse(s, Fib().ccp(CcpFtn, 4).ccp(CcpTxbx, 3).ccp(CcpHdrTxbx, 10)), VwOpenNotWord);
  ASSERT_NE(s.doc.pStoryFtn, nullptr);
  EXPECT_NE(s.doc.pStoryMain->pTxbxStory, nullptr);
}

TEST(Fib, EveryStoryStartsWhereThePreviousOneEnds) {
  StructureInstance s;
  // The lengths all differ, so a story skipped or taken out of order shifts the bases after it.
  // The running sums are 1000, 1010, 1030, 1060, 1100, 1150 and 1210.
  const Fib fib = Fib()
                      .flags(FlagWhichTblStm)
                      .ccp(CcpText, 1000)
                      .ccp(CcpFtn, 10)
                      .ccp(CcpHdd, 20)
                      .ccp(CcpMcr, 30)
                      .ccp(CcpAtn, 40)
                      .ccp(CcpEdn, 50)
                      .ccp(CcpTxbx, 60)
                      .ccp(CcpHdrTxbx, 70);
  ASSERT_EQ(Parse(s, fib), VwOpenOk);
  const DocState& doc = s.doc;
  const W97Story& main = *doc.pStoryMain;
  EXPECT_EQ(doc.pCurStory, &main);
  EXPECT_EQ(main.cpBase, 0u);
  EXPECT_EQ(main.cpLim, 1000u);
  EXPECT_EQ(main.ccpText, 1000u);
  EXPECT_EQ(main.fcFldData, 0xFFFFFFFFu);
  EXPECT_EQ(main.tap.jc, kRowAlignLeft);
  // The flag is bit 0x0200 in the header but is kept as 1, so it must not be compared with the
  // mask.
  EXPECT_EQ(doc.fWhichTblStm, 1);
  EXPECT_EQ(doc.ibRgLw, kIbRgLw);
  EXPECT_EQ(doc.ibRgFcLcb, kIbRgFcLcb);
  EXPECT_EQ(doc.cbRgFcLcb, kCbRgFcLcb97);

  struct Expected {
    const W97Story* story;
    uint32_t cpBase;
    uint32_t kind;
  };
  // Both text-box stories have the same kind; only the owner, main or header story, tells them
  // apart. The Mcr record carries the kind of the main story.
  const Expected stories[] = {
      {doc.pStoryFtn, 1000, StoryFootnotes},
      {doc.pStoryHdr, 1010, StoryHeaders},
      {doc.pStoryMcr, 1030, StoryMain},
      {doc.pStoryAtn, 1060, StoryAnnotations},
      {doc.pStoryEdn, 1100, StoryEndnotes},
      {main.pTxbxStory, 1150, StoryTextBoxes},
      {doc.pStoryHdr->pTxbxStory, 1210, StoryTextBoxes},
  };
  for (const Expected& e : stories) {
    // The assertion stops the test before a missing record is dereferenced below.
    ASSERT_NE(e.story, nullptr) << e.cpBase;
    EXPECT_EQ(e.story->cpBase, e.cpBase);
    EXPECT_EQ(e.story->storyKind, e.kind) << e.cpBase;
  }
}

TEST(Fib, AStoryWithoutTextHasNoRecordAndTakesNoCps) {
  StructureInstance s;
  ASSERT_EQ(Parse(s, Fib().ccp(CcpText, 100).ccp(CcpHdd, 30).ccp(CcpAtn, 5)), VwOpenOk);
  EXPECT_EQ(s.doc.pStoryFtn, nullptr);
  EXPECT_EQ(s.doc.pStoryMcr, nullptr);
  EXPECT_EQ(s.doc.pStoryMain->pTxbxStory, nullptr);
  EXPECT_EQ(s.doc.fWhichTblStm, 0);
  EXPECT_EQ(s.doc.pStoryHdr->cpBase, 100u);
  // The header story's 30 characters follow the main text's 100; the absent footnotes before it
  // and macro text after it add nothing.
  EXPECT_EQ(s.doc.pStoryAtn->cpBase, 130u);
}

TEST(Fib, StoriesBeyondThe32BitCpSpaceStartAtItsEndAndMarkTheHeaderDamaged) {
  StructureInstance s;
  ASSERT_EQ(Parse(s, Fib().ccp(CcpText, 0xF0000000).ccp(CcpFtn, 0x20000000).ccp(CcpAtn, 5)), VwOpenOk);
  EXPECT_EQ(s.doc.pStoryFtn->cpBase, 0xF0000000u);
  // 0xF0000000 + 0x20000000 needs 33 bits and would wrap to 0x10000000, inside the main text. The
  // base stops at the highest CP instead, and the open still succeeds with only the damage flag
  // set.
  EXPECT_EQ(s.doc.pStoryAtn->cpBase, 0xFFFFFFFFu);
  EXPECT_EQ(s.doc.fDamagedHeader, 1);
}

TEST(Fib, StarPaddingInTheSecondHalfOfTheBlockReadsAsZeros) {
  Fib fib;
  // The padding rule looks at the upper 512 bytes as a whole: only when every one is a star do
  // they count as zeros.
  std::fill(fib.bytes.begin() + 512, fib.bytes.end(), '*');
  {
    StructureInstance s;
    ASSERT_EQ(Parse(s, fib), VwOpenOk);
    EXPECT_EQ(s.doc.fcPlcfLst, 0u);  // rgFcLcb + 584 lies at byte 738
    EXPECT_EQ(s.doc.lcbPlfLst, 0u);
  }
  // One differing byte at the very end is enough to make the whole half data again, so the four
  // stars at byte 738 come back as the number 0x2A2A2A2A.
  fib.bytes[1023] = 0;  // not padding: the bytes are data
  StructureInstance s;
  ASSERT_EQ(Parse(s, fib), VwOpenOk);
  EXPECT_EQ(s.doc.fcPlcfLst, 0x2A2A2A2Au);
}

// A table of n entries holds n + 1 CPs of 4 bytes and n data items, so n = (lcb - 4) / (4 + item
// size). Field characters have 2-byte items: (16 - 4) / 6 = 2. A length of 0 must give 0 entries,
// since 0 - 4 in unsigned arithmetic would give a huge count.
TEST(Fib, CountsComeFromTableLengthsWithoutWrappingOrCutting) {
  struct Case {
    std::string name;
    FcLcb table;
    uint32_t lcb;
    // Returns 32 bits so that the test itself cuts nothing: 70,000 kept in 16 bits would read as
    // 4,464.
    std::function<uint32_t(const DocState&)> count;
    uint32_t expected;
  };
  const auto mainFields = [](const DocState& d) { return d.pStoryMain->fldWindow.cEntries; };
  const auto sections = [](const DocState& d) { return d.cSed; };
  const std::vector<Case> cases = {
      {"one field character is no field", PlcfFldMom, 10, mainFields, 0},
      {"two field characters", PlcfFldMom, 16, mainFields, 2},
      {"72,000 field characters", PlcfFldMom, 4 + 6 * 72000, mainFields, 72000},
      {"no bookmarks", PlcfBkf, 4, [](const DocState& d) { return d.pStoryMain->bkfWindow.cEntries; }, 0},
      {"bookmark starts", PlcfBkf, 20, [](const DocState& d) { return d.pStoryMain->bkfWindow.cEntries; }, 2},
      {"bookmark ends counted by the starts", PlcfBkf, 20,
       [](const DocState& d) { return d.pStoryMain->bklWindow.cEntries; }, 2},
      {"drawn-object anchors", PlcSpaMom, 64, [](const DocState& d) { return d.pStoryMain->spaWindow.cEntries; }, 2},
      {"no section table", PlcfSed, 0, sections, 0},
      {"70,000 sections", PlcfSed, 4 + 16 * 70000, sections, 70000},
      {"70,000 character bins", PlcfBteChpx, 4 + 8 * 70000, [](const DocState& d) { return d.bteChpx.cBte; }, 70000},
      {"one paragraph bin", PlcfBtePapx, 12, [](const DocState& d) { return d.btePapx.cBte; }, 1},
  };
  for (const Case& c : cases) {
    StructureInstance s;
    // Only one table is set per case. The bookmark-ends case therefore leaves PlcfBkl empty and
    // still expects 2, because the ends take their count from PlcfBkf.
    ASSERT_EQ(Parse(s, Fib().table(c.table, 0x100, c.lcb)), VwOpenOk) << c.name;
    EXPECT_EQ(c.count(s.doc), c.expected) << c.name;
  }
}

TEST(Fib, NoteHeaderAndTextBoxCountsComeWithTheirStories) {
  StructureInstance s;
  const Fib fib = Fib()
                      .ccp(CcpFtn, 10)
                      .ccp(CcpHdd, 20)
                      .ccp(CcpAtn, 5)
                      .ccp(CcpTxbx, 8)
                      .ccp(CcpHdrTxbx, 4)
                      .table(PlcffndRef, 0x200, 16)
                      .table(PlcffndTxt, 0x300, 12)
                      .table(PlcfandTxt, 0x400, 12)
                      .table(PlcfHdd, 0x500, 16)
                      .table(PlcfFldHdr, 0x600, 22)
                      .table(PlcftxbxTxt, 0x700, 56)
                      .table(PlcffldHdrTxbx, 0x800, 16)
                      .table(PlcfendRef, 0x900, 16);  // no endnote story: not read
  ASSERT_EQ(Parse(s, fib), VwOpenOk);
  const DocState& doc = s.doc;
  // References have 2-byte items, so (16 - 4) / 6 = 2 notes.
  EXPECT_EQ(doc.noteFtn.cEntries, 2u);
  EXPECT_EQ(doc.noteFtn.fcRef, 0x200u);
  EXPECT_EQ(doc.noteFtn.fcTxt, 0x300u);
  EXPECT_EQ(doc.noteFtn.lcbTxt, 12u);
  // Text tables are bare CPs, one more than there are texts: 12 / 4 - 1 = 2 here, and 16 / 4 - 1 =
  // 3 for the headers.
  EXPECT_EQ(doc.noteAtn.cEntries, 2u);
  EXPECT_EQ(doc.noteHdd.cEntries, 3u);
  EXPECT_EQ(doc.noteHdd.fcTxt, 0x500u);
  EXPECT_EQ(doc.pStoryHdr->fldWindow.cEntries, 3u);
  // Text boxes have 22-byte items: (56 - 4) / 26 = 2.
  EXPECT_EQ(doc.pStoryMain->txbxWindow.cEntries, 2u);
  EXPECT_EQ(doc.pStoryMain->txbxWindow.fcTxt, 0x700u);
  EXPECT_EQ(doc.pStoryHdr->pTxbxStory->fldWindow.cEntries, 2u);
  EXPECT_EQ(doc.pStoryHdr->pTxbxStory->fldWindow.fcPlc, 0x800u);
  // The header gives a reference table for endnotes, but CcpEdn is 0, so neither its count nor its
  // position is taken over.
  EXPECT_EQ(doc.noteEdn.cEntries, 0u);
  EXPECT_EQ(doc.noteEdn.fcRef, 0u);
}

TEST(Fib, TablePositionsAreKeptForTheirReaders) {
  StructureInstance s;
  Fib fib = Fib()
                .table(Stshf, 0x10, 0x20)
                .table(PlcfSed, 0x30, 36)
                .table(PlcfBteChpx, 0x40, 12)
                .table(SttbfFfn, 0x50, 0x60)
                .table(SttbfBkmk, 0x70, 0x80)
                .table(Dop, 0x90, 544)
                .table(Clx, 0xA0, 0)
                .table(DggInfo, 0xB0, 0xC0);
  // These two are offsets from the start of the block and lie outside both arrays, so they are
  // written directly rather than through the setters.
  PutU32(fib.bytes, IbFcMin, 0x400);
  PutU32(fib.bytes, IbFcMac, 0x900);
  ASSERT_EQ(Parse(s, fib), VwOpenOk);
  const DocState& doc = s.doc;
  EXPECT_EQ(doc.fcMin, 0x400u);
  EXPECT_EQ(doc.fcMac, 0x900u);
  EXPECT_EQ(doc.fcStshf, 0x10u);
  EXPECT_EQ(doc.lcbStshf, 0x20u);
  EXPECT_EQ(doc.fcPlcfSed, 0x34u);  // the second CP of the section table
  EXPECT_EQ(doc.cSed, 2u);
  // As with the section table, the kept position skips the first CP: 0x40 + 4. Code that reads
  // from it must not add those 4 bytes again.
  EXPECT_EQ(doc.fcPlcfBteChpx, 0x44u);
  EXPECT_EQ(doc.sttbfFfn.fc, 0x50u);
  EXPECT_EQ(doc.sttbfFfn.lcb, 0x60u);
  EXPECT_EQ(doc.sttbfBkmk.fc, 0x70u);
  EXPECT_EQ(doc.fcDop, 0x90u);
  EXPECT_EQ(doc.lcbDop, 544u);
  EXPECT_EQ(doc.fcClx, 0xA0u);
  EXPECT_EQ(doc.fcDggInfo, 0xB0u);
  EXPECT_EQ(s.proc->supportState, SupportPresent);
}

TEST(Fib, EffectiveVersionFollowsTheHostFileId) {
  struct Case {
    // Where the newer version is looked for depends on this id and not on the header's pair count,
    // which stays 93 in every case. For Word 2000 that is byte 154 + 864 = 1018, for Word 2003
    // byte 154 + 1312 = 1466. A cswNew of 0 means that nothing newer was written, so the 217
    // behind it is ignored; the unlisted id 1234 gives 194 whatever nFib says.
    uint16_t idFilter;
    uint32_t cswNewAt;  // 0: no newer version written
    uint16_t cswNew;
    uint16_t nFibNew;
    uint16_t expected;
  };
  const Case cases[] = {
      {FileIdWord97, 0, 0, 0, kNFibWord97Writer},
      {FileIdWord97Embedded, 0, 0, 0, kNFibWord97Writer},
      {FileIdWord2000, kIbRgFcLcb + 864, 0, 217, kNFibWord97Writer},
      {FileIdWord2000, kIbRgFcLcb + 864, 2, 217, 217},
      {FileIdWord2003, kIbRgFcLcb + 1312, 5, 268, 268},  // beyond the header block: read from the stream
      {1234, 0, 0, 0, 194},
  };
  for (const Case& c : cases) {
    StructureInstance s;
    Fib fib;
    if (c.cswNewAt != 0) {
      PutU16(fib.bytes, c.cswNewAt, c.cswNew);
      PutU16(fib.bytes, c.cswNewAt + 2, c.nFibNew);
    }
    ASSERT_EQ(Parse(s, fib, c.idFilter), VwOpenOk);
    EXPECT_EQ(s.doc.nFibEffective, c.expected) << c.idFilter << " cswNew " << c.cswNew;
  }
}

// ---- Table extents ----

constexpr uint32_t kTableStreamBytes = 1000;

TEST(TableExtents, TablesThatEndAtTheStreamEndAreSound) {
  StructureInstance s;
  // 900 + 100 is exactly the stream's 1,000 bytes, so the limit is inclusive. The bookmark table
  // lies at 0x700 = 1792, past the end, but with length 0 it has no bytes to miss and is no
  // damage.
  ASSERT_EQ(Parse(s, Fib().table(PlcfFldMom, 900, 100).table(PlcfSed, 0, 36).table(PlcfBkf, 0x700, 0)), VwOpenOk);
  ValidateTableExtents(kTableStreamBytes, s.proc);
  EXPECT_EQ(s.doc.fDamagedHeader, 0);
  EXPECT_EQ(s.doc.pStoryMain->fldWindow.cEntries, 16u);
  EXPECT_EQ(s.doc.cSed, 2u);
}

TEST(TableExtents, ATableBeyondTheStreamIsDroppedAndTheHeaderMarkedDamaged) {
  struct Case {
    std::string name;
    Fib fib;
    // Tells from the parsed state whether the table is gone. Which members are cleared differs by
    // table, so each case names its own.
    std::function<bool(const DocState&)> dropped;
  };
  const std::vector<Case> cases = {
      {"main field table", Fib().table(PlcfFldMom, 900, 106),
       [](const DocState& d) {
         // 900 + 106 = 1006 passes the end by 6 bytes, and the whole table goes rather than just
         // the entries that do not fit.
         const W97FldWindow& w = d.pStoryMain->fldWindow;
         return w.cEntries == 0 && w.fcPlc == 0 && w.lcbPlc == 0;
       }},
      {"position and length past 32 bits", Fib().table(PlcfFldMom, 0xFFFFFF00, 0x200),
       [](const DocState& d) { return d.pStoryMain->fldWindow.cEntries == 0; }},
      {"footnote texts", Fib().ccp(CcpFtn, 10).table(PlcffndRef, 0, 16).table(PlcffndTxt, 990, 16),
       [](const DocState& d) {
         // Only the text table is out of range (990 + 16 = 1006). The reference table keeps its
         // length of 16, so readers must go by cEntries, which is 0 for the pair.
         return d.noteFtn.cEntries == 0 && d.noteFtn.fcTxt == 0 && d.noteFtn.lcbTxt == 0 && d.noteFtn.lcbRef == 16;
       }},
      {"bookmark ends empty both windows", Fib().table(PlcfBkf, 0, 20).table(PlcfBkl, 996, 12),
       [](const DocState& d) {
         // Starts and ends are used as pairs under one count, so bad ends (996 + 12 = 1008) empty
         // the sound starts too. The starts keep their length of 20; again the count, not the
         // length, says that there is nothing to read.
         return d.pStoryMain->bkfWindow.cEntries == 0 && d.pStoryMain->bklWindow.cEntries == 0 &&
                d.pStoryMain->bklWindow.fcPlc == 0 && d.pStoryMain->bkfWindow.lcbPlc == 20;
       }},
      {"section table", Fib().table(PlcfSed, 800, 4 + 16 * 70000),
       [](const DocState& d) { return d.cSed == 0 && d.fcPlcfSed == 0; }},
      {"paragraph bins", Fib().table(PlcfBtePapx, 990, 20),
       [](const DocState& d) { return d.btePapx.cBte == 0 && d.fcPlcfBtePapx == 0; }},
      {"endnote fields", Fib().ccp(CcpEdn, 3).table(PlcfFldEdn, 500, 1000),
       [](const DocState& d) { return d.pStoryEdn->fldWindow.cEntries == 0; }},
      {"header text-box fields", Fib().ccp(CcpHdd, 3).ccp(CcpHdrTxbx, 2).table(PlcffldHdrTxbx, 999, 16),
       [](const DocState& d) { return d.pStoryHdr->pTxbxStory->fldWindow.cEntries == 0; }},
      {"header texts", Fib().ccp(CcpHdd, 3).table(PlcfHdd, 999, 16),
       [](const DocState& d) { return d.noteHdd.cEntries == 0 && d.noteHdd.fcTxt == 0 && d.noteHdd.lcbTxt == 0; }},
      {"font table", Fib().table(SttbfFfn, 999, 100),
       [](const DocState& d) { return d.sttbfFfn.fc == 0 && d.sttbfFfn.lcb == 0; }},
  };
  for (const Case& c : cases) {
    StructureInstance s;
    // The parse accepts all of these, even the position and length whose sum wraps to 0x100 and
    // would seem to fit. The damage shows only in the extent check, which drops the table and sets
    // the flag instead of refusing the document.
    ASSERT_EQ(Parse(s, c.fib), VwOpenOk) << c.name;
    ValidateTableExtents(kTableStreamBytes, s.proc);
    EXPECT_EQ(s.doc.fDamagedHeader, 1) << c.name;
    EXPECT_TRUE(c.dropped(s.doc)) << c.name;
  }
}

}  // namespace
