// The defaults of the property records, and the copy and release of a paragraph record.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "base/allocate.h"
#include "base/proc.h"
#include "base/story.h"
#include "properties/defaults.h"
#include "w97filter/callbacks.h"

namespace {

// The tests put telling values into zero-filled records, run one reset, copy or release on them,
// and check both what changed and what survived. This fixture owns the two records that they
// share, the document state in proc and the story whose pap holds the tab arrays. GiveTabs fills
// those arrays, and the destructor hands them back through proc.
struct Instance {
  std::unique_ptr<W97Proc, decltype(&free)> proc{static_cast<W97Proc*>(calloc(1, sizeof(W97Proc))), &free};
  std::unique_ptr<W97Story, decltype(&free)> story{static_cast<W97Story*>(calloc(1, sizeof(W97Story))), &free};
  Instance() { proc->doc.curCharset = CharsetUnicode; }
  // A destructor's body runs before its members are destroyed, so story and proc both still exist
  // while the tab arrays are released.
  ~Instance() { FreeStreamMemory(&story->pap, proc.get()); }
};

// Fills four parallel arrays with values that differ at each index, so that a copy that mixes them
// up shows. For {720, 1440} they hold 720 and 1440, then 1 and 2, then 721 and 1441, then 0 and 1.
void GiveTabs(PAP& pap, std::initializer_list<int16_t> positions, W97Proc* proc) {
  const auto count = static_cast<uint16_t>(positions.size());
  // Sizes are in bytes, two for each 16-bit entry. A failed ASSERT leaves only this helper, not
  // the test that called it.
  ASSERT_EQ(AllocateMemory(&pap.hTab, &pap.rgdxaTab, 2u * count, proc), 0);
  ASSERT_EQ(AllocateMemory(&pap.hTbd, &pap.rgtbd, 2u * count, proc), 0);
  ASSERT_EQ(AllocateMemory(&pap.hTabDel, &pap.rgdxaDel, 2u * count, proc), 0);
  ASSERT_EQ(AllocateMemory(&pap.hTabClose, &pap.rgdxaClose, 2u * count, proc), 0);
  pap.cTab = pap.cTabAlloc = pap.cTabDel = pap.cTabDelAlloc = count;
  int i = 0;
  for (int16_t position : positions) {
    pap.rgdxaTab[i] = position;
    pap.rgtbd[i] = static_cast<uint16_t>(i + 1);
    pap.rgdxaDel[i] = static_cast<int16_t>(position + 1);
    pap.rgdxaClose[i] = static_cast<int16_t>(i);
    ++i;
  }
}

TEST(PropertyRecords, ARunResetSendsItsStyleAndNothingElse) {
  Instance in;
  in.story->chp.fBold = 1;
  in.story->chpChangeMask = ChpBold | ChpItalic;
  in.story->chpChangeMask2 = Chp2ColorRgb;
  chp_init(in.story.get(), in.proc.get());
  EXPECT_EQ(in.story->chp.fBold, 0);
  EXPECT_EQ(in.story->chp.hps, 20);
  EXPECT_EQ(in.story->chp.charset, CharsetUnicode);
  EXPECT_EQ(in.story->chpChangeMask, ChpStyle);
  EXPECT_EQ(in.story->chpChangeMask2, 0u);
}

TEST(PropertyRecords, AParagraphResetKeepsTheTabArraysButEmptiesThem) {
  Instance in;
  PAP& pap = in.story->pap;
  GiveTabs(pap, {720, 1440}, in.proc.get());
  pap.dxaLeft = 300;
  pap.fTabsInit = 1;
  in.story->ilvl = 3;
  pap_init(in.story.get(), in.proc.get());
  EXPECT_EQ(pap.dxaLeft, 0);
  EXPECT_EQ(pap.dyaLine, 240);
  EXPECT_EQ(pap.cTab, 0);
  EXPECT_EQ(pap.cTabDel, 0);
  EXPECT_EQ(pap.fTabsInit, 0);
  EXPECT_EQ(pap.cTabAlloc, 2) << "the capacity stays";
  // Reading past cTab is valid because the capacity is still 2. The slot held 1440, so a zero
  // proves that the contents were cleared too.
  EXPECT_EQ(pap.rgdxaTab[1], 0);
  EXPECT_EQ(pap.rgdxaDel[0], 0);
  EXPECT_EQ(in.story->ilvl, 3) << "the list position is not a paragraph property";
  EXPECT_EQ(in.story->papChangeMask, PapStyle);
  // The mask was zero before the call, so the paragraph reset itself marks the run's style as
  // well.
  EXPECT_EQ(in.story->chpChangeMask, ChpStyle);
}

TEST(PropertyRecords, ASectionResetIsALetterPageWithWordsMargins) {
  Instance in;
  W97Sep sep{};
  sep.ccolM1 = 3;
  // The column table lies in the document record, not in sep, yet the reset writes the spacing of
  // its entries.
  in.proc->doc.rgColumn[44].dxaWidth = 99;
  sep_init(&sep, in.proc.get());
  EXPECT_EQ(sep.xaPage, 12240);
  EXPECT_EQ(sep.yaPage, 15840);
  EXPECT_EQ(sep.dxaLeft, 1800);
  EXPECT_EQ(sep.dxaRight, 1800);
  EXPECT_EQ(sep.dyaTop, 1440);
  EXPECT_EQ(sep.dyaBottom, 1440);
  EXPECT_EQ(sep.bkc, 2);
  EXPECT_EQ(sep.ccolM1, 0);
  EXPECT_EQ(sep.fEvenlySpaced, 1);
  EXPECT_EQ(sep.dyaHdrTop, 720);
  EXPECT_EQ(sep.dyaHdrBottom, 720);
  for (const W97ColumnEntry& column : in.proc->doc.rgColumn) EXPECT_EQ(column.dxaSpacing, 720);
  EXPECT_EQ(in.proc->doc.rgColumn[44].dxaWidth, 99) << "column widths are not reset";
}

TEST(PropertyRecords, ACopyIsIndependentAndSizedToTheSource) {
  Instance in;
  PAP& source = in.story->pap;
  GiveTabs(source, {720, 1440, 2160}, in.proc.get());
  source.dxaLeft = 360;
  source.fTabsInit = 1;

  // A zeroed destination has no arrays and fTabsInit 0, so the capacities of 3 below can come only
  // from the copy.
  PAP copy{};
  pap_copy(&copy, &source, in.proc.get());
  EXPECT_EQ(copy.dxaLeft, 360);
  EXPECT_EQ(copy.fTabsInit, 0) << "the tab-list part keeps the destination's own values";
  ASSERT_EQ(copy.cTab, 3);
  EXPECT_EQ(copy.cTabAlloc, 3);
  EXPECT_EQ(copy.cTabDelAlloc, 3);
  EXPECT_NE(copy.rgdxaTab, source.rgdxaTab);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(copy.rgdxaTab[i], source.rgdxaTab[i]);
    EXPECT_EQ(copy.rgtbd[i], source.rgtbd[i]);
    EXPECT_EQ(copy.rgdxaDel[i], source.rgdxaDel[i]);
    EXPECT_EQ(copy.rgdxaClose[i], source.rgdxaClose[i]);
  }
  // Overwriting the source's 720 shows that the copy has storage of its own.
  source.rgdxaTab[0] = 1;
  EXPECT_EQ(copy.rgdxaTab[0], 720);

  // The fixture releases only the story's pap, so the copy's arrays must be released here.
  FreeStreamMemory(&copy, in.proc.get());
  EXPECT_EQ(copy.hTab, nullptr);
  FreeStreamMemory(&copy, in.proc.get());  // a second release frees nothing
}

}  // namespace
