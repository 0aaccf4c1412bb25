// Form fields: their data in "Data" and the results the host receives.
#pragma once

#include <cstdint>

struct W97Proc;

// At a form field's data character: sends what the check box (FieldFormCheckBox) or drop-down
// (FieldFormDropDown) shows, from its record at fc in "Data". The field type is the low half of
// fieldType; other fields send nothing.
void fdata_processor(uint32_t fc, uint32_t fieldType, W97Proc* proc);
