// The in-memory property records that property lists are applied to: the character run (CHP),
// the paragraph (PAP), the table row (TAP) with its cells (TC) and the section (W97Sep), with the
// change-mask bits that tell the emitters which properties a list touched since they last sent.
// Formatting goes to the host as differences: the records are not reset between runs, each
// property list overwrites the fields it names and sets their bits, and an emitter sends exactly
// the flagged properties and then clears the mask.
#pragma once

#include <cstdint>

#include "base/handle.h"
#include "w97filter/records.h"

// Toggle bytes of the character properties: 0 off, 1 on, and two values relative to the style.
enum W97Toggle : uint8_t {
  ToggleByteOff = 0,
  ToggleByteOn = 1,
  ToggleByteAsStyle = 0x80,
  ToggleByteNotStyle = 0x81,
};
// A 16-bit numeric field that holds this takes the style's value.
inline constexpr uint16_t kValueAsInStyle = 0x7FFF;

struct CHP {
  uint32_t charset;
  uint16_t istd;
  uint16_t lid;
  uint16_t lidFE;
  uint8_t idctHint;
  uint16_t ftc;
  uint16_t ftcAscii;
  uint16_t ftcFE;
  uint16_t ftcOther;
  uint16_t ftcBi;
  uint16_t hps;
  int16_t hpsBi;
  int16_t hpsPos;
  int16_t hpsKern;
  int16_t dxaSpace;
  uint16_t ico;
  uint16_t icoBi;
  uint32_t cv;
  uint8_t icoHighlight;
  uint16_t iss;
  uint16_t kul;
  uint8_t fObj;
  uint8_t fOle2;
  uint8_t fData;
  uint8_t fBold;
  uint8_t fBoldBi;
  uint8_t fCaps;
  uint8_t fRMark;
  uint8_t fItalic;
  uint8_t fItalicBi;
  uint8_t fVanish;
  uint8_t fStrike;
  uint8_t fShadow;
  uint8_t fSpec;
  uint8_t fOutline;
  uint8_t fRMarkDel;
  uint8_t fSmallCaps;
  uint8_t fEmboss;
  uint8_t fImprint;
  uint8_t fDStrike;
  uint8_t fBiDi;
  uint16_t ftcSym;
  uint8_t grfFld;
  uint16_t xchSym;
  uint16_t ysri;
  uint32_t brc;
};

inline constexpr uint16_t kDefaultHps = 20;

// Bits of CHP.grfFld: the property fFldVanish, and the field machinery's state at the run.
enum GrfFld : uint8_t {
  GrfFldVanish = 0x1,
  GrfFldListed = 0x2,      // the field begun here has an entry in the field table
  GrfFldCollecting = 0x4,  // the field's instruction is being collected, not sent
};

// Bits of chpChangeMask.
enum ChpChange : uint32_t {
  ChpRMark = 0x1,
  ChpRMarkDel = 0x2,
  ChpCharset = 0x4,
  ChpStyle = 0x8,
  ChpBold = 0x10,
  ChpItalic = 0x20,
  ChpStrike = 0x40,
  ChpOutline = 0x80,
  ChpShadow = 0x100,
  ChpCaps = 0x200,
  ChpSmallCaps = 0x400,
  ChpVanish = 0x800,
  ChpFont = 0x1000,
  ChpUnderline = 0x2000,
  ChpSpacing = 0x4000,
  ChpSize = 0x8000,
  ChpColor = 0x10000,
  ChpScriptHint = 0x20000,
  ChpPosition = 0x40000,
  ChpSuperSub = 0x80000,
  ChpKerning = 0x100000,
  ChpEmboss = 0x200000,
  ChpImprint = 0x400000,
  ChpDStrike = 0x800000,
  ChpFontFE = 0x1000000,
  ChpFontAscii = 0x2000000,
  ChpHyphenRule = 0x4000000,
  ChpLanguage = 0x8000000,
  ChpLanguageFE = 0x10000000,
  ChpHighlight = 0x20000000,
  ChpBiDi = 0x40000000,
  ChpFontOther = 0x80000000,
};

// Bits of chpChangeMask2.
enum ChpChange2 : uint32_t {
  Chp2FontBi = 0x1,
  Chp2SizeBi = 0x2,
  Chp2BoldBi = 0x4,
  Chp2ItalicBi = 0x8,
  Chp2ColorBi = 0x10,
  Chp2ColorRgb = 0x20,
  Chp2Border = 0x40,
};

// The Word 6 auto-numbering descriptor of a paragraph: the leading 20 bytes of its operand and
// the number text.
struct ANLD {
  uint8_t nfc;
  uint8_t cxchTextBefore;
  uint8_t cxchTextAfter;
  uint8_t grfJcPrevHangSet;     // jc bits 0-1, fPrev, fHang, fSetBold, fSetItalic, fSetSmallCaps, fSetCaps
  uint8_t grfSetStrikeKulAttr;  // fSetStrike, fSetKul, fPrevSpace, fBold, fItalic, fSmallCaps, fCaps, fStrike
  uint8_t kulIco;               // kul in bits 0-2, ico in bits 3-7
  int16_t ftc;
  uint16_t hps;
  uint16_t iStartAt;
  int16_t dxaIndent;
  uint16_t dxaSpace;
  uint8_t fNumber1;
  uint8_t fNumberAcross;
  uint8_t fRestartHdn;
  uint8_t fSpareX;
  uint16_t rgxch[32];
};

// The property part of a PAP, from istd to lvl: what pap_init clears and pap_copy copies whole.
struct PapProperties {
  uint16_t istd;
  ANLD anld;
  SOCounterDesc anldCounter;
  uint8_t wr;
  uint8_t pcHorz;
  uint8_t pcVert;
  int16_t dxaAbs;
  int16_t dyaAbs;
  int16_t dxaFromText;
  int16_t dyaFromText;
  uint16_t dxaWidth;
  uint16_t wHeightAbs;
  uint16_t dcs;
  int16_t dyaLine;
  int16_t fMultLinespace;
  uint8_t fPageBreakBefore;
  int16_t dyaBefore;
  int16_t dyaAfter;
  int16_t dxaLeft;
  int16_t dxaLeft1;
  int16_t dxaRight;
  int16_t dxaNest;
  uint16_t shd;
  uint32_t brcTop;
  uint32_t brcLeft;
  uint32_t brcRight;
  uint32_t brcBottom;
  uint32_t brcBetween;
  uint8_t jc;
  uint8_t fKeep;        // keep the lines together (0..3)
  uint8_t fKeepFollow;  // keep with the next paragraph (0..3)
  uint8_t fInTable;
  uint8_t fTtp;
  uint16_t fShdList;
  uint8_t fVertical;
  uint8_t fBackward;
  uint8_t fRotateFont;
  uint8_t fBiDi;
  uint8_t lvl;
};

// The tab-list part of a PAP: counts and four arrays that grow through AllocateMemory and keep
// their capacity across resets; FreeStreamMemory releases them.
struct PapTabs {
  uint16_t fTabsInit;
  uint16_t cTabDel;
  uint16_t cTabDelAlloc;
  uint16_t cTab;
  uint16_t cTabAlloc;
  W97Handle hTabDel;
  W97Handle hTabClose;
  W97Handle hTab;
  W97Handle hTbd;
  int16_t* rgdxaDel;
  int16_t* rgdxaClose;
  int16_t* rgdxaTab;
  uint16_t* rgtbd;
};

struct PAP : PapProperties, PapTabs {};

inline constexpr int16_t kDefaultDyaLine = 240;
// fKeep and fKeepFollow while the lists of a paragraph or a style are applied: no list has given
// the keep yet. The keep sprms store two bits of their operand, so no list gives this value.
inline constexpr uint8_t kKeepNotGiven = 0xFF;

// Bits of papChangeMask.
enum PapChange : uint32_t {
  PapJustification = 0x1,
  PapKeep = 0x2,
  PapAnld = 0x4,
  PapTabs = 0x8,
  PapFrame = 0x10,
  PapStyle = 0x20,
  PapShading = 0x40,
  PapNestIndent = 0x80,
  PapLeftIndent = 0x100,
  PapRightIndent = 0x200,
  PapFirstLineIndent = 0x400,
  PapLineSpacing = 0x800,
  PapSpaceBefore = 0x1000,
  PapSpaceAfter = 0x2000,
  PapBorders = 0x4000,
  PapList = 0x20000,
  PapListRemoved = 0x40000,
  PapNoAutoHyphen = 0x80000,
  PapWidowControlOff = 0x100000,
  PapTextFlow = 0x200000,
  PapDropCap = 0x400000,
  PapBiDi = 0x1000000,
  PapPageBreakBefore = 0x2000000,
  PapHorzAnchorGiven = 0x4000000,
  PapVertAnchorGiven = 0x8000000,
  PapOutlineLevel = 0x10000000,
};

// Bits of papChangeMask2 that the interpreter writes; the frame output adds the validity bits of
// the frame descriptor to the same word.
enum PapChange2 : uint32_t {
  Pap2Width = 0x1,
  Pap2Height = 0x2,
  Pap2HorzDistance = 0x4,
  Pap2VertDistance = 0x8,
  Pap2Wrap = 0x80000,
  Pap2HorzPosition = 0x4000000,
  Pap2VertPosition = 0x8000000,
};

// A table cell's borders: 0 takes the table's default border, kBrcNone is none.
inline constexpr uint32_t kBrcNone = 0xFFFFFFFF;

struct TC {
  uint8_t fFirstMerged;
  uint8_t fMerged;
  uint8_t fVertRestart;
  uint8_t fVertMerge;
  uint16_t shd;
  uint32_t brcTop;
  uint32_t brcLeft;
  uint32_t brcRight;
  uint32_t brcBottom;
  uint8_t fVertical;
  uint8_t fBackward;
  uint8_t fRotateFont;
};

inline constexpr int kMaxCells = 64;

// The six table borders, in the order that sprmTTableBorders gives them.
enum TableBorder {
  TableBorderTop,
  TableBorderLeft,
  TableBorderBottom,
  TableBorderRight,
  TableBorderInsideH,
  TableBorderInsideV,
  TableBorderCount
};

struct TAP {
  uint16_t jc;
  uint16_t itcMac;
  int16_t dxaLeft;
  TC rgtc[kMaxCells];
  uint16_t fFirstRow;
  int16_t dxaGapHalf;
  uint32_t rgbrcTable[TableBorderCount];
  int16_t dyaRowHeight;
  int16_t rgdxaWidth[kMaxCells + 1];
  const uint8_t* pShd;  // SHD list: 10-byte entries
  uint32_t cShd;
  void* pShdAlloc;  // the heap block that owns the SHD list
};

// The host's alignment code for a row that names none: left.
inline constexpr uint16_t kRowAlignLeft = 1;

// Word's section break kinds (bkc): the first two go on on the page the section before ended.
enum Bkc : uint8_t { BkcContinuous = 0, BkcNewColumn = 1, BkcNewPage = 2, BkcEvenPage = 3, BkcOddPage = 4 };

// grpfIhdt: the six header and footer kinds of a section still to be delivered, one bit each. In a
// document with header text all six are pending at each section, and again once the note
// separators at the header story's start are passed.
inline constexpr uint8_t kAllHeaderKinds = 0x3F;

struct W97Sep {
  uint16_t xaPage;
  uint16_t yaPage;
  uint16_t dxaLeft;
  uint16_t dxaRight;
  uint16_t dyaTop;
  uint16_t dyaBottom;
  uint8_t dmOrientPage;
  uint8_t bkc;
  uint8_t grpfIhdt;
  uint8_t fEvenlySpaced;
  uint16_t ccolM1;
  uint16_t dxaColumns;
  uint16_t dyaHdrTop;
  uint16_t dyaHdrBottom;
  uint8_t fTitlePage;
  uint8_t fLBetween;
  uint8_t vjc;
  uint16_t dzaGutter;
  uint16_t fPgnRestart;
  uint16_t pgnStart;
  uint32_t brcTop;
  uint32_t brcLeft;
  uint32_t brcRight;
  uint32_t brcBottom;
  uint16_t pgbProp;
  uint8_t nfcPgn;
  uint16_t wTextFlow;
  uint8_t fEndnote;
  uint16_t fEndnoteSet;
};

// Defaults of a section that names nothing: a US Letter page with Word's margins.
constexpr W97Sep DefaultSep() {
  W97Sep sep{};
  sep.xaPage = 12240;
  sep.yaPage = 15840;
  sep.dxaLeft = 1800;
  sep.dxaRight = 1800;
  sep.dyaTop = 1440;
  sep.dyaBottom = 1440;
  sep.bkc = BkcNewPage;
  sep.fEvenlySpaced = 1;
  sep.dxaColumns = 720;
  sep.dyaHdrTop = 720;
  sep.dyaHdrBottom = 720;
  return sep;
}

struct W97ColumnEntry {
  uint16_t dxaWidth;
  uint16_t dxaSpacing;  // the space after the column
};

inline constexpr int kMaxColumns = 45;
