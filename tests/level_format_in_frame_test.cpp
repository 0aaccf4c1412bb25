// A list level's formatting sent while the reader stands in a positioned frame: the level's
// fresh paragraph record keeps the open frame's position and size, so that the level's
// formatting continues the frame instead of ending it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions_fixture.h"
#include "frame/char_stream.h"
#include "structure/lists.h"

namespace {

TEST(LevelFormatInFrame, ALevelOverrideMetInAFrameLeavesTheFrameOpen) {
  const std::u16string firstLevelText = {0, u'.'};  // "1.": the level's number, then a full stop
  const ListLevel replacement{.nfc = 1, .chpx = Sprm(sprmCFBold, {1}), .numberText = firstLevelText};
  DefinitionsInstance s;
  s.UseTablesOf(Doc()
                    .list({.lsid = 4, .simple = true, .levels = {{.numberText = firstLevelText}}})
                    .listOverride({.lsid = 4, .levels = {{.ilvl = 0, .formatting = replacement}}}));
  ASSERT_EQ(s.SendLists(), std::vector<uint16_t>{ListsDone});
  s.recorder.events.clear();
  // The reader stands in an open frame 1 inch from the left, half an inch down, 2 inches wide.
  W97Story& story = s.story;
  story.pap.dxaAbs = 1440;
  story.pap.dyaAbs = 720;
  story.pap.dxaWidth = 2880;
  s.proc->resume.fFrameOpen = 1;
  s.proc->resume.dxaFrameAbs = 1440;
  s.proc->resume.dyaFrameAbs = 720;
  s.proc->resume.dxaFrameWidth = 2880;

  W97CharStream* table = s.doc.hTableStream;
  ASSERT_EQ(VwCharSeek(table, static_cast<int32_t>(s.doc.pLfoTable[1].rgfcLfoLvl[0] + 8), CharSeekSet), 0);
  s.doc.ilvlCur = 0;
  lvlf_reader(table, 1, s.proc);
  EXPECT_EQ(lvlf_to_counter(table, 5, 0, s.proc), 0);
  // The level's bold and its number text; no frame is defined, begun or ended.
  EXPECT_EQ(s.Sent(),
            "SOBeginTag(0xA0120000,0x50000500)\n"
            "SOSetAttribute(8,2,1,0)\n"
            "SOSetCharSet(0x14B00000)\n"
            "SOSetAttribute(31,10,0,0)\n"
            "SOPutChar \".\"\n"
            "SOPutSpecialChar(1)\n"
            "SOEndTag(0xA0120000,0x50000500)\n"
            "SODefineCounter(10,0) [80,1,1,1,0,0,0x50000500,0,0x10003]\n"
            "SOSetCharSet(0x14B00000)\n");
  EXPECT_EQ(s.proc->resume.fFrameOpen, 1);
  EXPECT_EQ(story.pap.dxaAbs, 1440) << "the story's own record is given back";
  EXPECT_EQ(story.pap.dxaWidth, 2880);
}

}  // namespace
