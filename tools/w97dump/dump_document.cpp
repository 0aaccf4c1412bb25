// One document from open to close, printed through the chosen view.
#include "dump_document.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "event_view.h"
#include "host/call_log.h"
#include "host/host_file.h"
#include "text_view.h"

namespace {

constexpr char kDamaged[] = "damaged data; output may be incomplete";

// The breaks at which a stepwise run asks the filter to stop.
constexpr std::array<uint32_t, 3> kStepwiseStops = {BreakParagraph, BreakRowEnd, BreakStylesDone};

// The host's answers and what it notices, in front of the view that prints.
class DumpHost final : public CallSink {
 public:
  DumpHost(View* view, bool stepwise) : view_(view), stepwise_(stepwise) {}

  void Take(const HostCall& call) override {
    if (call.id == SOIdReportError) damaged_ = true;
    view_->Take(call);
  }

  void TakeCharacters(std::span<const uint32_t> units) override { view_->TakeCharacters(units); }

  uint32_t AnswerBreak(uint32_t breakCode) override {
    if (!stepwise_) return 0;
    for (const uint32_t stop : kStepwiseStops) {
      if (breakCode == stop) return BreakAnswerStop;
    }
    return 0;
  }

  bool damaged() const { return damaged_; }

 private:
  View* view_;
  bool stepwise_;
  bool damaged_ = false;
};

std::unique_ptr<View> MakeView(const DumpOptions& options, FILE* out) {
  if (options.events) return std::make_unique<EventView>(out);
  return std::make_unique<TextView>(out, options.allText ? TextScope::kAll : TextScope::kSeen);
}

// Section start, then read calls until the end of the document. Between stepwise reads the host
// saves the reading state and puts it back, as a host that parks a document would.
void ReadDocument(const FilterModule& module, FileObject* file, W97Proc* proc, bool stepwise) {
  module.streamSection(file, proc);
  std::vector<uint8_t> savedState(stepwise ? VwSaveStateBytes : 0);
  while (module.streamRead(file, proc) == VwReadMore) {
    if (!stepwise) continue;
    module.getData(savedState.data(), proc);
    module.setData(savedState.data(), proc);
  }
}

}  // namespace

DumpResult DumpDocument(const FilterModule& module, const char* path, const DumpOptions& options, FILE* out) {
  std::string error;
  FileObject* file = OpenHostFile(path, &error);
  if (file == nullptr) return {DumpOutcome::kRefused, error};
  FilterInstance instance{};
  if (!CreateInstance(&module, &instance)) {
    CloseHostFile(file);
    return {DumpOutcome::kRefused, RefusalText(VwOpenOutOfMemory)};
  }
  const std::unique_ptr<View> view = MakeView(options, out);
  DumpHost host(view.get(), options.stepwise);
  CallLog log(&host);
  AttachCallLog(&log, instance.proc, module.setSoRtn, module.setUser);

  // The character set of 8-bit property strings that do not name their code page.
  SOFilterInfo info{.version = 0, .charset = CharsetCp1252, .szFormatName = {}};
  const int32_t opened = module.streamOpen(file, ChooseFileId(file), 0, &info, instance.proc);
  if (opened == VwOpenOk) {
    ReadDocument(module, file, instance.proc, options.stepwise);
    module.streamClose(file, instance.proc);
    FlushCharacters(&log);
    view->Finish();
  }
  DestroyInstance(&instance);
  CloseHostFile(file);
  if (opened != VwOpenOk) return {DumpOutcome::kRefused, RefusalText(opened)};
  if (host.damaged()) return {DumpOutcome::kDamaged, kDamaged};
  return {DumpOutcome::kRead, ""};
}
