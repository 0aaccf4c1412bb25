// The stylesheet: its header, the index of style definitions and the window through which they
// are read.
#pragma once

#include <cstdint>

struct W97Proc;

// 0 done; VwOpenNotWord the stylesheet is unreadable or too large; VwOpenOutOfMemory.
int32_t stsh_parser(W97Proc* proc);
void LoadistdBuffer(uint32_t ibStd, W97Proc* proc);
// Releases the index and the window.
void FreeStylesheet(W97Proc* proc);
