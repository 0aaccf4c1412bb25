// The paragraph emitter: sends the flagged paragraph properties, opening and closing frames and
// tables, list membership, borders and shading on the way.
#pragma once

#include "properties/records.h"

struct W97Proc;

// pap is the current story's record.
void SetParaAttributes(PAP* pap, W97Proc* proc);
