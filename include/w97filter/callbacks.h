/* The numbered call-backs through which the filter delivers a document to its host and their
 * signatures; the words their arguments carry are in vocabulary.h. Shared by the filter and any
 * host.
 *
 * Every call-back receives its own arguments followed by the two host words of VwSetUser.
 * Pointers passed to a call-back are valid only during the call. */
#ifndef W97FILTER_CALLBACKS_H
#define W97FILTER_CALLBACKS_H

#include <stdint.h>

#include "w97filter/vocabulary.h"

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

#ifdef __cplusplus
}
#endif

#endif
