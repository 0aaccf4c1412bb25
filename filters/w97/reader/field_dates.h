// Date and time pictures of date fields, turned into the host's date tokens.
#pragma once

#include <cstdint>

struct W97Proc;
struct W97Story;

// At a DATE or TIME field's end: sends the picture of the story's collected instruction as a
// date-picture run under the field result's location id.
void SetDateFormat(W97Story* story, uint32_t location, W97Proc* proc);
