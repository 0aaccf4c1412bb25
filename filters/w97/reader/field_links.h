// Hyperlink, link and reference fields: their targets described to the host and their results
// delivered in tagged runs.
#pragma once

#include <cstdint>

struct W97Proc;

uint16_t ReadNextWordFromString(const uint16_t* text, uint16_t* pos, uint16_t len, uint16_t* out, W97Proc* proc);
void ScanFieldTextForHyperLink(W97Proc* proc);
void ScanFieldTextForPrivateHref(W97Proc* proc);
void ScanFieldTextForLink(W97Proc* proc);
void ScanFieldTextForRef(W97Proc* proc);
void ScanFieldTextForScreenTipText(uint32_t* outStringId, W97Proc* proc);
