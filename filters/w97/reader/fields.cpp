// The field machinery. A Word field is a begin character, its instruction, an optional separator
// with the field's stored result after it, and an end character; the three field characters lie
// in special-character runs, and the story's field table gives the type of each begin character.
// The instruction is collected, not sent; the type comes from the field table or else from the
// instruction's first keyword; a stack holds the types of the open fields. At the separator and
// at the end the interpreter of the field's kind runs, and the result is delivered as text inside
// the tagged run that the interpreter opened.
#include "reader/fields.h"

#include <array>
#include <cstring>

#include "base/host_calls.h"
#include "base/instruction_text.h"
#include "base/item_list.h"
#include "base/proc.h"
#include "base/story.h"
#include "objects/location.h"
#include "reader/damaged_runs.h"
#include "reader/field_dates.h"
#include "reader/field_keywords.h"
#include "reader/field_links.h"
#include "reader/field_symbols.h"
#include "reader/read_call.h"
#include "structure/bookmarks.h"
#include "structure/field_types.h"

namespace {

constexpr uint16_t kRightQuote = 0x94;  // code page 1252's closing double quote
constexpr uint16_t kColon = 0x3A;

// ---- The field-type stack ----

// Word nests fields a few levels deep; a document that opens more without closing them is
// damaged, and its further fields keep their type only while they are the innermost.
constexpr uint32_t kMaxOpenFields = 1024;
// An item: the field's type, the enclosing field's collection state when the field began (what
// the enclosing field goes on with after it), then two unused bytes.
constexpr uint32_t kFieldStackItemBytes = 4;
constexpr uint32_t kItemType = 0;
constexpr uint32_t kItemEnclosingState = 1;
constexpr uint8_t kCollectionBits = GrfFldListed | GrfFldCollecting;

void PushFieldType(uint8_t flt, const W97Story& story, W97Proc* proc) {
  W97ItemList* stack = proc->doc.hFieldStack;
  if (stack == nullptr || ItemCount(stack) >= kMaxOpenFields) return;
  const std::array<uint8_t, kFieldStackItemBytes> item = {flt, story.grfFldEnclosing, 0, 0};
  W97LMAddItem(stack, item.data(), proc);  // a push that fails leaves the stack as it was
}

struct OpenField {
  uint8_t flt;
  uint8_t grfFldEnclosing;
};

OpenField PopField(W97Proc* proc) {
  const auto* item = static_cast<const uint8_t*>(W97LMRemoveItem(proc->doc.hFieldStack, proc));
  if (item == nullptr) return OpenField{.flt = FieldNone, .grfFldEnclosing = 0};
  return OpenField{.flt = item[kItemType], .grfFldEnclosing = item[kItemEnclosingState]};
}

uint8_t InnermostFieldType(W97Proc* proc) {
  const void* item = W97LMGetItem(proc->doc.hFieldStack, proc);
  return item != nullptr ? *static_cast<const uint8_t*>(item) : uint8_t{FieldNone};
}

// ---- The collected instruction ----

// Every unit from cchFldInstr on is 0, so the collected text is always zero-terminated and
// clearing it costs only what was collected.
void ClearInstruction(W97Story* story) {
  const uint32_t cch = story->cchFldInstr < kFieldInstructionUnits ? story->cchFldInstr : kFieldInstructionUnits;
  memset(story->rgchFldInstr, 0, sizeof story->rgchFldInstr[0] * cch);
  story->cchFldInstr = 0;
  story->fFldInstrCut = 0;
}

uint32_t FindUnit(const W97Story& story, uint32_t from, uint16_t a, uint16_t b) {
  for (uint32_t i = from; i < story.cchFldInstr; ++i) {
    if (story.rgchFldInstr[i] == a || story.rgchFldInstr[i] == b) return i;
  }
  return story.cchFldInstr;
}

// ---- Field kinds ----

// The field table's entry for a field character: the FLD's ch byte (its low five bits the kind
// of character) and, for a begin character, the field type in the high byte.
constexpr uint16_t kFldChMask = 0x1F;
constexpr uint16_t kFldChBegin = 19;
constexpr uint32_t kFldTypeShift = 8;

uint8_t ListedFieldType(const W97FldWindow& window) {
  if (window.iCur >= kWindowSlots) return FieldNone;
  const uint16_t fld = window.rgFld[window.iCur];
  return (fld & kFldChMask) == kFldChBegin ? static_cast<uint8_t>(fld >> kFldTypeShift) : uint8_t{FieldNone};
}

bool IsReference(uint8_t flt) {
  return flt == FieldRef || flt == FieldFootnoteRef || flt == FieldPageRef || flt == FieldNoteRef;
}

// A field whose stored result is its value as Word last computed it but which the host computes
// itself (a page number) or never shows (a question and its answer): the result is collected
// with the instruction, not delivered.
bool ResultHidden(uint8_t flt) { return flt == FieldPage || flt == FieldAsk || flt == FieldSet; }

// Link targets read from an instruction that was cut would name some other place: no link is
// made from them. The hyperlink object of a data character is whole whatever the instruction.
void OpenHyperlink(W97Story* story, W97Proc* proc) {
  if (story->fcFldData != kNoFieldData) {
    ScanFieldTextForHyperLink(proc);
  } else if (!story->fFldInstrCut) {
    ScanFieldTextForPrivateHref(proc);
  }
}

void OpenReference(W97Story* story, W97Proc* proc) {
  if (!story->fFldInstrCut) ScanFieldTextForRef(proc);
}

void CloseLinkRun(W97Story* story, W97Proc* proc) {
  story->fLinkOpen = 0;
  SOEndTag(TagReference, TagInnermost, proc);
}

void OpenDateResult(ReadCall* call, W97Proc* proc) {
  if (call->fDateFieldOpen) return;
  call->fDateFieldOpen = 1;
  const uint32_t location = CurrentLocationId(proc);
  CurrentStory(proc)->cpDateField = location;
  const SODateFieldDesc date{.cb = DateFieldDescBytes, .one1 = 1, .one2 = 1, .id = location};
  SOBeginTag(TagDateField, location, &date, proc);
}

// ---- Buttons ----

// MACROBUTTON name text: the collection ends at the blank after the macro's name (more than
// kMacroNameEnd units collected, two blanks after the first letter), and the button's text is
// delivered.
constexpr uint32_t kMacroNameEnd = 15;
constexpr uint16_t kMacroBlanksBeforeText = 2;
// GOTOBUTTON target text: the target starts after the keyword and its blank, and ends at the
// first blank once more than kGotoTargetEnd units are collected.
constexpr uint32_t kGotoTargetStart = 11;
constexpr uint32_t kGotoTargetEnd = 12;

void EndCollection(W97Story* story) {
  ClearInstruction(story);
  story->chp.grfFld = 0;
}

// Drops the blanks of the button's target where it stands (the instruction is cleared next) and
// returns its length.
uint32_t CompactGotoTarget(W97Story* story) {
  uint16_t* target = story->rgchFldInstr + kGotoTargetStart;
  uint32_t n = 0;
  for (uint32_t i = kGotoTargetStart; i < story->cchFldInstr; ++i) {
    if (story->rgchFldInstr[i] != kBlank) target[n++] = story->rgchFldInstr[i];
  }
  return n;
}

// The button becomes a hyperlink to the bookmark it names, around the button's text.
void OpenGotoButtonLink(W97Story* story, W97Proc* proc) {
  if (story->fFldInstrCut || story->cchFldInstr <= kGotoTargetStart) return;
  const uint16_t* target = story->rgchFldInstr + kGotoTargetStart;
  const uint32_t n = CompactGotoTarget(story);
  const bool fQuoted = n != 0 && target[0] == kQuote;
  const uint32_t cUnits = !fQuoted ? n : (n >= 2 ? n - 2 : 0);  // both quotes dropped
  uint32_t idString = 0;
  SORegisterString(fQuoted ? target + 1 : target, proc->doc.curCharset, cUnits, &idString, proc);
  SOLinkDesc link{};
  link.idTarget = DescribeLocation(CurrentLocationId(proc), {{LocLinkLocation, idString, 0}}, proc);
  // Inside an open hyperlink run no second one opens: the story's one hyperlink end closes one.
  if (story->fHyperlinkOpen == 0) SOBeginTag(TagHyperlink, link.idTarget, &link, proc);
  MarkHyperlinkOpen(proc);
}

void ApplyButtonRules(uint16_t ch, const ReadCall* call, W97Story* story, W97Proc* proc) {
  if (ch != kBlank) return;
  if (story->fltCur == FieldMacroButton && call->cMacroBlanks >= kMacroBlanksBeforeText &&
      story->cchFldInstr > kMacroNameEnd) {
    EndCollection(story);
  } else if (story->fltCur == FieldGotoButton && story->cchFldInstr > kGotoTargetEnd) {
    OpenGotoButtonLink(story, proc);
    EndCollection(story);
  }
}

// ---- Index and contents entries ----

constexpr uint32_t kDefaultEntryLevel = 1;
constexpr uint32_t kLevelSwitchUnits = 2;  // the backslash and the l

// The last level switch (\l) with a digit after it gives the level.
uint32_t EntryLevel(const W97Story& story, uint32_t from) {
  uint32_t level = kDefaultEntryLevel;
  const uint16_t* text = story.rgchFldInstr;
  const uint32_t cch = story.cchFldInstr;
  for (uint32_t k = from; k + 1 < cch; ++k) {
    if (text[k] != kBackslash || text[k + 1] != u'l') continue;
    uint32_t m = k + kLevelSwitchUnits;
    while (m < cch && !(text[m] >= u'1' && text[m] <= u'9')) ++m;
    if (m == cch) break;
    level = text[m] - u'0';
    k = m;
  }
  return level;
}

// An XE or TC field's entry: its text is the instruction's first quoted part (or, unquoted, its
// first word), in the entry's tag. An index entry's colons separate its levels.
void PutEntry(uint8_t flt, W97Proc* proc) {
  const W97Story& story = *CurrentStory(proc);
  const bool fToc = flt == FieldTocEntry;
  const uint32_t tag = fToc ? TagTocEntry : TagIndexEntry;
  uint16_t close = kQuote;
  uint32_t first = FindUnit(story, 0, kQuote, kRightQuote);
  if (first == story.cchFldInstr) {
    close = kBlank;
    first = 0;
  }
  const uint32_t last = FindUnit(story, first + 1, close, kRightQuote);
  const uint32_t level = last < story.cchFldInstr ? EntryLevel(story, last + 1) : kDefaultEntryLevel;
  const SOTocEntryDesc entry{.level = level, .reserved = 0};
  SOBeginTag(tag, CurrentLocationId(proc), &entry, proc);
  bool fFirstLevel = true;
  for (uint32_t k = first + 1; k < last; ++k) {
    const uint16_t unit = story.rgchFldInstr[k];
    if (!fToc && unit == kColon) {
      SOPutSpecialChar(fFirstLevel ? SpecialIndexLevelFirst : SpecialIndexLevelNext, proc);
      fFirstLevel = false;
    } else {
      SOPutChar(unit, proc);
    }
  }
  SOEndTag(tag, TagInnermost, proc);
}

// ---- Field end ----

void CompleteField(uint8_t flt, ReadCall* call, W97Story* story, W97Proc* proc) {
  switch (flt) {
    case FieldRef:
    case FieldFootnoteRef:
    case FieldPageRef:
    case FieldNoteRef:
      // A reference without a separator opens its run only now, and closes it at once.
      if (!story->fLinkOpen) OpenReference(story, proc);
      if (story->fLinkOpen) CloseLinkRun(story, proc);
      break;
    case FieldIndexEntry:
    case FieldTocEntry: PutEntry(flt, proc); break;
    case FieldIndex: SOEndTag(TagIndex, TagInnermost, proc); break;
    case FieldToc: SOEndTag(TagToc, TagInnermost, proc); break;
    case FieldDate:
    case FieldTime:
      CloseDateResult(call, proc);
      SetDateFormat(story, story->cpDateField, proc);
      break;
    case FieldPage: SOPutSpecialChar(SpecialPageNumber, proc); break;  // in place of the stored number
    case FieldGotoButton:
    case FieldHyperlink:
      // Inside another field's result a hyperlink whose separator opened nothing opens its run
      // here; the run then stays open until a bookmark end, a frame end or the next hyperlink end.
      if (!story->fHyperlinkOpen && !FieldStackEmpty(proc)) {
        OpenHyperlink(story, proc);
      } else if (story->fHyperlinkOpen) {
        CloseHyperlinkRun(story, proc);
      }
      break;
    case FieldMacroButton:
      if (story->fHyperlinkOpen) CloseHyperlinkRun(story, proc);
      break;
    case FieldLink:
      if (story->fLinkOpen) CloseLinkRun(story, proc);
      break;
    case FieldSymbol: SetCharAttributeforSymbol(story, proc); break;
    default: break;
  }
}

// cFldNested counts the fields skipped inside a listed field's instruction; it cannot pass the
// fields of one document, but is kept from wrapping all the same.
constexpr uint16_t kMaxNestedSkipped = UINT16_MAX;

}  // namespace

uint32_t OpenFieldCount(const W97Proc* proc) {
  const W97ItemList* stack = proc->doc.hFieldStack;
  return stack != nullptr ? ItemCount(stack) : 0;
}

void CloseDateResult(ReadCall* call, W97Proc* proc) {
  if (!call->fDateFieldOpen) return;
  SOEndTag(TagDateField, TagInnermost, proc);
  call->fDateFieldOpen = 0;
}

void CloseOpenFieldRuns(ReadCall* call, W97Story* story, uint32_t cFieldsKept, W97Proc* proc) {
  if (story->fLinkOpen) CloseLinkRun(story, proc);
  if (story->fHyperlinkOpen) CloseHyperlinkRun(story, proc);
  while (OpenFieldCount(proc) > cFieldsKept) {
    const uint8_t flt = PopField(proc).flt;
    if (flt == FieldToc) SOEndTag(TagToc, TagInnermost, proc);
    if (flt == FieldIndex) SOEndTag(TagIndex, TagInnermost, proc);
    if (flt == FieldDate || flt == FieldTime) CloseDateResult(call, proc);
  }
  ClearInstruction(story);
}

bool FieldStackEmpty(const W97Proc* proc) {
  const W97ItemList* stack = proc->doc.hFieldStack;
  return stack == nullptr || ItemCount(stack) == 0;
}

uint32_t CurrentLocationId(const W97Proc* proc) {
  const W97Story& story = *proc->doc.pCurStory;
  return story.cpBuf + story.ichRead + story.storyKind;
}

uint32_t StringMatcher(const uint16_t* text, W97Proc*) {
  constexpr uint32_t kUnitsExamined = 32;
  // Zeros follow the letters kept, so that a keyword longer than them compares unequal.
  constexpr uint32_t kZerosAfterLetters = 2;
  constexpr uint16_t kCaseBit = 0x20;
  std::array<char, kUnitsExamined + kZerosAfterLetters> letters{};
  uint32_t n = 0;
  for (uint32_t i = 0; i < kUnitsExamined && text[i] != 0; ++i) {
    const uint16_t unit = text[i];
    if (unit == kBlank) continue;
    uint8_t letter = static_cast<uint8_t>(unit);
    if (unit >= u'a' && unit <= u'z') letter ^= kCaseBit;
    letters[n++] = static_cast<char>(letter);
  }
  for (const FieldKeyword& keyword : fieldKeywords) {
    if (memcmp(letters.data(), keyword.szKeyword, strlen(keyword.szKeyword)) == 0) return keyword.flt;
  }
  return FieldNone;
}

void FieldBegin(ReadCall* call, W97Proc* proc) {
  W97Story* story = CurrentStory(proc);
  // The field table holds the CP after each field character, so a listed one is the last
  // character before its field limit.
  const bool fListed = (story->grfLimit & LimitField) != 0 && call->cchLeft == 0;
  const uint8_t grfFldEnclosing = story->chp.grfFld & kCollectionBits;
  story->chp.grfFld |= GrfFldCollecting;
  // A field inside the instruction of a listed field (or in the hidden result of one) is
  // skipped whole: only its end is counted.
  if ((story->chp.grfFld & GrfFldListed) && fListed) {
    if (call->cFldNested < kMaxNestedSkipped) ++call->cFldNested;
    return;
  }
  ClearInstruction(story);
  story->fltCur = FieldNone;
  story->fcFldData = kNoFieldData;
  story->grfFldEnclosing = grfFldEnclosing;
  if (fListed) {
    story->chp.grfFld |= GrfFldListed;
    story->fltCur = ListedFieldType(story->fldWindow);
  }
  if (story->fltCur != FieldNone) PushFieldType(story->fltCur, *story, proc);
  if (story->fltCur == FieldIndex) SOBeginTag(TagIndex, 0, nullptr, proc);
  if (story->fltCur == FieldToc) SOBeginTag(TagToc, 0, nullptr, proc);
}

namespace {

void CollectInstructionChar(ReadCall* call, W97Proc* proc) {
  if (!CharLeft(call, proc)) {
    call->cchLeft = 0;
    return;
  }
  const uint16_t ch = TakeChar(call, proc);
  if (call->cFldNested > 0) return;
  W97Story* story = CurrentStory(proc);
  if (story->cchFldInstr < kFieldInstructionUnits) {
    story->rgchFldInstr[story->cchFldInstr++] = ch;
    if (ch != kBlank) {
      call->fMacroNonBlank = 1;
    } else if (call->fMacroNonBlank) {
      ++call->cMacroBlanks;
    }
  } else {
    story->fFldInstrCut = 1;
  }
  if (story->fltCur == FieldNone) {
    story->fltCur = static_cast<uint8_t>(StringMatcher(story->rgchFldInstr, proc));
    if (story->fltCur != FieldNone) {
      PushFieldType(story->fltCur, *story, proc);
      ClearInstruction(story);  // the instruction starts again after its keyword
    }
  }
  ApplyButtonRules(ch, call, story, proc);
}

// The characters of an instruction whose field type is known, up to its next blank: each is only
// stored, so they are taken straight from the buffer. A blank goes the general way, since the
// button fields act on blanks, and so does a character that finds the instruction full. In a run
// of a damaged page a control character ends the word too: it may be a special character that the
// page no longer marks (DamagedRunCharNext), which the character dispatch takes.
void CollectInstructionWord(ReadCall* call, W97Story* story) {
  if (call->cFldNested > 0 || story->fltCur == FieldNone) return;
  const uint32_t bytesPerChar = BufferBytesPerChar(*story);
  const uint8_t* const first = call->pText;
  const uint8_t* const end = first + BytesBeforeLimit(call, *story);
  const uint8_t* at = first;
  uint16_t cch = story->cchFldInstr;
  const bool fDamagedRun = story->fkpChpx.fSubstitute != 0;
  for (; at != end && cch < kFieldInstructionUnits; at += bytesPerChar) {
    const auto ch = static_cast<uint16_t>(bytesPerChar == 1 ? at[0] : at[0] | at[1] << 8);
    if (ch == kBlank || (fDamagedRun && ch < kBlank)) break;
    story->rgchFldInstr[cch++] = ch;
  }
  if (at == first) return;
  story->cchFldInstr = cch;
  call->fMacroNonBlank = 1;
  call->cchLeft -= static_cast<int32_t>((at - first) / bytesPerChar);
  call->pText = at;
}

// Whether the next character may go to the instruction: a special character of a damaged page's
// run goes to the character dispatch instead.
bool InstructionMayTakeNext(const ReadCall* call, W97Proc* proc) {
  return DamagedRunCharNext(call, proc) == DamagedRunChar::AsItsRun;
}

}  // namespace

// An instruction may hold as many characters as the text, so they are collected in one loop
// rather than one call each. Each round takes a character or ends the stretch.
void CollectInstructionChars(ReadCall* call, W97Proc* proc) {
  W97Story* story = CurrentStory(proc);
  while (call->cchLeft > 0 && (story->chp.grfFld & GrfFldCollecting) != 0 && InstructionMayTakeNext(call, proc)) {
    CollectInstructionWord(call, story);
    if (call->cchLeft > 0 && InstructionMayTakeNext(call, proc)) CollectInstructionChar(call, proc);
  }
}

bool FieldCharOfDamagedRunNext(const ReadCall* call, const W97Proc* proc) {
  const W97Story& story = *proc->doc.pCurStory;
  if (story.fkpChpx.fSubstitute == 0 || !CharLeft(call, proc)) return false;
  const uint16_t ch = PeekChar(call, story);
  // The field table holds the CP after each field character: a listed one is the last character
  // before its field limit.
  if (ch == FieldBeginChar) return (story.grfLimit & LimitField) != 0 && call->cchLeft == 1;
  return ch == FieldSeparatorChar || ch == FieldEndChar;
}

void FieldSeparator(ReadCall* call, W97Proc* proc) {
  W97Story* story = CurrentStory(proc);
  const uint8_t flt = story->fltCur;
  if (ResultHidden(flt) || call->cFldNested > 0) return;
  if (IsReference(flt)) {
    OpenReference(story, proc);
  } else if (flt == FieldDate || flt == FieldTime) {
    OpenDateResult(call, proc);
  } else if (flt == FieldLink) {
    if (!story->fFldInstrCut) ScanFieldTextForLink(proc);
  } else if (flt == FieldHyperlink) {
    OpenHyperlink(story, proc);
  }
  story->chp.grfFld = 0;  // the result is delivered as text
}

void FieldEnd(ReadCall* call, W97Proc* proc) {
  if (call->cFldNested > 0) {
    --call->cFldNested;
    return;
  }
  W97Story* story = CurrentStory(proc);
  // With no field open the end completes the current type again.
  uint8_t grfFldEnclosing = 0;
  if (!FieldStackEmpty(proc)) {
    const OpenField field = PopField(proc);
    story->fltCur = field.flt;
    grfFldEnclosing = field.grfFldEnclosing;
  }
  CompleteField(story->fltCur, call, story, proc);
  if (!FieldStackEmpty(proc)) {
    // The enclosing field goes on as it stood when this one began: in its result (a MACROBUTTON's
    // text after its macro's name included), or, with its instruction, collecting it.
    story->fltCur = InnermostFieldType(proc);
    story->chp.grfFld = grfFldEnclosing;
  } else {
    story->fltCur = FieldNone;
    story->chp.grfFld = 0;
    story->picLocSpec = 0;
    story->picLocOle = 0;
  }
  ClearInstruction(story);
}
