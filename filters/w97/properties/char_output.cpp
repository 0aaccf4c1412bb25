// The character emitter. A run's formatting goes to the host as changes: the run's character
// style (or the statement that it has the paragraph's style), then each property whose change bit
// is set, in one fixed order on which hosts rely, each as its value or, where the interpreter
// left the style's marker in the field, as taken from the style.
#include "properties/char_output.h"

#include <array>

#include "base/host_calls.h"
#include "base/proc.h"
#include "base/story.h"
#include "properties/character_codes.h"
#include "properties/colors.h"
#include "properties/languages.h"

namespace {

// The change masks of the run being sent; each step takes its bit out.
struct Changes {
  uint32_t mask;
  uint32_t mask2;

  bool Take(uint32_t bit) {
    const bool set = (mask & bit) != 0;
    mask &= ~bit;
    return set;
  }
  bool Take2(uint32_t bit) {
    const bool set = (mask2 & bit) != 0;
    mask2 &= ~bit;
    return set;
  }
  bool Has(uint32_t bit) const { return (mask & bit) != 0; }
  bool Has2(uint32_t bit) const { return (mask2 & bit) != 0; }
  bool None() const { return mask == 0 && mask2 == 0; }
};

constexpr uint32_t kChp2ComplexScript = Chp2FontBi | Chp2SizeBi | Chp2BoldBi | Chp2ItalicBi | Chp2ColorBi;
constexpr uint32_t kColorRgbMask = 0x00FFFFFF;

// Word's sub- and superscript values of iss.
enum Iss : uint16_t { IssNormal = 0, IssSuperscript = 1, IssSubscript = 2 };

constexpr uint32_t SignExtended(int16_t value) { return static_cast<uint32_t>(int32_t{value}); }
constexpr bool AsInStyle(uint16_t value) { return value == kValueAsInStyle; }
constexpr bool AsInStyle(int16_t value) { return static_cast<uint16_t>(value) == kValueAsInStyle; }

void SendAsInStyle(uint32_t code, const CHP& chp, W97Proc* proc) {
  SOSetAttribute(AttrAsInStyle, code, chp.istd, 0, proc);
}

void SendToggle(uint8_t toggle, uint32_t code, const CHP& chp, W97Proc* proc) {
  if ((toggle & ToggleByteAsStyle) != 0) {
    SOSetAttribute(AttrAsInStyle, code, chp.istd, ToggleValueOf(toggle), proc);
  } else {
    SOSetAttribute(AttrToggle, code, ToggleValueOf(toggle), 0, proc);
  }
}

void SendColorIndex(uint16_t ico, const CHP& chp, W97Proc* proc) {
  if (AsInStyle(ico)) {
    SendAsInStyle(CharColor, chp, proc);
  } else if (ico == kIcoAuto) {
    SOSetTextColor(ColorAutomatic, 0, proc);
  } else {
    SOSetTextColor(ColorGiven, icoColors[ico & kIcoIndexMask], proc);
  }
}

void SendFontSize(uint16_t hps, const CHP& chp, W97Proc* proc) {
  if (AsInStyle(hps)) {
    SendAsInStyle(CharFontSize, chp, proc);
  } else {
    SOSetFontSize(hps, proc);
  }
}

// ---- The style step ----

// The style's index entry, or null for a style the index does not hold.
const W97StdIndex* StyleEntry(uint16_t istd, W97Proc* proc) {
  const DocState& doc = proc->doc;
  if (doc.pStdIndex == nullptr || istd >= doc.cstd) return nullptr;
  return &doc.pStdIndex[istd];
}

bool IsNoteReferenceStyle(uint16_t istd, W97Proc* proc) {
  const W97StdIndex* style = StyleEntry(istd, proc);
  return style != nullptr && (style->grfStyle & (StyleFootnoteReference | StyleEndnoteReference)) != 0;
}

bool InNoteStory(W97Proc* proc) {
  const DocState& doc = proc->doc;
  return doc.pCurStory == doc.pStoryFtn || doc.pCurStory == doc.pStoryEdn;
}

// Runs in a note-reference style outside the notes themselves are counted while no wrapper holds
// them; closing a wrapper there ends one of them.
void CountNoteRefRunClosed(W97Proc* proc) {
  uint16_t& runs = proc->resume.cNoteRefRuns;
  if (!InNoteStory(proc) && runs > 0) --runs;
}

void CloseNoteReferenceWrapper(W97Proc* proc) {
  uint8_t& state = proc->doc.grfNoteRef;
  if ((state & NoteRefFootnoteOpen) != 0) {
    SOEndTag(TagFootnoteRef, TagInnermost, proc);
    state &= static_cast<uint8_t>(~NoteRefFootnoteOpen);
  } else if ((state & NoteRefEndnoteOpen) != 0) {
    SOEndTag(TagEndnoteRef, TagInnermost, proc);
    state &= static_cast<uint8_t>(~NoteRefEndnoteOpen);
  } else {
    return;
  }
  CountNoteRefRunClosed(proc);
}

// The first ordinary run in a note-reference style after a note was entered is the note's own
// mark: it opens the wrapper that ties it to the note. Any later such run is counted instead.
void OpenNoteReferenceWrapper(const CHP& chp, W97Proc* proc) {
  if (chp.fSpec != 0) return;
  DocState& doc = proc->doc;
  uint8_t& state = doc.grfNoteRef;
  if (doc.pCurStory == doc.pStoryFtn && (state & NoteRefFootnoteEntered) != 0) {
    SOBeginTag(TagFootnoteRef, doc.pStoryFtn->storyKind | proc->resume.cFtnRef, nullptr, proc);
    state = static_cast<uint8_t>((state | NoteRefFootnoteOpen) & ~NoteRefFootnoteEntered);
  } else if (doc.pCurStory == doc.pStoryEdn && (state & NoteRefEndnoteEntered) != 0) {
    SOBeginTag(TagEndnoteRef, doc.pStoryEdn->storyKind | proc->resume.cEdnRef, nullptr, proc);
    state = static_cast<uint8_t>((state | NoteRefEndnoteOpen) & ~NoteRefEndnoteEntered);
  } else {
    ++proc->resume.cNoteRefRuns;
  }
}

void SendCharacterStyle(const CHP& chp, W97Proc* proc) {
  W97Story* story = proc->doc.pCurStory;
  if (chp.istd == story->pap.istd) {
    CloseNoteReferenceWrapper(proc);
    SOSetAttribute(AttrAsInStyle, CharParagraphStyle, story->pap.istd, 0, proc);
  } else {
    if (IsNoteReferenceStyle(chp.istd, proc)) {
      OpenNoteReferenceWrapper(chp, proc);
    } else {
      CloseNoteReferenceWrapper(proc);
    }
    SOSetAttribute(AttrApplyStyle, 0, chp.istd, 0, proc);
  }
  story->fDelRevRun = 0;
}

// ---- The property chain ----

void SendFonts(const CHP& chp, Changes& changes, W97Proc* proc) {
  if (changes.Take(ChpSize)) SendFontSize(chp.hps, chp, proc);
  if (changes.Take(ChpFont)) {
    if (AsInStyle(chp.ftc)) {
      SendAsInStyle(CharFont, chp, proc);
    } else {
      SOSetFontIndex(chp.ftc, proc);
    }
  }
  if (changes.Take(ChpFontFE)) SOSetAttribute(AttrFontForScript, chp.ftcFE, ScriptFarEast, 0, proc);
  if (changes.Take(ChpFontOther)) SOSetFontIndex(chp.ftcOther, proc);
}

// The complex-script properties go out in a group of their own.
void SendComplexScript(const CHP& chp, Changes& changes, W97Proc* proc) {
  if ((changes.mask2 & kChp2ComplexScript) == 0) return;
  SOBeginTag(TagBidiGroup, BidiGroupId, nullptr, proc);
  if (changes.Take2(Chp2FontBi)) SOSetAttribute(AttrFontForScript, chp.ftcBi, ScriptComplex, 0, proc);
  if (changes.Take2(Chp2BoldBi)) SendToggle(chp.fBoldBi, CharBold, chp, proc);
  if (changes.Take2(Chp2ItalicBi)) SendToggle(chp.fItalicBi, CharItalic, chp, proc);
  if (changes.Take2(Chp2SizeBi)) SendFontSize(static_cast<uint16_t>(chp.hpsBi), chp, proc);
  if (changes.Take2(Chp2ColorBi)) SendColorIndex(chp.icoBi, chp, proc);
  SOEndTag(TagBidiGroup, BidiGroupId, proc);
}

// Underline kinds the host has no code for (those after KulWave) still show as underlined.
uint32_t HostUnderlineOf(uint16_t kul) {
  return kul < kulToHost.size() ? kulToHost[kul] : uint32_t{CharUnderlineSingle};
}

void SendUnderline(const CHP& chp, W97Proc* proc) {
  if (AsInStyle(chp.kul)) {
    SendAsInStyle(CharUnderline, chp, proc);
  } else if (chp.kul == KulNone) {
    // Only the four common kinds are switched off; the host ends the further kinds itself.
    for (uint32_t code : {CharUnderlineSingle, CharUnderlineWords, CharUnderlineDouble, CharUnderlineDotted}) {
      SOSetAttribute(AttrToggle, code, ToggleOff, 0, proc);
    }
  } else {
    SOSetAttribute(AttrToggle, HostUnderlineOf(chp.kul), ToggleOn, 0, proc);
  }
}

void SendPosition(const CHP& chp, W97Proc* proc) {
  if (AsInStyle(chp.hpsPos)) {
    SendAsInStyle(CharPosition, chp, proc);
  } else if (chp.hpsPos < 0) {
    SOSetAttribute(AttrPosition, PositionLowered, static_cast<uint32_t>(-int32_t{chp.hpsPos}), 0, proc);
  } else {
    SOSetAttribute(AttrPosition, PositionRaised, static_cast<uint32_t>(chp.hpsPos), 0, proc);
  }
}

void SendSuperSub(const CHP& chp, W97Proc* proc) {
  switch (chp.iss) {
    case kValueAsInStyle:
      SOSetAttribute(AttrToggle, CharSuperscript, ToggleAsInStyle, 0, proc);
      SOSetAttribute(AttrToggle, CharSubscript, ToggleAsInStyle, 0, proc);
      break;
    case IssNormal:
      SOSetAttribute(AttrToggle, CharSubscript, ToggleOff, 0, proc);
      SOSetAttribute(AttrToggle, CharSuperscript, ToggleOff, 0, proc);
      break;
    case IssSuperscript: SOSetAttribute(AttrToggle, CharSuperscript, ToggleOn, 0, proc); break;
    case IssSubscript: SOSetAttribute(AttrToggle, CharSubscript, ToggleOn, 0, proc); break;
    default: break;  // not a position Word defines
  }
}

void SendColors(const CHP& chp, Changes& changes, W97Proc* proc) {
  if (changes.Has(ChpColor)) SendColorIndex(chp.ico, chp, proc);
  if (changes.Has2(Chp2ColorRgb)) SOSetTextColor(ColorGiven, chp.cv & kColorRgbMask, proc);
  if (changes.Has(ChpHighlight)) {
    if (chp.icoHighlight == kIcoAuto) {
      SOSetHighlight(ColorAutomatic, 0, proc);
    } else {
      SOSetHighlight(ColorGiven, icoColors[chp.icoHighlight & kIcoIndexMask], proc);
    }
  }
  // The character border (Chp2Border) has no host call.
}

void SendSpacing(const CHP& chp, W97Proc* proc) {
  if (AsInStyle(chp.dxaSpace)) {
    SendAsInStyle(CharSpacing, chp, proc);
  } else {
    SOSetAttribute(AttrCharSpacing, SpacingGiven, SignExtended(chp.dxaSpace), 0, proc);
  }
}

struct ToggleStep {
  uint32_t bit;
  uint8_t CHP::*field;
  uint32_t code;
};

// The toggles that follow the spacing, in the order the host receives them.
constexpr std::array<ToggleStep, 10> kLaterToggles = {{
    {ChpVanish, &CHP::fVanish, CharHidden},
    {ChpStrike, &CHP::fStrike, CharStrike},
    {ChpCaps, &CHP::fCaps, CharCaps},
    {ChpSmallCaps, &CHP::fSmallCaps, CharSmallCaps},
    {ChpShadow, &CHP::fShadow, CharShadow},
    {ChpOutline, &CHP::fOutline, CharOutline},
    {ChpEmboss, &CHP::fEmboss, CharEmboss},
    {ChpImprint, &CHP::fImprint, CharImprint},
    {ChpDStrike, &CHP::fDStrike, CharDoubleStrike},
    {ChpBiDi, &CHP::fBiDi, CharRightToLeft},
}};

// Only the first language field is sent: a change of the second sends the first again. A Word
// id outside the table has no host word and sends nothing.
void SendLanguage(const CHP& chp, W97Proc* proc) {
  if (AsInStyle(chp.lid)) {
    SendAsInStyle(CharLanguage, chp, proc);
    return;
  }
  const uint32_t language = HostLanguageOf(chp.lid);
  if (language != 0) SOSetAttribute(AttrLanguage, language, 0, 0, proc);
}

void SendRevisionsAndHyphenation(const CHP& chp, const Changes& changes, W97Proc* proc) {
  if (changes.Has(ChpRMark)) SendToggle(chp.fRMark, CharRevisionInserted, chp, proc);
  if (changes.Has(ChpRMarkDel)) {
    SendToggle(chp.fRMarkDel, CharRevisionDeleted, chp, proc);
    // The reader ends the paragraphs of such a run with the deleted-paragraph break, whatever
    // value went out; the next style step clears it.
    proc->doc.pCurStory->fDelRevRun = 1;
  }
  if (changes.Has(ChpHyphenRule)) SOSetAttribute(AttrHyphenation, HyphenationRuleChanged, 0, 0, proc);
}

// The properties after the first ten, which a run changes less often.
void SendLaterProperties(const CHP& chp, Changes& changes, W97Proc* proc) {
  if (changes.Has(ChpPosition)) SendPosition(chp, proc);
  if (changes.Has(ChpSuperSub)) SendSuperSub(chp, proc);
  SendColors(chp, changes, proc);
  if (changes.Has(ChpSpacing)) SendSpacing(chp, proc);
  for (const ToggleStep& step : kLaterToggles) {
    if (changes.Has(step.bit)) SendToggle(chp.*step.field, step.code, chp, proc);
  }
  if (changes.Has(ChpCharset)) SOSetCharSet(chp.charset, proc);
  if (changes.Has(ChpKerning)) {
    SOSetAttribute(AttrKerning, chp.hpsKern != 0 ? KerningOn : KerningOff, SignExtended(chp.hpsKern), 0, proc);
  }
  if (changes.Has(ChpLanguage | ChpLanguageFE)) SendLanguage(chp, proc);
  SendRevisionsAndHyphenation(chp, changes, proc);
}

}  // namespace

void SetSymbolAttributes(CHP* chp, W97Proc* proc) {
  W97Story* story = proc->doc.pCurStory;
  Changes changes{story->chpChangeMask, story->chpChangeMask2};
  if (changes.Take(ChpStyle)) SendCharacterStyle(*chp, proc);
  story->chpChangeMask = 0;
  story->chpChangeMask2 = 0;
  if (changes.None()) return;
  SendFonts(*chp, changes, proc);
  SendComplexScript(*chp, changes, proc);
  if (changes.Has(ChpScriptHint)) SOSetAttribute(AttrScriptHint, chp->idctHint, 0, 0, proc);
  if (changes.Take(ChpFontAscii)) SOSetAttribute(AttrFontForScript, chp->ftcAscii, ScriptAscii, 0, proc);
  if (changes.Take(ChpBold)) SendToggle(chp->fBold, CharBold, *chp, proc);
  if (changes.Take(ChpItalic)) SendToggle(chp->fItalic, CharItalic, *chp, proc);
  if (changes.Take(ChpUnderline)) SendUnderline(*chp, proc);
  if (changes.None()) return;
  SendLaterProperties(*chp, changes, proc);
}
