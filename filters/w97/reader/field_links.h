// Hyperlink, link and reference fields: their targets described to the host and their results
// delivered in tagged runs.
#pragma once

#include <cstdint>

struct W97Proc;

// The next word of text[*pos .. len), switches passed over (not their arguments), quotes
// dropped; *pos moves past it. Returns the units written to out, which must have room for
// len - *pos of them; 0 at the end of the text.
uint16_t ReadNextWordFromString(const uint16_t* text, uint16_t* pos, uint16_t len, uint16_t* out, W97Proc* proc);

// Each opens the tagged run of the current story's field, at its separator or its end, with the
// field's target described to the host; a field without a usable target gets no run.
// HYPERLINK with a data character: the hyperlink object in "Data" at the story's fcFldData.
void ScanFieldTextForHyperLink(W97Proc* proc);
// HYPERLINK without data, and the private forms that its keywords give: the collected instruction.
void ScanFieldTextForPrivateHref(W97Proc* proc);
// LINK: the linked file and the item within it.
void ScanFieldTextForLink(W97Proc* proc);
// REF, PAGEREF, NOTEREF and FTNREF: the bookmark that the reference names.
void ScanFieldTextForRef(W97Proc* proc);

// Records that the current story has a hyperlink run open: the bookmark handler closes it at the
// end of the bookmark depth it opened in.
void MarkHyperlinkOpen(W97Proc* proc);

// The host string of the collected instruction's screen tip (its \o switch), or 0.
void ScanFieldTextForScreenTipText(uint32_t* outStringId, W97Proc* proc);
