/* The words that the call-backs themselves carry: the tags of tagged runs, break codes and the
 * answer that stops the filter, special characters and format tokens, the kinds of SOSetAttribute
 * and the toggle values, character sets, location kinds, counter kinds and number formats, and
 * the kinds of notes, errors and font names. Shared by the filter and any host.
 *
 * Values above INT32_MAX cannot be C enumerators, so the families that hold one (tags, character
 * sets) are unsigned macros, each with a typedef for the word that carries it. */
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
#define DescriptorSize(tag) ((tag) & TagDescriptorSizeMask)

/* SOEndTag's id for the innermost open run of a tag. */
#define TagInnermost 0xFFFFFFFFu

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
#define CharsetDbcsBase 0x10000000u     /* | cp << 16, code pages 932, 936, 949, 950 */
#define CharsetCodePageBase 0x10000100u /* | cp << 16, other Windows code pages */
#define CharsetMacBase 0x80000100u      /* | (cp - 10000) << 16, Macintosh code pages */

/* The first word of an AttrLocation element. */
enum SOLocationKind {
  LocStreamPath = 1,
  LocExternalFile = 2,
  LocByteRange = 8,
  LocLinkAddress = 128,
  LocLinkLocation = 512,
  LocDeflate = 0x2000,
  LocSupportFilter = 0x4000,
};

/* The first argument of SODefineCounter, and the a of AttrCounterValue. */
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
