// Bookmarks as the host receives them through the routine table: a begin tag with the name at the
// start, an end tag at the end, ids counted in the tables of starts and of ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "properties/alignment.h"
#include "structure/field_types.h"
#include "support/drawing_builder.h"
#include "text_fixture.h"

namespace {

bool BookmarkCall(const Event& e) {
  return e.call == "SOPutChar" || e.call == "SORegisterString" ||
         ((e.call == "SOBeginTag" || e.call == "SOEndTag") && (e.args[0] == TagBookmark || e.args[0] == TagHyperlink));
}

std::string BookmarksOf(const Doc& doc) { return Where(TextCalls(ReadThrough(doc).recorder), BookmarkCall).Render(); }

// The id the host gave the n-th string registered in the text.
uint32_t NameId(const Doc& doc, size_t n) {
  return TextCalls(ReadThrough(doc).recorder).Of("SORegisterString").at(n).result;
}

TEST(Bookmarks, EachStartsAndEndsAsATaggedRun) {
  // "outer" and "_hidden" start at CP 0, in the order of the table of starts; "_hidden" ends
  // first, so it is entry 0 of the table of ends.
  const Doc doc = Doc()
                      .bookmarkStart("outer")
                      .bookmarkStart("_hidden")
                      .text("ab")
                      .bookmarkEnd("_hidden")
                      .text("c")
                      .bookmarkEnd("outer")
                      .bookmark("empty", "")
                      .paragraph();
  const std::string outer = std::to_string(NameId(doc, 0));
  const std::string hidden = std::to_string(NameId(doc, 1));
  const std::string empty = std::to_string(NameId(doc, 2));
  EXPECT_EQ(BookmarksOf(doc),
            "SORegisterString(0x14B00000,5) \"outer\" -> " + outer + "\nSOBeginTag(0x80020008,0) [0," + outer + "]\n" +
                "SORegisterString(0x14B00000,7) \"_hidden\" -> " + hidden + "\nSOBeginTag(0x80020008,1) [1," + hidden +
                "]\n" + "SOPutChar \"ab\"\nSOEndTag(0x80020008,0)\nSOPutChar \"c\"\n" +
                // A bookmark of no length opens and closes at one position.
                "SORegisterString(0x14B00000,5) \"empty\" -> " + empty + "\nSOBeginTag(0x80020008,2) [0," + empty +
                "]\n" + "SOEndTag(0x80020008,1)\nSOEndTag(0x80020008,2)\n");
}

TEST(Bookmarks, AHyperlinkOpenedInsideABookmarkClosesBeforeIt) {
  const Doc doc = Doc()
                      .bookmarkStart("b")
                      .fieldBegin(FieldGotoButton)
                      .text("GOTOBUTTON Target Go")
                      .bookmarkEnd("b")
                      .fieldEnd()
                      .text("after")
                      .paragraph();
  const std::string rendered = BookmarksOf(doc);
  EXPECT_NE(rendered.find("SOPutChar \"Go\"\nSOEndTag(0x8003000C,0xFFFFFFFF)\nSOEndTag(0x80020008,0)\n"
                          "SOPutChar \"after\"\n"),
            std::string::npos)
      << rendered;
}

TEST(Bookmarks, ABookmarkStartingAtAParagraphEndOpensAfterTheNextParagraphsFormatting) {
  const uint8_t jcCentre = 1;
  const Doc doc = Doc().text("One").paragraph().bookmark("b", "Two").paragraph(0, Sprm(sprmPJc80, {jcCentre}));
  const std::vector<Event>& events = TextCalls(ReadThrough(doc).recorder).events;
  const auto first = [&](auto is) { return std::find_if(events.begin(), events.end(), is) - events.begin(); };
  const auto paragraphEnd = first([](const Event& e) { return e.call == "SOPutBreak"; });
  const auto centred = first([](const Event& e) {
    return e.call == "SOSetAttribute" && e.args[0] == AttrAlignment && e.args[1] == AlignCentre;
  });
  const auto bookmark = first([](const Event& e) { return e.call == "SOBeginTag" && e.args[0] == TagBookmark; });
  ASSERT_LT(bookmark, static_cast<std::ptrdiff_t>(events.size()));
  EXPECT_LT(paragraphEnd, centred);
  EXPECT_LT(centred, bookmark);
}

TEST(Bookmarks, ABookmarkEndingWithTheTextEndsBeforeTheDocument) {
  // Selecting the whole text takes in its last paragraph mark: the bookmark ends at the text's
  // end, where no character follows.
  const Doc doc = Doc().bookmarkStart("whole").text("ab").paragraph().bookmarkEnd("whole");
  const std::string whole = std::to_string(NameId(doc, 0));
  EXPECT_EQ(BookmarksOf(doc), "SORegisterString(0x14B00000,5) \"whole\" -> " + whole +
                                  "\nSOBeginTag(0x80020008,0) [0," + whole +
                                  "]\nSOPutChar \"ab\"\nSOEndTag(0x80020008,0)\n");
}

TEST(Bookmarks, AnEndWhoseStartNeverCameEndsNothing) {
  // The table of starts puts the bookmark's start past the text, a damaged one: its end comes with
  // no bookmark begun, and the host, which pairs the tags by nesting, receives no end for it.
  constexpr size_t kRgFcLcb = 154;  // the (fc, lcb) pairs of a Word 97 header
  const Doc sound = Doc().text("a").bookmark("mark", "bc").text("d").paragraph();
  std::vector<uint8_t> word;
  for (const CfbEntry& entry : sound.streams()) {
    if (entry.path == "WordDocument") word = entry.data;
  }
  const size_t pair = kRgFcLcb + 8 * static_cast<size_t>(FibPair::PlcfBkf);
  const uint32_t fcStarts = word.at(pair) | word.at(pair + 1) << 8 | word.at(pair + 2) << 16 | word.at(pair + 3) << 24;
  const Doc doc = Doc(sound).patch("1Table", fcStarts, Le32(1000));
  EXPECT_EQ(BookmarksOf(doc), "SOPutChar \"abcd\"\n");
}

}  // namespace
