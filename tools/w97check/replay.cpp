// Replaying read calls from saved states, at a sample of the stops of a stepwise reading.
#include "w97check/replay.h"

#include <algorithm>
#include <string>
#include <vector>

#include "w97check/call_trace.h"
#include "w97check/hosted_document.h"
#include "w97check/reading.h"

namespace {

// Every stop of a document with up to this many is replayed; a longer document has this many,
// spread evenly over it, so that the corpus is checked in minutes.
constexpr uint32_t kMaxReplayedStops = 256;

// A stop whose state is restored after the end: the first, the middle and the last, so that the
// remainders from near the start, the middle and the end are read twice.
bool IsRestoredAfterEnd(uint32_t stop, uint32_t cStops) {
  return stop == 0 || stop == cStops / 2 || stop + 1 == cStops;
}

// A state saved at a stop, to be restored after the end, and where its remainder starts.
struct Mark {
  SavedState state;
  size_t callsBefore;
  uint32_t stop;
};

uint32_t CountStops(const FilterModule& module, std::span<const uint8_t> bytes, uint32_t maxReadCalls) {
  HostedDocument document(module, bytes, kStepwise, {});
  return ReadToEnd(&document, maxReadCalls).stops;
}

std::string StopName(uint32_t stop, uint32_t cStops) {
  return "stop " + std::to_string(stop + 1) + " of " + std::to_string(cStops);
}

void Fail(DocumentReport* report, std::string where, std::string what) {
  report->failures.push_back({.check = Check::Replay, .where = std::move(where), .what = std::move(what)});
}

// The read call after a stop, read twice from the state saved there. The trace keeps the calls of
// the first reading; the document goes on from the second. Returns the second call's result.
int32_t ReplayNextCall(HostedDocument* document, const SavedState& state, CallTrace* trace, const std::string& where,
                       DocumentReport* report) {
  const size_t before = trace->size();
  const int32_t first = document->ReadCall();
  const size_t firstEnd = trace->size();
  document->Restore(state);
  const int32_t again = document->ReadCall();
  const std::string difference = trace->DescribeDifference(before, firstEnd, "the first read call", firstEnd,
                                                           trace->size(), "the call read again");
  if (!difference.empty()) {
    Fail(report, where, "the read call after it delivers other calls when read again " + difference);
  } else if (first != again) {
    Fail(report, where,
         "the read call after it returned " + std::to_string(first) + ", and " + std::to_string(again) +
             " when read again");
  }
  trace->Truncate(firstEnd);
  ++report->replayedStops;
  return again;
}

// The document has ended: the state saved at the mark goes back, and the reading from there to the
// end must deliver what it delivered the first time.
void RestoreAfterEnd(HostedDocument* document, const Mark& mark, uint32_t cStops, CallTrace* trace,
                     uint32_t maxReadCalls, DocumentReport* report) {
  const std::string where = StopName(mark.stop, cStops) + ", restored after the end";
  const size_t end = trace->size();
  document->Restore(mark.state);
  const ReadingEnd again = ReadToEnd(document, maxReadCalls);
  if (!again.fEnded) {
    Fail(report, where, NoEnd(again));
  } else if (const std::string difference = trace->DescribeDifference(mark.callsBefore, end, "the first reading", end,
                                                                      trace->size(), "the reading restored");
             !difference.empty()) {
    Fail(report, where, "the remainder differs " + difference);
  }
  trace->Truncate(end);
}

}  // namespace

void CheckReplay(const FilterModule& module, std::span<const uint8_t> bytes, uint32_t maxReadCalls,
                 DocumentReport* report) {
  const uint32_t cStops = CountStops(module, bytes, maxReadCalls);
  const uint32_t stride = std::max(1u, (cStops + kMaxReplayedStops - 1) / kMaxReplayedStops);
  CallTrace trace;
  HostedDocument document(module, bytes, kStepwise, {.trace = &trace});
  if (!document.opened()) return;
  std::vector<Mark> marks;
  int32_t result = document.ReadCall();
  for (uint32_t stop = 0; result == VwReadMore && document.readCalls() < maxReadCalls; ++stop) {
    const SavedState state = document.Save();
    document.Restore(state);
    if (IsRestoredAfterEnd(stop, cStops)) marks.push_back({.state = state, .callsBefore = trace.size(), .stop = stop});
    result = stop % stride == 0 ? ReplayNextCall(&document, state, &trace, StopName(stop, cStops), report)
                                : document.ReadCall();
  }
  ++report->readings;
  // A reading without an end is the stops check's to report.
  if (result != VwReadEnd) return;
  for (const Mark& mark : marks) {
    RestoreAfterEnd(&document, mark, cStops, &trace, maxReadCalls, report);
    ++report->readings;
  }
}
