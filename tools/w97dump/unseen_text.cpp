// Hidden text and deleted revisions, resolved through the styles as a host resolves them.
#include "unseen_text.h"

#include <array>
#include <cstddef>

#include "w97filter/callbacks.h"
#include "w97filter/formatting.h"
#include "w97filter/records.h"

namespace {

// The words of SOSetAttribute: the kind, then a, b and c.
constexpr size_t kAttributeKind = 0;
constexpr size_t kAttributeA = 1;
constexpr size_t kAttributeB = 2;
constexpr size_t kAttributeC = 3;
constexpr size_t kAttributeWords = 4;

// The words of SODefDesc that say which style a definition defines.
constexpr size_t kDefinitionId = offsetof(SODefDesc, idDef) / sizeof(uint32_t);
constexpr size_t kDefinitionKind = offsetof(SODefDesc, kind) / sizeof(uint32_t);
constexpr size_t kDefinitionBase = offsetof(SODefDesc, idBase) / sizeof(uint32_t);
constexpr size_t kDefinitionWords = sizeof(SODefDesc) / sizeof(uint32_t);

// The attribute codes of AttrToggle and AttrAsInStyle that leave text unseen.
struct UnseenAttribute {
  uint32_t code;
  UnseenBy bit;
};
constexpr std::array<UnseenAttribute, 2> kUnseenAttributes = {{
    {CharHidden, UnseenHidden},
    {CharRevisionDeleted, UnseenDeleted},
}};

uint8_t UnseenBit(uint32_t code) {
  for (const UnseenAttribute& attribute : kUnseenAttributes) {
    if (attribute.code == code) return attribute.bit;
  }
  return 0;
}

// A toggle of the text: on or off, or the value its style gives it, or the opposite of that.
void SetToggle(uint8_t bit, uint32_t value, uint8_t styled, RunToggles* run) {
  if (bit == 0) return;
  bool on = false;
  switch (value) {
    case ToggleOn: on = true; break;
    case ToggleAsInStyle: on = (styled & bit) != 0; break;
    case ToggleOppositeOfStyle: on = (styled & bit) == 0; break;
    default: break;
  }
  run->on = static_cast<uint8_t>(on ? run->on | bit : run->on & ~bit);
}

// The unseen attributes that the named style gives the run: a character style over the run's
// paragraph style, a paragraph style alone.
uint8_t StyleValue(uint32_t istd, const StyleToggles& styles, const RunToggles& run) {
  if (styles.IsCharacterStyle(istd)) return styles.Resolve(run.paragraphStyle, istd);
  return styles.Resolve(istd, kNoStyle);
}

// A style applied to the run sets every attribute to the style's value.
void Restyle(uint32_t paragraphStyle, uint32_t characterStyle, const StyleToggles& styles, RunToggles* run) {
  run->paragraphStyle = paragraphStyle;
  run->characterStyle = characterStyle;
  run->styled = styles.Resolve(paragraphStyle, characterStyle);
  run->on = run->styled;
}

// AttrApplyStyle names a paragraph style, a character style, or a list (which leaves the run as
// it is).
void ApplyStyle(uint32_t istd, const StyleToggles& styles, RunToggles* run) {
  if (istd >= kNoStyle) return;
  if (styles.IsCharacterStyle(istd)) {
    Restyle(run->paragraphStyle, istd, styles, run);
  } else {
    Restyle(istd, kNoStyle, styles, run);
  }
}

}  // namespace

void StyleToggles::BeginDefinition(std::span<const uint32_t> descriptor) {
  defining_ = kNoStyle;
  if (descriptor.size() < kDefinitionWords) return;
  const uint32_t istd = descriptor[kDefinitionId];
  const uint32_t kind = descriptor[kDefinitionKind];
  const uint32_t base = descriptor[kDefinitionBase];
  if (istd >= kNoStyle || (kind != DefinitionParagraphStyle && kind != DefinitionCharacterStyle)) return;
  if (istd >= styles_.size()) styles_.resize(istd + 1);
  styles_[istd] =
      Style{.defined = true, .character = kind == DefinitionCharacterStyle, .base = base < kNoStyle ? base : kNoStyle};
  defining_ = istd;
}

// A style based on one not yet defined, or on itself, starts from its chain's root.
void StyleToggles::EndDefinition() {
  if (!defining()) return;
  Style& style = styles_[defining_];
  style.resolved = ResolvedOf(style.base).Then(style.own);
  defining_ = kNoStyle;
}

// Inside a definition a toggle is on or off, as in the base, or the opposite of the base.
void StyleToggles::TakeAttribute(std::span<const uint32_t> args) {
  if (!defining() || args.size() < kAttributeWords) return;
  uint32_t value = 0;
  if (args[kAttributeKind] == AttrToggle) {
    value = args[kAttributeB];
  } else if (args[kAttributeKind] == AttrAsInStyle) {
    value = args[kAttributeC];
  } else {
    return;
  }
  const uint8_t bit = UnseenBit(args[kAttributeA]);
  if (bit == 0) return;
  Toggles& own = styles_[defining_].own;
  const auto clear = static_cast<uint8_t>(~bit);
  own.set &= clear;
  own.on &= clear;
  own.flipped &= clear;
  switch (value) {
    case ToggleOn:
      own.set |= bit;
      own.on |= bit;
      break;
    case ToggleOff: own.set |= bit; break;
    case ToggleOppositeOfStyle: own.flipped |= bit; break;
    default: break;
  }
}

bool StyleToggles::IsCharacterStyle(uint32_t istd) const {
  const Style* style = Find(istd);
  return style != nullptr && style->character;
}

uint8_t StyleToggles::Resolve(uint32_t paragraphStyle, uint32_t characterStyle) const {
  const uint8_t paragraph = ResolvedOf(paragraphStyle).Apply(0);
  if (characterStyle == kNoStyle) return paragraph;
  return ResolvedOf(characterStyle).Apply(paragraph);
}

const StyleToggles::Style* StyleToggles::Find(uint32_t istd) const {
  if (istd >= styles_.size() || !styles_[istd].defined) return nullptr;
  return &styles_[istd];
}

StyleToggles::Toggles StyleToggles::ResolvedOf(uint32_t istd) const {
  const Style* style = Find(istd);
  return style != nullptr ? style->resolved : Toggles{};
}

uint8_t StyleToggles::Toggles::Apply(uint8_t base) const {
  return static_cast<uint8_t>(((base ^ flipped) & ~set) | on);
}

// A bit that the next toggles set is theirs; one that only these set is theirs, turned round when
// the next toggles turn it; one that neither sets is turned round when either turns it.
StyleToggles::Toggles StyleToggles::Toggles::Then(const Toggles& next) const {
  const auto onlyThese = static_cast<uint8_t>(set & ~next.set);
  const auto bothSet = static_cast<uint8_t>(set | next.set);
  return Toggles{.set = bothSet,
                 .on = static_cast<uint8_t>((next.on & next.set) | ((on ^ next.flipped) & onlyThese)),
                 .flipped = static_cast<uint8_t>((flipped ^ next.flipped) & ~bothSet)};
}

void TakeRunAttribute(std::span<const uint32_t> args, const StyleToggles& styles, RunToggles* run) {
  if (args.size() < kAttributeWords) return;
  switch (args[kAttributeKind]) {
    case AttrApplyStyle: ApplyStyle(args[kAttributeB], styles, run); break;
    case AttrAsInStyle:
      if (args[kAttributeA] == CharParagraphStyle) {
        Restyle(args[kAttributeB], kNoStyle, styles, run);
      } else {
        const uint8_t styled = StyleValue(args[kAttributeB], styles, *run);
        SetToggle(UnseenBit(args[kAttributeA]), args[kAttributeC], styled, run);
      }
      break;
    case AttrToggle: SetToggle(UnseenBit(args[kAttributeA]), args[kAttributeB], run->styled, run); break;
    default: break;
  }
}
