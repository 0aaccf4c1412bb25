// Table rows: at a row's end mark, the whole row described to the host with its cells.
#pragma once

struct ReadCall;
struct W97Proc;
struct W97Story;

// Sends the current story's row (SOPutTableRow and one SOPutTableCell per cell), empties the
// row record for the next row, and sends the row-end break, whose answer may ask for a stop.
// Outside a table no row is sent: the row record is only emptied, and the break follows.
void PutTableRow(ReadCall* call, W97Proc* proc);

// Empties the story's row record for the next row: what a row's properties set holds for that row
// alone.
void ClearRow(W97Story* story, W97Proc* proc);
