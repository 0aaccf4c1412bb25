// The paragraph emitter: sends the flagged paragraph properties, opening and closing frames and
// tables, list membership, borders and shading on the way.
#pragma once

#include <cstdint>

#include "base/property_records.h"

struct W97Proc;

// pap is the current story's record. Sends the paragraph's style and every property that the
// change masks flag, in a fixed order, then clears the masks and the frame fields.
void SetParaAttributes(PAP* pap, W97Proc* proc);

// The calls that other steps of the paragraph output make out of their turn: the style the
// paragraph takes, and its left and first-line indents.
void SendParagraphStyle(const PAP& pap, W97Proc* proc);
void SendLeftIndent(int16_t dxaLeft, W97Proc* proc);
void SendFirstLineIndent(int16_t dxaLeft1, W97Proc* proc);
