// The dump tool's two views, fed by a stand-in for the filter: the filter's own call-back
// wrappers on an instance bound as the tool binds it, so that every call arrives at the host's
// registration as the filter makes it. Expected texts follow the host contract and the code
// pages, never a run of the views themselves.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "base/host_calls.h"
#include "host/call_log.h"
#include "host/filter_module.h"
#include "w97dump/event_view.h"
#include "w97dump/text_view.h"
#include "w97filter/formatting.h"
#include "w97filter/records.h"

namespace {

// Plays short sequences of filter call-backs against a bound filter instance and compares what the
// text view or the event view prints. ViewedCalls joins the pieces: a call made on its proc
// reaches the call log, which hands it to the view, and the view writes to a stream in memory. The
// small senders ahead of the tests reproduce patterns of the filter, such as a note's story
// arriving before its mark. TextOf and EventsOf run one fixed sequence on a fresh instance, while
// tests with tables of cases hold a ViewedCalls themselves. Output ends the document, so it is
// called after the last call-back.
enum class ViewKind { kText, kEvents };

// It is the log's sink itself, and privately so: tests can send calls through proc() but cannot
// feed the view directly and so bypass the registration that is under test.
class ViewedCalls final : private CallSink {
 public:
  explicit ViewedCalls(ViewKind kind, TextScope scope = TextScope::kSeen)
      : out_(open_memstream(&buffer_, &size_)), log_(this) {
    // The view has to exist before the log is attached, because Take and TakeCharacters go
    // straight to view_ without a check.
    if (kind == ViewKind::kText) {
      view_ = std::make_unique<TextView>(out_, scope);
    } else {
      view_ = std::make_unique<EventView>(out_);
    }
    // The three steps depend on each other: binding fills module_, the instance is created from
    // module_, and the log is attached to that instance's proc with the functions that binding
    // supplied.
    BindFilter(&VwGetRtns, &module_);
    if (!CreateInstance(&module_, &instance_)) ADD_FAILURE() << "no instance";
    AttachCallLog(&log_, instance_.proc, module_.setSoRtn, module_.setUser);
  }
  ~ViewedCalls() {
    // The instance goes while the stream is still open. The stream is closed before its buffer is
    // freed, because fclose may still write to the buffer or move it, and open_memstream leaves
    // the freeing to the caller.
    DestroyInstance(&instance_);
    fclose(out_);
    free(buffer_);
  }
  // A copy would be wired to the original: the log was given this object's address, and the stream
  // writes back through the addresses of this object's buffer_ and size_.
  ViewedCalls(const ViewedCalls&) = delete;
  ViewedCalls& operator=(const ViewedCalls&) = delete;

  W97Proc* proc() const { return instance_.proc; }

  // The document has ended: what the view wrote.
  std::string Output() {
    // The log may still hold characters that no later call has pushed out, so they go to the view
    // before it finishes. Only the flush after that brings buffer_ and size_ up to date; reading
    // them earlier could give an old pointer or a short length.
    FlushCharacters(&log_);
    view_->Finish();
    fflush(out_);
    return std::string(buffer_, size_);
  }

 private:
  void Take(const HostCall& call) override { view_->Take(call); }
  void TakeCharacters(std::span<const uint32_t> units) override { view_->TakeCharacters(units); }
  // The answer to a break is given here and not by the view; it is 0 for each one, so no sequence
  // depends on it.
  uint32_t AnswerBreak(uint32_t) override { return 0; }

  // Declared ahead of out_ so that their initial values are in place before open_memstream
  // receives their addresses; the other way round, the initialisers would run after the stream was
  // opened and overwrite what it had stored.
  char* buffer_ = nullptr;
  size_t size_ = 0;
  FILE* out_;
  std::unique_ptr<View> view_;
  CallLog log_;
  FilterModule module_{};
  FilterInstance instance_{};
};

// Document characters as the filter sends them, with its character-set switches.
void Text(std::u16string_view text, W97Proc* proc) {
  // Each UTF-16 unit is a call of its own, so a surrogate pair arrives in two halves. W97PutChar
  // may put character-set switches around a unit; tests that choose the set themselves use
  // SOPutChar instead.
  for (const char16_t c : text) W97PutChar(c, proc);
}

void Paragraph(std::u16string_view text, W97Proc* proc) {
  Text(text, proc);
  SOPutBreak(BreakParagraph, proc);
}

// Ends the cell only. A row needs its own BreakRowEnd after the last cell, which the tests send
// separately.
void Cell(std::u16string_view text, W97Proc* proc) {
  Text(text, proc);
  SOPutBreak(BreakCellEnd, proc);
}

// The high digits differ from kind to kind, so the first story of each kind has an id of its own.
// Adding 1 gives the next story of the same kind, as the header and text box test does.
constexpr uint32_t kFootnote1 = 0x40000001;
constexpr uint32_t kEndnote1 = 0x20000001;
constexpr uint32_t kAnnotation1 = 0x10000001;
constexpr uint32_t kHeader1 = 0x80000001;
constexpr uint32_t kTextBox1 = 0x30000001;

// The shift binds tighter than the bitwise or, so the code page number moves to the upper half
// before the base is added. For 1251 that is 1251 * 65536 = 81985536, and with the base the whole
// value is 350421248, the number that the events test expects for this set.
constexpr uint32_t kCyrillic = CharsetCodePageBase | 1251u << 16;
constexpr uint32_t kHebrew = CharsetCodePageBase | 1255u << 16;
constexpr uint32_t kShiftJis = CharsetDbcsBase | 932u << 16;
constexpr uint32_t kMacRoman = CharsetMacBase | 0u << 16;

// A note's mark as the filter sends it: the note's number in decimal digits, in a group of its own.
void Mark(uint32_t markTag, uint32_t noteId, std::u16string_view text, W97Proc* proc) {
  // The group opens under the note's id but closes as the innermost one, so whatever is opened
  // inside it must be closed first.
  SOBeginTag(markTag, noteId, nullptr, proc);
  Text(text, proc);
  SOEndTag(markTag, TagInnermost, proc);
}

// A note as the filter sends it at its reference: the note's story, which opens with its mark, and
// then the mark in the text that refers to it.
void Note(uint32_t noteKind, uint32_t noteId, uint32_t markTag, std::u16string_view text, W97Proc* proc) {
  // The story arrives in the middle of the paragraph that refers to it, so a view that wants it
  // after that paragraph has to hold it back. Both marks are sent as the digit 1 whatever the id
  // is; a different reading, such as a roman i, comes from the counter's format alone.
  SOPutNoteReference(noteKind, noteId, proc);
  SOBeginTag(TagSubdoc, noteId, nullptr, proc);
  Mark(markTag, noteId, u"1", proc);
  Paragraph(text, proc);
  SOEndTag(TagSubdoc, TagInnermost, proc);
  Mark(markTag, noteId, u"1", proc);
}

// The note counter that section start defines, with the document's number format.
void NumberNotes(uint32_t counterKind, uint32_t format, W97Proc* proc) {
  // The remaining fields stay zero. The start value does not number the marks in these tests:
  // their digits come from the text given to Mark, and the counter contributes the format.
  SOCounterDesc counter{};
  counter.start = 1;
  counter.nfmt = format;
  SODefineCounter(counterKind, 0, &counter, proc);
}

// What a style's definition says of the hidden attribute: nothing (the base's value holds), on, or
// the opposite of the base's value.
enum class StyleHidden { kAsBase, kOn, kOppositeOfBase };

// A style's definition group; the formatting sent inside it is the style's.
void DefineStyle(uint32_t istd, uint32_t kind, uint32_t base, StyleHidden hidden, W97Proc* proc) {
  const SODefDesc definition{.cbSize = DefDescBytes, .idDef = istd, .kind = kind, .idBase = base};
  SOBeginTag(TagDefinition, istd, &definition, proc);
  // With kAsBase neither condition holds and the group goes out empty, so the style's value has to
  // be found through idBase.
  if (hidden == StyleHidden::kOn) SOSetAttribute(AttrToggle, CharHidden, ToggleOn, 0, proc);
  // The value is relative and names the base it turns round. When the base is DefNone, as for a
  // character style, what it turns round is the value of the paragraph's style.
  if (hidden == StyleHidden::kOppositeOfBase)
    SOSetAttribute(AttrAsInStyle, CharHidden, base, ToggleOppositeOfStyle, proc);
  SOEndTag(TagDefinition, TagInnermost, proc);
}

// Character formatting as the filter sends it: a run's style first, then the toggles that differ.
void ApplyStyle(uint32_t istd, W97Proc* proc) { SOSetAttribute(AttrApplyStyle, 0, istd, 0, proc); }
// The tests use this to end a run's own formatting: after it, a deleted or hidden toggle and a
// character style no longer hold, and the paragraph style decides again.
void RunInParagraphStyle(uint32_t istd, W97Proc* proc) {
  SOSetAttribute(AttrAsInStyle, CharParagraphStyle, istd, 0, proc);
}
void Toggle(uint32_t code, uint32_t value, W97Proc* proc) { SOSetAttribute(AttrToggle, code, value, 0, proc); }
// The result depends on the style named. ToggleOppositeOfStyle hides a run whose style is shown,
// and shows a run whose style is hidden.
void ToggleAgainstStyle(uint32_t code, uint32_t istd, uint32_t value, W97Proc* proc) {
  SOSetAttribute(AttrAsInStyle, code, istd, value, proc);
}

constexpr uint32_t kNormal = 0;  // the paragraph style that every other one is based on

// A plain function pointer takes only lambdas without captures. Tests that need data from a table
// of cases therefore build a ViewedCalls of their own.
std::string TextOf(void (*calls)(W97Proc*), TextScope scope = TextScope::kSeen) {
  ViewedCalls viewed(ViewKind::kText, scope);
  calls(viewed.proc());
  return viewed.Output();
}

std::string EventsOf(void (*calls)(W97Proc*)) {
  ViewedCalls viewed(ViewKind::kEvents);
  calls(viewed.proc());
  return viewed.Output();
}

TEST(DumpText, EachParagraphIsALineAndEachSpecialCharacterItsUnicodeEquivalent) {
  struct Case {
    uint32_t special;
    const char* text;
  };
  const Case cases[] = {
      {SpecialTab, "\t"},
      {SpecialLineBreak, "\u2028"},  // a line break keeps the paragraph on one line
      {SpecialNoBreakSpace, "\u00A0"},
      {SpecialNoBreakHyphen, "\u2011"},
      {SpecialOptionalHyphen, "\u00AD"},
      {SpecialIndexLevelNext, ":"},
      {SpecialPageNumber, ""},
      {SpecialFtnSeparator, ""},
  };
  // The special character stands between two letters of one paragraph, so the expected line shows
  // both its own text and that it neither ends the line nor swallows a neighbour. Those with an
  // empty text leave just "ab".
  for (const Case& c : cases) {
    ViewedCalls viewed(ViewKind::kText);
    Text(u"a", viewed.proc());
    SOPutSpecialChar(c.special, viewed.proc());
    Paragraph(u"b", viewed.proc());
    EXPECT_EQ(viewed.Output(), std::string("a") + c.text + "b\n") << "special character " << c.special;
  }

  EXPECT_EQ(TextOf([](W97Proc* p) {
              Paragraph(u"First", p);
              Paragraph(u"", p);  // an empty paragraph is an empty line
              Text(u"Before the page", p);
              SOPutSpecialChar(SpecialPageBreak, p);  // the text after a page break begins a line
              Paragraph(u"after it", p);
              Text(u"End of section", p);
              // The page break has already ended the line, so the section break that follows adds
              // no empty line, unlike the empty paragraph above, which does.
              SOPutSpecialChar(SpecialPageBreak, p);  // a section break ends its paragraph once
              SOPutBreak(BreakSectionPage, p);
              // No revision formatting is in force here, so the deleted paragraph mark still ends
              // its line. It joins two paragraphs only when the mark itself is sent as deleted.
              Text(u"Deleted mark", p);
              SOPutBreak(BreakParagraphDeleted, p);
              // No break follows; the line end after this text comes from finishing the view.
              Text(u"Unfinished", p);
            }),
            "First\n\nBefore the page\nafter it\nEnd of section\nDeleted mark\nUnfinished\n");
}

TEST(DumpText, ATableRowIsOneLineWithTabsBetweenItsCells) {
  EXPECT_EQ(TextOf([](W97Proc* p) {
              Paragraph(u"Above", p);
              SOBeginTable(p);
              Cell(u"a", p);
              Cell(u"", p);
              // Inside a cell a paragraph's end becomes a space, and so does the tab below, which
              // gives "two paragraphs here" as a single third cell after "a" and an empty one.
              Paragraph(u"two", p);  // a cell's paragraphs stay on the row's line
              Text(u"paragraphs", p);
              SOPutSpecialChar(SpecialTab, p);  // a tab in a cell would read as a cell boundary
              Cell(u"here", p);
              // Adds nothing to the text: the second row is sent without this call and is printed
              // the same way.
              SOPutTableRow(0, 0, 1, 1, 3, p);
              SOPutBreak(BreakRowEnd, p);
              // Tabs separate cells and do not close them, so two cells give one tab: "x", the
              // tab, and then the empty cell.
              Cell(u"x", p);
              Cell(u"", p);  // an empty last cell keeps its tab
              SOPutBreak(BreakRowEnd, p);
              SOEndTable(p);
              Paragraph(u"Below", p);
            }),
            "Above\na\t\ttwo paragraphs here\nx\t\nBelow\n");
}

TEST(DumpText, NotesFollowTheParagraphThatRefersToThemInBracketsOfTheirMarks) {
  EXPECT_EQ(TextOf([](W97Proc* p) {
              Text(u"See this", p);
              // The filter enters a note at its reference, before the mark.
              SOPutNoteReference(1, kFootnote1, p);
              SOBeginTag(TagSubdoc, kFootnote1, nullptr, p);
              SOBeginTag(TagFootnoteRef, kFootnote1, nullptr, p);
              Text(u"1", p);
              SOEndTag(TagFootnoteRef, TagInnermost, p);
              // The space after the bracket is the note's own text; the view puts nothing between
              // a mark and what follows it.
              Paragraph(u" The note.", p);
              Paragraph(u"Its second paragraph.", p);
              SOEndTag(TagSubdoc, TagInnermost, p);
              SOBeginTag(TagFootnoteRef, kFootnote1, nullptr, p);
              Text(u"1", p);
              SOEndTag(TagFootnoteRef, TagInnermost, p);
              Text(u" and that", p);
              SOPutNoteReference(3, kAnnotation1, p);
              SOBeginTag(TagSubdoc, kAnnotation1, nullptr, p);
              // This story opens without a mark, so its line has no brackets. It comes after the
              // footnote because its reference does.
              Paragraph(u"A remark.", p);
              SOEndTag(TagSubdoc, TagInnermost, p);
              SOBeginTag(TagAnnotationRef, kAnnotation1, nullptr, p);
              Text(u"AB", p);
              SOEndTag(TagAnnotationRef, TagInnermost, p);
              // A wrapper that opens again after the note and gets no mark prints no brackets.
              SOBeginTag(TagFootnoteRef, kFootnote1, nullptr, p);
              SOEndTag(TagFootnoteRef, TagInnermost, p);
              Paragraph(u".", p);
              // The reference stands at the very start of a paragraph. The endnote still waits for
              // that paragraph's end and is printed after "Next paragraph."
              SOPutNoteReference(2, kEndnote1, p);
              SOBeginTag(TagSubdoc, kEndnote1, nullptr, p);
              Paragraph(u"An endnote.", p);
              SOEndTag(TagSubdoc, TagInnermost, p);
              Paragraph(u"Next paragraph.", p);
            }),
            "See this[1] and that[AB].\n"
            "[1] The note.\nIts second paragraph.\n"
            "A remark.\n"
            "Next paragraph.\n"
            "An endnote.\n");
}

// The reader sees neither hidden text nor deleted revisions, and the entries that indexes and
// tables of contents are built from stand nowhere in the text; all text shows them where they are.
TEST(DumpText, WhatTheReaderDoesNotSeeIsLeftOutUnlessAllTextIsAskedFor) {
  // Each sequence is played twice on fresh instances, once for each scope, so a case states both
  // what is left out and what all text restores.
  struct Case {
    const char* what;
    void (*calls)(W97Proc*);
    const char* seen;
    const char* all;
  };
  const Case cases[] = {
      {"a deleted run",
       [](W97Proc* p) {
         Text(u"Kept", p);
         Toggle(CharRevisionDeleted, ToggleOn, p);
         Text(u" gone", p);
         RunInParagraphStyle(kNormal, p);  // the next run is back to the style
         Paragraph(u" text.", p);
       },
       "Kept text.\n", "Kept gone text.\n"},
      {"a hidden run, the opposite of its style, which is not hidden",
       [](W97Proc* p) {
         Text(u"Open", p);
         // Style 0 gets no definition in this case and counts as not hidden, so its opposite hides
         // the run.
         ToggleAgainstStyle(CharHidden, kNormal, ToggleOppositeOfStyle, p);
         Text(u" secret", p);
         RunInParagraphStyle(kNormal, p);
         Paragraph(u" text.", p);
       },
       "Open text.\n", "Open secret text.\n"},
      {"a deleted paragraph mark joins its paragraph to the next",
       [](W97Proc* p) {
         Text(u"One", p);
         Toggle(CharRevisionDeleted, ToggleOn, p);
         // The mark goes out while the revision attribute is on, so the reader's text loses the
         // line end and reads "One two". All text keeps the line end, and the second line then
         // opens with the space of " two".
         SOPutBreak(BreakParagraphDeleted, p);
         RunInParagraphStyle(kNormal, p);
         Paragraph(u" two", p);
       },
       "One two\n", "One\n two\n"},
      {"a paragraph in a hidden style, its mark too, and one based on it",
       [](W97Proc* p) {
         DefineStyle(1, DefinitionParagraphStyle, kNormal, StyleHidden::kOn, p);
         // This definition says nothing of the hidden attribute, so the style is hidden through
         // its base, style 1. The paragraph marks are sent under the hidden styles too, which is
         // why no empty lines are left before "Body".
         DefineStyle(2, DefinitionParagraphStyle, 1, StyleHidden::kAsBase, p);
         ApplyStyle(1, p);
         Paragraph(u"Guidance", p);
         ApplyStyle(2, p);
         Paragraph(u"More guidance", p);
         ApplyStyle(kNormal, p);
         Paragraph(u"Body", p);
       },
       "Body\n", "Guidance\nMore guidance\nBody\n"},
      {"styles that turn a hidden base round, or a run that turns its hidden style round",
       [](W97Proc* p) {
         // Normal is shown, so style 1, its opposite, is hidden, and style 2, the opposite of
         // style 1, is shown again. The later toggles turn round style 1 for one run and then
         // return to it, which leaves only " shown" of the second paragraph.
         DefineStyle(1, DefinitionParagraphStyle, kNormal, StyleHidden::kOppositeOfBase, p);
         DefineStyle(2, DefinitionParagraphStyle, 1, StyleHidden::kOppositeOfBase, p);
         ApplyStyle(2, p);
         Paragraph(u"Shown", p);
         ApplyStyle(1, p);
         Text(u"Hidden", p);
         ToggleAgainstStyle(CharHidden, 1, ToggleOppositeOfStyle, p);
         Text(u" shown", p);
         ToggleAgainstStyle(CharHidden, 1, ToggleAsInStyle, p);
         Paragraph(u" hidden", p);
       },
       "Shown\n shown\n", "Shown\nHidden shown hidden\n"},
      {"a chain of bases, each setting, keeping or turning round its base's value",
       [](W97Proc* p) {
         // Resolved from the bottom: 1 is hidden, 2 turns that round and is shown, 3 keeps the
         // value of 2 and is shown, 4 turns that round and is hidden. A view that stopped at the
         // direct base would get 3 and 4 wrong.
         DefineStyle(1, DefinitionParagraphStyle, kNormal, StyleHidden::kOn, p);
         DefineStyle(2, DefinitionParagraphStyle, 1, StyleHidden::kOppositeOfBase, p);
         DefineStyle(3, DefinitionParagraphStyle, 2, StyleHidden::kAsBase, p);
         DefineStyle(4, DefinitionParagraphStyle, 3, StyleHidden::kOppositeOfBase, p);
         ApplyStyle(3, p);
         Paragraph(u"Third", p);
         ApplyStyle(4, p);
         Paragraph(u"Fourth", p);
       },
       "Third\n", "Third\nFourth\n"},
      {"a character style that turns round the value of its paragraph's hidden style",
       [](W97Proc* p) {
         DefineStyle(1, DefinitionParagraphStyle, kNormal, StyleHidden::kOn, p);
         // The style has no base, so its opposite is taken from the paragraph style in force where
         // it is applied. Over the hidden style 1 the run is shown.
         DefineStyle(5, DefinitionCharacterStyle, DefNone, StyleHidden::kOppositeOfBase, p);
         ApplyStyle(1, p);
         Text(u"Hidden", p);
         ApplyStyle(5, p);
         Text(u"Shown", p);
         ApplyStyle(kNormal, p);
         Paragraph(u".", p);
       },
       "Shown.\n", "HiddenShown.\n"},
      {"a run in a hidden character style, over a paragraph style that is not",
       [](W97Proc* p) {
         DefineStyle(3, DefinitionCharacterStyle, DefNone, StyleHidden::kOn, p);
         ApplyStyle(kNormal, p);
         Text(u"Say", p);
         ApplyStyle(3, p);
         Text(u" nothing", p);
         RunInParagraphStyle(kNormal, p);
         Paragraph(u".", p);
       },
       "Say.\n", "Say nothing.\n"},
      {"formatting inside a counter's group or a note's story leaves the text's as it was",
       [](W97Proc* p) {
         Text(u"a", p);
         // Nothing resets the formatting after this group or after the note below. "b" and "c" are
         // shown because the end of each group brings back the formatting that held before it.
         SOBeginTag(TagCounter, 1, nullptr, p);
         Toggle(CharHidden, ToggleOn, p);
         SOEndTag(TagCounter, 1, p);
         Text(u"b", p);
         SOPutNoteReference(NoteKindFootnote, kFootnote1, p);
         SOBeginTag(TagSubdoc, kFootnote1, nullptr, p);
         Toggle(CharRevisionDeleted, ToggleOn, p);
         Paragraph(u"Deleted note text.", p);
         SOEndTag(TagSubdoc, TagInnermost, p);
         Paragraph(u"c", p);
       },
       "abc\n", "abc\nDeleted note text.\n"},
      {"a note whose reference is deleted",
       [](W97Proc* p) {
         Text(u"See", p);
         Toggle(CharRevisionDeleted, ToggleOn, p);
         // Nothing inside the story is marked as deleted by itself. It is left out together with
         // its mark because the text was deleted at the point of reference.
         Note(NoteKindFootnote, kFootnote1, TagFootnoteRef, u" Gone.", p);
         RunInParagraphStyle(kNormal, p);
         Paragraph(u".", p);
       },
       "See.\n", "See[1].\n[1] Gone.\n"},
      {"a hidden paragraph mark goes on into the next paragraph, but not into a table",
       [](W97Proc* p) {
         Text(u"Heading", p);
         // A hidden mark would let the next paragraph run on from "Heading". A row has to begin a
         // line of its own, so the line is ended there in both scopes.
         ToggleAgainstStyle(CharHidden, kNormal, ToggleOppositeOfStyle, p);
         SOPutBreak(BreakParagraph, p);
         SOBeginTable(p);
         ApplyStyle(kNormal, p);
         Cell(u"a", p);
         Cell(u"b", p);
         SOPutBreak(BreakRowEnd, p);
         SOEndTable(p);
       },
       "Heading\na\tb\n", "Heading\na\tb\n"},
      {"the entries of an index and of a table of contents",
       [](W97Proc* p) {
         const uint32_t level[2] = {1, 0};
         Text(u"Menu", p);
         // No attribute hides this text; the kind of group alone leaves it out of what the reader
         // sees. The same holds for the contents entry after it.
         SOBeginTag(TagIndexEntry, 0x105, level, p);
         Text(u" Menu Structure ", p);
         SOEndTag(TagIndexEntry, TagInnermost, p);
         SOBeginTag(TagTocEntry, 0x10A, level, p);
         Text(u"Menus", p);
         SOEndTag(TagTocEntry, TagInnermost, p);
         Paragraph(u".", p);
       },
       "Menu.\n", "Menu Menu Structure Menus.\n"},
      {"endnote marks in lower-case roman numerals",
       [](W97Proc* p) {
         // The format has to be known before the first mark. It applies to both marks, the one in
         // the text and the one that opens the story, so they match.
         NumberNotes(CounterEndnote, NumberRoman | NumberLowerCase, p);
         Text(u"Text", p);
         Note(NoteKindEndnote, kEndnote1, TagEndnoteRef, u" The note.", p);
         Paragraph(u"", p);
       },
       "Text[i]\n[i] The note.\n", "Text[i]\n[i] The note.\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextOf(c.calls, TextScope::kSeen), c.seen) << c.what;
    EXPECT_EQ(TextOf(c.calls, TextScope::kAll), c.all) << c.what << ", all text";
  }
}

// The filter writes a note's number in decimal digits; the document's note numbering format, which
// the note counters carry, says how it reads. Footnotes and endnotes have formats of their own.
TEST(DumpText, NoteMarksReadInTheNoteNumberingFormat) {
  struct Case {
    uint32_t format;
    std::u16string_view sent;
    const char* mark;
  };
  constexpr uint32_t kUnnamedStyle = 4;  // a style that the host's vocabulary does not name
  // Letters repeat instead of counting in base 26: the letter is (n - 1) % 26 and its count (n -
  // 1) / 26 + 1. So 27 is "aa", 53 is "AAA" and 780 is thirty times z, while 781 would need 31
  // letters and stays in digits. Roman numerals cover 1 to 3999 and circled numbers end before 21;
  // outside those ranges, and for marks that are not plain numbers, the text stays as it was sent.
  const Case cases[] = {
      {NumberFootnoteDefault, u"12", "12"},
      {NumberArabic, u"7", "7"},
      {NumberRoman | NumberLowerCase, u"4", "iv"},
      {NumberRoman | NumberLowerCase, u"1994", "mcmxciv"},
      {NumberRoman | NumberUpperCase, u"9", "IX"},
      {NumberRoman | NumberUpperCase, u"3999", "MMMCMXCIX"},
      {NumberRoman | NumberUpperCase, u"4000", "4000"},  // no standard numeral
      {NumberRoman | NumberLowerCase, u"0", "0"},
      {NumberLetters | NumberLowerCase, u"1", "a"},
      {NumberLetters | NumberLowerCase, u"27", "aa"},
      {NumberLetters | NumberUpperCase, u"52", "ZZ"},
      {NumberLetters | NumberUpperCase, u"53", "AAA"},
      {NumberLetters | NumberLowerCase, u"780", "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"},
      {NumberLetters | NumberLowerCase, u"781", "781"},  // longer than letters are written
      {NumberArabic | NumberCircled, u"3", "\u2462"},
      {NumberArabic | NumberCircled, u"21", "21"},
      {NumberArabic | NumberLeadingZero, u"7", "07"},
      {NumberBullet, u"5", "\u2022"},
      {kUnnamedStyle, u"5", "5"},
      {NumberRoman | NumberLowerCase, u"*", "*"},  // a mark the author chose
      {NumberRoman | NumberLowerCase, u"2a", "2a"},
      {NumberRoman | NumberLowerCase, u"1234567890", "1234567890"},
  };
  struct Kind {
    uint32_t counter;
    uint32_t markTag;
    uint32_t noteId;
    uint32_t otherCounter;
    uint32_t otherTag;
  };
  // Each kind is tried with the other beside it, so that a format kept in one place for both would
  // show up as a wrong mark.
  const Kind kinds[] = {{CounterFootnote, TagFootnoteRef, kFootnote1, CounterEndnote, TagEndnoteRef},
                        {CounterEndnote, TagEndnoteRef, kEndnote1, CounterFootnote, TagFootnoteRef}};
  for (const Kind& kind : kinds) {
    for (const Case& c : cases) {
      ViewedCalls viewed(ViewKind::kText);
      NumberNotes(kind.counter, c.format, viewed.proc());
      // Defined second on purpose: it must not replace the format under test.
      NumberNotes(kind.otherCounter, NumberArabic, viewed.proc());
      Mark(kind.markTag, kind.noteId, c.sent, viewed.proc());
      // It carries the same note id as the mark before it, so a plain number here shows that the
      // tag, not the id, selects the format. With "4" sent under lower-case roman, the line reads
      // "[iv][4][4]".
      Mark(kind.otherTag, kind.noteId, c.sent, viewed.proc());
      Mark(TagAnnotationRef, kAnnotation1, c.sent, viewed.proc());
      SOPutBreak(BreakParagraph, viewed.proc());
      // The other kind of note keeps its arabic number, and an annotation's mark is its author's.
      const std::string sent(c.sent.begin(), c.sent.end());
      std::string expected = "[";
      expected.append(c.mark).append("][").append(sent).append("][").append(sent).append("]\n");
      EXPECT_EQ(viewed.Output(), expected) << "format " << std::hex << c.format << ", mark tag " << kind.markTag;
    }
  }
}

// The body's text goes out in blocks as it grows; a mark that straddles the end of one is still read
// whole.
TEST(DumpText, AMarkIsNumberedWholeWhereverTheTextGoesOutAroundIt) {
  constexpr size_t kBlock = 1 << 16;
  // Moves the mark across the end of a block of 65,536 characters. With 65,532 before it, "[12]"
  // ends exactly at the block's end; with 65,534 the end falls between the 1 and the 2; with
  // 65,536 and more the mark lies wholly beyond it. Converting the digits one at a time would give
  // "iii" rather than "xii".
  for (size_t before = kBlock - 4; before <= kBlock + 1; ++before) {
    ViewedCalls viewed(ViewKind::kText);
    NumberNotes(CounterEndnote, NumberRoman | NumberLowerCase, viewed.proc());
    const std::u16string text(before, u'a');
    Text(text, viewed.proc());
    Mark(TagEndnoteRef, kEndnote1, u"12", viewed.proc());
    SOPutBreak(BreakParagraph, viewed.proc());
    EXPECT_EQ(viewed.Output(), std::string(before, 'a') + "[xii]\n") << before << " characters before the mark";
  }
}

TEST(DumpText, HeadersFootersAndTextBoxesStandOnLinesOfTheirOwn) {
  EXPECT_EQ(TextOf([](W97Proc* p) {
              SOBeginTag(TagTextBox, kTextBox1, nullptr, p);
              // No paragraph break is sent, so the end of the group has to end the line.
              Text(u"In a box", p);  // a text box ends before its last mark
              SOEndTag(TagTextBox, TagInnermost, p);
              SOPutHdrFtrReference(kHeader1, 3, p);
              SOBeginTag(TagSubdoc, kHeader1, nullptr, p);
              Paragraph(u"Header", p);
              Text(u"second line", p);
              SOEndTag(TagSubdoc, TagInnermost, p);
              Text(u"Body", p);
              // The sentence around the box must not be cut in two: "Body text" is printed first
              // and the box follows on the next line.
              SOBeginTag(TagTextBox, kTextBox1 + 1, nullptr, p);  // one that comes mid-sentence waits
              Text(u"Boxed", p);
              SOEndTag(TagTextBox, TagInnermost, p);
              Paragraph(u" text", p);
              // A story without text leaves no empty line behind.
              SOBeginTag(TagSubdoc, kHeader1 + 1, nullptr, p);  // an empty entry
              SOEndTag(TagSubdoc, TagInnermost, p);
              Paragraph(u"More", p);
            }),
            "In a box\nHeader\nsecond line\nBody text\nBoxed\nMore\n");
}

TEST(DumpText, DefinitionsCountersDatePicturesFormatsAndPropertiesPrintNothing) {
  EXPECT_EQ(TextOf([](W97Proc* p) {
              const uint32_t definition[7] = {};
              SOBeginTag(TagDefinition, 1, definition, p);
              Paragraph(u"Heading 1", p);
              // Groups nest inside silent ones here and below. The end of an inner group must not
              // switch printing back on: "Value" comes after two inner groups have closed and is
              // still silent, because the property is open.
              SOBeginTag(TagCounter, 2, nullptr, p);
              Text(u"1.", p);
              SOEndTag(TagCounter, 2, p);
              SOEndTag(TagDefinition, TagInnermost, p);
              const uint32_t property[1] = {PropTitle};
              SOBeginTag(TagProperty, PropTitle, property, p);
              SOBeginTag(TagPropertyName, PropTitle, property, p);
              Text(u"Name", p);
              SOEndTag(TagPropertyName, TagInnermost, p);
              SOBeginTag(TagFormat, static_cast<uint32_t>(-15), nullptr, p);
              SOPutSpecialChar(FormatDigit, p);
              SOEndTag(TagFormat, static_cast<uint32_t>(-15), p);
              Text(u"Value", p);
              SOEndTag(TagProperty, PropTitle, p);
              Text(u"Today is ", p);
              const uint32_t picture[3] = {};
              // Only the picture is silent. The paragraph around it goes on, so the words on
              // either side of the group meet on one line.
              SOBeginTag(TagDatePicture, 0, picture, p);
              Text(u"dd.MM.yyyy", p);
              SOEndTag(TagDatePicture, TagInnermost, p);
              Paragraph(u"a day", p);
            }),
            "Today is a day\n");
}

TEST(DumpText, ControlCharactersAreShownNeverWritten) {
  EXPECT_EQ(TextOf([](W97Proc* p) {
              // The first two go out under the symbol set, the last as a C1 control under Unicode.
              Text(std::u16string{u'a', 0x01, u'b', 0x1B, u'c', 0x7F, u'd'}, p);
              // The control characters below 0x20 and 0x7F appear as their Unicode control
              // pictures, for example 0x1B as U+241B. A C1 control such as this one has no picture
              // and becomes U+FFFD.
              SOPutChar(0x85, p);
              // Shown as U+240A, so a line feed among the characters cannot pass for the end of a
              // line.
              SOPutChar(0x0A, p);
              Paragraph(u"e", p);
            }),
            "a\u2401b\u241Bc\u2421d\uFFFD\u240Ae\n");
}

TEST(DumpText, CharactersAreDecodedUnderTheCharacterSetInForce) {
  struct Case {
    const char* what;
    uint32_t charset;
    std::u16string units;
    const char* text;
  };
  // A unit that cannot be decoded costs one U+FFFD and nothing around it: a high surrogate
  // followed by "a" gives U+FFFD and then the "a". Under code page 932 both bytes of a character
  // share one unit, 0x82A0. Under the symbol set a code is added to U+F000, so 0x41 gives U+F041,
  // but the control 0x1F is still shown as a picture.
  const Case cases[] = {
      {"a surrogate pair", CharsetUnicode, {0xD83D, 0xDE00}, "\U0001F600"},
      {"a lone high surrogate", CharsetUnicode, {0xD83D, u'a'}, "\uFFFDa"},
      {"a lone low surrogate", CharsetUnicode, {u'a', 0xDE00}, "a\uFFFD"},
      {"a high surrogate at the end", CharsetUnicode, {u'a', 0xD83D}, "a\uFFFD"},
      {"code page 1252", CharsetCp1252, {0x80, 0x85, 0x9F}, "\u20AC\u2026\u0178"},
      {"code page 1252 without a character", CharsetCp1252, {0x81}, "\uFFFD"},
      {"code page 1252 above 0x9F, which is Latin-1", CharsetCp1252, {0xA0, 0xE9, 0xFF}, "\u00A0\u00E9\u00FF"},
      {"code page 1251", kCyrillic, {0xC0, 0xFF}, "\u0410\u044F"},
      {"code page 1255, whose converter holds letters back for marks", kHebrew, {0xF9, 0xE0}, "\u05E9\u05D0"},
      {"code page 932, one unit a character", kShiftJis, {0x82A0, u'A'}, "\u3042A"},
      {"Mac Roman", kMacRoman, {0x8A}, "\u00E4"},
      {"the symbol set", CharsetSymbol, {0x41, 0xF0, 0x1F}, "\uF041\uF0F0\u241F"},
  };

  for (const Case& c : cases) {
    ViewedCalls viewed(ViewKind::kText);
    // The set is chosen first and the units then go out raw; sending them through Text could
    // switch the set again.
    SOSetCharSet(c.charset, viewed.proc());
    for (const char16_t unit : c.units) SOPutChar(unit, viewed.proc());
    SOPutBreak(BreakParagraph, viewed.proc());
    EXPECT_EQ(viewed.Output(), std::string(c.text) + "\n") << c.what;
  }
}

// The host passes characters on in runs of a bounded size, so a run may end between the two halves
// of a surrogate pair, or just after a high surrogate without its partner.
TEST(DumpText, ASurrogateWaitsForTheUnitAfterItAcrossTheEndOfARun) {
  struct Case {
    char16_t last;
    const char* text;
  };
  const Case cases[] = {{0xDE00, "\U0001F600"}, {u'b', "\uFFFDb"}};
  for (const ViewKind kind : {ViewKind::kText, ViewKind::kEvents}) {
    for (const Case& c : cases) {
      ViewedCalls viewed(kind);
      // Fills a run to one unit short of its bound, so the high surrogate takes the last place and
      // the unit after it arrives in the next run.
      const std::string before(kCharacterRunUnits - 1, 'a');
      for (const char unit : before) SOPutChar(static_cast<uint32_t>(unit), viewed.proc());
      SOPutChar(0xD83D, viewed.proc());
      SOPutChar(c.last, viewed.proc());
      const std::string text = before + c.text;
      // The event view still prints a single SOPutChar line although the characters reach it in
      // two runs.
      EXPECT_EQ(viewed.Output(),
                kind == ViewKind::kText ? text + "\n" : "{\"call\":\"SOPutChar\",\"text\":\"" + text + "\"}\n")
          << c.text;
    }
  }
}

TEST(DumpText, ACharacterSetChosenInsideAGroupEndsWithIt) {
  EXPECT_EQ(TextOf([](W97Proc* p) {
              const uint32_t symbol[2] = {8, 1};
              SOBeginTag(TagSymbol, 0, symbol, p);
              SOSetCharSet(CharsetSymbol, p);
              SOPutChar(0x41, p);
              SOEndTag(TagSymbol, TagInnermost, p);
              SOPutChar(0x41, p);
              const uint32_t property[1] = {PropTitle};
              // After this group 0xC0 reads as U+00C0 again, although no call switched the set
              // back.
              SOBeginTag(TagProperty, PropTitle, property, p);
              SOSetCharSet(kCyrillic, p);  // property strings switch without switching back
              SOEndTag(TagProperty, PropTitle, p);
              SOPutChar(0xC0, p);
              const uint32_t link[3] = {};
              // The set chosen in here outlives the group, so the same 0xC0 now reads as the
              // Cyrillic U+0410.
              SOBeginTag(TagHyperlink, 1, link, p);  // other groups leave the set alone
              SOSetCharSet(kCyrillic, p);
              SOEndTag(TagHyperlink, TagInnermost, p);
              SOPutChar(0xC0, p);
              SOPutBreak(BreakParagraph, p);
            }),
            "\uF041A\u00C0\u0410\n");
}

TEST(DumpEvents, EachCallBackIsOneLineOfJsonWithUnsignedNumbers) {
  EXPECT_EQ(EventsOf([](W97Proc* p) {
              SOSetAttribute(AttrApplyStyle, 0, 1, 0, p);
              const uint32_t bookmark[2] = {1, 7};
              SOBeginTag(TagBookmark, 3, bookmark, p);
              // The negative position is printed as its unsigned 32-bit value, 4294967296 - 108 =
              // 4294967188. The line has six arguments for the five given here, with a 0 between
              // the 2 and the 1.
              SOPutTableRow(-108, 240, 2, 1, 3, p);
              SOBeginFontTable(p);
              const uint16_t data[] = {'D', 'a', 't', 'a', 0, 0, 0};
              uint32_t dataId = 0;
              // The text is taken by its length of 7 and not up to the first zero, so the three
              // zeros are printed as escapes. The call stores the id 1 in dataId, which the
              // attribute below passes on, so it has to come first.
              SORegisterString(data, CharsetUnicode, 7, &dataId, p);
              uint32_t description = 0x40000005;
              // Strings and descriptions share one count of ids: the string above took 1, so this
              // description gets 2.
              SOBeginDescription(&description, p);
              SOSetAttribute(AttrLocation, LocLinkAddress, dataId, 0, p);
              const uint16_t arial[] = {'A', 'r', 'i', 'a', 'l', 0};
              SOPutFontEntry(0, arial, 6, CharsetUnicode, p);
              SOSetFontByName("Wingdings \"2\"", p);
              SOReportError(ErrorDamagedData, p);
              SOPutBreak(BreakEndOfDocument, p);
            }),
            "{\"call\":\"SOSetAttribute\",\"args\":[28,0,1,0]}\n"
            "{\"call\":\"SOBeginTag\",\"args\":[2147614728,3],\"record\":[1,7]}\n"
            "{\"call\":\"SOPutTableRow\",\"args\":[4294967188,240,2,0,1,3]}\n"
            "{\"call\":\"SOBeginFontTable\"}\n"
            "{\"call\":\"SORegisterString\",\"args\":[347078656,7],\"text\":\"Data\\u0000\\u0000\\u0000\",\"id\":1}\n"
            "{\"call\":\"SOBeginDescription\",\"args\":[1073741829],\"id\":2}\n"
            "{\"call\":\"SOSetAttribute\",\"args\":[193,128,1,0]}\n"
            "{\"call\":\"SOPutFontEntry\",\"args\":[0,4096,6,347078656],\"text\":\"Arial\\u0000\"}\n"
            "{\"call\":\"SOSetFontByName\",\"args\":[4097],\"text\":\"Wingdings \\\"2\\\"\"}\n"
            "{\"call\":\"SOReportError\",\"args\":[1]}\n"
            "{\"call\":\"SOPutBreak\",\"args\":[2,0]}\n");
}

TEST(DumpEvents, ConsecutiveCharactersAreOneEventOfDecodedEscapedText) {
  EXPECT_EQ(EventsOf([](W97Proc* p) {
              Text(u"\"Quoted\" \\ \xE9\xD83D\xDE00", p);
              // Sent as 0x80 under code page 1252, the second character decodes to U+20AC. The
              // first prints as the JSON escape for a tab, since this view escapes control
              // characters and does not turn them into pictures.
              Text(u"\x09\x80", p);  // each goes out between two switches of the set
              SOPutChar(0x85, p);
              // It joins the event of the 0x85 before it, and becomes U+FFFD only when the next
              // call shows that no second half will come.
              SOPutChar(0xD83D, p);  // a high surrogate left alone by the next call
              SOPutSpecialChar(SpecialTab, p);
              const uint32_t property[1] = {PropTitle};
              SOBeginTag(TagProperty, PropTitle, property, p);
              // No event announces the return to the earlier set when the group ends, yet the last
              // character decodes as U+00C0. Whoever reads the events has to know that a
              // property's end restores the set.
              SOSetCharSet(kCyrillic, p);
              SOPutChar(0xC0, p);
              SOEndTag(TagProperty, PropTitle, p);
              // No call follows to push this character out; it reaches the view through the flush
              // in Output.
              SOPutChar(0xC0, p);
            }),
            "{\"call\":\"SOPutChar\",\"text\":\"\\\"Quoted\\\" \\\\ \u00E9\U0001F600\"}\n"
            "{\"call\":\"SOSetCharSet\",\"args\":[196864]}\n"
            "{\"call\":\"SOPutChar\",\"text\":\"\\t\"}\n"
            "{\"call\":\"SOSetCharSet\",\"args\":[347078656]}\n"
            "{\"call\":\"SOSetCharSet\",\"args\":[350486784]}\n"
            "{\"call\":\"SOPutChar\",\"text\":\"\u20AC\"}\n"
            "{\"call\":\"SOSetCharSet\",\"args\":[347078656]}\n"
            "{\"call\":\"SOPutChar\",\"text\":\"\\u0085\uFFFD\"}\n"
            "{\"call\":\"SOPutSpecialChar\",\"args\":[1]}\n"
            "{\"call\":\"SOBeginTag\",\"args\":[2684420100,6],\"record\":[6]}\n"
            "{\"call\":\"SOSetCharSet\",\"args\":[350421248]}\n"
            "{\"call\":\"SOPutChar\",\"text\":\"\u0410\"}\n"
            "{\"call\":\"SOEndTag\",\"args\":[2684420100,6]}\n"
            "{\"call\":\"SOPutChar\",\"text\":\"\u00C0\"}\n");
}

}  // namespace
