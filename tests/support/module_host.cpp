// The host over the real module: binding, the watched file object that the filter receives, and
// the open and close of one document.
#include "support/module_host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "host/host_file.h"

// The file object the filter receives: the stand-in host's own, forwarded call by call, with the
// opens asked of it recorded and a close of it counted instead of done (the host closes its own
// file). The object comes first, so that the filter's FileObject* is the SpyFile's address.
struct HostedFilter::SpyFile {
  FileObject object;
  FileObject* inner;
  HostedFilter* host;
  HostOptions options;
};

namespace {

using SpyFile = HostedFilter::SpyFile;

SpyFile* SpyOf(FileObject* file) { return reinterpret_cast<SpyFile*>(file); }

int32_t SpyClose(FileObject* self) {
  SpyOf(self)->host->hostFileCloses += 1;
  return 0;
}

int32_t SpyRead(FileObject* self, void* buffer, uint32_t count, uint32_t* countRead) {
  FileObject* inner = SpyOf(self)->inner;
  return inner->read(inner, buffer, count, countRead);
}

int32_t SpySeek(FileObject* self, uint32_t mode, int32_t offset) {
  FileObject* inner = SpyOf(self)->inner;
  return inner->seek(inner, mode, offset);
}

int32_t SpyTell(FileObject* self, uint32_t* position) {
  FileObject* inner = SpyOf(self)->inner;
  return inner->tell(inner, position);
}

int32_t SpyQuery(FileObject* self, uint32_t what, uint32_t arg) {
  FileObject* inner = SpyOf(self)->inner;
  return inner->query(inner, what, arg);
}

constexpr int32_t kRefused = 1;

bool NamesItsParent(uint32_t openType) {
  return openType == OpenByteRange || openType == OpenBesideParent || openType == OpenStream || openType == OpenStorage;
}

// Every open type with a parent names it first in its spec record; the parent is replaced by the
// stand-in host's own object, so that the objects opened are the stand-in host's and are counted
// by OpenChildCount. An open by path names no parent: the host refuses it, as the stand-in does.
int32_t SpyOpen(FileObject** opened, uint32_t openType, const void* spec, uint32_t one) {
  if (!NamesItsParent(openType) || spec == nullptr) return kRefused;
  FileObject* parent = nullptr;
  // Both records that name a parent begin with it.
  memcpy(&parent, spec, sizeof parent);  // NOLINT(bugprone-sizeof-expression)
  SpyFile* spy = SpyOf(parent);
  HostedFilter& host = *spy->host;

  std::string name;
  if (openType != OpenByteRange) {
    const auto* named = static_cast<const FileNameSpec*>(spec);
    name.assign(named->name, strnlen(named->name, FileNameCapacity));
  }
  const HostOptions& options = spy->options;
  if (options.refuseOpen && options.refuseOpen(openType, name)) {
    host.opens.push_back({openType, name, false});
    return kRefused;
  }

  int32_t status;
  if (openType == OpenByteRange) {
    FileRangeSpec forwarded = *static_cast<const FileRangeSpec*>(spec);
    forwarded.parent = spy->inner;
    status = spy->inner->open(opened, openType, &forwarded, one);
  } else {
    FileNameSpec forwarded = *static_cast<const FileNameSpec*>(spec);
    forwarded.parent = spy->inner;
    status = spy->inner->open(opened, openType, &forwarded, one);
  }
  host.opens.push_back({openType, name, status == 0});
  return status;
}

// The host's character set in SOFilterInfo and a name area that the filter has to overwrite.
constexpr char kUnwrittenName = 'x';
constexpr uint32_t kUnwrittenVersion = 0xFFFFFFFF;

// A result no open returns: the test has already failed for want of a module.
constexpr int32_t kNotOpened = INT32_MIN;

// The saved state is copied as aligned 32-bit words.
constexpr size_t kSaveStateWords = VwSaveStateBytes / sizeof(uint32_t);

}  // namespace

HostedFilter::HostedFilter() {
  std::string error;
  if (!LoadFilterModule(W97_SITES_MODULE_PATH, &module_, &error)) {
    ADD_FAILURE() << "cannot load the filter module: " << error;
    return;
  }
  if (!CreateInstance(&module_, &instance_)) {
    ADD_FAILURE() << "the filter could not allocate an instance";
    instance_.proc = nullptr;
    return;
  }
  AttachRecorder(instance_.proc, &recorder, module_.setSoRtn, module_.setUser);
  recorder.sink.siteSource = instance_.proc;
}

HostedFilter::~HostedFilter() {
  Close();
  if (instance_.proc != nullptr) DestroyInstance(&instance_);
  if (module_.streamOpen != nullptr) UnloadFilterModule(&module_);
}

int32_t HostedFilter::Open(std::vector<uint8_t> bytes, const HostOptions& options) {
  Close();
  if (!ready()) return kNotOpened;
  bytes_ = std::move(bytes);
  opens.clear();
  hostFileCloses = 0;

  inner_ = OpenHostMemory(bytes_.data(), bytes_.size());
  file_ = std::make_unique<SpyFile>(
      SpyFile{{&SpyClose, &SpyRead, nullptr, &SpySeek, &SpyTell, &SpyQuery, &SpyOpen}, inner_, this, options});
  const int16_t fileId = options.fileId != HostOptions::kChosenFileId ? options.fileId : ChooseFileId(inner_);

  info = SOFilterInfo{};
  info.version = kUnwrittenVersion;
  info.charset = options.hostCharset;
  memset(info.szFormatName, kUnwrittenName, sizeof info.szFormatName);

  AttachRecorder(instance_.proc, &recorder, module_.setSoRtn, module_.setUser);
  recorder.sink.siteSource = instance_.proc;
  for (const int16_t id : options.unregistered) module_.setSoRtn(id, nullptr, instance_.proc);
  openResult_ = module_.streamOpen(&file_->object, fileId, 0, &info, instance_.proc);
  return openResult_;
}

std::vector<int32_t> HostedFilter::Read(uint32_t maxCalls) {
  std::vector<int32_t> results;
  if (file_ == nullptr || openResult_ != VwOpenOk) return results;
  module_.streamSection(&file_->object, instance_.proc);
  while (results.size() < maxCalls) {
    results.push_back(ReadOnce());
    if (file_->options.markReadCalls) {
      recorder.events.push_back({.call = "VwStreamRead", .args = {static_cast<uint32_t>(results.back())}});
    }
    if (results.back() == VwReadEnd) break;
    if (file_->options.rereadAfterRestore) ReadAheadAndRestore();
  }
  return results;
}

int32_t HostedFilter::ReadOnce() {
  if (file_ == nullptr || openResult_ != VwOpenOk) return kNotOpened;
  return module_.streamRead(&file_->object, instance_.proc);
}

std::vector<uint32_t> HostedFilter::SaveState() {
  std::vector<uint32_t> state(kSaveStateWords);
  if (ready()) module_.getData(state.data(), instance_.proc);
  return state;
}

void HostedFilter::RestoreState(const std::vector<uint32_t>& state) {
  if (!ready() || state.size() != kSaveStateWords) {
    ADD_FAILURE() << "a saved state of " << state.size() << " words";
    return;
  }
  module_.setData(state.data(), instance_.proc);
}

void HostedFilter::ReadAheadAndRestore() {
  const std::vector<uint32_t> state = SaveState();
  const size_t eventsBefore = recorder.events.size();
  const uint32_t nextIdBefore = recorder.nextId;
  ReadOnce();
  recorder.events.resize(eventsBefore);
  recorder.nextId = nextIdBefore;
  RestoreState(state);
}

int32_t HostedFilter::Section() {
  if (file_ == nullptr || openResult_ != VwOpenOk) return kNotOpened;
  return module_.streamSection(&file_->object, instance_.proc);
}

void HostedFilter::Close() {
  if (file_ == nullptr) return;
  if (openResult_ == VwOpenOk) module_.streamClose(&file_->object, instance_.proc);
  EXPECT_EQ(OpenChildCount(inner_), 0u) << "objects the filter opened and did not close";
  EXPECT_EQ(hostFileCloses, 0) << "the filter closed the host's own file object";
  CloseHostFile(inner_);
  file_.reset();
  inner_ = nullptr;
}

size_t HostedFilter::OpenChildren() const { return inner_ != nullptr ? OpenChildCount(inner_) : 0; }

OpenOutcome OpenDocument(const std::vector<uint8_t>& bytes, const HostOptions& options) {
  HostedFilter host;
  const int32_t result = host.Open(bytes, options);
  host.Close();
  return {result, host.recorder, host.info, host.opens};
}

ReadOutcome ReadDocument(const std::vector<uint8_t>& bytes, const HostOptions& options) {
  HostedFilter host;
  host.recorder.answerBreak = options.answerBreak;
  const int32_t result = host.Open(bytes, options);
  std::vector<int32_t> reads = host.Read();
  host.Close();
  return {result, std::move(reads), host.recorder};
}
