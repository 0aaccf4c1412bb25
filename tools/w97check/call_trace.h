// Every call-back of a reading, formatting included, with what the host answered and wrote back,
// kept in a form that compares exactly: the replay checks compare stretches of it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/call_log.h"

class CallTrace {
 public:
  void Take(const HostCall& call);
  void TakeCharacters(std::span<const uint32_t> units);

  // The calls taken so far; Truncate drops those from the given count on.
  size_t size() const { return starts_.size(); }
  void Truncate(size_t calls);

  // Where the calls [aFirst, aLast) and [bFirst, bLast) of the trace first differ, for a report,
  // each stretch under its name; empty when they are the same calls.
  std::string DescribeDifference(size_t aFirst, size_t aLast, std::string_view aName, size_t bFirst, size_t bLast,
                                 std::string_view bName) const;

 private:
  std::span<const uint32_t> WordsOf(size_t call) const;
  std::string Render(size_t call) const;
  std::string Render(size_t first, size_t last) const;

  std::vector<uint32_t> words_;  // each call: its id, the count of words that follow, those words
  std::vector<size_t> starts_;   // where each call's words begin
  std::array<std::string_view, SOCallbackCount + 1> names_{};
};
