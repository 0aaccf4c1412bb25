// A document read from its open to its end under one stop policy, with what the checks compare
// of it, and the bound on the read calls that a reading may take.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "host/filter_module.h"
#include "w97check/content.h"
#include "w97check/session.h"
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
