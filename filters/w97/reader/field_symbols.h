// SYMBOL fields: a character of a named font at a given size.
#pragma once

struct W97Proc;
struct W97Story;

// At a SYMBOL field's end: sends the character that the story's collected instruction names, in
// a symbol group, and clears the instruction.
void SetCharAttributeforSymbol(W97Story* story, W97Proc* proc);
