// The read call as the host sees it through the routine table: where a call may stop, what a
// saved state gives back when it is restored, the end of the document, a reading that cannot go
// on, the one-time work before the text, and tables too long for 16-bit indexes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "base/definition_records.h"
#include "base/fkp_records.h"
#include "base/story.h"
#include "properties/alignment.h"
#include "structure/field_types.h"
#include "structure/plc_layout.h"
#include "support/doc_records.h"
#include "text_fixture.h"

namespace {

// A field type that no interpreter takes: its result is delivered as it stands.
constexpr uint8_t kPlainField = 12;

// The host of these tests asks to stop at every break at which a read call may stop.
uint32_t StopEverywhere(uint32_t code) { return code == BreakParagraph || code == BreakRowEnd ? BreakAnswerStop : 0; }

// What a stretch of calls delivered: the characters, "/" for a paragraph end, "|" for a row end,
// "+" for a cell end, "$" for the end of the document, and a sub-document or text box in braces.
std::string Shown(const std::vector<Event>& events) {
  std::string shown;
  for (const Event& e : events) {
    if (e.call == "SOPutChar") {
      for (const char16_t unit : e.text) shown += static_cast<char>(unit);
    } else if (e.call == "SOPutBreak") {
      const uint32_t code = e.args[0];
      shown += code == BreakParagraph ? "/" : code == BreakRowEnd ? "|" : code == BreakCellEnd ? "+" : "";
      if (code == BreakEndOfDocument) shown += "$";
    } else if ((e.call == "SOBeginTag" || e.call == "SOEndTag") &&
               (e.args[0] == TagSubdoc || e.args[0] == TagTextBox)) {
      shown += e.call == "SOBeginTag" ? "{" : "}";
    }
  }
  return shown;
}

struct Call {
  std::string shown;
  int32_t result;
  bool operator==(const Call&) const = default;
};

void PrintTo(const Call& call, std::ostream* out) { *out << '"' << call.shown << "\" -> " << call.result; }

// Reads the document one call at a time; what each call delivered.
constexpr int kMaxCalls = 1000;

std::vector<Call> CallByCall(const Doc& doc, std::function<uint32_t(uint32_t)> answer = StopEverywhere) {
  HostedFilter host;
  host.recorder.answerBreak = std::move(answer);
  EXPECT_EQ(host.Open(doc.build()), VwOpenOk);
  host.Section();
  std::vector<Call> calls;
  for (int i = 0; i < kMaxCalls; ++i) {
    host.recorder.events.clear();
    const int32_t result = host.ReadOnce();
    calls.push_back({Shown(host.recorder.events), result});
    if (result == VwReadEnd) break;
  }
  return calls;
}

// The streams of a document, to find where its tables lie.
struct Streams {
  std::vector<uint8_t> word;
  std::vector<uint8_t> table;
};

Streams StreamsOf(const Doc& doc) {
  Streams streams;
  for (const CfbEntry& entry : doc.streams()) {
    if (entry.path == "WordDocument") streams.word = entry.data;
    if (entry.path == "1Table") streams.table = entry.data;
  }
  return streams;
}

uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes.at(at) | bytes.at(at + 1) << 8 | bytes.at(at + 2) << 16 | static_cast<uint32_t>(bytes.at(at + 3)) << 24;
}

std::vector<uint8_t> U32Bytes(uint32_t value) {
  return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
          static_cast<uint8_t>(value >> 24)};
}

// Positions in a Word 97 header: fcMin and fcMac, where the text begins and ends, and the (fc,
// lcb) pairs from byte 154 on.
constexpr size_t kFcMin = 24;
constexpr size_t kFcMac = 28;
constexpr size_t kRgFcLcb = 154;
uint32_t PairFc(const std::vector<uint8_t>& word, FibPair pair) {
  return U32At(word, kRgFcLcb + 8 * static_cast<size_t>(pair));
}

// Where the first formatting page of a bin table lies in "WordDocument".
size_t FirstPage(const Streams& streams, FibPair bins) {
  return U32At(streams.table, PairFc(streams.word, bins) + 8) * kFkpBytes;
}

// The document with the first paragraph of its formatting pages ending cp characters into the
// text, wherever its mark stands.
Doc WithFirstParagraphEndingAt(Doc doc, uint32_t cp) {
  const Streams streams = StreamsOf(doc);
  const size_t page = FirstPage(streams, FibPair::PlcfBtePapx);
  return doc.patch("WordDocument", static_cast<uint32_t>(page + 4), U32Bytes(U32At(streams.word, kFcMin) + cp));
}

// A character page whose last run ends before its bin does: the bytes between hold text all the
// same, which the page's last run takes.
Doc WithCharacterPageEndingAt(Doc doc, uint32_t cp) {
  const Streams streams = StreamsOf(doc);
  const size_t page = FirstPage(streams, FibPair::PlcfBteChpx);
  const uint8_t crun = streams.word.at(page + kFkpBytes - 1);
  return doc.patch("WordDocument", static_cast<uint32_t>(page + 4 * crun), U32Bytes(U32At(streams.word, kFcMin) + cp));
}

// Character pages of a test's own in place of the builder's, each holding runs from its first
// CP on. CPs count from the text's first byte: the builder's text is 8-bit unless a test asks.
struct CharacterRun {
  uint32_t cpLim;  // kToTheTextsEnd: the end of the text
  std::vector<uint8_t> grpprl = {};
};
struct CharacterPage {
  uint32_t cpFirst;
  std::vector<CharacterRun> runs;
};
constexpr uint32_t kToTheTextsEnd = UINT32_MAX;

Doc WithCharacterPages(Doc doc, const std::vector<CharacterPage>& pages) {
  const Streams streams = StreamsOf(doc);
  const uint32_t fcText = U32At(streams.word, kFcMin);
  const uint32_t fcEnd = U32At(streams.word, kFcMac);
  const auto fcOf = [&](uint32_t cp) { return cp == kToTheTextsEnd ? fcEnd : fcText + cp; };
  const uint32_t pagesAt = RoundUp(static_cast<uint32_t>(streams.word.size()), kPageBytes);
  std::vector<FkpPage> packed;
  for (const CharacterPage& page : pages) {
    std::vector<FkpRun> runs;
    for (const CharacterRun& run : page.runs) runs.push_back({fcOf(run.cpLim), ChpxInFkp(run.grpprl)});
    packed.push_back(PackFkps(PageKind::Character, fcOf(page.cpFirst), runs).at(0));
    doc.patch("WordDocument", static_cast<uint32_t>(pagesAt + kPageBytes * (packed.size() - 1)), packed.back().bytes);
  }
  const uint32_t binsAt = RoundUp(static_cast<uint32_t>(streams.table.size()), 4);
  const std::vector<uint8_t> bins = EncodeBinTable(packed, fcEnd, pagesAt / kPageBytes);
  return doc.patch("1Table", binsAt, bins).fibPair(FibPair::PlcfBteChpx, binsAt, static_cast<uint32_t>(bins.size()));
}

// Character pages that disagree with their bin table: the bins give the text from cpSecond on to
// the second page, but the first page's only run goes on far past it. The second page's first run,
// up to cpSpecialEnd, is of special characters, in which letters show nothing. Which page formats
// a letter between cpSecond and the next refill of the text buffer then depends on where the
// reader last looked its formatting up: at the refills, which fall every 256 characters.
Doc WithCharacterPagesOverlapping(Doc doc, uint32_t cpSecond, uint32_t cpSpecialEnd) {
  constexpr uint32_t kFarPastTheText = 0x10000;
  return WithCharacterPages(std::move(doc),
                            {{.cpFirst = 0, .runs = {{kFarPastTheText}}},
                             {.cpFirst = cpSecond, .runs = {{cpSpecialEnd, Sprm(sprmCFSpec, {1})}, {kToTheTextsEnd}}}});
}

TEST(ReadCall, StopsOnlyBetweenParagraphsOfTheMainTextOutsideTablesAndFields) {
  const struct {
    const char* what;
    Doc doc;
    std::vector<Call> expected;
  } cases[] = {
      {"after each paragraph, the last one ending the document",
       Doc().text("one").paragraph().text("two").paragraph().text("three").paragraph(),
       {{"one/", VwReadMore}, {"two/", VwReadMore}, {"three/$", VwReadEnd}}},
      {"never just before a table nor at a row end inside it, but after its last row",
       Doc().text("before").paragraph().cell("a").rowEnd({}).cell("b").rowEnd({}).text("after").paragraph(),
       {{"before/a+|b+|", VwReadMore}, {"after/$", VwReadEnd}}},
      {"not inside a field's result",
       Doc()
           .text("see ")
           .fieldBegin(kPlainField)
           .text("x")
           .fieldSeparator()
           .text("r1")
           .paragraph()
           .text("r2")
           .fieldEnd()
           .paragraph()
           .text("next")
           .paragraph(),
       {{"see r1/r2/", VwReadMore}, {"next/$", VwReadEnd}}},
      {"not inside a footnote: the note's number is its mark in the note and at the reference",
       Doc().text("a").footnote("x\ry").text("b").paragraph().text("c").paragraph(),
       {{"a{1x/y/}1b/", VwReadMore}, {"c/$", VwReadEnd}}},
      {"not at a mark that is not the last character before its limit: the formatting pages end the first "
       "paragraph after the b",
       WithFirstParagraphEndingAt(Doc().text("a").paragraph().text("b").paragraph().text("c").paragraph(), 3),
       {{"a/b/", VwReadMore}, {"c/$", VwReadEnd}}},
      {"not inside a header, which comes before the main text's first character",
       Doc().header(HeaderKind::OddHeader, "h1\rh2").text("body").paragraph().text("more").paragraph(),
       {{"{h1/h2}body/", VwReadMore}, {"more/$", VwReadEnd}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CallByCall(c.doc), c.expected);
  }
}

// A document of every story, two pieces and the marks a stop must keep: a restored state must give
// back the same remainder, whichever stop it was saved at.
Doc EveryStory() {
  return Doc()
      .header(HeaderKind::OddHeader, "Head")
      .header(HeaderKind::OddFooter, "Foot")
      .textBox("Boxed")
      .bookmarkStart("across")
      .text("Intro ")
      .bookmark("mark", "marked")
      .text(" text")
      .footnote("Note one.")
      .paragraph()
      .text("A ")
      .fieldBegin(kPlainField)
      .text("code")
      .fieldSeparator()
      .text("result")
      .fieldEnd()
      .paragraph()
      .cell("a")
      .cell("b")
      .rowEnd({})
      .cell("c")
      .cell("d")
      .rowEnd({})
      .piece({.encoding = Encoding::Unicode})
      .text(u"Wide \u00e9")
      .annotation("Remark.", "AB")
      .paragraph()
      .text("Last")
      .bookmarkEnd("across")
      .endnote("End note.")
      .paragraph();
}

// Reads the document with a stop at every paragraph end, then restores the state of each stop in
// turn, from the last back to the first: each restore goes back before the reading just done, and
// must deliver what came after that stop the first time, every call-back of it.
void RestoreEachStopInTurn(const Doc& doc) {
  HostedFilter host;
  host.recorder.answerBreak = StopEverywhere;
  ASSERT_EQ(host.Open(doc.build()), VwOpenOk);
  host.Section();

  struct Stop {
    std::vector<uint32_t> state;
    uint32_t nextId;  // the host's ids continue from here
    size_t firstEvent;
    size_t firstDamage;  // the damage reports made before the stop
  };
  std::vector<Stop> stops;
  for (int i = 0; i < kMaxCalls; ++i) {
    if (host.ReadOnce() == VwReadEnd) break;
    stops.push_back(
        {host.SaveState(), host.recorder.nextId, host.recorder.events.size(), host.recorder.damageSites.size()});
  }
  ASSERT_GE(stops.size(), 3u) << "the document stops at several paragraph ends";
  const std::vector<Event> first = host.recorder.events;
  const std::vector<DamageSite> firstSites = host.recorder.damageSites;

  for (auto stop = stops.rbegin(); stop != stops.rend(); ++stop) {
    SCOPED_TRACE(stop->firstEvent);
    host.RestoreState(stop->state);
    host.recorder.events.clear();
    host.recorder.damageSites.clear();
    host.recorder.nextId = stop->nextId;
    int32_t result = VwReadMore;
    for (int i = 0; i < kMaxCalls && result != VwReadEnd; ++i) result = host.ReadOnce();
    const std::vector<Event> remainder(first.begin() + static_cast<std::ptrdiff_t>(stop->firstEvent), first.end());
    Recorder expected;
    expected.events = remainder;
    EXPECT_EQ(host.recorder.Render(), expected.Render());
    // The damage of the remainder is reported again, and for the same causes.
    EXPECT_EQ(
        host.recorder.damageSites,
        std::vector<DamageSite>(firstSites.begin() + static_cast<std::ptrdiff_t>(stop->firstDamage), firstSites.end()));
  }
}

// The character page of the second and third paragraphs holds a run that ends before the one
// before it, damage that the reader reports when it loads the page. A read call that resumes in
// those paragraphs loads the page, and reports it, whichever page the reading before the restore
// left in the story's cache.
Doc WithDamagedMiddlePage() {
  const Doc doc =
      Doc().text("first").paragraph().text("second").paragraph().text("third").paragraph().text("fourth").paragraph();
  return WithCharacterPages(doc, {{.cpFirst = 0, .runs = {{6}}},
                                  {.cpFirst = 6, .runs = {{12}, {9}, {19}}},
                                  {.cpFirst = 19, .runs = {{kToTheTextsEnd}}}});
}

// A frame run around the first paragraphs holds the main text's text box back until it ends;
// states saved inside the run must hold it back again after the document has ended.
Doc WithATextBoxAfterAFrameRun() {
  const std::vector<uint8_t> frame = Join({SprmWord(sprmPDxaAbs, 1440), SprmWord(sprmPDxaWidth, 2000)});
  return Doc()
      .textBox("Boxed")
      .text("one")
      .paragraph(0, frame)
      .text("two")
      .paragraph(0, frame)
      .text("three")
      .paragraph(0, frame)
      .text("four")
      .paragraph()
      .text("five")
      .paragraph();
}

// The reading cannot go on at the last row's end mark, after the row's properties have gone into
// the row record (the character page ends there), so that they stay in it after the end: the
// first row, whose properties give no alignment, must not take the last one's.
Doc WithTheReadingEndingInsideARow() {
  const Doc doc = Doc()
                      .text("zero")
                      .paragraph()
                      .text("one")
                      .paragraph()
                      .text("two")
                      .paragraph()
                      .cell("x")
                      .rowEnd(RowDefinition({0, 2000}, {CellDef{}}))
                      .text("three")
                      .paragraph()
                      .cell("y")
                      .rowEnd(Join({RowDefinition({0, 2000}, {CellDef{}}), SprmWord(sprmTJc90, 2)}));
  constexpr uint32_t kCpLastRowEnd = 24;
  return WithCharacterPageEndingAt(doc, kCpLastRowEnd);
}

// The paragraphs after the first name a list level but no list, and so stay in the list that the
// reading is in, the first one's; the last paragraph names another. A state restored after the
// end must put them in the first list again, not in the last.
Doc WithListLevelsAfterTheirList() {
  const std::u16string number = {0, u'.'};
  return Doc()
      .list({.lsid = 7, .levels = {{.numberText = number}, {.numberText = number}}})
      .listOverride({.lsid = 7})
      .listOverride({.lsid = 7})
      .text("one")
      .paragraph(0, SprmWord(sprmPIlfo, 1))
      .text("two")
      .paragraph(0, Sprm(sprmPIlvl, {1}))
      .text("three")
      .paragraph(0, Sprm(sprmPIlvl, {0}))
      .text("four")
      .paragraph(0, Sprm(sprmPIlvl, {1}))
      .text("last")
      .paragraph(0, SprmWord(sprmPIlfo, 2));
}

TEST(ReadCall, RestoringAnEarlierStateDeliversTheSameRemainderAgain) {
  RestoreEachStopInTurn(EveryStory());
  RestoreEachStopInTurn(WithDamagedMiddlePage());
  RestoreEachStopInTurn(WithATextBoxAfterAFrameRun());
  RestoreEachStopInTurn(WithTheReadingEndingInsideARow());
  RestoreEachStopInTurn(WithListLevelsAfterTheirList());
}

TEST(ReadCall, NoStopIsTakenWhileAHyperlinkRunIsOpenWithoutItsField) {
  // A HYPERLINK field in another field's result without a result of its own opens its run at its
  // end, and the run stays open after the fields, up to the next hyperlink's end. The saved state
  // keeps no such run: a read call that resumed inside it, after the restore of a state saved
  // there, would not end it. So the rows inside it, after each of which a read call may stop
  // elsewhere, take no stop.
  constexpr uint8_t kQuoteField = 35;
  Doc doc = Doc()
                .fieldBegin(kQuoteField)
                .text(" QUOTE ")
                .fieldSeparator()
                .fieldBegin(FieldHyperlink)
                .text(" HYPERLINK \"http://x.org/\" ")
                .fieldEnd()
                .text("a")
                .fieldEnd()
                .paragraph();
  for (const char* cell : {"b", "c"}) doc.cell(cell).rowEnd({}).text("e").paragraph();
  doc.field(FieldHyperlink, " HYPERLINK \"http://y.org/\" ", "f").paragraph();
  for (const char* text : {"g", "h", "i", "j"}) doc.text(text).paragraph();
  EXPECT_EQ(CallByCall(doc), (std::vector<Call>{{"a/b+|e/c+|e/f/", VwReadMore},
                                                {"g/", VwReadMore},
                                                {"h/", VwReadMore},
                                                {"i/", VwReadMore},
                                                {"j/$", VwReadEnd}}));
  RestoreEachStopInTurn(doc);
}

// What a host keeps of a document beside its formatting: the characters, breaks, tags, notes,
// headers and footers and the table structure, in order.
std::string Structure(const Recorder& recorder) {
  static const std::vector<std::string_view> kStructureCalls = {
      "SOPutChar",         "SOPutSpecialChar",     "SOPutBreak",   "SOBeginTag", "SOEndTag",      "SOPutNoteReference",
      "SOPutHdrFtrFormat", "SOPutHdrFtrReference", "SOBeginTable", "SOEndTable", "SOPutTableRow", "SOPutTableCell"};
  Recorder kept = Only(TextCalls(recorder), kStructureCalls);
  for (Event& event : kept.events) event.result = 0;  // the answers differ when the host stops
  return kept.Render();
}

std::vector<uint8_t> Sample() {
  std::ifstream in(W97_SAMPLE_PATH, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ReadCall, StopsAndRestoresChangeNothingButTheFormattingSentAgainAtEachResume) {
  HostOptions continuous;
  HostOptions stepwise;
  stepwise.answerBreak = StopEverywhere;
  HostOptions lookingAhead = stepwise;
  lookingAhead.rereadAfterRestore = true;
  for (const std::vector<uint8_t>& document : {EveryStory().build(), Sample()}) {
    const ReadOutcome plain = ReadDocument(document, continuous);
    const ReadOutcome stopped = ReadDocument(document, stepwise);
    EXPECT_GT(stopped.reads.size(), 2u);
    EXPECT_EQ(Structure(stopped.recorder), Structure(plain.recorder));
    // A host that looked one call ahead and went back receives exactly what one that never did.
    const ReadOutcome restored = ReadDocument(document, lookingAhead);
    EXPECT_EQ(restored.reads, stopped.reads);
    EXPECT_EQ(restored.recorder.Render(), stopped.recorder.Render());
  }
}

// Eighty pieces of nine characters that follow each other in the file, so that a fill of the
// text buffer joins as many as fit: 32 paragraphs of a piece each, then one paragraph of 48.
Doc EightyJoinedPieces() {
  constexpr int kPieces = 80;
  constexpr int kOnePieceParagraphs = 32;
  Doc doc;
  for (int i = 0; i < kPieces; ++i) {
    if (i != 0) doc.piece();
    doc.text("piece ").text(std::to_string(10 + i));
    if (i < kOnePieceParagraphs || i == kPieces - 1) {
      doc.paragraph();
    } else {
      doc.text(" ");
    }
  }
  return doc;
}

// A host that stops at the nth paragraph end alone.
HostOptions StoppingAtParagraph(uint32_t nth) {
  HostOptions options;
  options.answerBreak = [nth, seen = 0u](uint32_t code) mutable {
    if (code != BreakParagraph) return 0u;
    return ++seen == nth ? uint32_t{BreakAnswerStop} : 0u;
  };
  return options;
}

TEST(ReadCall, AStopChangesNoTextWhereTheFormattingPagesDisagreeWithTheirBins) {
  // A stop moves the refills that follow it on, unless the reading after the stop fills its
  // buffer where one without the stop does: then it looks the formatting up at the same places.
  const struct {
    const char* what;
    Doc doc;
    uint32_t paragraphs;
  } cases[] = {
      {"one piece",
       WithCharacterPagesOverlapping(Doc().text("Stop.").paragraph().text(std::string(300, 'a')).paragraph(), 100, 280),
       2},
      // The fills join pieces up to the last slot of their window, which starts the next window;
      // the pages disagree where the second window's first fill ends.
      {"pieces joined in each fill, across windows", WithCharacterPagesOverlapping(EightyJoinedPieces(), 300, 600), 33},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string plain = Structure(ReadThrough(c.doc).recorder);
    HostOptions everywhere;
    everywhere.answerBreak = StopEverywhere;
    EXPECT_EQ(Structure(ReadThrough(c.doc, everywhere).recorder), plain);
    for (uint32_t nth = 1; nth < c.paragraphs; ++nth) {
      SCOPED_TRACE(nth);
      const ReadOutcome stopped = ReadThrough(c.doc, StoppingAtParagraph(nth));
      ASSERT_EQ(stopped.reads.size(), 2u) << "one stop";
      EXPECT_EQ(Structure(stopped.recorder), plain);
    }
  }
}

// Paragraph pages of a test's own: the first holds paragraphs that end at the given CPs of the
// text and a last one that goes on far past the bins' end of the page; the second, from fcSecond
// on, a paragraph that is a drop cap, whose mark Word folds into the paragraph after it: the host
// receives no paragraph end for it.
Doc WithParagraphPagesOverlapping(Doc doc, const std::vector<uint32_t>& cpParagraphEnds, uint32_t fcSecond) {
  constexpr uint32_t kFarPastTheText = 0x10000;
  const Streams streams = StreamsOf(doc);
  const uint32_t fcText = U32At(streams.word, kFcMin);
  const uint32_t fcEnd = U32At(streams.word, kFcMac);
  const uint32_t pagesAt = RoundUp(static_cast<uint32_t>(streams.word.size()), kPageBytes);
  std::vector<FkpRun> paragraphs;
  paragraphs.reserve(cpParagraphEnds.size() + 1);
  for (const uint32_t cp : cpParagraphEnds) paragraphs.push_back({fcText + cp, PapxInFkp(0, {})});
  paragraphs.push_back({fcText + kFarPastTheText, PapxInFkp(0, {})});
  const std::vector<FkpPage> first = PackFkps(PageKind::Paragraph, fcText, paragraphs);
  const std::vector<FkpPage> second =
      PackFkps(PageKind::Paragraph, fcSecond, {{fcEnd, PapxInFkp(0, SprmWord(sprmPDcs, 0x0101))}});
  const uint32_t binsAt = RoundUp(static_cast<uint32_t>(streams.table.size()), 4);
  const std::vector<uint8_t> bins = EncodeBinTable({first.at(0), second.at(0)}, fcEnd, pagesAt / kPageBytes);
  return doc.patch("WordDocument", pagesAt, first.at(0).bytes)
      .patch("WordDocument", pagesAt + kPageBytes, second.at(0).bytes)
      .patch("1Table", binsAt, bins)
      .fibPair(FibPair::PlcfBtePapx, binsAt, static_cast<uint32_t>(bins.size()));
}

TEST(ReadCall, AStopChangesNoTextOfTheNotesWhereTheFormattingPagesDisagreeWithTheirBins) {
  // The bins give the second note's paragraph to the second page, which the first page claims as
  // well: whichever page a note's entry finds at hand, it must find what a reading without stops
  // finds, and a read call looks every page up afresh. The first page claims more than its bin,
  // so it is damage and read as its bin's text; a stop is then taken only where the next read call
  // finds the formatting that this one has.
  const Doc plain =
      Doc().text("a").footnote("one").text("b").paragraph().text("c").footnote("two").text("d").paragraph();
  const std::vector<uint8_t> word = StreamsOf(plain).word;
  const std::string two = "two";
  const auto at = std::search(word.begin(), word.end(), two.begin(), two.end());
  ASSERT_NE(at, word.end());
  // The note's text begins with its mark, one character before "two".
  const Doc doc = WithParagraphPagesOverlapping(plain, {4, 8}, static_cast<uint32_t>(at - word.begin()) - 1);
  const std::string straight = Structure(ReadThrough(doc).recorder);
  HostOptions everywhere;
  everywhere.answerBreak = StopEverywhere;
  const ReadOutcome stopped = ReadThrough(doc, everywhere);
  EXPECT_EQ(stopped.reads.back(), VwReadEnd);
  EXPECT_EQ(Structure(stopped.recorder), straight);
}

TEST(ReadCall, ASymbolCharacterShowsTheSymbolOfItsOwnRunWhereverAReadCallResumed) {
  // The second symbol character's run names no symbol (a damaged one): it shows none, not the
  // first one's, which a read call that resumed between the two has not seen.
  constexpr uint32_t kSymbolFont = 1;
  const Doc doc = Doc()
                      .special(0x28, SprmLong(sprmCSymbol, 0xF041u << 16 | kSymbolFont))
                      .paragraph()
                      .text("between")
                      .paragraph()
                      .special(0x28)
                      .paragraph();
  HostOptions everywhere;
  everywhere.answerBreak = StopEverywhere;
  const ReadOutcome stopped = ReadThrough(doc, everywhere);
  EXPECT_EQ(stopped.reads.size(), 3u);
  EXPECT_EQ(Structure(stopped.recorder), Structure(ReadThrough(doc).recorder));
}

TEST(ReadCall, NoStopIsTakenWhereAResumeWouldFindOtherFormatting) {
  // The second paragraph ends where the bins give the text to the second page already, while the
  // reading still steps through the first page's long run: a read call that resumed after it would
  // look the run up afresh and find the second page's special characters, in which letters show
  // nothing. The host is asked again at the next paragraph end.
  const Doc doc = WithCharacterPagesOverlapping(
      Doc().text("Stop.").paragraph().text(std::string(150, 'a')).paragraph().text(std::string(150, 'b')).paragraph(),
      100, 280);
  const std::string plain = Structure(ReadThrough(doc).recorder);
  const ReadOutcome second = ReadThrough(doc, StoppingAtParagraph(2));
  EXPECT_EQ(second.reads, std::vector<int32_t>{VwReadEnd}) << "the stop is dropped";
  EXPECT_EQ(Structure(second.recorder), plain);
  HostOptions everywhere;
  everywhere.answerBreak = StopEverywhere;
  const ReadOutcome stopped = ReadThrough(doc, everywhere);
  EXPECT_EQ(stopped.reads.size(), 2u) << "after the first paragraph alone: the last one ends the document";
  EXPECT_EQ(Structure(stopped.recorder), plain);
}

// The list calls of each paragraph (its list, a restart, a replacement level's counter, its
// level), from its style call to its first character; a paragraph whose formatting goes out
// before a stop and again after it has two entries.
std::vector<std::string> ListCallsOfEachParagraph(const Recorder& recorder) {
  std::vector<std::string> paragraphs;
  bool open = false;
  bool inCounter = false;  // a counter's number text is no text of the paragraph
  for (const Event& e : recorder.events) {
    const bool attribute = e.call == "SOSetAttribute";
    const bool styleCall = attribute && e.args[0] == AttrApplyStyle && (e.args[2] & DefinitionListBit) == 0;
    const bool listCall =
        (attribute && (e.args[0] == AttrApplyStyle || e.args[0] == AttrListRestart || e.args[0] == AttrListLevel)) ||
        e.call == "SODefineCounter";
    if ((e.call == "SOBeginTag" || e.call == "SOEndTag") && e.args[0] == TagCounter) {
      inCounter = e.call == "SOBeginTag";
    } else if (styleCall) {
      paragraphs.emplace_back();
      open = true;
    } else if (e.call == "SOPutChar" && !inCounter) {
      open = false;
    } else if (open && listCall) {
      Recorder one;
      one.events = {e};
      paragraphs.back() += one.Render();
    }
  }
  return paragraphs;
}

TEST(ReadCall, AParagraphsListRestartAndReplacementLevelGoOutAgainAfterAStop) {
  // Override 1 restarts level 0 of the list at 5; override 2 replaces level 0 with a level of
  // its own. Each paragraph's formatting that goes out again after a stop must say what it said
  // before the stop, or a host that takes the second statement as the paragraph's loses the
  // restart, and finds its replacement level under another counter id.
  const std::u16string number = {0, u'.'};
  const Doc doc = Doc()
                      .list({.lsid = 7, .simple = true, .levels = {{.numberText = number}}})
                      .listOverride({.lsid = 7, .levels = {{.ilvl = 0, .startAt = 5}}})
                      .listOverride({.lsid = 7, .levels = {{.ilvl = 0, .formatting = ListLevel{.numberText = number}}}})
                      .text("plain")
                      .paragraph()
                      .text("five")
                      .paragraph(0, SprmWord(sprmPIlfo, 1))
                      .text("six")
                      .paragraph(0, SprmWord(sprmPIlfo, 1))
                      .text("replaced")
                      .paragraph(0, SprmWord(sprmPIlfo, 2));
  const std::vector<std::string> plain = ListCallsOfEachParagraph(ReadThrough(doc).recorder);
  ASSERT_EQ(plain.size(), 4u);
  EXPECT_NE(plain[1].find("SOSetAttribute(30,10,0,4)"), std::string::npos) << plain[1];
  EXPECT_EQ(plain[2].find("SOSetAttribute(30,"), std::string::npos) << plain[2];
  EXPECT_NE(plain[3].find("SODefineCounter(10,0) [80,1,1,1,0,0,0x50000000,0,10]"), std::string::npos) << plain[3];

  HostOptions stopping;
  stopping.answerBreak = StopEverywhere;
  const std::vector<std::string> stepwise = ListCallsOfEachParagraph(ReadThrough(doc, stopping).recorder);
  // The first paragraph goes out once; every later one before its stop and again after it.
  const std::vector<std::string> expected = {plain[0], plain[1], plain[1], plain[2], plain[2], plain[3], plain[3]};
  EXPECT_EQ(stepwise, expected);
}

TEST(ReadCall, ReferencesBookmarksAndFieldsAtTheFirstCharacterAreNoDamage) {
  // Several limits of no characters in a row, each of which moves the reading on.
  const Doc doc = Doc()
                      .bookmarkStart("start")
                      .footnote("Note.")
                      .fieldBegin(kPlainField)
                      .text("x")
                      .fieldSeparator()
                      .text("shown")
                      .fieldEnd()
                      .bookmarkEnd("start")
                      .paragraph();
  const Recorder text = TextCalls(ReadThrough(doc).recorder);
  EXPECT_TRUE(text.Of("SOReportError").empty()) << text.Render();
  EXPECT_EQ(Shown(text.events), "{1Note./}1shown/$");
  // The bookmark opens before the reference enters its note.
  std::vector<std::vector<uint32_t>> order;
  for (const Event& e : text.events) {
    if ((e.call == "SOBeginTag" && e.args[0] == TagBookmark) || e.call == "SOPutNoteReference") order.push_back(e.args);
  }
  EXPECT_EQ(order, (std::vector<std::vector<uint32_t>>{{TagBookmark, 0}, {NoteKindFootnote, StoryFootnotes | 1}}));
}

TEST(ReadCall, TextThatTheStreamCutsShortEndsTheDocumentAsDamaged) {
  // A reading cut short makes a few thousand calls at most, however long the header says the
  // document is; one that runs on until the claimed text is spent makes hundreds of thousands.
  constexpr size_t kCallsOfAShortReading = 10000;
  const Doc plain = Doc().text("abc").paragraph().text("def").paragraph();
  const uint32_t fcText = U32At(StreamsOf(plain).word, kFcMin);
  const ReadOutcome read = ReadThrough(Doc(plain).truncateWordDocument(fcText + 5));
  const Recorder text = TextCalls(read.recorder);
  // The text can be read no further than the stream holds it.
  EXPECT_EQ(Shown(text.events), "abc/d$");
  EXPECT_FALSE(text.Of("SOReportError").empty());
  // The builder lays the section's exception and both formatting pages out after the text, so
  // that the stream loses them with it: the section start reports the exception, the first fill
  // the text that it cannot read, the run and paragraph look-ups their pages, and the next fill the
  // text again, where the document ends.
  EXPECT_EQ(read.recorder.damageSites, (std::vector<DamageSite>{DamageSepxUnreadable, DamageTextShort, DamageFkpPage,
                                                                DamageFkpPage, DamageTextShort}));
  EXPECT_EQ(read.reads, std::vector<int32_t>{VwReadEnd});
  EXPECT_LT(read.recorder.events.size(), kCallsOfAShortReading);
}

// Two runs of a character page that end one byte into the wide character "c", the second one
// empty. The header claims far more text than the pieces hold, so that a reading that went round
// these runs would not be ended by the passes that the claimed text allows.
Doc WithRunsEndingInsideAWideCharacter() {
  constexpr uint32_t kClaimedText = 100000;
  Doc doc = Doc()
                .piece({.encoding = Encoding::Unicode})
                .text("ab")
                .run("cd", Sprm(sprmCFBold, {1}))
                .text("ef")
                .paragraph()
                .fibLong(FibLong::ccpText, kClaimedText);
  const Streams streams = StreamsOf(doc);
  const size_t page = FirstPage(streams, FibPair::PlcfBteChpx);
  const uint32_t insideC = U32At(streams.word, kFcMin) + 2 * kBytesPerWideChar + 1;
  for (const size_t run : {1, 2}) {
    doc.patch("WordDocument", static_cast<uint32_t>(page + 4 * (run + 1)), U32Bytes(insideC));
  }
  return doc;
}

// Wide text of more runs than a character page holds, whose bin table ends the first bin one
// byte into a character: the first page, which ends before its bin, reaches it, and the second,
// which begins before its bin, is damaged.
Doc WithBinEndingInsideAWideCharacter(std::string* shown) {
  Doc doc = Doc().piece({.encoding = Encoding::Unicode});
  for (uint32_t k = 0; k < 2 * kMaxRunsChpx; ++k) {
    if (k % 2 == 0) {
      doc.run("y", Sprm(sprmCFBold, {1}));
    } else {
      doc.text("x");
    }
    *shown += k % 2 == 0 ? "y" : "x";
  }
  *shown += "/$";
  doc.paragraph();
  const Streams streams = StreamsOf(doc);
  const uint32_t fcSecondBin = PairFc(streams.word, FibPair::PlcfBteChpx) + kCbPlcCp;
  return doc.patch("1Table", fcSecondBin, U32Bytes(U32At(streams.table, fcSecondBin) + 1));
}

TEST(ReadCall, RunsThatEndBehindTheReaderDoNotHoldItBack) {
  // Once the reader has passed the end of a page's last run, or a run ends inside the character
  // it stands on, looking the run up again gave the same end, a limit of no characters, again
  // and again: the reading went round it until its guard ended the document.
  std::string acrossBins;
  const Doc binInsideCharacter = WithBinEndingInsideAWideCharacter(&acrossBins);
  const struct {
    const char* what;
    Doc doc;
    std::string shown;
    std::vector<DamageSite> sites;
  } cases[] = {
      // Reported: the second page, which begins before its bin.
      {"a bin that ends inside a wide character", binInsideCharacter, acrossBins, {DamageFkpPage}},
      {"a character page that ends before its bin",
       WithCharacterPageEndingAt(Doc().text("abc").paragraph().text("def").paragraph(), 2),
       "abc/def/$",
       {}},
      // Reported: the page, whose empty run makes it damaged, and the text that the header
      // claims beyond the pieces.
      {"runs that end inside a wide character",
       WithRunsEndingInsideAWideCharacter(),
       "abcdef/$",
       {DamageFkpPage, DamagePastLastPiece}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadOutcome read = ReadThrough(c.doc);
    const Recorder text = TextCalls(read.recorder);
    EXPECT_EQ(Shown(text.events), c.shown);
    EXPECT_EQ(text.Of("SOReportError").size(), c.sites.size());
    EXPECT_EQ(read.recorder.damageSites, c.sites);
  }
}

TEST(ReadCall, ARunAndAParagraphThatEndInOneCharacterAreOneLimit) {
  // The run that ends with the first paragraph's mark ends one byte into the wide mark: both
  // ends fall after the mark, and the second paragraph's formatting goes out there, whether the
  // host stops at the mark or not.
  Doc doc = Doc()
                .piece({.encoding = Encoding::Unicode})
                .text("one")
                .paragraph()
                .run("two", Sprm(sprmCFBold, {1}))
                .paragraph(0, Sprm(sprmPJc80, {1}));
  const Streams streams = StreamsOf(doc);
  const size_t page = FirstPage(streams, FibPair::PlcfBteChpx);
  const uint32_t fcInsideMark = U32At(streams.word, kFcMin) + 4 * kBytesPerWideChar - 1;
  doc.patch("WordDocument", static_cast<uint32_t>(page + kCbPlcCp), U32Bytes(fcInsideMark));
  for (const HostOptions& options : {HostOptions{}, HostOptions{.answerBreak = StopEverywhere}}) {
    const Recorder text = TextCalls(ReadThrough(doc, options).recorder);
    const std::vector<Event>& events = text.events;
    const auto two = std::find_if(events.begin(), events.end(), [](const Event& e) { return e.text == u"two"; });
    const auto centred = std::find_if(events.begin(), two, [](const Event& e) {
      return e.call == "SOSetAttribute" && e.args[0] == AttrAlignment && e.args[1] == AlignCentre;
    });
    EXPECT_NE(centred, two) << text.Render();
    EXPECT_TRUE(text.Of("SOReportError").empty());
  }
}

TEST(ReadCall, TextThatNoBinHoldsIsReadToItsEnd) {
  // A damaged piece table puts the text at the stream's first byte, and the document has no
  // character bins: the cache holds no page, whose run end (0) was the next character's FC, a
  // limit of no characters at every look-up.
  Doc doc = Doc().text("abcdef").paragraph().fibPair(FibPair::PlcfBteChpx, 0, 0);
  const Streams streams = StreamsOf(doc);
  // The CLX is the piece table alone: its kind byte, its length, two CPs, then the piece's
  // flags and the fc, which bit 30 marks as 8-bit text at fc / 2.
  const uint32_t fcPiece = PairFc(streams.word, FibPair::Clx) + 1 + 4 + 2 * kCbPlcCp + 2;
  doc.patch("1Table", fcPiece, U32Bytes(0x40000000));
  const Recorder text = TextCalls(ReadThrough(doc).recorder);
  // The first characters are the header's own first bytes: its magic number 0xA5EC and version
  // 193, and the document ends.
  const std::string shown = Shown(text.events);
  EXPECT_EQ(shown.substr(0, 3), "\xEC\xA5\xC1") << text.Render();
  EXPECT_EQ(shown.back(), '$');
}

// The tags and tables begun before the end-of-document break and not ended before it, each with
// the count left open.
// The document with "WordDocument" cut short after the character at cp of its 8-bit text.
Doc WithStreamEndingAt(const Doc& doc, uint32_t cp) {
  const uint32_t fcText = U32At(StreamsOf(doc).word, kFcMin);
  return Doc(doc).truncateWordDocument(fcText + cp);
}

std::map<std::string, int> RunsOpenAtTheEnd(const Recorder& recorder) {
  std::map<std::string, int> open;
  for (const Event& e : recorder.events) {
    if (e.call == "SOPutBreak" && e.args[0] == BreakEndOfDocument) break;
    if (e.call == "SOBeginTag") ++open["tag " + std::to_string(e.args[0])];
    if (e.call == "SOEndTag") --open["tag " + std::to_string(e.args[0])];
    if (e.call == "SOBeginTable") ++open["table"];
    if (e.call == "SOEndTable") --open["table"];
  }
  std::erase_if(open, [](const auto& entry) { return entry.second == 0; });
  return open;
}

TEST(ReadCall, AReadingThatEndsOnDamageEndsEveryRunItBegan) {
  // The stream ends four characters into each run of interest, so that the reading cannot go on
  // there and the document ends where the reading stands.
  const struct {
    const char* what;
    Doc doc;
    uint32_t cpStreamEnd;
  } cases[] = {
      {"a bookmark", Doc().text("ab").bookmark("mark", "cdefgh").paragraph(), 6},
      // Fields whose end never comes, so that the result and the paragraph mark after it are the
      // page's last run.
      {"a date field's result",
       Doc().text("ab").fieldBegin(FieldDate).text(" DATE ").fieldSeparator().text("cdefgh").paragraph(), 14},
      {"a table of contents", Doc().fieldBegin(FieldToc).text(" TOC ").fieldSeparator().text("cdefgh").paragraph(), 11},
      {"a table row", Doc().text("a").paragraph().cell("cdefgh").cell("ij").rowEnd({}).text("z").paragraph(), 6},
      // The note's text follows the main text's: "ab", the mark, "cd" and the paragraph mark.
      {"a footnote", Doc().text("ab").footnote("note text").text("cd").paragraph(), 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadOutcome read = ReadThrough(WithStreamEndingAt(c.doc, c.cpStreamEnd));
    const Recorder text = TextCalls(read.recorder);
    ASSERT_FALSE(text.Of("SOReportError").empty()) << "the reading ends on damage";
    // The reading ends where the stream ends the text, as the end of its story, not as a reading
    // that cannot advance.
    const std::vector<DamageSite>& sites = read.recorder.damageSites;
    EXPECT_NE(std::ranges::find(sites, DamageTextShort), sites.end());
    EXPECT_EQ(std::ranges::find(sites, DamageStalledReading), sites.end());
    EXPECT_EQ(RunsOpenAtTheEnd(text), (std::map<std::string, int>{})) << text.Render();
  }
}

TEST(ReadCall, TheOneTimeWorkComesBeforeTheTextAndOnlyOnce) {
  HostedFilter host;
  // The host ends the first call at the stylesheet's checkpoint and every later one at a paragraph.
  host.recorder.answerBreak = [](uint32_t code) {
    return code == BreakStylesDone || code == BreakParagraph ? BreakAnswerStop : 0;
  };
  ASSERT_EQ(host.Open(Doc().text("one").paragraph().text("two").paragraph().build()), VwOpenOk);
  host.Section();
  const auto definitions = [&] {
    return Where(host.recorder, [](const Event& e) { return e.call == "SOBeginTag" && e.args[0] == TagDefinition; })
        .events.size();
  };

  host.recorder.events.clear();
  EXPECT_EQ(host.ReadOnce(), VwReadMore);
  EXPECT_EQ(Shown(host.recorder.events), "") << "no text in the call that the stylesheet's checkpoint ended";
  const Recorder placeholder = Where(host.recorder, [](const Event& e) {
    return (e.call == "SOBeginTag" || e.call == "SOEndTag") && e.args[0] == TagDefinition && e.args[1] == 0x80000000;
  });
  EXPECT_EQ(placeholder.Render(),
            "SOBeginTag(0xA008001C,0x80000000) [28,0x80000000,4,0,0,0xFFFFFFFF,0xFFFFFFFF]\n"
            "SOEndTag(0xA008001C,0x80000000)\n")
      << "a document without list tables gets one placeholder list";
  EXPECT_GE(definitions(), 2u) << "the placeholder list and at least one style";
  const std::vector<Event> first = host.recorder.events;
  EXPECT_EQ(first.back().call, "SOPutBreak");
  EXPECT_EQ(first.back().args[0], BreakStylesDone);

  for (const char* expected : {"one/", "two/$"}) {
    host.recorder.events.clear();
    host.ReadOnce();
    EXPECT_EQ(Shown(host.recorder.events), expected);
    EXPECT_EQ(definitions(), 0u) << "nothing of the one-time work again";
    for (const Event& e : host.recorder.Of("SOPutBreak")) EXPECT_NE(e.args[0], BreakCheckpoint);
  }
}

// Notes beyond what a 16-bit index counts: each reference is entered once and in order, across
// window refills and stops, and a state saved past the 65,536th note resumes where it was.
TEST(ReadCall, SeventyTwoThousandNotesKeepTheirIdsAcrossStopsAndRestores) {
  constexpr uint32_t kNotes = 72000;
  constexpr uint32_t kNotesPerParagraph = 1000;
  // Each paragraph begins with a character of its own: a stop before a reference would be dropped,
  // since the reference enters its note at the very position of the stop.
  Doc doc;
  for (uint32_t i = 0; i < kNotes; ++i) {
    if (i % kNotesPerParagraph == 0) doc.text("p");
    doc.footnote("n");
    if ((i + 1) % kNotesPerParagraph == 0) doc.paragraph();
  }
  HostedFilter host;
  host.recorder.answerBreak = StopEverywhere;
  ASSERT_EQ(host.Open(doc.build()), VwOpenOk);
  host.Section();

  // The note ids of one call's references, and the mark printed last.
  struct Delivered {
    std::vector<uint32_t> ids;
    std::u16string lastMark;
  };
  const auto readCall = [&](int32_t* result) {
    host.recorder.events.clear();
    *result = host.ReadOnce();
    Delivered delivered;
    for (const Event& e : host.recorder.events) {
      if (e.call == "SOPutNoteReference") delivered.ids.push_back(e.args[1]);
      if (e.call == "SOPutChar") delivered.lastMark = e.text;
    }
    return delivered;
  };

  std::vector<uint32_t> ids;
  std::vector<uint32_t> saved;
  size_t idsAtSave = 0;
  std::u16string lastMark;
  int32_t result = VwReadMore;
  for (uint32_t call = 0; call < kNotes && result != VwReadEnd; ++call) {
    const Delivered delivered = readCall(&result);
    ids.insert(ids.end(), delivered.ids.begin(), delivered.ids.end());
    if (!delivered.lastMark.empty()) lastMark = delivered.lastMark;
    if (ids.size() == 66000) {
      saved = host.SaveState();
      idsAtSave = ids.size();
    }
  }
  ASSERT_EQ(ids.size(), kNotes);
  for (uint32_t i = 0; i < kNotes; ++i) ASSERT_EQ(ids[i], StoryFootnotes | (i + 1)) << i;
  EXPECT_EQ(lastMark, u"72000") << "the last mark prints every digit of its number";

  ASSERT_FALSE(saved.empty());
  host.RestoreState(saved);
  std::vector<uint32_t> again;
  result = VwReadMore;
  for (uint32_t call = 0; call < kNotes && result != VwReadEnd; ++call) {
    const Delivered delivered = readCall(&result);
    again.insert(again.end(), delivered.ids.begin(), delivered.ids.end());
  }
  EXPECT_EQ(again, std::vector<uint32_t>(ids.begin() + static_cast<std::ptrdiff_t>(idsAtSave), ids.end()));
}

// The reference tables close with one CP more than they have references. Word puts it past the
// main text; where it lies inside it, it is still no reference, also once the window has been
// refilled.
TEST(ReadCall, TheClosingCpOfAReferenceTableIsNoReference) {
  constexpr uint32_t kNotes = 12;
  const struct {
    const char* what;
    std::function<void(Doc&)> note;
    FibPair table;
    uint32_t noteKind;
  } cases[] = {
      {"footnotes", [](Doc& d) { d.footnote("n"); }, FibPair::PlcffndRef, NoteKindFootnote},
      {"annotations", [](Doc& d) { d.annotation("n", "AB"); }, FibPair::PlcfandRef, NoteKindAnnotation},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Doc doc;
    for (uint32_t i = 0; i < kNotes; ++i) c.note(doc.text("x"));
    doc.text("tail").paragraph();
    const Streams streams = StreamsOf(doc);
    const uint32_t closingCp = PairFc(streams.word, c.table) + 4 * kNotes;
    // The closing CP on the "a" of "tail": two characters per note come before it.
    doc.patch("1Table", closingCp, U32Bytes(2 * kNotes + 1));
    const Recorder text = TextCalls(ReadThrough(doc).recorder);
    const std::vector<Event> references = text.Of("SOPutNoteReference");
    ASSERT_EQ(references.size(), kNotes);
    for (const Event& reference : references) EXPECT_EQ(reference.args[0], c.noteKind);
  }
}

}  // namespace
