// The document settings (DOP) of the table stream: the default tab width, hyphenation, facing
// pages, and the numbering and placement of footnotes and endnotes.
#pragma once

struct W97Proc;

// Reads the settings into the instance block at every section start and tells the host where
// footnotes and endnotes are placed. A DOP that cannot be read whole is reported as damaged; the
// bytes that are missing count as zero.
void dop_parser(W97Proc* proc);
