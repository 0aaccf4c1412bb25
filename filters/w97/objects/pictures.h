// Picture characters: the picture or embedded object of the current run described to the host.
#pragma once

#include <cstdint>

struct W97Proc;

// Handles one picture character of the current story.
void PicHandler(uint32_t unused, W97Proc* proc);
