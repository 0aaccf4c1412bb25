// A damaged formatting page, read through the routine table: the text it covers arrives whole
// with the style's formatting, the damage is reported once, the pages after it are read as if
// nothing had happened, and a reading that stops at every paragraph receives the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/fkp_records.h"
#include "properties/alignment.h"
#include "properties/char_output.h"
#include "reader/fields.h"
#include "structure/field_types.h"
#include "support/field_data.h"
#include "text_fixture.h"

namespace {

// A field type that no interpreter takes: its result is delivered as it stands.
constexpr uint8_t kPlainField = 12;
constexpr uint8_t kItalicOn = 1;
constexpr uint8_t kJcCentre = 1;
constexpr uint8_t kJcRight = 2;

// Paragraphs enough for several pages of each kind. Each paragraph holds the words pNN, bNN in
// bold, iNN in italic and tNN, and alternates between centred and right-aligned, so that every
// paragraph and every word sends its own formatting. Two fields have an instruction of more runs
// than a character page holds, so that each begins on one page and ends on a later one: one
// listed in the field table, one made of special characters alone, as writers without a field
// table leave them.
constexpr int kParagraphs = 90;
constexpr int kInstructionRuns = 2 * kMaxRunsChpx;
constexpr int kListedFieldAt = 20;
constexpr int kUnlistedFieldAt = 60;

std::string Numbered(char letter, int n) {
  return std::string(1, letter) + static_cast<char>('0' + n / 10) + static_cast<char>('0' + n % 10);
}

Doc& LongInstruction(Doc& doc, const char* keyword = " QUOTE ") {
  doc.text(keyword);
  for (int k = 0; k < kInstructionRuns; ++k) {
    if (k % 2 == 0) {
      doc.run("q", Sprm(sprmCFItalic, {kItalicOn}));
    } else {
      doc.text("q");
    }
  }
  return doc.text(" ");
}

struct Document {
  Doc doc;
  std::string text;  // what the host receives as characters: no instruction, no marks
};

Document ManyPages() {
  Document d;
  for (int n = 0; n < kParagraphs; ++n) {
    d.doc.text(Numbered('p', n) + " ").run(Numbered('b', n), Sprm(sprmCFBold, {1})).text(" ");
    d.doc.run(Numbered('i', n), Sprm(sprmCFItalic, {kItalicOn})).text(" " + Numbered('t', n));
    d.text += Numbered('p', n) + " " + Numbered('b', n) + " " + Numbered('i', n) + " " + Numbered('t', n);
    if (n == kListedFieldAt) {
      LongInstruction(d.doc.text(" ").fieldBegin(kPlainField)).fieldSeparator().text(Numbered('r', n)).fieldEnd();
      d.text += " " + Numbered('r', n);
    }
    if (n == kUnlistedFieldAt) {
      LongInstruction(d.doc.text(" ").special(FieldBeginChar)).special(FieldSeparatorChar).text(Numbered('r', n));
      d.doc.special(FieldEndChar);
      d.text += " " + Numbered('r', n);
    }
    d.doc.paragraph(0, Sprm(sprmPJc80, {n % 2 == 0 ? kJcCentre : kJcRight}));
  }
  return d;
}

// ---- Where the pages lie ----

uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes.at(at) | bytes.at(at + 1) << 8 | bytes.at(at + 2) << 16 | static_cast<uint32_t>(bytes.at(at + 3)) << 24;
}

// A bin of a bin table: its page, where the page lies, and the text positions it covers.
struct PageAt {
  uint32_t pn;
  uint32_t fcFirst, fcLim;
};

struct Layout {
  std::vector<uint8_t> word;
  uint32_t fcText;         // the first character's FC: the text is one 8-bit piece
  std::string characters;  // the text as stored, one byte a character
  std::vector<PageAt> chpx, papx;
};

// Positions in a Word 97 header: fcMin, where the text begins, and the (fc, lcb) pairs from
// byte 154 on.
constexpr size_t kFcMin = 24;
constexpr size_t kFcMac = 28;
constexpr size_t kRgFcLcb = 154;
constexpr uint32_t kCbBinFc = 4;
constexpr uint32_t kCbPn = 4;

std::vector<PageAt> Bins(const std::vector<uint8_t>& word, const std::vector<uint8_t>& table, FibPair pair) {
  const size_t at = kRgFcLcb + 8 * static_cast<size_t>(pair);
  const uint32_t fc = U32At(word, at);
  const uint32_t cBte = (U32At(word, at + 4) - kCbBinFc) / (kCbBinFc + kCbPn);
  std::vector<PageAt> bins;
  for (uint32_t i = 0; i < cBte; ++i) {
    bins.push_back({U32At(table, fc + kCbBinFc * (cBte + 1) + kCbPn * i), U32At(table, fc + kCbBinFc * i),
                    U32At(table, fc + kCbBinFc * (i + 1))});
  }
  return bins;
}

Layout LayoutOf(const Doc& doc) {
  Layout layout;
  std::vector<uint8_t> table;
  for (const CfbEntry& entry : doc.streams()) {
    if (entry.path == "WordDocument") layout.word = entry.data;
    if (entry.path == "1Table") table = entry.data;
  }
  layout.fcText = U32At(layout.word, kFcMin);
  layout.characters.assign(layout.word.begin() + layout.fcText, layout.word.begin() + U32At(layout.word, kFcMac));
  layout.chpx = Bins(layout.word, table, FibPair::PlcfBteChpx);
  layout.papx = Bins(layout.word, table, FibPair::PlcfBtePapx);
  return layout;
}

// Whether the character at cp of the text lies on the page.
bool OnPageOf(const Layout& layout, const PageAt& page, size_t cp) {
  const uint64_t fc = uint64_t{layout.fcText} + cp;
  return fc >= page.fcFirst && fc < page.fcLim;
}

// ---- What the host keeps ----

// The formatting a host holds for each character it receives: a style call resets the paragraph
// and the run to the style, a run's reset to the paragraph's style resets the run.
struct Formatted {
  std::string text;
  std::vector<bool> bold, italic;
  std::vector<uint32_t> alignment;  // 0: the style's
  size_t reports = 0;
  std::vector<DamageSite> sites;  // of every damaged-data report, the definitions' included
};

Formatted Receive(const Recorder& recorder) {
  Formatted got;
  bool bold = false;
  bool italic = false;
  uint32_t alignment = 0;
  got.sites = recorder.damageSites;
  for (const Event& e : TextCalls(recorder).events) {
    if (e.call == "SOReportError") ++got.reports;
    if (e.call == "SOPutChar") {
      for (const char16_t unit : e.text) {
        got.text += static_cast<char>(unit);
        got.bold.push_back(bold);
        got.italic.push_back(italic);
        got.alignment.push_back(alignment);
      }
    }
    if (e.call != "SOSetAttribute") continue;
    const uint32_t kind = e.args[0];
    if (kind == AttrApplyStyle) {
      bold = italic = false;
      alignment = 0;
    } else if (kind == AttrAsInStyle && e.args[1] == CharParagraphStyle) {
      bold = italic = false;
    } else if (kind == AttrToggle && e.args[1] == CharBold) {
      bold = e.args[2] == ToggleOn;
    } else if (kind == AttrToggle && e.args[1] == CharItalic) {
      italic = e.args[2] == ToggleOn;
    } else if (kind == AttrAlignment) {
      alignment = e.args[1];
    }
  }
  return got;
}

uint32_t StopEverywhere(uint32_t code) { return code == BreakParagraph || code == BreakRowEnd ? BreakAnswerStop : 0; }

// What a reading delivers, straight through and stopping at every paragraph; both must be one.
Formatted ReadBothWays(const Doc& doc) {
  Formatted straight = Receive(ReadThrough(doc).recorder);
  const Formatted stepwise = Receive(ReadThrough(doc, {.answerBreak = StopEverywhere}).recorder);
  EXPECT_EQ(stepwise.text, straight.text);
  EXPECT_EQ(stepwise.bold, straight.bold);
  EXPECT_EQ(stepwise.italic, straight.italic);
  EXPECT_EQ(stepwise.alignment, straight.alignment);
  EXPECT_EQ(stepwise.reports, straight.reports);
  EXPECT_EQ(stepwise.sites, straight.sites);
  return straight;
}

// Every word as the document gives it, except that a word on the damaged page has the style's
// formatting: the run's words of a damaged character page, the paragraph's of a damaged
// paragraph page.
void ExpectFormatting(const Formatted& got, const Layout& layout, FkpKind kind, const PageAt& damaged) {
  const auto onDamaged = [&](size_t cp) { return OnPageOf(layout, damaged, cp); };
  for (int n = 0; n < kParagraphs; ++n) {
    SCOPED_TRACE(n);
    const size_t bold = got.text.find(Numbered('b', n));
    const size_t italic = got.text.find(Numbered('i', n));
    ASSERT_NE(bold, std::string::npos);
    ASSERT_NE(italic, std::string::npos);
    const bool runsDamaged = kind == FkpChpx;
    EXPECT_EQ(got.bold[bold], !(runsDamaged && onDamaged(layout.characters.find(Numbered('b', n)))));
    EXPECT_EQ(got.italic[italic], !(runsDamaged && onDamaged(layout.characters.find(Numbered('i', n)))));
    EXPECT_FALSE(got.bold[got.text.find(Numbered('t', n))]);
    // A paragraph lies on the page that holds its mark.
    const size_t mark = layout.characters.find('\r', layout.characters.find(Numbered('p', n)));
    const uint32_t own = n % 2 == 0 ? AlignCentre : AlignRight;
    const bool paragraphDamaged = kind == FkpPapx && onDamaged(mark);
    EXPECT_EQ(got.alignment[got.text.find(Numbered('p', n))], paragraphDamaged ? 0 : own);
  }
}

const std::vector<PageAt>& PagesOf(const Layout& layout, FkpKind kind) {
  return kind == FkpChpx ? layout.chpx : layout.papx;
}

// ---- The ways a page is damaged ----

using Damage = std::function<void(std::vector<uint8_t>& page, FkpKind kind)>;

constexpr uint32_t kCrunAt = kFkpBytes - 1;

void PutU32(std::vector<uint8_t>& page, size_t at, uint32_t value) {
  for (int k = 0; k < 4; ++k) page.at(at + k) = static_cast<uint8_t>(value >> (8 * k));
}

struct Way {
  const char* what;
  Damage damage;
};

const Way kWays[] = {
    {"zeroed", [](std::vector<uint8_t>& page, FkpKind) { std::fill(page.begin(), page.end(), 0); }},
    {"filled with 0xFF", [](std::vector<uint8_t>& page, FkpKind) { std::fill(page.begin(), page.end(), 0xFF); }},
    {"more runs than its kind holds",
     [](std::vector<uint8_t>& page, FkpKind kind) {
       page[kCrunAt] = static_cast<uint8_t>((kind == FkpChpx ? kMaxRunsChpx : kMaxRunsPapx) + 1);
     }},
    {"a first FC before its bin's", [](std::vector<uint8_t>& page, FkpKind) { PutU32(page, 0, U32At(page, 0) - 1); }},
    {"a last FC past its bin's",
     [](std::vector<uint8_t>& page, FkpKind) {
       const size_t last = 4 * page[kCrunAt];
       PutU32(page, last, U32At(page, last) + 1);
     }},
    {"FCs that do not rise", [](std::vector<uint8_t>& page, FkpKind) { PutU32(page, 8, U32At(page, 4)); }},
    {"an exception among the FCs", [](std::vector<uint8_t>& page, FkpKind) { page[4 * (page[kCrunAt] + 1)] = 1; }},
};

Doc Damaged(Doc doc, const Layout& layout, const PageAt& page, FkpKind kind, const Damage& damage) {
  std::vector<uint8_t> bytes(layout.word.begin() + page.pn * kFkpBytes,
                             layout.word.begin() + (page.pn + 1) * kFkpBytes);
  damage(bytes, kind);
  return doc.patch("WordDocument", page.pn * kFkpBytes, bytes);
}

class FormattingPageDamage : public testing::Test {
 protected:
  void SetUp() override {
    layout_ = LayoutOf(document_.doc);
    ASSERT_GE(layout_.chpx.size(), 3u);
    ASSERT_GE(layout_.papx.size(), 3u);
    const Formatted sound = ReadBothWays(document_.doc);
    ASSERT_EQ(sound.text, document_.text);
    EXPECT_EQ(sound.reports, 0u);
    EXPECT_EQ(sound.sites, std::vector<DamageSite>{});
    ExpectFormatting(sound, layout_, FkpChpx, {0, 0, 0});
  }

  // The text arrives whole. A field begin that the field table does not list lost its mark with
  // a damaged character page, and nothing else says that it starts a field: the field's
  // instruction then arrives as text, from the begin character up to the separator, which lies on
  // a later page.
  std::string ExpectedText(FkpKind kind, const PageAt& page) const {
    const size_t begin = layout_.characters.find(static_cast<char>(FieldBeginChar), ListedBegin() + 1);
    const size_t separator = layout_.characters.find(static_cast<char>(FieldSeparatorChar), begin);
    if (kind != FkpChpx || !OnPage(page, begin)) return document_.text;
    EXPECT_FALSE(OnPage(page, separator));
    std::string text = document_.text;
    const size_t result = text.find(Numbered('r', kUnlistedFieldAt));
    return text.insert(result, layout_.characters.substr(begin, separator - begin));
  }
  size_t ListedBegin() const { return layout_.characters.find(static_cast<char>(FieldBeginChar)); }
  bool OnPage(const PageAt& page, size_t cp) const { return OnPageOf(layout_, page, cp); }

  void ExpectOnlyItsFormattingLost(FkpKind kind, const PageAt& page, const Damage& damage) {
    const Formatted got = ReadBothWays(Damaged(document_.doc, layout_, page, kind, damage));
    EXPECT_EQ(got.text, ExpectedText(kind, page));
    EXPECT_EQ(got.reports, 1u);
    EXPECT_EQ(got.sites, std::vector<DamageSite>{DamageFkpPage});
    ExpectFormatting(got, layout_, kind, page);
  }

  const Document document_ = ManyPages();
  Layout layout_;
};

TEST_F(FormattingPageDamage, EveryWayOfDamageCostsThePageItsFormattingAndNothingElse) {
  for (const FkpKind kind : {FkpChpx, FkpPapx}) {
    const PageAt& middle = PagesOf(layout_, kind)[1];
    for (const Way& way : kWays) {
      SCOPED_TRACE(testing::Message() << (kind == FkpChpx ? "character page " : "paragraph page ") << way.what);
      ExpectOnlyItsFormattingLost(kind, middle, way.damage);
    }
  }
}

TEST_F(FormattingPageDamage, NoPageLosesALetterOfTheText) {
  // The pages that a field's separator or end lies on included: the field ends there, rather than
  // take the text after it for its instruction.
  for (const FkpKind kind : {FkpChpx, FkpPapx}) {
    for (const PageAt& page : PagesOf(layout_, kind)) {
      SCOPED_TRACE(testing::Message() << (kind == FkpChpx ? "character page " : "paragraph page ") << page.pn);
      ExpectOnlyItsFormattingLost(kind, page, kWays[0].damage);
    }
  }
}

// ---- Special characters that something besides their run names ----

// Word's special characters as the tests write them.
constexpr char16_t kFieldDataChar = 0x01;
constexpr char16_t kNoteMark = 0x02;
constexpr char16_t kFtnSeparatorChar = 0x03;
constexpr char16_t kDrawnObjectChar = 0x08;

Doc EveryCharacterPageDamaged(const Doc& doc) {
  const Layout layout = LayoutOf(doc);
  Doc damaged = doc;
  for (const PageAt& page : layout.chpx) damaged = Damaged(damaged, layout, page, FkpChpx, kWays[0].damage);
  return damaged;
}

bool MarkCall(const Event& e) {
  if (e.call == "SOPutChar" || e.call == "SOPutSpecialChar" || e.call == "SOPutNoteReference") return true;
  const bool fTag = e.call == "SOBeginTag" || e.call == "SOEndTag";
  return fTag && (e.args[0] == TagFootnoteRef || e.args[0] == TagEndnoteRef || e.args[0] == TagAnnotationRef ||
                  e.args[0] == TagSubdoc);
}

// The text, the marks and the notes that a reading delivers, straight through and stopping at
// every paragraph; both must be one.
std::string MarksBothWays(const Doc& doc) {
  const auto marks = [&](const HostOptions& options) {
    return Where(TextCalls(ReadThrough(doc, options).recorder), MarkCall).Render();
  };
  std::string straight = marks({});
  EXPECT_EQ(marks({.answerBreak = StopEverywhere}), straight);
  return straight;
}

// The calls as the recording host renders them.
std::string Hex(uint32_t value) {
  char digits[16];
  snprintf(digits, sizeof digits, "0x%X", value);
  return digits;
}
std::string Put(const std::string& text) { return "SOPutChar \"" + text + "\"\n"; }
std::string Tagged(uint32_t tag, uint32_t id, const std::string& text) {
  return "SOBeginTag(" + Hex(tag) + "," + Hex(id) + ")\n" + Put(text) + "SOEndTag(" + Hex(tag) + ",0xFFFFFFFF)\n";
}
// A note or annotation referred to here, its text read as a sub-document.
std::string Entered(uint32_t kind, uint32_t id, const std::string& calls) {
  return "SOPutNoteReference(" + std::to_string(kind) + "," + Hex(id) + ")\nSOBeginTag(" + Hex(TagSubdoc) + "," +
         Hex(id) + ")\n" + calls + "SOEndTag(" + Hex(TagSubdoc) + ",0xFFFFFFFF)\n";
}

// Where the anchor table is put in the table stream, beyond what the builder lays out there.
constexpr uint32_t kAnchorsAt = 0x3800;
constexpr uint32_t kAnchorSpid = 1025;

// A drawn object anchored at cp: the anchor table (its CP, the CP after it, then one FSPA: the
// shape id, a rectangle of an inch by half an inch, no flags, no text box).
Doc& AnchoredAt(Doc& doc, uint32_t cp) {
  const std::vector<uint8_t> table =
      Join({Le32(cp), Le32(cp + 1), Le32(kAnchorSpid), Le32(0), Le32(0), Le32(1440), Le32(720), {0, 0}, Le32(0)});
  return doc.patch("1Table", kAnchorsAt, table)
      .fibPair(FibPair::PlcSpaMom, kAnchorsAt, static_cast<uint32_t>(table.size()));
}

TEST(DamagedPageMarks, AMarkThatATableListsKeepsItsMeaning) {
  constexpr uint32_t kFootnote = StoryFootnotes | 1;
  constexpr uint32_t kEndnote = StoryEndnotes | 1;
  constexpr uint32_t kAnnotation = StoryAnnotations | 1;
  // The reference table lists the mark in the text, the text table the one that starts the note:
  // both print the note's number.
  const std::string footnote =
      Put("A") + Entered(NoteKindFootnote, kFootnote, Tagged(TagFootnoteRef, kFootnote, "1") + Put("F.")) +
      Tagged(TagFootnoteRef, kFootnote, "1");
  const struct {
    const char* what;
    Doc doc;
    std::string expected;
  } cases[] = {
      {"a footnote", Doc().text("A").footnote("F.").text("B").paragraph(), footnote + Put("B")},
      // Which table lists a mark says whose it is: the character style that says so in a sound
      // run is lost with the page.
      {"an endnote", Doc().text("A").endnote("E.").text("B").paragraph(),
       Put("A") + Entered(NoteKindEndnote, kEndnote, Tagged(TagEndnoteRef, kEndnote, "1") + Put("E.")) +
           Tagged(TagEndnoteRef, kEndnote, "1") + Put("B")},
      // The mark in the text carries the author's initials; the one that starts the annotation's
      // text sends nothing.
      {"an annotation", Doc().text("A").annotation("C.", "AB").text("B").paragraph(),
       Put("A") + Entered(NoteKindAnnotation, kAnnotation, Put("C.")) + Tagged(TagAnnotationRef, kAnnotation, "AB") +
           Put("B")},
      // A mark that no table lists is what a document without the page has there: text.
      {"a note mark that no table lists",
       Doc().text("A").footnote("F.").text("B").special(kNoteMark).text("C").paragraph(), footnote + Put("B\\u0002C")},
      // The object is placed at its anchor limit; the character itself sends nothing. The limit
      // is a paragraph's start too, where a reading may stop and resume.
      {"a drawn object's anchor",
       AnchoredAt(Doc().text("A").paragraph().special(kDrawnObjectChar).text("B").paragraph(), 2), Put("AB")},
      // The header table's first entry is the footnote separator.
      {"the footnote separator",
       Doc().noteSeparator(0, std::u16string(1, kFtnSeparatorChar) + u"\r").text("A").paragraph(),
       "SOBeginTag(" + Hex(TagSubdoc) + "," + Hex(StoryHeaders | 1) + ")\nSOPutSpecialChar(" +
           std::to_string(SpecialFtnSeparator) + ")\nSOEndTag(" + Hex(TagSubdoc) + ",0xFFFFFFFF)\n" + Put("A")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MarksBothWays(EveryCharacterPageDamaged(c.doc)), c.expected);
  }
}

// Each mark in the text is the reference of the note entered at it. With more notes than a window
// of a reference table holds, and footnotes and annotations in turn, every mark prints its own
// note's number or initials, whichever page is damaged and however the host reads.
TEST(DamagedPageMarks, EveryNoteKeepsItsMarkWhicheverPageIsDamaged) {
  constexpr int kNotes = 60;  // two runs each in the text: more than a character page holds
  Doc doc;
  std::string expected;
  for (int n = 1; n <= kNotes; ++n) {
    const std::string word = Numbered('w', n);
    const std::string note = Numbered('n', n);
    const auto count = static_cast<uint32_t>((n + 1) / 2);
    expected += Put(word);
    if (n % 2 == 1) {
      const uint32_t id = StoryFootnotes | count;
      doc.text(word).footnote(note);
      const std::string mark = Tagged(TagFootnoteRef, id, std::to_string(count));
      expected += Entered(NoteKindFootnote, id, mark + Put(note));
      expected += mark;
    } else {
      const uint32_t id = StoryAnnotations | count;
      const std::string initials = Numbered('i', n);
      doc.text(word).annotation(note, initials);
      expected += Entered(NoteKindAnnotation, id, Put(note)) + Tagged(TagAnnotationRef, id, initials);
    }
    doc.paragraph();
  }
  const Layout layout = LayoutOf(doc);
  ASSERT_GE(layout.chpx.size(), 3u);
  EXPECT_EQ(MarksBothWays(doc), expected);
  for (const PageAt& page : layout.chpx) {
    SCOPED_TRACE(testing::Message() << "character page " << page.pn);
    EXPECT_EQ(MarksBothWays(Damaged(doc, layout, page, FkpChpx, kWays[0].damage)), expected);
  }
}

// A form field's data character names its record in "Data" by its run's picture location, which
// lies on the character's page. Word gives a form field's begin character a location too, the
// start of "Data": a data character whose page is damaged must not take that one, which is
// another field's record. The field then shows nothing, and the text after it goes on.
TEST(DamagedPageMarks, AFormFieldWhoseDataLayOnADamagedPageShowsNoOtherFieldsChoice) {
  const std::vector<uint8_t> first =
      EncodeFormFieldData({.bits = FormFieldBits(FormDropDown, 0), .name = u"First", .entries = {u"red", u"green"}});
  const std::vector<uint8_t> second =
      EncodeFormFieldData({.bits = FormFieldBits(FormDropDown, 1), .name = u"Second", .entries = {u"green", u"blue"}});
  const std::vector<uint8_t> startOfData = SprmLong(sprmCPicLocation, 0);
  // The second field's instruction has more runs than a character page holds, so that its begin
  // and its data character lie on different pages.
  Doc doc;
  doc.text("[").fieldBegin(FieldFormDropDown, startOfData).text(" FORMDROPDOWN ").fieldData(0);
  doc.fieldSeparator().fieldEnd().text("][").fieldBegin(FieldFormDropDown, startOfData);
  LongInstruction(doc, " FORMDROPDOWN ").fieldData(static_cast<uint32_t>(first.size()));
  doc.fieldSeparator().fieldEnd().text("]").paragraph().stream("Data", Join({first, second}));

  const Layout layout = LayoutOf(doc);
  const auto onPage = [&](const PageAt& page, size_t cp) { return OnPageOf(layout, page, cp); };
  const size_t firstData = layout.characters.find(static_cast<char>(kFieldDataChar));
  const size_t secondData = layout.characters.rfind(static_cast<char>(kFieldDataChar));
  const size_t secondBegin = layout.characters.rfind(static_cast<char>(FieldBeginChar));
  const auto shown = [](const Doc& d) { return TextRendered(d, {"SOPutChar"}); };
  ASSERT_EQ(shown(doc), Put("[red][blue]"));
  for (const PageAt& page : layout.chpx) {
    SCOPED_TRACE(testing::Message() << "character page " << page.pn);
    ASSERT_FALSE(onPage(page, secondData) && onPage(page, secondBegin));
    const std::string expected = std::string("[") + (onPage(page, firstData) ? "" : "red") + "][" +
                                 (onPage(page, secondData) ? "" : "blue") + "]";
    EXPECT_EQ(shown(Damaged(doc, layout, page, FkpChpx, kWays[0].damage)), Put(expected));
  }
}

}  // namespace
