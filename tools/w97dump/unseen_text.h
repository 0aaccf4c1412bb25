// Which text of a document its reader does not see: text formatted hidden, and deleted revisions.
// Both are character toggles, which the filter sends as differences against a style. Each run
// begins with its style (AttrApplyStyle, or AttrAsInStyle with CharParagraphStyle), which sets
// every character property to the style's value; the toggles that differ follow (AttrToggle, or
// AttrAsInStyle "as in the style" or "opposite of the style"). Styles carry their own toggles inside
// their definition groups and name their base, so a run's value resolves through its character
// style, its paragraph style and their bases, as a host resolves them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The attributes that leave text unseen, as bits of a mask.
enum UnseenBy : uint8_t {
  UnseenHidden = 0x1,
  UnseenDeleted = 0x2,
};

// The style index that names no style: a style definition without a base, or a run before any
// style was applied.
inline constexpr uint32_t kNoStyle = 0xFFFF;

// The styles defined so far, by style index, with what each sets of the unseen attributes. The
// filter sends a style after its base, so a style's chain of bases is resolved once, when its
// definition ends.
class StyleToggles {
 public:
  // A TagDefinition group begins, with its descriptor's words. When it defines a paragraph or a
  // character style, the toggles until EndDefinition are that style's.
  void BeginDefinition(std::span<const uint32_t> descriptor);
  void EndDefinition();
  bool defining() const { return defining_ != kNoStyle; }
  // An SOSetAttribute call inside the style's definition.
  void TakeAttribute(std::span<const uint32_t> args);

  bool IsCharacterStyle(uint32_t istd) const;
  // The unseen attributes that text in the paragraph style with the character style has from its
  // styles alone (kNoStyle: no character style of its own).
  uint8_t Resolve(uint32_t paragraphStyle, uint32_t characterStyle) const;

 private:
  // What a style makes of its base's unseen attributes, as masks of UnseenBy bits: those it sets
  // itself (to on or off), and those it turns to the opposite of the base's value. A bit in
  // neither is the base's.
  struct Toggles {
    uint8_t set = 0;
    uint8_t on = 0;  // of the bits set
    uint8_t flipped = 0;

    uint8_t Apply(uint8_t base) const;
    // These toggles, then the next ones over them.
    Toggles Then(const Toggles& next) const;
  };
  struct Style {
    bool defined = false;
    bool character = false;
    uint32_t base = kNoStyle;
    Toggles own;       // from the style's definition
    Toggles resolved;  // its chain's, from the chain's root: for a paragraph style off, for a
                       // character style the paragraph's value
  };

  const Style* Find(uint32_t istd) const;
  // The resolved toggles of a style; none for no style.
  Toggles ResolvedOf(uint32_t istd) const;

  std::vector<Style> styles_;
  uint32_t defining_ = kNoStyle;
};

// The formatting of one story's current run, as far as it decides what is seen.
struct RunToggles {
  uint32_t paragraphStyle = kNoStyle;
  uint32_t characterStyle = kNoStyle;
  uint8_t styled = 0;  // the unseen attributes that the run's styles give it
  uint8_t on = 0;      // the unseen attributes of the run
};

// Applies an SOSetAttribute call of the text (not of a definition) to the run.
void TakeRunAttribute(std::span<const uint32_t> args, const StyleToggles& styles, RunToggles* run);
