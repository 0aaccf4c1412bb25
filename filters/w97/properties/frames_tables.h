// Positioned frames and the opening and closing of tables, decided at each paragraph.
#pragma once

#include <cstdint>

#include "base/property_records.h"

struct W97Proc;
struct W97Story;

// 1 when the current story's paragraph has no effective frame (the arguments are not read).
uint16_t FrameRemoved(uint32_t wrap, uint32_t istd, W97Proc* proc);

// Ends the open frame run: the bookmarks begun inside it, then its tagged run.
void EndFrame(W97Proc* proc);

// The steps of the paragraph output, in its order: a paragraph whose exception names frame
// properties opens, continues or moves a frame; one without them ends the open frame; a
// paragraph in or after a table begins or ends it.
void UpdateFrame(PAP* pap, W97Proc* proc);
void EndFrameAtPlainParagraph(W97Proc* proc);
void UpdateTable(const PAP& pap, W97Proc* proc);

// The host's table begins around the story's rows, and ends: the one begin and the one end of
// every table, whichever paragraph, story end or frame brings them. The end also frees the
// story's text box or entry from closing the table again.
void BeginHostTable(W97Story* story, W97Proc* proc);
void EndHostTable(W97Story* story, W97Proc* proc);

// A frame and a table begin that the main story held back while its section's headers were
// pending go out before its next character: the frame, closing the host's table first, with its
// paragraph's formatting inside it, then the table.
void OpenDeferredFrame(W97Proc* proc);
void OpenDeferredTable(W97Proc* proc);
