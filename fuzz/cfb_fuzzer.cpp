// The compound-file target: the input is a whole document file for the stand-in host's reader,
// which opens it, and then every stream and storage that a document can hold by its name, and
// reads and seeks each one the way the filter does.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/host_file.h"
#include "w97filter/file_object.h"

namespace {

constexpr std::array<const char*, 7> kStreamNames = {
    "WordDocument", "1Table", "0Table", "Data", "\005SummaryInformation", "\005DocumentSummaryInformation", "\003PIC",
};
constexpr std::array<const char*, 2> kStorageNames = {"ObjectPool", "_1"};
// Storages below storages: enough for "ObjectPool/_1234/..." and a little more.
constexpr int kMaxDepth = 3;

constexpr uint32_t kChunkBytes = 4096;
// Reads per stream: a stream that never ends would otherwise hold the run until the timeout.
constexpr uint32_t kMaxChunks = 1024;

FileObject* OpenChild(FileObject* parent, uint32_t openType, const char* name) {
  FileNameSpec spec{.parent = parent, .name = {}};
  strncpy(spec.name, name, FileNameCapacity - 1);
  FileObject* child = nullptr;
  if (parent->open(&child, openType, &spec, FileOpenLastArgument) != 0) return nullptr;
  if (child == nullptr) abort();  // success must give an object
  return child;
}

void ReadAll(FileObject* stream) {
  std::array<uint8_t, kChunkBytes> buffer;
  for (uint32_t chunk = 0; chunk < kMaxChunks; ++chunk) {
    uint32_t got = 0;
    if (stream->read(stream, buffer.data(), kChunkBytes, &got) != 0 || got == 0) return;
    if (got > kChunkBytes) abort();
  }
}

// The filter's ways in: the whole stream, its end, the middle, a stretch near the end and past it.
void ReadStream(FileObject* stream) {
  ReadAll(stream);
  uint32_t size = 0;
  if (stream->seek(stream, FileSeekEnd, 0) != 0 || stream->tell(stream, &size) != 0) return;
  std::array<uint8_t, 512> buffer;
  uint32_t got = 0;
  for (const uint32_t position : {size / 2, size > 100 ? size - 100 : 0, size + 7}) {
    if (stream->seek(stream, FileSeekSet, static_cast<int32_t>(position)) != 0) continue;
    if (stream->read(stream, buffer.data(), buffer.size(), &got) == 0 && got > buffer.size()) abort();
  }
}

void Visit(FileObject* storage, int depth) {
  for (const char* name : kStreamNames) {
    if (FileObject* stream = OpenChild(storage, OpenStream, name)) {
      ReadStream(stream);
      stream->close(stream);
    }
  }
  if (depth == kMaxDepth) return;
  for (const char* name : kStorageNames) {
    if (FileObject* child = OpenChild(storage, OpenStorage, name)) {
      Visit(child, depth + 1);
      child->close(child);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FileObject* file = OpenHostMemory(data, size);
  if (file == nullptr) return 0;
  if (file->query(file, FileQueryCompound, 0) == 0) Visit(file, 0);
  ChooseFileId(file);
  if (OpenChildCount(file) != 0) {
    fprintf(stderr, "objects left open below the file\n");
    abort();
  }
  CloseHostFile(file);
  return 0;
}
