// List numbering output: the steps of the paragraph output that tell the host which list and
// level a paragraph belongs to, apply the paragraph's list-level overrides, and build the counter
// of a paragraph with Word 6 numbering.
#pragma once

#include "properties/records.h"

struct W97Proc;

// The paragraph's exception took it out of every list.
void SendListRemoved(PAP* pap, W97Proc* proc);
// The paragraph's exception named its list or level.
void SendListMembership(PAP* pap, W97Proc* proc);
