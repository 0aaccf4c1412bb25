// List definitions: the list and list-override tables, sent as counter definitions.
#pragma once

#include <cstdint>

struct W97Proc;
struct W97CharStream;

enum ListPassResult : uint16_t {
  ListsDone = 0,
  ListsStoppedAtCheckpoint = 1,
  ListsOutOfMemory = 2,
};

uint16_t list_builder(W97Proc* proc);
void lvlf_reader(W97CharStream* stream, uint16_t fRead, W97Proc* proc);
// 0, or 0xFFFA when the work buffer could not grow.
uint16_t lvlf_to_counter(W97CharStream* stream, uint32_t n, uint16_t fList, W97Proc* proc);
// Releases the list tables.
void FreeListTables(W97Proc* proc);
