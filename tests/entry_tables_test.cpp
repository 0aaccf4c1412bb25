// A table that a text box ends with: the box's own closing paragraph mark is not read, so the
// table is closed with the box, before the box's end tag, and the main text after it is outside
// any table.
#include <gtest/gtest.h>

#include <string>

#include "text_fixture.h"

namespace {

bool TableOrBoxCall(const Event& e) {
  if (e.call == "SOBeginTag" || e.call == "SOEndTag") return e.args[0] == TagTextBox;
  return e.call == "SOBeginTable" || e.call == "SOEndTable" || e.call == "SOPutTableRow" || e.call == "SOPutChar";
}

TEST(EntryTables, ATableThatEndsATextBoxClosesWithTheBox) {
  const Doc doc = Doc().textBoxRow({"a", "b"}, RowDefinition({0, 1000, 2000}, {{}, {}})).text("Body").paragraph();
  EXPECT_EQ(Where(TextCalls(ReadThrough(doc).recorder), TableOrBoxCall).Render(),
            "SOBeginTag(0xE0240000,0x30000401)\n"
            "SOBeginTable()\n"
            "SOPutChar \"ab\"\n"
            "SOPutTableRow(0,0,1,0,1,2)\n"
            "SOEndTable()\n"
            "SOEndTag(0xE0240000,0xFFFFFFFF)\n"
            "SOPutChar \"Body\"\n");
}

}  // namespace
