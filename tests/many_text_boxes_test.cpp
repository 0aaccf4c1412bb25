// A main story with more text boxes than one window of the text-box table holds (ten entries):
// the window moves on, and every box reaches the host in order before the story's first
// character, each between its text-box tags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text_fixture.h"

namespace {

struct Box {
  uint32_t id;  // the begin tag's id: the text-box story's kind with the box's shape id
  std::u16string text;
  bool operator==(const Box&) const = default;
};

void PrintTo(const Box& box, std::ostream* out) {
  *out << std::hex << box.id << " \"" << std::string(box.text.begin(), box.text.end()) << '"';
}

// The text boxes the host received, and the text that came after the last of them.
std::vector<Box> BoxesOf(const Recorder& text, std::u16string* after) {
  std::vector<Box> boxes;
  bool fInBox = false;
  for (const Event& e : text.events) {
    const bool fBoxTag = (e.call == "SOBeginTag" || e.call == "SOEndTag") && e.args[0] == TagTextBox;
    if (fBoxTag) {
      fInBox = e.call == "SOBeginTag";
      if (fInBox) boxes.push_back({e.args[1], u""});
    } else if (e.call == "SOPutChar") {
      (fInBox ? boxes.back().text : *after) += e.text;
    }
  }
  return boxes;
}

TEST(ManyTextBoxes, EveryBoxArrivesInOrderAcrossTheTablesWindows) {
  constexpr uint32_t kBoxes = 23;        // three windows of the table: 10, 10 and 3
  constexpr uint32_t kFirstSpid = 1025;  // the builder's first shape id
  constexpr uint32_t kTextBoxStory = 0x30000000;
  Doc doc;
  std::vector<Box> expected;
  for (uint32_t i = 0; i < kBoxes; ++i) {
    const std::string text = "Box " + std::to_string(i + 1);
    doc.textBox(text);
    expected.push_back({kTextBoxStory | (kFirstSpid + i), std::u16string(text.begin(), text.end())});
  }
  doc.text("Body").paragraph();
  std::u16string after;
  EXPECT_EQ(BoxesOf(TextCalls(ReadThrough(doc).recorder), &after), expected);
  EXPECT_EQ(after, u"Body");
}

// Each box starts the text boxes' field window over at its own start; every box must still
// find its own fields in the table, and no other box's, when the host reads straight through and
// when it stops at every paragraph and restores the state it saved. A page field shows no result
// and puts a page number (#) at its end; a box that missed its entries would show the 9.
TEST(ManyTextBoxes, EachBoxFindsItsOwnFieldsInTheTextBoxesFieldTable) {
  constexpr uint32_t kBoxes = 23;
  constexpr uint8_t kFltPage = 33;
  Doc doc;
  std::vector<std::u16string> expected;
  for (uint32_t i = 0; i < kBoxes; ++i) {
    const std::string text = "Box " + std::to_string(i + 1) + ":";
    doc.textBox(text);
    std::u16string shown(text.begin(), text.end());
    for (uint32_t k = 0; k < i % 3; ++k) {
      doc.textBoxField(kFltPage, " PAGE ", "9");
      shown += u"#";
    }
    expected.push_back(shown);
  }
  doc.text("One").paragraph().text("Two").paragraph();
  const HostOptions stepwise{.answerBreak = [](uint32_t code) { return code == BreakParagraph ? 1u : 0u; },
                             .rereadAfterRestore = true};
  for (const HostOptions& options : {HostOptions{}, stepwise}) {
    SCOPED_TRACE(options.rereadAfterRestore ? "stepwise" : "straight through");
    std::vector<std::u16string> boxes;
    bool fInBox = false;
    for (const Event& e : TextCalls(ReadThrough(doc, options).recorder).events) {
      if ((e.call == "SOBeginTag" || e.call == "SOEndTag") && e.args[0] == TagTextBox) {
        fInBox = e.call == "SOBeginTag";
        if (fInBox) boxes.emplace_back();
      } else if (fInBox && e.call == "SOPutChar") {
        boxes.back() += e.text;
      } else if (fInBox && e.call == "SOPutSpecialChar" && e.args[0] == SpecialPageNumber) {
        boxes.back() += u"#";
      }
    }
    EXPECT_EQ(boxes, expected);
  }
}

}  // namespace
