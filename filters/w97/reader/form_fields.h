// Form fields: their data in "Data" and the results the host receives.
#pragma once

#include <cstdint>

struct W97Proc;

void fdata_processor(uint32_t fc, uint32_t fieldType, W97Proc* proc);
