// Save and resume: the reading positions written into the saved state at a stop, and every
// story rebuilt from them at the start of a read call.
#pragma once

#include <cstdint>

struct W97Proc;

void UpdateVariables(uint16_t cpDelta, W97Proc* proc);
void InitializeForRead(W97Proc* proc);

// Whether a read call that resumes at the current story's position goes on as this reading
// does. The saved state keeps no hyperlink, reference or note-reference run, so none may be open.
// And the rebuild looks the character run and the paragraph up afresh, where this reading has
// stepped through the runs: where a document's formatting pages disagree with their bins the
// look-up can find others, which would change the text after the stop.
bool ResumesAsRead(W97Proc* proc);
