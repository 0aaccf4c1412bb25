// Borders and shading: Word's compact border (BRC) and shading (SHD80) forms turned into the
// host's records, widths in twips and colours as 0x00BBGGRR.
#pragma once

#include <cstdint>

#include "frame/host/records.h"

struct W97Proc;

void DefineBorders(uint32_t brc, SOBorder* out, W97Proc* proc);
