// The counters that number footnotes and endnotes, defined at every section start.
#pragma once

struct W97Proc;

// Defines the footnote counter and the endnote counter, for the kinds of note that the document
// has, with the restart rule, first number and number format of its settings.
void DefineNoteCounters(W97Proc* proc);
