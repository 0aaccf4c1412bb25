// Writes the fuzz targets' seeds into two directories: for the filter target, the streams of each
// document in the target's framing (once read through plainly and once stopping at every break,
// with saves and restores); for the compound-file target, the document files themselves. The
// documents are those of seed_documents.h, made by the test builder, and any .doc files named on
// the command line.
//
//   make_seeds FILTER_SEED_DIR CFB_SEED_DIR [DOC ...]
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/host_file.h"
#include "seed_documents.h"
#include "stream_framing.h"
#include "support/doc_builder.h"
#include "w97filter/file_object.h"

namespace {

constexpr const char* kDocumentStreams[] = {
    "WordDocument", "1Table", "0Table", "Data", "\005SummaryInformation", "\005DocumentSummaryInformation",
};

// The stepwise script: stop at every break, and between read calls save into one slot, go on,
// and come back to what was saved, so that the restore paths are in the seeds from the start.
constexpr size_t kStepwiseBreaks = 256;
constexpr uint8_t kStepCycle[] = {0x01, 0x00, 0x02, 0x03, 0x05, 0x06};
constexpr size_t kStepwiseSteps = 96;

std::vector<uint8_t> ReadWhole(FileObject* stream) {
  std::vector<uint8_t> bytes;
  uint8_t chunk[4096];
  for (;;) {
    uint32_t got = 0;
    if (stream->read(stream, chunk, sizeof chunk, &got) != 0 || got == 0) return bytes;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
}

framing::Document StreamsOfFile(FileObject* file) {
  framing::Document document;
  for (const char* name : kDocumentStreams) {
    FileNameSpec spec{.parent = file, .name = {}};
    snprintf(spec.name, sizeof spec.name, "%s", name);
    FileObject* stream = nullptr;
    if (file->open(&stream, OpenStream, &spec, FileOpenLastArgument) != 0 || stream == nullptr) continue;
    document.streams[name] = ReadWhole(stream);
    stream->close(stream);
  }
  return document;
}

framing::Document StreamsOfBuilder(const Doc& doc) {
  framing::Document document;
  for (const CfbEntry& entry : doc.streams()) {
    if (!entry.path.empty() && entry.path.back() != '/') document.streams[entry.path] = entry.data;
  }
  return document;
}

void Stepwise(framing::Document* document) {
  document->breakAnswers.assign(kStepwiseBreaks, 1);
  document->hostSteps.clear();
  for (size_t i = 0; i < kStepwiseSteps; ++i) document->hostSteps.push_back(kStepCycle[i % std::size(kStepCycle)]);
}

bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool WriteSeeds(const std::string& filterDir, const std::string& cfbDir, const std::string& stem,
                framing::Document document, const std::vector<uint8_t>& file) {
  bool ok = Write(filterDir + "/" + stem + ".plain", framing::Encode(document));
  Stepwise(&document);
  ok = Write(filterDir + "/" + stem + ".stepwise", framing::Encode(document)) && ok;
  return Write(cfbDir + "/" + stem, file) && ok;
}

std::string StemOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: make_seeds FILTER_SEED_DIR CFB_SEED_DIR [DOC ...]\n");
    return 2;
  }
  const std::string filterDir = argv[1];
  const std::string cfbDir = argv[2];
  bool ok = true;
  int written = 0;
  for (const SeedDocument& seed : SeedDocuments()) {
    ok = WriteSeeds(filterDir, cfbDir, "builder-" + seed.name, StreamsOfBuilder(seed.doc), seed.doc.build()) && ok;
    ++written;
  }
  for (int arg = 3; arg < argc; ++arg) {
    std::ifstream in(argv[arg], std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    FileObject* host = OpenHostMemory(file.data(), file.size());
    if (host == nullptr) {
      fprintf(stderr, "make_seeds: cannot read %s\n", argv[arg]);
      continue;
    }
    ok = WriteSeeds(filterDir, cfbDir, StemOf(argv[arg]), StreamsOfFile(host), file) && ok;
    CloseHostFile(host);
    ++written;
  }
  printf("%d documents seeded\n", written);
  return ok ? 0 : 1;
}
