// Fields as the host receives them through the routine table: the instruction is collected and
// never shown, the result is delivered (or, for a page number, replaced), fields nest, keywords
// type the fields that the field table leaves untyped, and index and contents entries, buttons
// and date results go out in their tagged runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "reader/fields.h"
#include "structure/field_types.h"
#include "text_fixture.h"

namespace {

// A field type that the reader gives no treatment of its own: its result is plain text.
constexpr uint8_t kFieldAuthor = 17;
constexpr uint8_t kFieldIf = 7;

// The calls of the field machinery alone: no run or paragraph formatting.
std::string FieldCalls(const Doc& doc) {
  return Where(TextCalls(ReadThrough(doc).recorder),
               [](const Event& e) {
                 if (e.call == "SOSetAttribute") return e.args[0] == AttrLocation || e.args[0] == AttrEndDescription;
                 return e.call == "SOPutChar" || e.call == "SOPutSpecialChar" || e.call == "SOBeginTag" ||
                        e.call == "SOEndTag" || e.call == "SOBeginDescription" || e.call == "SORegisterString";
               })
      .Render();
}

TEST(Fields, TheInstructionIsCollectedAndTheResultDelivered) {
  const struct {
    const char* what;
    Doc doc;
    const char* expected;
  } cases[] = {
      {"a field with a result", Doc().text("By ").field(kFieldAuthor, " AUTHOR ", "Ann").text(".").paragraph(),
       "SOPutChar \"By Ann.\"\n"},
      {"a page number replaces its stored result", Doc().text("p. ").field(FieldPage, " PAGE ", "7").paragraph(),
       "SOPutChar \"p. \"\nSOPutSpecialChar(8)\n"},
      {"a field inside another's instruction contributes nothing",
       Doc()
           .fieldBegin(kFieldIf)
           .text(" IF ")
           .field(FieldRef, " REF x ", "1")
           .text(" = 1 yes no ")
           .fieldSeparator()
           .text("yes")
           .fieldEnd()
           .paragraph(),
       "SOPutChar \"yes\"\n"},
      {"a field inside another's result is handled in full, and the result goes on after it",
       Doc()
           .fieldBegin(kFieldAuthor)
           .text(" AUTHOR ")
           .fieldSeparator()
           .text("A")
           .field(FieldPage, " PAGE ", "9")
           .text("B")
           .fieldEnd()
           .paragraph(),
       "SOPutChar \"A\"\nSOPutSpecialChar(8)\nSOPutChar \"B\"\n"},
      {"a field without a field-table entry and without a known keyword",
       Doc().text("x").special(0x13).text(" AUTHOR ").special(0x14).text("Ann").special(0x15).paragraph(),
       "SOPutChar \"xAnn\"\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FieldCalls(c.doc), c.expected);
  }
}

TEST(Fields, IndexAndContentsEntriesGoOutInTheirTags) {
  // Fields that Word leaves untyped in the field table; their keyword types them. The location
  // id is the CP just after the field's end character.
  const struct {
    const char* what;
    Doc doc;
    const char* expected;
  } cases[] = {
      {"a contents entry with a level switch, typed as soon as its keyword is collected",
       Doc().special(0x13).text("  tc \"Intro\" \\l 2 ").special(0x15).paragraph(),
       "SOBeginTag(0x20160008,20) [2,0]\nSOPutChar \"Intro\"\nSOEndTag(0x20160008,0xFFFFFFFF)\n"},
      {"an index entry's colons separate its levels",
       Doc().special(0x13).text(" XE one:two:three").special(0x15).paragraph(),
       "SOBeginTag(0x200C0000,19)\nSOPutChar \"one\"\nSOPutSpecialChar(312)\nSOPutChar \"two\"\n"
       "SOPutSpecialChar(313)\nSOPutChar \"three\"\nSOEndTag(0x200C0000,0xFFFFFFFF)\n"},
      {"a contents entry with no level switch is of level 1, its colons are text",
       Doc().field(FieldTocEntry, " TC \"a:b\" ", "").paragraph(),
       "SOBeginTag(0x20160008,13) [1,0]\nSOPutChar \"a:b\"\nSOEndTag(0x20160008,0xFFFFFFFF)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FieldCalls(c.doc), c.expected);
  }
}

TEST(Fields, AReferenceWithoutAResultOpensAndClosesItsRunAtItsEnd) {
  const Doc doc = Doc().text("See ").fieldBegin(FieldRef).text(" REF target ").fieldEnd().paragraph();
  const Recorder tags = Where(TextCalls(ReadThrough(doc).recorder), [](const Event& e) {
    return (e.call == "SOBeginTag" || e.call == "SOEndTag") && e.args[0] == TagReference;
  });
  ASSERT_EQ(tags.events.size(), 2u) << tags.Render();
  EXPECT_EQ(tags.events[0].call, "SOBeginTag");
  EXPECT_EQ(tags.events[1].call, "SOEndTag");
  EXPECT_EQ(tags.events[1].args[1], TagInnermost);
}

TEST(Fields, AContentsFieldAndAnIndexFieldWrapTheirResults) {
  const Doc doc = Doc().field(FieldToc, " TOC ", "Intro").field(FieldIndex, " INDEX ", "Entry").paragraph();
  EXPECT_EQ(FieldCalls(doc),
            "SOBeginTag(0x170000,0)\nSOPutChar \"Intro\"\nSOEndTag(0x170000,0xFFFFFFFF)\n"
            "SOBeginTag(0x180000,0)\nSOPutChar \"Entry\"\nSOEndTag(0x180000,0xFFFFFFFF)\n");
}

TEST(Fields, AMacroButtonShowsItsTextAfterTheMacroName) {
  const struct {
    const char* instruction;
    const char* shown;
  } cases[] = {
      {"MACROBUTTON DoIt Press here", "Press here"},
      // With a short macro name the collection goes on until more than 15 units are in.
      {"MACROBUTTON Go Press here", "here"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.instruction);
    const Doc doc = Doc().fieldBegin(FieldMacroButton).text(c.instruction).fieldEnd().paragraph();
    EXPECT_EQ(FieldCalls(doc), std::string("SOPutChar \"") + c.shown + "\"\n");
  }
}

TEST(Fields, AMacroButtonsTextGoesOnAfterAFieldInIt) {
  // A symbol without a result ends in the button's text; the text after it is the button's too.
  const Doc doc = Doc()
                      .fieldBegin(FieldMacroButton)
                      .text("MACROBUTTON DoIt Press ")
                      .fieldBegin(FieldSymbol)
                      .text(" SYMBOL 65 ")
                      .fieldEnd()
                      .text(" here")
                      .fieldEnd()
                      .text(".")
                      .paragraph();
  EXPECT_EQ(FieldCalls(doc),
            "SOPutChar \"Press \"\nSOBeginTag(0x20200008,0) [8,1]\nSOPutChar \"A\"\n"
            "SOEndTag(0x20200008,0xFFFFFFFF)\nSOPutChar \" here.\"\n");
}

TEST(Fields, AGotoButtonIsAHyperlinkToTheBookmarkItNames) {
  // CP 0 the begin character, 1 to 20 the instruction, 21 the end character: the button's text
  // is delivered up to the limit at the end character, the location of the link.
  const Doc doc = Doc().fieldBegin(FieldGotoButton).text("GOTOBUTTON Target Go").fieldEnd().paragraph();
  const Recorder text = TextCalls(ReadThrough(doc).recorder);
  const std::vector<Event> names = text.Of("SORegisterString");
  const std::vector<Event> descriptions = text.Of("SOBeginDescription");
  ASSERT_EQ(names.size(), 1u);
  ASSERT_EQ(descriptions.size(), 1u);
  EXPECT_EQ(names[0].text, u"Target");
  EXPECT_EQ(descriptions[0].args, std::vector<uint32_t>{21});
  const std::string target = std::to_string(names[0].result);
  const std::string link = std::to_string(descriptions[0].result);
  EXPECT_EQ(FieldCalls(doc), "SORegisterString(0x14B00000,6) \"Target\" -> " + target + "\nSOBeginDescription(21) -> " +
                                 link + "\nSOSetAttribute(193,512," + target + ",0)\nSOSetAttribute(194,0,0,0)\n" +
                                 "SOBeginTag(0x8003000C," + link + ") [0," + link + ",0]\nSOPutChar \"Go\"\n" +
                                 "SOEndTag(0x8003000C,0xFFFFFFFF)\n");
}

TEST(Fields, ADateResultIsTaggedWithItsLocationUntilTheFieldOrParagraphEnds) {
  // CP 0 begin, 1 to 6 the instruction, 7 the separator: the result's location is CP 8. The
  // date's picture follows the field end.
  const std::string tag = "SOBeginTag(0x210010,8) [16,1,1,8]\n";
  const auto DateCalls = [](const Doc& doc) {
    return Where(TextCalls(ReadThrough(doc).recorder),
                 [](const Event& e) {
                   return e.call == "SOPutChar" ||
                          ((e.call == "SOBeginTag" || e.call == "SOEndTag") && e.args[0] == TagDateField);
                 })
        .Render();
  };
  EXPECT_TRUE(DateCalls(Doc().field(FieldDate, " DATE ", "1.2.03").paragraph())
                  .starts_with(tag + "SOPutChar \"1.2.03\"\nSOEndTag(0x210010,0xFFFFFFFF)\n"));
  EXPECT_TRUE(DateCalls(Doc().field(FieldDate, " DATE ", "1.2.\r03").paragraph())
                  .starts_with(tag + "SOPutChar \"1.2.\"\nSOEndTag(0x210010,0xFFFFFFFF)\nSOPutChar \"03\"\n"));
}

TEST(Fields, ATextThatEndsInsideAFieldLeavesNoRunOfItOpen) {
  // The field's end is missing: the runs its begin and separator opened end with the text.
  const struct {
    const char* what;
    Doc doc;
    uint32_t tag;
  } cases[] = {
      {"a table of contents", Doc().fieldBegin(FieldToc).text(" TOC ").fieldSeparator().text("Intro").paragraph(),
       TagToc},
      {"an index", Doc().fieldBegin(FieldIndex).text(" INDEX ").fieldSeparator().text("Entry").paragraph(), TagIndex},
      {"a reference", Doc().fieldBegin(FieldRef).text(" REF x ").fieldSeparator().text("see").paragraph(),
       TagReference},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Recorder text = TextCalls(ReadThrough(c.doc).recorder);
    const auto Count = [&](const char* call) {
      return std::count_if(text.events.begin(), text.events.end(),
                           [&](const Event& e) { return e.call == call && e.args[0] == c.tag; });
    };
    EXPECT_EQ(Count("SOBeginTag"), 1);
    EXPECT_EQ(Count("SOEndTag"), 1);
  }
}

// Where bytes of the text lie in "WordDocument", so that a test can damage them there.
uint32_t WordDocumentOffset(const Doc& doc, const std::string& bytes) {
  for (const CfbEntry& entry : doc.streams()) {
    if (entry.path != "WordDocument") continue;
    const auto at = std::search(entry.data.begin(), entry.data.end(), bytes.begin(), bytes.end());
    EXPECT_NE(at, entry.data.end());
    return static_cast<uint32_t>(at - entry.data.begin());
  }
  ADD_FAILURE() << "no WordDocument stream";
  return 0;
}

TEST(Fields, AFieldThatATextBoxLeavesOpenEndsWithTheBox) {
  // The box's field characters after the instruction are blanks: its text ends inside the field.
  const Doc sound = Doc()
                        .textBox("a")
                        .textBoxField(FieldRef, " REF x ", "r")
                        .textBox("next")
                        .text("one")
                        .paragraph()
                        .text("two")
                        .paragraph();
  const uint32_t instruction = WordDocumentOffset(sound, " REF x \x14r\x15");
  const uint32_t separator = instruction + 7;
  const uint32_t end = separator + 2;
  const HostOptions stopEverywhere{.answerBreak = [](uint32_t code) { return code == BreakParagraph ? 1u : 0u; }};

  // Without its separator the instruction runs to the box's end; the main text still stops at
  // each paragraph.
  const Doc noSeparator = Doc(sound).patch("WordDocument", separator, {' '}).patch("WordDocument", end, {' '});
  EXPECT_EQ(ReadThrough(noSeparator, stopEverywhere).reads, ReadThrough(sound, stopEverywhere).reads);
  EXPECT_EQ(TextRendered(noSeparator, {"SOPutChar"}), "SOPutChar \"anextonetwo\"\n");

  // Without its end the reference run closes inside the box.
  const Doc noEnd = Doc(sound).patch("WordDocument", end, {' '});
  std::vector<std::pair<std::string, uint32_t>> tags;
  for (const Event& e : TextCalls(ReadThrough(noEnd).recorder).events) {
    if (e.call == "SOBeginTag" || e.call == "SOEndTag") tags.emplace_back(e.call, e.args[0]);
  }
  const std::vector<std::pair<std::string, uint32_t>> expected = {
      {"SOBeginTag", TagTextBox}, {"SOBeginTag", TagReference}, {"SOEndTag", TagReference},
      {"SOEndTag", TagTextBox},   {"SOBeginTag", TagTextBox},   {"SOEndTag", TagTextBox}};
  EXPECT_EQ(tags, expected);
}

// A link target as long as browsers take: 2,083 units.
std::string LongTarget(size_t units) { return "http://example.com/" + std::string(units - 19, 'a'); }

TEST(Fields, AnInstructionLongerThanItsStoreNamesNoTarget) {
  // The instruction is kept far enough for a target of the longest length a link may have; a
  // button whose target runs past the store links nowhere rather than to a cut address.
  const std::string fits = LongTarget(2083);
  const Recorder whole =
      TextCalls(ReadThrough(Doc().fieldBegin(FieldGotoButton).text("GOTOBUTTON " + fits + " Go").fieldEnd().paragraph())
                    .recorder);
  ASSERT_EQ(whole.Of("SORegisterString").size(), 1u);
  EXPECT_EQ(whole.Of("SORegisterString")[0].text, std::u16string(fits.begin(), fits.end()));

  const std::string overlong = LongTarget(3000);
  const Recorder cut = TextCalls(
      ReadThrough(Doc().fieldBegin(FieldGotoButton).text("GOTOBUTTON " + overlong + " Go").fieldEnd().paragraph())
          .recorder);
  EXPECT_TRUE(cut.Of("SORegisterString").empty());
  EXPECT_TRUE(cut.Of("SOBeginTag").empty());
  EXPECT_EQ(cut.Text(), u"Go");
}

TEST(Fields, AHyperlinkTakesItsWholeTargetFromALongInstructionAndNoneFromACutOne) {
  const auto Hyperlink = [](const std::string& target) {
    return TextCalls(
        ReadThrough(Doc().field(FieldHyperlink, " HYPERLINK \"" + target + "\" ", "here").paragraph()).recorder);
  };
  const std::string fits = LongTarget(2083);
  const Recorder whole = Hyperlink(fits);
  ASSERT_EQ(whole.Of("SORegisterString").size(), 1u);
  EXPECT_EQ(whole.Of("SORegisterString")[0].text, std::u16string(fits.begin(), fits.end()));
  EXPECT_EQ(whole.Of("SOBeginTag").size(), 1u);

  const Recorder cut = Hyperlink(LongTarget(3000));
  EXPECT_TRUE(cut.Of("SORegisterString").empty());
  EXPECT_TRUE(cut.Of("SOBeginTag").empty());
  EXPECT_EQ(cut.Text(), u"here");
}

TEST(Fields, AnInstructionIsCollectedWholeInEitherEncodingAndAcrossRuns) {
  // The target's word is split by a run boundary, and in 16-bit text holds units above 0xFF.
  const std::vector<uint8_t> bold = Sprm(sprmCFBold, {1});
  for (const Encoding encoding : {Encoding::Compressed, Encoding::Unicode}) {
    const std::u16string target =
        encoding == Encoding::Unicode ? u"http://\u0434\u043E\u043C.example/a" : u"http://x.example/a";
    const size_t split = target.size() / 2;
    const Doc doc = Doc()
                        .piece({.encoding = encoding})
                        .fieldBegin(FieldHyperlink)
                        .text(u" HYPERLINK \"" + target.substr(0, split))
                        .run(target.substr(split) + u"\" ", bold)
                        .fieldSeparator()
                        .text("here")
                        .fieldEnd()
                        .paragraph();
    const Recorder text = TextCalls(ReadThrough(doc).recorder);
    ASSERT_EQ(text.Of("SORegisterString").size(), 1u);
    EXPECT_EQ(text.Of("SORegisterString")[0].text, target);
    EXPECT_EQ(text.Text(), u"here");
  }
}

TEST(Fields, KeywordsTypeAnUntypedField) {
  const struct {
    const char16_t* text;
    uint32_t flt;
  } cases[] = {
      {u" x e Entry", FieldIndexEntry},  // blanks anywhere are dropped
      {u"tc", FieldTocEntry},            // letters in any case
      {u"TE", FieldTocEntry},
      {u"EX", FieldIndexEntry},
      {u"INHALT", FieldTocEntry},
      {u"PRIVATEHREF=x", FieldHyperlink},
      {u"PRIVEHREF=", FieldHyperlink},
      {u"PRIVATESPAHREF=", FieldHyperlink},
      {u"PRIVATE", FieldNone},  // a keyword is matched whole
      {u"T", FieldNone},
      {u"AUTHOR", FieldNone},
  };
  for (const auto& c : cases) {
    std::u16string text = c.text;
    text.resize(40, 0);  // the collected instruction is zero-filled behind its text
    EXPECT_EQ(StringMatcher(reinterpret_cast<const uint16_t*>(text.data()), nullptr), c.flt)
        << std::string(text.begin(), text.begin() + 16);
  }
}

}  // namespace
