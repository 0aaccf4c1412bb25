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
