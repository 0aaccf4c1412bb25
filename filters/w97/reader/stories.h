// Story switching: entering notes, annotations, headers, footers and text boxes from their
// parent story, and returning to it.
#pragma once

#include <cstdint>

struct W97Proc;
struct W97Story;
struct W97SubdocWindow;

// The current character of the story that is current on return.
const uint8_t* EnterSubdoc(W97Story* story, W97SubdocWindow* plc, uint32_t* pCounter, uint32_t hostTag, W97Proc* proc);
const uint8_t* HandleNextTxBx(W97Proc* proc);

// Each entry of a note, annotation or header window is used once: the window moves on to the next,
// and after its tenth loads the ten after it; counter is the number of entries passed.
void StepEntryWindow(W97SubdocWindow* plc, uint32_t counter, W97Proc* proc);

// The header story begins with the note separators, entered before any header or footer: one more
// of them has been passed (cNoteSepLeft is not 0), and once all are, the section's six header and
// footer kinds are pending.
void CountNoteSeparatorPassed(W97Proc* proc);
