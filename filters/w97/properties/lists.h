// List definitions: the list and list-override tables of the table stream, each list sent as a
// definition of one counter per level.
#pragma once

#include <cstdint>

struct W97Proc;
struct W97CharStream;

enum ListPassResult : uint16_t {
  ListsDone = 0,
  ListsStoppedAtCheckpoint = 1,  // the host stopped the pass; the next call goes on with iLstNext
  ListsOutOfMemory = 2,          // reported by the caller; the pass then counts as done
};

// Sends the lists from iLstNext on, with a checkpoint after each; on its first call it also loads
// the list-override table.
uint16_t list_builder(W97Proc* proc);
// Reads the level (LVL) at the stream's position into lvlCur (fRead 1) or steps over it (fRead 0,
// lvlCur cleared); either way the stream is left after it.
void lvlf_reader(W97CharStream* stream, uint16_t fRead, W97Proc* proc);
// Sends lvlCur as the counter of level ilvlCur of list n: fList 1 inside a list definition, 0 for
// a level override met in the text, n being then the override's own number. 0, or 0xFFFA when
// the work buffer could not grow to hold the level's property lists.
uint16_t lvlf_to_counter(W97CharStream* stream, uint32_t n, uint16_t fList, W97Proc* proc);
// Releases the list tables.
void FreeListTables(W97Proc* proc);
