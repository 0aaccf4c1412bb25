// The stand-in host's file objects: the document file, byte ranges of it, and the streams and
// storages of the compound file inside, each behind the FileObject slots that the filter calls.
// Everything opened below a host file is listed on it, so that closing the host file releases
// what the filter left open and a test can count what it did not close.
#include "host/host_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include "frame/host/routines.h"
#include "host/compound_file.h"

namespace {

constexpr int32_t kSucceeded = 0;
constexpr int32_t kFailed = 1;

// Marks the stand-in's live objects: a pointer in a spec record that is none of them, or one
// closed already, is refused rather than used, as far as a tag can tell. The value means nothing.
constexpr uint32_t kHostObjectTag = 0x57394846u;
constexpr uint32_t kClosedTag = 0;

// Where the compound file of the embedded form starts.
constexpr size_t kEmbeddedOffset = 128;

// FileObject positions are u32, so more than this cannot be read through one.
constexpr uint64_t kMaxFileBytes = UINT32_MAX;
constexpr size_t kReadChunkBytes = 64 * 1024;

enum class ObjectKind : uint8_t {
  DocumentFile,  // the host's file or a byte range of it: bytes that may hold a compound file
  Stream,
  Storage,
};

struct HostRoot;

struct HostObject {
  FileObject slots;  // first, so that the filter's pointer is the object's own
  uint32_t tag;
  ObjectKind kind;
  HostRoot* root;        // the host file that it was opened below
  HostObject* prevOpen;  // the root's list of open objects
  HostObject* nextOpen;
  uint64_t position;  // DocumentFile, Stream
  // DocumentFile: its bytes, and whether the compound file in them has been looked for.
  std::span<const uint8_t> bytes;
  bool fCompoundSought;
  // The compound file that the object belongs to; a DocumentFile's own, parsed on first need.
  // Shared, so that a stream outlives the range object that it was opened through.
  std::shared_ptr<CompoundFile> compound;
  const StreamChain* chain;  // Stream
  uint32_t entry;            // Storage: its directory entry
};
// The filter's FileObject pointer is converted back to the object that holds it.
static_assert(std::is_standard_layout_v<HostObject>);

// The bytes of a file on disk: mapped when it is a regular file, else read (a pipe, say).
struct FileBytes {
  void* mapping = nullptr;
  size_t cbMapping = 0;
  std::vector<uint8_t> buffer;

  FileBytes() = default;
  FileBytes(const FileBytes&) = delete;  // one owner unmaps
  FileBytes& operator=(const FileBytes&) = delete;
  std::span<const uint8_t> View() const {
    if (mapping != nullptr) return {static_cast<const uint8_t*>(mapping), cbMapping};
    return buffer;
  }
  ~FileBytes() {
    if (mapping != nullptr) munmap(mapping, cbMapping);
  }
};

struct HostRoot {
  HostObject object;
  HostObject* firstOpen = nullptr;
  size_t cOpen = 0;
  FileBytes file;  // empty for OpenHostMemory, whose caller keeps the bytes
};

HostObject* AsHost(FileObject* file) {
  if (file == nullptr) return nullptr;
  HostObject* object = reinterpret_cast<HostObject*>(file);
  return object->tag == kHostObjectTag ? object : nullptr;
}

bool IsRoot(const HostObject& object) { return &object.root->object == &object; }

HostRoot* RootOf(FileObject* file) {
  HostObject* object = AsHost(file);
  return object != nullptr && IsRoot(*object) ? object->root : nullptr;
}

// ---- Reading, seeking and telling: document files and streams alike.

uint64_t LengthOf(const HostObject& object) {
  return object.kind == ObjectKind::Stream ? StreamSize(*object.chain) : object.bytes.size();
}

// Copies from position, which lies before the end, into out; returns the count copied.
size_t CopyAt(const HostObject& object, uint64_t position, std::span<uint8_t> out) {
  if (object.kind == ObjectKind::Stream) return ReadStream(*object.compound, *object.chain, position, out);
  const size_t count = static_cast<size_t>(std::min<uint64_t>(out.size(), object.bytes.size() - position));
  memcpy(out.data(), object.bytes.data() + position, count);
  return count;
}

int32_t ReadBytes(FileObject* self, void* buffer, uint32_t count, uint32_t* countRead) {
  HostObject* object = AsHost(self);
  if (object == nullptr || countRead == nullptr || (buffer == nullptr && count != 0)) return kFailed;
  *countRead = 0;
  const uint64_t length = LengthOf(*object);
  // At or beyond the end the read succeeds with nothing read.
  if (object->position >= length) return kSucceeded;
  const size_t wanted = static_cast<size_t>(std::min<uint64_t>(count, length - object->position));
  const size_t copied = CopyAt(*object, object->position, {static_cast<uint8_t*>(buffer), wanted});
  object->position += copied;
  *countRead = static_cast<uint32_t>(copied);
  return kSucceeded;
}

// Positions beyond the end are allowed; a read there finds nothing.
int32_t SeekBytes(FileObject* self, uint32_t mode, int32_t offset) {
  HostObject* object = AsHost(self);
  if (object == nullptr) return kFailed;
  int64_t base = 0;
  switch (mode) {
    case FileSeekSet: base = 0; break;
    case FileSeekEnd: base = static_cast<int64_t>(LengthOf(*object)); break;
    default: return kFailed;  // the host's objects know only these two modes
  }
  const int64_t target = base + offset;
  if (target < 0) return kFailed;
  object->position = static_cast<uint64_t>(target);
  return kSucceeded;
}

int32_t TellBytes(FileObject* self, uint32_t* position) {
  const HostObject* object = AsHost(self);
  if (object == nullptr || position == nullptr || object->position > UINT32_MAX) return kFailed;
  *position = static_cast<uint32_t>(object->position);
  return kSucceeded;
}

// A storage holds no bytes of its own.
int32_t RefuseRead(FileObject*, void*, uint32_t, uint32_t*) { return kFailed; }
int32_t RefuseSeek(FileObject*, uint32_t, int32_t) { return kFailed; }
int32_t RefuseTell(FileObject*, uint32_t*) { return kFailed; }

// ---- The compound-file query.

CompoundFile* CompoundOf(HostObject& document) {
  if (!document.fCompoundSought) {
    document.compound = OpenCompoundFile(document.bytes);
    document.fCompoundSought = true;
  }
  return document.compound.get();
}

bool IsCompoundQuery(uint32_t what, uint32_t arg) { return what == FileQueryCompound && arg == 0; }

// 0 when the document file holds a compound file; no other question is answered.
int32_t QueryDocumentFile(FileObject* self, uint32_t what, uint32_t arg) {
  HostObject* object = AsHost(self);
  if (object == nullptr || !IsCompoundQuery(what, arg)) return kFailed;
  return CompoundOf(*object) != nullptr ? kSucceeded : kFailed;
}

// A storage is a directory of a compound file; a stream is not.
int32_t QueryStorage(FileObject*, uint32_t what, uint32_t arg) {
  return IsCompoundQuery(what, arg) ? kSucceeded : kFailed;
}
int32_t QueryStream(FileObject*, uint32_t, uint32_t) { return kFailed; }

// ---- Opening and closing.

int32_t CloseOpened(FileObject* self);
int32_t OpenRelated(FileObject** opened, uint32_t openType, const void* spec, uint32_t last);

constexpr FileObject kDocumentFileSlots = {
    .close = CloseOpened,
    .read = ReadBytes,
    .reserved = nullptr,
    .seek = SeekBytes,
    .tell = TellBytes,
    .query = QueryDocumentFile,
    .open = OpenRelated,
};
constexpr FileObject kStreamSlots = {
    .close = CloseOpened,
    .read = ReadBytes,
    .reserved = nullptr,
    .seek = SeekBytes,
    .tell = TellBytes,
    .query = QueryStream,
    .open = OpenRelated,
};
constexpr FileObject kStorageSlots = {
    .close = CloseOpened,
    .read = RefuseRead,
    .reserved = nullptr,
    .seek = RefuseSeek,
    .tell = RefuseTell,
    .query = QueryStorage,
    .open = OpenRelated,
};

void InitObject(HostObject* object, ObjectKind kind, HostRoot* root) {
  switch (kind) {
    case ObjectKind::DocumentFile: object->slots = kDocumentFileSlots; break;
    case ObjectKind::Stream: object->slots = kStreamSlots; break;
    case ObjectKind::Storage: object->slots = kStorageSlots; break;
  }
  object->tag = kHostObjectTag;
  object->kind = kind;
  object->root = root;
}

// A new object below a root, listed on it until it is closed.
HostObject* NewOpenObject(ObjectKind kind, HostRoot* root) {
  auto* object = new HostObject{};
  InitObject(object, kind, root);
  object->nextOpen = root->firstOpen;
  if (root->firstOpen != nullptr) root->firstOpen->prevOpen = object;
  root->firstOpen = object;
  ++root->cOpen;
  return object;
}

void DestroyOpenObject(HostObject* object) {
  HostRoot* root = object->root;
  if (object->prevOpen != nullptr)
    object->prevOpen->nextOpen = object->nextOpen;
  else
    root->firstOpen = object->nextOpen;
  if (object->nextOpen != nullptr) object->nextOpen->prevOpen = object->prevOpen;
  --root->cOpen;
  object->tag = kClosedTag;
  delete object;
}

// The host's own file belongs to the host: only CloseHostFile releases it.
int32_t CloseOpened(FileObject* self) {
  HostObject* object = AsHost(self);
  if (object == nullptr || IsRoot(*object)) return kFailed;
  DestroyOpenObject(object);
  return kSucceeded;
}

// A byte range of a document file, itself a document file whose compound file (if any) starts at
// its first byte. A range that reaches past the end is cut there, as a truncated file would be.
HostObject* OpenRange(const FileRangeSpec& spec) {
  HostObject* parent = AsHost(spec.parent);
  if (parent == nullptr || parent->kind != ObjectKind::DocumentFile || spec.start > parent->bytes.size()) {
    return nullptr;
  }
  const size_t rest = parent->bytes.size() - spec.start;
  const size_t length = spec.length == FileRangeToEnd ? rest : std::min<size_t>(spec.length, rest);
  HostObject* range = NewOpenObject(ObjectKind::DocumentFile, parent->root);
  range->bytes = parent->bytes.subspan(spec.start, length);
  return range;
}

// The storage that a parent stands for: a document file's root storage, or a storage itself.
bool ParentStorage(HostObject& parent, std::shared_ptr<CompoundFile>* compound, uint32_t* storage) {
  switch (parent.kind) {
    case ObjectKind::DocumentFile:
      if (CompoundOf(parent) == nullptr) return false;
      *compound = parent.compound;
      *storage = kRootStorage;
      return true;
    case ObjectKind::Storage:
      *compound = parent.compound;
      *storage = parent.entry;
      return true;
    case ObjectKind::Stream: return false;
  }
  return false;
}

HostObject* OpenChild(const FileNameSpec& spec, EntryKind kind) {
  HostObject* parent = AsHost(spec.parent);
  const size_t cchName = strnlen(spec.name, FileNameCapacity);
  std::shared_ptr<CompoundFile> compound;
  uint32_t storage = kNoEntry;
  if (parent == nullptr || cchName == FileNameCapacity || !ParentStorage(*parent, &compound, &storage)) {
    return nullptr;
  }
  const uint32_t entry = FindChild(*compound, storage, {spec.name, cchName}, kind);
  if (entry == kNoEntry) return nullptr;
  const StreamChain* chain = kind == EntryKind::Stream ? ChainOf(*compound, entry) : nullptr;
  if (kind == EntryKind::Stream && chain == nullptr) return nullptr;

  HostObject* child = NewOpenObject(kind == EntryKind::Stream ? ObjectKind::Stream : ObjectKind::Storage, parent->root);
  child->compound = std::move(compound);
  child->chain = chain;
  child->entry = entry;
  return child;
}

int32_t OpenRelated(FileObject** opened, uint32_t openType, const void* spec, uint32_t) {
  if (opened == nullptr) return kFailed;
  *opened = nullptr;
  if (spec == nullptr) return kFailed;
  HostObject* object = nullptr;
  switch (openType) {
    case OpenByteRange: object = OpenRange(*static_cast<const FileRangeSpec*>(spec)); break;
    case OpenStream: object = OpenChild(*static_cast<const FileNameSpec*>(spec), EntryKind::Stream); break;
    case OpenStorage: object = OpenChild(*static_cast<const FileNameSpec*>(spec), EntryKind::Storage); break;
    // By path (OpenByPath) or beside the document (OpenBesideParent): a document never opens
    // another file.
    default: break;
  }
  if (object == nullptr) return kFailed;
  *opened = &object->slots;
  return kSucceeded;
}

// ---- Host files.

HostRoot* NewRoot() {
  auto* root = new HostRoot{};
  InitObject(&root->object, ObjectKind::DocumentFile, root);
  return root;
}

// Reads what is left of a file that cannot be mapped.
bool ReadWhole(int fd, std::vector<uint8_t>* buffer) {
  std::array<uint8_t, kReadChunkBytes> chunk;
  for (;;) {
    const ssize_t count = read(fd, chunk.data(), chunk.size());
    if (count == 0) return true;
    if (count < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (buffer->size() + static_cast<size_t>(count) > kMaxFileBytes) {
      errno = EFBIG;
      return false;
    }
    buffer->insert(buffer->end(), chunk.begin(), chunk.begin() + count);
  }
}

bool LoadFile(int fd, FileBytes* bytes) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return false;
  if (S_ISDIR(info.st_mode)) {
    errno = EISDIR;
    return false;
  }
  if (S_ISREG(info.st_mode) && info.st_size > 0) {
    if (static_cast<uint64_t>(info.st_size) > std::min<uint64_t>(kMaxFileBytes, SIZE_MAX)) {
      errno = EFBIG;
      return false;
    }
    const size_t size = static_cast<size_t>(info.st_size);
    void* mapping = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapping != MAP_FAILED) {
      bytes->mapping = mapping;
      bytes->cbMapping = size;
      return true;
    }
  }
  return ReadWhole(fd, &bytes->buffer);
}

}  // namespace

FileObject* OpenHostFile(const char* path, std::string* error) {
  const int fd = path != nullptr ? open(path, O_RDONLY | O_CLOEXEC) : -1;
  if (path == nullptr) errno = EINVAL;
  HostRoot* root = fd >= 0 ? NewRoot() : nullptr;
  const bool fLoaded = root != nullptr && LoadFile(fd, &root->file);
  const int loadErrno = errno;
  if (fd >= 0) close(fd);
  if (!fLoaded) {
    delete root;
    if (error != nullptr) *error = strerror(loadErrno);
    return nullptr;
  }
  root->object.bytes = root->file.View();
  return &root->object.slots;
}

FileObject* OpenHostMemory(const uint8_t* data, size_t size) {
  HostRoot* root = NewRoot();
  root->object.bytes = {data, size};
  return &root->object.slots;
}

void CloseHostFile(FileObject* file) {
  HostRoot* root = RootOf(file);
  if (root == nullptr) return;
  while (root->firstOpen != nullptr) DestroyOpenObject(root->firstOpen);
  root->object.tag = kClosedTag;
  delete root;
}

int16_t ChooseFileId(FileObject* file) {
  const HostRoot* root = RootOf(file);
  if (root == nullptr) return FileIdWord97;
  const bool fEmbedded = CompoundFileStart(root->object.bytes) == kEmbeddedOffset;
  return static_cast<int16_t>(fEmbedded ? FileIdWord97Embedded : FileIdWord97);
}

size_t CompoundFileStart(std::span<const uint8_t> bytes) {
  const bool fEmbedded = !HasCompoundSignature(bytes) && bytes.size() > kEmbeddedOffset &&
                         HasCompoundSignature(bytes.subspan(kEmbeddedOffset));
  return fEmbedded ? kEmbeddedOffset : 0;
}

size_t OpenChildCount(FileObject* file) {
  const HostRoot* root = RootOf(file);
  return root != nullptr ? root->cOpen : 0;
}
