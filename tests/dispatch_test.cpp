// Character dispatch as the host sees it through the routine table: plain text and the characters
// with a special code, the special characters of special-character runs, note marks, and the
// paragraph ends and their break codes.
#include <gtest/gtest.h>

#include <string>

#include "base/story.h"
#include "text_fixture.h"

namespace {

// Builds small Word documents, reads each through the filter with a recording host, and compares
// the calls that arrive, in order, with strings written out by hand. The table tests for plain
// text compare the whole output of TextRendered, which takes the kinds of call to keep. The others
// take the recorder of ReadThrough, narrow it with TextCalls and then with a predicate given to
// Where, so that only the calls under test remain. No state passes from one test to another. The
// constant carries its code page in the high word as 0x1000 + 932 = 0x13A4, just as 1252 gives the
// 0x14E4 seen in the expected calls.
constexpr uint32_t kCodePage932 = 0x13A40000;

// A character that needs another character set splits the text: what precedes it goes out first,
// then the switch, the character and the switch back. The break code follows the kind of mark: 1
// for a plain paragraph, 12 under the deleted-revision attribute, 20 and then 19 where a cell and
// its row end.
TEST(Dispatch, OrdinaryCharactersGoOutAsTextOrAsTheirSpecialCode) {
  // Several literals are cut after a hex escape because such an escape takes in every hex digit
  // that follows: "\x0b" joined to "c" in one literal would be the single escape 0x0BC, not a line
  // break and a letter.
  const struct {
    const char* what;
    Doc doc;
    // Left empty except in the two cases of code page 932, which differ in the encoding of the
    // text alone: the same backslash becomes the yen sign from 16-bit text and stays a backslash
    // from 8-bit text.
    HostOptions options;
    // Written as the recorder renders calls: U+0080 appears as a spelled-out escape and a
    // backslash is doubled, while the yen sign stands as itself. Characters with no kept call
    // between them share one SOPutChar line, as "Drop" does across the drop cap's mark.
    const char* expected;
  } cases[] = {
      {"8-bit text: plain bytes as they stand, 0x80 under code page 1252",
       Doc().text("a\x80").paragraph(),
       {},
       "SOPutChar \"a\"\nSOSetCharSet(0x14E40100)\nSOPutChar \"\\u0080\"\nSOSetCharSet(0x14B00000)\n"
       "SOPutBreak(1,0) -> 0\n"},
      {"16-bit text: U+0080 as it stands",
       Doc().piece({.encoding = Encoding::Unicode}).text(u"a\u0080").paragraph(),
       {},
       "SOPutChar \"a\\u0080\"\nSOPutBreak(1,0) -> 0\n"},
      {"16-bit text: a symbol-font character as its low byte under the symbol set",
       Doc().piece({.encoding = Encoding::Unicode}).text(u"\uF041").paragraph(),
       {},
       "SOSetCharSet(0x30100)\nSOPutChar \"A\"\nSOSetCharSet(0x14B00000)\nSOPutBreak(1,0) -> 0\n"},
      {"16-bit text of code page 932: the backslash is the yen sign",
       Doc().piece({.encoding = Encoding::Unicode}).text(u"C:\\").paragraph(),
       {.hostCharset = kCodePage932},
       "SOPutChar \"C:\u00a5\"\nSOPutBreak(1,0) -> 0\n"},
      {"8-bit text of code page 932: the backslash stays",
       Doc().text("C:\\").paragraph(),
       {.hostCharset = kCodePage932},
       "SOPutChar \"C:\\\\\"\nSOPutBreak(1,0) -> 0\n"},
      {"tab, line break, no-break hyphen, optional hyphen, no-break space",
       Doc()
           .text("a\tb\x0b"
                 "c\x1e"
                 "d\x1f"
                 "e\xa0"
                 "f")
           .paragraph(),
       {},
       "SOPutChar \"a\"\nSOPutSpecialChar(1)\nSOPutChar \"b\"\nSOPutSpecialChar(5)\nSOPutChar \"c\"\n"
       "SOPutSpecialChar(7)\nSOPutChar \"d\"\nSOPutSpecialChar(3)\nSOPutChar \"e\"\nSOPutSpecialChar(6)\n"
       "SOPutChar \"f\"\nSOPutBreak(1,0) -> 0\n"},
      {"a page break that ends the section sends nothing itself", Doc().text("a\x0c"), {}, "SOPutChar \"a\"\n"},
      {"a page break",
       Doc()
           .text("a\x0c"
                 "b")
           .paragraph(),
       {},
       "SOPutChar \"a\"\nSOPutSpecialChar(4)\nSOPutChar \"b\"\nSOPutBreak(1,0) -> 0\n"},
      {"in a table a page break sends nothing, a column break of a one-column section a page break",
       Doc()
           .cell("a\x0c"
                 "b\x0e"
                 "c")
           .rowEnd({})
           .text("d")
           .paragraph(),
       {},
       "SOPutChar \"ab\"\nSOPutSpecialChar(4)\nSOPutChar \"c\"\nSOPutBreak(20,0) -> 0\nSOPutBreak(19,0) -> 0\n"
       "SOPutChar \"d\"\nSOPutBreak(1,0) -> 0\n"},
      {"a paragraph mark under the deleted-revision attribute",
       Doc().run("gone\r", Sprm(sprmCFRMarkDel, {1})).text("kept").paragraph(),
       {},
       "SOPutChar \"gone\"\nSOPutBreak(12,0) -> 0\nSOPutChar \"kept\"\nSOPutBreak(1,0) -> 0\n"},
      {"the mark of a drop-cap paragraph sends no break",
       Doc().text("D").paragraph(0, SprmWord(sprmPDcs, 0x0101)).text("rop").paragraph(),
       {},
       "SOPutChar \"Drop\"\nSOPutBreak(1,0) -> 0\n"},
  };
  // The end-of-document calls are the same for each case, so they are appended here and the table
  // stops at the last call of the text. EXPECT rather than ASSERT lets the remaining cases run
  // after a failure.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TextRendered(c.doc, kTextCalls, c.options), std::string(c.expected) + kEndOfDocument);
  }
}

// A host registers only what it uses, and the filter never calls an empty slot: without
// SOPutChar the text's other calls come as they would with it, in their places.
TEST(Dispatch, AHostWithoutTheCharacterCallBackGetsTheTextsOtherCalls) {
  // Each document has a tab, a character that needs its own character set and a second paragraph.
  // The pair of SOSetCharSet calls must therefore still come with nothing between them, and
  // reading must go on past the first break.
  const struct {
    const char* what;
    Doc doc;
    const char* expected;
  } cases[] = {
      {"8-bit text", Doc().text("ab\tc\x80").paragraph().text("d").paragraph(),
       "SOPutSpecialChar(1)\nSOSetCharSet(0x14E40100)\nSOSetCharSet(0x14B00000)\nSOPutBreak(1,0) -> 0\n"
       "SOPutBreak(1,0) -> 0\n"},
      {"16-bit text",
       Doc().piece({.encoding = Encoding::Unicode}).text(u"ab\tc\uF041").paragraph().text(u"d").paragraph(),
       "SOPutSpecialChar(1)\nSOSetCharSet(0x30100)\nSOSetCharSet(0x14B00000)\nSOPutBreak(1,0) -> 0\n"
       "SOPutBreak(1,0) -> 0\n"},
  };
  const HostOptions options{.unregistered = {SOIdPutChar}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TextRendered(c.doc, kTextCalls, options), std::string(c.expected) + kEndOfDocument);
  }
}

// Each character stands alone in a special run before a paragraph mark. 0x09 gives the same code 1
// as the tab of ordinary text, whereas 0x0C gives a counter value here and not the page break's
// code 4.
TEST(Dispatch, SpecialCharactersOfASpecialRun) {
  const struct {
    char16_t ch;
    const char* expected;
  } cases[] = {
      {0x00, "SOPutSpecialChar(8)\n"},   // the page number
      {0x03, "SOPutSpecialChar(9)\n"},   // the footnote separator
      {0x04, "SOPutSpecialChar(10)\n"},  // the footnote continuation separator
      {0x09, "SOPutSpecialChar(1)\n"},
      {0x06, "SOSetAttribute(31,11,0,0)\n"},  // Word's line number: the host's counter 11
      {0x0C, "SOSetAttribute(31,12,0,0)\n"},  // Word's section number: counter 12
      {0x07, ""},
      {0x0D, ""},
      {0x27, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ch));
    const Recorder text = TextCalls(ReadThrough(Doc().special(c.ch).paragraph()).recorder);
    // The call name is tested before args[0] is read, so a call without arguments is never
    // indexed. An empty expected string means that neither of these two kinds of call came; other
    // kinds are dropped before the comparison.
    const Recorder shown = Where(text, [](const Event& e) {
      return e.call == "SOPutSpecialChar" || (e.call == "SOSetAttribute" && e.args[0] == AttrCounterValue);
    });
    EXPECT_EQ(shown.Render(), c.expected);
  }
}

TEST(Dispatch, ASymbolCharacterIsSentInItsFontInASymbolGroup) {
  const uint16_t ftcSymbol = 1;
  // The operand holds the character in its high word and the font index in its low word: 0xF041 <<
  // 16 | 1 is 0xF0410001. The host gets font 1 and "A", the low byte 0x41, and nothing of the 0x28
  // that holds the place in the text. The unsigned suffix keeps the shift from overflowing a
  // signed int.
  const Doc doc = Doc().text("x").special(0x28, SprmLong(sprmCSymbol, 0xF041u << 16 | ftcSymbol)).paragraph();
  const Recorder text = TextCalls(ReadThrough(doc).recorder);
  const Recorder shown = Where(text, [](const Event& e) {
    return e.call == "SOBeginTag" || e.call == "SOEndTag" || e.call == "SOSetFontIndex" || e.call == "SOPutChar" ||
           e.call == "SOSetCharSet" || (e.call == "SOSetAttribute" && e.args[0] == AttrFontForScript);
  });
  // Order matters here: the font is set inside the group, and the character set is switched back
  // before the end tag, so neither change of character set reaches past the group.
  EXPECT_EQ(shown.Render(),
            "SOPutChar \"x\"\n"
            "SOBeginTag(0x20200008,0) [8,3]\n"
            "SOSetAttribute(119,1,2,0)\n"
            "SOSetAttribute(119,1,1,0)\n"
            "SOSetFontIndex(1)\n"
            "SOSetCharSet(0x30100)\nSOPutChar \"A\"\nSOSetCharSet(0x14B00000)\n"
            "SOEndTag(0x20200008,0xFFFFFFFF)\n");
}

// Keeps all characters along with the note tags, so that the rendered text shows which number or
// initials stand between a begin tag and its end tag, and which text lies around them.
bool NoteMarkCall(const Event& e) {
  return e.call == "SOPutChar" ||
         ((e.call == "SOBeginTag" || e.call == "SOEndTag") &&
          (e.args[0] == TagFootnoteRef || e.args[0] == TagEndnoteRef || e.args[0] == TagAnnotationRef));
}

// Each note gives two marks with one number: the one that opens the note's text, then, after that
// text, the one at its reference. The second argument of the begin tag joins a story bit to the
// number, so 0x40000002 is footnote 2.
TEST(Dispatch, AFootnoteMarkPrintsTheRunningNumberInTheNoteAndAtItsReference) {
  const Doc doc = Doc().text("A").footnote("One.").text("B").footnote("Two.").paragraph();
  EXPECT_EQ(Where(TextCalls(ReadThrough(doc).recorder), NoteMarkCall).Render(),
            "SOPutChar \"A\"\n"
            "SOBeginTag(0x80050000,0x40000001)\nSOPutChar \"1\"\nSOEndTag(0x80050000,0xFFFFFFFF)\n"
            "SOPutChar \"One.\"\n"
            "SOBeginTag(0x80050000,0x40000001)\nSOPutChar \"1\"\nSOEndTag(0x80050000,0xFFFFFFFF)\n"
            "SOPutChar \"B\"\n"
            "SOBeginTag(0x80050000,0x40000002)\nSOPutChar \"2\"\nSOEndTag(0x80050000,0xFFFFFFFF)\n"
            "SOPutChar \"Two.\"\n"
            "SOBeginTag(0x80050000,0x40000002)\nSOPutChar \"2\"\nSOEndTag(0x80050000,0xFFFFFFFF)\n");
}

TEST(Dispatch, AMarkInTheEndnoteReferenceStylePrintsTheEndnoteCount) {
  // Word's built-in character style "endnote reference" (sti 42) makes a mark an endnote's.
  const uint16_t istdEndnoteRef = 15;
  // The style sits at index 15 while its sti is 42, so the two numbers cannot be confused. Only
  // one endnote is entered, hence both marks print 1. "Note." and "B" share a line because no call
  // that NoteMarkCall keeps lies between them.
  const Doc doc = Doc()
                      .style({.istd = istdEndnoteRef,
                              .name = u"endnote reference",
                              .sti = 42,
                              .kind = StyleKind::Character,
                              .istdBase = 0xFFF})
                      .text("A")
                      .endnote("Note.")
                      .text("B")
                      .special(0x02, SprmWord(sprmCIstd, istdEndnoteRef))
                      .paragraph();
  // The mark that starts the note's own text has no style here, and is the endnote's all the same.
  EXPECT_EQ(Where(TextCalls(ReadThrough(doc).recorder), NoteMarkCall).Render(),
            "SOPutChar \"A\"\n"
            "SOBeginTag(0x80070000,0x20000001)\nSOPutChar \"1\"\nSOEndTag(0x80070000,0xFFFFFFFF)\n"
            "SOPutChar \"Note.B\"\n"
            "SOBeginTag(0x80070000,0x20000001)\nSOPutChar \"1\"\nSOEndTag(0x80070000,0xFFFFFFFF)\n");
}

// In the endnotes' text every mark is an endnote's, numbered as one, whatever character style the
// writer gave it; elsewhere a mark without a note-reference style stays a footnote's.
TEST(Dispatch, AMarkInAnEndnotesTextIsTheEndnotesWhateverItsStyle) {
  // Two footnotes come first, so the footnote count stands at 2 when the endnote is read; a mark
  // numbered from the wrong count would not print 1.
  const Doc doc = Doc().text("A").footnote("F.").footnote("G.").text("B").endnote("E.").paragraph();
  const std::string marks = Where(TextCalls(ReadThrough(doc).recorder), NoteMarkCall).Render();
  // Only the stretch from the endnote's mark to its text is searched for, which leaves the
  // footnotes' marks out of the check; the full rendering is printed on failure.
  EXPECT_NE(marks.find("SOBeginTag(0x80070000,0x20000001)\nSOPutChar \"1\"\nSOEndTag(0x80070000,0xFFFFFFFF)\n"
                       "SOPutChar \"E.\"\n"),
            std::string::npos)
      << marks;
}

TEST(Dispatch, AnAnnotationMarkCarriesTheInitialsOfItsAnnotation) {
  Doc doc;
  // More annotations than a window of the reference table holds: each mark finds its own
  // reference record by the count of annotations entered.
  for (int i = 1; i <= 12; ++i) doc.text("x").annotation("Remark.", i == 12 ? "LAST" : "AB");
  // One paragraph mark closes the text after the loop, so all twelve references lie in the same
  // paragraph.
  doc.paragraph();
  const Recorder marks = Where(TextCalls(ReadThrough(doc).recorder),
                               [](const Event& e) { return e.call == "SOBeginTag" && e.args[0] == TagAnnotationRef; });
  // An ASSERT, because the checks below index events[0] and events[11] and must not run on a
  // shorter list.
  ASSERT_EQ(marks.events.size(), 12u);
  EXPECT_EQ(marks.events[0].args[1], StoryAnnotations | 1);
  EXPECT_EQ(marks.events[11].args[1], StoryAnnotations | 12);

  const std::string all = Where(TextCalls(ReadThrough(doc).recorder), NoteMarkCall).Render();
  EXPECT_NE(all.find("SOBeginTag(0x80060000,0x10000001)\nSOPutChar \"AB\"\nSOEndTag(0x80060000,0xFFFFFFFF)\n"),
            std::string::npos)
      << all;
  // Annotation 12 has the id 0x10000000 | 12 = 0x1000000C. It alone has the initials "LAST", so
  // finding them under this id shows that the twelfth record was reached and not an earlier one.
  EXPECT_NE(all.find("SOBeginTag(0x80060000,0x1000000C)\nSOPutChar \"LAST\"\nSOEndTag(0x80060000,0xFFFFFFFF)\n"),
            std::string::npos)
      << all;
}

}  // namespace
