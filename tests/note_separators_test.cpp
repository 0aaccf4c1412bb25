// The note separators and notices that open the header story: one with text reaches the host as
// a sub-document of its own before the section's headers and footers, without a declaration, and
// the headers that follow keep their places.
#include <gtest/gtest.h>

#include <string>

#include "text_fixture.h"

namespace {

bool StoryCall(const Event& e) {
  if (e.call == "SOBeginTag" || e.call == "SOEndTag") return e.args[0] == TagSubdoc;
  return e.call == "SOPutChar" || e.call == "SOPutHdrFtrReference";
}

TEST(NoteSeparators, ASeparatorWithTextIsReadBeforeTheHeadersWithoutADeclaration) {
  const Doc doc = Doc().noteSeparator(0, "----").header(HeaderKind::OddHeader, "Head").text("Body").paragraph();
  // Header-story ids count its entries from 1, the six separators first: the footnote separator
  // is entry 1, the odd header entry 8 (kind 3).
  const Recorder text = TextCalls(ReadThrough(doc).recorder);
  EXPECT_EQ(Where(text, StoryCall).Render(),
            "SOBeginTag(0xA00A0000,0x80000001)\nSOPutChar \"----\"\nSOEndTag(0xA00A0000,0xFFFFFFFF)\n"
            "SOPutHdrFtrReference(0,0x80000008,3)\n"
            "SOBeginTag(0xA00A0000,0x80000008)\nSOPutChar \"Head\"\nSOEndTag(0xA00A0000,0xFFFFFFFF)\n"
            "SOPutChar \"Body\"\n");
  EXPECT_EQ(text.Of("SOPutHdrFtrFormat").size(), 1u) << "one declaration, the header's";
}

}  // namespace
