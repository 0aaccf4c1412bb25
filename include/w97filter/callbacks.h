/* The numbered call-backs through which the filter delivers a document to its host, their
 * signatures, and the vocabulary carried by their arguments. Shared by the filter and any host;
 * C-compatible.
 *
 * Every call-back receives its own arguments followed by the two host words of VwSetUser.
 * Pointers passed to a call-back are valid only during the call. */
#ifndef W97FILTER_CALLBACKS_H
#define W97FILTER_CALLBACKS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A host word: pointer-wide, so that a host can pass its own context. */
typedef uintptr_t SOUserWord;

/* The generic slot type: hosts register their routines cast to it. */
typedef void (*SORoutine)(void);

enum SOCallbackId {
  SOIdPutChar = 1,
  SOIdPutSpecialChar = 2,
  SOIdSetFontSize = 3,
  SOIdPutBreak = 5,
  SOIdStartSection = 18,
  SOIdReportError = 20,
  SOIdSetFontIndex = 31,
  SOIdSetFontByName = 32,
  SOIdBeginFontTable = 34,
  SOIdEndFontTable = 36,
  SOIdBeginTable = 40,
  SOIdEndTable = 41,
  SOIdPutTableRow = 42,
  SOIdPutGraphic = 45,
  SOIdBeginTag = 49,
  SOIdEndTag = 50,
  SOIdRegisterString = 51,
  SOIdUseFormat = 61,
  SOIdPutValue = 62,
  SOIdDefineCounter = 70,
  SOIdSetPageBorders = 71,
  SOIdSetGutter = 72,
  SOIdPutHdrFtrReference = 73,
  SOIdPutNoteReference = 74,
  SOIdPutHdrFtrFormat = 76,
  SOIdSetNoteFormat = 77,
  SOIdEndColumns = 78,
  SOIdCloseColumns = 79,
  SOIdBeginColumns = 80,
  SOIdPutColumn = 81,
  SOIdEndColumnList = 82,
  SOIdSetColumnLine = 83,
  SOIdSetParaBorders = 86,
  SOIdSetShading = 87,
  SOIdSetTextColor = 88,
  SOIdSetHighlight = 89,
  SOIdSetCharSet = 90,
  SOIdPutTabStop = 95,
  SOIdBeginDescription = 96,
  SOIdPutPredefinedString = 97,
  SOIdPutTableCell = 98,
  SOIdSetAttribute = 99,
  SOIdPutFontEntry = 104,
  SOIdSetPropertyCharSet = 105,
  SOIdDefineFrame = 114,
};

enum { SOCallbackCount = 118 }; /* ids 1 to 118 may be registered */

/* The call-backs that the filter calls, as X(Name) for the id SOId##Name and the signature
 * SO##Name##Fn: a host can build its registrations from it. The other ids are never called. */
enum { SOCalledCallbackCount = 45 };
/* clang-format off */
#define SO_CALLED_CALLBACKS(X) \
  X(PutChar) X(PutSpecialChar) X(SetFontSize) X(PutBreak) X(StartSection) X(ReportError) \
  X(SetFontIndex) X(SetFontByName) X(BeginFontTable) X(EndFontTable) X(BeginTable) X(EndTable) \
  X(PutTableRow) X(PutGraphic) X(BeginTag) X(EndTag) X(RegisterString) X(UseFormat) X(PutValue) \
  X(DefineCounter) X(SetPageBorders) X(SetGutter) X(PutHdrFtrReference) X(PutNoteReference) \
  X(PutHdrFtrFormat) X(SetNoteFormat) X(EndColumns) X(CloseColumns) X(BeginColumns) X(PutColumn) \
  X(EndColumnList) X(SetColumnLine) X(SetParaBorders) X(SetShading) X(SetTextColor) X(SetHighlight) \
  X(SetCharSet) X(PutTabStop) X(BeginDescription) X(PutPredefinedString) X(PutTableCell) \
  X(SetAttribute) X(PutFontEntry) X(SetPropertyCharSet) X(DefineFrame)
/* clang-format on */

/* Records passed by pointer; each is laid out in records.h. */
typedef struct SOGraphicDesc SOGraphicDesc;
typedef struct SOValue SOValue;
typedef struct SOCounterDesc SOCounterDesc;
typedef struct SOPageBorders SOPageBorders;
typedef struct SOGutterDesc SOGutterDesc;
typedef struct SOHdrFtrDesc SOHdrFtrDesc;
typedef struct SONoteFormatDesc SONoteFormatDesc;
typedef struct SOColumnsDesc SOColumnsDesc;
typedef struct SOColumnDesc SOColumnDesc;
typedef struct SOColumnLineDesc SOColumnLineDesc;
typedef struct SOParaBorders SOParaBorders;
typedef struct SOShadingDesc SOShadingDesc;
typedef struct SOTabStopDesc SOTabStopDesc;
typedef struct SOCellDesc SOCellDesc;
typedef struct SOFrameDesc SOFrameDesc;

#define W97_SO_USER SOUserWord user1, SOUserWord user2
typedef void (*SOPutCharFn)(uint32_t ch, W97_SO_USER);
typedef void (*SOPutSpecialCharFn)(uint32_t specialCode, W97_SO_USER);
typedef void (*SOSetFontSizeFn)(uint32_t halfPoints, W97_SO_USER);
/* The only result the filter reads; see SOBreakCode. */
typedef uint32_t (*SOPutBreakFn)(uint32_t breakCode, uint32_t zero, W97_SO_USER);
typedef void (*SOStartSectionFn)(uint32_t zero1, uint32_t zero2, uint32_t zero3, W97_SO_USER);
typedef void (*SOReportErrorFn)(uint32_t errorCode, W97_SO_USER);
typedef void (*SOSetFontIndexFn)(uint32_t fontIndex, W97_SO_USER);
typedef void (*SOSetFontByNameFn)(uint32_t kind, const char* name, W97_SO_USER);
typedef void (*SOBeginFontTableFn)(W97_SO_USER);
typedef void (*SOEndFontTableFn)(W97_SO_USER);
typedef void (*SOBeginTableFn)(W97_SO_USER);
typedef void (*SOEndTableFn)(W97_SO_USER);
typedef void (*SOPutTableRowFn)(int32_t left, uint32_t height, uint32_t heightRule, uint32_t zero, uint32_t alignment,
                                uint32_t cellCount, W97_SO_USER);
typedef void (*SOPutGraphicFn)(const SOGraphicDesc* graphic, W97_SO_USER);
typedef void (*SOBeginTagFn)(uint32_t tag, uint32_t id, const void* descriptor, W97_SO_USER);
typedef void (*SOEndTagFn)(uint32_t tag, uint32_t id, W97_SO_USER);
typedef void (*SORegisterStringFn)(const uint16_t* units, uint32_t charset, uint32_t count, uint32_t* stringId,
                                   W97_SO_USER);
typedef void (*SOUseFormatFn)(uint32_t two, uint32_t zero, int32_t formatId, W97_SO_USER);
typedef void (*SOPutValueFn)(uint32_t valueType, uint32_t zero, const SOValue* value, W97_SO_USER);
typedef void (*SODefineCounterFn)(uint32_t counterKind, uint32_t level, const SOCounterDesc* counter, W97_SO_USER);
typedef void (*SOSetPageBordersFn)(uint32_t one, const SOPageBorders* borders, W97_SO_USER);
typedef void (*SOSetGutterFn)(const SOGutterDesc* gutter, uint32_t sides, W97_SO_USER);
typedef void (*SOPutHdrFtrReferenceFn)(uint32_t zero, uint32_t subdocId, uint32_t hdrFtrKind, W97_SO_USER);
typedef void (*SOPutNoteReferenceFn)(uint32_t noteKind, uint32_t noteId, W97_SO_USER);
typedef void (*SOPutHdrFtrFormatFn)(uint32_t pageFlags, uint32_t hdrFtrKind, const SOHdrFtrDesc* format, W97_SO_USER);
typedef void (*SOSetNoteFormatFn)(uint32_t which, const SONoteFormatDesc* format, uint32_t zero, W97_SO_USER);
typedef void (*SOEndColumnsFn)(W97_SO_USER);
typedef void (*SOCloseColumnsFn)(W97_SO_USER);
typedef void (*SOBeginColumnsFn)(const SOColumnsDesc* columns, W97_SO_USER);
typedef void (*SOPutColumnFn)(const SOColumnDesc* column, W97_SO_USER);
typedef void (*SOEndColumnListFn)(W97_SO_USER);
typedef void (*SOSetColumnLineFn)(const SOColumnLineDesc* line, W97_SO_USER);
typedef void (*SOSetParaBordersFn)(uint32_t one, const SOParaBorders* borders, W97_SO_USER);
typedef void (*SOSetShadingFn)(uint32_t one, const SOShadingDesc* shading, W97_SO_USER);
typedef void (*SOSetTextColorFn)(uint32_t automatic, uint32_t color, W97_SO_USER);
typedef void (*SOSetHighlightFn)(uint32_t none, uint32_t color, W97_SO_USER);
typedef void (*SOSetCharSetFn)(uint32_t charset, W97_SO_USER);
typedef void (*SOPutTabStopFn)(const SOTabStopDesc* tab, uint32_t set, W97_SO_USER);
/* In: a location id the filter may preset; out: the description id. */
typedef void (*SOBeginDescriptionFn)(uint32_t* id, W97_SO_USER);
typedef void (*SOPutPredefinedStringFn)(uint32_t code, W97_SO_USER);
typedef void (*SOPutTableCellFn)(const SOCellDesc* cell, W97_SO_USER);
typedef void (*SOSetAttributeFn)(uint32_t kind, uint32_t a, uint32_t b, uint32_t c, W97_SO_USER);
typedef void (*SOPutFontEntryFn)(uint32_t index, uint32_t kind, const uint16_t* name, uint32_t count, uint32_t charset,
                                 W97_SO_USER);
typedef void (*SOSetPropertyCharSetFn)(uint32_t charset, uint32_t zero1, uint32_t zero2, W97_SO_USER);
typedef void (*SODefineFrameFn)(uint32_t validity, uint32_t frameId, const SOFrameDesc* frame, W97_SO_USER);
#undef W97_SO_USER

/* The kind words of SOPutFontEntry (a 16-bit name) and SOSetFontByName (an 8-bit name). */
enum { FontEntryKind = 4096, FontByNameKind = 4097 };

/* Tags of SOBeginTag/SOEndTag: the low 16 bits are the size of the descriptor record passed with
 * SOBeginTag (0: none), bits 16 to 27 the element kind, bits 28 to 31 a class nibble. */
enum SOTag {
  TagProperty = 0xA0010004u,
  TagBookmark = 0x80020008u,
  TagHyperlink = 0x8003000Cu,
  TagFootnoteRef = 0x80050000u,
  TagAnnotationRef = 0x80060000u,
  TagEndnoteRef = 0x80070000u,
  TagDefinition = 0xA008001Cu,
  TagSubdoc = 0xA00A0000u,
  TagIndexEntry = 0x200C0000u,
  TagFormat = 0xA0100000u,
  TagCounter = 0xA0120000u,
  TagTocEntry = 0x20160008u,
  TagToc = 0x00170000u,
  TagIndex = 0x00180000u,
  TagPropertyName = 0x201C0000u,
  TagReference = 0x801D0010u,
  TagDatePicture = 0x201E000Cu,
  TagSymbol = 0x20200008u,
  TagDateField = 0x00210010u,
  TagBidiGroup = 0x40220000u,
  TagTextBox = 0xE0240000u,
  TagFrame = 0xA0260000u,
};

/* The bits of a tag that give the size of its descriptor record. */
enum { TagDescriptorSizeMask = 0xFFFF };

/* SOEndTag's id for the innermost open run of a tag. */
enum { TagInnermost = 0xFFFFFFFFu };

enum SOBreakCode {
  BreakParagraph = 1,
  BreakEndOfDocument = 2,
  BreakStylesDone = 9,
  BreakCheckpoint = 11,
  BreakParagraphDeleted = 12,
  BreakRowEnd = 19,
  BreakCellEnd = 20,
  BreakColumn = 21,
  BreakSectionPage = 22,
};

/* The first argument of SOPutNoteReference. */
enum SONoteKind {
  NoteKindFootnote = 1,
  NoteKindEndnote = 2,
  NoteKindAnnotation = 3,
};

/* The answer to BreakParagraph, BreakRowEnd or BreakStylesDone that asks the filter to stop. */
enum { BreakAnswerStop = 1 };

enum SOErrorCode {
  ErrorOutOfMemory = 0,
  ErrorDamagedData = 1,
};

enum SOSpecialCode {
  SpecialTab = 1,
  SpecialOptionalHyphen = 3,
  SpecialPageBreak = 4,
  SpecialLineBreak = 5,
  SpecialNoBreakSpace = 6,
  SpecialNoBreakHyphen = 7,
  SpecialPageNumber = 8,
  SpecialFtnSeparator = 9,
  SpecialFtnContSeparator = 10,
  FormatDigit = 257,
  FormatDecimalPoint = 259,
  FormatExponent = 267,
  FormatDayAbbr = 288,
  FormatDay2 = 289,
  FormatDay = 290,
  FormatMonth2 = 291,
  FormatMonth = 292,
  FormatMonthName = 293,
  FormatMonthAbbr = 294,
  FormatYear4 = 295,
  FormatYear2 = 296,
  FormatHour = 298,
  FormatMinute2 = 299,
  FormatSecond2 = 301,
  FormatAmPm = 303,
  FormatDateSeparator = 304,
  FormatHour24 = 306,
  FormatDayName = 307,
  SpecialIndexLevelFirst = 312,
  SpecialIndexLevelNext = 313,
};

/* The value of an on/off attribute. */
enum SOToggleValue {
  ToggleOff = 0,
  ToggleOn = 1,
  ToggleAsInStyle = 2,
  ToggleOppositeOfStyle = 4,
};

/* The first argument of SOSetAttribute. */
enum SOAttrKind {
  AttrToggle = 8,
  AttrAlignment = 12,
  AttrLineSpacing = 14,
  AttrMarginsLR = 20,
  AttrRootDefault21 = 21,
  AttrRootDefault23 = 23,
  AttrTabForIndent = 27,
  AttrApplyStyle = 28,
  AttrListRestart = 30,
  AttrCounterValue = 31,
  AttrPageSize = 34,
  AttrOrientation = 35,
  AttrMarginsTB = 37,
  AttrVerticalAlign = 38,
  AttrSectionStartPage = 39,
  AttrEmptyHdrFtr = 46,
  AttrHyphenationZone = 56,
  AttrKeep = 57,
  AttrCharSpacing = 62,
  AttrSixtyThree = 63,
  AttrKerning = 64,
  AttrLanguage = 65,
  AttrDateBase = 84,
  AttrDefaultTab = 88,
  AttrListLevel = 93,
  AttrPosition = 94,
  AttrAsInStyle = 95,
  AttrIndent = 97,
  AttrSpaceBefore = 98,
  AttrSpaceAfter = 99,
  AttrTabsBegin = 100,
  AttrTabsEnd = 101,
  AttrFontForScript = 119,
  AttrHyphenation = 121,
  AttrConditionalFormat = 128,
  AttrWidowControl = 129,
  AttrTextFlow = 130,
  AttrAutoHyphenation = 131,
  AttrOrphanControl = 132,
  AttrPageBreakBefore = 135,
  AttrScriptHint = 136,
  AttrOutlineLevel = 137,
  AttrShading = 171,
  AttrParaRtl = 172,
  AttrLocation = 193,
  AttrEndDescription = 194,
};

/* Character sets. Document text, names and registered strings are 16-bit units under
 * CharsetUnicode; single characters are switched to CharsetSymbol or CharsetCp1252 and back. */
enum SOCharset {
  CharsetUnicode = 0x14B00000u,
  CharsetSymbol = 0x00030100u,
  CharsetCp1252 = 0x14E40100u,
  CharsetDbcsBase = 0x10000000u,     /* | cp << 16, code pages 932, 936, 949, 950 */
  CharsetCodePageBase = 0x10000100u, /* | cp << 16, other Windows code pages */
  CharsetMacBase = 0x80000100u,      /* | (cp - 10000) << 16, Macintosh code pages */
};

enum SOLocationKind {
  LocStreamPath = 1,
  LocExternalFile = 2,
  LocByteRange = 8,
  LocLinkAddress = 128,
  LocLinkLocation = 512,
  LocDeflate = 0x2000,
  LocSupportFilter = 0x4000,
};

enum SOCounterKind {
  CounterPage = 6,
  CounterFootnote = 7,
  CounterList = 10,
  CounterEndnote = 14,
};

/* The number format word of SOCounterDesc: a style in the low 16 bits and flags above. */
enum SONumberFormat {
  NumberFootnoteDefault = 1,
  NumberLetters = 2,
  NumberRoman = 3,
  NumberBullet = 8,
  NumberArabic = 10,
  NumberUpperCase = 0x10000,
  NumberLowerCase = 0x20000,
  NumberCircled = 0x80000,
  NumberLeadingZero = 0x100000,
  NumberLegal = 0x200000,
};

#ifdef __cplusplus
}
#endif

#endif
