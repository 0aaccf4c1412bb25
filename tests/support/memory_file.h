// A host file object over bytes in memory for tests, with named children for open types 11 and
// 12, and failures that a test can arm: the n-th read, seek, tell or open fails, counted across the
// file and every object opened below it, or across the objects of one stream alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "w97filter/file_object.h"

struct MemoryFileFaults {
  int failReadAt = -1;  // 0-based count of read calls since the file was made; -1 never
  int failSeekAt = -1;
  int failTellAt = -1;
  int failOpenAt = -1;
  // When set, reads, seeks and tells count and fail only on objects opened as the child of this
  // name, so that a test can make one stream's input fail; opens count everywhere.
  std::string onlyIn = {};
  bool notCompound = false;  // the compound-file query answers "no"
  // Each read returns at most this many bytes, as a host whose reads stop short of the count
  // before the end of data may; 0 for no limit.
  uint32_t maxReadBytes = 0;
};

FileObject* NewMemoryFile(std::vector<uint8_t> bytes);
// Children are opened by name (open types 11 and 12) and share the parent's faults. A name with
// '/' adds below a storage: "ObjectPool/_1234/\001Ole".
void AddMemoryChild(FileObject* parent, const std::string& name, std::vector<uint8_t> bytes);
MemoryFileFaults& FaultsOf(FileObject* file);
// The calls of each kind made so far across the family (reads, seeks and tells only those of the
// stream onlyIn, when it is set), armed or not: a fault armed at n has struck when more than n
// calls of its kind were made.
struct MemoryFileCalls {
  int reads, seeks, tells, opens;
};
MemoryFileCalls CallsOf(FileObject* file);
// Objects opened through the file and not closed yet.
int OpenCount(FileObject* file);
// Frees the file and its children, and any object still open below it (check OpenCount first).
void FreeMemoryFile(FileObject* file);
