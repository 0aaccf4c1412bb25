// The stop-independence checks of tools/w97check, run through its library on documents that the
// builder makes, so that they run where the real documents are absent: every stop policy delivers
// the content of a straight reading with balanced runs, a state restored at a stop replays the same
// calls, and copies with a formatting page damaged keep their letters or report the damage. Then
// the parts of the checker that decide what counts as a difference, each shown the faults it must
// catch.
#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/compound_file.h"
#include "host/filter_module.h"
#include "host/host_file.h"
#include "text_fixture.h"
#include "w97check/checks.h"
#include "w97check/content.h"
#include "w97check/formatting_pages.h"
#include "w97check/letters.h"
#include "w97check/stop_policies.h"
#include "w97check/tag_nesting.h"
#include "w97filter/records.h"
#include "w97filter/routines.h"

namespace {

// The filter as the tool binds it: linked in, through its routine table.
const FilterModule& LinkedFilter() {
  static const FilterModule module = [] {
    FilterModule bound{};
    BindFilter(&VwGetRtns, &bound);
    return bound;
  }();
  return module;
}

std::string Failures(const DocumentReport& report) {
  std::string lines;
  for (const Failure& failure : report.failures) {
    lines += std::string(CheckName(failure.check)) + ": " + failure.where + ": " + failure.what + "\n";
  }
  return lines;
}

constexpr uint8_t kPageField = 33;
constexpr uint8_t kAuthorField = 17;
constexpr uint32_t kFormattingPageBytes = 512;

// A paragraph's worth of runs: plain and bold in turn, so that a document of many paragraphs needs
// several character pages as well as several paragraph pages.
Doc& Paragraph(Doc& doc, int i) {
  const std::vector<uint8_t> bold = Sprm(sprmCFBold, {1});
  return doc.text("Paragraph " + std::to_string(i) + " has ")
      .run("bold", bold)
      .text(" and ")
      .run("more", bold)
      .paragraph();
}

Doc Prose(int paragraphs) {
  Doc doc;
  for (int i = 0; i < paragraphs; ++i) Paragraph(doc, i);
  return doc;
}

// Prose in the main text with a header, a text box and bookmarks around some of it.
Doc ProseWithStories(int paragraphs) {
  Doc doc;
  doc.header(HeaderKind::OddHeader, "Running head").textBox("Boxed text");
  for (int i = 0; i < paragraphs; ++i) {
    if (i % 9 == 4) doc.bookmark("mark" + std::to_string(i), "Marked");
    Paragraph(doc, i);
  }
  return doc;
}

// Word's character styles of note marks, with the built-in identifiers that make them so.
constexpr uint16_t kIstdFootnoteReference = 15;
constexpr uint16_t kIstdEndnoteReference = 16;
constexpr uint16_t kStiFootnoteReference = 38;
constexpr uint16_t kStiEndnoteReference = 42;

Style MarkStyle(uint16_t istd, const char16_t* name, uint16_t sti) {
  return {.istd = istd, .name = name, .sti = sti, .kind = StyleKind::Character, .istdBase = 0xFFF};
}

// Paragraphs with notes, fields and tables among them, a text box and a header: every story and
// most kinds of content, over several formatting pages of each kind. The note marks have Word's
// note-reference styles.
Doc Report(int paragraphs) {
  Doc doc;
  doc.style(MarkStyle(kIstdFootnoteReference, u"footnote reference", kStiFootnoteReference))
      .style(MarkStyle(kIstdEndnoteReference, u"endnote reference", kStiEndnoteReference));
  doc.header(HeaderKind::OddHeader, "Running head").textBox("Boxed text");
  const std::vector<uint8_t> footnoteMark = SprmWord(sprmCIstd, kIstdFootnoteReference);
  const std::vector<uint8_t> endnoteMark = SprmWord(sprmCIstd, kIstdEndnoteReference);
  for (int i = 0; i < paragraphs; ++i) {
    if (i % 7 == 3) doc.text("Noted").footnote("Footnote " + std::to_string(i), footnoteMark);
    if (i % 5 == 1)
      doc.text("Page ").field(kPageField, " PAGE ", "4").text(" by ").field(kAuthorField, " AUTHOR ", "Ann");
    if (i % 11 == 5) doc.cell("north").cell(std::to_string(i)).rowEnd({}).cell("south").cell("x").rowEnd({});
    if (i % 13 == 8) doc.text("See").endnote("Endnote " + std::to_string(i), endnoteMark);
    Paragraph(doc, i);
  }
  return doc.text("The end.").paragraph();
}

// ---- The checks on the builder's documents.

TEST(StopIndependence, EveryPolicyDeliversTheStraightContentWithBalancedRuns) {
  for (const Doc& doc : {Report(40), ProseWithStories(100)}) {
    const std::vector<uint8_t> bytes = doc.build();
    const DocumentReport report = CheckDocument(LinkedFilter(), bytes, {Check::Stops, Check::Tags});
    EXPECT_FALSE(report.fRefused);
    EXPECT_EQ(report.readings, 1 + StopPolicies().size()) << "the straight reading and one under each policy";
    EXPECT_EQ(Failures(report), "");
  }
}

TEST(StopIndependence, TheCallAfterEveryStopReplaysTheSameCallsAndTheRemainderAfterTheEnd) {
  constexpr int kParagraphs = 40;
  const std::vector<uint8_t> bytes = Report(kParagraphs).build();
  const DocumentReport report = CheckDocument(LinkedFilter(), bytes, {Check::Replay});
  // A stepwise host may stop at each paragraph of the main text that lies outside a table.
  EXPECT_GE(report.replayedStops, uint32_t{kParagraphs});
  EXPECT_EQ(Failures(report), "");
}

// A damaged page is reported once a reading; a state restored from before the report repeats the
// reading, the report included, where the reading made it first, also after the document's end.
TEST(StopIndependence, AReadingRepeatedFromARestoredStateReportsTheDamageItReportedTheFirstTime) {
  constexpr int kParagraphs = 120;
  const std::vector<uint8_t> bytes = Prose(kParagraphs).build();
  const std::vector<FormattingPage> pages = FormattingPages(bytes);
  ASSERT_GE(pages.size(), 4u);
  for (const uint8_t fill : {uint8_t{0x00}, uint8_t{0xFF}}) {
    SCOPED_TRACE(fill);
    const std::vector<uint8_t> copy = DamagedCopy(bytes, pages.at(1), fill);
    const DocumentReport report = CheckDocument(LinkedFilter(), copy, {Check::Replay, Check::Stops});
    EXPECT_GE(report.replayedStops, uint32_t{kParagraphs / 2});
    EXPECT_EQ(Failures(report), "");
  }
}

void ExpectDamagedCopiesPass(const Doc& doc) {
  const std::vector<uint8_t> bytes = doc.build();
  const size_t pages = FormattingPages(bytes).size();
  ASSERT_GE(pages, 4u) << "several character and paragraph pages";
  const DocumentReport report = CheckDocument(LinkedFilter(), bytes, {Check::Damage});
  EXPECT_EQ(report.damagedCopies, 2 * pages) << "each page zeroed, and filled with 0xFF";
  EXPECT_EQ(Failures(report), "");
}

TEST(DamagedCopies, EachFormattingPageZeroedOrFilledKeepsTheLettersAndReportsWhatItChanges) {
  ExpectDamagedCopiesPass(Prose(120));
  ExpectDamagedCopiesPass(ProseWithStories(100));
}

// A lost character page takes with it the special-character mark of the field characters and
// note marks in its text: fields still end where they do, and each note mark still prints its
// note's number.
TEST(DamagedCopies, NotesFieldsAndTablesKeepTheLettersAndReportWhatTheyChange) { ExpectDamagedCopiesPass(Report(40)); }

// ---- The damaged copies themselves.

std::vector<uint8_t> StreamOf(std::span<const uint8_t> document, std::string_view name) {
  const std::shared_ptr<CompoundFile> file = OpenCompoundFile(document.subspan(CompoundFileStart(document)));
  if (file == nullptr) return {};
  const uint32_t entry = FindChild(*file, kRootStorage, name, EntryKind::Stream);
  const StreamChain* chain = entry == kNoEntry ? nullptr : ChainOf(*file, entry);
  if (chain == nullptr) return {};
  std::vector<uint8_t> bytes(StreamSize(*chain));
  bytes.resize(ReadStream(*file, *chain, 0, bytes));
  return bytes;
}

// Word 97 puts "WordDocument" into sectors of its own; a short one, unpadded, lies in the mini
// stream, and the embedded form starts 128 bytes into the file: the page is found and damaged in
// each.
TEST(DamagedCopies, ACopyDiffersFromTheDocumentInThePageAloneWhereverTheStreamLies) {
  struct Layout {
    const char* what;
    Doc doc;
  };
  const std::vector<Layout> layouts = {
      {"sectors of 512 bytes", Prose(60)},
      {"sectors of 4,096 bytes", Prose(60).sectorSize(4096)},
      {"the mini stream", Prose(3).padStreamsTo(0)},
      {"the embedded form", Prose(60).embedded()},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.what);
    const std::vector<uint8_t> bytes = layout.doc.build();
    const std::vector<uint8_t> word = StreamOf(bytes, "WordDocument");
    const std::vector<FormattingPage> pages = FormattingPages(bytes);
    ASSERT_FALSE(pages.empty());
    for (const FormattingPage& page : pages) {
      const size_t first = size_t{page.pn} * kFormattingPageBytes;
      const size_t last = first + kFormattingPageBytes;
      ASSERT_LE(last, word.size());
      // A page's last byte counts its runs, and every page of a document has one at least.
      EXPECT_NE(word[last - 1], 0) << "page " << page.pn << " holds runs";
      for (const uint8_t fill : {uint8_t{0x00}, uint8_t{0xFF}}) {
        const std::vector<uint8_t> copy = DamagedCopy(bytes, page, fill);
        const std::vector<uint8_t> damaged = StreamOf(copy, "WordDocument");
        ASSERT_EQ(damaged.size(), word.size());
        for (size_t at = 0; at < word.size(); ++at) {
          const uint8_t expected = at >= first && at < last ? fill : word[at];
          ASSERT_EQ(damaged[at], expected) << "page " << page.pn << ", byte " << at << " of the stream";
        }
        EXPECT_EQ(StreamOf(copy, "1Table"), StreamOf(bytes, "1Table"));
      }
    }
  }
}

// ---- What the content holds.

// A call-back as a test writes it; HostCall only points at what a call passes.
struct Call {
  SOCallbackId id;
  std::vector<uint32_t> args = {};
  std::vector<uint32_t> record = {};
  std::optional<std::u16string> text = std::nullopt;
  std::optional<uint32_t> writtenId = std::nullopt;
};

HostCall AsHostCall(const Call& call) {
  return {.id = call.id,
          .name = "",
          .args = call.args,
          .record = call.record,
          .text = call.text ? std::optional<std::u16string_view>(*call.text) : std::nullopt,
          .writtenId = call.writtenId,
          .answer = std::nullopt};
}

std::vector<Call> Characters(std::u16string_view text) {
  std::vector<Call> calls;
  for (const char16_t unit : text) calls.push_back({.id = SOIdPutChar, .args = {unit}});
  return calls;
}

Content ContentOf(const std::vector<std::vector<Call>>& parts) {
  ContentRecorder recorder;
  for (const std::vector<Call>& calls : parts) {
    for (const Call& call : calls) recorder.Take(AsHostCall(call));
  }
  return recorder.content();
}

// A link whose target is registered under stringId, described under descriptionId.
std::vector<Call> Link(std::u16string_view target, uint32_t stringId, uint32_t descriptionId) {
  std::vector<uint32_t> desc(sizeof(SOLinkDesc) / sizeof(uint32_t), 0);
  desc[offsetof(SOLinkDesc, idTarget) / sizeof(uint32_t)] = descriptionId;
  return {{.id = SOIdRegisterString,
           .args = {CharsetUnicode, 0},
           .text = std::u16string(target) + u'\0',
           .writtenId = stringId},
          {.id = SOIdBeginDescription, .args = {0}, .writtenId = descriptionId},
          {.id = SOIdSetAttribute, .args = {AttrLocation, LocLinkAddress, stringId, 0}},
          {.id = SOIdSetAttribute, .args = {AttrEndDescription, 0, 0, 0}},
          {.id = SOIdBeginTag, .args = {TagHyperlink, descriptionId}, .record = desc}};
}

const std::vector<Call> kLinkEnd = {{.id = SOIdEndTag, .args = {TagHyperlink, TagInnermost}}};
const std::vector<Call> kParagraphEnd = {{.id = SOIdPutBreak, .args = {BreakParagraph, 0}}};

// What a resume adds: the paragraph's and the run's formatting again, a numbering definition with
// its number text, and the checkpoints of the one-time work that a call ended at.
const std::vector<Call> kRestated = {
    {.id = SOIdSetAttribute, .args = {AttrApplyStyle, 0, 0, 0}},
    {.id = SOIdSetFontSize, .args = {24}},
    {.id = SOIdBeginTag, .args = {TagCounter, 7}},
    {.id = SOIdPutChar, .args = {u'1'}},
    {.id = SOIdEndTag, .args = {TagCounter, 7}},
    {.id = SOIdPutBreak, .args = {BreakCheckpoint, 0}},
    {.id = SOIdPutBreak, .args = {BreakStylesDone, 0}},
};

TEST(CheckerContent, HoldsTextAndStructureButNeitherFormattingNorTheHostsIds) {
  const Content straight = ContentOf({Characters(u"Go to "), Link(u"http://a.example/", 5, 6), Characters(u"the site"),
                                      kLinkEnd, kParagraphEnd, Characters(u"Next")});
  // Stopped after the paragraph: the formatting restated, and the host's ids counting on.
  const Content stopped = ContentOf({Characters(u"Go to "), Link(u"http://a.example/", 9, 12), Characters(u"the site"),
                                     kLinkEnd, kParagraphEnd, kRestated, Characters(u"Next")});
  EXPECT_EQ(DescribeDifference(straight, "straight", stopped, "stopped"), "");

  const Content otherTarget = ContentOf({Characters(u"Go to "), Link(u"http://b.example/", 5, 6),
                                         Characters(u"the site"), kLinkEnd, kParagraphEnd, Characters(u"Next")});
  EXPECT_EQ(FirstDifference(straight, otherTarget), 6u) << "the link's begin, at its target";
  const Content lostBreak = ContentOf({Characters(u"Go to "), Link(u"http://a.example/", 5, 6), Characters(u"the site"),
                                       kLinkEnd, Characters(u"Next")});
  EXPECT_EQ(FirstDifference(straight, lostBreak), 16u) << "the paragraph end";
  const Content shorter = ContentOf({Characters(u"Go to "), Link(u"http://a.example/", 5, 6), Characters(u"the site"),
                                     kLinkEnd, kParagraphEnd, Characters(u"Nex")});
  EXPECT_EQ(FirstDifference(straight, shorter), 20u) << "the end of the shorter one";
  EXPECT_NE(DescribeDifference(straight, "straight", shorter, "stopped").find("stopped has nothing more"),
            std::string::npos);
}

TEST(CheckerContent, ASymbolFontsGlyphIsNoLetter) {
  const std::vector<Call> symbolAlpha = {{.id = SOIdSetCharSet, .args = {CharsetSymbol}},
                                         {.id = SOIdPutChar, .args = {u'a'}},
                                         {.id = SOIdSetCharSet, .args = {CharsetUnicode}}};
  const Content content = ContentOf({Characters(u"x"), symbolAlpha, Characters(u"1")});
  EXPECT_EQ(LettersAndDigits(content), u"x1");
  EXPECT_EQ(FirstDifference(content, ContentOf({Characters(u"xa1")})), 1u);
}

TEST(CheckerContent, LettersAndDigitsOfEveryScriptButNoMarksPunctuationOrPrivateUse) {
  for (const char16_t unit : std::u16string_view(u"aZ7\u00e9\u00df\u0416\u05d0\u0628\u65e5\u30a2\uac00\uff21")) {
    EXPECT_TRUE(IsLetterOrDigit(unit)) << std::hex << uint32_t{unit};
  }
  for (const char16_t unit :
       std::u16string_view(u" .,;-\t\u00a0\u00d7\u0301\u2014\u201c\u20ac\u25cf\u3002\uf061\ufeff")) {
    EXPECT_FALSE(IsLetterOrDigit(unit)) << std::hex << uint32_t{unit};
  }
}

TEST(CheckerContent, LettersAreMissingWhenTheyDoNotAppearInOrder) {
  // The copy has the sound letters "ab", then a long stretch that the lost page showed, then the
  // rest, but for its '1', which only comes far later.
  const std::u16string shown(100, u'q');
  const std::u16string skipsFar = u"ab" + shown + u"cd" + shown + u"1";
  struct Case {
    std::u16string part, whole;
    std::optional<size_t> missing;
    size_t departs = 0;  // where the match first skips far ahead, when a letter is missing
  };
  const std::vector<Case> cases = {
      {u"abc", u"abc", std::nullopt},
      {u"abc", u"xaybzc", std::nullopt},  // what a lost page shows besides is no loss
      {u"ab" + shown.substr(0, 1) + u"cd", skipsFar, std::nullopt},
      {u"abc", u"ab", 2, 2},
      {u"abc", u"acb", 2, 2},  // the same letters out of order
      {u"ab1cd", skipsFar, 3, 2},
      {u"", u"", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<Missing> missing = FirstMissing(c.part, c.whole);
    EXPECT_EQ(missing ? std::optional<size_t>(missing->inPart) : std::nullopt, c.missing);
    if (missing && c.missing) {
      EXPECT_EQ(missing->departsInPart, c.departs);
    }
  }
}

// ---- What breaks the nesting of runs.

TEST(CheckerTags, EveryRunEndsInnermostFirstBeforeTheEndOfTheDocument) {
  const auto begin = [](uint32_t tag) { return Call{.id = SOIdBeginTag, .args = {tag, 0}}; };
  const auto end = [](uint32_t tag, uint32_t id = 0) { return Call{.id = SOIdEndTag, .args = {tag, id}}; };
  const Call endOfDocument = {.id = SOIdPutBreak, .args = {BreakEndOfDocument, 0}};
  struct Case {
    const char* what;
    std::vector<Call> calls;
    const char* fault;  // a part of the report; empty when the runs are balanced
  };
  const std::vector<Case> cases = {
      {"nested", {begin(TagBookmark), begin(TagHyperlink), end(TagHyperlink), end(TagBookmark), endOfDocument}, ""},
      {"ended as the innermost", {begin(TagFrame), end(TagFrame, TagInnermost), endOfDocument}, ""},
      {"crossed",
       {begin(TagBookmark), begin(TagHyperlink), end(TagBookmark), end(TagHyperlink), endOfDocument},
       "while the innermost run is the hyperlink"},
      {"ended but never begun", {end(TagFrame), endOfDocument}, "SOEndTag(frame) with no run open"},
      {"open at the end", {begin(TagSubdoc), endOfDocument}, "1 runs open at the end of the document: subdoc"},
      {"begun after the end", {endOfDocument, begin(TagBookmark), end(TagBookmark)}, "after the end of the document"},
      {"open when the reading stops short", {begin(TagTextBox)}, "no end-of-document break, with 1 runs open"},
  };
  for (const Case& c : cases) {
    TagNesting nesting;
    for (const Call& call : c.calls) nesting.Take(AsHostCall(call));
    nesting.Finish();
    if (std::string_view(c.fault).empty()) {
      EXPECT_EQ(nesting.fault(), "") << c.what;
    } else {
      EXPECT_NE(nesting.fault().find(c.fault), std::string::npos) << c.what << ": " << nesting.fault();
    }
  }
}

}  // namespace
