// The walk over a property list: the style that a paragraph's list starts with, the selection of
// property groups, operands that the list cuts short, codes without a rule, and the huge
// paragraph lists kept in "Data".
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "properties/sprm_walk.h"
#include "sprm_fixture.h"

namespace {

// A record's bytes as they lie in memory, padding included: the records are zero-filled first.
template <typename Record>
std::vector<uint8_t> BytesOf(const Record& record) {
  std::vector<uint8_t> bytes(sizeof(Record));
  memcpy(bytes.data(), &record, sizeof(Record));
  return bytes;
}

struct StylePrefixCase {
  const char* name;
  uint16_t runStyle;
  uint16_t prefix;
  uint16_t expectedStyle;
  uint32_t expectedChpChanges;
};

TEST(PropertyListWalk, AParagraphListStartsWithTheStyleOfParagraphAndRun) {
  const StylePrefixCase cases[] = {
      {"a style of the stylesheet replaces both", 3, 12, 12, ChpStyle},
      {"the run's own style sets no bit", 12, 12, 12, 0},
      {"an index past the last style is ignored", 3, SprmInstance::kStyles, 3, 0},
      {"0xFFFF is ignored", 3, 0xFFFF, 3, 0},
  };
  for (const StylePrefixCase& c : cases) {
    SCOPED_TRACE(c.name);
    SprmInstance in;
    in.story.pap.istd = c.runStyle;
    in.story.chp.istd = c.runStyle;
    in.ApplyPapx(c.prefix, List().sprm(sprmPJc80).u8(2));
    EXPECT_EQ(in.story.pap.istd, c.expectedStyle);
    EXPECT_EQ(in.story.chp.istd, c.expectedStyle);
    EXPECT_EQ(in.story.chpChangeMask, c.expectedChpChanges);
    EXPECT_EQ(in.story.pap.jc, 2) << "the rest of the list applies";
    EXPECT_EQ(in.story.papChangeMask, PapJustification) << "the driver marks the paragraph style itself";
  }
}

TEST(PropertyListWalk, AParagraphExceptionOfOnlyItsStyleAppliesNothingElse) {
  SprmInstance in;
  in.ApplyPapx(7, List());
  EXPECT_EQ(in.story.pap.istd, 7);
  EXPECT_EQ(in.story.chpChangeMask, ChpStyle);
  EXPECT_EQ(in.story.papChangeMask, 0u);
}

TEST(PropertyListWalk, OnlyTheGroupsTheCallerSelectsApply) {
  const SprmList oneOfEachGroup = List()
                                      .sprm(sprmPJc80)
                                      .u8(2)
                                      .sprm(sprmCFBold)
                                      .u8(1)
                                      .sprm(sprmPicBrcl)
                                      .u8(5)
                                      .sprm(sprmSBkc)
                                      .u8(0)
                                      .sprm(sprmTDxaGapHalf)
                                      .u16(100);
  // Bits above the five groups select nothing.
  for (uint32_t mask : {0u, 0x20u, uint32_t{GroupAll} << 16, uint32_t{GroupParagraph}, uint32_t{GroupCharacter},
                        uint32_t{GroupPicture}, uint32_t{GroupSection}, uint32_t{GroupTable}}) {
    SCOPED_TRACE(mask);
    SprmInstance in;
    in.proc->resume.sep.bkc = 2;
    in.Apply(oneOfEachGroup, mask);
    const uint32_t groups = mask & 0xFFFF;
    EXPECT_EQ(in.story.pap.jc, (groups & GroupParagraph) != 0 ? 2 : 0);
    EXPECT_EQ(in.story.chp.fBold, (groups & GroupCharacter) != 0 ? 1 : 0);
    EXPECT_EQ(in.story.pic.grfPic, (groups & GroupPicture) != 0 ? 5 : 0);
    EXPECT_EQ(in.proc->resume.sep.bkc, (groups & GroupSection) != 0 ? 0 : 2);
    EXPECT_EQ(in.story.tap.dxaGapHalf, (groups & GroupTable) != 0 ? 100 : 0);
  }
}

TEST(PropertyListWalk, ListsShorterThanOneSprmOrOfASignedNegativeLengthApplyNothing) {
  std::vector<uint8_t> bytes = List().sprm(sprmCFBold).u8(1).vector();
  bytes.resize(0x8000);
  for (uint32_t len : {0u, 1u, 0x8000u, 0xFFFFu}) {
    SCOPED_TRACE(len);
    SprmInstance in;
    sprmdefs(GroupAll, len, bytes.data(), 0, in.proc);
    EXPECT_EQ(in.story.chp.fBold, 0);
    EXPECT_EQ(in.story.chpChangeMask, 0u);
  }
}

struct EndOfListCase {
  const char* name;
  SprmList list;
  uint32_t expectedChpChanges;
  uint32_t expectedChpChanges2;
};

TEST(PropertyListWalk, AFixedOperandThatDoesNotFitEndsTheListUnapplied) {
  const EndOfListCase cases[] = {
      {"a one-byte operand in the last byte applies", List().sprm(sprmCFItalic).u8(1).sprm(sprmCFBold).u8(1),
       ChpItalic | ChpBold, 0},
      {"a code with no room for its operand", List().sprm(sprmCFItalic).u8(1).sprm(sprmCFBold), ChpItalic, 0},
      {"a two-byte operand with one byte left", List().sprm(sprmCFItalic).u8(1).sprm(sprmCDxaSpace).u8(0x10), ChpItalic,
       0},
      {"a four-byte operand with three bytes left", List().sprm(sprmCFItalic).u8(1).sprm(sprmCCv).u16(0xFF).u8(0),
       ChpItalic, 0},
      {"a count with nothing after it", List().sprm(sprmCFItalic).u8(1).sprm(sprmCHpsNew50).u8(2), ChpItalic, 0},
      {"a stray last byte", List().sprm(sprmCFItalic).u8(1).u8(0x35), ChpItalic, 0},
  };
  for (const EndOfListCase& c : cases) {
    SCOPED_TRACE(c.name);
    SprmInstance in;
    in.Apply(c.list);
    EXPECT_EQ(in.story.chpChangeMask, c.expectedChpChanges);
    EXPECT_EQ(in.story.chpChangeMask2, c.expectedChpChanges2);
  }
}

TEST(PropertyListWalk, AVariableOperandCutShortIsAppliedWithTheBytesTheListHoldsAsItsLast) {
  SprmInstance in;
  // The list's length ends it inside the size operand; the bytes after it belong to someone else.
  const SprmList bytes = List().sprm(sprmCHpsNew50).u8(2).u8(0x30).u8(0xEE).sprm(sprmCFBold).u8(1);
  sprmdefs(GroupAll, 4, bytes.data(), 0, in.proc);
  EXPECT_EQ(in.story.chp.hps, 0x30) << "the byte the list does not hold reads as 0";
  EXPECT_EQ(in.story.chpChangeMask, ChpSize);
}

TEST(PropertyListWalk, CodesWithoutARuleAndTheFourWithoutEffectChangeNothing) {
  SprmInstance in;
  in.story.pap.fTtp = 1;  // so that cell sprms would apply
  const SprmList list = List()
                            .sprm(0x2404)  // paragraph, not handled
                            .u8(1)
                            .sprm(0x0859)  // character
                            .u8(1)
                            .sprm(0x2E0F)  // picture
                            .u8(1)
                            .sprm(0x3000)  // section
                            .u8(1)
                            .sprm(0x3403)  // table
                            .u8(1)
                            .sprm(0x0035)  // groups 0, 6 and 7 exist in no record
                            .u8(1)
                            .sprm(0x1835)
                            .u8(1)
                            .sprm(0x1C35)
                            .u8(1)
                            .sprm(sprmCChs)
                            .u8(1)
                            .u8(2)
                            .u8(3)
                            .sprm(sprmSGprfIhdt)
                            .u8(0xFF)
                            .sprm(sprmSOlstAnm80)
                            .counted(SprmList().fill(20, 0x11))
                            .sprm(sprmTTextFlow)
                            .u32(0x01010101);
  const std::vector<uint8_t> story = BytesOf(in.story);
  const std::vector<uint8_t> sep = BytesOf(in.proc->resume.sep);
  in.Apply(list);
  EXPECT_EQ(BytesOf(in.story), story);
  EXPECT_EQ(BytesOf(in.proc->resume.sep), sep);
  EXPECT_EQ(in.doc.fColumnsExplicit, 0);
}

// A code's number (bits 0-8) is only part of it: with other size or special bits it is another
// code, and a document may hold one that no rule knows. Each of these shares its number with a
// code that stores its operand, and its operand has the size that its own bits give.
TEST(PropertyListWalk, CodesThatShareAStoredCodesNumberButNotItsOtherBitsChangeNothing) {
  SprmInstance in;
  const SprmList list = List()
                            .sprm(0x4413)  // sprmPDyaBefore's number with a 2-byte operand
                            .u16(240)
                            .sprm(0x2605)  // sprmPFKeep's with the special bit
                            .u8(1)
                            .sprm(0x4835)  // sprmCFBold's with a 2-byte operand
                            .u16(1)
                            .sprm(0x4843)  // sprmCHps's without the special bit
                            .u16(48)
                            .sprm(0x4C02)  // sprmPicBrcTop80's with a 2-byte operand
                            .u16(11)
                            .sprm(0x3209)  // sprmSBkc's with the special bit
                            .u8(2)
                            .sprm(0x901F)  // sprmSXaPage's with a signed operand
                            .u16(11906)
                            .sprm(0x9401)  // sprmTDxaLeft's without the special bit
                            .u16(0xFF94)
                            .sprm(0x9607)  // sprmTDyaRowHeight's with the special bit
                            .u16(300);
  const std::vector<uint8_t> story = BytesOf(in.story);
  const std::vector<uint8_t> sep = BytesOf(in.proc->resume.sep);
  in.Apply(list);
  EXPECT_EQ(BytesOf(in.story), story);
  EXPECT_EQ(BytesOf(in.proc->resume.sep), sep);
}

TEST(HugeParagraphList, TheListInDataTakesThePlaceOfTheRestOfTheException) {
  SprmInstance in;
  in.SetData(DataWithListAt(100, List().sprm(sprmPJc80).u8(1).sprm(sprmPDyaAfter).u16(240)));
  in.ApplyPapx(5, List().sprm(sprmPHugePapx).u32(100).sprm(sprmCFBold).u8(1));
  EXPECT_EQ(in.story.pap.istd, 5);
  EXPECT_EQ(in.story.pap.jc, 1);
  EXPECT_EQ(in.story.pap.dyaAfter, 240);
  EXPECT_EQ(in.story.chp.fBold, 0) << "nothing after the huge list's sprm applies";
  EXPECT_EQ(in.StreamsLeftOpen(), 0);
}

TEST(HugeParagraphList, WithoutDataOrAWholeListNothingChanges) {
  struct Case {
    const char* name;
    bool hasData;
    std::vector<uint8_t> data;
    uint32_t fc;
  };
  std::vector<uint8_t> cutShort = DataWithListAt(0, List().sprm(sprmPJc80).u8(1).sprm(sprmPDyaAfter).u16(240));
  cutShort.resize(cutShort.size() - 1);
  const Case cases[] = {
      {"no Data stream", false, {}, 0},
      {"a list longer than the stream", true, cutShort, 0},
      {"a position past the stream's end", true, std::vector<uint8_t>(10, 0), 500},
      {"a position no stream can have", true, std::vector<uint8_t>(10, 0), 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SprmInstance in;
    if (c.hasData) {
      in.SetData(c.data);
    } else {
      in.SetNoStreams();
    }
    in.Apply(List().sprm(sprmPHugePapx).u32(c.fc));
    EXPECT_EQ(in.story.pap.jc, 0);
    EXPECT_EQ(in.story.papChangeMask, 0u);
    EXPECT_EQ(in.StreamsLeftOpen(), 0);
  }
}

TEST(HugeParagraphList, AListThatNamesItselfStopsAtTheNestingBound) {
  SprmInstance in;
  in.SetData(DataWithListAt(0, List().sprm(sprmPIncLvl).u8(1).sprm(sprmPHugePapx).u32(0)));
  in.story.pap.istd = 19;
  in.Apply(List().sprm(sprmPHugePapx).u32(0));
  EXPECT_EQ(in.story.pap.istd, 19 + kMaxListNesting) << "each nested list but the outermost raises the level once";
  EXPECT_EQ(in.StreamsLeftOpen(), 0);
}

// A piece modifier's list lies in the work buffer. Its majority sprm reaches a huge list far
// longer than the buffer; the rest of the modifier's list must still be there afterwards.
TEST(PropertyListWalk, AListInTheWorkBufferStaysWholeWhateverItsSprmsDo) {
  SprmInstance in;
  SprmList huge;
  for (int i = 0; i < 1000; ++i) huge.sprm(0x2404).u8(0);
  huge.sprm(sprmPJc80).u8(1);
  in.SetData(DataWithListAt(64, huge));
  const SprmList modifier = List()
                                .sprm(sprmCMajority)
                                .counted(SprmList().sprm(sprmPHugePapx).u32(64))
                                .sprm(sprmCFItalic)
                                .u8(1)
                                .sprm(sprmPDyaBefore)
                                .u16(120);
  in.ApplyInWorkBuffer(modifier);
  EXPECT_EQ(in.story.pap.jc, 1) << "the huge list applied";
  EXPECT_EQ(in.story.chp.fItalic, 1);
  EXPECT_EQ(in.story.pap.dyaBefore, 120);
  EXPECT_EQ(memcmp(in.doc.pWorkBuf, modifier.data(), modifier.size()), 0)
      << "a caller may keep a second list after the first";
}

}  // namespace
