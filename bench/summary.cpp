// The targets that the filter's speed and heap are held to, and the table that compares.
#include "summary.h"

#include <array>
#include <string_view>

namespace {

constexpr double kKiB = 1024;
constexpr double kHeapLimitBytes = 128 * kKiB;
constexpr double kGrowthLimit = 10;   // 8x may take at most this many times as long as 1x
constexpr double kDumpLimit = 3;      // a whole run of the dump tool on prose-8x, in floors
constexpr double kSampleLimit = 1.5;  // a whole run of the dump tool on the sample, in empty runs
constexpr char kSmall[] = "-1x";
constexpr char kLarge[] = "-8x";
constexpr char kFloorDocument[] = "prose-8x";
constexpr char kSample[] = "tour";

// How much slower than the floor each shape of document may read, plainly.
struct ShapeTarget {
  const char* shape;
  double floors;
};
constexpr std::array<ShapeTarget, 5> kShapeTargets = {{
    {"prose", 1.5},
    {"runs", 4},
    {"notes", 4},
    {"tables", 12},
    {"links", 12},
}};

void PrintRow(FILE* out, const std::string& row, const std::string& measured, const std::string& target, bool met) {
  fprintf(out, "%-36s %-22s %-22s %s\n", row.c_str(), measured.c_str(), target.c_str(), met ? "met" : "MISSED");
}

std::string Ratio(double value) {
  char text[32];
  snprintf(text, sizeof text, "%.2fx", value);
  return text;
}

std::string KiB(double bytes) {
  char text[32];
  snprintf(text, sizeof text, "%.1f KiB", bytes / kKiB);
  return text;
}

std::string Bytes(double bytes) {
  char text[32];
  snprintf(text, sizeof text, "%.0f bytes", bytes);
  return text;
}

// Both figures measured, or null.
bool Pair(const SummaryReporter& reporter, const std::string& a, const std::string& b, const Measured** first,
          const Measured** second) {
  *first = reporter.Find(a);
  *second = reporter.Find(b);
  return *first != nullptr && *second != nullptr && (*second)->seconds > 0;
}

void PrintSpeed(const SummaryReporter& reporter, FILE* out) {
  for (const ShapeTarget& target : kShapeTargets) {
    const std::string document = std::string(target.shape) + kLarge;
    const Measured* read = nullptr;
    const Measured* floor = nullptr;
    if (!Pair(reporter, ReadBenchName(document), FloorBenchName(document), &read, &floor)) continue;
    const double ratio = read->seconds / floor->seconds;
    PrintRow(out, document + " / floor", Ratio(ratio), "<= " + Ratio(target.floors), ratio <= target.floors);
  }
}

void PrintGrowth(const SummaryReporter& reporter, FILE* out) {
  for (const ShapeTarget& target : kShapeTargets) {
    const std::string small = std::string(target.shape) + kSmall;
    const std::string large = std::string(target.shape) + kLarge;
    for (const bool stepwise : {false, true}) {
      const Measured* at8 = nullptr;
      const Measured* at1 = nullptr;
      const auto name = stepwise ? StepwiseBenchName : ReadBenchName;
      if (!Pair(reporter, name(large), name(small), &at8, &at1)) continue;
      const double ratio = at8->seconds / at1->seconds;
      PrintRow(out, std::string("growth ") + target.shape + (stepwise ? " stepwise" : " plain") + " 8x/1x",
               Ratio(ratio), "<= " + Ratio(kGrowthLimit), ratio <= kGrowthLimit);
    }
  }
}

double PeakHeap(const Measured& measured) {
  const auto found = measured.counters.find("peak_heap");
  return found != measured.counters.end() ? found->second : 0;
}

void PrintHeap(const SummaryReporter& reporter, FILE* out) {
  for (const ShapeTarget& target : kShapeTargets) {
    const Measured* at1 = reporter.Find(ReadBenchName(std::string(target.shape) + kSmall));
    const Measured* at8 = reporter.Find(ReadBenchName(std::string(target.shape) + kLarge));
    for (const auto& [suffix, measured] : {std::pair{kSmall, at1}, std::pair{kLarge, at8}}) {
      if (measured == nullptr) continue;
      const double peak = PeakHeap(*measured);
      PrintRow(out, "peak heap " + std::string(target.shape) + suffix, KiB(peak), "<= " + KiB(kHeapLimitBytes),
               peak <= kHeapLimitBytes);
    }
    if (at1 != nullptr && at8 != nullptr) {
      const double growth = PeakHeap(*at8) - PeakHeap(*at1);
      PrintRow(out, "peak heap " + std::string(target.shape) + " 8x - 1x", Bytes(growth), "0 bytes", growth <= 0);
    }
  }
}

// The ratio that a whole run measured against one of its baselines; false when it has none.
bool RunRatio(const SummaryReporter& reporter, const std::string& document, const char* counter, double* ratio) {
  const Measured* run = reporter.Find(ProcessBenchName(document));
  if (run == nullptr) return false;
  const auto found = run->counters.find(counter);
  if (found == run->counters.end()) return false;
  *ratio = found->second;
  return true;
}

void PrintProcesses(const SummaryReporter& reporter, FILE* out) {
  double ratio = 0;
  if (RunRatio(reporter, kFloorDocument, kFloorsCounter, &ratio)) {
    PrintRow(out, std::string("w97dump ") + kFloorDocument + " / floor", Ratio(ratio), "<= " + Ratio(kDumpLimit),
             ratio <= kDumpLimit);
  }
  if (RunRatio(reporter, kSample, kEmptyRunsCounter, &ratio)) {
    PrintRow(out, std::string("w97dump ") + kSample + " / empty program", Ratio(ratio), "<= " + Ratio(kSampleLimit),
             ratio <= kSampleLimit);
  }
}

}  // namespace

std::string ReadBenchName(const std::string& document) { return "read/" + document; }
std::string StepwiseBenchName(const std::string& document) { return "stepwise/" + document; }
std::string FloorBenchName(const std::string& document) { return "floor/" + document; }
std::string ProcessBenchName(const std::string& document) { return "process/w97dump " + document; }

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.error_occurred) continue;
    // With repetitions, the median of the runs stands for the benchmark; it comes after them.
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    if (run.run_type != Run::RT_Iteration && !median) continue;
    // The registered name, without the suffixes that options such as UseRealTime append.
    Measured& measured = measured_[run.run_name.function_name];
    if (measured.fromMedian && !median) continue;
    measured.fromMedian = median;
    // Processor time: the machine may be busy with other work, which lengthens the time on the
    // clock but not the time the benchmark itself ran. The whole runs of programs report the
    // processor time of the child as their (manual) time.
    const double time = run.run_name.time_type == "manual_time" ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
    measured.seconds = time / benchmark::GetTimeUnitMultiplier(run.time_unit);
    for (const auto& [name, counter] : run.counters) measured.counters[name] = counter.value;
  }
}

const Measured* SummaryReporter::Find(const std::string& name) const {
  const auto found = measured_.find(name);
  return found != measured_.end() ? &found->second : nullptr;
}

void PrintSummary(const SummaryReporter& reporter, FILE* out) {
  fprintf(out, "\n%-36s %-22s %-22s %s\n", "figure", "measured", "target", "");
  PrintSpeed(reporter, out);
  PrintGrowth(reporter, out);
  PrintHeap(reporter, out);
  PrintProcesses(reporter, out);
}
