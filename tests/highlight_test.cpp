// Highlighting as the host receives it with a run's formatting: a colour index of Word's table,
// or none, which a run says explicitly when it ends the highlight its style gives.
#include <gtest/gtest.h>

#include <string>

#include "text_fixture.h"

namespace {

TEST(Highlight, ARunNamesItsColourOrNone) {
  const struct {
    const char* what;
    uint8_t ico;
    const char* expected;
  } cases[] = {
      // SOSetHighlight(none, colour): Word's colour 7 is yellow, 0x00BBGGRR.
      {"yellow", 7, "SOSetHighlight(0,65535)\n"},
      {"none", 0, "SOSetHighlight(1,0)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Doc doc = Doc().text("plain ").run("marked", Sprm(sprmCHighlight, {c.ico})).paragraph();
    EXPECT_EQ(Only(TextCalls(ReadThrough(doc).recorder), {"SOSetHighlight", "SOPutChar"}).Render(),
              std::string("SOPutChar \"plain \"\n") + c.expected + "SOPutChar \"marked\"\n");
  }
}

}  // namespace
