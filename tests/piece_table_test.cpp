// The piece table: the range of pieces each story is given, the window of pieces a story reads
// from, and the text each buffer refill fetches. The piece tables are built here in the format's
// layout; "WordDocument" holds numbered bytes, so that the bytes a refill delivers show where in
// the file they were read.
#include "structure/piece_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/story.h"
#include "reader/story_text.h"
#include "structure_fixture.h"
#include "w97filter/callbacks.h"

namespace {

constexpr uint32_t kFcPlcPcd = 0x40;  // where the PlcPcd lies in the table stream
constexpr uint32_t kCompressed = 0x40000000;
constexpr uint32_t kDocumentBytes = 0x2000;

struct Piece {
  uint32_t cch;
  uint32_t rawFc;  // as in the PCD: bit 30 marks 8-bit text at (fc & 0x3FFFFFFF) / 2
  uint16_t prm = 0;
};

// The PlcPcd: CP[cPcd + 1], each piece starting where the one before it ends, then the PCDs.
std::vector<uint8_t> TableStreamWith(const std::vector<Piece>& pieces) {
  std::vector<uint8_t> bytes(kFcPlcPcd);
  uint32_t cp = 0;
  size_t at = kFcPlcPcd;
  PutU32(bytes, at, cp);
  for (const Piece& piece : pieces) {
    cp += piece.cch;
    PutU32(bytes, at += 4, cp);
  }
  at += 4;
  for (const Piece& piece : pieces) {
    PutU16(bytes, at, 0);
    PutU32(bytes, at + 2, piece.rawFc);
    PutU16(bytes, at + 6, piece.prm);
    at += 8;
  }
  return bytes;
}

uint8_t DocumentByte(uint32_t position) { return static_cast<uint8_t>(position % 251); }

std::vector<uint8_t> NumberedDocument(uint32_t size = kDocumentBytes) {
  std::vector<uint8_t> bytes(size);
  for (uint32_t i = 0; i < size; ++i) bytes[i] = DocumentByte(i);
  return bytes;
}

// The bytes the refill should have put into the buffer: the file's, from position on.
std::vector<uint8_t> FileBytes(uint32_t position, uint32_t count) {
  std::vector<uint8_t> bytes(count);
  for (uint32_t i = 0; i < count; ++i) bytes[i] = DocumentByte(position + i);
  return bytes;
}

std::vector<uint8_t> BufferBytes(const W97Story& story, uint32_t count) {
  return {story.rgchText, story.rgchText + count};
}

// A document of pieces on a raw instance, with the walk over its CPs that the section start keeps.
struct PieceDoc {
  StructureInstance s;
  PieceCpWalk walk;

  void UsePieces(const std::vector<Piece>& pieces, std::vector<uint8_t> document = NumberedDocument()) {
    s.SetTableStream(TableStreamWith(pieces));
    s.SetWordDocument(std::move(document));
    s.doc.fcPlcPcd = kFcPlcPcd;
    s.doc.cPcd = static_cast<uint32_t>(pieces.size());
  }

  W97Story& NewStory(W97Story** story, W97Handle* handle, uint32_t cpBase, uint32_t ccp) {
    AllocateMemory(handle, story, sizeof(W97Story), s.proc);
    (*story)->cpBase = cpBase;
    (*story)->cpLim = ccp;
    return **story;
  }
  W97Story& Main(uint32_t ccp) { return NewStory(&s.doc.pStoryMain, &s.doc.hStoryMain, 0, ccp); }
  W97Story& Footnotes(uint32_t cpBase, uint32_t ccp) {
    return NewStory(&s.doc.pStoryFtn, &s.doc.hStoryFtn, cpBase, ccp);
  }
  W97Story& Headers(uint32_t cpBase, uint32_t ccp) { return NewStory(&s.doc.pStoryHdr, &s.doc.hStoryHdr, cpBase, ccp); }

  // As the section start does for each story in CP order.
  void GivePieces(W97Story& story, uint32_t iPcdFirst) {
    story.iPcdFirst = FindLastPiece(iPcdFirst, &story, story.cpBase, story.cpLim, &walk, s.proc);
  }

  // As the reader does: the window at cpBuf, then a refill of the buffer from there.
  void ReadAt(W97Story& story, uint32_t cpBuf) {
    story.cpBuf = cpBuf;
    story.iPcdCur = 0;
    piece_handler(&story, s.proc);
    Refill(story);
  }
  void Refill(W97Story& story) {
    s.doc.pCurStory = &story;
    const uint32_t c = story.iPcdCur;
    piece_reader(story.rgCch[c] - (story.cpBuf - story.rgCp[c]), story.cpLim - story.cpBuf, s.proc);
  }
};

TEST(PieceTable, EachStoryIsGivenThePiecesItsCpsFallIn) {
  PieceDoc d;
  // Main text 0 to 120, footnotes 120 to 150, over pieces [0, 100) and [100, 151).
  d.UsePieces({{100, 0x600}, {51, 0x800}});
  W97Story& main = d.Main(120);
  W97Story& footnotes = d.Footnotes(120, 30);
  d.GivePieces(main, 0);
  d.GivePieces(footnotes, main.iPcdLast);
  EXPECT_EQ(main.iPcdFirst, 0u);
  EXPECT_EQ(main.iPcdLast, 1u);
  EXPECT_EQ(main.dcpFirstPiece, 0u);
  EXPECT_EQ(footnotes.iPcdFirst, 1u);
  EXPECT_EQ(footnotes.iPcdBase, 1u);
  EXPECT_EQ(footnotes.iPcdLast, 1u);
  EXPECT_EQ(footnotes.dcpFirstPiece, 20u);
}

// The section start leaves out a story whose table has no entries, though its text is there: the
// story after it must still start in the piece that holds its own first CP, not in the pieces of
// the story left out.
TEST(PieceTable, AStoryAfterOneLeftOutOfTheWalkStartsInItsOwnPiece) {
  PieceDoc d;
  // Main text 0 to 100, footnotes 100 to 130 (left out), headers 130 to 160, over pieces
  // [0, 100), [100, 120), [120, 140) and [140, 161).
  d.UsePieces({{100, 0x600}, {20, 0x800}, {20, 0x900}, {21, 0xA00}});
  W97Story& main = d.Main(100);
  d.GivePieces(main, 0);
  W97Story& headers = d.Headers(130, 30);
  d.GivePieces(headers, main.iPcdLast);
  EXPECT_EQ(headers.iPcdFirst, 2u);
  EXPECT_EQ(headers.iPcdBase, 2u);
  EXPECT_EQ(headers.iPcdLast, 3u);
  EXPECT_EQ(headers.dcpFirstPiece, 10u);
  // Its text is read from its own first CP: 10 characters into the third piece.
  d.ReadAt(headers, 0);
  EXPECT_EQ(headers.cchBuf, 10u);
  EXPECT_EQ(BufferBytes(headers, 20), FileBytes(0x900 + 20, 20));
}

TEST(PieceTable, TheWalkOverATableWhoseCpsNeverAdvanceEndsWithinThePieceCount) {
  PieceDoc d;
  // Five pieces whose CPs are all 0, in a stream of zeros far longer than the table.
  d.s.SetTableStream(std::vector<uint8_t>(0x4000));
  d.s.doc.fcPlcPcd = kFcPlcPcd;
  d.s.doc.cPcd = 5;
  W97Story& main = d.Main(10);
  d.GivePieces(main, 0);
  EXPECT_LE(main.iPcdLast, d.s.doc.cPcd);
  EXPECT_LE(VwCharTell(d.s.doc.hTableStream), kFcPlcPcd + 4 + 4 * (d.s.doc.cPcd + 1));
}

TEST(PieceTable, ASixteenBitPieceFillsTheBufferWith256Characters) {
  PieceDoc d;
  d.UsePieces({{300, 0x600}});
  W97Story& main = d.Main(300);
  d.GivePieces(main, 0);
  d.ReadAt(main, 0);
  EXPECT_EQ(main.fUnicode, 1);
  EXPECT_EQ(main.cchBuf, 256u);
  EXPECT_EQ(main.ichPieceEnd, 256u);
  EXPECT_EQ(BufferBytes(main, 512), FileBytes(0x600, 512));
  EXPECT_TRUE(d.s.errors.empty());
}

TEST(PieceTable, AnEightBitPieceIsReadOneBytePerCharacterAtHalfItsFc) {
  PieceDoc d;
  d.UsePieces({{40, 0x40000C00}});
  W97Story& main = d.Main(40);
  d.GivePieces(main, 0);
  d.ReadAt(main, 0);
  EXPECT_EQ(main.fUnicode, 0);
  EXPECT_EQ(main.cchBuf, 40u);
  EXPECT_EQ(BufferBytes(main, 40), FileBytes(0x600, 40));
}

TEST(PieceTable, AStoryThatStartsInsideAPieceSkipsThePiecesCharactersBeforeIt) {
  struct Case {
    uint32_t rawFc;
    uint32_t expectedFirstByte;
    uint32_t cbChar;
  };
  for (const Case c : {Case{0x600, 0x600 + 10, 2}, Case{kCompressed | 0xC00, 0x600 + 5, 1}}) {
    PieceDoc d;
    d.UsePieces({{100, 0x1000}, {50, c.rawFc}});
    W97Story& main = d.Main(105);  // footnotes start 5 CPs into the second piece
    W97Story& footnotes = d.Footnotes(105, 40);
    d.GivePieces(main, 0);
    d.GivePieces(footnotes, main.iPcdLast);
    ASSERT_EQ(footnotes.dcpFirstPiece, 5u);
    d.ReadAt(footnotes, 0);
    EXPECT_EQ(footnotes.rgCp[0], 0u) << c.rawFc;
    EXPECT_EQ(footnotes.rgCch[0], 45u) << c.rawFc;
    EXPECT_EQ(footnotes.cchBuf, 40u) << c.rawFc;
    EXPECT_EQ(BufferBytes(footnotes, 40 * c.cbChar), FileBytes(c.expectedFirstByte, 40 * c.cbChar)) << c.rawFc;
  }
}

TEST(PieceTable, TheTextAtAPiecesFirstCpBelongsToThatPiece) {
  PieceDoc d;
  d.UsePieces({{10, 0x600, 0x11}, {10, 0x800, 0x22}});
  W97Story& main = d.Main(20);
  d.GivePieces(main, 0);
  d.ReadAt(main, 10);
  EXPECT_EQ(main.iPcdCur, 1u);
  EXPECT_EQ(main.rgPrm[main.iPcdCur], 0x22);
  EXPECT_EQ(main.cchBuf, 10u);
  EXPECT_EQ(BufferBytes(main, 20), FileBytes(0x800, 20));
}

TEST(PieceTable, AStoryOfFortyPiecesIsReadThroughWindowsOfThirtyTwo) {
  PieceDoc d;
  std::vector<Piece> pieces;
  for (uint32_t i = 0; i < 40; ++i) pieces.push_back({10, 0x400 + 0x20 * i});
  d.UsePieces(pieces);
  W97Story& main = d.Main(400);
  d.GivePieces(main, 0);

  d.ReadAt(main, 0);
  EXPECT_EQ(main.iPcdBase, 0u);
  EXPECT_EQ(main.cPcdLoaded, 32u);
  EXPECT_EQ(main.rgCp[32], 320u);

  // The reader has reached the window's last piece and asks for the next window.
  main.iPcdCur = 31;
  main.cpBuf = 310;
  piece_handler(&main, d.s.proc);
  EXPECT_EQ(main.iPcdBase, 31u);
  EXPECT_EQ(main.cPcdLoaded, 9u);
  EXPECT_EQ(main.iPcdCur, 0u);
  EXPECT_EQ(main.rgCp[0], 310u);

  // A position beyond the first window moves the window on by itself.
  main.iPcdBase = 0;
  d.ReadAt(main, 355);
  EXPECT_EQ(main.iPcdBase, 31u);
  EXPECT_EQ(main.iPcdCur, 4u);
  EXPECT_EQ(BufferBytes(main, 10), FileBytes(0x400 + 0x20 * 35 + 10, 10));
}

TEST(PieceTable, OnlyPiecesThatFollowInTheFileInTheSameEncodingAreJoined) {
  PieceDoc d;
  d.UsePieces({
      {10, 0x600},
      {20, 0x614},       // follows the first
      {8, 0x3FFFFFF0},   // a gap before it
      {4, kCompressed},  // its raw fc follows, but it is 8-bit text
  });
  W97Story& main = d.Main(42);
  d.GivePieces(main, 0);
  d.ReadAt(main, 0);
  EXPECT_EQ(main.rgfContig[1], 1);
  EXPECT_EQ(main.rgfContig[2], 0);
  EXPECT_EQ(main.rgfContig[3], 0);
  EXPECT_EQ(main.ichPieceEnd, 10u);
  EXPECT_EQ(main.cchBuf, 30u);
  EXPECT_EQ(BufferBytes(main, 60), FileBytes(0x600, 60));
}

TEST(PieceTable, AFollowingPieceIsJoinedOnlyWhenAllOfItFits) {
  PieceDoc d;
  d.UsePieces({{250, 0x600}, {20, 0x600 + 500}});
  W97Story& main = d.Main(270);
  d.GivePieces(main, 0);
  d.ReadAt(main, 0);
  EXPECT_EQ(main.cchBuf, 250u);
}

TEST(PieceTable, AFillJoinsNoPieceOfTheWindowsLastSlotWhichStartsTheNextWindow) {
  PieceDoc d;
  std::vector<Piece> pieces;
  for (uint32_t i = 0; i < 40; ++i) pieces.push_back({9, 0x600 + 2 * 9 * i});  // 16-bit, one after the other
  d.UsePieces(pieces);
  W97Story& main = d.Main(360);
  d.GivePieces(main, 0);
  d.ReadAt(main, 28 * 9);
  EXPECT_EQ(main.iPcdBase, 0u);
  EXPECT_EQ(main.cchBuf, 3 * 9u) << "pieces 28 to 30";
}

// Each entry of a note or header story begins where the last one ended, and the story's window
// stands wherever the reading of that entry, or the rebuild of a read call that resumed since,
// left it. Which pieces a fill joins must not depend on that.
TEST(PieceTable, AnEntryIsReadThroughTheWindowThatStartsWithItsFirstPiece) {
  PieceDoc d;
  std::vector<Piece> pieces;
  for (uint32_t i = 0; i < 40; ++i) pieces.push_back({9, 0x600 + 2 * 9 * i});
  d.UsePieces(pieces);
  W97Story& main = d.Main(360);
  d.GivePieces(main, 0);
  d.s.doc.pCurStory = &main;
  for (const uint32_t iPcdBase : {0u, 20u, 28u}) {
    SCOPED_TRACE(iPcdBase);
    main.iPcdBase = iPcdBase;
    main.cpBuf = 28 * 9;
    FetchStoryText(d.s.proc);
    EXPECT_EQ(main.iPcdBase, 28u);
    EXPECT_EQ(main.iPcdCur, 0u);
    EXPECT_EQ(main.cchBuf, 11 * 9u) << "pieces 28 to 38; the story's last is not joined, as it ends the story";
    EXPECT_EQ(BufferBytes(main, 2 * 11 * 9), FileBytes(0x600 + 2 * 28 * 9, 2 * 11 * 9));
  }
}

TEST(PieceTable, AShortReadDeliversOnlyTheWholeCharactersRead) {
  PieceDoc d;
  // The piece claims 100 characters at 0x600; the file ends 51 bytes after it.
  d.UsePieces({{100, 0x600}}, NumberedDocument(0x600 + 51));
  W97Story& main = d.Main(100);
  d.GivePieces(main, 0);
  memset(main.rgchText, 'X', sizeof main.rgchText);
  d.ReadAt(main, 0);
  EXPECT_EQ(main.cchBuf, 25u);
  EXPECT_LE(main.ichPieceEnd, main.cchBuf);
  EXPECT_EQ(BufferBytes(main, 50), FileBytes(0x600, 50));
  EXPECT_EQ(d.s.errors, std::vector<uint32_t>{ErrorDamagedData});
  EXPECT_EQ(d.s.damageSites, std::vector<DamageSite>{DamageTextShort});
}

TEST(PieceTable, TextBeforeTheFirstTextByteIsReportedAndStillRead) {
  PieceDoc d;
  d.UsePieces({{10, 0x100}});
  d.s.doc.fcMin = 0x600;
  W97Story& main = d.Main(10);
  d.GivePieces(main, 0);
  d.ReadAt(main, 0);
  EXPECT_EQ(d.s.errors, std::vector<uint32_t>{ErrorDamagedData});
  EXPECT_EQ(d.s.damageSites, std::vector<DamageSite>{DamagePieceBeforeText});
  EXPECT_EQ(main.cchBuf, 10u);
  EXPECT_EQ(BufferBytes(main, 20), FileBytes(0x100, 20));
}

TEST(PieceTable, TextThatCannotBeReachedIsReportedAndNothingIsDelivered) {
  struct Case {
    std::string name;
    std::vector<Piece> pieces;
    uint32_t iPcdBase;  // the window's base as the reader left it
    DamageSite site;
  };
  const std::vector<Case> cases = {
      {"16-bit text beyond any seek", {{10, 0xBFFFFF00}}, 0, DamagePieceOutsideText},
      {"a base past the story's last piece", {{10, 0x600}, {10, 0x700}}, 3, DamagePastLastPiece},
  };
  for (const Case& c : cases) {
    PieceDoc d;
    d.UsePieces(c.pieces);
    W97Story& main = d.Main(10);
    d.GivePieces(main, 0);
    main.iPcdBase = c.iPcdBase;
    d.ReadAt(main, 0);
    EXPECT_EQ(main.cchBuf, 0u) << c.name;
    EXPECT_EQ(main.ichPieceEnd, 0u) << c.name;
    EXPECT_LE(main.iPcdCur, main.cPcdLoaded) << c.name;
    EXPECT_EQ(d.s.errors, std::vector<uint32_t>{ErrorDamagedData}) << c.name;
    EXPECT_EQ(d.s.damageSites, std::vector<DamageSite>{c.site}) << c.name;
  }
}

TEST(PieceTable, AStoryEndingWhereTheTableEndsLoadsNoPiecePastIt) {
  PieceDoc d;
  d.UsePieces({{100, 0x600}, {50, 0x800}});
  W97Story& main = d.Main(150);
  d.GivePieces(main, 0);
  d.ReadAt(main, 149);
  EXPECT_EQ(main.cPcdLoaded, 2u);
  EXPECT_EQ(main.iPcdCur, 1u);
  EXPECT_EQ(main.cchBuf, 1u);
}

}  // namespace
