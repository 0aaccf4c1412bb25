// How much of a table the table stream really holds. The header's positions and lengths, and
// every count inside the tables, come from the document; the stream's own length bounds what any
// of them may claim, so that no loop outlasts the data and no allocation outgrows it.
#pragma once

#include <cstdint>

struct W97Proc;

// The table stream's length, 0 when the host cannot tell it.
uint32_t TableStreamBytes(W97Proc* proc);

// The bytes of the table of lcb bytes at fc that the table stream holds: lcb, or fewer when the
// stream ends first, 0 when it ends before fc or cannot tell its length.
uint32_t TableBytesHeld(uint32_t fc, uint32_t lcb, W97Proc* proc);

// The number of records of cbRecord bytes that fit in cbHeld bytes after a header of cbHeader.
constexpr uint32_t RecordsHeld(uint32_t cbHeld, uint32_t cbHeader, uint32_t cbRecord) {
  return cbHeld > cbHeader ? (cbHeld - cbHeader) / cbRecord : 0;
}
