// The drawing layer's shape table, built once per section start from the drawing group in the
// table stream.
#pragma once

#include <cstdint>

#include "base/handle.h"

// One shape of the drawing layer. A picture shape (wRecType RecOpt) keeps where its picture lies
// and its crops; every other shape (fLineShape) keeps its line and its distances from the text.
struct W97ShapeEntry {
  uint32_t spid;
  // A picture: the table-stream position of its picture store entry's body, 0 none. A text box
  // (wRecType RecClientTextbox): its text id.
  uint32_t fcBse;
  uint32_t fcPibName;  // a linked picture without a stored one: the position of its file name
  uint16_t wRecType;
  uint32_t cropFromTop;  // signed 16.16 fractions of the picture
  uint32_t cropFromLeft;
  uint32_t cropFromRight;
  uint32_t cropFromBottom;
  uint8_t txflTextFlow;
  uint32_t lineColor;  // 0x00BBGGRR
  uint32_t lineWidth;  // twips; 0 without a line
  uint8_t fLineShape;
  uint32_t dyWrapDistTop;  // twips
  uint32_t dxWrapDistLeft;
  uint32_t dxWrapDistRight;
  uint32_t dyWrapDistBottom;
};

// A table of entries that carry shape ids, ordered by id: what a search from the table's first
// entry finds, the first entry with an id, found in a binary search (spid_index.h).
struct W97SpidKey {
  uint32_t spid;
  uint32_t index;  // of the entry in its table
};
struct W97SpidIndex {
  W97SpidKey* rgKey;  // by spid, then by index; null: no index
  uint32_t cKey;      // the entries of the table indexed
};

// The shape table and where the drawing group's parts lie in the table stream (their bodies).
struct W97EscherCtx {
  W97Handle pReserved;  // never set; freed at close when it is
  W97Handle pShapeAlloc;
  W97ShapeEntry* rgShape;  // the same block
  uint32_t cShape;
  W97SpidIndex spidIndex;  // of rgShape
  // Where the last drawing, the last group and the picture store lie, for a reader that goes back
  // to them; the shape table is built in one pass, and only the store's position is read again.
  uint32_t fcDgContainer;
  uint32_t fcSpgrContainer;
  uint32_t fcBStore;  // 0: no picture store
  uint32_t lcbBStore;
};
