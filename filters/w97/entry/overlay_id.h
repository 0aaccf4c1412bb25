// The host file ids the filter declares, with their format names.
#pragma once

#include <array>
#include <cstdint>

#include "w97filter/records.h"
#include "w97filter/routines.h"

struct W7OverlayIdEntry {
  uint16_t wFileId;
  uint8_t bType;  // read by nothing
  char szName[FormatNameCapacity];
};
static_assert(sizeof(W7OverlayIdEntry) == 44);

inline constexpr uint8_t kOverlayType = 120;

inline constexpr std::array<W7OverlayIdEntry, 4> W7OverlayId = {{
    {FileIdWord97, kOverlayType, "Microsoft Word 97"},
    {FileIdWord2000, kOverlayType, "Microsoft Word 2000"},
    {FileIdWord2002, kOverlayType, "Microsoft Word 2002"},
    {FileIdWord2003, kOverlayType, "Microsoft Word 2003"},
}};
