// Style definitions: each style of the stylesheet goes to the host as one tagged definition that
// names its base and carries, as ordinary formatting calls, only what its own STD sets against
// the built-in defaults; the host resolves inheritance. A base always goes before the styles
// derived from it.
//
// An STD, after its slot's length word: u16 sti and flags, u16 sgc and istdBase, the rest of the
// fixed part (cbSTDBaseInFile bytes in all), u16 cch and cch UTF-16 units of name and a 0 unit,
// then the property exceptions (UPXs), each u16 cbUpx and cbUpx bytes, starting at even offsets:
// a paragraph style's PAPX (u16 istd and a property list) and CHPX, a character style's CHPX.
#include "properties/styles.h"

#include <algorithm>
#include <array>
#include <span>

#include "base/byte_cursor.h"
#include "base/host_calls.h"
#include "base/proc.h"
#include "base/story.h"
#include "properties/char_output.h"
#include "properties/defaults.h"
#include "properties/para_output.h"
#include "properties/sprm_interpreter.h"
#include "properties/stylesheet.h"

namespace {

constexpr uint32_t kCbUnit = 2;
// The fixed part of an STD; files that write the longer one move everything after it.
constexpr uint32_t kStdBaseShort = 10;
constexpr uint32_t kStdBaseLong = 18;
// The host registers at most the low 8 bits of a name's length.
constexpr uint16_t kNameCountMask = 0x00FF;

// ---- Reading an STD ----

// A slot as the window holds it: its STD as far as the window reaches, whether the window holds
// the whole of it, and whether it holds the STD's first byte at all.
struct StdView {
  std::span<const uint8_t> std;
  bool whole;
  bool found;
};

StdView StdInWindow(const W97StdIndex& entry, const DocState& doc) {
  if (entry.ibStd < doc.ibStshWindow) return {{}, false, false};
  const uint32_t ibSlot = entry.ibStd - doc.ibStshWindow;
  if (uint64_t{ibSlot} + kCbLengthWord > doc.cbStshWindow) return {{}, false, false};
  ByteCursor in{std::span<const uint8_t>(doc.pStshBuf + ibSlot, doc.cbStshWindow - ibSlot)};
  const uint16_t cbStd = in.u16();
  const bool found = !in.atEnd();
  const std::span<const uint8_t> std = in.take(cbStd);
  return {std, !in.overran(), found};
}

// Applies one property exception to the current story's records; an empty one changes nothing.
void ApplyUpx(std::span<const uint8_t> upx, uint32_t flags, W97Proc* proc) {
  if (!upx.empty()) sprmdefs(GroupAll, static_cast<uint32_t>(upx.size()), upx.data(), flags, proc);
}

// The exceptions: a character style has its CHPX alone; any other style a PAPX, which begins
// with a style index, and then a CHPX at the next even offset.
void ApplyExceptions(ByteCursor& in, uint16_t sgc, W97Proc* proc) {
  if (sgc == SgcCharacter) {
    ApplyUpx(in.take(in.u16()), 0, proc);
    return;
  }
  ApplyUpx(in.take(in.u16()), kListStartsWithStyle, proc);
  if (in.position() % 2 != 0) in.skip(1);
  ApplyUpx(in.take(in.u16()), 0, proc);
}

// The name goes into the work buffer as a count and the units, in host order. Only the low 8
// bits of the count are registered, so only as many units are copied; a damaged count copies no
// more than the STD holds and the work buffer takes.
void CopyName(uint16_t cch, std::span<const uint8_t> name, W97Proc* proc) {
  DocState& doc = proc->doc;
  const std::span<uint16_t> buffer(reinterpret_cast<uint16_t*>(doc.pWorkBuf), doc.cbWorkBuf / kCbUnit);
  const uint32_t cchCopied =
      std::min<uint32_t>({uint32_t{cch} & kNameCountMask, static_cast<uint32_t>(name.size()) / kCbUnit,
                          static_cast<uint32_t>(buffer.size()) - 1});
  ByteCursor in{name};
  for (uint32_t i = 0; i < cchCopied; ++i) buffer[1 + i] = in.u16();
  buffer[0] = static_cast<uint16_t>(cchCopied);
}

void SetNameCount(uint16_t cch, W97Proc* proc) { reinterpret_cast<uint16_t*>(proc->doc.pWorkBuf)[0] = cch; }

uint16_t NameCount(W97Proc* proc) { return reinterpret_cast<const uint16_t*>(proc->doc.pWorkBuf)[0] & kNameCountMask; }

const uint16_t* NameUnits(W97Proc* proc) { return reinterpret_cast<const uint16_t*>(proc->doc.pWorkBuf) + 1; }

// Reads the STD and applies it. The property lists are applied before the name is copied: the
// interpreter stages operands in the same work buffer.
void ReadStd(std::span<const uint8_t> std, uint16_t sgc, W97Proc* proc) {
  ByteCursor in{std};
  in.skip(proc->doc.cbSTDBaseInFile == kStdBaseLong ? kStdBaseLong : kStdBaseShort);
  const uint16_t cch = in.u16();
  const std::span<const uint8_t> name = in.take(kCbUnit * cch);
  in.skip(kCbUnit);  // the name's terminating 0
  ApplyExceptions(in, sgc, proc);
  CopyName(cch, name, proc);
}

// ---- Sending a style ----

struct BuiltInStyle {
  uint16_t sti;
  uint32_t idBuiltIn;
};

// Word's identifiers (sti) of the built-in styles that the host knows.
constexpr uint16_t kStiHeading1 = 1;
constexpr uint16_t kStiHeading9 = 9;
constexpr uint16_t kStiFootnoteRef = 38;
constexpr uint16_t kStiAnnotationRef = 39;
constexpr uint16_t kStiEndnoteRef = 42;

// The built-in styles besides the headings.
constexpr std::array<BuiltInStyle, 3> kBuiltInStyles = {{
    {kStiFootnoteRef, BuiltInFootnoteReference},
    {kStiAnnotationRef, BuiltInAnnotationReference},
    {kStiEndnoteRef, BuiltInEndnoteReference},
}};

constexpr uint32_t BuiltInIdOf(uint16_t sti) {
  if (sti >= kStiHeading1 && sti <= kStiHeading9) return BuiltInHeading1 + (sti - kStiHeading1);
  for (const BuiltInStyle& style : kBuiltInStyles) {
    if (style.sti == sti) return style.idBuiltIn;
  }
  return BuiltInNone;
}
static_assert(BuiltInIdOf(1) == 2 && BuiltInIdOf(9) == 10 && BuiltInIdOf(0) == 0 && BuiltInIdOf(42) == 35);

bool InChain(uint16_t istd, const DocState& doc) {
  const auto chain = std::span(doc.rgistdChain).first(doc.cistdChain);
  return std::find(chain.begin(), chain.end(), istd) != chain.end();
}

void CutBase(W97StdIndex& entry) {
  entry.wSgcBase = static_cast<uint16_t>((entry.wSgcBase & kSgcMask) | kNoBaseStyle << kIstdBaseShift);
}

// Every style is built on its chain of bases, so a stylesheet whose styles all rest on one long
// chain of long definitions makes the pass read far more than the stylesheet holds. Past this
// many bytes for each byte of the stylesheet, a base that was sent already is not built again for
// each of the styles on it: those rebuilds only carry over a list position, and no stylesheet that
// a writer made comes near the bound.
constexpr uint64_t kStyleWorkPerStylesheetByte = 64;
constexpr uint64_t kStyleWorkFloor = 64 * 1024;

bool StyleWorkSpent(const DocState& doc) {
  return doc.cbStyleWork > kStyleWorkPerStylesheetByte * (uint64_t{doc.lcbStshf} + kStyleWorkFloor);
}

// Sends the base of istd first. The chain of bases being sent holds at most kStyleChainSlots
// styles: a base beyond it, or one already in it (a cycle, or a style based on itself), is cut,
// and the style goes without base. A base sent before is entered all the same: it only rebuilds
// its records and sends nothing again.
void SendBaseFirst(uint16_t istd, W97Proc* proc) {
  DocState& doc = proc->doc;
  W97StdIndex& entry = doc.pStdIndex[istd];
  const uint16_t istdBase = BaseOf(entry);
  if (istdBase >= doc.cstd) return;
  const bool chainFull = doc.cistdChain >= kStyleChainSlots;
  if (!chainFull) doc.rgistdChain[doc.cistdChain++] = istd;
  if (chainFull || InChain(istdBase, doc)) {
    CutBase(entry);
    return;
  }
  if (StyleWorkSpent(doc) && (doc.pStdIndex[istdBase].wStiFlags & kStyleReported) != 0) return;
  style_builder(istdBase, proc);
}

constexpr int16_t kNoFirstLineIndent = 0;

// The stylesheet's default fonts, by the script each serves.
enum StandardFont : uint32_t {
  StandardFontAscii = 0,
  StandardFontFarEast = 1,
  StandardFontOther = 2,
  StandardFontComplex = 3,
};
static_assert(StandardFontComplex + 1 == kStandardFonts, "one name for each default font");

uint32_t SignExtended(int16_t value) { return static_cast<uint32_t>(int32_t{value}); }

// What a paragraph style without base carries besides its own exceptions: the document's
// defaults, which the host takes as the root of every style.
void SendDocumentDefaults(W97Proc* proc) {
  const DocState& doc = proc->doc;
  const uint16_t* fonts = doc.rgftcStandardChpStsh;
  SOSetAttribute(AttrRootDefault21, 0, 0, 0, proc);
  SOSetAttribute(AttrRootDefault23, 0, 0, 0, proc);
  SOSetAttribute(AttrHyphenationZone, SignExtended(doc.dxaHotZ), 0, 0, proc);
  SendFirstLineIndent(kNoFirstLineIndent, proc);
  SOSetAttribute(AttrDefaultTab, SignExtended(doc.dxaTab), DefaultTabKind, 0, proc);
  SOSetAttribute(AttrSixtyThree, SixtyThreeDefault, 0, 0, proc);
  SOSetCharSet(doc.curCharset, proc);
  SOSetAttribute(AttrFontForScript, fonts[StandardFontAscii], ScriptAscii, 0, proc);
  SOSetAttribute(AttrFontForScript, fonts[StandardFontFarEast], ScriptFarEast, 0, proc);
  SOSetFontIndex(fonts[StandardFontOther], proc);
  SOSetAttribute(AttrFontForScript, fonts[StandardFontComplex], ScriptComplex, 0, proc);
  SOSetFontSize(kDefaultHps, proc);
  SOSetTextColor(ColorAutomatic, 0, proc);
  SOSetHighlight(ColorAutomatic, 0, proc);
  SOSetAttribute(AttrWidowControl, ControlOn, ControlSecondWord, 0, proc);
  SOSetAttribute(AttrOrphanControl, ControlOn, ControlSecondWord, 0, proc);
}

// The records now hold exactly what the STD set: they go out inside the definition, measured
// against the style's base, which the style call names.
void SendStyleFormatting(uint32_t idBase, W97Proc* proc) {
  W97Story& story = *proc->doc.pCurStory;
  story.papChangeMask &= ~PapStyle;
  story.chpChangeMask &= ~ChpStyle;
  story.chp.istd = static_cast<uint16_t>(idBase);
  story.pap.istd = static_cast<uint16_t>(idBase);
  story.fStyleDefinition = 1;
  SetParaAttributes(&story.pap, proc);
  story.fStyleDefinition = 0;
  SetSymbolAttributes(&story.chp, proc);
}

uint32_t DefinitionOf(uint16_t istd) { return istd == 0 ? kStyleZeroDefinition : istd; }

// A style starts outside any list; the paragraph output reads the story's list position.
void ClearListPosition(W97Story& story) {
  story.ilvl = 0;
  story.ilfo = 0;
  story.wListSpare = 0;
  story.lListSpare = 0;
}

SODefDesc Describe(uint16_t istd, const W97StdIndex& entry, const DocState& doc) {
  SODefDesc desc{};
  desc.cbSize = DefDescBytes;
  desc.idDef = istd;
  desc.kind = SgcOf(entry) == SgcCharacter ? DefinitionCharacterStyle : DefinitionParagraphStyle;
  desc.idBuiltIn = BuiltInIdOf(StiOf(entry));
  desc.idName = 0;
  desc.idBase = BaseOf(entry) < doc.cstd ? uint32_t{BaseOf(entry)} : uint32_t{DefNone};
  desc.dwLast = 0;
  return desc;
}

// Registers the name that attribute_builder left in the work buffer. False for an unnamed style
// of no kind, which is no style at all.
bool NameStyle(SODefDesc* desc, uint16_t sgc, W97Proc* proc) {
  const uint16_t cchName = NameCount(proc);
  if (cchName == 0) return sgc != 0;
  SORegisterString(NameUnits(proc), proc->doc.curCharset, cchName, &desc->idName, proc);
  return true;
}

// Once sent, a style is not sent again; the note-reference styles are marked for the reader.
void MarkSent(W97StdIndex& entry, const SODefDesc& desc) {
  entry.wStiFlags |= kStyleReported;
  if (desc.idBuiltIn == BuiltInFootnoteReference) entry.grfStyle |= StyleFootnoteReference;
  if (desc.idBuiltIn == BuiltInEndnoteReference) entry.grfStyle |= StyleEndnoteReference;
}

}  // namespace

uint16_t attribute_builder(uint16_t istd, W97Proc* proc) {
  DocState& doc = proc->doc;
  SetNameCount(0, proc);
  if (doc.pStdIndex == nullptr || istd >= doc.cstd) return 0;
  W97StdIndex& entry = doc.pStdIndex[istd];
  if (entry.ibStd == 0) return 0;
  PAP& pap = doc.pCurStory->pap;
  pap_init(doc.pCurStory, proc);
  MarkKeepsNotGiven(&pap);
  StdView view = StdInWindow(entry, doc);
  if (!view.whole) {
    LoadistdBuffer(entry.ibStd, proc);
    doc.cbStyleWork += doc.cbStshWindow;
    view = StdInWindow(entry, doc);
  }
  doc.cbStyleWork += view.std.size();
  // Writers are known to give the stylesheet a length that ends inside its last definition:
  // what the stylesheet holds of a definition is read. One that no window reaches is damaged.
  if (!view.found) ReportDamage(DamageStyleOutsideSheet, proc);
  ReadStd(view.std, SgcOf(entry), proc);
  // Its base was built before it, and has recorded its keeps.
  TakeKeepsNotGiven(&pap, BaseOf(entry), proc);
  entry.keeps = static_cast<uint8_t>(pap.fKeep << kStyleKeepShift | pap.fKeepFollow << kStyleKeepFollowShift);
  return 1;
}

void style_builder(uint16_t istd, W97Proc* proc) {
  DocState& doc = proc->doc;
  if (doc.pStdIndex == nullptr || istd >= doc.cstd) return;
  W97StdIndex& entry = doc.pStdIndex[istd];
  ClearListPosition(*doc.pCurStory);
  SendBaseFirst(istd, proc);
  if (attribute_builder(istd, proc) == 0) return;
  if ((entry.wStiFlags & kStyleReported) != 0) return;
  SODefDesc desc = Describe(istd, entry, doc);
  if (!NameStyle(&desc, SgcOf(entry), proc)) return;

  doc.curDefinition = DefinitionOf(istd);
  MarkSent(entry, desc);
  SOBeginTag(TagDefinition, istd, &desc, proc);
  if (desc.idBase == DefNone && desc.kind == DefinitionParagraphStyle) SendDocumentDefaults(proc);
  SendStyleFormatting(desc.idBase, proc);
  if (desc.idBase != DefNone && doc.pStdIndex[desc.idBase].fFrameStyle != 0) entry.fFrameStyle = 1;
  SOEndTag(TagDefinition, TagInnermost, proc);
  doc.curDefinition = 0;
}

void MarkKeepsNotGiven(PAP* pap) {
  pap->fKeep = kKeepNotGiven;
  pap->fKeepFollow = kKeepNotGiven;
}

void TakeKeepsNotGiven(PAP* pap, uint16_t istd, const W97Proc* proc) {
  const DocState& doc = proc->doc;
  const uint8_t keeps = doc.pStdIndex != nullptr && istd < doc.cstd ? doc.pStdIndex[istd].keeps : 0;
  if (pap->fKeep == kKeepNotGiven) pap->fKeep = (keeps >> kStyleKeepShift) & kStyleKeepBits;
  if (pap->fKeepFollow == kKeepNotGiven) pap->fKeepFollow = (keeps >> kStyleKeepFollowShift) & kStyleKeepBits;
}
