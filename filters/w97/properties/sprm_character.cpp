// The character and picture sprms. Character sprms write the current story's run record and its
// two change masks, which the character output sends; picture sprms write the story's picture
// information and set no change bit. Beyond a plain store: the picture and object location handed
// to its run, the style sprms, the two resets, the underline folding, the size sprms with their
// clamps, and the majority sprms, which hand the run's properties back to the style where they
// equal what the sprm's own list gives a reset run.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/byte_cursor.h"
#include "base/proc.h"
#include "base/property_records.h"
#include "base/story.h"
#include "properties/character_codes.h"
#include "properties/defaults.h"
#include "properties/sprm_codes.h"
#include "properties/sprm_interpreter.h"
#include "properties/sprm_walk.h"

namespace {

constexpr uint32_t kFlagBit = 0x1;
constexpr uint32_t kColorIndexBits = 0xFF;
constexpr uint32_t kRgbBits = 0x00FFFFFF;

// The sprms that store their operand in one field of the run record.
constexpr auto kCharacterStores = std::to_array<PlainStore<CHP>>({
    {sprmCFRMarkDel, Put<&CHP::fRMarkDel>, kWholeOperand, ChpRMarkDel, 0},
    {sprmCFRMark, Put<&CHP::fRMark>, kWholeOperand, ChpRMark, 0},
    {sprmCFData, Put<&CHP::fData>, kWholeOperand, 0, 0},
    {sprmCFBold, Put<&CHP::fBold>, kWholeOperand, ChpBold, 0},
    {sprmCFItalic, Put<&CHP::fItalic>, kWholeOperand, ChpItalic, 0},
    {sprmCFStrike, Put<&CHP::fStrike>, kWholeOperand, ChpStrike, 0},
    {sprmCFOutline, Put<&CHP::fOutline>, kWholeOperand, ChpOutline, 0},
    {sprmCFShadow, Put<&CHP::fShadow>, kWholeOperand, ChpShadow, 0},
    {sprmCFSmallCaps, Put<&CHP::fSmallCaps>, kWholeOperand, ChpSmallCaps, 0},
    {sprmCFCaps, Put<&CHP::fCaps>, kWholeOperand, ChpCaps, 0},
    {sprmCFVanish, Put<&CHP::fVanish>, kWholeOperand, ChpVanish, 0},
    {sprmCFImprint, Put<&CHP::fImprint>, kFlagBit, ChpImprint, 0},
    {sprmCFObj, Put<&CHP::fObj>, kFlagBit, 0, 0},
    {sprmCFEmboss, Put<&CHP::fEmboss>, kFlagBit, ChpEmboss, 0},
    {sprmCFBiDi, Put<&CHP::fBiDi>, kWholeOperand, ChpBiDi, 0},
    {sprmCFBoldBi, Put<&CHP::fBoldBi>, kWholeOperand, 0, Chp2BoldBi},
    {sprmCFItalicBi, Put<&CHP::fItalicBi>, kWholeOperand, 0, Chp2ItalicBi},
    {sprmCIdctHint, Put<&CHP::idctHint>, kWholeOperand, ChpScriptHint, 0},
    {sprmCHighlight, Put<&CHP::icoHighlight>, kWholeOperand, ChpHighlight, 0},
    {sprmCIco, Put<&CHP::ico>, kWholeOperand, ChpColor, 0},
    {sprmCHpsPosAdj, Put<&CHP::hpsPos>, kWholeOperand, ChpPosition, 0},
    {sprmCIss, Put<&CHP::iss>, kWholeOperand, ChpSuperSub, 0},
    {sprmCFDStrike, Put<&CHP::fDStrike>, kWholeOperand, ChpDStrike, 0},
    {sprmCHpsPos, Put<&CHP::hpsPos>, kWholeOperand, ChpPosition, 0},
    {sprmCHpsKern, Put<&CHP::hpsKern>, kWholeOperand, ChpKerning, 0},
    {sprmCRgLid0_80, Put<&CHP::lid>, kWholeOperand, ChpLanguage, 0},
    {sprmCRgLid1_80, Put<&CHP::lidFE>, kWholeOperand, ChpLanguageFE, 0},
    {sprmCFtcDefault, Put<&CHP::ftc>, kWholeOperand, ChpFont, 0},
    // Both language bits, though only the first language changes: hosts expect the pair.
    {sprmCLid, Put<&CHP::lid>, kWholeOperand, ChpLanguage | ChpLanguageFE, 0},
    {sprmCHps, Put<&CHP::hps>, kWholeOperand, ChpSize, 0},
    {sprmCRgFtc0, Put<&CHP::ftcAscii>, kWholeOperand, ChpFontAscii, 0},
    {sprmCRgFtc1, Put<&CHP::ftcFE>, kWholeOperand, ChpFontFE, 0},
    {sprmCRgFtc2, Put<&CHP::ftcOther>, kWholeOperand, ChpFontOther, 0},
    {sprmCFtcBi, Put<&CHP::ftcBi>, kWholeOperand, 0, Chp2FontBi},
    {sprmCIcoBi, Put<&CHP::icoBi>, kColorIndexBits, 0, Chp2ColorBi},
    {sprmCHpsBi, Put<&CHP::hpsBi>, kWholeOperand, 0, Chp2SizeBi},
    {sprmCBrc80, Put<&CHP::brc>, kWholeOperand, 0, Chp2Border},
    {sprmCCv, Put<&CHP::cv>, kRgbBits, 0, Chp2ColorRgb},
    {sprmCDxaSpace, Put<&CHP::dxaSpace>, kWholeOperand, ChpSpacing, 0},
});

// Underline kinds that the host has no counterpart for become a near kind (heavy and long-dash
// forms their plain form).
struct UnderlineFold {
  uint8_t kul;
  uint8_t folded;
};
constexpr auto kUnderlineFolds = std::to_array<UnderlineFold>({
    {KulDottedHeavy, KulDotted},
    {KulDashHeavy, KulDash},
    {KulDotDashHeavy, KulDotDash},
    {KulDotDotDashHeavy, KulDotDotDash},
    {KulWaveHeavy, KulWave},
    {KulDashLong, KulDash},
    {KulWaveDouble, KulWave},
    {KulDashLongHeavy, KulDash},
});

void ApplyUnderline(W97Story& story, uint8_t kul) {
  uint8_t folded = kul;
  for (const UnderlineFold& fold : kUnderlineFolds) {
    if (fold.kul == kul) folded = fold.folded;
  }
  story.chp.kul = folded;
  story.chpChangeMask |= ChpUnderline;
}

void ApplyStyle(W97Story& story, uint16_t istd, W97Proc* proc) {
  if (!IsStyleIndex(istd, proc)) return;
  story.chp.istd = istd;
  story.chpChangeMask |= ChpStyle;
}

void ApplyStylePermutation(W97Story& story, std::span<const uint8_t> operand) {
  uint16_t istd = 0;
  if (!PermutedStyle(operand, story.chp.istd, &istd)) return;
  story.chp.istd = istd;
  story.chpChangeMask |= ChpStyle;
}

// A reset run sends the sixteen properties of the mask's low half with their default values.
constexpr uint32_t kLowHalfProperties = 0xFFFF;

void ResetToDefault(W97Story& story, W97Proc* proc) {
  chp_init(&story, proc);
  story.chpChangeMask |= kLowHalfProperties;
}

void ApplyPlain(W97Story& story) {
  story.chp.istd = story.pap.istd;
  story.chpChangeMask |= ChpStyle;
}

// The other bits of the field word belong to the field machinery.
void ApplyFieldVanish(W97Story& story, uint16_t operand) {
  story.chp.grfFld = static_cast<uint8_t>((story.chp.grfFld & ~uint32_t{GrfFldVanish}) | (operand & GrfFldVanish));
}

// The hyphenation rule is sent only when there is one.
void ApplyHyphenationRule(W97Story& story, uint16_t operand) {
  story.chp.ysri = operand;
  if (operand != 0) story.chpChangeMask |= ChpHyphenRule;
}

void ApplySymbol(W97Story& story, uint32_t operand) {
  story.chp.fSpec = 1;
  story.chp.ftcSym = static_cast<uint16_t>(operand & 0xFFFF);
  story.chp.xchSym = static_cast<uint16_t>(operand >> 16);
}

void ApplySize(W97Story& story, std::span<const uint8_t> bytes) {
  const auto operand = FixedOperand<2>(bytes);
  story.chp.hps = ByteCursor{operand}.u16();
  story.chpChangeMask |= ChpSize;
}

// The size grows by the operand and 4 more half-points, within the sizes a run can have.
constexpr int32_t kSizeIncrementBias = 4;
constexpr int16_t kSmallestSize = 8;
constexpr int16_t kLargestSize = 0x7FFE;

void IncrementSize(W97Story& story, std::span<const uint8_t> bytes) {
  const auto operand = FixedOperand<2>(bytes);
  const int16_t delta = ByteCursor{operand}.s16();
  const auto grown = static_cast<int16_t>(static_cast<uint16_t>(story.chp.hps + delta + kSizeIncrementBias));
  story.chp.hps = static_cast<uint16_t>(grown < kSmallestSize  ? kSmallestSize
                                        : grown > kLargestSize ? kLargestSize
                                                               : grown);
  story.chpChangeMask |= ChpSize;
}

// Byte 0 a new size, byte 2 a new position; 0 leaves either as it is.
void ApplySizeAndPosition(W97Story& story, std::span<const uint8_t> bytes) {
  const auto operand = FixedOperand<3>(bytes);
  if (operand[0] != 0) {
    story.chp.hps = operand[0];
    story.chpChangeMask |= ChpSize;
  }
  if (operand[2] != 0) {
    story.chp.hpsPos = operand[2];
    story.chpChangeMask |= ChpPosition;
  }
}

// The fields that a majority sprm hands back to the style, in the order it compares them, with
// the marker that means "as in the style" and the change bit.
using HandBack = bool (*)(CHP& run, const CHP& trial);

template <auto Member, uint16_t kMarker>
bool HandBackIfEqual(CHP& run, const CHP& trial) {
  if (run.*Member != trial.*Member) return false;
  run.*Member = static_cast<typename MemberOf<decltype(Member)>::FieldType>(kMarker);
  return true;
}

struct MajorityField {
  HandBack handBack;
  uint32_t changed;
};

constexpr auto kMajorityFields = std::to_array<MajorityField>({
    {HandBackIfEqual<&CHP::fBold, ToggleByteAsStyle>, ChpBold},
    {HandBackIfEqual<&CHP::fItalic, ToggleByteAsStyle>, ChpItalic},
    {HandBackIfEqual<&CHP::fStrike, ToggleByteAsStyle>, ChpStrike},
    {HandBackIfEqual<&CHP::fVanish, ToggleByteAsStyle>, ChpVanish},
    {HandBackIfEqual<&CHP::fOutline, ToggleByteAsStyle>, ChpOutline},
    {HandBackIfEqual<&CHP::fShadow, ToggleByteAsStyle>, ChpShadow},
    {HandBackIfEqual<&CHP::fSmallCaps, ToggleByteAsStyle>, ChpSmallCaps},
    {HandBackIfEqual<&CHP::fCaps, ToggleByteAsStyle>, ChpCaps},
    {HandBackIfEqual<&CHP::fBiDi, ToggleByteAsStyle>, ChpBiDi},
    {HandBackIfEqual<&CHP::dxaSpace, kValueAsInStyle>, ChpSpacing},
    {HandBackIfEqual<&CHP::hpsPos, kValueAsInStyle>, ChpPosition},
    {HandBackIfEqual<&CHP::ftc, kValueAsInStyle>, ChpFont},
    {HandBackIfEqual<&CHP::iss, kValueAsInStyle>, ChpSuperSub},
    {HandBackIfEqual<&CHP::hps, kValueAsInStyle>, ChpSize},
    {HandBackIfEqual<&CHP::kul, kValueAsInStyle>, ChpUnderline},
    {HandBackIfEqual<&CHP::ico, kValueAsInStyle>, ChpColor},
    {HandBackIfEqual<&CHP::lid, kValueAsInStyle>, ChpLanguage},
    {HandBackIfEqual<&CHP::lidFE, kValueAsInStyle>, ChpLanguageFE},
    {HandBackIfEqual<&CHP::idctHint, ToggleByteAsStyle>, ChpScriptHint},
});

// The operand's list is tried on a reset run; every property of the run that comes out the same
// is handed back to the style. Only the run record and its masks are restored after the trial:
// other groups' sprms in the operand apply for good.
void ApplyMajority(SprmWalk* walk, W97Proc* proc) {
  if (!CanNestList(walk)) return;
  W97Story& story = *walk->story;
  const CHP run = story.chp;
  const uint32_t changed = story.chpChangeMask;
  const uint32_t changed2 = story.chpChangeMask2;
  chp_init(&story, proc);
  WalkList(GroupAll, walk->bytes, 0, walk->nesting + 1, proc);
  const CHP trial = story.chp;
  story.chp = run;
  story.chpChangeMask = changed;
  story.chpChangeMask2 = changed2;
  for (const MajorityField& field : kMajorityFields) {
    if (field.handBack(story.chp, trial)) story.chpChangeMask |= field.changed;
  }
}

// A sprm that stores its operand in one field of the picture information.
struct PictureStore {
  uint16_t sprm;
  FieldStore<W97PicInfo> put;
};

constexpr auto kPictureStores = std::to_array<PictureStore>({
    {sprmPicBrcl, Put<&W97PicInfo::grfPic>},
    {sprmPicBrcTop80, Put<&W97PicInfo::brcTop>},
    {sprmPicBrcLeft80, Put<&W97PicInfo::brcLeft>},
    {sprmPicBrcBottom80, Put<&W97PicInfo::brcBottom>},
    {sprmPicBrcRight80, Put<&W97PicInfo::brcRight>},
});

// The scale in thousandths, then the crops from left, top, right and bottom: six 16-bit words.
constexpr size_t kPictureScaleBytes = 12;

void ApplyPictureScale(W97PicInfo& pic, std::span<const uint8_t> bytes) {
  const auto operand = FixedOperand<kPictureScaleBytes>(bytes);
  ByteCursor in{operand};
  pic.mx = in.u16();
  pic.my = in.u16();
  pic.dxaCropLeft = in.s16();
  pic.dyaCropTop = in.s16();
  pic.dxaCropRight = in.s16();
  pic.dyaCropBottom = in.s16();
}

}  // namespace

void ApplyCharacterSprm(SprmWalk* walk, W97Proc* proc) {
  W97Story& story = *walk->story;
  if (ApplyPlainStore<kCharacterStores>(walk, story.chp, &story.chpChangeMask, &story.chpChangeMask2)) return;
  const uint16_t operand = walk->operand;
  switch (walk->sprm) {
    case sprmCPicLocation: walk->picture.location = walk->longOperand + 1; break;
    case sprmCFSpec:
      story.chp.fSpec = operand & kFlagBit;
      walk->picture.fSpecSeen = true;
      break;
    case sprmCFOle2:
      walk->picture.fOle2Seen = true;
      walk->picture.fOle2 = static_cast<uint8_t>(operand);
      break;
    case sprmCFFldVanish: ApplyFieldVanish(story, operand); break;
    case sprmCDefault: ResetToDefault(story, proc); break;
    case sprmCPlain: ApplyPlain(story); break;
    case sprmCKul: ApplyUnderline(story, static_cast<uint8_t>(operand)); break;
    case sprmCYsri: ApplyHyphenationRule(story, operand); break;
    case sprmCIstd: ApplyStyle(story, operand, proc); break;
    case sprmCSymbol: ApplySymbol(story, walk->longOperand); break;
    case sprmCIstdPermute: ApplyStylePermutation(story, walk->bytes); break;
    case sprmCMajority:
    case sprmCMajority50: ApplyMajority(walk, proc); break;
    case sprmCHpsNew50: ApplySize(story, walk->bytes); break;
    case sprmCHpsInc1: IncrementSize(story, walk->bytes); break;
    case sprmCSizePos: ApplySizeAndPosition(story, walk->bytes); break;
    case sprmCChs:  // the character set comes from the run's fonts
    default: break;
  }
}

void ClaimPictureLocation(const SprmWalk* walk, W97Proc*) {
  const PictureClaim& claim = walk->picture;
  if (claim.location == 0) return;
  W97Story& story = *walk->story;
  if (claim.fOle2Seen) {
    story.chp.fOle2 = claim.fOle2;
    story.picLocOle = claim.location;
  } else if (claim.fSpecSeen) {
    story.picLocSpec = claim.location;
  }
}

void ApplyPictureSprm(SprmWalk* walk, W97Proc*) {
  W97PicInfo& pic = walk->story->pic;
  if (const PictureStore* store = FindSprm<kPictureStores>(walk->sprm)) {
    store->put(pic, OperandValue(walk));
    return;
  }
  if (walk->sprm == sprmPicScale) ApplyPictureScale(pic, walk->bytes);
}
