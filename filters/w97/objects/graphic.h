// The graphic record that places a picture or an embedded object in the text, completed from the
// story's picture information, and the signed 16.16 fractions in which drawing crops are given.
#pragma once

#include <cstdint>

#include "w97filter/records.h"

struct W97Proc;

// The filter ids that a picture's location can come with.
enum PictureFilterId : uint16_t {
  FilterIdNone = 0,
  FilterIdSupport = GraphicTypeSupportFilter,  // the drawing support filter produced the picture
  FilterIdDib = GraphicTypeDrawingDib,         // a DIB of the drawing layer's picture store
};

// Fills the record's size, crops, shown size, fill and borders from the current story's picture
// information, then places it with SOPutGraphic.
void PHDescribeEmbeddedObject(SOGraphicDesc* record, uint16_t filterId, W97Proc* proc);

// A signed fraction: sign × (whole + frac / 65536), frac from 0 to 65536.
struct W97Fraction {
  uint32_t whole;
  uint32_t frac;
  int16_t sign;  // 1 or -1
};

W97Fraction Convert16Dot16ToScaleFraction(int32_t v);
// v × f, truncated toward zero and held to the 32-bit range.
int32_t ScaleByFraction(const W97Fraction* f, int32_t v);
W97Fraction SumOfFractions(const W97Fraction* a, const W97Fraction* b);
// a - b. No crop or scale of the filter needs it yet; it is the sum's counterpart for one that does.
W97Fraction DifferenceOfFractions(const W97Fraction* a, const W97Fraction* b);
