// The drawing layer's shape table, built once per section start from the drawing group in the
// table stream.
#pragma once

#include <cstdint>

#include "frame/handle.h"

struct W97ShapeEntry {
  uint32_t spid;
  uint32_t fcBse;
  uint32_t fcPibName;
  uint16_t wRecType;
  uint32_t cropFromTop;
  uint32_t cropFromLeft;
  uint32_t cropFromRight;
  uint32_t cropFromBottom;
  uint8_t txflTextFlow;
  uint32_t lineColor;
  uint32_t lineWidth;
  uint8_t fLineShape;
  uint32_t dyWrapDistTop;
  uint32_t dxWrapDistLeft;
  uint32_t dxWrapDistRight;
  uint32_t dyWrapDistBottom;
};

struct W97EscherCtx {
  W97Handle pReserved;
  W97Handle pShapeAlloc;
  W97ShapeEntry* rgShape;
  uint32_t cShape;
  uint32_t fcDgContainer;
  uint32_t fcSpgrContainer;
  uint32_t fcBStore;
  uint32_t lcbBStore;
};
