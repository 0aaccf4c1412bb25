// Stories as the host receives them through the routine table: text boxes, headers and footers
// before the main text they belong to, notes and annotations at their references, each as a
// sub-document with its id, and the header and footer kinds that each section's pages show.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "base/story.h"
#include "properties/char_output.h"
#include "text_fixture.h"

namespace {

std::string Hex(uint32_t value) {
  char buffer[16];
  snprintf(buffer, sizeof buffer, "%X", value);
  return buffer;
}

// One line per story event: a sub-document or text box opening with its id and closing, a note
// reference with its kind and id, a header or footer declared with its page flags and kind, and
// its reference; between them the letters delivered and "/" for each paragraph end.
std::string Stories(const Recorder& recorder) {
  std::string out;
  std::string letters;
  const auto line = [&](const std::string& text) {
    if (!letters.empty()) out += letters + "\n";
    letters.clear();
    out += text + "\n";
  };
  for (const Event& e : TextCalls(recorder).events) {
    const bool storyTag = !e.args.empty() && (e.args[0] == TagSubdoc || e.args[0] == TagTextBox);
    const std::string what = !e.args.empty() && e.args[0] == TagTextBox ? "box " : "sub ";
    if (e.call == "SOPutChar") {
      for (const char16_t unit : e.text) {
        if (unit < 0x80 && std::isalpha(unit)) letters += static_cast<char>(unit);
      }
    } else if (e.call == "SOPutBreak" && e.args[0] == BreakParagraph) {
      letters += "/";
    } else if (e.call == "SOBeginTag" && storyTag) {
      line("{" + what + Hex(e.args[1]));
    } else if (e.call == "SOEndTag" && storyTag) {
      line("}" + what);
    } else if (e.call == "SOPutNoteReference") {
      line("note " + std::to_string(e.args[0]) + " " + Hex(e.args[1]));
    } else if (e.call == "SOPutHdrFtrFormat") {
      line("declared " + std::to_string(e.args[0]) + " kind " + std::to_string(e.args[1]));
    } else if (e.call == "SOPutHdrFtrReference") {
      line("reference " + Hex(e.args[1]) + " kind " + std::to_string(e.args[2]));
    } else if (e.call == "SOSetAttribute" && e.args[0] == AttrEmptyHdrFtr) {
      line("empty kind " + std::to_string(e.args[1]));
    }
  }
  if (!letters.empty()) out += letters + "\n";
  return out;
}

TEST(Stories, EachStoryArrivesInItsPlaceWithItsTagsAndIds) {
  const Doc doc = Doc()
                      .header(HeaderKind::OddHeader, "Head")
                      .header(HeaderKind::OddFooter, "Foot")
                      .headerTextBox("Hbox")
                      .textBox("Boxed")
                      .text("See")
                      .footnote("Note")
                      .text(" and")
                      .endnote("End")
                      .text(" or")
                      .annotation("Remark", "AB")
                      .paragraph();
  // The text boxes of the main text come before its first character, then the section's headers
  // and footers, the note separators first (empty here) and then the six kinds in their order:
  // without facing pages the odd kinds serve every page. A header's own text boxes come before
  // its text. Header ids count the entries of the header story, separators included; notes are
  // counted one by one from 1 in their stories. Header, footer and text-box entries end before
  // their last character, notes with it.
  EXPECT_EQ(Stories(ReadThrough(doc).recorder),
            "{box 30000401\n"
            "Boxed\n"
            "}box \n"
            "declared 14 kind 3\n"
            "reference 80000008 kind 3\n"
            "{sub 80000008\n"
            "{box 30000401\n"
            "Hbox\n"
            "}box \n"
            "Head\n"
            "}sub \n"
            "declared 22 kind 6\n"
            "reference 8000000A kind 6\n"
            "{sub 8000000A\n"
            "Foot\n"
            "}sub \n"
            "See\n"
            "note 1 40000001\n"
            "{sub 40000001\n"
            "Note/\n"
            "}sub \n"
            "and\n"
            "note 2 20000001\n"
            "{sub 20000001\n"
            "End/\n"
            "}sub \n"
            "or\n"
            "note 3 10000001\n"
            "{sub 10000001\n"
            "Remark/\n"
            "}sub \n"
            "AB/\n");
}

TEST(Stories, EntriesTooShortToHoldTextAreEmpty) {
  // A note of two characters (its mark and its paragraph end) is an empty sub-document, and the
  // next one starts right after it; a header entry of one character is no header at all.
  const Doc doc = Doc().header(HeaderKind::OddHeader, "").text("a").footnote("").text("b").footnote("Two").paragraph();
  EXPECT_EQ(Stories(ReadThrough(doc).recorder),
            "a\n"
            "note 1 40000001\n"
            "{sub 40000001\n"
            "}sub \n"
            "b\n"
            "note 1 40000002\n"
            "{sub 40000002\n"
            "Two/\n"
            "}sub \n"
            "/\n");
}

// The CPs of a document's main text-box table (PlcftxbxTxt), given in place of the builder's.
Doc WithTextBoxCps(Doc doc, const std::vector<uint32_t>& cps) {
  constexpr size_t kRgFcLcb = 154;  // the header's (fc, lcb) pairs
  std::vector<uint8_t> word;
  for (const CfbEntry& entry : doc.streams()) {
    if (entry.path == "WordDocument") word = entry.data;
  }
  const size_t pair = kRgFcLcb + 8 * static_cast<size_t>(FibPair::PlcftxbxTxt);
  uint32_t fc = 0;
  for (size_t i = 0; i < 4; ++i) fc |= static_cast<uint32_t>(word.at(pair + i)) << (8 * i);
  std::vector<uint8_t> bytes;
  for (const uint32_t cp : cps) {
    for (size_t i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(cp >> (8 * i)));
  }
  return doc.patch("1Table", fc, bytes);
}

TEST(Stories, TextBoxesOfATableThatGoesBackReadNoTextTwice) {
  // Each box holds three letters and its paragraph end: a sound table starts them at 0, 4 and 8,
  // and its closing guard at 12. Here the third box starts at 0 again, so that its entry takes in
  // the first two boxes' text as well, and the second box's entry is empty. A box begins no
  // earlier than where the text-box story stands, after the first box: the third keeps the unread
  // rest of its entry. Without that, a table of thousands of such entries would read the story's
  // text thousands of times over.
  const Doc doc = WithTextBoxCps(Doc().textBox("abc").textBox("def").textBox("ghi").text("x").paragraph(), {0, 4, 0});
  const Recorder read = ReadThrough(doc).recorder;
  EXPECT_TRUE(TextCalls(read).Of("SOReportError").empty());
  EXPECT_EQ(Stories(read),
            "{box 30000401\n"
            "abc\n"
            "}box \n"
            "{box 30000403\n"
            "def/ghi\n"
            "}box \n"
            "x/\n");
}

Doc AllSixHeaders() {
  return Doc()
      .header(HeaderKind::EvenHeader, "EH")
      .header(HeaderKind::OddHeader, "OH")
      .header(HeaderKind::EvenFooter, "EF")
      .header(HeaderKind::OddFooter, "OF")
      .header(HeaderKind::FirstHeader, "FH")
      .header(HeaderKind::FirstFooter, "FF")
      .text("Body")
      .paragraph();
}

// The lines of Stories that say what the host is told of the headers and footers, with the text.
std::vector<std::string> Declarations(const Recorder& recorder) {
  std::vector<std::string> kept;
  const std::string all = Stories(recorder);
  for (size_t at = 0; at < all.size();) {
    const size_t end = all.find('\n', at);
    const std::string line = all.substr(at, end - at);
    at = end + 1;
    const bool structure = line[0] == '{' || line[0] == '}' || line.rfind("reference", 0) == 0;
    if (!structure) kept.push_back(line);
  }
  return kept;
}

// The bold and plain letters of the main text as the host receives them: bold from the run's
// bold toggle on to its return to the paragraph's style.
struct Boldness {
  int boldAsBold = 0;    // 'b' received bold
  int plainAsPlain = 0;  // 'p' received plain
  int wrong = 0;         // either received otherwise
};

Boldness BoldnessOf(const Recorder& recorder) {
  Boldness seen;
  bool fBold = false;
  for (const Event& e : TextCalls(recorder).events) {
    if (e.call == "SOSetAttribute" && e.args[0] == AttrToggle && e.args[1] == CharBold) {
      fBold = e.args[2] == ToggleOn;
    } else if (e.call == "SOSetAttribute" && (e.args[0] == AttrAsInStyle || e.args[0] == AttrApplyStyle)) {
      fBold = false;
    } else if (e.call == "SOPutChar") {
      for (const char16_t unit : e.text) {
        if (unit != u'b' && unit != u'p') continue;
        if (fBold != (unit == u'b')) {
          ++seen.wrong;
        } else {
          ++(fBold ? seen.boldAsBold : seen.plainAsPlain);
        }
      }
    }
  }
  return seen;
}

TEST(Stories, TextOnEitherSideOfANoteKeepsTheFormattingOfItsRuns) {
  // Runs of one letter, bold and plain in turn, enough for the main text's character pages to
  // need far more bins than one look-up caches; the notes' text lies after all of them, and a
  // note every thousand runs sends the reader there and back. Read through, and stopped and
  // resumed at every paragraph, each letter arrives with its own run's formatting.
  constexpr int kRuns = 12000;
  constexpr int kRunsBetweenNotes = 1000;
  const std::vector<uint8_t> bold = Sprm(sprmCFBold, {1});
  Doc doc;
  for (int i = 1; i <= kRuns; ++i) {
    if (i % 2 == 0) {
      doc.run("b", bold);
    } else {
      doc.text("p");
    }
    if (i % kRunsBetweenNotes == 0) doc.footnote("n").paragraph();
  }
  const HostOptions stepwise{.answerBreak = [](uint32_t code) { return code == BreakParagraph ? 1u : 0u; },
                             .rereadAfterRestore = true};
  for (const HostOptions& options : {HostOptions{}, stepwise}) {
    const Boldness seen = BoldnessOf(ReadThrough(doc, options).recorder);
    EXPECT_EQ(seen.boldAsBold, kRuns / 2);
    EXPECT_EQ(seen.plainAsPlain, kRuns / 2);
    EXPECT_EQ(seen.wrong, 0);
  }
}

TEST(Headers, EachKindIsDeclaredForThePagesThatShowItAndTheOthersArePassedOver) {
  const std::vector<uint8_t> titlePage = Sprm(sprmSFTitlePage, {1});
  const struct {
    const char* what;
    bool facingPages;
    std::vector<uint8_t> sepx;
    std::vector<std::string> expected;
  } cases[] = {
      {"without facing pages or a title page the odd kinds serve every page",
       false,
       {},
       {"declared 14 kind 3", "OH", "declared 22 kind 6", "OF", "Body/"}},
      {"facing pages give even pages their own",
       true,
       {},
       {"declared 10 kind 2", "EH", "declared 12 kind 3", "OH", "declared 18 kind 5", "EF", "declared 20 kind 6", "OF",
        "Body/"}},
      {"a title page shows the first-page kinds and leaves its page out of the others",
       true,
       titlePage,
       {"declared 138 kind 2", "EH", "declared 140 kind 3", "OH", "declared 146 kind 5", "EF", "declared 148 kind 6",
        "OF", "declared 9 kind 1", "FH", "declared 17 kind 4", "FF", "Body/"}},
      {"a title page without facing pages",
       false,
       titlePage,
       {"declared 142 kind 3", "OH", "declared 150 kind 6", "OF", "declared 9 kind 1", "FH", "declared 17 kind 4", "FF",
        "Body/"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Doc doc = AllSixHeaders().sectionProperties(c.sepx);
    doc.dop({.fFacingPages = c.facingPages});
    EXPECT_EQ(Declarations(ReadThrough(doc).recorder), c.expected);
  }
}

TEST(Headers, AnEmptyHeaderIsAnnouncedAndNotDeclared) {
  // An entry of two characters holds nothing but its marks.
  const Doc doc =
      Doc().header(HeaderKind::OddHeader, "x").header(HeaderKind::OddFooter, "Foot").text("Body").paragraph();
  EXPECT_EQ(Declarations(ReadThrough(doc).recorder),
            (std::vector<std::string>{"empty kind 3", "declared 22 kind 6", "Foot", "Body/"}));
}

TEST(Headers, TheDeclarationCarriesThePlacementOfAHeaderOrAFooter) {
  const Doc doc =
      Doc().header(HeaderKind::OddHeader, "Head").header(HeaderKind::OddFooter, "Foot").text("x").paragraph();
  std::vector<std::vector<uint32_t>> records;
  for (const Event& e : ReadThrough(doc).recorder.Of("SOPutHdrFtrFormat")) records.push_back(e.record);
  // A section that names nothing has its headers and footers 720 twips from the page's edges;
  // the page class is that of odd pages, which without facing pages are every page.
  const uint32_t kDistance = 720;
  const uint32_t kOddPages = HdrFtrOnOddPages;
  EXPECT_EQ(records, (std::vector<std::vector<uint32_t>>{
                         {8, 0, 0, 0, 0, 9, 33, 0, kDistance, kOddPages, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                         {4, 0, 0, 0, 0, 0, 0, 0, 0, kOddPages, 0, 0, 0, 12, 36, 0, kDistance, 0, 0, 0, 0},
                     }));
}

TEST(Headers, EachSectionDeliversItsOwnBeforeItsFirstCharacter) {
  // The second section goes on without a new page: its first page is the first section's, so its
  // odd header leaves that page out, and its first-page header is passed over. Its section mark
  // ends the first section's paragraph, and the section break goes out as a paragraph end.
  const Doc doc = Doc()
                      .header(HeaderKind::OddHeader, "HOne")
                      .text("One")
                      .sectionBreak()
                      .sectionProperties(Join({Sprm(sprmSBkc, {0}), Sprm(sprmSFTitlePage, {1})}))
                      .header(HeaderKind::OddHeader, "HTwo")
                      .header(HeaderKind::FirstHeader, "FTwo")
                      .text("Two")
                      .paragraph();
  EXPECT_EQ(Declarations(ReadThrough(doc).recorder),
            (std::vector<std::string>{"declared 14 kind 3", "HOne", "One/", "declared 142 kind 3", "HTwo", "Two/"}));
}

TEST(Headers, ATableOrFrameThatBeginsTheTextWaitsForTheHeaders) {
  const struct {
    const char* what;
    Doc doc;
    const char* opens;
  } cases[] = {
      {"a table", Doc().header(HeaderKind::OddHeader, "Head").cell("a").rowEnd({}).text("after").paragraph(),
       "SOBeginTable"},
      {"a frame",
       Doc()
           .header(HeaderKind::OddHeader, "Head")
           .text("framed")
           .paragraph(0, Join({SprmWord(sprmPDxaAbs, 1440), SprmWord(sprmPDxaWidth, 2000)}))
           .text("after")
           .paragraph(),
       "SODefineFrame"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Recorder text = TextCalls(ReadThrough(c.doc).recorder);
    const Recorder order = Where(text, [&](const Event& e) {
      return e.call == c.opens || e.call == "SOPutChar" ||
             ((e.call == "SOBeginTag" || e.call == "SOEndTag") && e.args[0] == TagSubdoc);
    });
    ASSERT_GE(order.events.size(), 4u);
    EXPECT_EQ(order.events[0].call, "SOBeginTag");
    EXPECT_EQ(order.events[1].text, u"Head");
    EXPECT_EQ(order.events[2].call, "SOEndTag");
    EXPECT_EQ(order.events[3].call, c.opens) << "before the main text's first character, after the header";
  }
}

}  // namespace
