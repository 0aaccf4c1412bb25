// What the compound-file tests share: stream bytes that show a sector read from the wrong place,
// and the format's fields in a written file, to damage it through the header and directory.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cfb_fields {

// Bytes that differ from sector to sector, so that a sector read from the wrong place shows: a
// pattern whose period, a prime, is no multiple of any sector size.
inline std::vector<uint8_t> Bytes(size_t size, uint32_t seed) {
  constexpr size_t kPeriod = 65521;
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < std::min(size, kPeriod); ++i) {
    uint32_t x = static_cast<uint32_t>(i) * 0x9E3779B1u + seed * 0x85EBCA77u;
    x ^= x >> 15;
    bytes[i] = static_cast<uint8_t>(x >> 8);
  }
  for (size_t i = kPeriod; i < size; i += kPeriod) {
    std::copy_n(bytes.begin(), std::min(kPeriod, size - i), bytes.begin() + static_cast<ptrdiff_t>(i));
  }
  return bytes;
}

// The fields follow the header's FAT sectors only, which is all that the small fixtures need.
inline constexpr size_t kHeaderSectorShift = 30;
inline constexpr size_t kHeaderFirstDirectorySector = 48;
inline constexpr size_t kHeaderFirstMiniFatSector = 60;
inline constexpr size_t kHeaderDifatSectorCount = 72;
inline constexpr size_t kHeaderDifat = 76;
inline constexpr size_t kEntryBytes = 128;
inline constexpr size_t kEntryLeftSibling = 68;
inline constexpr size_t kEntryRightSibling = 72;
inline constexpr size_t kEntryChild = 76;
inline constexpr size_t kEntryStartSector = 116;
inline constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
inline constexpr uint32_t kFreeSector = 0xFFFFFFFF;

struct Fields {
  std::vector<uint8_t>& file;

  uint32_t U32(size_t at) const {
    uint32_t value = 0;
    for (size_t i = 4; i-- > 0;) value = (value << 8) | file.at(at + i);
    return value;
  }
  void SetU32(size_t at, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) file.at(at + i) = static_cast<uint8_t>(value >> (8 * i));
  }
  uint32_t SectorBytes() const { return 1u << (file.at(kHeaderSectorShift) | file.at(kHeaderSectorShift + 1) << 8); }
  size_t SectorOffset(uint32_t sector) const { return (size_t{sector} + 1) * SectorBytes(); }
  size_t FatEntry(uint32_t sector) const {
    const uint32_t perSector = SectorBytes() / 4;
    return SectorOffset(U32(kHeaderDifat + 4 * (sector / perSector))) + 4 * (sector % perSector);
  }
  uint32_t Next(uint32_t sector) const { return U32(FatEntry(sector)); }
  // The sector that holds byte `at` of the chain that starts at first.
  uint32_t ChainSector(uint32_t first, size_t at) const {
    uint32_t sector = first;
    for (size_t i = 0; i < at / SectorBytes(); ++i) sector = Next(sector);
    return sector;
  }
  size_t Entry(uint32_t index) const {
    const size_t at = index * kEntryBytes;
    return SectorOffset(ChainSector(U32(kHeaderFirstDirectorySector), at)) + at % SectorBytes();
  }
  // The index of the entry with this name, exactly as written.
  uint32_t EntryNamed(const std::string& name) const {
    for (uint32_t index = 0; index < 1000; ++index) {
      const size_t at = Entry(index);
      bool same = file.at(at + 64) == 2 * (name.size() + 1);
      for (size_t i = 0; same && i < name.size(); ++i) same = file.at(at + 2 * i) == static_cast<uint8_t>(name[i]);
      if (same) return index;
    }
    ADD_FAILURE() << "no entry " << name;
    return 0;
  }
  uint32_t StartSector(const std::string& name) const { return U32(Entry(EntryNamed(name)) + kEntryStartSector); }
  size_t MiniFatEntry(uint32_t miniSector) const {
    const size_t at = 4 * size_t{miniSector};
    return SectorOffset(ChainSector(U32(kHeaderFirstMiniFatSector), at)) + at % SectorBytes();
  }
};

// Directory links that turn back on themselves, made in a file that holds "WordDocument", "Data"
// and the storages "ObjectPool" and "_1": every lookup must end, whichever reader walks it.
struct DirectoryLoop {
  const char* damage;
  size_t link;     // which link of the entry is changed
  const char* of;  // the entry whose link is changed
  const char* to;  // the entry it is made to point at
};
inline constexpr DirectoryLoop kDirectoryLoops[] = {
    {"a sibling that is itself", kEntryLeftSibling, "Data", "Data"},
    {"a sibling that is its parent's top child", kEntryRightSibling, "WordDocument", "Data"},
    {"a child that is the storage itself", kEntryChild, "ObjectPool", "ObjectPool"},
    {"a child that is the root", kEntryChild, "_1", "Root Entry"},
};

}  // namespace cfb_fields
