// The graphic record of a picture or an embedded object. Its size is the picture's own, its crops
// what is taken off each side, and its shown size what the text makes room for. A picture header
// gives crops in twips; a picture of the drawing layer gives them as fractions of the picture and
// its size as what is left after cropping, so the picture's own size is found by dividing.
// Every product and quotient is taken in 64 bits, because sizes, scales and crops all come from
// the document.
#include "objects/graphic.h"

#include <cstdint>

#include "base/host_calls.h"
#include "base/proc.h"
#include "base/story.h"
#include "objects/drawing_records.h"
#include "properties/borders.h"

namespace {

constexpr int64_t kFractionOne = 65536;
constexpr uint32_t kFractionShift = 16;
constexpr uint32_t kFractionMask = 0xFFFF;
// Scales are thousandths; a drawing picture scaled beyond this is shown at its goal size.
constexpr int64_t kScaleOne = 1000;
constexpr uint16_t kDrawingScaleLimit = 3000;
constexpr uint32_t kFillSolid = 0;

int64_t UnitsOf(const W97Fraction& f) { return f.sign * (int64_t{f.whole} * kFractionOne + f.frac); }

W97Fraction FractionOfUnits(int64_t units) {
  const uint64_t magnitude = units < 0 ? 0 - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
  return W97Fraction{.whole = static_cast<uint32_t>(magnitude >> kFractionShift),
                     .frac = static_cast<uint32_t>(magnitude & kFractionMask),
                     .sign = static_cast<int16_t>(units < 0 ? -1 : 1)};
}

int32_t Saturated(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

int32_t Scaled(int64_t size, uint16_t scale) { return Saturated(size * scale / kScaleOne); }

// The picture's own size, of which crops a and b (fractions of it) leave goal; goal itself when
// the crops leave nothing or when there are none.
int32_t UncroppedSize(uint16_t goal, const W97Fraction& a, const W97Fraction& b, bool* fLeavesNothing) {
  const W97Fraction sum = SumOfFractions(&a, &b);
  const int64_t left = kFractionOne - UnitsOf(sum);
  *fLeavesNothing = left <= 0;
  if (*fLeavesNothing || left == kFractionOne) return goal;
  return Saturated(int64_t{goal} * kFractionOne / left);
}

void ApplyDrawingCrops(const W97PicInfo& pic, SOGraphicDesc* record) {
  const W97Fraction left = Convert16Dot16ToScaleFraction(static_cast<int32_t>(pic.cropFromLeft));
  const W97Fraction right = Convert16Dot16ToScaleFraction(static_cast<int32_t>(pic.cropFromRight));
  const W97Fraction top = Convert16Dot16ToScaleFraction(static_cast<int32_t>(pic.cropFromTop));
  const W97Fraction bottom = Convert16Dot16ToScaleFraction(static_cast<int32_t>(pic.cropFromBottom));
  bool fNoWidth = false;
  bool fNoHeight = false;
  const int32_t width = UncroppedSize(pic.dxaGoal, left, right, &fNoWidth);
  const int32_t height = UncroppedSize(pic.dyaGoal, top, bottom, &fNoHeight);
  // Crops that leave nothing of an axis are not applied to it.
  if (!fNoWidth) {
    record->dxaCropLeft = ScaleByFraction(&left, width);
    record->dxaCropRight = ScaleByFraction(&right, width);
  }
  if (!fNoHeight) {
    record->dyaCropTop = ScaleByFraction(&top, height);
    record->dyaCropBottom = ScaleByFraction(&bottom, height);
  }
  record->dxaWidth = static_cast<uint32_t>(width);
  record->dyaHeight = static_cast<uint32_t>(height);
  record->dxaShown = pic.mx > kDrawingScaleLimit ? pic.dxaGoal : Scaled(pic.dxaGoal, pic.mx);
  record->dyaShown = pic.my > kDrawingScaleLimit ? pic.dyaGoal : Scaled(pic.dyaGoal, pic.my);
}

// The size shown of one axis of size with crops first and last taken off, scaled; crops that
// leave nothing are dropped and the whole axis is shown.
int32_t ShownAfterCrops(uint32_t size, int32_t* first, int32_t* last, uint16_t scale) {
  const int64_t left = int64_t{size} - *first - *last;
  if (left <= 0 && (*first != 0 || *last != 0)) {
    *first = 0;
    *last = 0;
    return Scaled(size, scale);
  }
  return Scaled(left, scale);
}

void ApplyPictureCrops(const W97PicInfo& pic, SOGraphicDesc* record) {
  record->dyaCropTop = pic.dyaCropTop;
  record->dxaCropLeft = pic.dxaCropLeft;
  record->dyaCropBottom = pic.dyaCropBottom;
  record->dxaCropRight = pic.dxaCropRight;
  record->dyaShown = ShownAfterCrops(record->dyaHeight, &record->dyaCropTop, &record->dyaCropBottom, pic.my);
  record->dxaShown = ShownAfterCrops(record->dxaWidth, &record->dxaCropLeft, &record->dxaCropRight, pic.mx);
}

void ApplyFill(const W97PicInfo& pic, SOGraphicDesc* record) {
  record->reserved1[1] = 0;
  record->cvFill = 0;
  record->reserved2 = 0;
  if (pic.fFillColor == 0 || pic.fFillType == 0 || pic.fillType != kFillSolid) return;
  if (!IsDrawingColorValue(pic.fillColor)) return;
  record->cvFill = pic.fillColor & kDrawingColorValue;
  record->grf |= GraphicSolidFill;
}

void ApplyBorders(const W97PicInfo& pic, SOGraphicDesc* record, W97Proc* proc) {
  DefineBorders(pic.brcTop, &record->brcTop, proc);
  DefineBorders(pic.brcLeft, &record->brcLeft, proc);
  DefineBorders(pic.brcBottom, &record->brcBottom, proc);
  DefineBorders(pic.brcRight, &record->brcRight, proc);
}

}  // namespace

void PHDescribeEmbeddedObject(SOGraphicDesc* record, uint16_t filterId, W97Proc* proc) {
  const W97PicInfo& pic = proc->doc.pCurStory->pic;
  if (record->wType == GraphicTypeByData && (filterId == FilterIdDib || filterId == FilterIdSupport)) {
    record->wType = filterId;
  }
  record->grf |= GraphicPlaced;
  record->dyaHeight = pic.dyaGoal;
  record->dxaWidth = pic.dxaGoal;
  record->grf2 = pic.dyaGoal == 0 || pic.dxaGoal == 0 ? Graphic2SizeMissing : 0;
  if (filterId == FilterIdSupport) record->grf2 |= Graphic2SupportFilter;
  if (pic.fDrawingCrop != 0) {
    ApplyDrawingCrops(pic, record);
  } else {
    ApplyPictureCrops(pic, record);
  }
  ApplyFill(pic, record);
  record->grf2 |= Graphic2Always;
  ApplyBorders(pic, record, proc);
  SOPutGraphic(record, proc);
}

W97Fraction Convert16Dot16ToScaleFraction(int32_t v) {
  const auto bits = static_cast<uint32_t>(v);
  const int32_t whole = v >> kFractionShift;  // arithmetic: the integer part rounded down
  const uint32_t frac = bits & kFractionMask;
  if (whole < 0) {
    return W97Fraction{
        .whole = static_cast<uint32_t>(-(whole + 1)), .frac = static_cast<uint32_t>(kFractionOne) - frac, .sign = -1};
  }
  return W97Fraction{.whole = static_cast<uint32_t>(whole), .frac = frac, .sign = 1};
}

int32_t ScaleByFraction(const W97Fraction* f, int32_t v) {
  const int64_t whole = int64_t{v} * f->whole;
  const int64_t part = int64_t{v} * f->frac / kFractionOne;
  return Saturated(f->sign * (whole + part));
}

W97Fraction SumOfFractions(const W97Fraction* a, const W97Fraction* b) {
  return FractionOfUnits(UnitsOf(*a) + UnitsOf(*b));
}

W97Fraction DifferenceOfFractions(const W97Fraction* a, const W97Fraction* b) {
  const W97Fraction negated{.whole = b->whole, .frac = b->frac, .sign = static_cast<int16_t>(-b->sign)};
  return SumOfFractions(a, &negated);
}
