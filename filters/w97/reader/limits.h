// Reading limits: the nearest position of the text buffer at which something changes.
#pragma once

#include <cstdint>

struct W97Proc;
struct W97SubdocWindow;

// The references that a reference table holds, by its size.
uint32_t ReferencesInTable(const W97SubdocWindow& window);

// The buffer index of the nearest limit; its kinds are left in the current story's grfLimit
// (LimitKind, beside the story record).
uint16_t SetNextLimit(uint16_t withDocLevel, W97Proc* proc);
