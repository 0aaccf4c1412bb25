// The formatting-page cache of a story and the look-ups that fill it. Character and paragraph
// formatting lives in 512-byte formatting pages (FKPs) of "WordDocument"; a bin table in the table
// stream says which page holds the runs of each stretch of file positions (FCs). Each story keeps
// one page of each kind with a cursor on the current run, and a window of kBinWindow bins of each
// bin table, so that stepping through runs costs no input.
#pragma once

#include <cstdint>

#include "structure/fkp_records.h"

struct W97Proc;

// What prop_finder answers when the bin table holds nothing but zero FCs; callers take it as
// page 0, like a position that no bin holds.
inline constexpr uint32_t kPnAllZeroTable = 0xFFFFFFFF;

constexpr uint32_t PageOrZero(uint32_t pn) { return pn == kPnAllZeroTable ? 0 : pn; }

// The page number of the bin that holds fc, 0 when none does. fcPlcfBtePlus4 is the table-stream
// position of FC[1] of the bin table that bins caches.
uint32_t prop_finder(W97BteWindow* bins, uint32_t fcPlcfBtePlus4, uint32_t fc, W97Proc* proc);

// Brings cache->pnWanted into the cache, or the page that holds fc when that one ends at or before
// fc, and puts the cursor on the run that holds fc. A page that cannot be read whole, or that
// claims more runs than a page of its kind holds, is reported and leaves the cache without runs.
void load_fkp(W97FkpCache* cache, uint32_t fc, W97BteWindow* bins, uint32_t fcPlcfBtePlus4, W97Proc* proc);

// The run cursor. A cache without runs answers FC limit 0 and BX 0 (no exception); the cursor
// never leaves the page's last run, and cRunLeft 0 says that the page is used up. Stepping off
// the last run leaves RunFcLim at the page's last FC, the position to look the next page up at.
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
