// The character and picture sprms: the field each writes and its change bits, the location of a
// run's picture or object, the style and reset sprms, underline folding, the size rules and the
// majority sprms that hand a run's properties back to its style.
#include <gtest/gtest.h>

#include "sprm_fixture.h"

namespace {

// Each case starts from a new instance holding the presets set in the loop, applies one sprm and
// compares one field and three change masks. The expected values are exact, so a sprm that marks a
// neighbouring property fails as surely as one that marks nothing.
TEST(CharacterSprms, EachStoresItsFieldAndSetsItsBits) {
  // A case gives its name, the sprm list, a reader for the field, the expected value and the bits
  // expected in the first and second change masks. Operands are chosen to show how much of them
  // survives: 0x81 stays whole for bold but becomes 1 for imprint, and 0xFFFA is read as the
  // signed position -6. Where one sprm writes several fields, the reader packs them into one
  // number: symbol 0xF04A0002 yields fSpec 1, character 0xF04A and font 2, thus 0x1F04A0002.
  const StoreCase cases[] = {
      {"deleted revision", List().sprm(sprmCFRMarkDel).u8(1), [](auto& s) { return s.chp.fRMarkDel; }, 1, ChpRMarkDel,
       0},
      {"inserted revision", List().sprm(sprmCFRMark).u8(1), [](auto& s) { return s.chp.fRMark; }, 1, ChpRMark, 0},
      {"data in Data", List().sprm(sprmCFData).u8(1), [](auto& s) { return s.chp.fData; }, 1, 0, 0},
      {"bold, a toggle", List().sprm(sprmCFBold).u8(0x81), [](auto& s) { return s.chp.fBold; }, 0x81, ChpBold, 0},
      {"italic", List().sprm(sprmCFItalic).u8(1), [](auto& s) { return s.chp.fItalic; }, 1, ChpItalic, 0},
      {"strike", List().sprm(sprmCFStrike).u8(1), [](auto& s) { return s.chp.fStrike; }, 1, ChpStrike, 0},
      {"outline", List().sprm(sprmCFOutline).u8(1), [](auto& s) { return s.chp.fOutline; }, 1, ChpOutline, 0},
      {"shadow", List().sprm(sprmCFShadow).u8(1), [](auto& s) { return s.chp.fShadow; }, 1, ChpShadow, 0},
      {"small caps", List().sprm(sprmCFSmallCaps).u8(1), [](auto& s) { return s.chp.fSmallCaps; }, 1, ChpSmallCaps, 0},
      {"caps", List().sprm(sprmCFCaps).u8(1), [](auto& s) { return s.chp.fCaps; }, 1, ChpCaps, 0},
      {"hidden", List().sprm(sprmCFVanish).u8(1), [](auto& s) { return s.chp.fVanish; }, 1, ChpVanish, 0},
      {"imprint keeps one bit", List().sprm(sprmCFImprint).u8(0x81), [](auto& s) { return s.chp.fImprint; }, 1,
       ChpImprint, 0},
      {"object keeps one bit", List().sprm(sprmCFObj).u8(3), [](auto& s) { return s.chp.fObj; }, 1, 0, 0},
      {"emboss keeps one bit", List().sprm(sprmCFEmboss).u8(0x80), [](auto& s) { return s.chp.fEmboss; }, 0, ChpEmboss,
       0},
      {"right to left", List().sprm(sprmCFBiDi).u8(1), [](auto& s) { return s.chp.fBiDi; }, 1, ChpBiDi, 0},
      {"complex-script bold", List().sprm(sprmCFBoldBi).u8(1), [](auto& s) { return s.chp.fBoldBi; }, 1, 0, Chp2BoldBi},
      {"complex-script italic", List().sprm(sprmCFItalicBi).u8(1), [](auto& s) { return s.chp.fItalicBi; }, 1, 0,
       Chp2ItalicBi},
      {"script hint", List().sprm(sprmCIdctHint).u8(2), [](auto& s) { return s.chp.idctHint; }, 2, ChpScriptHint, 0},
      {"highlight", List().sprm(sprmCHighlight).u8(7), [](auto& s) { return s.chp.icoHighlight; }, 7, ChpHighlight, 0},
      {"colour index", List().sprm(sprmCIco).u8(6), [](auto& s) { return s.chp.ico; }, 6, ChpColor, 0},
      {"position from a byte", List().sprm(sprmCHpsPosAdj).u8(6), [](auto& s) { return s.chp.hpsPos; }, 6, ChpPosition,
       0},
      {"superscript", List().sprm(sprmCIss).u8(1), [](auto& s) { return s.chp.iss; }, 1, ChpSuperSub, 0},
      {"double strike", List().sprm(sprmCFDStrike).u8(1), [](auto& s) { return s.chp.fDStrike; }, 1, ChpDStrike, 0},
      {"lowered", List().sprm(sprmCHpsPos).u16(0xFFFA), [](auto& s) { return s.chp.hpsPos; }, -6, ChpPosition, 0},
      {"kerning", List().sprm(sprmCHpsKern).u16(24), [](auto& s) { return s.chp.hpsKern; }, 24, ChpKerning, 0},
      {"language", List().sprm(sprmCRgLid0_80).u16(0x0407), [](auto& s) { return s.chp.lid; }, 0x0407, ChpLanguage, 0},
      {"East Asian language", List().sprm(sprmCRgLid1_80).u16(0x0411), [](auto& s) { return s.chp.lidFE; }, 0x0411,
       ChpLanguageFE, 0},
      {"font", List().sprm(sprmCFtcDefault).u16(3), [](auto& s) { return s.chp.ftc; }, 3, ChpFont, 0},
      {"the older language sprm sets both bits", List().sprm(sprmCLid).u16(0x0409),
       [](auto& s) { return s.chp.lid * 0x10000 + s.chp.lidFE; }, 0x04090000, ChpLanguage | ChpLanguageFE, 0},
      {"size", List().sprm(sprmCHps).u16(24), [](auto& s) { return s.chp.hps; }, 24, ChpSize, 0},
      {"ASCII font", List().sprm(sprmCRgFtc0).u16(4), [](auto& s) { return s.chp.ftcAscii; }, 4, ChpFontAscii, 0},
      {"East Asian font", List().sprm(sprmCRgFtc1).u16(5), [](auto& s) { return s.chp.ftcFE; }, 5, ChpFontFE, 0},
      {"other font", List().sprm(sprmCRgFtc2).u16(6), [](auto& s) { return s.chp.ftcOther; }, 6, ChpFontOther, 0},
      {"complex-script font", List().sprm(sprmCFtcBi).u16(7), [](auto& s) { return s.chp.ftcBi; }, 7, 0, Chp2FontBi},
      {"complex-script colour keeps a byte", List().sprm(sprmCIcoBi).u16(0x0106), [](auto& s) { return s.chp.icoBi; },
       6, 0, Chp2ColorBi},
      {"complex-script size", List().sprm(sprmCHpsBi).u16(28), [](auto& s) { return s.chp.hpsBi; }, 28, 0, Chp2SizeBi},
      {"border", List().sprm(sprmCBrc80).u32(0x00060108), [](auto& s) { return s.chp.brc; }, 0x00060108, 0, Chp2Border},
      {"colour loses its top byte", List().sprm(sprmCCv).u32(0xFF336699), [](auto& s) { return s.chp.cv; }, 0x00336699,
       0, Chp2ColorRgb},
      {"spacing", List().sprm(sprmCDxaSpace).u16(0xFFEC), [](auto& s) { return s.chp.dxaSpace; }, -20, ChpSpacing, 0},
      {"field-vanish keeps the reader's bits", List().sprm(sprmCFFldVanish).u8(1), [](auto& s) { return s.chp.grfFld; },
       0x7, 0, 0},
      {"hyphenation rule", List().sprm(sprmCYsri).u16(0x0105), [](auto& s) { return s.chp.ysri; }, 0x0105,
       ChpHyphenRule, 0},
      {"no hyphenation rule sends nothing", List().sprm(sprmCYsri).u16(0), [](auto& s) { return s.chp.ysri; }, 0, 0, 0},
      {"symbol", List().sprm(sprmCSymbol).u32(0xF04A0002),
       [](auto& s) { return int64_t{s.chp.fSpec} << 32 | int64_t{s.chp.xchSym} << 16 | s.chp.ftcSym; }, 0x1F04A0002, 0,
       0},
      {"the whole run's style", List().sprm(sprmCIstd).u16(15), [](auto& s) { return s.chp.istd; }, 15, ChpStyle, 0},
      {"a run style past the stylesheet", List().sprm(sprmCIstd).u16(SprmInstance::kStyles),
       [](auto& s) { return s.chp.istd; }, 2, 0, 0},
      {"plain text takes the paragraph's style", List().sprm(sprmCPlain).u8(0), [](auto& s) { return s.chp.istd; }, 9,
       ChpStyle, 0},
      {"a permuted run style", List().sprm(sprmCIstdPermute).counted(SprmList().u16(0).u16(1).u16(5).u16(4).u16(17)),
       [](auto& s) { return s.chp.istd; }, 17, ChpStyle, 0},
      {"a size of its own form", List().sprm(sprmCHpsNew50).counted(SprmList().u16(36)),
       [](auto& s) { return s.chp.hps; }, 36, ChpSize, 0},
      {"size and position: a 0 size stays", List().sprm(sprmCSizePos).u8(0).u8(0).u8(6),
       [](auto& s) { return s.chp.hps * 0x10000 + s.chp.hpsPos; }, 22 * 0x10000 + 6, ChpPosition, 0},
      {"size and position: a 0 position stays", List().sprm(sprmCSizePos).u8(30).u8(0).u8(0),
       [](auto& s) { return s.chp.hps * 0x10000 + s.chp.hpsPos; }, 30 * 0x10000 + 3, ChpSize, 0},
  };
  for (const StoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    SprmInstance in;
    // The presets differ from zero and from one another, so a value that was left alone can be
    // told from one that was cleared. The style cases depend on them: the permutation covers
    // styles from 1 on, so style 2 takes the second entry, 17; an index past the stylesheet leaves
    // 2 in place; and plain text copies the paragraph's 9.
    in.story.chp.istd = 2;
    in.story.pap.istd = 9;
    in.story.chp.hps = 22;
    // With size 22 and position 3 preset, the combined sprm shows that a 0 operand skips its half:
    // operands 0, 0, 6 give size 22 and position 6, with the position bit alone set.
    in.story.chp.hpsPos = 3;
    // Bits 1 and 2 are already set here, and the field-vanish sprm adds bit 0, which gives 0x7. An
    // implementation that assigned the whole field would give 1.
    in.story.chp.grfFld = 0x6;
    in.Apply(c.list);
    EXPECT_EQ(c.field(in.story), c.expected);
    EXPECT_EQ(in.story.chpChangeMask, c.changed);
    EXPECT_EQ(in.story.chpChangeMask2, c.changed2);
    // Even the sprm that reads the paragraph's style must leave the paragraph itself unmarked.
    EXPECT_EQ(in.story.papChangeMask, 0u);
  }
}

struct UnderlineCase {
  uint8_t kul;
  // This is the value expected in the run after folding, which equals kul for a kind that is not
  // folded.
  uint16_t stored;
};

TEST(CharacterSprms, UnderlinesWithoutACounterpartFoldOntoANearKind) {
  // Several kinds may share one target: 23, 39 and 55 all become 7, while 27 and 43 become 11. The
  // last three cases pass through unchanged, including 200, so a value without a folding rule is
  // stored as given and not replaced by a default.
  const UnderlineCase cases[] = {{20, 4},  {23, 7}, {25, 9},  {26, 10}, {27, 11},  {39, 7},
                                 {43, 11}, {55, 7}, {12, 12}, {1, 1},   {200, 200}};
  for (const UnderlineCase& c : cases) {
    SCOPED_TRACE(c.kul);
    SprmInstance in;
    in.Apply(List().sprm(sprmCKul).u8(c.kul));
    EXPECT_EQ(in.story.chp.kul, c.stored);
    EXPECT_EQ(in.story.chpChangeMask, ChpUnderline);
  }
}

// The result is size + delta + 4, held between 8 and 0x7FFE. From 20, a delta of -20 gives 4,
// which is raised to 8. From 0x7FF0, a delta of 11 gives 0x7FFF, which is lowered to 0x7FFE, but
// 12 gives 0x8000, which is negative as a signed number and so ends at the lower limit. Widening
// the sum before the limits are applied would change that last case.
TEST(CharacterSprms, ASizeIncrementAddsFourMoreHalfPointsWithinTheSizesARunCanHave) {
  struct Case {
    uint16_t size;
    uint16_t delta;
    uint16_t expected;
  };
  // The sum is taken in 16 bits and then as signed, so one past the largest size wraps to the smallest.
  const Case cases[] = {
      {20, 0, 24}, {20, static_cast<uint16_t>(-20), 8}, {20, 6, 30}, {0x7FF0, 11, 0x7FFE}, {0x7FF0, 12, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delta);
    SprmInstance in;
    in.story.chp.hps = c.size;
    in.Apply(List().sprm(sprmCHpsInc1).counted(SprmList().u16(c.delta)));
    EXPECT_EQ(in.story.chp.hps, c.expected);
    EXPECT_EQ(in.story.chpChangeMask, ChpSize);
  }
}

TEST(CharacterSprms, TheDefaultResetSendsTheLowSixteenPropertiesAsDefaults) {
  // The run starts with values that differ from the defaults, so each one checked below has to be
  // written by the reset to pass.
  SprmInstance in;
  in.story.chp.fBold = 1;
  in.story.chp.hps = 40;
  in.story.chp.cv = 0x123456;
  // A bit already waiting in the second mask shows that the reset replaces both masks: this one
  // must end at 0, not keep the colour bit.
  in.story.chpChangeMask2 = Chp2ColorRgb;
  // Italic comes first in the same list, so the reset has to undo what an earlier sprm of its own
  // list stored, as well as what the run held before.
  in.Apply(List().sprm(sprmCFItalic).u8(1).sprm(sprmCDefault).u8(0));
  EXPECT_EQ(in.story.chp.fBold, 0);
  EXPECT_EQ(in.story.chp.fItalic, 0);
  EXPECT_EQ(in.story.chp.hps, 20);
  EXPECT_EQ(in.story.chp.cv, 0u);
  EXPECT_EQ(in.story.chp.charset, CharsetUnicode);
  EXPECT_EQ(in.story.chpChangeMask, 0xFFFFu);
  EXPECT_EQ(in.story.chpChangeMask2, 0u);
}

// Locations come with the run's special-character flag or its object flag, in either order.
struct LocationCase {
  const char* name;
  SprmList list;
  // The two location fields hold the location plus one, so 0x1234 is expected as 0x1235 and 9 as
  // 10. That leaves 0 to mean that no location was assigned.
  uint32_t picLocSpec;
  uint32_t picLocOle;
  uint8_t fSpec;
  // This flag is expected only together with a location: an object flag alone leaves it at 0,
  // whereas the special-character flag is stored with or without one.
  uint8_t fOle2;
};

TEST(CharacterSprms, ARunsPictureOrObjectTakesTheLocationOfItsList) {
  // One location goes to one owner. When both flags are present the object gets it and picLocSpec
  // stays 0, although fSpec is still set. The cases vary the order because the owner must come out
  // the same whether the location precedes the flags or follows them.
  const LocationCase cases[] = {
      {"location, then special character", List().sprm(sprmCPicLocation).u32(0x1234).sprm(sprmCFSpec).u8(1), 0x1235, 0,
       1, 0},
      {"special character, then location", List().sprm(sprmCFSpec).u8(1).sprm(sprmCPicLocation).u32(0x1234), 0x1235, 0,
       1, 0},
      {"a second special-character flag leaves the location",
       List().sprm(sprmCPicLocation).u32(0x1234).sprm(sprmCFSpec).u8(1).sprm(sprmCFSpec).u8(1), 0x1235, 0, 1, 0},
      {"an object takes it before a picture",
       List().sprm(sprmCPicLocation).u32(9).sprm(sprmCFOle2).u8(1).sprm(sprmCFSpec).u8(1), 0, 10, 1, 1},
      {"an object flag before its location",
       List().sprm(sprmCFSpec).u8(1).sprm(sprmCFOle2).u8(1).sprm(sprmCPicLocation).u32(9), 0, 10, 1, 1},
      {"an object flag without a location does nothing", List().sprm(sprmCFOle2).u8(1), 0, 0, 0, 0},
      {"a location without a flag goes nowhere", List().sprm(sprmCPicLocation).u32(9), 0, 0, 0, 0},
  };
  for (const LocationCase& c : cases) {
    SCOPED_TRACE(c.name);
    SprmInstance in;
    in.Apply(c.list);
    EXPECT_EQ(in.story.picLocSpec, c.picLocSpec);
    EXPECT_EQ(in.story.picLocOle, c.picLocOle);
    EXPECT_EQ(in.story.chp.fSpec, c.fSpec);
    EXPECT_EQ(in.story.chp.fOle2, c.fOle2);
  }
}

// The pending location lasts for one Apply call. If it outlived the call, the second list's flag
// would claim 0x1234 and the run would point at a picture named by an unrelated list.
TEST(CharacterSprms, ALocationIsNotHandedFromOneListToTheNext) {
  SprmInstance in;
  in.Apply(List().sprm(sprmCPicLocation).u32(0x1234));
  in.Apply(List().sprm(sprmCFSpec).u8(1));
  EXPECT_EQ(in.story.picLocSpec, 0u);
  EXPECT_EQ(in.story.chp.fSpec, 1);
}

// The majority trial runs on a reset run: size 20, everything else 0.
TEST(CharacterSprms, MajorityHandsBackToTheStyleWhatEqualsTheTrial) {
  // The trial gives bold 1. A run with bold 1 matches it and is handed back to the style, while a
  // run with bold 0 differs and must keep its explicit 0 without a change bit.
  for (const uint8_t bold : {uint8_t{1}, uint8_t{0}}) {
    SCOPED_TRACE(bold);
    SprmInstance in;
    CHP& chp = in.story.chp;
    chp.fBold = bold;
    chp.fItalic = 1;
    chp.hps = 20;
    chp.ftc = 3;
    chp.kul = 1;
    chp.fEmboss = 1;
    chp.cv = 0x123456;
    // A bit set beforehand for a property outside the comparison must survive, which shows that
    // the majority sprm adds to the mask and does not overwrite it.
    in.story.chpChangeMask = ChpEmboss;
    in.Apply(List().sprm(sprmCMajority).counted(SprmList().sprm(sprmCFBold).u8(1).sprm(sprmCFtcDefault).u16(3)));
    EXPECT_EQ(chp.fBold, bold == 1 ? uint8_t{ToggleByteAsStyle} : uint8_t{0});
    EXPECT_EQ(chp.ftc, kValueAsInStyle) << "the operand gave the font too";
    // The trial leaves italic at 0 while the run has 1, so the run's own value stays. The
    // underline below stays for the same reason.
    EXPECT_EQ(chp.fItalic, 1);
    EXPECT_EQ(chp.kul, 1);
    EXPECT_EQ(chp.hps, kValueAsInStyle) << "the run's size is the reset's";
    EXPECT_EQ(chp.fStrike, ToggleByteAsStyle) << "a field the operand does not name counts too";
    EXPECT_EQ(chp.lid, kValueAsInStyle);
    EXPECT_EQ(chp.idctHint, ToggleByteAsStyle);
    EXPECT_EQ(chp.fEmboss, 1) << "not a field the majority compares";
    EXPECT_EQ(chp.cv, 0x123456u);
    EXPECT_EQ(chp.charset, 0u) << "the reset's character set does not stay";
    // These are the compared fields, apart from bold, in which run and trial agree. Italic and
    // underline are absent because they differ, and bold is added below for the pass in which it
    // matches.
    const uint32_t handedBack = ChpStrike | ChpVanish | ChpOutline | ChpShadow | ChpSmallCaps | ChpCaps | ChpBiDi |
                                ChpSpacing | ChpPosition | ChpFont | ChpSuperSub | ChpSize | ChpColor | ChpLanguage |
                                ChpLanguageFE | ChpScriptHint;
    EXPECT_EQ(in.story.chpChangeMask, ChpEmboss | handedBack | (bold == 1 ? uint32_t{ChpBold} : 0u));
    EXPECT_EQ(in.story.chpChangeMask2, 0u);
  }
}

// The operand mixes a paragraph sprm with a character sprm. The trial's character properties are
// discarded after the comparison, so italic does not reach the run, but the paragraph spacing is
// written to the real paragraph with its change bit and is not rolled back.
TEST(CharacterSprms, AMajorityTrialAppliesOtherGroupsForGood) {
  SprmInstance in;
  in.Apply(List().sprm(sprmCMajority50).counted(SprmList().sprm(sprmPDyaAfter).u16(240).sprm(sprmCFItalic).u8(1)));
  EXPECT_EQ(in.story.pap.dyaAfter, 240);
  EXPECT_EQ(in.story.papChangeMask, PapSpaceAfter);
  EXPECT_EQ(in.story.chp.fItalic, 0);
}

TEST(PictureSprms, EachWritesThePictureInformationOnlyWhenPicturesAreSelected) {
  // Every border and crop gets its own value, so a swapped pair of sides shows up. The borders
  // come in the order top, left, bottom, right, but the crops after the two scale factors come as
  // left, top, right, bottom.
  const SprmList list = List()
                            .sprm(sprmPicBrcl)
                            .u8(2)
                            .sprm(sprmPicBrcTop80)
                            .u32(11)
                            .sprm(sprmPicBrcLeft80)
                            .u32(12)
                            .sprm(sprmPicBrcBottom80)
                            .u32(13)
                            .sprm(sprmPicBrcRight80)
                            .u32(14)
                            .sprm(sprmPicScale)
                            .counted(SprmList().u16(500).u16(1500).u16(0xFF9C).u16(10).u16(20).u16(30));
  SprmInstance in;
  in.Apply(list);
  const W97PicInfo& pic = in.story.pic;
  EXPECT_EQ(pic.grfPic, 2);
  EXPECT_EQ(pic.brcTop, 11u);
  EXPECT_EQ(pic.brcLeft, 12u);
  EXPECT_EQ(pic.brcBottom, 13u);
  EXPECT_EQ(pic.brcRight, 14u);
  EXPECT_EQ(pic.mx, 500);
  EXPECT_EQ(pic.my, 1500);
  // The crop operand 0xFF9C is read as a signed 16-bit number, 0xFF9C - 0x10000 = -100, so crops
  // can be negative.
  EXPECT_EQ(pic.dxaCropLeft, -100);
  EXPECT_EQ(pic.dyaCropTop, 10);
  EXPECT_EQ(pic.dxaCropRight, 20);
  EXPECT_EQ(pic.dyaCropBottom, 30);
  // Picture sprms report nothing through the run or paragraph masks; their effect is seen in the
  // picture information alone.
  EXPECT_EQ(in.story.chpChangeMask | in.story.chpChangeMask2 | in.story.papChangeMask, 0u);

  // The same list is applied with every group but the picture one selected. The fields must stay
  // 0, so the group filter has to act before a sprm writes anything.
  SprmInstance unselected;
  unselected.Apply(list, GroupAll & ~uint32_t{GroupPicture});
  EXPECT_EQ(unselected.story.pic.grfPic, 0);
  EXPECT_EQ(unselected.story.pic.mx, 0);
}

}  // namespace
