// Borders and shading: Word's compact border (BRC) and shading (SHD80) forms turned into the
// host's records, widths in twips and colours as 0x00BBGGRR.
#pragma once

#include <cstdint>

#include "base/property_records.h"
#include "w97filter/records.h"

struct W97Proc;

// Fills out from one BRC; kBrcNone and 0 give no border (width 0, BorderStyleNone).
void DefineBorders(uint32_t brc, SOBorder* out, W97Proc* proc);

// The host's shading of one SHD80: pattern, shade and the two colours, an automatic background
// being white.
SOShadingDesc ShadingOf(uint16_t shd);

// Sends the paragraph's five borders as one record and clears them in the PAP, so that the next
// paragraph has borders only where its own exception names them.
void SendParagraphBorders(PAP* pap, W97Proc* proc);
// Sends the paragraph's shading; the PAP keeps it.
void SendParagraphShading(const PAP& pap, W97Proc* proc);
