// The complex part of the table stream (CLX): the property-modifier lists that pieces name, and
// the piece table, found afresh at every section start.
#pragma once

struct W97Proc;

// Counts the property-modifier lists and indexes them for the modifier driver, finds the piece
// table and gives every present story its range of pieces, in the order of the document's CP
// space. A document without a CLX, a CLX without a piece table and a piece table shorter than it
// claims are reported as damaged; the pieces that the table holds are used.
void FindStoryPieces(W97Proc* proc);
