// Character dispatch: the characters before a reading limit, as the host receives them. A run
// whose character properties mark it special holds Word's special characters (note marks,
// pictures and field data, field characters, symbol characters); the other runs are text, sent
// straight to the host except for the breaks, table marks and the few characters that the host
// knows by a special code.
#include "reader/dispatch.h"

#include <array>

#include "base/byte_cursor.h"
#include "base/host_calls.h"
#include "base/proc.h"
#include "base/story.h"
#include "objects/pictures.h"
#include "properties/char_output.h"
#include "properties/languages.h"
#include "reader/damaged_runs.h"
#include "reader/fields.h"
#include "reader/form_fields.h"
#include "reader/headers.h"
#include "reader/limits.h"
#include "reader/note_reference_runs.h"
#include "reader/read_call.h"
#include "reader/special_chars.h"
#include "reader/table_rows.h"
#include "structure/field_types.h"
#include "structure/plc_layout.h"

namespace {

// ---- Special characters ----

uint16_t StyleFlags(uint16_t istd, const DocState& doc) {
  if (istd >= doc.cstd || doc.pStdIndex == nullptr) return 0;
  return doc.pStdIndex[istd].grfStyle;
}

// The footnote number shown is the running one: the mark at the reference and the one at the
// start of the note's own text print the same number.
uint32_t RunningFootnoteNumber(W97Proc* proc) {
  DocState& doc = proc->doc;
  uint32_t& nFtnCur = proc->resume.nFtnCur;
  if (nFtnCur == 0) {
    nFtnCur = doc.frdCur;
  } else if (doc.frdCur != nFtnCur) {
    doc.frdCur = nFtnCur;
  }
  return doc.frdCur;
}

// The run's character style tells an endnote's mark from a footnote's, except in the endnotes'
// own text, where every mark is an endnote's: writers other than Word give the mark that starts a
// note a character style of their own, which would make it a footnote's, numbered as one, or
// nothing at all in a document without footnotes.
bool IsEndnoteMark(const DocState& doc) {
  if (doc.pCurStory == doc.pStoryEdn) return true;
  return (StyleFlags(doc.pCurStory->chp.istd, doc) & StyleEndnoteReference) != 0;
}

void PutEndnoteNumber(W97Proc* proc) {
  const DocState& doc = proc->doc;
  if (doc.ccpEdn == 0) return;
  if (!(doc.grfNoteRef & NoteRefEndnoteOpen)) OpenEndnoteWrapper(proc);
  AlPutCount(proc->resume.cEdnRef, proc);
  CloseEndnoteWrapper(proc);
}

void PutFootnoteNumber(W97Proc* proc) {
  const DocState& doc = proc->doc;
  if (doc.ccpFtn == 0) return;
  if (!(doc.grfNoteRef & NoteRefFootnoteOpen)) OpenFootnoteWrapper(proc);
  AlPutCount(RunningFootnoteNumber(proc), proc);
  CloseFootnoteWrapper(proc);
}

void PutNoteNumber(W97Proc* proc) {
  if (IsEndnoteMark(proc->doc)) {
    PutEndnoteNumber(proc);
  } else {
    PutFootnoteNumber(proc);
  }
}

// The annotation reference table (PlcfandRef) holds n + 1 CPs, then n ATRDs; an ATRD begins with
// the length of the author's initials and up to nine 16-bit units of them.
constexpr uint32_t kMaxInitials = 9;
constexpr uint32_t kCbInitials = sizeof(uint16_t) * (1 + kMaxInitials);
static_assert(kCbInitials <= kCbAtrd);

void PutAnnotationInitials(W97Proc* proc) {
  DocState& doc = proc->doc;
  const uint32_t cAtrd = ReferencesInTable(doc.noteAtn);
  // The annotation whose text was entered last, counted across the window's refills.
  const uint32_t cAtnRef = proc->resume.cAtnRef;
  if (cAtnRef == 0 || cAtnRef > cAtrd) return;
  const uint64_t atrd =
      uint64_t{doc.noteAtn.fcRef} + uint64_t{kCbPlcCp} * (uint64_t{cAtrd} + 1) + uint64_t{kCbAtrd} * (cAtnRef - 1);
  std::array<uint8_t, kCbInitials> initials;
  ReadTableBytes(atrd, initials, proc);
  ByteCursor in{initials};
  // Past the end of the table stream the length reads as 0xFF, more than the field holds.
  const uint32_t cch = in.u8();
  in.skip(1);  // the high byte of the length
  if (cch > kMaxInitials) return;
  for (uint32_t i = 0; i < cch; ++i) W97PutChar(in.u16(), proc);
}

void PutAnnotationMark(W97Proc* proc) {
  DocState& doc = proc->doc;
  if (doc.ccpAtn == 0 || doc.pCurStory == doc.pStoryAtn) return;
  SOBeginTag(TagAnnotationRef, StoryAnnotations | proc->resume.cAtnRef, nullptr, proc);
  PutAnnotationInitials(proc);
  SOEndTag(TagAnnotationRef, TagInnermost, proc);
}

// The host's script codes of AttrFontForScript that a symbol character is sent under.
constexpr uint32_t kSymbolScripts[] = {ScriptAscii, ScriptFarEast};

// A character of the symbol font that the run's symbol property names. In a note-reference
// style it is the note's mark, in the reference wrapper.
void PutSymbolChar(W97Proc* proc) {
  DocState& doc = proc->doc;
  const CHP& chp = doc.pCurStory->chp;
  const uint16_t grfStyle = StyleFlags(chp.istd, doc);
  if ((grfStyle & StyleEndnoteReference) && doc.ccpEdn != 0 && !(doc.grfNoteRef & NoteRefEndnoteOpen)) {
    OpenEndnoteWrapper(proc);
  }
  if ((grfStyle & StyleFootnoteReference) && doc.ccpFtn != 0 && !(doc.grfNoteRef & NoteRefFootnoteOpen)) {
    OpenFootnoteWrapper(proc);
  }
  const SOSymbolDesc symbol{.cb = SymbolDescBytes, .grfSymbol = SymbolSent | SymbolKeepLineHeight};
  SOBeginTag(TagSymbol, 0, &symbol, proc);
  for (const uint32_t script : kSymbolScripts) SOSetAttribute(AttrFontForScript, chp.ftcSym, script, 0, proc);
  SOSetFontIndex(chp.ftcSym, proc);
  W97PutChar(chp.xchSym, proc);
  SOEndTag(TagSymbol, TagInnermost, proc);
  if (doc.grfNoteRef & NoteRefEndnoteOpen) {
    CloseEndnoteWrapper(proc);
  } else if (doc.grfNoteRef & NoteRefFootnoteOpen) {
    CloseFootnoteWrapper(proc);
  }
}

// A picture or embedded object, unless the character lies in a field's instruction or vanished
// result; there it is the field's data: a form field's, or the hyperlink object of a HYPERLINK.
void PutPictureOrFieldData(W97Proc* proc) {
  W97Story* story = proc->doc.pCurStory;
  CHP& chp = story->chp;
  if ((story->picLocSpec != 0 || story->picLocOle != 0) && chp.grfFld == 0) {
    PicHandler(1, proc);
    chp.fObj = 0;
    chp.fOle2 = 0;
    chp.fData = 0;
  } else if ((story->fltCur == FieldFormCheckBox || story->fltCur == FieldFormDropDown) && story->picLocSpec != 0) {
    fdata_processor(story->picLocSpec - 1, story->fltCur, proc);
  }
  story->fcFldData = story->picLocSpec - 1;  // kNoFieldData when there is no position
}

// Neither a picture is placed nor a field's data found: what the story holds is an earlier
// character's location.
void PutPictureWithoutLocation(W97Proc* proc) {
  W97Story* story = proc->doc.pCurStory;
  story->picLocSpec = 0;
  story->picLocOle = 0;
  PutPictureOrFieldData(proc);
}

void PutSpecialChar(uint16_t ch, ReadCall* call, W97Proc* proc) {
  switch (ch) {
    case SpecPageNumber: SOPutSpecialChar(SpecialPageNumber, proc); break;
    case SpecPictureOrData: PutPictureOrFieldData(proc); break;
    case SpecNoteNumber: PutNoteNumber(proc); break;
    case SpecFtnSeparator: SOPutSpecialChar(SpecialFtnSeparator, proc); break;
    case SpecFtnContinuation: SOPutSpecialChar(SpecialFtnContSeparator, proc); break;
    case SpecAnnotationMark: PutAnnotationMark(proc); break;
    case SpecLineNumber: SOSetAttribute(AttrCounterValue, CounterLineNumber, 0, 0, proc); break;
    case SpecTab: SOPutSpecialChar(SpecialTab, proc); break;
    case SpecSectionNumber: SOSetAttribute(AttrCounterValue, CounterSectionNumber, 0, 0, proc); break;
    case FieldBeginChar: FieldBegin(call, proc); break;
    case FieldSeparatorChar: FieldSeparator(call, proc); break;
    case FieldEndChar: FieldEnd(call, proc); break;
    case SpecSymbol: PutSymbolChar(proc); break;
    // A drawn object (SpecDrawnObject) is placed at its anchor limit; the others send nothing.
    default: break;
  }
}

// ---- Ordinary characters ----

enum OrdinaryCharCode : uint16_t {
  CharCellOrRowEnd = 0x07,
  CharTab = 0x09,
  CharLineBreak = 0x0B,
  CharPageBreak = 0x0C,  // or a section break, at the section's end
  CharParagraphEnd = 0x0D,
  CharColumnBreak = 0x0E,
  CharNoBreakHyphen = 0x1E,
  CharOptionalHyphen = 0x1F,
  CharNoBreakSpace = 0xA0,
};

// The characters that go to the host as they stand, without a character-set switch. 8-bit text
// passes its byte as the character (0x80 goes through the dispatch); 16-bit text passes U+0080
// and everything below the symbol-font area.
constexpr bool PlainByte(uint16_t b) { return (b >= 0x20 && b <= 0x7F) || (b >= 0xA1 && b <= 0xFF); }
constexpr bool PlainUnit(uint16_t u) { return (u >= 0x20 && u <= 0x80) || (u >= 0xA1 && u <= 0xEFFF); }

// In text of code page 932 a backslash stands for the yen sign, which the host receives as such.
constexpr uint16_t kBackslash = 0x5C;
constexpr uint16_t kYenSign = 0xA5;
constexpr uint32_t kCodePage932 = 932;
constexpr uint32_t kCharsetCp932 = CharsetDbcs(kCodePage932);
static_assert(kCharsetCp932 == 0x13A40000);

// The plain characters from pText on, up to the limit or the first character that needs more
// than a call. Every character of the text passes here, so the loop keeps its position, the
// call-back and the host words in locals: through the host's call-back, as far as the compiler
// can tell, anything in the read call or the instance block could change, and it would reload
// each from memory at every one.
void PutPlainText(ReadCall* call, W97Proc* proc) {
  const DocState& doc = proc->doc;
  const W97Story& story = *doc.pCurStory;
  const uint8_t* const first = call->pText;
  const uint8_t* const end = first + BytesBeforeLimit(call, story);
  const uint8_t* at = first;
  const SOCharRun run = SOBeginCharRun(proc);
  if (!story.fUnicode) {
    for (; at != end && PlainByte(*at); ++at) SOPutChar(*at, run);
    call->cchLeft -= static_cast<int32_t>(at - first);
  } else {
    const bool fYen = doc.curCharset == CharsetUnicode && doc.propCharset == kCharsetCp932;
    for (; at != end; at += kBytesPerWideChar) {
      const auto unit = static_cast<uint16_t>(at[0] | at[1] << 8);
      if (!PlainUnit(unit)) break;
      SOPutChar(fYen && unit == kBackslash ? kYenSign : unit, run);
    }
    call->cchLeft -= static_cast<int32_t>((at - first) / kBytesPerWideChar);
  }
  call->pText = at;
}

// A page or column break that is the last character of a section becomes the section's break,
// which the section output sends with the next section's properties.
bool EndsSection(const ReadCall* call, const W97Story& story) {
  return (story.grfLimit & LimitSection) && call->cchLeft == 0;
}

void PutPageBreak(ReadCall* call, W97Proc* proc) {
  const W97Story& story = *proc->doc.pCurStory;
  if (EndsSection(call, story)) {
    call->fSectionBreak = 1;
  } else if (!story.pap.fInTable) {
    SOPutSpecialChar(SpecialPageBreak, proc);
  }
}

void PutColumnBreak(ReadCall* call, W97Proc* proc) {
  const W97Story& story = *proc->doc.pCurStory;
  if (proc->resume.sep.ccolM1 > 0) {
    SOPutBreak(BreakColumn, proc);
  } else if (EndsSection(call, story)) {
    call->fSectionBreak = 1;
  } else {
    SOPutSpecialChar(SpecialPageBreak, proc);
  }
}

void PutCellOrRowEnd(ReadCall* call, W97Proc* proc) {
  const W97Story& story = *proc->doc.pCurStory;
  if (story.fNoTableEvents) return;
  if (story.pap.fTtp) {
    PutTableRow(call, proc);
  } else if (story.pap.fInTable) {
    SOPutBreak(BreakCellEnd, proc);
  }
}

// The host may stop the read at a paragraph end only where it can resume cleanly: in the main
// story, outside tables, fields and hyperlinks, and with the mark the limit's last character.
bool ParagraphEndMayStop(const ReadCall* call, const W97Proc* proc) {
  const W97Story& story = *proc->doc.pCurStory;
  return InMainStory(proc) && !story.pap.fInTable && call->cchLeft == 0 && FieldStackEmpty(proc) &&
         !story.fHyperlinkOpen;
}

void PutParagraphEnd(ReadCall* call, W97Proc* proc) {
  W97Story& story = *proc->doc.pCurStory;
  // A list paragraph's mark carries the language its number is told in.
  if (story.ilfo != 0) {
    const uint32_t language = HostLanguageOf(story.chp.lid);
    if (language != 0) SOSetAttribute(AttrLanguage, language, 0, 0, proc);
  }
  // A drop cap is a paragraph of its own in Word, but one with the text it starts for the host.
  if (story.pap.dcs != 0) {
    story.pap.dcs = 0;
    return;
  }
  CloseDateResult(call, proc);
  if (story.fDelRevRun) {
    SOPutBreak(BreakParagraphDeleted, proc);
    return;
  }
  if (SOPutBreak(BreakParagraph, proc) == BreakAnswerStop && ParagraphEndMayStop(call, proc)) call->fStopRequest = 1;
}

void DispatchOrdinaryChar(uint16_t ch, ReadCall* call, W97Proc* proc) {
  switch (ch) {
    case CharCellOrRowEnd: PutCellOrRowEnd(call, proc); break;
    case CharTab: SOPutSpecialChar(SpecialTab, proc); break;
    case CharLineBreak: SOPutSpecialChar(SpecialLineBreak, proc); break;
    case CharPageBreak: PutPageBreak(call, proc); break;
    case CharParagraphEnd: PutParagraphEnd(call, proc); break;
    case CharColumnBreak: PutColumnBreak(call, proc); break;
    case CharNoBreakHyphen: SOPutSpecialChar(SpecialNoBreakHyphen, proc); break;
    case CharOptionalHyphen: SOPutSpecialChar(SpecialOptionalHyphen, proc); break;
    case CharNoBreakSpace: SOPutSpecialChar(SpecialNoBreakSpace, proc); break;
    default: W97PutChar(ch, proc); break;
  }
}

}  // namespace

void DispatchSpecialChar(ReadCall* call, W97Proc* proc) {
  if (!CharLeft(call, proc)) {
    call->cchLeft = 0;
    return;
  }
  // A note's number in a damaged page's run is the number of the note whose table lists it.
  const DamagedRunChar listed = DamagedRunCharNext(call, proc);
  const uint16_t ch = TakeChar(call, proc);
  switch (listed) {
    case DamagedRunChar::FootnoteNumber: PutFootnoteNumber(proc); break;
    case DamagedRunChar::EndnoteNumber: PutEndnoteNumber(proc); break;
    case DamagedRunChar::PictureWithoutLocation: PutPictureWithoutLocation(proc); break;
    default: PutSpecialChar(ch, call, proc); break;
  }
}

// The text stops at a special character of a damaged page's run, which the special dispatch takes
// before the text after it.
void DispatchOrdinaryChars(ReadCall* call, W97Proc* proc) {
  while (CharLeft(call, proc)) {
    PutPlainText(call, proc);
    if (DamagedRunCharNext(call, proc) != DamagedRunChar::AsItsRun) return;
    if (CharLeft(call, proc)) DispatchOrdinaryChar(TakeChar(call, proc), call, proc);
  }
  call->cchLeft = 0;
}
