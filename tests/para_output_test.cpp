// The paragraph emitter: the style and each flagged property in the host's fixed order, then the
// masks and the frame fields cleared; a paragraph at which the host asked to stop sends no style.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "base/allocate.h"
#include "base/item_list.h"
#include "formatting_fixture.h"
#include "properties/para_output.h"

namespace {

// GoogleTest builds a new fixture for each test, but within one test the state carries over from
// one Send to the next, including whether a table is open.
class ParaOutput : public ::testing::Test {
 protected:
  FormattingInstance in;

  // The mask has to be set on every call because the emitter clears it. Sent() gives only the
  // calls made since it was last asked, so a test can send several times and compare each step
  // alone.
  std::string Send(uint32_t mask) {
    in.story.papChangeMask = mask;
    SetParaAttributes(&in.pap, in.proc);
    return in.Sent();
  }

  // Tab stops as the interpreter leaves them: positions with their descriptors, and deletions
  // with their tolerances.
  void GiveTabs(std::initializer_list<std::pair<int16_t, uint16_t>> tabs,
                std::initializer_list<std::pair<int16_t, int16_t>> deletions) {
    PAP& pap = in.pap;
    // Every entry in the four arrays is 16 bits wide: four stops need 8 bytes in each of the first
    // two arrays, and two deletions need 4 bytes in each of the others.
    const auto tabBytes = static_cast<uint32_t>(2 * tabs.size());
    const auto deletionBytes = static_cast<uint32_t>(2 * deletions.size());
    // A failed allocation leaves this helper before anything is written through the pointers.
    ASSERT_EQ(AllocateMemory(&pap.hTab, &pap.rgdxaTab, tabBytes, in.proc), 0);
    ASSERT_EQ(AllocateMemory(&pap.hTbd, &pap.rgtbd, tabBytes, in.proc), 0);
    ASSERT_EQ(AllocateMemory(&pap.hTabDel, &pap.rgdxaDel, deletionBytes, in.proc), 0);
    ASSERT_EQ(AllocateMemory(&pap.hTabClose, &pap.rgdxaClose, deletionBytes, in.proc), 0);
    // The allocated count equals the used count, so the arrays have no spare room.
    pap.cTab = pap.cTabAlloc = static_cast<uint16_t>(tabs.size());
    pap.cTabDel = pap.cTabDelAlloc = static_cast<uint16_t>(deletions.size());
    int i = 0;
    for (const auto& [position, tbd] : tabs) {
      pap.rgdxaTab[i] = position;
      // The index moves only after the second store, which keeps a position and its descriptor at
      // the same place in both arrays.
      pap.rgtbd[i++] = tbd;
    }
    i = 0;
    for (const auto& [position, tolerance] : deletions) {
      pap.rgdxaDel[i] = position;
      pap.rgdxaClose[i++] = tolerance;
    }
  }
};

// An empty mask makes the emitter return before its clean-up: the frame position and the second
// mask survive, whereas any flagged property would have cleared them.
TEST_F(ParaOutput, NoFlaggedPropertyLeavesEverythingAsItWas) {
  in.pap.dxaAbs = 720;
  in.story.papChangeMask2 = Pap2HorzPosition;
  EXPECT_EQ(Send(0), "");
  EXPECT_EQ(in.pap.dxaAbs, 720);
  EXPECT_EQ(in.story.papChangeMask2, Pap2HorzPosition);
}

// The order of the flags in the mask has no effect; the expected text fixes the order of the
// calls, with text flow ahead of the style. Values change on the way: -1 after the paragraph
// becomes 65535, the first-line indent of -360 becomes 0xFFFFFE98, and justification 3 becomes 4.
// Tabs flagged without any stops still send the opening 100 and the closing 101.
TEST_F(ParaOutput, EveryGroupGoesOutInTheHostsOrder) {
  PAP& pap = in.pap;
  pap.istd = 3;
  pap.fVertical = 1;
  pap.dyaLine = 360;
  pap.fPageBreakBefore = 1;
  pap.dyaBefore = 120;
  pap.dyaAfter = -1;  // sent as the unsigned 16 bits the document holds
  pap.jc = 3;
  pap.lvl = 2;
  pap.dxaLeft = 720;
  pap.dxaLeft1 = -360;
  pap.dxaRight = 144;
  pap.dxaNest = 360;
  pap.brcTop = 0x00000104;
  pap.fBiDi = 1;
  pap.fKeepFollow = 1;
  pap.shd = 1 << 10;  // solid
  in.story.fDelRevRun = 1;
  EXPECT_EQ(Send(PapTextFlow | PapStyle | PapNoAutoHyphen | PapLineSpacing | PapPageBreakBefore | PapSpaceBefore |
                 PapSpaceAfter | PapJustification | PapOutlineLevel | PapTabs | PapLeftIndent | PapFirstLineIndent |
                 PapRightIndent | PapNestIndent | PapBorders | PapBiDi | PapKeep | PapShading | PapWidowControlOff),
            "SOSetAttribute(130,36,0,1)\n"
            "SOSetAttribute(28,0,3,0)\n"
            "SOSetAttribute(121,0,0,0)\n"
            "SOSetAttribute(14,258,360,0)\n"
            "SOSetAttribute(135,1,0,0)\n"
            "SOSetAttribute(98,1,120,0)\n"
            "SOSetAttribute(99,1,65535,0)\n"
            "SOSetAttribute(12,4,0,0)\n"
            "SOSetAttribute(137,2,0,0)\n"
            "SOSetAttribute(100,0,0,0)\n"
            "SOSetAttribute(101,0,0,0)\n"
            "SOSetAttribute(97,0,0,720)\n"
            "SOSetAttribute(97,2,2,0xFFFFFE98)\n"
            "SOSetAttribute(97,1,0,144)\n"
            "SOSetAttribute(97,0,4,360)\n"
            "SOSetParaBorders(1) [1,10,0,0,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1,0,0]\n"
            "SOSetAttribute(172,1,0,0)\n"
            "SOSetAttribute(57,2,0,0)\n"
            "SOSetAttribute(171,1,1,0)\n"
            "SOSetShading(1) [13,255,0,0xFFFFFF,0]\n"
            "SOSetAttribute(129,0,2,0)\n"
            "SOSetAttribute(132,0,2,0)\n");
  EXPECT_EQ(in.story.fDelRevRun, 0);
  EXPECT_EQ(in.story.papChangeMask, 0u);
}

// One flag that has nothing to do with frames is enough to trigger the clearing. The left indent
// is no frame field and must stay, and the run's mask belongs to the character properties, which
// are sent elsewhere.
TEST_F(ParaOutput, TheFrameFieldsAndMasksAreClearedAndTheRunsMaskIsLeft) {
  PAP& pap = in.pap;
  pap.wr = 1;
  pap.pcHorz = pap.pcVert = 1;
  pap.dxaAbs = pap.dyaAbs = pap.dxaFromText = pap.dyaFromText = 1;
  pap.dxaWidth = pap.wHeightAbs = 1;
  pap.dxaLeft = 720;
  in.story.papChangeMask2 = Pap2Width;
  in.story.chpChangeMask = ChpBold;
  Send(PapKeep);
  EXPECT_FALSE(pap.wr || pap.pcHorz || pap.pcVert || pap.dxaAbs || pap.dyaAbs || pap.dxaFromText || pap.dyaFromText ||
               pap.dxaWidth || pap.wHeightAbs);
  EXPECT_EQ(pap.dxaLeft, 720);
  EXPECT_EQ(in.story.papChangeMask2, 0u);
  EXPECT_EQ(in.story.chpChangeMask, ChpBold);
}

// The style is held back only if four things hold together: a stop was asked for, the current
// story is the main one, the paragraph is outside a table, and the field stack is empty. The test
// first meets them all, then breaks one at a time.
TEST_F(ParaOutput, TheStyleWaitsForTheNextReadCallWhereTheHostAskedToStop) {
  W97ItemList* fields = W97LMCreateList(0, 0, 2, 4, 4, in.proc);
  ASSERT_NE(fields, nullptr);
  in.doc.hFieldStack = fields;
  in.pap.istd = 1;
  in.pap.jc = 1;
  in.doc.fStopAtCleanPoint = 1;
  // In the main story, outside a table, with no field open: the other groups still go out.
  EXPECT_EQ(Send(PapStyle | PapJustification), "SOSetAttribute(12,3,0,0)\n");

  // In a table, which opens ahead of the style, or with a field open, the style goes out.
  in.pap.fInTable = 1;
  EXPECT_EQ(Send(PapStyle), "SOBeginTable()\nSOSetAttribute(28,0,1,0)\n");
  // Leaving the table closes it ahead of the style, and the open field is now the only reason for
  // the style to go out.
  in.pap.fInTable = 0;
  const uint16_t fieldType = 88;
  W97LMAddItem(fields, &fieldType, in.proc);
  EXPECT_EQ(Send(PapStyle), "SOEndTable()\nSOSetAttribute(28,0,1,0)\n");
  // With the field gone, only the change of story is left to let the style through.
  W97LMRemoveItem(fields, in.proc);
  W97Story note{};
  in.doc.pCurStory = &note;
  note.pap.istd = 1;
  note.papChangeMask = PapStyle;
  // Send would set the mask of the fixture's main story, so the note's mask is set by hand and the
  // emitter is called directly.
  SetParaAttributes(&note.pap, in.proc);
  EXPECT_EQ(in.Sent(), "SOSetAttribute(28,0,1,0)\n");
  W97LMFreeList(fields, in.proc);
}

// The sign is decided before the multiple flag: -240 goes out as exactly 240 even with the flag
// set. A positive 480 with the flag is two lines, since 240 stands for one, and without the flag a
// positive value is a minimum.
TEST_F(ParaOutput, LineSpacingRules) {
  const struct {
    int16_t fMultLinespace;
    int16_t dyaLine;
    const char* sent;
  } cases[] = {
      {1, 480, "SOSetAttribute(14,516,480,0)\n"},  // a multiple, in 240ths of a line
      {1, -240, "SOSetAttribute(14,3,240,0)\n"},   // negative is exact, multiple or not
      {0, -300, "SOSetAttribute(14,3,300,0)\n"},  {0, 0, "SOSetAttribute(14,1,0,0)\n"},
      {0, 360, "SOSetAttribute(14,258,360,0)\n"},  // at least
  };
  for (const auto& c : cases) {
    in.pap.fMultLinespace = c.fMultLinespace;
    in.pap.dyaLine = c.dyaLine;
    EXPECT_EQ(Send(PapLineSpacing), c.sent) << c.dyaLine;
  }
}

TEST_F(ParaOutput, TabStopsGoOutDeletionsFirstAndWithoutBarsOrMarkers) {
  // Tab descriptors: alignment in bits 0-2 (0 left, 1 centre, 2 right, 3 decimal, 4 bar), leader
  // in bits 3-5 (0 none, 1 dots, 2 hyphens, 3 underline).
  GiveTabs({{1440, 3 | 1 << 3}, {2880, 4}, {-4096, 0}, {4320, 2 | 3 << 3}}, {{720, 5}, {900, 7}});
  // The first argument is 0 for a deletion and 1 for a stop. The stop at 1440 is decimal with
  // dots, so 46, the full stop, appears both as the alignment character and as the leader; the one
  // at 4320 is right-aligned with 95, the underscore. The bar at 2880 and the marker at -4096 send
  // nothing.
  EXPECT_EQ(Send(PapTabs),
            "SOSetAttribute(100,0,0,0)\n"
            "SOPutTabStop(0) [0,5,0,0,720]\n"
            "SOPutTabStop(0) [0,7,0,0,900]\n"
            "SOPutTabStop(1) [260,7,46,46,1440]\n"
            "SOPutTabStop(1) [258,7,0,95,4320]\n"
            "SOSetAttribute(101,0,0,0)\n");
}

// The flags count as set when they are not zero, so 2 and 4 work as well as 1. The third argument
// becomes 90 only where the font is rotated; vertical text without that flag keeps 0.
TEST_F(ParaOutput, FrameTextFlow) {
  const struct {
    uint8_t fVertical, fBackward, fRotateFont;
    const char* sent;
  } cases[] = {
      {0, 0, 0, "SOSetAttribute(130,65,0,1)\n"},
      {1, 0, 4, "SOSetAttribute(130,36,90,1)\n"},
      {0, 2, 0, "SOSetAttribute(130,66,0,1)\n"},
      {1, 2, 0, "SOSetAttribute(130,24,0,1)\n"},
  };
  for (const auto& c : cases) {
    in.pap.fVertical = c.fVertical;
    in.pap.fBackward = c.fBackward;
    in.pap.fRotateFont = c.fRotateFont;
    EXPECT_EQ(Send(PapTextFlow), c.sent);
  }
}

}  // namespace
