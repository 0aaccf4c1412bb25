// The document settings (DOP) of the table stream: the default tab width, hyphenation, facing
// pages, and the numbering and placement of footnotes and endnotes.
#pragma once

struct W97Proc;

// Reads the settings into the instance block at every section start and tells the host where
// footnotes and endnotes are placed. A DOP that cannot be read whole is reported as damaged; the
// bytes that are missing count as zero.
void dop_parser(W97Proc* proc);

// The settings that go to the host as attributes of the document at every section start: whether
// a hanging indent sets a tab stop, and the automatic hyphenation with its limit of consecutive
// hyphens and whether capitals are hyphenated.
void SendTabForIndent(W97Proc* proc);
void SendHyphenation(W97Proc* proc);
