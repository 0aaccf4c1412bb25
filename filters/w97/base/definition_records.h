// The in-memory records of the style and list definitions that the formatting output consults
// while the text is read: the style index, and the list and list-override tables.
#pragma once

#include <cstdint>

#include "base/handle.h"
#include "w97filter/records.h"

// What curDefinition holds while a definition is sent: the style's istd (style 0 as
// kStyleZeroDefinition, so that 0 can mean no definition), or a list's id, its number |
// DefinitionListBit. A Word 6 paragraph-numbering group inside a definition takes that definition
// | DefinitionNumberingBits as its id.
inline constexpr uint32_t kStyleZeroDefinition = 0x40000000;
inline constexpr uint32_t kDefinitionStyleMask = 0xFFFF;  // the istd of a style's definition

// One entry of the style index, for each style slot of the stylesheet.
struct W97StdIndex {
  uint32_t ibStd;       // stylesheet offset of the style's length word; 0 for an empty slot
  uint16_t grfStyle;    // StyleNoteReference bits
  uint8_t fFrameStyle;  // the style defines a positioned frame
  uint8_t keeps;        // the style's fKeep and fKeepFollow, its bases' included (kStyleKeepShift)
  uint16_t wStiFlags;   // the style's first word; bit 15 once the style was sent
  uint16_t wSgcBase;    // the style's second word: kind and base style
};

// The two keeps of a style in one byte: fKeep and fKeepFollow, two bits each.
inline constexpr uint32_t kStyleKeepShift = 0;
inline constexpr uint32_t kStyleKeepFollowShift = 2;
inline constexpr uint8_t kStyleKeepBits = 0x3;

// Bits of grfStyle: the character styles of note references.
enum StyleNoteReference : uint16_t {
  StyleFootnoteReference = 0x2,
  StyleEndnoteReference = 0x4,
};

inline constexpr uint32_t kListLevels = 9;

// One level of a list: its style and the indent flags gathered while its properties were applied.
struct W97LvlInfo {
  uint16_t istd;
  uint8_t grfIndent;
  uint8_t spare;
};

// Bits of grfIndent: the level's paragraph list gave a left or a first-line indent.
enum LevelIndent : uint8_t {
  LevelLeftIndentGiven = 0x1,
  LevelFirstLineIndentGiven = 0x2,
};

// One list of the list table: entry n is list n, entry 0 the list that has no definition.
struct W97LstEntry {
  uint32_t lsid;
  W97Handle hLvl;
  W97LvlInfo* rgLvl;  // kListLevels entries
  uint8_t grfLst;
};

// A level override (LFOLVL) in the table stream: s32 iStartAt, a byte of the level and flags,
// three reserved bytes, then the replacement LVL when fFormatting is set.
inline constexpr uint8_t kLfolvlLevelMask = 0x0F;
inline constexpr uint8_t kLfolvlStartAt = 0x10;
inline constexpr uint8_t kLfolvlFormatting = 0x20;
inline constexpr uint32_t kCbLfolvlReserved = 3;

// One list override: entry k is override k, entry 0 holds none.
struct W97LfoEntry {
  uint16_t iLst;  // the list it overrides
  uint16_t clfolvl;
  uint32_t rgfcLfoLvl[kListLevels];  // table-stream position of each level's override; 0 none
};

// The styles whose bases are being sent, innermost last: at most this many nested bases.
inline constexpr uint32_t kStyleChainSlots = 12;
// The stylesheet's default fonts, in the order ascii, far-east, other, complex script.
inline constexpr uint32_t kStandardFonts = 4;

// The list level being read (an LVL): its numbering, and where its property lists and number text
// lie in the table stream, read when it is sent.
struct W97LvlCur {
  uint32_t iStartAt;
  uint8_t nfc;
  uint8_t grfLvl;  // LvlFlags
  uint8_t ixchFollow;
  int32_t dxaSpace;  // Word 6 levels only
  int32_t dxaIndent;
  uint8_t cbGrpprlChpx;
  uint8_t cbGrpprlPapx;
  uint32_t fcGrpprlPapx;  // the paragraph list, then the character list
  uint32_t fcXst;         // the number text's count
};

// Bits of grfLvl.
enum LvlFlags : uint8_t {
  LvlJustification = 0x03,
  LvlLegal = 0x04,  // every level's number in arabic digits
  LvlWord6 = 0x40,  // converted from Word 6 numbering
};
