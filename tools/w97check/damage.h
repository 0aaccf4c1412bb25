// The damage check of a sound document: each of its formatting pages in turn zeroed, and in turn
// filled with 0xFF. Each copy must deliver the same content with and without stops, balance its
// tagged runs, still deliver every letter and digit of the sound document in order (a lost page
// may show what it hid, such as a field's instruction, but may not lose text), and report the
// damage whenever its content differs from the sound document's.
#pragma once

#include <span>

#include "host/filter_module.h"
#include "w97check/checks.h"
#include "w97check/reading.h"

// sound is the straight reading of the document itself.
void CheckDamage(const FilterModule& module, std::span<const uint8_t> bytes, const Reading& sound,
                 DocumentReport* report);
