// The resets, copy and release of the property records.
#pragma once

#include "base/property_records.h"

struct W97Proc;
struct W97Story;

// Resets the story's character record: the run takes the paragraph's style and the current
// character set, at the default size; the next emission sends the style and nothing else.
void chp_init(W97Story* story, W97Proc* proc);
// Resets the story's paragraph record (keeping the tab arrays' capacity) and its character record.
void pap_init(W97Story* story, W97Proc* proc);
// Resets a section to the defaults, and every column's spacing to the default spacing.
void sep_init(W97Sep* sep, W97Proc* proc);
// Makes dst an independent copy of src, tab arrays included.
void pap_copy(PAP* dst, const PAP* src, W97Proc* proc);
// Frees the paragraph record's tab arrays; the record must be cleared before it is used again.
void FreeStreamMemory(PAP* pap, W97Proc* proc);
