// List numbering output: the steps of the paragraph output that tell the host which list and
// level a paragraph belongs to, apply the paragraph's list-level overrides, and build the counter
// of a paragraph with Word 6 numbering.
#pragma once

#include "base/property_records.h"

struct W97Proc;

// The paragraph's exception took it out of every list.
void SendListRemoved(PAP* pap, W97Proc* proc);
// The paragraph's exception named its list or level.
void SendListMembership(PAP* pap, W97Proc* proc);
// The main story's next paragraph goes out: what its list output does is noted from here on.
void StartParagraphNumbering(W97Proc* proc);
// The main story's paragraph goes out again after a resume: the numbering state is put back to
// where it was before it went out the first time, so that its restart goes out again and its
// replacement level again under the same counter id.
void RepeatParagraphNumbering(W97Proc* proc);
