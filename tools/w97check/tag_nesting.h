// Whether the tagged runs of a reading are balanced: every SOBeginTag ended by an SOEndTag of the
// same tag, the innermost run first, before the end-of-document break; nothing begun after it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/call_log.h"

class TagNesting {
 public:
  void Take(const HostCall& call);
  void TakeCharacters(std::span<const uint32_t> units);
  // The reading is over: runs still open are a fault even when no end-of-document break came.
  void Finish();

  // The first fault, for a report; empty while the runs are balanced.
  const std::string& fault() const { return fault_; }

 private:
  struct OpenRun {
    uint32_t tag;
    uint64_t cchBefore;  // characters received before it began
  };

  void Fault(const std::string& what);
  std::string Where() const;
  std::string OpenRuns() const;

  std::vector<OpenRun> open_;
  bool fEnded_ = false;  // the end-of-document break came
  uint64_t cch_ = 0;
  std::u16string tail_;  // the last characters received, for the report
  std::string fault_;
};
