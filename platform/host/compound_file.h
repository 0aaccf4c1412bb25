// The stand-in host's reader of the OLE compound file (structured storage): a small FAT file
// system inside one file, whose directory is a tree of named storages and streams. Read-only,
// over bytes that the caller keeps alive; every sector number, chain and directory link in the
// file is checked, so a damaged file gives a failed open or a short read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

struct CompoundFile;
struct StreamChain;

// The directory entry of the root storage, and the answer when no entry is found.
inline constexpr uint32_t kRootStorage = 0;
inline constexpr uint32_t kNoEntry = 0xFFFFFFFFu;

enum class EntryKind : uint8_t { Storage, Stream };

// True when bytes starts with the compound-file signature.
bool HasCompoundSignature(std::span<const uint8_t> bytes);

// Parses the header, the allocation tables and the directory of the compound file that starts at
// the first byte; null when the bytes are not a compound file that can be read.
std::shared_ptr<CompoundFile> OpenCompoundFile(std::span<const uint8_t> bytes);

// The child of a storage with this name and kind, or kNoEntry. Names compare without regard to
// case, as the format requires; an 8-bit name stands for the characters of the same codes.
uint32_t FindChild(CompoundFile& file, uint32_t storage, std::string_view name, EntryKind kind);

// The sectors of a stream entry, worked out on first use and kept for the life of the file, so
// that opening the stream again costs a lookup; null when the entry is not a stream.
const StreamChain* ChainOf(CompoundFile& file, uint32_t stream);

// The size that the directory gives, clipped to what the stream's chain really holds.
uint32_t StreamSize(const StreamChain& chain);

// Copies the stream's bytes from position into out; returns how many were copied, fewer than
// asked only at the end of the stream.
size_t ReadStream(const CompoundFile& file, const StreamChain& chain, uint64_t position, std::span<uint8_t> out);

// A stretch of the bytes that the compound file was opened over, counted from their first byte
// (the signature).
struct ByteExtent {
  size_t offset;
  size_t cb;
};

// Where the stream's bytes [position, position + count) lie in the bytes that the file was opened
// over, in stream order, one extent for each stretch inside a sector: a tool that damages a stream
// in place writes over these. They hold fewer than count bytes only at the end of the stream.
std::vector<ByteExtent> StreamExtents(const CompoundFile& file, const StreamChain& chain, uint64_t position,
                                      uint64_t count);
