// The field machinery: field characters, the field-type stack, the collection of a field's
// instruction and the tagged runs that a field's result is delivered in.
#pragma once

#include <cstdint>

struct ReadCall;
struct W97Proc;

// One character of a field instruction, collected rather than sent.
void CollectInstructionChar(ReadCall* call, W97Proc* proc);
