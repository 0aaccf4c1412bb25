// A document read from its open to its end under one stop policy, with what the checks compare
// of it, and the bound on the read calls that a reading may take.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "host/filter_module.h"
#include "w97check/content.h"
#include "w97check/hosted_document.h"
#include "w97check/stop_policies.h"

struct Reading {
  int32_t openResult;
  ReadingEnd end;
  Content content;
  std::string tagFault;  // empty when the runs were balanced
  bool fDamageReported;
  uint64_t breaks;  // SOPutBreak calls, whatever their code
};

// A reading that never stops still ends its read calls between the support filter's steps; a
// reading that takes more calls than this is taken to go on for ever.
inline constexpr uint32_t kMaxStraightReadCalls = 100000;

Reading ReadUnder(const FilterModule& module, std::span<const uint8_t> bytes, const StopPolicy& policy,
                  uint32_t maxReadCalls);

// The read calls that a reading under any policy may take, from the straight reading of the same
// document: each call that stops must have delivered at least one break since the previous stop,
// and a call that stops at a checkpoint sends it again in the next one.
uint32_t ReadCallBound(const Reading& straight);

// What a report says of a reading that did not end within its bound.
std::string NoEnd(const ReadingEnd& end);

// What a reading under a stop policy did wrong, each fault as a report says it; empty when there is
// none.
struct ReadingFaults {
  std::string content;  // it did not end, or its content differs from the straight reading's
  std::string tags;     // its first unbalanced run
};
// The faults of a reading against the straight reading of the same document, which may be the
// reading itself.
ReadingFaults FaultsAgainst(const Reading& straight, const Reading& reading, std::string_view policy);
