// A section that says where its notes go: the host is told before the section's first footnote,
// once, where footnotes are placed.
#include <gtest/gtest.h>

#include <vector>

#include "text_fixture.h"

namespace {

// The SOSetNoteFormat calls among the text, each as its target and record, and where they came
// among the note references.
struct Placement {
  std::vector<std::string> calls;              // "format" or "reference", in order
  std::vector<std::vector<uint32_t>> formats;  // the records of the format calls
};

Placement PlacementOf(const Doc& doc) {
  Placement placement;
  for (const Event& e : TextCalls(ReadThrough(doc).recorder).events) {
    if (e.call == "SOSetNoteFormat") {
      EXPECT_EQ(e.args.at(0), 1u) << "the footnotes";
      placement.calls.push_back("format");
      placement.formats.push_back(e.record);
    } else if (e.call == "SOPutNoteReference") {
      placement.calls.push_back("reference");
    }
  }
  return placement;
}

TEST(NotePlacement, IsSentBeforeTheSectionsFirstFootnoteOnly) {
  const struct {
    const char* what;
    uint8_t fEndnote;
    uint32_t position;  // the host's: 1 at the page's bottom, 4 at the section's end, 0 none given
  } cases[] = {
      {"as footnotes", 0, 1},
      {"as endnotes", 1, 4},
      {"a value Word does not define", 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Doc doc = Doc().text("A").footnote("One.").text("B").footnote("Two.").paragraph().sectionProperties(
        Sprm(sprmSFEndnote, {c.fEndnote}));
    const Placement placement = PlacementOf(doc);
    EXPECT_EQ(placement.calls, (std::vector<std::string>{"format", "reference", "reference"}));
    // The record: four reserved words, the position, two reserved words, the separator's width
    // (2880, the host's own measure) and one reserved word.
    ASSERT_EQ(placement.formats.size(), 1u);
    EXPECT_EQ(placement.formats[0], (std::vector<uint32_t>{0, 0, 0, 0, c.position, 0, 0, 2880, 0}));
  }
}

TEST(NotePlacement, IsNotSentForASectionThatDoesNotSayIt) {
  const Doc doc = Doc().text("A").footnote("One.").paragraph();
  EXPECT_EQ(PlacementOf(doc).calls, std::vector<std::string>{"reference"});
}

}  // namespace
