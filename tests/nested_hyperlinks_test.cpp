// A HYPERLINK field inside another field's result that has no result of its own: its separator
// never comes to open the link, so the link opens at the field's end and the text after it, up to
// the next hyperlink's end, is the link's.
#include <gtest/gtest.h>

#include <string>

#include "structure/field_types.h"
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

TEST(NestedHyperlinks, ALinkInsideAnOpenRunOpensNoSecondOne) {
  // The story keeps one hyperlink run, which one end closes: a second begin inside it would be
  // left open for good.
  const Doc outerLink = Doc().fieldBegin(FieldHyperlink).text(" HYPERLINK \"http://x.org/\" ").fieldSeparator();
  const struct {
    const char* what;
    Doc doc;
  } cases[] = {
      {"a hyperlink after the run that one without a result left open",
       Doc()
           .fieldBegin(kQuoteField)
           .text(" QUOTE ")
           .fieldSeparator()
           .fieldBegin(FieldHyperlink)
           .text(" HYPERLINK \"http://x.org/\" ")
           .fieldEnd()
           .text("a")
           .fieldEnd()
           .field(FieldHyperlink, " HYPERLINK \"http://y.org/\" ", "b")
           .text("c")
           .paragraph()},
      {"a hyperlink in a hyperlink's result", Doc(outerLink)
                                                  .text("a")
                                                  .field(FieldHyperlink, " HYPERLINK \"http://y.org/\" ", "b")
                                                  .fieldEnd()
                                                  .text("c")
                                                  .paragraph()},
      {"a button in a hyperlink's result", Doc(outerLink)
                                               .text("a")
                                               .fieldBegin(FieldGotoButton)
                                               .text("GOTOBUTTON Target b")
                                               .fieldEnd()
                                               .fieldEnd()
                                               .text("c")
                                               .paragraph()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string calls = Where(TextCalls(ReadThrough(c.doc).recorder), [](const Event& e) {
                                return e.call == "SOPutChar" ||
                                       ((e.call == "SOBeginTag" || e.call == "SOEndTag") && e.args[0] == TagHyperlink);
                              }).Render();
    EXPECT_EQ(calls,
              "SOBeginTag(0x8003000C,5) [0,5,0]\nSOPutChar \"ab\"\nSOEndTag(0x8003000C,0xFFFFFFFF)\n"
              "SOPutChar \"c\"\n");
  }
}

}  // namespace
