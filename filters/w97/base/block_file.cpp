// The thin routines over the host's file object: read, seek, tell and close as the filter's own
// results, and the opening of related objects by path, by bare name beside a file, or by name
// inside a compound-file storage.
#include <cstring>

#include "base/char_stream.h"
#include "w97filter/routines.h"

namespace {

// The separators of the path forms a document may name a linked file with.
bool IsPathSeparator(char c) { return c == '\\' || c == '/' || c == ':'; }

// The text after the last separator. A separator that is the first character stays part of the
// name, so that a name is never left empty.
const char* BareName(const char* path, size_t length) {
  for (size_t i = length - 1; i > 0; --i) {
    if (IsPathSeparator(path[i])) return path + i + 1;
  }
  return path;
}

}  // namespace

// A host read may return fewer bytes than asked for before the end of data; only a read of none
// is the end, so the reads go on until the count is met or one returns nothing. Each read but the
// last adds at least a byte, so the count bounds them.
int VwBlockRead(FileObject* file, void* buffer, uint32_t count, uint32_t* countRead) {
  *countRead = 0;
  auto* bytes = static_cast<uint8_t*>(buffer);
  uint32_t total = 0;
  while (total < count) {
    const uint32_t wanted = count - total;
    uint32_t reported = 0;
    if (file->read(file, bytes + total, wanted, &reported) != 0) return -1;
    if (reported == 0) break;
    // Never more than the buffer holds, whatever the host reports.
    total += reported < wanted ? reported : wanted;
  }
  *countRead = total;
  return 0;
}

int VwBlockSeek(FileObject* file, int32_t offset, uint16_t mode) {
  return file->seek(file, mode, offset) == 0 ? 0 : -1;
}

int32_t BlockTell(FileObject* file) {
  uint32_t position = 0;
  if (file == nullptr || file->tell(file, &position) != 0) return -1;
  return static_cast<int32_t>(position);
}

int VwBlockClose(FileObject* file) {
  if (file != nullptr) file->close(file);
  return 0;
}

FileObject* OpenChild(FileObject* parent, FileOpenType type, const char* name) {
  if (parent == nullptr || name == nullptr) return nullptr;
  const size_t length = strnlen(name, FileNameCapacity);
  if (length == FileNameCapacity) return nullptr;  // no room for the terminating NUL
  FileNameSpec spec{};
  spec.parent = parent;
  memcpy(spec.name, name, length);
  FileObject* opened = nullptr;
  if (parent->open(&opened, type, &spec, FileOpenLastArgument) != 0) return nullptr;
  return opened;
}

FileObject* VwBlockOpen(FileObject* parent, const char* name, uint16_t) {
  if (parent == nullptr || name == nullptr || name[0] == '\0') return nullptr;
  FileObject* opened = nullptr;
  if (parent->open(&opened, OpenByPath, name, FileOpenLastArgument) == 0) return opened;
  // A bare name longer than the spec record holds is refused rather than cut to another name.
  return OpenChild(parent, OpenBesideParent, BareName(name, strlen(name)));
}
