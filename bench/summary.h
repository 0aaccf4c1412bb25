// The benchmark's names and its targets: a reporter that keeps what each benchmark measured, and
// the table that sets the figures against the targets at the end of a run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

std::string ReadBenchName(const std::string& document);
std::string StepwiseBenchName(const std::string& document);
std::string FloorBenchName(const std::string& document);
std::string ProcessBenchName(const std::string& document);
// A whole run's processor time over that of the empty program, and over the document's floor, each
// measured in turn with it.
inline constexpr char kEmptyRunsCounter[] = "empty_runs";
inline constexpr char kFloorsCounter[] = "floors";

// What one benchmark measured.
struct Measured {
  double seconds = 0;  // real time of one iteration
  std::map<std::string, double> counters;
  bool fromMedian = false;  // the median of repeated runs, not one run
};

// The console's report, and a copy of every figure for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  const Measured* Find(const std::string& name) const;

 private:
  std::map<std::string, Measured> measured_;
};

// One line per target: the figure measured, the target, and whether it is met.
void PrintSummary(const SummaryReporter& reporter, FILE* out);
