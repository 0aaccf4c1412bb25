// The picture information of a story: filled while one picture character is handled, from its
// picture header (PIC) in "Data" or its drawing records, and cleared after it.
#pragma once

#include <cstdint>

#include "base/word_string.h"

struct W97PicInfo {
  uint32_t lcb;
  uint16_t cbHeader;
  uint16_t mm;
  // The metafile's extents, handle and window, stored as the header gives them for a host-side
  // reader of the metafile; the filter sends none of them.
  uint16_t xExt;
  uint16_t yExt;
  uint16_t hMF;
  uint16_t rcWinMF[4];
  uint16_t dxaGoal;
  uint16_t dyaGoal;
  uint16_t mx;
  uint16_t my;
  int16_t dxaCropLeft;
  int16_t dyaCropTop;
  int16_t dxaCropRight;
  int16_t dyaCropBottom;
  W97WordString wzDescription;
  W97WordString wzPibName;
  uint32_t cropFromLeft;  // signed 16.16 fractions of the picture
  uint32_t cropFromTop;
  uint32_t cropFromRight;
  uint32_t cropFromBottom;
  uint32_t fillColor;
  uint32_t fillType;
  uint16_t fDrawingCrop;
  uint16_t fFillType;
  uint16_t fFillColor;
  uint16_t grfPic;
  uint32_t brcTop;
  uint32_t brcLeft;
  uint32_t brcRight;
  uint32_t brcBottom;
  int16_t dxaOrigin;
  int16_t dyaOrigin;
};
