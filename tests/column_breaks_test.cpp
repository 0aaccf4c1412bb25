// Column-break characters as the host receives them: a column break of its own in a section of
// several columns, and otherwise a page break or, at the section's end, the section's break.
#include <gtest/gtest.h>

#include <string>

#include "text_fixture.h"

namespace {

// sprmSCcolumns holds the number of columns less one.
std::vector<uint8_t> Columns(uint16_t count) { return SprmWord(sprmSCcolumns, static_cast<uint16_t>(count - 1)); }

TEST(ColumnBreaks, GoOutAsTheSectionsLayoutAsks) {
  const struct {
    const char* what;
    Doc doc;
    const char* expected;
  } cases[] = {
      {"in two columns: a column break, whose answer is ignored",
       Doc()
           .text("a\x0e"
                 "b")
           .paragraph()
           .sectionProperties(Columns(2)),
       "SOPutChar \"a\"\nSOPutBreak(21,0) -> 0\nSOPutChar \"b\"\nSOPutBreak(1,0) -> 0\n"},
      {"in two columns, also as the section's last character", Doc().text("a\x0e").sectionProperties(Columns(2)),
       "SOPutChar \"a\"\nSOPutBreak(21,0) -> 0\n"},
      {"in one column: a page break",
       Doc()
           .text("a\x0e"
                 "b")
           .paragraph(),
       "SOPutChar \"a\"\nSOPutSpecialChar(4)\nSOPutChar \"b\"\nSOPutBreak(1,0) -> 0\n"},
      {"in one column, as the section's last character: the section's own break, nothing itself", Doc().text("a\x0e"),
       "SOPutChar \"a\"\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TextRendered(c.doc, kTextCalls), std::string(c.expected) + kEndOfDocument);
  }
}

// A column break never ends a read call, whatever the host answers.
TEST(ColumnBreaks, AreNoPlaceToStop) {
  const Doc doc = Doc()
                      .text(
                          "a\x0e"
                          "b")
                      .paragraph()
                      .sectionProperties(Columns(2));
  ReadOutcome outcome =
      ReadDocument(doc.build(), {.answerBreak = [](uint32_t code) { return code == BreakColumn ? 1u : 0u; }});
  EXPECT_EQ(outcome.reads, std::vector<int32_t>{VwReadEnd});
}

}  // namespace
