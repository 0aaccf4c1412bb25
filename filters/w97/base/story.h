// The record of one story: main text, footnotes, headers and footers, macros, annotations,
// endnotes, and the text boxes of the main and header stories. It holds the story's piece window
// and text buffer, its windows onto the position tables, its formatting-page caches, the current
// character, paragraph and row properties with their change masks, and the reader's state.
#pragma once

#include <cstdint>

#include "base/fkp_records.h"
#include "base/handle.h"
#include "base/pic_info.h"
#include "base/property_records.h"
#include "base/windows.h"
#include "w97filter/records.h"

inline constexpr uint32_t kPieceWindow = 32;
inline constexpr uint32_t kTextBufferChars = 256;
// A character of 16-bit text; 8-bit (compressed) text has one byte a character.
inline constexpr uint32_t kBytesPerWideChar = 2;
// A field's instruction is kept up to this many units: enough for a link target of 2,083 units,
// the longest address that browsers take, with the keyword, quotes and switches around it. A
// longer instruction is cut, and fFldInstrCut says so: what it names is then not whole.
inline constexpr uint32_t kFieldInstructionUnits = 2560;

// The levels at which stories nest: the main text; a note, annotation, header or footer entry,
// or a text box of the main text, each entered from the main text; a text box of the headers,
// entered from a header. The stories of one level are never read at once: one entry ends before
// another of its level begins, and its fields end with it. So they share one instruction
// collector, which each entry leaves empty.
enum StoryLevel : uint32_t {
  LevelMain,
  LevelEntered,
  LevelHeaderTextBox,
  kStoryLevels,
};

// The kinds of the reading limit in grfLimit: what changes at the nearest position at which the
// reader stops (a piece or buffer end has no bit). The limit handling adds the last two as it
// loads a new run or paragraph, and the formatting-change driver reads them.
enum LimitKind : uint16_t {
  LimitRun = 0x0001,
  LimitParagraph = 0x0002,
  LimitSection = 0x0004,
  LimitAnnotationRef = 0x0008,
  LimitEndnoteRef = 0x0010,
  LimitFootnoteRef = 0x0020,
  LimitDrawnObject = 0x0040,
  LimitBookmarkStart = 0x0080,
  LimitBookmarkEnd = 0x0100,
  LimitField = 0x0400,
  ApplyRun = 0x1000,
  ApplyParagraph = 0x2000,
};
// The limits at which the reading enters a note or an annotation.
inline constexpr uint16_t kNoteReferenceLimits = LimitAnnotationRef | LimitEndnoteRef | LimitFootnoteRef;

// The field of fcFldData that holds no position.
inline constexpr uint32_t kNoFieldData = 0xFFFFFFFF;

struct W97Story {
  uint32_t spidTxbx;
  uint32_t fcPibName;
  uint32_t storyKind;
  W97SubdocWindow txbxWindow;
  W97Story* pTxbxStory;
  W97Handle hTxbxStory;
  W97Story* pParentStory;
  uint32_t ccpText;
  W97BkmkWindow bkfWindow;
  W97BkmkWindow bklWindow;
  W97FldWindow fldWindow;
  uint32_t fcFldData;
  W97SpaWindow spaWindow;
  uint32_t fcBkmkNameSave;
  uint8_t fUnicode;
  uint16_t ichRead;
  uint8_t fHyperlinkOpen;
  uint32_t cBkmkDepthLink;
  uint8_t fLinkOpen;
  uint8_t fTableOpen;
  uint16_t fEnteredSubdoc;
  uint16_t fCloseTableAtEnd;
  uint16_t fTableDeferred;
  uint16_t fStyleDefinition;
  uint16_t fFrameDeferred;
  // Piece indexes are absolute unless named window indexes; none may wrap on a large table.
  uint32_t iPcdCur;  // window index of the piece holding the current text
  uint32_t iPcdFirst;
  uint32_t iPcdBase;  // absolute index of window entry 0
  uint32_t iPcdLast;
  uint32_t cPcdLoaded;  // pieces the window holds, at most kPieceWindow
  uint32_t rgFc[kPieceWindow + 1];
  uint32_t rgCch[kPieceWindow + 1];
  uint32_t rgCp[kPieceWindow + 1];
  uint16_t rgPrm[kPieceWindow + 1];
  uint8_t rgfContig[kPieceWindow + 1];
  uint8_t rgchText[2 * kTextBufferChars];
  uint16_t prmCur;
  uint16_t prmPrev;
  W97FkpCache fkpChpx;
  W97FkpCache fkpPapx;
  // The story's own windows onto the character and paragraph bin tables: the reader moves from
  // one story to another at every note, and each finds its bins still there (fkp.cpp).
  W97BteWindow bteChpx;
  W97BteWindow btePapx;
  CHP chp;
  PAP pap;
  uint8_t ilvl;
  int16_t ilfo;
  uint16_t wListSpare;
  uint32_t lListSpare;
  TAP tap;
  uint32_t ichPieceEnd;
  uint32_t cchBuf;
  uint32_t cpBuf;
  uint32_t cpLim;
  uint32_t cpBase;
  uint32_t dcpFirstPiece;
  uint16_t grfLimit;  // LimitKind bits
  uint32_t chpChangeMask;
  uint32_t chpChangeMask2;
  uint32_t chpChangeMaskDeferred;
  uint32_t papChangeMask;
  uint32_t papChangeMaskDeferred;
  uint32_t papChangeMask2;
  uint32_t papChangeMask2Deferred;
  uint32_t picLocSpec;  // PIC position in "Data" + 1; 0 none
  uint32_t picLocOle;   // object id + 1; 0 none
  W97PicInfo pic;
  uint16_t cchFldInstr;
  uint8_t fltCur;
  uint8_t fFldInstrCut;         // the instruction ran past rgchFldInstr
  uint8_t grfFldEnclosing;      // CHP.grfFld's collection bits when the current field began
  uint32_t cFieldsOpenAtEntry;  // fields open (on the field-type stack) when the entry began
  uint16_t* rgchFldInstr;       // its level's collector: kFieldInstructionUnits + 1 units, host order, 0 after the last
  uint32_t cpDateField;
  uint16_t fDelRevRun;
  int16_t dxaAbsDeferred;
  int16_t dyaAbsDeferred;
  uint16_t dxaWidthDeferred;
  SOFrameDesc deferredFrame;
  uint16_t fBkmkDeferred;
  uint16_t fNoTableEvents;
  uint16_t fTableInTxbx;
};

// The width of the characters in the story's text buffer: that of the piece they were read from.
constexpr uint32_t BufferBytesPerChar(const W97Story& story) { return story.fUnicode != 0 ? kBytesPerWideChar : 1; }
