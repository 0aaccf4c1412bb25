// The font table: the document's fonts, sent to the host in table order at every section start.
#pragma once

struct W97Proc;

// Sends every font entry of SttbfFfn that the table holds, between the begin and the end of the
// host's font table; a table that counts more entries than it holds is reported as damaged.
void SendFontTable(W97Proc* proc);
