// The filter target: the streams of a document storage and a host script, framed as
// stream_framing.h describes, go straight into an in-memory storage, so that mutations reach the
// filter's parsers and not the compound-file container. The real routine table drives one
// instance through open, section start, read calls (a bounded number), the saves and restores
// the script asks for, and close. An object left open below the host's file aborts the run, so
// that the fuzzer reports it like a crash.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "host/call_log.h"
#include "host/filter_module.h"
#include "stream_framing.h"
#include "support/memory_file.h"
#include "w97filter/records.h"
#include "w97filter/routines.h"

namespace {

// Read calls per input. Each stop that the script asks for costs a call, so a long script could
// hold one input for minutes; past this the host closes the document early, as a host may. A read
// call that never returns still runs into the fuzzer's timeout.
constexpr uint32_t kMaxReadCalls = 4096;

constexpr size_t kSaveStateWords = VwSaveStateBytes / sizeof(uint32_t);
using SavedState = std::vector<uint32_t>;

// Answers breaks from the script and drops every other call: the target looks for faults, not
// for what the filter delivers.
class ScriptedHost final : public CallSink {
 public:
  explicit ScriptedHost(std::span<const uint8_t> answers) : answers_(answers) {}

  void Take(const HostCall&) override {}

  uint32_t AnswerBreak(uint32_t) override {
    if (next_ >= answers_.size()) return 0;
    return (answers_[next_++] & 1) != 0 ? BreakAnswerStop : 0;
  }

 private:
  std::span<const uint8_t> answers_;
  size_t next_ = 0;
};

// The host's steps between read calls.
class HostSteps {
 public:
  HostSteps(const FilterModule& module, W97Proc* proc, std::span<const uint8_t> steps)
      : module_(module), proc_(proc), steps_(steps) {}

  void TakeNext() {
    if (next_ >= steps_.size()) return;
    const uint8_t step = steps_[next_++];
    std::optional<SavedState>& slot = slots_[(step >> framing::kSlotShift) % framing::kSaveSlots];
    switch (static_cast<framing::HostStep>(step & framing::kHostStepMask)) {
      case framing::HostStep::kGoOn: break;
      case framing::HostStep::kSave: slot = Save(); break;
      case framing::HostStep::kRestore:
        if (slot) module_.setData(slot->data(), proc_);
        break;
      case framing::HostStep::kSaveAndRestore: {
        const SavedState state = Save();
        module_.setData(state.data(), proc_);
        break;
      }
    }
  }

 private:
  SavedState Save() {
    SavedState state(kSaveStateWords);
    module_.getData(state.data(), proc_);
    return state;
  }

  const FilterModule& module_;
  W97Proc* proc_;
  std::span<const uint8_t> steps_;
  size_t next_ = 0;
  std::array<std::optional<SavedState>, framing::kSaveSlots> slots_;
};

FileObject* StorageOf(const framing::Document& document) {
  FileObject* storage = NewMemoryFile({});
  for (const auto& [path, bytes] : document.streams) AddMemoryChild(storage, path, bytes);
  return storage;
}

void ReadThrough(const FilterModule& module, FileObject* storage, W97Proc* proc, HostSteps* steps) {
  module.streamSection(storage, proc);
  for (uint32_t call = 0; call < kMaxReadCalls; ++call) {
    if (module.streamRead(storage, proc) == VwReadEnd) return;
    steps->TakeNext();
  }
}

void RunDocument(const framing::Document& document) {
  FilterModule module{};
  BindFilter(&VwGetRtns, &module);
  FilterInstance instance{};
  if (!CreateInstance(&module, &instance)) return;
  ScriptedHost host(document.breakAnswers);
  CallLog log(&host);
  AttachCallLog(&log, instance.proc, module.setSoRtn, module.setUser);

  FileObject* storage = StorageOf(document);
  SOFilterInfo info{.version = 0, .charset = CharsetCp1252, .szFormatName = {}};
  if (module.streamOpen(storage, FileIdWord97, 0, &info, instance.proc) == VwOpenOk) {
    HostSteps steps(module, instance.proc, document.hostSteps);
    ReadThrough(module, storage, instance.proc, &steps);
    module.streamClose(storage, instance.proc);
  }
  DestroyInstance(&instance);
  if (const int left = OpenCount(storage); left != 0) {
    fprintf(stderr, "the filter left %d objects open below the host's file\n", left);
    abort();
  }
  FreeMemoryFile(storage);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunDocument(framing::Decode({data, size}));
  return 0;
}
