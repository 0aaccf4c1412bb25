// Borders and shading. A BRC holds the line width in eighths of a point (bits 0 to 7), the border
// type (8 to 15), the colour index (16 to 23) and the spacing from the text in points (24 to 28);
// a SHD80 holds the foreground colour index (bits 0 to 4), the background one (5 to 9) and the
// pattern (10 to 15).
#include "properties/borders.h"

#include "base/host_calls.h"
#include "base/proc.h"
#include "properties/border_styles.h"
#include "properties/colors.h"
#include "properties/shading.h"

namespace {

constexpr uint32_t kBrcWidthMask = 0xFF;
constexpr uint32_t kBrcTypeShift = 8;
constexpr uint32_t kBrcTypeMask = 0xFF;
constexpr uint32_t kBrcIcoShift = 16;
constexpr uint32_t kBrcIcoMask = 0xFF;
constexpr uint32_t kBrcSpaceShift = 24;
constexpr uint32_t kBrcSpaceMask = 0x1F;

// Eighths of a point to twips: 20 twips a point, so 5 / 2 twips an eighth, rounded down.
constexpr uint32_t TwipsOfEighths(uint32_t eighths) { return (eighths * 5) >> 1; }
constexpr uint32_t kTwipsPerPoint = 20;

constexpr uint16_t kShdForeMask = 0x1F;
constexpr uint16_t kShdBackShift = 5;
constexpr uint16_t kShdBackMask = 0x1F;
constexpr uint16_t kShdPatternShift = 10;

}  // namespace

void DefineBorders(uint32_t brc, SOBorder* out, W97Proc*) {
  *out = SOBorder{.style = BorderStyleNone};
  if (brc == kBrcNone) return;
  uint32_t type = (brc >> kBrcTypeShift) & kBrcTypeMask;
  if (type >= brcTypeToHostStyle.size()) type = kBrcTypeSingle;
  uint32_t ico = (brc >> kBrcIcoShift) & kBrcIcoMask;
  if (ico > kIcoLastPalette) ico = kIcoAuto;
  out->width = TwipsOfEighths(brc & kBrcWidthMask) * brcTypeWidthFactor[type];
  out->color = icoColors[ico];
  out->style = brcTypeToHostStyle[type];
  out->spacing = ((brc >> kBrcSpaceShift) & kBrcSpaceMask) * kTwipsPerPoint;
}

SOShadingDesc ShadingOf(uint16_t shd) {
  const ShadingPattern& pattern = shdPatternTable[shd >> kShdPatternShift];
  const uint16_t icoBack = (shd >> kShdBackShift) & kShdBackMask;
  return SOShadingDesc{
      .patternKind = pattern.kind,
      .shade = pattern.shade,
      .foreColor = icoColors[shd & kShdForeMask],
      .backColor = icoColors[icoBack == kIcoAuto ? kIcoWhite : icoBack],
  };
}

void SendParagraphBorders(PAP* pap, W97Proc* proc) {
  SOParaBorders borders{.one = ParaBordersVersion};
  DefineBorders(pap->brcTop, &borders.top, proc);
  DefineBorders(pap->brcLeft, &borders.left, proc);
  DefineBorders(pap->brcBottom, &borders.bottom, proc);
  DefineBorders(pap->brcRight, &borders.right, proc);
  DefineBorders(pap->brcBetween, &borders.between, proc);
  pap->brcTop = pap->brcLeft = pap->brcBottom = pap->brcRight = pap->brcBetween = 0;
  SOSetParaBorders(&borders, proc);
}

void SendParagraphShading(const PAP& pap, W97Proc* proc) {
  const SOShadingDesc shading = ShadingOf(pap.shd);
  SOSetAttribute(AttrShading, ShadingAnnounced, ShadingAnnounced, 0, proc);
  SOSetShading(&shading, proc);
}
