// Reading a document under a policy, and the bound of its read calls.
#include "w97check/reading.h"

#include <algorithm>

#include "w97check/tag_nesting.h"

namespace {

constexpr uint64_t kReadCallsPerBreak = 2;
// The calls that end in the one-time work without a break of their own.
constexpr uint64_t kReadCallSlack = 16;

}  // namespace

Reading ReadUnder(const FilterModule& module, std::span<const uint8_t> bytes, const StopPolicy& policy,
                  uint32_t maxReadCalls) {
  // The recorders are declared before the document so that they outlive it, since it holds plain
  // pointers to them.
  ContentRecorder content;
  TagNesting tags;
  HostedDocument document(module, bytes, policy, {.content = &content, .tags = &tags});
  const ReadingEnd end = ReadToEnd(&document, maxReadCalls);
  // Must come after the last read call and before the fault is taken, as a run still open can be
  // judged only once the reading is over.
  tags.Finish();
  return {.openResult = document.openResult(),
          .end = end,
          .content = std::move(content.content()),
          .tagFault = tags.fault(),
          .fDamageReported = document.damageReported(),
          .breaks = document.breaks()};
}

uint32_t ReadCallBound(const Reading& straight) {
  // Added in 64 bits and then capped, so that a large count of breaks cannot wrap to a small
  // bound. A straight reading of 10 calls and 100 breaks allows 10 + 200 + 16 = 226 calls.
  const uint64_t bound = straight.end.readCalls + kReadCallsPerBreak * straight.breaks + kReadCallSlack;
  return static_cast<uint32_t>(std::min<uint64_t>(bound, UINT32_MAX));
}

std::string NoEnd(const ReadingEnd& end) {
  return "no end of the document after " + std::to_string(end.readCalls) + " read calls, " + std::to_string(end.stops) +
         " of which stopped";
}

ReadingFaults FaultsAgainst(const Reading& straight, const Reading& reading, std::string_view policy) {
  ReadingFaults faults{.content = "", .tags = reading.tagFault};
  // A reading cut off at its bound holds only part of the content, so the missing end is reported
  // instead of a difference. The tag fault is passed on either way.
  if (!reading.end.fEnded) {
    faults.content = NoEnd(reading.end);
  } else if (const std::string difference =
                 DescribeDifference(straight.content, PolicyName(kNeverStop), reading.content, policy);
             !difference.empty()) {
    faults.content = "the content differs " + difference;
  }
  return faults;
}
