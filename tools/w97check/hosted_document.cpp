// The checker's host: open, section start, read calls, the saved state, and the call-backs
// passed on.
#include "w97check/hosted_document.h"

#include "host/host_file.h"
#include "w97check/call_trace.h"
#include "w97check/content.h"
#include "w97check/tag_nesting.h"

namespace {

// The saved state is copied as aligned 32-bit words.
constexpr size_t kSaveStateWords = VwSaveStateBytes / sizeof(uint32_t);

}  // namespace

HostedDocument::HostedDocument(const FilterModule& module, std::span<const uint8_t> bytes, const StopPolicy& policy,
                               Listeners listeners)
    : module_(module), log_(this), answers_(policy), listeners_(listeners) {
  // Members initialised above and in the class are ready here, which matters because the open and
  // the section start below can already call back into Take. If no file object comes back,
  // openResult_ keeps its initial VwOpenNotWord.
  file_ = OpenHostMemory(bytes.data(), bytes.size());
  if (file_ == nullptr) return;
  if (!CreateInstance(&module_, &instance_)) {
    openResult_ = VwOpenOutOfMemory;
    return;
  }
  // The log is attached before the open, so that call-backs made during the open are recorded too.
  AttachCallLog(&log_, instance_.proc, module_.setSoRtn, module_.setUser);
  // The character set of 8-bit property strings that do not name their code page.
  SOFilterInfo info{.version = 0, .charset = CharsetCp1252, .szFormatName = {}};
  openResult_ = module_.streamOpen(file_, ChooseFileId(file_), 0, &info, instance_.proc);
  if (!opened()) return;
  module_.streamSection(file_, instance_.proc);
  FlushCharacters(&log_);
}

HostedDocument::~HostedDocument() {
  // The order matters: closing the stream needs both the file and the instance, so these go only
  // afterwards. A document that did not open has no stream to close.
  if (opened()) module_.streamClose(file_, instance_.proc);
  DestroyInstance(&instance_);
  if (file_ != nullptr) CloseHostFile(file_);
}

bool HostedDocument::opened() const { return instance_.proc != nullptr && openResult_ == VwOpenOk; }

int32_t HostedDocument::ReadCall() {
  // Answering VwReadEnd for a document that did not open lets a caller's read loop finish at once;
  // such a call is not counted.
  if (!opened()) return VwReadEnd;
  ++cReadCalls_;
  const int32_t result = module_.streamRead(file_, instance_.proc);
  FlushCharacters(&log_);
  return result;
}

SavedState HostedDocument::Save() {
  SavedState state{.words = std::vector<uint32_t>(kSaveStateWords), .nextHostId = log_.nextId};
  // For a document that did not open the words stay zero, and Restore ignores them.
  if (opened()) module_.getData(state.words.data(), instance_.proc);
  return state;
}

// Rewinds the filter and the id counter, but not the counts, the damage flag, the listeners or the
// stop policy's own progress. A stepwise policy answers by the break code alone, so a call read
// again gets the same answers; a counting or seeded policy would go on from where it stood.
void HostedDocument::Restore(const SavedState& state) {
  if (!opened() || state.words.size() != kSaveStateWords) return;
  module_.setData(state.words.data(), instance_.proc);
  log_.nextId = state.nextHostId;
}

void HostedDocument::Take(const HostCall& call) {
  if (call.id == SOIdReportError) fDamageReported_ = true;
  if (listeners_.content != nullptr) listeners_.content->Take(call);
  if (listeners_.tags != nullptr) listeners_.tags->Take(call);
  if (listeners_.trace != nullptr) listeners_.trace->Take(call);
}

void HostedDocument::TakeCharacters(std::span<const uint32_t> units) {
  if (listeners_.content != nullptr) listeners_.content->TakeCharacters(units);
  if (listeners_.tags != nullptr) listeners_.tags->TakeCharacters(units);
  if (listeners_.trace != nullptr) listeners_.trace->TakeCharacters(units);
}

uint32_t HostedDocument::AnswerBreak(uint32_t breakCode) {
  ++cBreaks_;
  return answers_.Answer(breakCode);
}

ReadingEnd ReadToEnd(HostedDocument* document, uint32_t maxReadCalls) {
  // A document that did not open counts as ended after no calls. With a limit of 3, two stops and
  // then the end give fEnded, 3 calls and 2 stops; three stops give 3 calls, 3 stops and fEnded
  // false.
  ReadingEnd end{.fEnded = !document->opened(), .readCalls = 0, .stops = 0};
  while (!end.fEnded && end.readCalls < maxReadCalls) {
    ++end.readCalls;
    if (document->ReadCall() == VwReadEnd) {
      end.fEnded = true;
    } else {
      ++end.stops;
      document->Restore(document->Save());
    }
  }
  return end;
}
