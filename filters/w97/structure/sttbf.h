// A cursor over a string table (STTBF) of the table stream that reads one entry at a time.
#pragma once

#include <cstdint>

struct W97Proc;

struct W97SttbfState {
  uint32_t fc;       // table-stream position of the next entry
  uint32_t lcb;      // the table's length
  uint32_t cData;    // entries not yet read
  uint16_t fExtend;  // 16-bit characters
  uint16_t cbSkip;   // bytes before each entry's text
  uint16_t cbExtra;  // extra bytes after each entry
};

uint16_t SttbfHeaderParser(W97SttbfState* state, W97Proc* proc);
uint16_t SttbfEntryParser(uint16_t* buffer, W97SttbfState* state, uint32_t cbBuffer, W97Proc* proc);
