// Positioned frames and the opening and closing of tables, decided at each paragraph.
#pragma once

#include <cstdint>

struct W97Proc;

// 1 when the current story's paragraph has no effective frame.
uint16_t FrameRemoved(uint32_t wrap, uint32_t istd, W97Proc* proc);
