// A symbol character in a note-reference style is a note's mark drawn from a symbol font: the
// host receives its symbol group inside the reference wrapper of the notes that the style names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text_fixture.h"

namespace {

constexpr uint16_t kIstdReferenceStyle = 15;
constexpr uint16_t kStiFootnoteReference = 38;  // Word's built-in style identifiers
constexpr uint16_t kStiEndnoteReference = 42;
constexpr uint16_t kFtcSymbol = 1;

Doc WithReferenceStyle(uint16_t sti) {
  return Doc().style({.istd = kIstdReferenceStyle,
                      .name = sti == kStiFootnoteReference ? u"footnote reference" : u"endnote reference",
                      .sti = sti,
                      .kind = StyleKind::Character,
                      .istdBase = 0xFFF});
}

// The symbol character U+F041 of font 1, in the reference style.
Doc& SymbolMark(Doc& doc) {
  return doc.special(
      0x28, Join({SprmWord(sprmCIstd, kIstdReferenceStyle), SprmLong(sprmCSymbol, 0xF041u << 16 | kFtcSymbol)}));
}

// The symbol and note-reference tags sent after the document's last plain text, which the
// symbol mark follows.
std::string TagsAfterTheText(const Doc& doc) {
  Recorder tags;
  bool fInSymbol = false;
  for (const Event& e : TextCalls(ReadThrough(doc).recorder).events) {
    const bool fTag = e.call == "SOBeginTag" || e.call == "SOEndTag";
    if (fTag && e.args[0] == TagSymbol) fInSymbol = e.call == "SOBeginTag";
    if (e.call == "SOPutChar" && !fInSymbol) tags.events.clear();
    if (fTag && (e.args[0] == TagSymbol || e.args[0] == TagFootnoteRef || e.args[0] == TagEndnoteRef)) {
      tags.events.push_back(e);
    }
  }
  return tags.Render();
}

TEST(NoteSymbolMarks, GoInsideTheReferenceWrapperOfTheirStyle) {
  Doc footnote = WithReferenceStyle(kStiFootnoteReference).text("A").footnote("One.").text("B");
  Doc endnote = WithReferenceStyle(kStiEndnoteReference).text("A").endnote("One.").text("B");
  Doc noNotes = WithReferenceStyle(kStiFootnoteReference).text("A");
  const std::string symbolGroup = "SOBeginTag(0x20200008,0) [8,3]\nSOEndTag(0x20200008,0xFFFFFFFF)\n";
  const struct {
    const char* what;
    Doc doc;
    std::string expected;
  } cases[] = {
      // The wrapper carries the notes' story kind and the count of notes entered so far.
      {"footnote reference", SymbolMark(footnote).paragraph(),
       "SOBeginTag(0x80050000,0x40000001)\n" + symbolGroup + "SOEndTag(0x80050000,0xFFFFFFFF)\n"},
      {"endnote reference", SymbolMark(endnote).paragraph(),
       "SOBeginTag(0x80070000,0x20000001)\n" + symbolGroup + "SOEndTag(0x80070000,0xFFFFFFFF)\n"},
      // A document without footnotes has none to refer to.
      {"footnote reference without footnotes", SymbolMark(noNotes).paragraph(), symbolGroup},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TagsAfterTheText(c.doc), c.expected);
  }
}

}  // namespace
