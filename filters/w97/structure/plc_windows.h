// The loaders of the windows onto the position tables: each refills its window with at most
// kWindowEntries entries of its table, read from the table stream. The consumers advance a
// window's iCur by one per entry used and call its loader when iCur reaches kWindowEntries; every
// loader starts the window over at iCur 0.
#pragma once

#include <cstdint>

#include "base/windows.h"

struct W97Proc;

// Bookmark starts or ends: the CPs from iBase + iCur on.
void bmk_handler(W97BkmkWindow* w, W97Proc* proc);
// The same loader under a second name, kept for callers that know it by that name.
inline void bmk2_handler(W97BkmkWindow* w, W97Proc* proc) { bmk_handler(w, proc); }

// Field characters from iBase + iCur on, passing over those whose CP + 1 lies below cp. The window
// holds CP + 1 of each: the read loop's limit lies just after a field character.
void fld_handler(W97FldWindow* w, uint32_t cp, W97Proc* proc);

// Drawn-object anchors from iBase + iCur on, passing over those whose CP + 1 lies below cp.
void spa_handler(W97SpaWindow* w, uint32_t cp, W97Proc* proc);

// Notes, annotations and headers from absolute entry first of a table of count entries: their
// reference CPs (and FRDs) as grfRef asks, and the text length of each.
void subdoc_handler(W97SubdocWindow* w, uint32_t first, uint32_t count, W97Proc* proc);

// Text boxes from iBase + iCur on: start CPs, text lengths and shape ids. Past the table's last
// entry the window starts over at entry 0.
void txbx_handler(W97SubdocWindow* w, W97Proc* proc);
