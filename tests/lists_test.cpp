// List definitions: each list a definition of one counter per level with its number text and the
// level's properties, the counter records, the checkpoint after each list at which the host may
// stop the pass, the lists' place in the first read call, the override table loaded beside them,
// counts that the tables cannot back, and levels that the table stream ends before.
#include "properties/lists.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/char_stream.h"
#include "definitions_fixture.h"
#include "support/doc_records.h"
#include "support/module_host.h"

namespace {

// "1." and "1.2.": the numbers of levels 0 and 1 are placeholder units 0 and 1.
const std::u16string kFirstLevelText = {0, u'.'};
const std::u16string kSecondLevelText = {0, u'.', 1, u'.'};

List SimpleList(uint32_t lsid, const ListLevel& level = {.numberText = kFirstLevelText}) {
  return {.lsid = lsid, .simple = true, .levels = {level}};
}

// The calls of one counter: from its number text's begin tag to SODefineCounter.
std::string CounterOf(const std::string& body, uint32_t idCounter) {
  const std::string begin = "SOBeginTag(0xA0120000," + std::to_string(idCounter) + ")\n";
  const size_t start = body.find(begin);
  if (start == std::string::npos) return "";
  const size_t define = body.find("SODefineCounter", start);
  return body.substr(start, body.find('\n', define) + 1 - start);
}

// The number text of a counter: from its begin tag to its end tag.
std::string NumberTextOf(const std::string& body, uint32_t idCounter) {
  const std::string counter = CounterOf(body, idCounter);
  const std::string end = "SOEndTag(0xA0120000," + std::to_string(idCounter) + ")\n";
  return counter.substr(0, counter.find(end) + end.size());
}

TEST(ListDefinitions, EveryDocumentListIsADefinitionOfItsLevelsCounters) {
  DefinitionsInstance s;
  s.UseTablesOf(Doc().list(SimpleList(7, {.iStartAt = 3, .nfc = 4, .numberText = kFirstLevelText})));
  EXPECT_EQ(s.SendLists(), std::vector<uint16_t>{ListsDone});
  EXPECT_EQ(s.Sent(),
            // List 0, which every document has, holds a placeholder counter.
            "SOBeginTag(0xA008001C,0x80000000) [28,0,4,0,0,0xFFFFFFFF,0xFFFFFFFF]\n"
            "SOBeginTag(0xA0120000,0)\n"
            "SOSetAttribute(31,10,0,0)\n"
            "SOEndTag(0xA0120000,0)\n"
            "SODefineCounter(10,0) [32,32,1,1,0,0,0,0,0]\n"
            "SOEndTag(0xA008001C,0x80000000)\n"
            "SOPutBreak(11,0) -> 0\n"
            // List 1: its one level numbers in lower-case letters from 3, a tab after the number.
            "SOBeginTag(0xA008001C,0x80000001) [28,1,4,0,0,0xFFFFFFFF,0xFFFFFFFF]\n"
            "SOBeginTag(0xA0120000,256)\n"
            "SOSetCharSet(0x14B00000)\n"
            "SOSetAttribute(31,10,0,0)\n"
            "SOPutChar \".\"\n"
            "SOPutSpecialChar(1)\n"
            "SOEndTag(0xA0120000,256)\n"
            "SODefineCounter(10,0) [80,3,1,1,0,0,256,0,0x20002]\n"
            "SOSetCharSet(0x14B00000)\n"
            "SOEndTag(0xA008001C,0x80000001)\n"
            "SOPutBreak(11,0) -> 0\n");
}

TEST(ListDefinitions, AListThatIsNotSimpleHasNineLevels) {
  List list{.lsid = 9, .levels = {{.numberText = kFirstLevelText}, {.nfc = 2, .numberText = kSecondLevelText}}};
  DefinitionsInstance s;
  s.UseTablesOf(Doc().list(list).list(SimpleList(10)));
  EXPECT_EQ(s.SendLists(), std::vector<uint16_t>{ListsDone});
  const std::vector<SentDefinition> sent = DefinitionsIn(s.recorder);
  ASSERT_EQ(sent.size(), 3u);
  const std::vector<Event> counters = s.recorder.Of("SODefineCounter");
  ASSERT_EQ(counters.size(), 1u + 9u + 1u);
  for (uint32_t level = 0; level < 9; ++level) {
    const Event& counter = counters[1 + level];
    EXPECT_EQ(counter.args, (std::vector<uint32_t>{CounterList, level}));
    EXPECT_EQ(counter.record[6], 1u << 8 | level) << "list 1's counter of level " << level;
  }
  EXPECT_EQ(counters[10].record[6], 2u << 8) << "the simple list after it is list 2";
  EXPECT_EQ(CounterOf(sent[1].body, 1u << 8 | 1),
            "SOBeginTag(0xA0120000,257)\n"
            "SOSetCharSet(0x14B00000)\n"
            "SOSetAttribute(31,10,0,0)\n"
            "SOPutChar \".\"\n"
            "SOSetAttribute(31,10,1,0)\n"
            "SOPutChar \".\"\n"
            "SOPutSpecialChar(1)\n"
            "SOEndTag(0xA0120000,257)\n"
            "SODefineCounter(10,1) [80,1,1,1,0,0,257,0,0x20003]\n");
}

TEST(ListDefinitions, TheCounterRecordCarriesTheLevelsFormatAndWhatFollowsTheNumber) {
  const struct {
    const char* what;
    ListLevel level;
    std::vector<uint32_t> record;
    const char* follow;  // the call after the number text
  } cases[] = {
      {"legal numbering in upper roman",
       {.nfc = 1, .flags = 0x04},
       {80, 1, 1, 1, 0, 0, 256, 0, 0x210003},
       "SOPutSpecialChar(1)\n"},
      {"a bullet, a space after it", {.nfc = 23, .ixchFollow = 1}, {80, 1, 1, 1, 0, 0, 256, 0, 8}, "SOPutChar \" \"\n"},
      {"nothing after the number", {.ixchFollow = 2}, {80, 1, 1, 1, 0, 0, 256, 0, 10}, ""},
      {"a number format beyond the table", {.nfc = 60}, {80, 1, 1, 1, 0, 0, 256, 0, 10}, "SOPutSpecialChar(1)\n"},
      {"a Word 6 level: its indents, and no follow character",
       {.iStartAt = 4, .flags = 0x40, .dxaSpace = 180, .dxaIndent = 360},
       {80, 4, 1, 1, 0, 360, 256, 180, 10},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DefinitionsInstance s;
    s.UseTablesOf(Doc().list(SimpleList(1, c.level)));
    EXPECT_EQ(s.SendLists(), std::vector<uint16_t>{ListsDone});
    const std::vector<Event> counters = s.recorder.Of("SODefineCounter");
    ASSERT_EQ(counters.size(), 2u);
    EXPECT_EQ(counters[1].record, c.record);
    const std::vector<SentDefinition> sent = DefinitionsIn(s.recorder);
    EXPECT_EQ(NumberTextOf(sent[1].body, 256), "SOBeginTag(0xA0120000,256)\nSOSetCharSet(0x14B00000)\n" +
                                                   std::string(c.follow) + "SOEndTag(0xA0120000,256)\n");
  }
}

TEST(ListDefinitions, ALevelsPropertiesAreSentInsideItsCounter) {
  const struct {
    const char* what;
    ListLevel level;
    const char* formatting;
    uint8_t grfIndent;
  } cases[] = {
      {"an indent and bold; the level's own alignment is not sent",
       {.flags = 1, .papx = Sprm(sprmPDxaLeft80, {0xD0, 0x02}), .chpx = Sprm(sprmCFBold, {1})},
       "SOSetAttribute(97,0,0,720)\nSOSetAttribute(8,2,1,0)\n",
       0x1},
      {"a far-east font names the ascii font for the far-east script first",
       {.chpx = Sprm(sprmCRgFtc1, {3, 0})},
       "SOSetAttribute(119,0,1,0)\nSOSetAttribute(119,3,1,0)\n",
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DefinitionsInstance s;
    s.UseTablesOf(Doc().list(SimpleList(1, c.level)));
    EXPECT_EQ(s.SendLists(), std::vector<uint16_t>{ListsDone});
    const std::vector<SentDefinition> sent = DefinitionsIn(s.recorder);
    ASSERT_EQ(sent.size(), 2u);
    const std::string formatting =
        "SOBeginTag(0xA0120000,256)\n" + std::string(c.formatting) + "SOSetCharSet(0x14B00000)\n";
    EXPECT_EQ(CounterOf(sent[1].body, 256).rfind(formatting, 0), 0u) << CounterOf(sent[1].body, 256);
    EXPECT_EQ(s.doc.pLstTable[1].rgLvl[0].grfIndent, c.grfIndent);
  }
}

TEST(ListDefinitions, AHostThatStopsAtACheckpointGetsTheNextListInItsNextCall) {
  const struct {
    const char* what;
    std::vector<uint32_t> answers;             // to the checkpoints, in order; 0 after them
    std::vector<uint16_t> results;             // of the calls
    std::vector<std::vector<uint32_t>> lists;  // the lists each call sent
  } cases[] = {
      {"a stop after list 0", {1}, {1, 0}, {{0}, {1, 2, 3}}},
      {"a stop after every list", {1, 1, 1, 1}, {1, 1, 1, 0}, {{0}, {1}, {2}, {3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DefinitionsInstance s;
    s.UseTablesOf(Doc().list(SimpleList(1)).list(SimpleList(2)).list(SimpleList(3)));
    size_t asked = 0;
    s.recorder.answerBreak = [&](uint32_t code) {
      EXPECT_EQ(code, BreakCheckpoint);
      return asked < c.answers.size() ? c.answers[asked++] : 0;
    };
    for (size_t call = 0; call < c.results.size(); ++call) {
      EXPECT_EQ(list_builder(s.proc), c.results[call]) << "call " << call;
      std::vector<uint32_t> lists;
      for (const SentDefinition& definition : DefinitionsIn(s.recorder)) lists.push_back(definition.desc[1]);
      EXPECT_EQ(lists, c.lists[call]) << "call " << call;
      s.recorder.events.clear();
    }
    EXPECT_EQ(list_builder(s.proc), ListsDone) << "a call after the last list";
    EXPECT_EQ(s.Sent(), "");
  }
}

// The bytes of an LVL: its 28-byte LVLF, its two property lists, and its counted number text.
uint32_t LvlBytes(const ListLevel& level) {
  return 28 + static_cast<uint32_t>(level.papx.size() + level.chpx.size()) + 2 +
         2 * static_cast<uint32_t>(level.numberText.size());
}

TEST(ListDefinitions, EachOverrideFindsItsListAndWhereItsLevelOverridesLie) {
  const ListLevel replacement{.nfc = 3, .numberText = kFirstLevelText};
  // An override of list 2, of no list, of list 1 with an eleventh-level override and too many level
  // overrides, then one more of list 1 to show that the walk kept its place.
  ListOverride tooMany{.lsid = 100, .levels = {{.ilvl = 12, .startAt = 2}}};
  for (uint8_t ilvl = 1; ilvl <= 8; ++ilvl) tooMany.levels.push_back({.ilvl = ilvl});
  tooMany.levels.push_back({.ilvl = 0, .formatting = replacement});
  tooMany.levels.push_back({.ilvl = 0, .startAt = 9});
  const std::vector<ListOverride> overrides = {
      {.lsid = 200, .levels = {{.ilvl = 0, .startAt = 5}, {.ilvl = 3, .formatting = replacement}}},
      {.lsid = 999},
      tooMany,
      {.lsid = 100, .levels = {{.ilvl = 2, .startAt = 1}}},
  };
  Doc doc = Doc().list(SimpleList(100)).list(SimpleList(200));
  for (const ListOverride& lfo : overrides) doc.listOverride(lfo);
  DefinitionsInstance s;
  s.UseTablesOf(doc);
  EXPECT_EQ(s.SendLists(), std::vector<uint16_t>{ListsDone});
  ASSERT_NE(s.doc.pLfoTable, nullptr);
  ASSERT_EQ(s.doc.lfoMac, 4u);

  // Where each override's level overrides begin: after the count, the four LFOs and the u32
  // before each override's own.
  uint32_t fc = s.doc.fcPlfLfo + 4 + 16 * 4;
  std::vector<uint32_t> firsts;
  for (const ListOverride& lfo : overrides) {
    fc += 4;
    firsts.push_back(fc);
    for (const LevelOverride& level : lfo.levels) fc += 8 + (level.formatting ? LvlBytes(*level.formatting) : 0);
  }
  const W97LfoEntry* lfo = s.doc.pLfoTable;
  EXPECT_EQ(lfo[1].iLst, 2);
  EXPECT_EQ(lfo[1].clfolvl, 2);
  EXPECT_EQ(lfo[1].rgfcLfoLvl[0], firsts[0]);
  EXPECT_EQ(lfo[1].rgfcLfoLvl[3], firsts[0] + 8);
  EXPECT_EQ(lfo[2].iLst, 2) << "an override of no list refers to list cLst";
  EXPECT_EQ(lfo[3].iLst, 1);
  EXPECT_EQ(lfo[3].rgfcLfoLvl[0], 0u) << "the level of the tenth override has no place in the entry";
  for (uint32_t ilvl = 1; ilvl <= 8; ++ilvl) EXPECT_EQ(lfo[3].rgfcLfoLvl[ilvl], firsts[2] + 8 * ilvl) << ilvl;
  EXPECT_EQ(lfo[4].iLst, 1);
  EXPECT_EQ(lfo[4].rgfcLfoLvl[2], firsts[3]);
}

// A list whose first level is overridden by a bold replacement level, its definitions sent.
void SendListWithBoldOverride(DefinitionsInstance* s) {
  const ListLevel replacement{.nfc = 1, .chpx = Sprm(sprmCFBold, {1}), .numberText = kFirstLevelText};
  s->UseTablesOf(
      Doc().list(SimpleList(4)).listOverride({.lsid = 4, .levels = {{.ilvl = 0, .formatting = replacement}}}));
  ASSERT_EQ(s->SendLists(), std::vector<uint16_t>{ListsDone});
  s->recorder.events.clear();
}

// The list output reads the override's replacement level, which follows its LFOLVL, and sends it
// as override counter 5: the level's bold and its number text.
constexpr uint16_t kOverrideCounter = 5;
constexpr uint32_t kLfolvlBytes = 8;
void SendOverrideLevel(DefinitionsInstance* s) {
  W97CharStream* table = s->doc.hTableStream;
  ASSERT_EQ(VwCharSeek(table, static_cast<int32_t>(s->doc.pLfoTable[1].rgfcLfoLvl[0] + kLfolvlBytes), CharSeekSet), 0);
  s->doc.ilvlCur = 0;
  lvlf_reader(table, 1, s->proc);
  EXPECT_EQ(lvlf_to_counter(table, kOverrideCounter, 0, s->proc), 0);
}
constexpr char kOverrideLevelSent[] =
    "SOBeginTag(0xA0120000,0x50000500)\n"
    "SOSetAttribute(8,2,1,0)\n"
    "SOSetCharSet(0x14B00000)\n"
    "SOSetAttribute(31,10,0,0)\n"
    "SOPutChar \".\"\n"
    "SOPutSpecialChar(1)\n"
    "SOEndTag(0xA0120000,0x50000500)\n"
    "SODefineCounter(10,0) [80,1,1,1,0,0,0x50000500,0,0x10003]\n"
    "SOSetCharSet(0x14B00000)\n";

TEST(ListDefinitions, ALevelOverrideMetInTheTextLendsTheStorysRecordsAndGetsThemBack) {
  DefinitionsInstance s;
  SendListWithBoldOverride(&s);
  // The paragraph the reader stands in: italic, indented, with changes not sent yet.
  W97Story& story = s.story;
  story.chp.fItalic = 1;
  story.pap.dxaLeft = 360;
  story.papChangeMask = PapLeftIndent;
  story.chpChangeMask = ChpItalic;

  SendOverrideLevel(&s);
  EXPECT_EQ(s.Sent(), kOverrideLevelSent);
  EXPECT_EQ(story.chp.fItalic, 1);
  EXPECT_EQ(story.chp.fBold, 0);
  EXPECT_EQ(story.pap.dxaLeft, 360);
  EXPECT_EQ(story.papChangeMask, PapLeftIndent);
  EXPECT_EQ(story.chpChangeMask, ChpItalic);
  EXPECT_EQ(s.doc.fInLevelFormat, 0);
}

// Met while the reader stands in a positioned frame, the level's fresh paragraph record keeps the
// open frame's position and size, so that the level's formatting continues the frame instead of
// ending it: no frame is defined, begun or ended.
TEST(ListDefinitions, ALevelOverrideMetInAFrameLeavesTheFrameOpen) {
  DefinitionsInstance s;
  SendListWithBoldOverride(&s);
  // The reader stands in an open frame 1 inch from the left, half an inch down, 2 inches wide.
  W97Story& story = s.story;
  story.pap.dxaAbs = 1440;
  story.pap.dyaAbs = 720;
  story.pap.dxaWidth = 2880;
  s.proc->resume.fFrameOpen = 1;
  s.proc->resume.dxaFrameAbs = 1440;
  s.proc->resume.dyaFrameAbs = 720;
  s.proc->resume.dxaFrameWidth = 2880;

  SendOverrideLevel(&s);
  EXPECT_EQ(s.Sent(), kOverrideLevelSent);
  EXPECT_EQ(s.proc->resume.fFrameOpen, 1);
  EXPECT_EQ(story.pap.dxaAbs, 1440) << "the story's own record is given back";
  EXPECT_EQ(story.pap.dxaWidth, 2880);
}

TEST(ListDefinitions, TheFirstReadCallSendsTheListsAndThenTheStylesheet) {
  const ReadOutcome read = ReadDocument(Doc()
                                            .style({.istd = 1, .name = u"List Paragraph", .istdBase = 0})
                                            .list(SimpleList(3))
                                            .text("x")
                                            .paragraph()
                                            .build());
  ASSERT_EQ(read.openResult, VwOpenOk);
  std::vector<uint32_t> definitions;
  for (const SentDefinition& definition : DefinitionsIn(read.recorder)) definitions.push_back(definition.id);
  EXPECT_EQ(definitions, (std::vector<uint32_t>{0x80000000, 0x80000001, 65535, 0, 1}));
  std::vector<uint32_t> breaks;
  for (const Event& event : read.recorder.Of("SOPutBreak")) breaks.push_back(event.args[0]);
  // A checkpoint after each list, then the stylesheet between its two checkpoints.
  ASSERT_GE(breaks.size(), 4u);
  EXPECT_EQ(std::vector<uint32_t>(breaks.begin(), breaks.begin() + 4),
            (std::vector<uint32_t>{BreakCheckpoint, BreakCheckpoint, BreakCheckpoint, BreakStylesDone}));
}

TEST(ListDefinitions, CountsBeyondWhatTheTablesHoldAreCutToIt) {
  DefinitionsInstance s;
  s.UseTablesOf(Doc().list(SimpleList(1)).listOverride({.lsid = 1}));
  s.Patch(s.doc.fcPlcfLst, {0xFF, 0xFF});
  s.Patch(s.doc.fcPlfLfo, {0xFF, 0xFF, 0xFF, 0x7F});
  const std::vector<uint16_t> results = s.SendLists();
  EXPECT_EQ(results.back(), ListsDone) << "no table as large as the counts is allocated";
  EXPECT_LE(s.doc.cLst, (s.doc.lcbPlfLst - 2) / 28);
  EXPECT_LE(s.doc.lfoMac, (s.doc.lcbPlfLfo - 4) / 16);
  EXPECT_LE(DefinitionsIn(s.recorder).size(), s.doc.cLst + 1u);
}

TEST(ListDefinitions, AListWhoseLevelsTheTableStreamEndsBeforeIsReportedAndNeitherItNorTheListsAfterItAreSent) {
  // The list table is its count (16 bits) and an LSTF of 28 bytes for each list; the levels follow
  // it. Laid at the end of the table stream with the levels of the first list alone.
  constexpr uint32_t kCbListTable = 2 + 3 * 28;
  const std::vector<List> lists = {SimpleList(1), SimpleList(2), SimpleList(3)};
  DefinitionsInstance s;
  s.UseTablesOf(Doc().list(lists[0]).list(lists[1]).list(lists[2]));
  const std::vector<uint8_t> table = EncodeLists(lists);
  const auto fcLists = static_cast<uint32_t>(s.table().size());
  s.Patch(fcLists, {table.begin(), table.begin() + kCbListTable + EncodeLvl(lists[0].levels[0]).size()});
  s.doc.fcPlcfLst = fcLists;
  s.doc.lcbPlfLst = kCbListTable;
  EXPECT_EQ(s.SendLists(), std::vector<uint16_t>{ListsDone});
  std::vector<uint32_t> sent;
  for (const SentDefinition& definition : DefinitionsIn(s.recorder)) sent.push_back(definition.id);
  EXPECT_EQ(sent, (std::vector<uint32_t>{0x80000000, 0x80000001}));
  EXPECT_EQ(s.recorder.damageSites, std::vector<DamageSite>{DamageListTableShort});
}

}  // namespace
