// Style definitions sent to the host, each base before the styles derived from it.
#pragma once

#include <cstdint>

struct W97Proc;

void style_builder(uint16_t istd, W97Proc* proc);
// 1 when the style's slot is not empty; leaves its name in the work buffer.
uint16_t attribute_builder(uint16_t istd, W97Proc* proc);
