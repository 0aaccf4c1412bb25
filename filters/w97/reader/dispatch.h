// Character dispatch: special characters (pictures, notes marks, field characters, page numbers)
// while the run is a special-character run, ordinary characters with paragraph, cell and row ends,
// and each table row with its cells at its row end.
#pragma once

struct ReadCall;
struct W97Proc;

// One character of a special-character run, or a special character of a damaged page's run
// (DamagedRunCharNext), as what lists it says.
void DispatchSpecialChar(ReadCall* call, W97Proc* proc);
// Ordinary characters until the limit, or until a special character of a damaged page's run.
void DispatchOrdinaryChars(ReadCall* call, W97Proc* proc);
