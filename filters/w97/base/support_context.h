// The hand-off record to the drawing support filter, which sits in the saved state right after
// the support filter's own working area. In a 32-bit build its layout is the one the support
// filter was built against; in a 64-bit build every handle is pointer-wide.
#pragma once

#include <cstddef>
#include <cstdint>

#include "w97filter/callbacks.h"
#include "w97filter/file_object.h"
#include "w97filter/support_filter.h"

struct W97Proc;
struct W97CharStream;

inline constexpr uint16_t kSupportSourceFormat = 1126;
inline constexpr uint32_t kSupportScratchWords = 65;
inline constexpr uint32_t kSupportStreamNameUnits = 64;

// The support filter's routines, called as routine(FASupportCallWord, instance block).
using SupportRoutine = FASupportRoutine;

// One anchored shape as the support filter converted it: what the placement of its anchor reads.
// Written by the support filter in host byte order.
struct W97SfShapeRecord {
  uint32_t spid;
  uint16_t reserved1;
  uint16_t grf;              // SfShapeHostFlag: Graphic2SupportFilter in the graphic
  uint32_t frameMode;        // SfInline, or placed in a frame, ORed into the frame's wrap
  uint32_t fKeepsMinimum;    // non-zero: a shown size raised to the minimum drops SfShapeHostFlag
  uint32_t idDescription;    // a host string id; 0 none
  uint32_t idHyperlink;      // SfNoHyperlink or 0: none
  uint16_t horizontalFlags;  // SOFramePlacement, or SfHorzByTextFlow; read for newer files only
  uint16_t reserved2;
};
static_assert(sizeof(W97SfShapeRecord) == 28);

inline constexpr uint32_t SfInline = 0;
inline constexpr uint32_t SfFrameApart = 1;  // frame mode: the shape lies apart from the text
inline constexpr uint16_t SfShapeHostFlag = 0x20;
inline constexpr uint16_t SfHorzByTextFlow = 256;
inline constexpr uint32_t SfNoHyperlink = 0xFFFFFFFF;

// grfSfRequest of a step that asks for one inline WordArt picture: the support filter answers with
// idSfGraphic.
inline constexpr uint32_t SfRequestWordArt = 0x10000000;

// The switch area is the service's own; in a 64-bit build it gives up the room the wider
// handles take, so that the saved state keeps its size.
inline constexpr size_t kSwitchAreaBytes = sizeof(void*) == 4 ? 492 : 384;

struct W97SupportContext {
  uint32_t sfReserved;
  uint32_t reserved1[2];
  SORoutine rgSoSaved[SOCallbackCount];  // a copy of the call-back slots
  SOUserWord sfUser1;
  SOUserWord sfUser2;
  W97Proc* pSfSelf;
  uint32_t reserved2[2];
  uint8_t sfSwitchArea[kSwitchAreaBytes];
  W97CharStream* hSfStream;
  uint32_t reserved3;
  W97CharStream* hSfStream2;
  uint32_t reserved4;
  uint16_t wszSfStreamName[kSupportStreamNameUnits];
  uint32_t cchSfStreamName;
  FileObject* hSfFile;
  uint16_t idSfFilter;
  uint16_t reserved5;
  SupportRoutine rgpfnSupport[FASupportRoutineSlots];
  uintptr_t hSupportFilter;
  uint16_t wSfOpenOut1;
  uint16_t wSfOpenOut2;  // non-zero: there is no support filter
  uint32_t reserved6[3];
  uint32_t fcSfData;
  uint32_t lcbSfData;
  uint16_t idSfSourceFormat;
  uint16_t reserved7;
  void* pSfScratch;
  uint32_t cSfScratchWords;
  uint32_t sfCharset;
  uint32_t reserved8[3];
  uint32_t grfSfRequest;
  uint16_t wSfResult1;
  uint16_t wSfResult2;
  uint32_t fcSfPlcspaMom;
  uint32_t lcbSfPlcspaMom;
  uint32_t fcSfPlcspaHdr;
  uint32_t lcbSfPlcspaHdr;
  W97SfShapeRecord* pSfShapeRecords;  // one per anchored shape
  uint32_t reserved9;
  uint16_t cSfShapeRecords;
  uint16_t reserved10[5];
  uint32_t dyaSfGoal;
  uint32_t dxaSfGoal;
  uint32_t idSfGraphic;
};

#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(W97SupportContext) == 1284);
static_assert(offsetof(W97SupportContext, rgSoSaved) == 12);
static_assert(offsetof(W97SupportContext, sfUser1) == 484);
static_assert(offsetof(W97SupportContext, pSfSelf) == 492);
static_assert(offsetof(W97SupportContext, sfSwitchArea) == 504);
static_assert(offsetof(W97SupportContext, hSfStream) == 996);
static_assert(offsetof(W97SupportContext, hSfStream2) == 1004);
static_assert(offsetof(W97SupportContext, wszSfStreamName) == 1012);
static_assert(offsetof(W97SupportContext, cchSfStreamName) == 1140);
static_assert(offsetof(W97SupportContext, hSfFile) == 1144);
static_assert(offsetof(W97SupportContext, idSfFilter) == 1148);
static_assert(offsetof(W97SupportContext, rgpfnSupport) == 1152);
static_assert(offsetof(W97SupportContext, hSupportFilter) == 1172);
static_assert(offsetof(W97SupportContext, wSfOpenOut1) == 1176);
static_assert(offsetof(W97SupportContext, fcSfData) == 1192);
static_assert(offsetof(W97SupportContext, idSfSourceFormat) == 1200);
static_assert(offsetof(W97SupportContext, pSfScratch) == 1204);
static_assert(offsetof(W97SupportContext, cSfScratchWords) == 1208);
static_assert(offsetof(W97SupportContext, sfCharset) == 1212);
static_assert(offsetof(W97SupportContext, grfSfRequest) == 1228);
static_assert(offsetof(W97SupportContext, wSfResult1) == 1232);
static_assert(offsetof(W97SupportContext, fcSfPlcspaMom) == 1236);
static_assert(offsetof(W97SupportContext, fcSfPlcspaHdr) == 1244);
static_assert(offsetof(W97SupportContext, pSfShapeRecords) == 1252);
static_assert(offsetof(W97SupportContext, cSfShapeRecords) == 1260);
static_assert(offsetof(W97SupportContext, dyaSfGoal) == 1272);
static_assert(offsetof(W97SupportContext, idSfGraphic) == 1280);
#endif

// supportState: where the hand-off stands.
enum SupportState : uint16_t {
  SupportNone = 0,
  SupportPresent = 1,  // the document has a drawing layer
  SupportOpened = 2,
  SupportStepping = 3,
  SupportFinished = 4,
  // The header stories' anchors are being converted: a call stopped in their series goes on
  // with it, not with the main text's.
  SupportSteppingHeaders = 5,
};
