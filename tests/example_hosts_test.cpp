// The example hosts as a host's developer runs them: each reads a document through the module and
// prints its text as UTF-8. Notes, comments, headers, footers and text boxes arrive in the middle
// of the paragraph around them; the host's contract says where each belongs, and both hosts print
// them there, each on lines of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program_run.h"
#include "text_fixture.h"

namespace {

struct ExampleHost {
  const char* name;
  const char* path;
};
const ExampleHost kExampleHosts[] = {{"C++", W97_EXAMPLE_CPP_PATH}, {"C", W97_EXAMPLE_C_PATH}};

// A document and the text that both hosts print of it.
struct Printed {
  const char* what;
  Doc doc;
  std::string text;
};

void ExpectEachHostPrints(const Printed& c) {
  const TempFile document(BytesOf(c.doc.build()));
  for (const ExampleHost& host : kExampleHosts) {
    SCOPED_TRACE(std::string(host.name) + ": " + c.what);
    const ProgramRun run = RunProgram(host.path, {W97_MODULE_PATH, document.path()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.text);
  }
}

TEST(ExampleHosts, PlaceEachStoryWhereTheHostContractSays) {
  const Printed cases[] = {
      // The main text's text boxes, then the section's header and footer, come between the first
      // paragraph's formatting and its first character; their last paragraphs end without a break.
      {"headers, footers and text boxes before the paragraph they come in",
       Doc()
           .header(HeaderKind::OddHeader, "Head")
           .header(HeaderKind::OddFooter, "Foot")
           .textBox("Boxed")
           .text("Body")
           .paragraph()
           .text("Next")
           .paragraph(),
       "Boxed\nHead\nFoot\nBody\nNext\n"},
      {"a paragraph of a header ends at its break and its last one with the header",
       Doc().header(HeaderKind::OddHeader, "One\rTwo").text("Body").paragraph(), "One\nTwo\nBody\n"},
      // A note's text begins with its own mark, the reference's number.
      {"a note after the paragraph that refers to it",
       Doc().text("See").footnote("Note").text(" more").paragraph().text("Next").paragraph(),
       "See[1] more\n[1]Note\nNext\n"},
      {"a note in a table cell after the row, its own paragraph ending inside it",
       Doc().text("a").footnote("Note").cell("").cell("b").rowEnd({}).text("after").paragraph(),
       "a[1]\tb\n[1]Note\nafter\n"},
      // A comment's mark, its author's initials, comes after the comment's text.
      {"a comment after its paragraph, its mark in brackets",
       Doc().text("See").annotation("Remark", "AB").text(" more").paragraph(), "See[AB] more\nRemark\n"},
      {"a comment without initials leaves no brackets",
       Doc().text("See").annotation("Remark").text(" more").paragraph(), "See more\nRemark\n"},
      // The cell mark ends a cell's last paragraph; its other paragraphs share the row's line.
      {"every cell of a row is a tab apart, the empty ones too",
       Doc()
           .text("one")
           .paragraph(0, Sprm(sprmPFInTable, {1}))
           .cell("two")
           .cell("")
           .cell("b")
           .cell("")
           .rowEnd({})
           .text("after")
           .paragraph(),
       "one two\t\tb\t\nafter\n"},
  };
  for (const Printed& c : cases) ExpectEachHostPrints(c);
}

// A document's text is UTF-16, and may hold a surrogate that is not half of a pair; UTF-8 has no
// form for one, so it is written as U+FFFD, the replacement character.
TEST(ExampleHosts, WriteASurrogateWithoutItsPairAsTheReplacementCharacter) {
  constexpr char16_t kHigh = 0xD83D;  // with kLow: U+1F600
  constexpr char16_t kLow = 0xDE00;
  const std::string kPairInUtf8 = "\xF0\x9F\x98\x80";
  const std::string kReplacementInUtf8 = "\xEF\xBF\xBD";
  const auto unicode = [](const std::u16string& units) {
    return Doc().piece({.encoding = Encoding::Unicode}).text(units).paragraph();
  };
  const Printed cases[] = {
      {"a pair", unicode({u'a', kHigh, kLow, u'b'}), "a" + kPairInUtf8 + "b\n"},
      {"a low surrogate alone", unicode({u'a', kLow, u'b'}), "a" + kReplacementInUtf8 + "b\n"},
      {"a high surrogate before a letter", unicode({u'a', kHigh, u'b'}), "a" + kReplacementInUtf8 + "b\n"},
  };
  for (const Printed& c : cases) ExpectEachHostPrints(c);
}

}  // namespace
