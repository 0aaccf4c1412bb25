// A HYPERLINK field inside another field's result that has no result of its own: its separator
// never comes to open the link, so the link opens at the field's end and the text after it, up to
// the next hyperlink's end, is the link's.
#include <gtest/gtest.h>

#include <string>

#include "reader/field_types.h"
#include "text_fixture.h"

namespace {

constexpr uint8_t kQuoteField = 35;  // QUOTE: its result goes out as it stands

bool LinkCall(const Event& e) {
  return e.call == "SOPutChar" || e.call == "SORegisterString" ||
         ((e.call == "SOBeginTag" || e.call == "SOEndTag") && e.args[0] == TagHyperlink);
}

TEST(NestedHyperlinks, WithoutAResultTheLinkOpensAtTheFieldsEnd) {
  const Doc doc = Doc()
                      .fieldBegin(kQuoteField)
                      .text(" QUOTE ")
                      .fieldSeparator()
                      .text("a ")
                      .fieldBegin(FieldHyperlink)
                      .text(" HYPERLINK \"http://x.org/\" ")
                      .fieldEnd()
                      .text("b")
                      .fieldEnd()
                      .paragraph();
  // The address is registered, the description that names it gets the recording host's next id,
  // and the run opens with that id and the link record (reserved, target, no screen tip). No
  // hyperlink end follows, so the run stays open until the end of the text closes it.
  EXPECT_EQ(Where(TextCalls(ReadThrough(doc).recorder), LinkCall).Render(),
            "SOPutChar \"a \"\n"
            "SORegisterString(0x14B00000,13) \"http://x.org/\" -> 4\n"
            "SOBeginTag(0x8003000C,5) [0,5,0]\n"
            "SOPutChar \"b\"\n"
            "SOEndTag(0x8003000C,0xFFFFFFFF)\n");
}

}  // namespace
