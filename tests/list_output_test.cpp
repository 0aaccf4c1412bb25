// List numbering output: which list and level a paragraph takes, the restarts and replacement
// levels of its list override, and the counter of a paragraph with Word 6 numbering.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/char_stream.h"
#include "formatting_fixture.h"
#include "properties/para_output.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Put(Bytes& bytes, size_t at, uint32_t value, int width) {
  if (bytes.size() < at + width) bytes.resize(at + width);
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Lists 1 to 3 and two overrides: override 1 is of list 3, override 2 of list 1.
class Lists : public ::testing::Test {
 protected:
  FormattingInstance in;
  W97LvlInfo levels[4][kListLevels]{};
  W97LstEntry lists[4]{};
  W97LfoEntry overrides[3]{};

  Lists() {
    for (int n = 0; n < 4; ++n) lists[n].rgLvl = levels[n];
    in.doc.pLstTable = lists;
    in.doc.hLstTable = lists;
    in.doc.cLst = 3;
    overrides[1].iLst = 3;
    overrides[2].iLst = 1;
    in.doc.pLfoTable = overrides;
    in.doc.hLfoTable = overrides;
    in.doc.lfoMac = 2;
    levels[3][2].istd = 12;
  }

  std::string Send(int16_t ilfo, uint8_t ilvl, uint32_t mask = PapList) {
    in.story.ilfo = ilfo;
    in.story.ilvl = ilvl;
    in.story.fkpPapx.bxApplied = 7;
    in.story.papChangeMask = mask;
    SetParaAttributes(&in.pap, in.proc);
    damageSites = in.recorder.damageSites;
    return in.Sent();
  }
  std::vector<DamageSite> damageSites;  // those of the last Send
};

TEST_F(Lists, AParagraphTakesItsOverridesListAndItsLevel) {
  EXPECT_EQ(Send(1, 2), "SOSetAttribute(28,0,0x80000003,0)\nSOSetAttribute(93,10,2,1)\n");
  EXPECT_EQ(in.doc.lvlInfo.istd, 12);
  // The next paragraph's exception is applied again, even where it is the same.
  EXPECT_EQ(in.story.fkpPapx.bxApplied, kBxNone);

  // An override beyond the table is the last one; a list beyond it the last list.
  EXPECT_EQ(Send(9, 0), "SOSetAttribute(28,0,0x80000001,0)\nSOSetAttribute(93,10,0,1)\n");
  EXPECT_EQ(Send(-1, 0), "SOSetAttribute(28,0,0x80000001,0)\nSOSetAttribute(93,10,0,1)\n");
  overrides[2].iLst = 7;
  EXPECT_EQ(Send(2, 0), "SOSetAttribute(28,0,0x80000003,0)\nSOSetAttribute(93,10,0,1)\n");
  // A level of 9 is taken as the last of the nine.
  EXPECT_EQ(Send(1, 9), "SOSetAttribute(28,0,0x80000003,0)\nSOSetAttribute(93,10,8,1)\n");
}

TEST_F(Lists, ALevelAloneAndNoListSendOnlyWhatTheyName) {
  EXPECT_EQ(Send(2047, 4), "SOSetAttribute(93,10,4,0)\n");
  EXPECT_EQ(Send(0, 4), "");
  EXPECT_EQ(in.story.fkpPapx.bxApplied, kBxNone);
  // Before the list tables exist nothing is sent, and the exception is not marked.
  in.doc.pLfoTable = nullptr;
  in.doc.hLfoTable = nullptr;
  EXPECT_EQ(Send(1, 2), "");
  EXPECT_EQ(in.story.fkpPapx.bxApplied, 7);
}

TEST_F(Lists, LeavingEveryListTakesTheListsIndentsAway) {
  in.pap.dxaLeft = 720;
  in.pap.dxaLeft1 = -360;
  EXPECT_EQ(Send(0, 0, PapList | PapListRemoved),
            "SOSetAttribute(28,0,0x80000000,0)\n"
            "SOSetAttribute(93,10,0,0)\n"
            "SOSetAttribute(97,0,0,0)\n"
            "SOSetAttribute(97,2,2,0)\n");
  // An indent that the exception set itself goes out as set.
  in.pap.dxaLeft = 360;
  EXPECT_EQ(Send(0, 0, PapListRemoved | PapLeftIndent),
            "SOSetAttribute(28,0,0x80000000,0)\n"
            "SOSetAttribute(93,10,0,0)\n"
            "SOSetAttribute(97,0,0,360)\n"
            "SOSetAttribute(97,2,2,0)\n");
}

// Level overrides (LFOLVL) in the table stream: s32 iStartAt, a flags byte (level in bits 0-3,
// 0x10 restart, 0x20 a replacement level follows), three reserved bytes.
class LevelOverrides : public Lists {
 protected:
  static constexpr uint32_t kFirst = 16;
  static constexpr uint32_t kSecond = 32;
  static constexpr uint32_t kReplacement = 64;
  static constexpr int32_t kReaderPosition = 7;

  LevelOverrides() {
    in.GiveWorkBuffer();
    Bytes table(128, 0);
    Put(table, kFirst, 5, 4);
    Put(table, kFirst + 4, 0x10 | 2, 1);
    Put(table, kSecond, 1, 4);
    Put(table, kSecond + 4, 0x10 | 2, 1);
    // A replacement of level 2: an LVLF that starts at 3 in decimal, with no property lists and
    // nothing after the number, then the number text "<level 2>.".
    Put(table, kReplacement + 4, 0x20 | 2, 1);
    const uint32_t lvl = kReplacement + 8;
    Put(table, lvl, 3, 4);
    Put(table, lvl + 15, 2, 1);
    Put(table, lvl + 28, 2, 2);
    Put(table, lvl + 30, 2, 2);
    Put(table, lvl + 32, '.', 2);
    in.raw.SetTableStream(table);
    VwCharSeek(in.doc.hTableStream, kReaderPosition, CharSeekSet);
    overrides[1].rgfcLfoLvl[2] = kFirst;
    overrides[2].rgfcLfoLvl[2] = kSecond;
  }
};

TEST_F(LevelOverrides, ARestartGoesOutAtTheOverridesFirstParagraphAndAfterAnotherRestart) {
  EXPECT_EQ(Send(1, 2),
            "SOSetAttribute(28,0,0x80000003,0)\n"
            "SOSetAttribute(30,10,2,4)\n"
            "SOSetAttribute(93,10,2,1)\n");
  EXPECT_EQ(Send(1, 2), "SOSetAttribute(28,0,0x80000003,0)\nSOSetAttribute(93,10,2,1)\n");
  EXPECT_EQ(Send(2, 2),
            "SOSetAttribute(28,0,0x80000001,0)\n"
            "SOSetAttribute(30,10,2,0)\n"
            "SOSetAttribute(93,10,2,1)\n");
  EXPECT_EQ(Send(1, 2),
            "SOSetAttribute(28,0,0x80000003,0)\n"
            "SOSetAttribute(30,10,2,4)\n"
            "SOSetAttribute(93,10,2,1)\n");
  EXPECT_EQ(in.resume.fcLastRestart, kFirst);
  // The reader's place in the table stream is where it was.
  EXPECT_EQ(VwCharTell(in.doc.hTableStream), uint32_t{kReaderPosition});
}

TEST_F(LevelOverrides, AReplacementLevelIsSentAsACounterOfItsOwnAtEachParagraph) {
  overrides[1].rgfcLfoLvl[2] = kReplacement;
  const char* counter =
      "SOBeginTag(0xA0120000,0x50000%s02)\n"
      "SOSetCharSet(0x14B00000)\n"
      "SOSetAttribute(31,10,2,0)\n"
      "SOPutChar \".\"\n"
      "SOEndTag(0xA0120000,0x50000%s02)\n"
      "SODefineCounter(10,2) [80,3,1,1,0,0,0x50000%s02,0,10]\n"
      "SOSetCharSet(0x14B00000)\n";
  for (const char* n : {"0", "1"}) {
    char expected[512];
    snprintf(expected, sizeof expected, counter, n, n, n);
    EXPECT_EQ(Send(1, 2),
              std::string("SOSetAttribute(28,0,0x80000003,0)\n") + expected + "SOSetAttribute(93,10,2,1)\n");
  }
  EXPECT_EQ(in.resume.cLvlOverride, 2u);
  EXPECT_EQ(VwCharTell(in.doc.hTableStream), uint32_t{kReaderPosition});
}

TEST_F(LevelOverrides, AReplacementLevelThatNamesItsOwnOverrideIsSentOnce) {
  // The replacement's paragraph list puts its paragraph into override 1 again (sprmPIlfo 1):
  // while the level's formatting is sent, its override brings in no further replacement.
  Bytes table(128, 0);
  Put(table, kReplacement + 4, 0x20 | 2, 1);
  const uint32_t lvl = kReplacement + 8;
  Put(table, lvl, 3, 4);
  Put(table, lvl + 15, 2, 1);
  Put(table, lvl + 25, 4, 1);  // cbGrpprlPapx
  Put(table, lvl + 28, 0x460B, 2);
  Put(table, lvl + 30, 1, 2);
  Put(table, lvl + 32, 1, 2);
  Put(table, lvl + 34, 2, 2);
  in.raw.SetTableStream(table);
  overrides[1].rgfcLfoLvl[2] = kReplacement;
  const std::string sent = Send(1, 2);
  EXPECT_EQ(in.resume.cLvlOverride, 1u);
  size_t counters = 0;
  for (size_t at = sent.find("SODefineCounter"); at != std::string::npos; at = sent.find("SODefineCounter", at + 1)) {
    ++counters;
  }
  EXPECT_EQ(counters, 1u) << sent;
}

TEST_F(LevelOverrides, AnOverrideBeyondTheTableStreamIsDamage) {
  overrides[1].rgfcLfoLvl[2] = 4096;
  EXPECT_EQ(Send(1, 2), "SOSetAttribute(28,0,0x80000003,0)\nSOReportError(1)\nSOSetAttribute(93,10,2,1)\n");
  EXPECT_EQ(damageSites, std::vector<DamageSite>{DamageLfoLevel});
}

// Word 6 numbering: the paragraph's ANLD describes its number.
class Word6Numbering : public Lists {
 protected:
  Word6Numbering() {
    in.story.cpBuf = 100;
    in.story.ichRead = 5;
  }
};

TEST_F(Word6Numbering, ANumberedParagraphGetsACounterAtItsPlace) {
  ANLD& anld = in.pap.anld;
  anld.nfc = 0;
  anld.cxchTextBefore = 1;
  anld.cxchTextAfter = 1;
  anld.grfJcPrevHangSet = 1 | 0x08 | 0x10;  // centred, hanging, bold set
  anld.grfSetStrikeKulAttr = 0x02 | 0x08;   // underline set, bold
  anld.kulIco = 1 | 6 << 3;                 // single underline, red
  anld.ftc = 3;
  anld.hps = 24;
  anld.iStartAt = 2;
  anld.dxaIndent = 360;
  anld.dxaSpace = 120;
  anld.rgxch[0] = '(';
  anld.rgxch[1] = ')';
  in.pap.dxaLeft = 720;
  EXPECT_EQ(Send(1, 10, PapList | PapAnld),
            "SOBeginTag(0xA0120000,105)\n"
            "SOSetCharSet(0x14B00000)\n"
            "SOSetAttribute(119,3,2,0)\n"
            "SOSetAttribute(119,3,1,0)\n"
            "SOSetFontIndex(3)\n"
            "SOSetFontSize(24)\n"
            "SOSetTextColor(0,255)\n"
            "SOSetAttribute(12,3,0,0)\n"
            "SOSetAttribute(8,2,1,0)\n"
            "SOSetAttribute(8,4,1,0)\n"
            "SOPutChar \"(\"\n"
            "SOSetAttribute(31,10,1,0)\n"
            "SOPutChar \")\"\n"
            "SOEndTag(0xA0120000,0xFFFFFFFF)\n"
            "SODefineCounter(10,1) [80,2,1,1,0,360,105,120,10]\n"
            "SOSetAttribute(97,0,0,1080)\n"
            "SOSetAttribute(97,2,2,0xFFFFFE98)\n"
            "SOSetAttribute(93,10,1,1)\n");
  EXPECT_EQ(in.pap.dxaLeft, 1080);
  EXPECT_EQ(in.pap.dxaLeft1, -360);
  // Without its ANLD in the exception, such a paragraph sends nothing of its list.
  EXPECT_EQ(Send(1, 10), "");
}

TEST_F(Word6Numbering, ANumberTakesEachToggleThatItsRecordBothSetsAndGives) {
  // ANLD flag bytes: the first holds fSetBold 0x10, fSetItalic 0x20, fSetSmallCaps 0x40 and
  // fSetCaps 0x80; the second fSetStrike 0x01 and the values fBold 0x08, fItalic 0x10,
  // fSmallCaps 0x20, fCaps 0x40, fStrike 0x80.
  const struct {
    const char* what;
    uint8_t first;
    uint8_t second;
    const char* toggles;
  } cases[] = {
      {"italic", 0x20, 0x10, "SOSetAttribute(8,3,1,0)\n"},
      {"small capitals", 0x40, 0x20, "SOSetAttribute(8,6,1,0)\n"},
      {"capitals", 0x80, 0x40, "SOSetAttribute(8,9,1,0)\n"},
      {"strike-through, set in the second byte", 0x00, 0x01 | 0x80, "SOSetAttribute(8,12,1,0)\n"},
      {"all five", 0xF0, 0x01 | 0xF8,
       "SOSetAttribute(8,2,1,0)\nSOSetAttribute(8,3,1,0)\nSOSetAttribute(8,6,1,0)\nSOSetAttribute(8,9,1,0)\n"
       "SOSetAttribute(8,12,1,0)\n"},
      {"values without their set flags", 0x00, 0xF8, ""},
      {"set flags without their values", 0xF0, 0x01, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ANLD& anld = in.pap.anld;
    anld.ftc = static_cast<int16_t>(0x8000);  // no font
    anld.grfJcPrevHangSet = c.first;
    anld.grfSetStrikeKulAttr = c.second;
    const std::string sent = Send(1, 10, PapList | PapAnld);
    const size_t begin = sent.find("SOSetTextColor(1,0)\n") + std::string("SOSetTextColor(1,0)\n").size();
    EXPECT_EQ(sent.substr(begin, sent.find("SOSetAttribute(31,10,1,0)") - begin), c.toggles);
  }
}

TEST_F(Word6Numbering, ABulletIsTheCountersStartAndItsOnlyText) {
  ANLD& anld = in.pap.anld;
  anld.nfc = 0xFF;
  anld.cxchTextBefore = 1;
  anld.ftc = static_cast<int16_t>(0x8000);  // no font
  anld.rgxch[0] = 0xF0B7;
  EXPECT_EQ(Send(1, 11, PapList | PapAnld),
            "SOBeginTag(0xA0120000,105)\n"
            "SOSetCharSet(0x14B00000)\n"
            "SOSetTextColor(1,0)\n"
            "SOSetAttribute(31,10,1,0)\n"
            "SOEndTag(0xA0120000,0xFFFFFFFF)\n"
            "SODefineCounter(10,1) [80,61623,1,1,0,0,105,0,8]\n"  // starts at the bullet, 0xF0B7
            "SOSetAttribute(93,10,1,1)\n");
}

TEST_F(Word6Numbering, InsideADefinitionTheNumberingIsADefinitionOfItsOwn) {
  in.doc.curDefinition = 5;
  ANLD& anld = in.pap.anld;
  anld.nfc = 1;
  anld.ftc = static_cast<int16_t>(0x8000);
  anld.grfSetStrikeKulAttr = 0x02;  // underline set
  anld.kulIco = 2;                  // words only, automatic colour
  anld.cxchTextBefore = 40;         // more than the record holds: the 32 units it has
  for (uint16_t& unit : anld.rgxch) unit = 'x';
  const std::string sent = Send(1, 10, PapList | PapAnld);
  EXPECT_EQ(sent.substr(0, sent.find("SOSetCharSet")),
            "SOBeginTag(0xA008001C,0x90000005) [28,5,4,0,0,0xFFFFFFFF,0xFFFFFFFF]\n"
            "SOBeginTag(0xA0120000,5)\n");
  EXPECT_NE(sent.find("SOSetAttribute(8,13,1,0)\nSOSetAttribute(63,3,0,0)\n"
                      "SOPutChar \"" +
                      std::string(32, 'x') + "\"\nSOSetAttribute(31,10,1,0)\n"),
            std::string::npos);
  EXPECT_NE(sent.find("SODefineCounter(10,1) [80,0,1,1,0,0,5,0,0x10003]\n"
                      "SOEndTag(0xA008001C,0xFFFFFFFF)\n"
                      "SOSetAttribute(28,0,0x90000005,0)\n"),
            std::string::npos);
}

}  // namespace
