// A table that a text box ends with: the box's own closing paragraph mark is not read, so the
// table is closed with the box, before the box's end tag, and the main text after it is outside
// any table. A table that ends before the box's last paragraph is closed there, and only there.
// Text boxes entered from a table cell are read alike, whatever was read before them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text_fixture.h"

namespace {

bool TableOrBoxCall(const Event& e) {
  if (e.call == "SOBeginTag" || e.call == "SOEndTag") return e.args[0] == TagTextBox;
  return e.call == "SOBeginTable" || e.call == "SOEndTable" || e.call == "SOPutTableRow" || e.call == "SOPutChar";
}

// The box's one row, and then, in the second case, a paragraph of its own before the box's end:
// the table is closed once, where it ends.
TEST(EntryTables, ATableInATextBoxClosesOnceWhereItEnds) {
  const struct {
    const char* what;
    const char* after;
    std::string textAfterTable;
  } cases[] = {
      {"a table that ends the box", "", ""},
      {"a table with a paragraph after it", "after", "SOPutChar \"after\"\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Doc doc =
        Doc().textBoxRow({"a", "b"}, RowDefinition({0, 1000, 2000}, {{}, {}}), c.after).text("Body").paragraph();
    EXPECT_EQ(Where(TextCalls(ReadThrough(doc).recorder), TableOrBoxCall).Render(),
              "SOBeginTag(0xE0240000,0x30000401)\n"
              "SOBeginTable()\n"
              "SOPutChar \"ab\"\n"
              "SOPutTableRow(0,0,1,0,1,2)\n"
              "SOEndTable()\n" +
                  c.textAfterTable +
                  "SOEndTag(0xE0240000,0xFFFFFFFF)\n"
                  "SOPutChar \"Body\"\n");
  }
}

// The calls inside each text box, in order.
std::vector<std::string> BoxContents(const Recorder& recorder) {
  std::vector<std::string> boxes;
  Recorder inside;
  for (const Event& e : Where(recorder, TableOrBoxCall).events) {
    if (e.call == "SOBeginTag") {
      inside.events.clear();
    } else if (e.call == "SOEndTag") {
      boxes.push_back(inside.Render());
    } else {
      inside.events.push_back(e);
    }
  }
  return boxes;
}

// The main text begins with a table row, so both boxes are entered from a table cell.
TEST(EntryTables, TextBoxesEnteredFromATableCellAreReadAlikeAlsoAfterARestore) {
  const std::vector<uint8_t> row = RowDefinition({0, 1000, 2000}, {{}, {}});
  const Doc doc = Doc()
                      .textBoxRow({"a", "b"}, row)
                      .textBoxRow({"a", "b"}, row)
                      .cell("x")
                      .cell("y")
                      .rowEnd(row)
                      .text("Body")
                      .paragraph();
  const Recorder plain = TextCalls(ReadThrough(doc).recorder);
  const std::vector<std::string> boxes = BoxContents(plain);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1], boxes[0]) << "the second box is read as the first";

  // A host that stops after the stylesheet, reads the text once and goes back to the state it saved
  // there receives the text as a host that never looked ahead.
  HostOptions lookingAhead;
  lookingAhead.answerBreak = [](uint32_t code) { return code == BreakStylesDone ? uint32_t{BreakAnswerStop} : 0u; };
  lookingAhead.rereadAfterRestore = true;
  EXPECT_EQ(Where(TextCalls(ReadThrough(doc, lookingAhead).recorder), TableOrBoxCall).Render(),
            Where(plain, TableOrBoxCall).Render());
}

}  // namespace
