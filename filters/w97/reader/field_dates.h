// Date and time pictures of date fields, turned into the host's date tokens.
#pragma once

#include <cstdint>

struct W97Proc;
struct W97Story;

void SetDateFormat(W97Story* story, uint32_t location, W97Proc* proc);
