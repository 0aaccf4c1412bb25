// SYMBOL fields: a character of a named font at a given size.
#pragma once

struct W97Proc;
struct W97Story;

void SetCharAttributeforSymbol(W97Story* story, W97Proc* proc);
