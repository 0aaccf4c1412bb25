// The formatting-page cache of a story and the look-ups that fill it. Character and paragraph
// formatting lives in 512-byte formatting pages (FKPs) of "WordDocument"; a bin table in the table
// stream says which page holds the runs of each stretch of file positions (FCs). Each story keeps
// one page of each kind with a cursor on the current run, and a window of kBinWindow bins of each
// bin table, so that stepping through runs costs no input.
#pragma once

#include <cstdint>

#include "base/damage_sites.h"
#include "base/fkp_records.h"

struct W97Proc;

// What prop_finder answers, as the page number, when the bin table holds nothing but zero FCs;
// the finders take it as no bin, like a position that no bin holds.
inline constexpr uint32_t kPnAllZeroTable = 0xFFFFFFFF;

// The bin that holds fc: its page and its range of FCs; {0, 0, 0} when none does.
// fcPlcfBtePlus4 is the table-stream position of FC[1] of the bin table that bins caches.
W97Bin prop_finder(W97BteWindow* bins, uint32_t fcPlcfBtePlus4, uint32_t fc, W97Proc* proc);

// Brings the page of cache->wanted into the cache, or the page that holds fc when that one ends
// at or before fc, and puts the cursor on the run that holds fc. A page that cannot be what its
// bin says (it cannot be read whole; it has no runs, or more than a page of its kind holds; its
// FCs do not rise, or leave the bin's range; an exception lies among its FCs and BXs) is damaged: it
// is reported the first time a story loads it, and held as its substitute, the bin's range as
// one run without an exception. No bin at all leaves the cache without a page and without runs.
void load_fkp(W97FkpCache* cache, uint32_t fc, W97BteWindow* bins, uint32_t fcPlcfBtePlus4, W97Proc* proc);

// Reports damage of the document, known by a key (a formatting page's number, or
// kMissingPrcDamage), once a reading, from the site that met it: see the definition for how a
// repeated reading reports it.
void ReportDamageOnce(uint32_t key, DamageSite site, W97Proc* proc);

// The run cursor. A cache without runs answers FC limit 0 and BX 0 (no exception); the cursor
// never leaves the page's last run, and cRunLeft 0 says that the page is used up: no run of it
// holds the text from there on. Stepping off the last run leaves RunFcLim at the page's last FC,
// which is its bin's last, the position to look the next page up at.
void StepRun(W97FkpCache* cache);
// The FC at which the current run ends.
uint32_t RunFcLim(const W97FkpCache* cache);
// The current run's BX byte: the word offset in the page of its property exception, 0 for none.
uint8_t RunBx(const W97FkpCache* cache);

// The current story's window onto the character or paragraph bin table.
W97BteWindow* CharacterBins(W97Proc* proc);
W97BteWindow* ParagraphBins(W97Proc* proc);

// The FC of the current character of the current story (cpBuf + ichRead).
uint32_t CurrentFc(W97Proc* proc);

// Loads the character page of the current character and puts fkpChpx on its run.
void character_prop_finder(W97Proc* proc);

// Loads the paragraph page of the current paragraph, puts fkpPapx on it, and records in prmCur
// the property modifier of the piece that holds the paragraph's end. The walk ends at the
// document's last piece: when no piece holds the end, prmCur is that of the last piece examined.
void paragraph_prop_finder(W97Proc* proc);

// Makes the next look-up in the cache ask the bins which page holds its position, though the page
// at hand claims the position too: in a damaged document the two can differ, and which page a
// story has at hand depends on where its reading has been. The page is not read again when the
// bins name it.
void LookUpThroughTheBins(W97FkpCache* cache);

// The property modifier of the piece that holds the character before cp (a section's last
// character), found without moving the current story's piece window.
uint16_t section_prop_finder(uint32_t cp, W97Proc* proc);
