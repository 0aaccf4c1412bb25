// The windows onto the position tables (PLCs), loaded from table bytes built here. A PLC of n
// entries is u32 CP[n + 1] followed by n data items; a window holds at most ten entries and, near
// the table's end, the closing CP as one more. Expected values are the table's own.
#include "structure/plc_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "support/bytes.h"
#include "support/raw_instance.h"

namespace {

// Tables lie after other bytes of the table stream, so that a loader that ignores fcPlc fails.
constexpr uint32_t kFcTable = 0x30;
// What no loader writes: the slots a load leaves alone keep it.
constexpr uint32_t kUntouched = 0xA5A5A5A5;

Bytes TableStream() { return Bytes{}.fill(kFcTable, 0xEE); }

template <typename T, size_t N>
void Poison(T (&slots)[N]) {
  std::fill(std::begin(slots), std::end(slots), static_cast<T>(kUntouched));
}

// The values a window array holds: the first `loaded` slots, then a check that the rest were
// left alone.
template <typename T, size_t N>
std::vector<uint32_t> Loaded(const T (&slots)[N]) {
  std::vector<uint32_t> values;
  for (const T& slot : slots) {
    if (slot == static_cast<T>(kUntouched)) break;
    values.push_back(static_cast<uint32_t>(slot));
  }
  for (size_t i = values.size(); i < N; ++i) EXPECT_EQ(slots[i], static_cast<T>(kUntouched)) << "slot " << i;
  return values;
}

template <typename T, size_t N>
std::vector<uint32_t> Prefix(const T (&slots)[N], size_t count) {
  return std::vector<uint32_t>(std::begin(slots), std::begin(slots) + count);
}

// A window over the table at kFcTable, its consumer at iBase + iCur.
template <typename T>
T WindowOver(uint32_t cEntries, uint32_t iBase, uint32_t iCur) {
  T w{};
  w.iCur = iCur;
  w.cEntries = cEntries;
  w.iBase = iBase;
  w.fcPlc = kFcTable;
  return w;
}

W97SubdocWindow TextWindow(uint32_t cEntries, uint32_t iBase, uint32_t iCur, uint16_t grfRef) {
  W97SubdocWindow w{};
  w.iCur = iCur;
  w.cEntries = cEntries;
  w.iBase = iBase;
  w.grfRef = grfRef;
  w.fcTxt = kFcTable;
  return w;
}

std::vector<uint32_t> Range(uint32_t first, uint32_t count, uint32_t step = 1) {
  std::vector<uint32_t> values;
  for (uint32_t k = 0; k < count; ++k) values.push_back(first + step * k);
  return values;
}

// ---- Bookmarks ----

TEST(BookmarkWindow, LoadsTenCpsAtATimeAndTheClosingCpAtTheEnd) {
  RawInstance raw;
  Bytes table = TableStream();
  for (uint32_t i = 0; i <= 25; ++i) table.u32(100 + i);  // CP[i] = 100 + i
  raw.SetTableStream(table.data());

  struct Case {
    uint32_t cEntries, iBase, iCur;
    uint32_t baseAfter;
    std::vector<uint32_t> cps;
  };
  const Case cases[] = {
      {3, 0, 0, 0, {100, 101, 102, 103}},  // three entries and the closing CP
      {25, 0, 0, 0, Range(100, 10)},
      {25, 0, 10, 10, Range(110, 10)},
      {25, 10, 10, 20, Range(120, 6)},  // entries 20 to 24 and the closing CP
      {25, 16, 0, 16, Range(116, 10)},  // exactly ten left with the closing CP
      {25, 20, 10, 30, {}},             // past the closing CP: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cEntries " << c.cEntries << " iBase " << c.iBase << " iCur " << c.iCur);
    W97BkmkWindow w = WindowOver<W97BkmkWindow>(c.cEntries, c.iBase, c.iCur);
    Poison(w.rgCp);
    bmk_handler(&w, raw.proc);
    EXPECT_EQ(w.iBase, c.baseAfter);
    EXPECT_EQ(w.iCur, 0u);
    EXPECT_EQ(Loaded(w.rgCp), c.cps);
  }

  W97BkmkWindow frameCopy = WindowOver<W97BkmkWindow>(25, 0, kWindowEntries);
  Poison(frameCopy.rgCp);
  bmk2_handler(&frameCopy, raw.proc);
  EXPECT_EQ(Loaded(frameCopy.rgCp), Range(110, 10));
}

// ---- Fields ----

constexpr uint16_t Fld(uint8_t ch, uint8_t flt) { return static_cast<uint16_t>(ch | flt << 8); }

TEST(FieldWindow, PassesOverFieldCharactersBeforeThePosition) {
  RawInstance raw;
  // Four field characters at CPs 2, 5, 9 and 14: a field begin, separator, end, and a begin.
  const uint16_t flds[] = {Fld(19, 37), Fld(20, 0), Fld(21, 0x40), Fld(19, 88)};
  Bytes table = TableStream();
  for (uint32_t cp : {2, 5, 9, 14, 20}) table.u32(cp);
  for (uint16_t fld : flds) table.u16(fld);
  raw.SetTableStream(table.data());

  struct Case {
    uint32_t iBase, iCur, cp;
    uint32_t baseAfter;
    std::vector<uint32_t> cpsPlusOne;
  };
  const Case cases[] = {
      {0, 0, 0, 0, {3, 6, 10, 15, 21}}, {0, 0, 6, 1, {6, 10, 15, 21}},  // CP 5 + 1 is the position itself: kept
      {0, 0, 7, 2, {10, 15, 21}},       {0, 0, 100, 4, {21}},           // every entry passed: only the closing CP
      {1, 2, 0, 3, {15, 21}},  // the consumer's progress counts before the skip
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "iBase " << c.iBase << " iCur " << c.iCur << " cp " << c.cp);
    W97FldWindow w = WindowOver<W97FldWindow>(4, c.iBase, c.iCur);
    Poison(w.rgCp);
    Poison(w.rgFld);
    fld_handler(&w, c.cp, raw.proc);
    EXPECT_EQ(w.iBase, c.baseAfter);
    EXPECT_EQ(w.iCur, 0u);
    EXPECT_EQ(Loaded(w.rgCp), c.cpsPlusOne);
    for (uint32_t k = 0; k + c.baseAfter < 4; ++k) EXPECT_EQ(w.rgFld[k], flds[c.baseAfter + k]) << k;
  }
}

TEST(FieldWindow, IndexesOfA72000EntryTableDoNotWrap) {
  constexpr uint32_t kFields = 72000;
  RawInstance raw;
  Bytes table = TableStream();
  for (uint32_t i = 0; i <= kFields; ++i) table.u32(3 * i);  // CP[i] = 3i
  for (uint32_t i = 0; i < kFields; ++i) table.u16(static_cast<uint16_t>(i * 7));
  raw.SetTableStream(table.data());
  W97FldWindow w = WindowOver<W97FldWindow>(kFields, 0, 0);

  // Every field character before CP 210,000 lies before the position.
  fld_handler(&w, 3 * 70000 + 1, raw.proc);
  EXPECT_EQ(w.iBase, 70000u);
  EXPECT_EQ(w.rgCp[0], 3 * 70000u + 1);
  EXPECT_EQ(w.rgFld[0], static_cast<uint16_t>(70000 * 7));

  w.iCur = kWindowEntries;
  fld_handler(&w, 3 * 70000 + 1, raw.proc);
  EXPECT_EQ(w.iBase, 70010u);
  EXPECT_EQ(w.rgCp[9], 3 * 70019u + 1);

  // Six left: entries 71,995 to 71,999 and the closing CP.
  w.iBase = 71995;
  w.iCur = 0;
  Poison(w.rgCp);
  fld_handler(&w, 0, raw.proc);
  EXPECT_EQ(Loaded(w.rgCp), Range(3 * 71995 + 1, 6, 3));
}

TEST(FieldWindow, ATableCutShortStopsTheSkipAtItsEnd) {
  RawInstance raw;
  Bytes table = TableStream();
  for (uint32_t i = 0; i <= 10; ++i) table.u32(i);
  raw.SetTableStream(table.data());
  // A count that the table stream cannot hold: past its end every CP reads as 0xFFFFFFFF, which
  // lies after every position, so the skip ends there instead of running through the count.
  W97FldWindow w = WindowOver<W97FldWindow>(700000000, 0, 0);
  fld_handler(&w, 1000000, raw.proc);
  EXPECT_EQ(w.iBase, 11u);
  // Such an entry is a field limit that the reader never reaches, not one at CP 0.
  EXPECT_EQ(w.rgCp[0], UINT32_MAX);
}

// The text boxes of a story start its field window over at entry 0, each at its own position,
// and the loader must find what a skip from there finds: the first entry from the consumer's on
// whose CP + 1 is not below the position. Boxes come in order, out of it, at one position twice
// and past the table's end; the table is out of order in its middle, as a damaged one may be.
TEST(FieldWindow, AWindowStartedOverAtEachBoxFindsTheFirstFieldNotBeforeIt) {
  const std::vector<uint32_t> cps = {2, 5, 40, 9, 14, 30, 31, 50, 60, 61, 62, 63, 70, 80};  // and the closing CP
  const auto cEntries = static_cast<uint32_t>(cps.size() - 1);
  const auto firstNotBelow = [&](uint32_t from, uint32_t cp) {
    uint32_t i = from;
    while (i < cEntries && cps[i] + 1 < cp) ++i;
    return i;
  };
  RawInstance raw;
  Bytes table = TableStream();
  for (uint32_t cp : cps) table.u32(cp);
  for (uint32_t i = 0; i < cEntries; ++i) table.u16(Fld(19, static_cast<uint8_t>(i)));
  raw.SetTableStream(table.data());

  struct Box {
    uint32_t iFrom;  // 0 for a box; else where a consumer stands
    uint32_t cp;
  };
  // 35 after 45: the entry at CP 40 was passed on the way, and lies after the box.
  const Box boxes[] = {{0, 6}, {0, 15}, {0, 10}, {0, 32},  {0, 45}, {0, 35}, {2, 50},
                       {0, 3}, {0, 55}, {9, 58}, {0, 100}, {0, 0},  {0, 61}};
  W97FldWindow w = WindowOver<W97FldWindow>(cEntries, 0, 0);
  for (const Box& box : boxes) {
    SCOPED_TRACE(testing::Message() << "from " << box.iFrom << " to " << box.cp);
    w.iBase = box.iFrom;
    w.iCur = 0;
    Poison(w.rgCp);
    fld_handler(&w, box.cp, raw.proc);
    const uint32_t first = firstNotBelow(box.iFrom, box.cp);
    EXPECT_EQ(w.iBase, first);
    std::vector<uint32_t> expected;
    for (uint32_t i = first; i < cps.size() && expected.size() < kWindowEntries; ++i) expected.push_back(cps[i] + 1);
    EXPECT_EQ(Loaded(w.rgCp), expected);
    if (first < cEntries) {
      EXPECT_EQ(w.rgFld[0], Fld(19, static_cast<uint8_t>(first)));
    }
  }
}

TEST(FieldWindow, FldsThatTheTableStreamCutsOffReadAsAllOnes) {
  // Four entries whose FLDs the stream ends inside: the third keeps its first byte, as the end of
  // data gives every byte after it as 0xFF.
  RawInstance raw;
  Bytes table = TableStream();
  for (uint32_t cp : {2, 5, 9, 14, 20}) table.u32(cp);
  table.u16(Fld(19, 37));
  table.u16(Fld(20, 0));
  table.fill(1, 21);
  raw.SetTableStream(table.data());
  W97FldWindow w = WindowOver<W97FldWindow>(4, 0, 0);
  Poison(w.rgFld);
  fld_handler(&w, 0, raw.proc);
  EXPECT_EQ(w.rgFld[0], Fld(19, 37));
  EXPECT_EQ(w.rgFld[1], Fld(20, 0));
  EXPECT_EQ(w.rgFld[2], Fld(21, 0xFF));
  EXPECT_EQ(w.rgFld[3], 0xFFFF);
}

// ---- Drawn-object anchors ----

struct Fspa {
  uint32_t spid;
  int32_t xaLeft, yaTop, xaRight, yaBottom;
  uint16_t grf;
  uint32_t cTxbx;
};

TEST(AnchorWindow, LoadsEachAnchorsShapeAndPassesOverEarlierAnchors) {
  RawInstance raw;
  const Fspa fspas[] = {{1025, -100, 200, 1500, 2200, 0x4000, 7}, {1026, 10, 20, 30, 40, 0x0001, 0}};
  Bytes table = TableStream();
  for (uint32_t cp : {4, 6, 30}) table.u32(cp);
  for (const Fspa& f : fspas) {
    table.u32(f.spid).u32(static_cast<uint32_t>(f.xaLeft)).u32(static_cast<uint32_t>(f.yaTop));
    table.u32(static_cast<uint32_t>(f.xaRight)).u32(static_cast<uint32_t>(f.yaBottom)).u16(f.grf).u32(f.cTxbx);
  }
  raw.SetTableStream(table.data());

  struct Case {
    uint32_t cp;
    uint32_t baseAfter;
    std::vector<uint32_t> cps;
  };
  // The anchor at CP 6 lies one character before position 7: its CP + 1 is not below it.
  const Case cases[] = {{0, 0, {4, 6, 30}}, {7, 1, {6, 30}}, {8, 2, {30}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cp " << c.cp);
    W97SpaWindow w = WindowOver<W97SpaWindow>(2, 0, 0);
    Poison(w.rgCp);
    spa_handler(&w, c.cp, raw.proc);
    EXPECT_EQ(w.iBase, c.baseAfter);
    EXPECT_EQ(Loaded(w.rgCp), c.cps);
    for (uint32_t k = 0; k + c.baseAfter < 2; ++k) {
      const Fspa& f = fspas[c.baseAfter + k];
      EXPECT_EQ(w.rgSpid[k], f.spid);
      EXPECT_EQ(w.rgXaLeft[k], f.xaLeft);
      EXPECT_EQ(w.rgYaTop[k], f.yaTop);
      EXPECT_EQ(w.rgXaRight[k], f.xaRight);
      EXPECT_EQ(w.rgYaBottom[k], f.yaBottom);
      EXPECT_EQ(w.rgGrf[k], f.grf);
    }
  }
}

TEST(AnchorWindow, AnAnchorThatTheTableStreamCutsOffReadsAllOnesPastTheEnd) {
  // The stream ends two bytes into yaTop: the end of data gives every byte after it as 0xFF.
  RawInstance raw;
  Bytes table = TableStream();
  for (uint32_t cp : {4, 30}) table.u32(cp);
  table.u32(1025).u32(static_cast<uint32_t>(-100)).u16(0x1234);
  raw.SetTableStream(table.data());
  W97SpaWindow w = WindowOver<W97SpaWindow>(1, 0, 0);
  spa_handler(&w, 0, raw.proc);
  EXPECT_EQ(w.rgSpid[0], 1025u);
  EXPECT_EQ(w.rgXaLeft[0], -100);
  EXPECT_EQ(static_cast<uint32_t>(w.rgYaTop[0]), 0xFFFF1234u);
  EXPECT_EQ(w.rgXaRight[0], -1);
  EXPECT_EQ(w.rgYaBottom[0], -1);
  EXPECT_EQ(w.rgGrf[0], 0xFFFF);
}

// ---- Notes, annotations and headers ----

class NoteWindow : public testing::Test {
 protected:
  // Three notes referenced at CPs 10, 40 and 70, with FRDs 1, 0, 1; their texts start at CPs 0,
  // 5 and 12 of the note story. The text table ends with CPs 20 and 22: a window that reaches the
  // closing entry reads one CP past it.
  void SetUp() override {
    Bytes table = TableStream();
    for (uint32_t cp : {10, 40, 70, 100}) table.u32(cp);
    for (uint16_t frd : {uint16_t{1}, uint16_t{0}, uint16_t{1}}) table.u16(frd);
    fcTxt_ = table.position();
    for (uint32_t cp : {0, 5, 12, 20, 22}) table.u32(cp);
    raw_.SetTableStream(table.data());
  }

  W97SubdocWindow NoteWindowFor(uint16_t grfRef, uint32_t cEntries = 3) {
    W97SubdocWindow w = TextWindow(cEntries, 0, 7, grfRef);
    Poison(w.rgRefData);
    Poison(w.rgRef);
    Poison(w.rgCp);
    Poison(w.rgLen);
    w.fcRef = kFcTable;
    w.fcTxt = fcTxt_;
    return w;
  }

  RawInstance raw_;
  uint32_t fcTxt_ = 0;
};

TEST_F(NoteWindow, LoadsWhatEachKindOfNoteKeeps) {
  struct Case {
    const char* kind;
    uint16_t grfRef;
    uint32_t first;
    std::vector<uint32_t> refs, frds, lengths;
  };
  // The text lengths end with the CP that closes the loaded range.
  const Case cases[] = {
      {"footnotes", RefCpsAndFrd, 0, {10, 40, 70, 100}, {1, 0, 1, 0}, {5, 7, 8, 2, 22}},
      {"footnotes from the third", RefCpsAndFrd, 2, {70, 100}, {1, 0}, {8, 2, 22}},
      {"annotations", RefCps, 0, {10, 40, 70, 100}, {}, {5, 7, 8, 2, 22}},
      {"headers", RefNone, 0, {}, {}, {5, 7, 8, 2, 22}},
      {"past the closing CP", RefCpsAndFrd, 4, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    W97SubdocWindow w = NoteWindowFor(c.grfRef);
    subdoc_handler(&w, c.first, w.cEntries, raw_.proc);
    EXPECT_EQ(w.iCur, 0u);
    EXPECT_EQ(Loaded(w.rgRef), c.refs);
    // FRD 3 lies past the table, where the text table's first CP (0) follows.
    EXPECT_EQ(Loaded(w.rgRefData), c.frds);
    EXPECT_EQ(Loaded(w.rgLen), c.lengths);
  }
}

TEST_F(NoteWindow, AWindowStoresElevenValuesAtMostWhateverTheCount) {
  W97SubdocWindow w = NoteWindowFor(RefCpsAndFrd, UINT32_MAX);
  const W97SubdocWindow before = w;
  // count - first + 1 would wrap to 0 in 32 bits: the window loads ten notes all the same.
  subdoc_handler(&w, 0, UINT32_MAX, raw_.proc);
  EXPECT_EQ(Loaded(w.rgRef).size(), kWindowEntries);
  EXPECT_EQ(Loaded(w.rgLen).size(), kWindowSlots);
  // The fields after the arrays are untouched.
  EXPECT_EQ(w.fcRef, before.fcRef);
  EXPECT_EQ(w.lcbRef, before.lcbRef);
  EXPECT_EQ(w.fcTxt, before.fcTxt);
}

TEST(NoteWindowDamage, ANoteThatEndsBeforeItStartsHoldsNoText) {
  RawInstance raw;
  Bytes table = TableStream();
  for (uint32_t cp : {0, 9, 4, 12}) table.u32(cp);
  raw.SetTableStream(table.data());
  W97SubdocWindow w = TextWindow(2, 0, 0, RefNone);
  subdoc_handler(&w, 0, 2, raw.proc);
  // The second note's text would end 5 CPs before it starts.
  EXPECT_EQ(Prefix(w.rgLen, 4), (std::vector<uint32_t>{9, 0, 8, 12}));
}

// ---- Text boxes ----

TEST(TextBoxWindow, LoadsStartsLengthsAndShapeIdsAndStartsOverPastTheEnd) {
  RawInstance raw;
  Bytes table = TableStream();
  for (uint32_t cp : {0, 5, 9}) table.u32(cp);
  // The shape id lies 14 bytes into each FTXBXS; the bytes around it are noise to the reader.
  for (uint32_t lid : {0x401u, 0x402u}) table.fill(14, 0x77).u32(lid).fill(4, 0x66);
  raw.SetTableStream(table.data());

  // What each load must hold in its first slots; the slots after the closing CP are not the
  // table's and are not checked.
  struct Case {
    uint32_t iBase, iCur;
    uint32_t baseAfter;
    std::vector<uint32_t> cps, lengths, lids;
  };
  const Case cases[] = {
      {0, 0, 0, {0, 5, 9}, {5, 4}, {0x401, 0x402}},
      {0, 2, 2, {9}, {}, {}},                        // only the closing CP is left
      {0, 3, 0, {0, 5, 9}, {5, 4}, {0x401, 0x402}},  // past it: from entry 0 again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "iBase " << c.iBase << " iCur " << c.iCur);
    W97SubdocWindow w = TextWindow(2, c.iBase, c.iCur, RefNone);
    txbx_handler(&w, raw.proc);
    EXPECT_EQ(w.iBase, c.baseAfter);
    EXPECT_EQ(w.iCur, 0u);
    EXPECT_EQ(Prefix(w.rgCp, c.cps.size()), c.cps);
    EXPECT_EQ(Prefix(w.rgLen, c.lengths.size()), c.lengths);
    EXPECT_EQ(Prefix(w.rgRef, c.lids.size()), c.lids);
  }
}

}  // namespace
