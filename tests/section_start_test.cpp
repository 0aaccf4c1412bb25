// Section start, as a host sees it through the routine table: the calls that announce the
// section (stream names, fonts, settings, note counters, hyphenation) in their order and with
// their values, the reports of a damaged header and of a font table or piece table that ends
// before what it counts, and a second section start that does what the first did. On a raw
// instance block: the piece ranges and the index of property modifiers that every section start
// builds afresh.
#include "entry/section_start.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "base/proc.h"
#include "base/story.h"
#include "entry/open_close.h"
#include "host/host_file.h"
#include "support/doc_builder.h"
#include "support/doc_records.h"
#include "support/module_host.h"
#include "support/recording_host.h"

namespace {

Doc WithNotes() { return Doc().text("Body ").footnote("A footnote.").endnote("An endnote.").paragraph(); }

// The calls up to the hyphenation settings: everything before the first section's properties,
// which the section output sends.
std::string UpToHyphenation(const Recorder& recorder) {
  Recorder head;
  for (const Event& event : recorder.events) {
    head.events.push_back(event);
    if (event.call == "SOSetAttribute" && event.args.at(0) == AttrAutoHyphenation) break;
  }
  return head.Render();
}

// The lines of the calls named, in order.
std::string CallsNamed(const Recorder& recorder, const std::vector<std::string>& names) {
  Recorder kept;
  for (const Event& event : recorder.events) {
    if (std::find(names.begin(), names.end(), event.call) != names.end()) kept.events.push_back(event);
  }
  return kept.Render();
}

// One section start of a freshly opened document.
Recorder SectionStartOf(const Doc& doc) {
  HostedFilter host;
  EXPECT_EQ(host.Open(doc.build()), VwOpenOk);
  EXPECT_EQ(host.Section(), 0);
  Recorder seen = host.recorder;
  host.Close();
  return seen;
}

TEST(SectionStart, NamesTheStreamsFontsSettingsAndNoteCountersInOrder) {
  EXPECT_EQ(UpToHyphenation(SectionStartOf(WithNotes())),
            "SOStartSection(0,0,0)\n"
            "SORegisterString(0x14B00000,7) \"Data\" -> 1\n"
            "SORegisterString(0x14B00000,15) \"WordDocument\" -> 2\n"
            "SOBeginFontTable()\n"
            "SOPutFontEntry(0,4096,16,0x14B00000) \"Times New Roman\"\n"
            "SOPutFontEntry(1,4096,7,0x14B00000) \"Symbol\"\n"
            "SOPutFontEntry(2,4096,6,0x14B00000) \"Arial\"\n"
            "SOEndFontTable()\n"
            "SOSetNoteFormat(1,0) [0,0,0,0,1,0,0,2880,0]\n"
            "SOSetNoteFormat(2,0) [0,0,0,0,8,0,0,2880,0]\n"
            "SOSetAttribute(27,1201,0,0)\n"
            // Footnotes: numbered on from 1, in arabic digits (the host's default for notes).
            "SOBeginTag(0xA0120000,0x40000000)\n"
            "SOSetAttribute(31,7,0,0)\n"
            "SOEndTag(0xA0120000,0x40000000)\n"
            "SODefineCounter(7,0) [64,1,1,1,0,0,0x40000000,0,1]\n"
            // Endnotes: in lower-case roman numerals, Word's default.
            "SOBeginTag(0xA0120000,0x20000000)\n"
            "SOSetAttribute(31,14,0,0)\n"
            "SOEndTag(0xA0120000,0x20000000)\n"
            "SODefineCounter(14,0) [64,1,1,1,0,0,0x20000000,0,0x20003]\n"
            "SOSetAttribute(131,0,0,0)\n");
}

TEST(SectionStart, TheFontTableIsSentWhateverItHolds) {
  const struct {
    const char* what;
    std::vector<Font> fonts;
    const char* expected;
  } cases[] = {
      {"no font table", {}, "SOBeginFontTable()\nSOEndFontTable()\n"},
      {"a five-letter name",
       {{.name = u"Arial"}},
       "SOBeginFontTable()\nSOPutFontEntry(0,4096,6,0x14B00000) \"Arial\"\nSOEndFontTable()\n"},
      {"an unnamed font and a name beyond Latin-1",
       {{.name = u""}, {.name = u"\u5b8b\u4f53"}},
       "SOBeginFontTable()\nSOPutFontEntry(0,4096,1,0x14B00000)\n"
       "SOPutFontEntry(1,4096,3,0x14B00000) \"\u5b8b\u4f53\"\nSOEndFontTable()\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Recorder seen = SectionStartOf(Doc().fonts(c.fonts).text("x").paragraph());
    EXPECT_EQ(CallsNamed(seen, {"SOBeginFontTable", "SOPutFontEntry", "SOEndFontTable"}), c.expected);
  }
}

// Where a test lays a table of its own in the table stream, beyond what the builder lays out.
constexpr uint32_t kOwnTableAt = 0x3800;

TEST(SectionStart, AFontTableThatCountsMoreFontsThanItHoldsSendsThoseItHolds) {
  // The count of the string table is its first 16-bit word: three fonts, of which it holds two.
  std::vector<uint8_t> fonts = EncodeFontTable({{.name = u"Arial"}, {.name = u"Symbol"}});
  fonts.at(0) = 3;
  const Doc doc = Doc()
                      .fonts({})
                      .text("x")
                      .paragraph()
                      .patch("1Table", kOwnTableAt, fonts)
                      .fibPair(FibPair::SttbfFfn, kOwnTableAt, static_cast<uint32_t>(fonts.size()));
  const Recorder seen = SectionStartOf(doc);
  EXPECT_EQ(CallsNamed(seen, {"SOBeginFontTable", "SOPutFontEntry", "SOEndFontTable", "SOReportError"}),
            "SOBeginFontTable()\n"
            "SOPutFontEntry(0,4096,6,0x14B00000) \"Arial\"\n"
            "SOPutFontEntry(1,4096,7,0x14B00000) \"Symbol\"\n"
            "SOReportError(1)\n"
            "SOEndFontTable()\n");
  EXPECT_EQ(seen.damageSites, std::vector<DamageSite>{DamageFontTable});
}

// The CLX of the built document, as its header places it in the table stream: Word 97's header
// holds its (fc, lcb) pairs from byte 154 on.
std::vector<uint8_t> ClxOf(const Doc& doc) {
  constexpr size_t kRgFcLcb = 154;
  std::vector<uint8_t> word;
  std::vector<uint8_t> table;
  for (const CfbEntry& entry : doc.streams()) {
    if (entry.path == "WordDocument") word = entry.data;
    if (entry.path == "1Table") table = entry.data;
  }
  const auto u32 = [](const std::vector<uint8_t>& bytes, size_t at) {
    return bytes.at(at) | bytes.at(at + 1) << 8 | bytes.at(at + 2) << 16 |
           static_cast<uint32_t>(bytes.at(at + 3)) << 24;
  };
  const size_t pair = kRgFcLcb + 8 * static_cast<size_t>(FibPair::Clx);
  const uint32_t fc = u32(word, pair);
  return {table.begin() + fc, table.begin() + fc + u32(word, pair + 4)};
}

// The CLX is laid at the end of the table stream, so that the stream holds nothing after it.
TEST(SectionStart, APieceTableThatTheStreamCutsShortOrThatTheClxLacksIsReported) {
  const Doc doc = Doc().text("One.").paragraph().text("Two.").paragraph();
  const auto withClx = [&](const std::vector<uint8_t>& clx) {
    return Doc(doc)
        .patch("1Table", kOwnTableAt, clx)
        .fibPair(FibPair::Clx, kOwnTableAt, static_cast<uint32_t>(clx.size()));
  };
  {
    SCOPED_TRACE("a piece table whose length claims a piece more than it holds");
    // The piece table alone: its type byte 2, its length, then the CPs and the pieces of 12 bytes
    // between them.
    std::vector<uint8_t> clx = ClxOf(doc);
    ASSERT_EQ(clx.at(0), 2);
    clx.at(1) += 12;
    const ReadOutcome read = ReadDocument(withClx(clx).build());
    EXPECT_EQ(read.recorder.damageSites, std::vector<DamageSite>{DamagePieceTableShort});
    EXPECT_EQ(read.recorder.Text(), u"One.Two.") << "the pieces it holds are read";
  }
  {
    SCOPED_TRACE("a CLX of one empty property list, and no piece table after it");
    const ReadOutcome read = ReadDocument(withClx({1, 0, 0}).build());
    ASSERT_FALSE(read.recorder.damageSites.empty());
    EXPECT_EQ(read.recorder.damageSites.front(), DamageClxWithoutPieces);
    EXPECT_EQ(std::ranges::count(read.recorder.damageSites, DamageMissingClx), 0);
    // The bytes past the stream's end are no piece table that could be too short.
    EXPECT_EQ(std::ranges::count(read.recorder.damageSites, DamagePieceTableShort), 0);
    EXPECT_EQ(read.recorder.Text(), u"") << "no piece gives the text";
  }
}

// The counters of footnotes and endnotes, without the page-number counter of the section.
std::vector<Event> NoteCounters(const Recorder& recorder) {
  std::vector<Event> counters;
  for (const Event& event : recorder.Of("SODefineCounter")) {
    if (event.args.at(0) != CounterPage) counters.push_back(event);
  }
  return counters;
}

TEST(SectionStart, NoteCountersTakeTheDocumentsNumbering) {
  struct Case {
    const char* what;
    DopSettings dop;
    std::vector<uint32_t> footnotes;  // the SODefineCounter record
    std::vector<uint32_t> endnotes;
  };
  const Case cases[] = {
      {"restarting each section, upper roman from 3; endnotes upper letters from 5",
       {.rncFtn = 1, .nFtn = 3, .rncEdn = 0, .nEdn = 5, .nfcFtnRef = 1, .nfcEdnRef = 3},
       {2, 3, 1, 1, 0, 0, 0x40000000, 0, 0x10003},
       {64, 5, 1, 1, 0, 0, 0x20000000, 0, 0x10002}},
      {"restarting each page, lower letters; endnotes in arabic digits",
       {.rncFtn = 2, .rncEdn = 2, .nfcFtnRef = 4, .nfcEdnRef = 0},
       {1, 1, 1, 1, 0, 0, 0x40000000, 0, 0x20002},
       {1, 1, 1, 1, 0, 0, 0x20000000, 0, 10}},
      {"restart rule 3 and formats beyond 4: the hosts' defaults",
       {.rncFtn = 3, .rncEdn = 3, .nfcFtnRef = 5, .nfcEdnRef = 9},
       {0, 1, 1, 1, 0, 0, 0x40000000, 0, 1},
       {0, 1, 1, 1, 0, 0, 0x20000000, 0, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Event> counters = NoteCounters(SectionStartOf(WithNotes().dop(c.dop)));
    ASSERT_EQ(counters.size(), 2u);
    EXPECT_EQ(counters[0].args, (std::vector<uint32_t>{CounterFootnote, 0}));
    EXPECT_EQ(counters[0].record, c.footnotes);
    EXPECT_EQ(counters[1].args, (std::vector<uint32_t>{CounterEndnote, 0}));
    EXPECT_EQ(counters[1].record, c.endnotes);
  }
  EXPECT_EQ(NoteCounters(SectionStartOf(Doc().text("x").footnote("only").paragraph())).size(), 1u)
      << "a document without endnotes has no endnote counter";
  EXPECT_EQ(NoteCounters(SectionStartOf(Doc().text("x").paragraph())).size(), 0u);
}

TEST(SectionStart, SendsTheTabAndHyphenationSettings) {
  const struct {
    const char* what;
    DopSettings dop;
    const char* expected;
  } cases[] = {
      {"Word's defaults", {}, "SOSetAttribute(27,1201,0,0)\nSOSetAttribute(131,0,0,0)\n"},
      {"no tab at a hanging indent",
       {.fNoTabForInd = true},
       "SOSetAttribute(27,1200,0,0)\nSOSetAttribute(131,0,0,0)\n"},
      {"automatic hyphenation of capitals too, three lines at most",
       {.fHyphCapitals = true, .fAutoHyphen = true, .cConsecHypLim = 3},
       "SOSetAttribute(27,1201,0,0)\nSOSetAttribute(131,1,3,1)\n"},
      {"automatic hyphenation, capitals spared",
       {.fHyphCapitals = false, .fAutoHyphen = true, .cConsecHypLim = 2},
       "SOSetAttribute(27,1201,0,0)\nSOSetAttribute(131,1,2,0)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Recorder settings;
    for (const Event& event : SectionStartOf(Doc().dop(c.dop).text("x").paragraph()).events) {
      if (event.call == "SOSetAttribute" &&
          (event.args[0] == AttrTabForIndent || event.args[0] == AttrAutoHyphenation)) {
        settings.events.push_back(event);
      }
    }
    EXPECT_EQ(settings.Render(), c.expected);
  }
}

TEST(SectionStart, ReportsADamagedHeaderOnceAndAMissingPieceTableEachTime) {
  {
    SCOPED_TRACE("a bookmark table beyond the table stream, dropped by the open");
    HostedFilter host;
    ASSERT_EQ(host.Open(Doc().text("x").paragraph().fibPair(FibPair::PlcfBkf, 0x100000, 64).build()), VwOpenOk);
    ASSERT_EQ(host.Section(), 0);
    EXPECT_EQ(host.recorder.Of("SOReportError").size(), 1u);
    EXPECT_EQ(host.recorder.events.at(1).call, "SOReportError") << "right after the section is announced";
    EXPECT_EQ(host.recorder.damageSites, std::vector<DamageSite>{DamageHeaderTable});
    host.recorder.events.clear();
    ASSERT_EQ(host.Section(), 0);
    EXPECT_EQ(host.recorder.Of("SOReportError").size(), 0u);
  }
  {
    SCOPED_TRACE("no piece table");
    HostedFilter host;
    ASSERT_EQ(host.Open(Doc().text("x").paragraph().fibPair(FibPair::Clx, 0, 0).build()), VwOpenOk);
    for (int call = 0; call < 2; ++call) {
      host.recorder.events.clear();
      host.recorder.damageSites.clear();
      ASSERT_EQ(host.Section(), 0);
      EXPECT_EQ(host.recorder.Of("SOReportError").size(), 1u);
      EXPECT_EQ(host.recorder.damageSites, std::vector<DamageSite>{DamageMissingClx});
      EXPECT_FALSE(host.recorder.Of("SOSetAttribute").empty()) << "the later steps still run";
    }
  }
}

// The ids the host gave back differ from call to call; what the filter sent does not.
std::string WithoutHostIds(const std::string& rendered) {
  return std::regex_replace(rendered, std::regex(" -> [0-9]+"), "");
}

Doc ManyStories() {
  return Doc()
      .prc({0x35, 0x08, 0x01})
      .text("Body ")
      .footnote("A footnote.")
      .piece({.encoding = Encoding::Unicode, .prm = ComplexPrm(0)})
      .text(u"in bold \u00e9")
      .piece({.encoding = Encoding::Compressed})
      .annotation("A remark.", "AB")
      .paragraph()
      .header(HeaderKind::OddHeader, "Header")
      .textBox("In a box.");
}

TEST(SectionStart, ASecondSectionStartDoesWhatTheFirstDid) {
  HostedFilter host;
  ASSERT_EQ(host.Open(ManyStories().build()), VwOpenOk);
  ASSERT_EQ(host.Section(), 0);
  const std::string first = WithoutHostIds(UpToHyphenation(host.recorder));
  host.recorder.events.clear();
  ASSERT_EQ(host.Section(), 0);
  EXPECT_EQ(WithoutHostIds(UpToHyphenation(host.recorder)), first);
  // The text is read from the pieces of the latest section start, so every story reads whole.
  host.recorder.events.clear();
  host.Read();
  const std::u16string text = host.recorder.Text();
  for (const std::u16string_view expected :
       {u"Body ", u"in bold \u00e9", u"A footnote.", u"A remark.", u"Header", u"In a box."}) {
    EXPECT_NE(text.find(expected), std::u16string::npos) << std::string(expected.begin(), expected.end());
  }
  EXPECT_EQ(host.recorder.Of("SOReportError").size(), 0u);
  host.Close();
}

// ---- The piece ranges, on a raw instance block ----

// A document opened by the real open on a raw instance block, with a recording host.
class OpenedDocument {
 public:
  explicit OpenedDocument(const Doc& doc)
      : bytes_(doc.build()), proc(static_cast<W97Proc*>(calloc(1, sizeof(W97Proc)))) {
    AttachRecorder(proc, &recorder);
    file_ = OpenHostMemory(bytes_.data(), bytes_.size());
    SOFilterInfo info{};
    opened = VwStreamOpen(file_, FileIdWord97, 0, &info, proc) == VwOpenOk;
  }
  ~OpenedDocument() {
    if (opened) VwStreamClose(file_, proc);
    CloseHostFile(file_);
    free(proc);
  }
  OpenedDocument(const OpenedDocument&) = delete;
  OpenedDocument& operator=(const OpenedDocument&) = delete;

  int32_t Section() { return VwStreamSection(file_, proc); }

 private:
  std::vector<uint8_t> bytes_;
  FileObject* file_ = nullptr;

 public:
  Recorder recorder;
  W97Proc* proc;
  bool opened = false;
};

struct PieceRange {
  uint32_t iPcdFirst;
  uint32_t iPcdBase;
  uint32_t iPcdLast;
  uint32_t dcpFirstPiece;
  bool operator==(const PieceRange&) const = default;
};

std::vector<PieceRange> RangesOf(const DocState& doc) {
  std::vector<PieceRange> ranges;
  const W97Story* main = doc.pStoryMain;
  for (const W97Story* story :
       std::initializer_list<const W97Story*>{main, doc.pStoryFtn, doc.pStoryHdr, doc.pStoryAtn, main->pTxbxStory}) {
    if (story != nullptr) ranges.push_back({story->iPcdFirst, story->iPcdBase, story->iPcdLast, story->dcpFirstPiece});
  }
  return ranges;
}

TEST(SectionStart, EverySectionStartGivesTheStoriesTheSamePiecesAndIndexesThePropertyLists) {
  const struct {
    uint32_t cPrc;
    uint32_t stride;  // every stride-th list is indexed
  } cases[] = {{1, 1}, {3, 1}, {70, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cPrc);
    Doc doc = ManyStories();
    // Lists of 1, 2, 3 ... sprm bytes after the first, so that each lies at its own distance.
    std::vector<uint32_t> cbPrc = {3};
    for (uint32_t i = 1; i < c.cPrc; ++i) {
      doc.prc(std::vector<uint8_t>(i % 7 + 1, 0));
      cbPrc.push_back(i % 7 + 1);
    }
    OpenedDocument opened(doc);
    ASSERT_TRUE(opened.opened);
    DocState& state = opened.proc->doc;
    const uint32_t fcClx = state.fcClx;

    std::vector<PieceRange> first;
    std::vector<uint32_t> firstResume;
    for (int call = 0; call < 2; ++call) {
      SCOPED_TRACE(call);
      ASSERT_EQ(opened.Section(), 0);
      EXPECT_EQ(state.fcClx, fcClx) << "the CLX's position is kept for the next section start";
      EXPECT_EQ(state.cPrc, c.cPrc);
      EXPECT_EQ(state.prcIndexStride, c.stride);
      // Each indexed entry is the position of its list's cb, one byte into the list.
      uint32_t fcPrc = fcClx;
      uint32_t slot = 0;
      for (uint32_t i = 0; i < c.cPrc; ++i) {
        if (i % c.stride == 0) {
          EXPECT_EQ(state.prcIndex[slot++], fcPrc + 1) << "list " << i;
        }
        fcPrc += 3 + cbPrc[i];
      }
      EXPECT_EQ(state.prcIndex[slot], 0u);
      EXPECT_EQ(state.fcPlcPcd, fcPrc + 5) << "the piece table follows the lists";
      EXPECT_EQ(state.cPcd, 3u);
      const std::vector<uint32_t> resume(std::begin(opened.proc->resume.rgiPcdResume),
                                         std::end(opened.proc->resume.rgiPcdResume));
      if (call == 0) {
        first = RangesOf(state);
        firstResume = resume;
      } else {
        EXPECT_EQ(RangesOf(state), first);
        EXPECT_EQ(resume, firstResume);
      }
    }
    EXPECT_EQ(first.front().iPcdFirst, 0u) << "the main story starts at the first piece";
  }
}

}  // namespace
