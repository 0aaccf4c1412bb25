// A FileObject over bytes in memory. A root file and every object opened below it form a family
// that shares one set of armed faults, one count of calls of each kind and one open count, so that
// a test can make "the third read anywhere" fail and check that everything opened was closed.

#include "support/memory_file.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <type_traits>

namespace {

// Compound-file names cannot hold '/', so it can separate the levels of a child's path.
constexpr char kPathSeparator = '/';

// The named contents a file or a child stands for; opening a child makes a fresh object over it.
struct MemoryNode {
  std::vector<uint8_t> bytes;
  std::map<std::string, std::unique_ptr<MemoryNode>> children;
};

struct MemoryFile;

struct MemoryFamily {
  MemoryFileFaults faults;
  int reads = 0;
  int seeks = 0;
  int tells = 0;
  int opens = 0;
  std::set<MemoryFile*> opened;  // objects opened below the root and not closed yet
};

// Standard layout with the FileObject first, so the host's object pointer is the record's own.
struct MemoryFile {
  FileObject object;
  MemoryNode* node;
  MemoryFamily* family;
  const std::string* name;  // the child's name in its parent; null for the root
  uint32_t position;
  bool isRoot;
};
static_assert(std::is_standard_layout_v<MemoryFile>);

MemoryFile* Of(FileObject* file) { return reinterpret_cast<MemoryFile*>(file); }

// Counts one call of a kind and tells whether the test armed it to fail.
bool ArmedToFail(int* calls, int failAt) { return (*calls)++ == failAt; }

// The same for a read, seek or tell, which counts only on the stream that the faults are confined
// to, when they are.
bool InputArmedToFail(const MemoryFile* file, int* calls, int failAt) {
  const std::string& onlyIn = file->family->faults.onlyIn;
  if (!onlyIn.empty() && (file->name == nullptr || *file->name != onlyIn)) return false;
  return ArmedToFail(calls, failAt);
}

int32_t Close(FileObject* self) {
  MemoryFile* file = Of(self);
  // The host's own file is never closed by the filter; refusing it keeps the object usable.
  if (file->isRoot) return 1;
  file->family->opened.erase(file);
  delete file;
  return 0;
}

int32_t Read(FileObject* self, void* buffer, uint32_t count, uint32_t* countRead) {
  MemoryFile* file = Of(self);
  *countRead = 0;
  if (InputArmedToFail(file, &file->family->reads, file->family->faults.failReadAt)) return 1;
  const std::vector<uint8_t>& bytes = file->node->bytes;
  if (file->position >= bytes.size()) return 0;
  const uint32_t limit = file->family->faults.maxReadBytes;
  const uint32_t wanted = limit != 0 ? std::min(count, limit) : count;
  const uint32_t n = std::min<uint32_t>(wanted, static_cast<uint32_t>(bytes.size() - file->position));
  std::memcpy(buffer, bytes.data() + file->position, n);
  file->position += n;
  *countRead = n;
  return 0;
}

int32_t Seek(FileObject* self, uint32_t mode, int32_t offset) {
  MemoryFile* file = Of(self);
  if (InputArmedToFail(file, &file->family->seeks, file->family->faults.failSeekAt)) return 1;
  int64_t target = offset;
  if (mode == FileSeekEnd) {
    target += static_cast<int64_t>(file->node->bytes.size());
  } else if (mode != FileSeekSet) {
    return 1;
  }
  // Like a disk file, the position may lie past the end, where reads find no data.
  if (target < 0 || target > std::numeric_limits<uint32_t>::max()) return 1;
  file->position = static_cast<uint32_t>(target);
  return 0;
}

int32_t Tell(FileObject* self, uint32_t* position) {
  MemoryFile* file = Of(self);
  if (InputArmedToFail(file, &file->family->tells, file->family->faults.failTellAt)) return 1;
  *position = file->position;
  return 0;
}

int32_t Query(FileObject* self, uint32_t what, uint32_t) {
  if (what != FileQueryCompound) return 1;
  return Of(self)->family->faults.notCompound ? 1 : 0;
}

MemoryFile* NewObject(MemoryNode* node, MemoryFamily* family, const std::string* name);

// Opens children by name only. Every spec record but a path's begins with the parent, so each
// such call counts against the parent's family, whatever its type.
int32_t Open(FileObject** opened, uint32_t openType, const void* spec, uint32_t) {
  *opened = nullptr;
  if (openType == OpenByPath) return 1;
  const auto* nameSpec = static_cast<const FileNameSpec*>(spec);
  MemoryFile* parent = Of(nameSpec->parent);
  if (ArmedToFail(&parent->family->opens, parent->family->faults.failOpenAt)) return 1;
  if (openType != OpenStream && openType != OpenStorage) return 1;
  const std::string name(nameSpec->name, strnlen(nameSpec->name, FileNameCapacity));
  const auto child = parent->node->children.find(name);
  if (child == parent->node->children.end()) return 1;
  MemoryFile* file = NewObject(child->second.get(), parent->family, &child->first);
  parent->family->opened.insert(file);
  *opened = &file->object;
  return 0;
}

MemoryFile* NewObject(MemoryNode* node, MemoryFamily* family, const std::string* name) {
  return new MemoryFile{
      .object =
          {.close = Close, .read = Read, .reserved = nullptr, .seek = Seek, .tell = Tell, .query = Query, .open = Open},
      .node = node,
      .family = family,
      .name = name,
      .position = 0,
      .isRoot = name == nullptr,
  };
}

}  // namespace

FileObject* NewMemoryFile(std::vector<uint8_t> bytes) {
  auto* node = new MemoryNode{.bytes = std::move(bytes), .children = {}};
  return &NewObject(node, new MemoryFamily, nullptr)->object;
}

void AddMemoryChild(FileObject* parent, const std::string& name, std::vector<uint8_t> bytes) {
  MemoryNode* node = Of(parent)->node;
  size_t start = 0;
  for (size_t end = name.find(kPathSeparator); end != std::string::npos; end = name.find(kPathSeparator, start)) {
    std::unique_ptr<MemoryNode>& storage = node->children[name.substr(start, end - start)];
    if (!storage) storage = std::make_unique<MemoryNode>();
    node = storage.get();
    start = end + 1;
  }
  std::unique_ptr<MemoryNode>& child = node->children[name.substr(start)];
  if (!child) child = std::make_unique<MemoryNode>();
  child->bytes = std::move(bytes);
}

MemoryFileFaults& FaultsOf(FileObject* file) { return Of(file)->family->faults; }

MemoryFileCalls CallsOf(FileObject* file) {
  const MemoryFamily& family = *Of(file)->family;
  return {family.reads, family.seeks, family.tells, family.opens};
}

int OpenCount(FileObject* file) { return static_cast<int>(Of(file)->family->opened.size()); }

void FreeMemoryFile(FileObject* file) {
  MemoryFile* root = Of(file);
  for (MemoryFile* left : root->family->opened) delete left;
  delete root->family;
  delete root->node;
  delete root;
}
