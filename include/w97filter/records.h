/* The records that pass between the filter and its host by pointer, in native byte order, with
 * the values of their fields. Each layout is the one the host reads, checked here at both word
 * sizes. Shared by the filter and any host. */
#ifndef W97FILTER_RECORDS_H
#define W97FILTER_RECORDS_H

#include <stddef.h>
#include <stdint.h>

#include "w97filter/abi.h"
#include "w97filter/callbacks.h"
#include "w97filter/formatting.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { FormatNameCapacity = 41 };

/* Owned by the host and passed to VwStreamOpen. The host puts its character set for the
 * document's 8-bit strings at charset; the filter reads it, then fills the record. */
struct SOFilterInfo {
  uint32_t version;                      /* written: FilterInfoVersion */
  uint32_t charset;                      /* read, then written: CharsetUnicode */
  char szFormatName[FormatNameCapacity]; /* written: the Word 97 format name */
};
typedef struct SOFilterInfo SOFilterInfo;
enum { FilterInfoVersion = 120 };

/* Which notes a SOSetNoteFormat call places. */
enum SONoteFormatTarget {
  NoteFormatFootnotes = 1,
  NoteFormatEndnotes = 2,
};

/* Where footnotes or endnotes are placed (SOSetNoteFormat). */
enum SONotePosition {
  NoteAtPageBottom = 1,
  NoteBeneathText = 2,
  NoteAtSectionEnd = 4,
  NoteAtDocumentEnd = 8,
};

struct SONoteFormatDesc {
  uint32_t reserved1[4];
  uint32_t position; /* SONotePosition */
  uint32_t reserved2[2];
  uint32_t separatorWidth; /* NoteSeparatorWidth; its meaning is the host's */
  uint32_t reserved3;
};
W97_STATIC_ASSERT(sizeof(SONoteFormatDesc) == 36, "the host reads 36 bytes");
enum { NoteSeparatorWidth = 2880 };

/* The header and footer kinds of SOPutHdrFtrFormat and SOPutHdrFtrReference. */
enum SOHdrFtrKind {
  HdrFtrFirstHeader = 1,
  HdrFtrEvenHeader = 2,
  HdrFtrOddHeader = 3,
  HdrFtrFirstFooter = 4,
  HdrFtrEvenFooter = 5,
  HdrFtrOddFooter = 6,
};

/* The pages a header or footer is shown on (the first argument of SOPutHdrFtrFormat). */
enum SOHdrFtrPageFlags {
  HdrFtrOnFirstPage = 1,
  HdrFtrOnEvenPages = 2,
  HdrFtrOnOddPages = 4,
  HdrFtrIsHeader = 8,
  HdrFtrIsFooter = 16,
  HdrFtrDistinctFirstPage = 128,
};

/* The placement of a header or footer (SOPutHdrFtrFormat). A header fills the header words and
 * a footer the footer words; the fixed values in them are the host's. */
struct SOHdrFtrDesc {
  uint32_t placement; /* HdrFtrPlacementHeader or HdrFtrPlacementFooter */
  uint32_t reserved1[4];
  uint32_t headerAnchor; /* HdrFtrHeaderAnchor for a header */
  uint32_t headerExtent; /* HdrFtrHeaderExtent for a header */
  uint32_t reserved2;
  uint32_t headerDistance; /* twips from the page's top edge */
  uint32_t pageClass;      /* HdrFtrOnOddPages, HdrFtrOnEvenPages or HdrFtrPageClassFirst */
  uint32_t reserved3[3];
  uint32_t footerAnchor; /* HdrFtrFooterAnchor for a footer */
  uint32_t footerExtent; /* HdrFtrFooterExtent for a footer */
  uint32_t reserved4;
  uint32_t footerDistance; /* twips from the page's bottom edge */
  uint32_t reserved5[4];
};
W97_STATIC_ASSERT(sizeof(SOHdrFtrDesc) == 84, "the host reads 84 bytes");
enum {
  HdrFtrPlacementHeader = 8,
  HdrFtrPlacementFooter = 4,
  HdrFtrHeaderAnchor = 9,
  HdrFtrHeaderExtent = 33,
  HdrFtrFooterAnchor = 12,
  HdrFtrFooterExtent = 36,
  HdrFtrPageClassFirst = 128,
};

/* One border: widths and spacing in twips, colour 0x00BBGGRR. */
typedef struct SOBorder {
  uint32_t width;
  uint32_t color;
  uint32_t style; /* SOBorderStyle; BorderStyleNone: no border */
  uint32_t spacing;
  uint32_t edgeSpacing; /* a page border measured from the page edge carries its spacing here */
} SOBorder;
W97_STATIC_ASSERT(sizeof(SOBorder) == 20, "the host reads 20 bytes");

/* A positioned frame: a framed paragraph (FrameParagraph, FrameDropCap) or a drawn object
 * (FrameDrawnObject). Every field not named is 0. */
struct SOFrameDesc {
  uint32_t kind;
  uint32_t reserved1;
  uint32_t verticalFlags;
  uint32_t horizontalFlags;
  int32_t horizontalPosition;
  int32_t verticalPosition;
  uint32_t verticalReference;
  uint32_t reserved2[2];
  uint32_t wrap;
  uint32_t reserved3[8];
  uint32_t sizeFlags;
  uint32_t width;
  uint32_t height;
  uint32_t distanceLeft;
  uint32_t distanceRight;
  uint32_t distanceTop;
  uint32_t distanceBottom;
  SOBorder borders[4];
  uint32_t reserved4[5];
  uint32_t shapeReference; /* FrameNoShape for a paragraph frame */
  uint32_t reserved5;
};
W97_STATIC_ASSERT(sizeof(SOFrameDesc) == 208, "the host reads 208 bytes");
W97_STATIC_ASSERT(offsetof(SOFrameDesc, verticalReference) == 24 && offsetof(SOFrameDesc, wrap) == 36 &&
                      offsetof(SOFrameDesc, sizeFlags) == 72 && offsetof(SOFrameDesc, borders) == 100 &&
                      offsetof(SOFrameDesc, shapeReference) == 200,
                  "the frame's words lie between reserved stretches, where the host reads them");
enum SOFrameKind {
  FrameParagraph = 4,
  FrameDropCap = 6,
  FrameDrawnObject = 9,
};
#define FrameNoShape 0xFFFFFFFFu
/* Frame ids count up over the whole document from here, paragraph frames and drawn objects alike. */
#define FrameIdBase 0xA0000000u

/* The horizontal and vertical flags: an alignment and the reference it is measured from. */
enum SOFramePlacement {
  FrameAlignStart = 0x1, /* left or top, or the position from the reference */
  FrameAlignEnd = 0x4,   /* right or bottom */
  FrameAlignCentre = 0x80,
  FrameRefParagraph = 0x2, /* vertical only; the alignment does not apply then */
  FrameRefPage = 0x8,
  FrameRefMargin = 0x20,
  FrameRefColumn = 0x100, /* horizontal only */
};
/* The vertical reference kind: the page or its margin, or the paragraph. */
enum SOFrameReferenceKind {
  FrameRefKindParagraph = 0x20,
  FrameRefKindPage = 0x40,
};
enum SOFrameSize {
  FrameWidthAuto = 0x2,
  FrameHeightAtLeast = 0x4, /* also an automatic height */
  FrameWidthExact = 0x8,
  FrameHeightExact = 0x10,
};
/* How text flows around a frame, by Word's wrap code 1 and 2; any other code is 0. */
enum SOFrameWrap {
  FrameWrapTopBottom = 0x2,
  FrameWrapAround = 0x10004,
};

/* The validity mask of SODefineFrame: which of the record's values the host is to read. */
enum SOFrameValidity {
  FrameWidthGiven = 0x1,
  FrameHeightGiven = 0x2,
  FrameHorzDistanceGiven = 0x4,
  FrameVertDistanceGiven = 0x8,
  FrameHorzMarginRef = 0x10,
  FrameHorzPageRef = 0x20,
  FrameHorzColumnRef = 0x40,
  FrameHorzRight = 0x80,
  FrameHorzFromReference = 0x100, /* left, or the position from the reference */
  FrameHorzCentre = 0x200,
  FrameVertParagraphRef = 0x1000,
  FrameVertFromReference = 0x4000, /* top, or the position from the reference */
  FrameVertCentre = 0x8000,
  FrameVertBottom = 0x10000,
  FrameVertMarginRef = 0x20000,
  FrameVertPageRef = 0x40000,
  FrameWrapGiven = 0x80000,
  FrameWidthFlagsGiven = 0x400000,
  FrameHeightFlagsGiven = 0x800000,
  FrameVertKindPage = 0x1000000,
  FrameVertKindParagraph = 0x2000000,
  FrameHorzPositionGiven = 0x4000000,
  FrameVertPositionGiven = 0x8000000,
  /* Masks of their own: */
  FrameDrawnObjectMask = 0x100000,
  FrameClearedMask = 0x200000, /* with an all-zero record: the paragraph's frame properties were cleared */
};

/* The drawn-object form of SOFrameDesc (FrameDrawnObject, defined with FrameDrawnObjectMask): a
 * shape of the drawing layer anchored at a character. Its placement words take SOFramePlacement
 * references, and these beside them; the meaning of each value is the host's. */
enum SODrawnObjectPlacement {
  DrawnRefColumn = 0x500,            /* horizontal: the column of a horizontal text */
  DrawnRefParagraphVertical = 0x100, /* vertical: the paragraph of a vertical text */
};
/* How text flows around a drawn object, and on which of its sides. */
enum SODrawnObjectWrap {
  DrawnWrapNone = 0x1, /* the shape lies in front of or behind the text */
  DrawnWrapTopBottom = 0x2,
  DrawnWrapAround = 0x4,
  DrawnWrapTight = 0x8,
  DrawnWrapThrough = 0x10,
  DrawnWrapBothSides = 0x10000,
  DrawnWrapLeftSide = 0x20000,
  DrawnWrapRightSide = 0x40000,
  DrawnWrapLargestSide = 0x80000,
};
/* The shape reference of a drawn object: the support filter's shape record, counted from 1, with
 * these bits. */
#define DrawnShapeOfMainStory 0x00020000u
#define DrawnShapeApart 0x80000000u /* the support filter placed it apart from the text */

/* A picture, an embedded object or a drawn object, placed at its anchor character
 * (SOPutGraphic). Where its data and its object storage lie are location descriptions, which the
 * host resolves itself. Sizes are twips. */
struct SOGraphicDesc {
  uint32_t cb;        /* GraphicDescBytes */
  uint32_t grf;       /* SOGraphicFlags */
  uint32_t grfKind;   /* SOGraphicKind */
  uint32_t wType;     /* SOGraphicType */
  uint32_t dyaHeight; /* the picture's own size; before drawing crops are taken off */
  uint32_t dxaWidth;
  int32_t dyaCropTop;
  int32_t dxaCropLeft;
  int32_t dyaCropBottom;
  int32_t dxaCropRight;
  int32_t dyaShown; /* the size shown in the text */
  int32_t dxaShown;
  SOBorder brcLeft;
  SOBorder brcTop;
  SOBorder brcBottom;
  SOBorder brcRight;
  uint32_t grf2;          /* SOGraphicFlags2 */
  uint32_t idGraphic;     /* the description of the picture's data; 0 none */
  uint32_t idObject;      /* the description of the embedded object; GraphicNoObject none */
  uint32_t idDescription; /* the string of the picture's alternative text */
  uint32_t reserved1[2];
  uint32_t cvFill; /* 0x00BBGGRR, with GraphicSolidFill */
  uint32_t reserved2;
};
enum { GraphicDescBytes = 160 };
#define GraphicNoObject 0xFFFFFFFFu
W97_STATIC_ASSERT(sizeof(SOGraphicDesc) == GraphicDescBytes, "the host reads 160 bytes");
enum SOGraphicFlags {
  GraphicObjectWithPicture = 0x2, /* an embedded object that has a picture of its own in "Data" */
  GraphicHasDescription = 0x4,
  GraphicPlaced = 0x10, /* every picture and embedded object; its meaning is the host's */
  GraphicSolidFill = 0x20,
};
enum SOGraphicKind {
  GraphicKindPicture = 1,
  GraphicKindObject = 4, /* added to GraphicKindPicture */
};
/* What the data is; GraphicTypeByData: the host finds out from the data itself. */
enum SOGraphicType {
  GraphicTypeByData = 0,
  GraphicTypeSupportFilter = 1654, /* produced by the drawing support filter */
  GraphicTypeObjectMetafile = 5000,
  GraphicTypeObjectPict = 5004,
  GraphicTypeDrawingDib = 5009,
};
/* The meaning of each value is the host's. */
enum SOGraphicFlags2 {
  Graphic2DrawnObject = 0xA,
  Graphic2SizeMissing = 0x4, /* the height or the width is 0 */
  Graphic2SupportFilter = 0x20,
  Graphic2Always = 0x40,
  Graphic2SupportResult = 0x100,
};

/* A numbering counter: list levels, note numbers, page numbers (SODefineCounter). Its number
 * text precedes it between SOBeginTag and SOEndTag with TagCounter and idCounter; inside it,
 * AttrCounterValue marks where the counter's value goes. */
struct SOCounterDesc {
  uint32_t grf; /* SOCounterFlags */
  uint32_t start;
  uint32_t one1;
  uint32_t one2;
  uint32_t reserved;
  uint32_t dxaIndent;
  uint32_t idCounter; /* see "Counter ids" below */
  uint32_t dxaSpace;
  uint32_t nfmt; /* SONumberFormat */
};
W97_STATIC_ASSERT(sizeof(SOCounterDesc) == 36, "the host reads 36 bytes");
/* How a counter numbers: where it restarts, or that it continues; a list level's counter and the
 * placeholder counter of a document without lists have flags of their own. */
enum SOCounterFlags {
  CounterRestartAtStart = 0,
  CounterRestartEachPage = 1,
  CounterRestartEachSection = 2,
  CounterPlaceholder = 32, /* the list that a document without list tables is given */
  CounterContinue = 64,
  CounterListLevel = 80,
};
/* Counter ids. A level of list n: n << CounterIdListShift | the level, and CounterIdOverrideBase
 * more for a level override's replacement, whose n counts the overrides sent. A note counter:
 * the notes' story kind word (StoryFootnotes, StoryEndnotes). A section's page-number counter:
 * CounterIdPageBase + the number of page counters before it. The placeholder list's counter: 0. */
enum {
  CounterIdListShift = 8,
  CounterIdListMask = 0xFFFF, /* n, below the shift */
  CounterIdLevelMask = 0xFF,
  CounterIdOverrideBase = 0x50000000,
};
#define CounterIdPageBase 0xA0000000u

/* Document properties. Each property goes out as a tagged run (TagProperty) whose descriptor
 * names the host's property; a user-defined property carries its name in a TagPropertyName run. */
typedef struct SOPropTagDesc {
  uint32_t tag; /* SOPropertyTag */
} SOPropTagDesc;
W97_STATIC_ASSERT(sizeof(SOPropTagDesc) == DescriptorSize(TagProperty), "TagProperty carries its size");

/* The host's properties. A user-defined property takes PropUserDefinedFirst + its index in the
 * list of its section. */
enum SOPropertyTag {
  PropComments = 1,
  PropKeywords = 2,
  PropLastAuthor = 3,
  PropAuthor = 4,
  PropSubject = 5,
  PropTitle = 6,
  PropCategory = 16,
  PropRevisionNumber = 48,
  PropManager = 60,
  PropCompany = 61,
  PropUserDefinedFirst = 62,
};

/* A number for SOPutValue, in native byte order: a ValueInteger32 in the first word, a
 * ValueDouble in the first two (as memory holds a double); every other byte 0. Words, so that
 * the record is 12 bytes on every target. */
struct SOValue {
  uint32_t value[2];
  uint32_t reserved;
};
W97_STATIC_ASSERT(sizeof(SOValue) == 12, "the host reads 12 bytes");

/* The first argument of SOPutValue. */
enum SOValueType {
  ValueDouble = 5,
  ValueInteger32 = 14,
};

/* A date goes out as a ValueDouble count of days since 1 January 1601, after
 * SOSetAttribute(AttrDateBase, DateBaseJulianDay, 0, 0): that day's Julian day number. */
enum { DateBaseJulianDay = 2305814 };

/* The number and date formats that a property value is shown through. Each is defined as a
 * TagFormat run with its id just before the value, then chosen with SOUseFormat. */
enum SOFormatId {
  FormatIdDate = -16,
  FormatIdInteger = -15,
  FormatIdReal = -14,
  FormatIdScientific = -13,
  FormatIdFixed = -12,
};

/* The a of AttrConditionalFormat: the host's codes for the two conditions under which the real
 * number format picks its scientific or its fixed sub-format; what they test is the host's. */
enum SOFormatCondition {
  ConditionScientific = 2,
  ConditionFixed = 4,
};

/* The descriptor of a definition group (TagDefinition): a style, a list, the stylesheet's root
 * entry, or a Word 6 paragraph-numbering group. The group holds the definition's formatting as
 * ordinary formatting calls, measured against its base, which always comes first. */
typedef struct SODefDesc {
  uint32_t cbSize;    /* DefDescBytes */
  uint32_t idDef;     /* a style's index, a list's number; its tag's id is below, "Definition ids" */
  uint32_t kind;      /* SODefinitionKind */
  uint32_t idBuiltIn; /* SOBuiltInStyle of a style; DefNone for the root entry, 0 for a list */
  uint32_t idName;    /* from SORegisterString; 0 unnamed */
  uint32_t idBase;    /* the base style's index; DefNone: no base */
  uint32_t dwLast;    /* 0 for a style, else DefNone */
} SODefDesc;
enum { DefDescBytes = 28 };
W97_STATIC_ASSERT(sizeof(SODefDesc) == DefDescBytes && DefDescBytes == DescriptorSize(TagDefinition),
                  "TagDefinition carries its size");
enum SODefinitionKind {
  DefinitionCharacterStyle = 0,
  DefinitionParagraphStyle = 1,
  DefinitionList = 4,
};
#define DefNone 0xFFFFFFFFu

/* Definition ids: the id of a definition group's SOBeginTag and of AttrApplyStyle's b. A style is
 * its index; list n is n | DefinitionListBit (in AttrApplyStyle the bit alone is no list); a Word 6
 * paragraph-numbering group, which lies inside a style or list definition, is that definition's id
 * | DefinitionNumberingBits, style 0 counting as 0x40000000 there; the stylesheet's root entry is
 * DefinitionStylesheetRoot. */
#define DefinitionListBit 0x80000000u
#define DefinitionNumberingBits 0x90000000u
enum { DefinitionStylesheetRoot = 0xFFFF };

/* The idBuiltIn of a style: the built-in styles a host knows by their Word identifier. Heading n
 * (1 to 9) is BuiltInHeading1 + n - 1. */
enum SOBuiltInStyle {
  BuiltInNone = 0,
  BuiltInHeading1 = 2,
  BuiltInHeading9 = 10,
  BuiltInFootnoteReference = 12,
  BuiltInAnnotationReference = 33,
  BuiltInEndnoteReference = 35,
};

/* The borders of a paragraph (SOSetParaBorders). */
struct SOParaBorders {
  uint32_t one; /* ParaBordersVersion */
  SOBorder top;
  SOBorder left;
  SOBorder bottom;
  SOBorder right;
  SOBorder between;
};
W97_STATIC_ASSERT(sizeof(SOParaBorders) == 104, "the host reads 104 bytes");
enum { ParaBordersVersion = 1 };

/* A shading (SOSetShading): a pattern of the foreground colour over the background colour. */
struct SOShadingDesc {
  uint32_t patternKind; /* SOShadingKind; ShadingPlain: a plain shade of density shade */
  uint32_t shade;       /* 0 to 255; 255 is the foreground colour throughout */
  uint32_t foreColor;
  uint32_t backColor;
  uint32_t reserved;
};
W97_STATIC_ASSERT(sizeof(SOShadingDesc) == 20, "the host reads 20 bytes");

/* The borders of the page (SOSetPageBorders). */
struct SOPageBorders {
  SOBorder top;
  SOBorder left;
  SOBorder bottom;
  SOBorder right;
};
W97_STATIC_ASSERT(sizeof(SOPageBorders) == 80, "the host reads 80 bytes");

/* The gutter of a section (SOSetGutter): one word for each side the sides mask names. */
struct SOGutterDesc {
  uint32_t gutter; /* the first call's gutter width */
  uint32_t reserved1;
  uint32_t gutterFacing; /* the second call's, for facing pages */
  uint32_t reserved2;
};
W97_STATIC_ASSERT(sizeof(SOGutterDesc) == 16, "the host reads 16 bytes");
enum SOGutterSides {
  GutterFacingFirst = 4,
  GutterFacingSecond = 2,
  GutterBothSides = 6,
};

/* A section's columns (SOBeginColumns); unevenly spaced columns follow one by one. */
struct SOColumnsDesc {
  uint32_t grf; /* SOColumnsFlags */
  uint32_t reserved1;
  uint32_t cColumns;
  uint32_t dxaSpace; /* between every two columns, when evenly spaced; else 0 */
  uint32_t reserved2;
};
W97_STATIC_ASSERT(sizeof(SOColumnsDesc) == 20, "the host reads 20 bytes");
enum SOColumnsFlags {
  ColumnsPresent = 0x2, /* always set */
  ColumnsEvenlySpaced = 0x20,
  ColumnsNextContinuous = 0x40, /* the next section starts without a break */
};

/* One column of an unevenly spaced section (SOPutColumn). */
struct SOColumnDesc {
  uint32_t reserved1;
  uint32_t dxaWidth;
  uint32_t dxaSpaceBefore; /* from the previous column; 0 for the first */
  uint32_t reserved2;
};
W97_STATIC_ASSERT(sizeof(SOColumnDesc) == 16, "the host reads 16 bytes");

/* The line between columns (SOSetColumnLine): a fixed description whose meaning is the host's. */
struct SOColumnLineDesc {
  uint32_t reserved1[21];
  uint32_t lineKind; /* ColumnLineKind */
  uint32_t reserved2[9];
};
W97_STATIC_ASSERT(sizeof(SOColumnLineDesc) == 124, "the host reads 124 bytes");
enum { ColumnLineKind = 10 };

/* A tab stop set or cleared (SOPutTabStop). */
struct SOTabStopDesc {
  uint32_t alignment;   /* a set tab: SOTabAlignment | TabAlignmentGiven; 0 when cleared */
  uint32_t tolerance;   /* of a cleared position */
  uint32_t decimalChar; /* TabDecimalPoint for a decimal tab, else 0 */
  uint32_t leaderChar;  /* SOTabLeader, or 0 */
  uint32_t position;    /* twips, as an unsigned 16-bit value */
};
W97_STATIC_ASSERT(sizeof(SOTabStopDesc) == 20, "the host reads 20 bytes");

/* One cell of a table row (SOPutTableCell). One record serves a whole row: it is cleared before
 * the row's first cell, and a field that a cell leaves alone keeps the previous cell's value. */
struct SOCellDesc {
  uint32_t cbSize;      /* CellDescBytes */
  uint32_t dwKind;      /* CellDescKind */
  uint32_t dxaGapHalfA; /* half the space between cells, as an unsigned 16-bit value */
  uint32_t dxaGapHalfB; /* the same */
  int32_t dxaWidth;
  uint32_t grfMerge; /* SOCellMerge */
  uint32_t ipatHost; /* SOShadingKind */
  uint32_t shade;    /* 0 to 255 */
  uint32_t cvFore;   /* 0x00BBGGRR */
  uint32_t cvBack;
  uint32_t dwReserved1;
  uint32_t dwReserved2;
  SOBorder brcLeft;
  SOBorder brcRight;
  SOBorder brcTop;
  SOBorder brcBottom;
};
enum { CellDescBytes = 128, CellDescKind = 2 };
W97_STATIC_ASSERT(sizeof(SOCellDesc) == CellDescBytes, "the host reads 128 bytes");
enum SOCellMerge {
  CellMergedWithPrevious = 0x1,
  CellMergeRangeGoesOn = 0x2, /* a horizontally merged range starts here or goes on after it */
  CellMergedWithAbove = 0x4,
  CellVerticalRangeFirst = 0x8,
};

/* The height rule of SOPutTableRow. */
enum SOHeightRule {
  RowHeightAuto = 1,
  RowHeightAtLeast = 2,
  RowHeightExact = 3,
};

/* The descriptor of TagBookmark. */
typedef struct SOBookmarkDesc {
  uint32_t grf;    /* BookmarkHidden when the name starts with an underscore */
  uint32_t idName; /* from SORegisterString */
} SOBookmarkDesc;
W97_STATIC_ASSERT(sizeof(SOBookmarkDesc) == DescriptorSize(TagBookmark), "TagBookmark carries its size");
enum { BookmarkHidden = 1 };

/* The descriptor of TagHyperlink. */
typedef struct SOLinkDesc {
  uint32_t reserved;
  uint32_t idTarget;    /* in: the location id; SOBeginDescription writes the description id */
  uint32_t idScreenTip; /* a host string id, 0 none */
} SOLinkDesc;
W97_STATIC_ASSERT(sizeof(SOLinkDesc) == DescriptorSize(TagHyperlink), "TagHyperlink carries its size");

/* The descriptor of TagSymbol. */
typedef struct SOSymbolDesc {
  uint32_t cb; /* SymbolDescBytes */
  uint32_t grfSymbol;
} SOSymbolDesc;
enum { SymbolDescBytes = 8 };
W97_STATIC_ASSERT(sizeof(SOSymbolDesc) == SymbolDescBytes && SymbolDescBytes == DescriptorSize(TagSymbol),
                  "TagSymbol carries its size");
enum SOSymbolFlags {
  SymbolSent = 0x1,           /* set in every record */
  SymbolKeepLineHeight = 0x2, /* the character must not change the line height */
};

/* The descriptor of TagTocEntry; an index entry (TagIndexEntry) passes it too, unread. */
typedef struct SOTocEntryDesc {
  uint32_t level; /* 1 to 9 */
  uint32_t reserved;
} SOTocEntryDesc;
W97_STATIC_ASSERT(sizeof(SOTocEntryDesc) == DescriptorSize(TagTocEntry), "TagTocEntry carries its size");

/* The descriptor of TagDateField. */
typedef struct SODateFieldDesc {
  uint32_t cb; /* DateFieldDescBytes */
  uint32_t one1;
  uint32_t one2;
  uint32_t id; /* the field result's location id, also the tag's id */
} SODateFieldDesc;
enum { DateFieldDescBytes = 16 };
W97_STATIC_ASSERT(sizeof(SODateFieldDesc) == DateFieldDescBytes && DateFieldDescBytes == DescriptorSize(TagDateField),
                  "TagDateField carries its size");

/* The descriptor of TagReference: a LINK field's linked file and item, or the bookmark that a
 * cross-reference names. */
typedef struct SORefDesc {
  uint32_t reserved1;
  uint32_t reserved2;
  uint32_t idTarget;  /* in: the location id; SOBeginDescription writes the description id */
  uint32_t reserved3; /* RefDescReserved; its meaning is the host's */
} SORefDesc;
W97_STATIC_ASSERT(sizeof(SORefDesc) == DescriptorSize(TagReference), "TagReference carries its size");
#define RefDescReserved 0xFFFFFFFFu

/* The descriptor of TagDatePicture: the picture of a date field, as date-format tokens. */
typedef struct SODateFormatDesc {
  uint32_t cb; /* DateFormatDescBytes */
  uint32_t reserved1;
  uint32_t reserved2;
} SODateFormatDesc;
enum { DateFormatDescBytes = 12 };
W97_STATIC_ASSERT(sizeof(SODateFormatDesc) == DateFormatDescBytes &&
                      DateFormatDescBytes == DescriptorSize(TagDatePicture),
                  "TagDatePicture carries its size");

#ifdef __cplusplus
}
#endif

#endif
