/* The words that the call-backs themselves carry: the tags of tagged runs, the story kinds of
 * ids, break codes and the answer that stops the filter, special characters and format tokens,
 * the kinds of SOSetAttribute and the toggle values, character sets, location descriptions,
 * counter kinds and number formats, and the kinds of notes, errors, font names and predefined
 * strings. What the formatting attributes carry is in formatting.h. Shared by the filter and any
 * host.
 *
 * Values above INT32_MAX cannot be C enumerators, so the families that hold one (tags, story
 * kinds, character sets) are unsigned macros, each with a typedef for the word that carries it. */
#ifndef W97FILTER_VOCABULARY_H
#define W97FILTER_VOCABULARY_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Tags of SOBeginTag/SOEndTag: the low 16 bits are the size of the descriptor record passed with
 * SOBeginTag (0: none), bits 16 to 27 the element kind, bits 28 to 31 a class nibble whose
 * meaning is the host's. */
typedef uint32_t SOTag;
#define TagProperty 0xA0010004u
#define TagBookmark 0x80020008u
#define TagHyperlink 0x8003000Cu
#define TagFootnoteRef 0x80050000u
#define TagAnnotationRef 0x80060000u
#define TagEndnoteRef 0x80070000u
#define TagDefinition 0xA008001Cu
#define TagSubdoc 0xA00A0000u
#define TagIndexEntry 0x200C0000u
#define TagFormat 0xA0100000u
#define TagCounter 0xA0120000u
#define TagTocEntry 0x20160008u
#define TagToc 0x00170000u
#define TagIndex 0x00180000u
#define TagPropertyName 0x201C0000u
#define TagReference 0x801D0010u
#define TagDatePicture 0x201E000Cu
#define TagSymbol 0x20200008u
#define TagDateField 0x00210010u
#define TagBidiGroup 0x40220000u
#define TagTextBox 0xE0240000u
#define TagFrame 0xA0260000u

/* The bits of a tag that give the size of its descriptor record. */
#define TagDescriptorSizeMask 0xFFFFu
/* The size of the descriptor record that SOBeginTag passes with a tag; a constant expression. */
#define DescriptorSize(tag) (TagDescriptorSizeMask & (tag))

/* SOEndTag's id for the innermost open run of a tag. */
#define TagInnermost 0xFFFFFFFFu

/* The id of every TagBidiGroup run, which holds a run's complex-script properties and passes no
 * descriptor. */
enum { BidiGroupId = 4 };

/* The story kind word in the top bits of every location id, note id and sub-document id: a
 * position or an entry number of the story ORed with its kind. A text box's id is
 * StoryTextBoxes ORed with its shape id. */
typedef uint32_t SOStoryKind;
#define StoryMain 0x00000000u /* also the macro text */
#define StoryAnnotations 0x10000000u
#define StoryEndnotes 0x20000000u
#define StoryTextBoxes 0x30000000u
#define StoryFootnotes 0x40000000u
#define StoryHeaders 0x80000000u /* headers and footers */
#define StoryKindMask 0xF0000000u

/* The first argument of SOPutBreak. */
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

/* The answer to BreakParagraph, BreakRowEnd or BreakStylesDone that asks the filter to stop. */
enum { BreakAnswerStop = 1 };

/* The first argument of SOPutNoteReference. */
enum SONoteKind {
  NoteKindFootnote = 1,
  NoteKindEndnote = 2,
  NoteKindAnnotation = 3,
};

/* The argument of SOReportError. */
enum SOErrorCode {
  ErrorOutOfMemory = 0,
  ErrorDamagedData = 1,
};

/* The kind words of SOPutFontEntry (a 16-bit name) and SOSetFontByName (an 8-bit name). */
enum { FontEntryKind = 4096, FontByNameKind = 4097 };

/* The argument of SOPutSpecialChar: special characters of the text; inside number formats and
 * date pictures the format tokens; inside an index entry its level separators. */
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
typedef uint32_t SOCharset;
#define CharsetUnicode 0x14B00000u
#define CharsetSymbol 0x00030100u
#define CharsetCp1252 0x14E40100u

/* The character sets of 8-bit strings in a Windows or Macintosh code page (property strings, and
 * runs or symbols that name a character set of their own): a form in the bits that
 * CharsetFormMask keeps, and the code page in bits 16 to 27. */
#define CharsetDbcsBase 0x10000000u     /* the double-byte code pages 932, 936, 949 and 950 */
#define CharsetCodePageBase 0x10000100u /* every other Windows code page */
#define CharsetMacBase 0x80000100u      /* the Macintosh code pages 10000 to 10011, less 10000 */
#define CharsetFormMask 0xF000FFFFu
#define CharsetCodePageShift 16
#define CharsetCodePageBits 0x0FFFu
#define CharsetFirstMacCodePage 10000u
#define CharsetDbcs(codePage) (CharsetDbcsBase | (uint32_t)(codePage) << CharsetCodePageShift)
#define CharsetCodePage(codePage) (CharsetCodePageBase | (uint32_t)(codePage) << CharsetCodePageShift)
#define CharsetMac(codePage) \
  (CharsetMacBase | (((uint32_t)(codePage)) - CharsetFirstMacCodePage) << CharsetCodePageShift)
/* The code page bits of a character set of these forms; a Macintosh code page is
 * CharsetFirstMacCodePage more. */
#define CharsetCodePageOf(charset) (((charset) >> CharsetCodePageShift) & CharsetCodePageBits)

/* A location description tells the host where something lies that it reads itself. It is
 * SOBeginDescription on an id word, then its elements as SOSetAttribute(AttrLocation, kind, a, b),
 * then SOSetAttribute(AttrEndDescription, 0, 0, 0). The forms the filter sends:
 *   a range of a stream:     {LocStreamPath, stream name, 0}, {LocByteRange, start, length}
 *   the same, compressed:    the two above, then {LocDeflate, LocDeflateOn, 0}
 *   a linked file:           {LocExternalFile, file name, 0}
 *   an object's storage:     {LocStreamPath, storage path, 0}
 *   a support-filter result: {LocSupportFilter, the support filter's graphic id, LocSupportFilterGraphic}
 *   a link target:           {LocLinkAddress, address, 0}, {LocLinkLocation, place, 0}, or both in
 *                            this order: an address, a place inside a document, or the two
 * Names, paths and addresses are string ids from SORegisterString, registered under
 * CharsetUnicode; every one comes from the document as it stands. */
typedef struct SOLocationElement {
  uint32_t kind; /* SOLocationKind */
  uint32_t a;
  uint32_t b;
} SOLocationElement;
enum SOLocationKind {
  LocStreamPath = 1,
  LocExternalFile = 2,
  LocByteRange = 8,
  LocLinkAddress = 128,
  LocLinkLocation = 512,
  LocDeflate = 0x2000,
  LocSupportFilter = 0x4000,
};
/* The a of a LocDeflate element, and the b of a LocSupportFilter element. */
enum { LocDeflateOn = 1, LocSupportFilterGraphic = 6 };

/* The first argument of SODefineCounter, and the a of AttrCounterValue, which marks the place of
 * a counter's value in its number text, or of a number in the text. */
enum SOCounterKind {
  CounterPage = 6,
  CounterFootnote = 7,
  CounterList = 10,
  CounterLineNumber = 11,    /* AttrCounterValue only; what it counts is the host's */
  CounterSectionNumber = 12, /* AttrCounterValue only; what it counts is the host's */
  CounterEndnote = 14,
};

/* The number format word of SOCounterDesc: a style in the low 16 bits and flags above. Each
 * style names the Word number format that the filter gives it, where it has one of its own. */
enum SONumberFormat {
  NumberFootnoteDefault = 1, /* its meaning is the host's */
  NumberLetters = 2,
  NumberRoman = 3,
  NumberOrdinal = 4,      /* 1st, 2nd */
  NumberCardinalText = 5, /* one, two */
  NumberOrdinalText = 6,  /* first, second */
  NumberBullet = 8,
  NumberArabic = 10,
  NumberFullWidth = 0xB, /* full-width arabic digits */
  NumberJapaneseCounting = 0xC,
  NumberIdeographDigital = 0xD,
  NumberJapaneseLegal = 0xE,
  NumberAiueo = 0xF,
  NumberAiueoFullWidth = 0x10,
  NumberIroha = 0x11,
  NumberIrohaFullWidth = 0x12,
  NumberStyleMask = 0xFFFF,
  NumberUpperCase = 0x10000,
  NumberLowerCase = 0x20000,
  NumberCircled = 0x80000,
  NumberLeadingZero = 0x100000,
  NumberLegal = 0x200000, /* every level's number in arabic digits */
};

/* The argument of SOPutPredefinedString: the host's own words for a boolean property. */
enum SOPredefinedString {
  PredefinedTrue = 0x1012D,
  PredefinedFalse = 0x1012E,
};

#ifdef __cplusplus
}
#endif

#endif
