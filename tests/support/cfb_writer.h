// Writes compound files in memory for tests: streams and storages by path, in 512- or
// 4,096-byte sectors, with small streams in the mini stream.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CfbEntry {
  std::string path;  // "WordDocument", "ObjectPool/_1234/\001Ole"; a path ending in '/' is a storage
  std::vector<uint8_t> data;
};

struct CfbOptions {
  uint32_t sectorSize = 512;  // 512 or 4096
  uint32_t leadingBytes = 0;  // bytes of zeros before the compound file (128 for the embedded form)
};

std::vector<uint8_t> WriteCompoundFile(const std::vector<CfbEntry>& entries, const CfbOptions& options = {});
