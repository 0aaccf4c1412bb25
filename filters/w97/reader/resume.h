// Save and resume: the reading positions written into the saved state at a stop, and every
// story rebuilt from them at the start of a read call.
#pragma once

#include <cstdint>

struct W97Proc;

void UpdateVariables(uint16_t cpDelta, W97Proc* proc);
void InitializeForRead(W97Proc* proc);

// Whether a read call that resumes at the current story's position finds the character run and
// the paragraph there that this reading has reached by stepping through the runs. The rebuild
// looks both up afresh, and where a document's formatting pages disagree with their bins the
// look-up can find others, which would change the text after the stop: no stop is taken there.
bool ResumeFindsTheSameFormatting(W97Proc* proc);
