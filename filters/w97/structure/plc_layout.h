// Where the entries of a position table (PLC) lie in the table stream, and the seek to them. A PLC
// of n entries is u32 CP[n + 1] followed by n data items of one fixed size; the bin tables and the
// piece table have the same shape. Every position is computed in 64 bits, because table offsets
// and counts come from the document and their sums must not wrap onto some other table.
#pragma once

#include <cstdint>
#include <span>

struct W97Proc;

inline constexpr uint32_t kCbPlcCp = 4;

struct PlcLayout {
  uint32_t fcPlc;  // CP[0]
  uint32_t cEntries;
  uint32_t cbItem;  // bytes of one data item
};

constexpr uint64_t PlcCpPosition(const PlcLayout& plc, uint64_t i) { return plc.fcPlc + uint64_t{kCbPlcCp} * i; }

constexpr uint64_t PlcItemPosition(const PlcLayout& plc, uint64_t i) {
  return PlcCpPosition(plc, uint64_t{plc.cEntries} + 1) + uint64_t{plc.cbItem} * i;
}

// The CPs from one table entry to the next; entries out of order (a damaged table) span none.
constexpr uint32_t CpsBetween(uint32_t cpStart, uint32_t cpEnd) { return cpEnd > cpStart ? cpEnd - cpStart : 0; }

// Positions the table stream for the reads that follow. A position that no stream can reach
// leaves the stream at the end of its data, so those reads give the end-of-data values.
void SeekTable(uint64_t position, W97Proc* proc);

// Reads the bytes of the records at position into bytes, through the stream's buffer; a byte
// past the end of the table stream reads as 0xFF, as every byte the stream's readers see there.
// Returns how many came from the stream.
uint32_t ReadTableBytes(uint64_t position, std::span<uint8_t> bytes, W97Proc* proc);

// CP[i] of the table: a single entry looked up by its index.
uint32_t ReadPlcCp(const PlcLayout& plc, uint64_t i, W97Proc* proc);
