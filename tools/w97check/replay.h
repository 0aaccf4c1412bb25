// The replay checks of one document, read stepwise: at a stop, the state saved there and restored
// gives the next read call's call-backs again, exactly, formatting and host answers included; and
// a state saved at a stop and restored once the document has ended delivers the same remainder of
// the document as the first time.
#pragma once

#include <cstdint>
#include <span>

#include "host/filter_module.h"
#include "w97check/checks.h"

// maxReadCalls bounds each reading, as ReadCallBound gives it.
void CheckReplay(const FilterModule& module, std::span<const uint8_t> bytes, uint32_t maxReadCalls,
                 DocumentReport* report);
