/* The records that pass between the filter and its host by pointer, in native byte order.
 * C-compatible; each layout is the one the host reads. */
#ifndef W97_FRAME_HOST_RECORDS_H
#define W97_FRAME_HOST_RECORDS_H

#include <stdint.h>

#include "frame/host/callbacks.h"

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
enum { NoteSeparatorWidth = 2880 };

/* One border: widths and spacing in twips, colour 0x00BBGGRR. */
typedef struct SOBorder {
  uint32_t width;
  uint32_t color;
  uint32_t style; /* BorderStyleNone: no border */
  uint32_t spacing;
  uint32_t edgeSpacing; /* a page border measured from the page edge carries its spacing here */
} SOBorder;
enum { BorderStyleNone = 1 };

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
enum SOFrameKind {
  FrameParagraph = 4,
  FrameDropCap = 6,
  FrameDrawnObject = 9,
};
enum { FrameNoShape = 0xFFFFFFFFu };

/* A numbering counter: list levels, note numbers, page numbers (SODefineCounter). Its number
 * text precedes it between SOBeginTag and SOEndTag with TagCounter and idCounter. */
struct SOCounterDesc {
  uint32_t grf; /* SOCounterFlags */
  uint32_t start;
  uint32_t one1;
  uint32_t one2;
  uint32_t reserved;
  uint32_t dxaIndent;
  uint32_t idCounter;
  uint32_t dxaSpace;
  uint32_t nfmt; /* SONumberFormat */
};

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
static_assert(sizeof(SOCounterDesc) == 36, "host reads 36 bytes");
static_assert(sizeof(SOBorder) == 20, "host reads 20 bytes");
static_assert(sizeof(SOFrameDesc) == 208, "host reads 208 bytes");
static_assert(sizeof(SONoteFormatDesc) == 36, "host reads 36 bytes");
#endif

#endif
