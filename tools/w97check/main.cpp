// w97check: reads Word 97-2003 documents through the filter's routine table, straight through and
// under a range of stop policies, and prints each place where what the host receives depends on
// where it stopped or on a state restored, and each tagged run left open or ended out of order.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "frame/host/routines.h"
#include "host/filter_module.h"
#include "w97check/checks.h"

namespace {

constexpr int kExitPassed = 0;
constexpr int kExitFailed = 1;  // a check failed, or a file could not be read
constexpr int kExitUsage = 2;

constexpr char kUsage[] =
    "usage: w97check [--damage] [--only=CHECK[,CHECK...]] [--jobs=N] FILE...\n"
    "Reads each Word 97-2003 document through the filter, straight through and under stop policies\n"
    "that stop at every paragraph and row end, at every checkpoint, at every break and in between,\n"
    "with the state saved and restored at every stop, and checks what the host receives:\n"
    "  stops   the text, breaks, tables, notes, tagged runs and pictures are the same under every\n"
    "          policy as straight through\n"
    "  tags    every tagged run begun is ended, innermost first, before the end of the document\n"
    "  replay  at a stop of a stepwise reading, the state saved there and restored gives the next\n"
    "          read call's call-backs again, and restored after the end, the same remainder\n"
    "  damage  (for sound documents) each formatting page zeroed, and filled with 0xFF, in a copy:\n"
    "          each copy gives the same content with and without stops, balances its runs, keeps\n"
    "          every letter and digit of the document, and reports damage if it differs from it\n"
    "  --damage       the damage check too\n"
    "  --only=CHECKS  run only these checks (comma-separated)\n"
    "  --jobs=N       documents read at a time; the default is one for each core\n"
    "Prints a line for each failure: the document, the check, the policy, and what happened there.\n"
    "Exit status: 0 when every check passed, 1 when any failed or a file could not be read, 2 for\n"
    "wrong usage.\n";

struct CommandLine {
  CheckSet checks = kDefaultChecks;
  unsigned jobs = 0;  // 0: one for each core
  std::vector<std::string> paths;
  bool help = false;
};

// Writes the message and the usage to stderr. It returns false in every case, so that a parser can
// complain and fail in one return statement.
bool Complain(const std::string& what) {
  fprintf(stderr, "w97check: %s\n%s", what.c_str(), kUsage);
  return false;
}

// Starts from an empty set, so the list replaces the default checks, and a later --only replaces
// an earlier one.
bool ParseChecks(std::string_view list, CheckSet* checks) {
  *checks = CheckSet{};
  while (!list.empty()) {
    // For "stops,tags" the comma is at 5: the name is "stops" and "tags" remains. The next round
    // finds no comma, so substr takes the whole rest and the list becomes empty, which ends the
    // loop.
    const size_t comma = list.find(',');
    const std::string_view name = list.substr(0, comma);
    const std::optional<Check> check = CheckNamed(name);
    if (!check) return Complain("unknown check '" + std::string(name) + "'");
    checks->Add(*check);
    list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
  }
  return !checks->Empty() || Complain("--only names no check");
}

bool ParseJobs(std::string_view count, unsigned* jobs) {
  constexpr unsigned kMaxJobs = 1024;
  unsigned n = 0;
  for (const char c : count) {
    // Testing n before it grows keeps it from overflowing: a digit is added only while n is at
    // most 1024, so n never passes 10249. "99999" is refused at its fifth digit, when n is 9999.
    if (c < '0' || c > '9' || n > kMaxJobs) return Complain("--jobs wants a count, not '" + std::string(count) + "'");
    n = n * 10 + static_cast<unsigned>(c - '0');
  }
  // Catches what the loop lets through: an empty count or "0", which leave n at 0, and numbers
  // such as "5000" whose last digit took n past the limit.
  if (n == 0 || n > kMaxJobs) return Complain("--jobs wants a count from 1 to 1024");
  *jobs = n;
  return true;
}

// False for wrong usage, with the complaint already written.
bool ParseCommandLine(int argc, char** argv, CommandLine* line) {
  constexpr std::string_view kOnly = "--only=";
  constexpr std::string_view kJobs = "--jobs=";
  bool optionsEnded = false;
  bool fDamage = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // A lone "-" and an empty argument count as paths, as does everything after "--", so that a
    // file whose name starts with a dash can be given.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      line->paths.emplace_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      line->help = true;
    } else if (arg == "--damage") {
      fDamage = true;
    } else if (arg.starts_with(kOnly)) {
      if (!ParseChecks(arg.substr(kOnly.size()), &line->checks)) return false;
    } else if (arg.starts_with(kJobs)) {
      if (!ParseJobs(arg.substr(kJobs.size()), &line->jobs)) return false;
    } else {
      return Complain("unknown option '" + std::string(arg) + "'");
    }
  }
  // Added only after the loop, because --only clears the set: "--damage --only=tags" and the
  // reverse order both run tags and damage.
  if (fDamage) line->checks.Add(Check::Damage);
  // Help needs no files. Otherwise at least one path is required, and CheckAll can count on that.
  if (line->help || !line->paths.empty()) return true;
  fputs(kUsage, stderr);
  return false;
}

// One document's outcome: the checks' report, or why its file could not be read.
struct Outcome {
  DocumentReport report;
  // Empty means that the file was read and the report holds; Print decides by this alone.
  std::string unreadable;
};

Outcome CheckFile(const FilterModule& module, const std::string& path, CheckSet checks) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {.report = {}, .unreadable = strerror(errno)};
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return {.report = {}, .unreadable = "read error"};
  return {.report = CheckDocument(module, bytes, checks), .unreadable = ""};
}

struct Totals {
  size_t documents = 0;
  size_t refused = 0;
  size_t readings = 0;
  size_t replayedStops = 0;
  size_t damagedCopies = 0;
  size_t failedDocuments = 0;
  // The keys are views and own no text, so the names they point to must outlive the totals. The
  // map's order also fixes the order of the checks in the summary.
  std::map<std::string_view, size_t> failuresByCheck;
};

void Print(const std::string& path, const Outcome& outcome, Totals* totals) {
  ++totals->documents;
  // An unreadable file has no report. It counts as a failed document under the name "open", which
  // is not one of the checks.
  if (!outcome.unreadable.empty()) {
    printf("%s: open: cannot read the file: %s\n", path.c_str(), outcome.unreadable.c_str());
    ++totals->failedDocuments;
    ++totals->failuresByCheck["open"];
    return;
  }
  const DocumentReport& report = outcome.report;
  // A refusal alone is no failure: the document counts as failed only if its report lists
  // failures.
  if (report.fRefused) ++totals->refused;
  totals->readings += report.readings;
  totals->replayedStops += report.replayedStops;
  totals->damagedCopies += report.damagedCopies;
  // Counts the document once however many failures it has, while failuresByCheck counts each of
  // them.
  if (!report.failures.empty()) ++totals->failedDocuments;
  for (const Failure& failure : report.failures) {
    const std::string_view check = CheckName(failure.check);
    ++totals->failuresByCheck[check];
    // The name is a view that need not end in a null, so its length is passed as the precision.
    printf("%s: %.*s: %s: %s\n", path.c_str(), static_cast<int>(check.size()), check.data(), failure.where.c_str(),
           failure.what.c_str());
  }
}

void PrintSummary(const Totals& totals) {
  size_t failures = 0;
  std::string byCheck;
  for (const auto& [check, count] : totals.failuresByCheck) {
    failures += count;
    // The first entry is led by a colon and later ones by a comma: open 1 and tags 2 give ": open
    // 1, tags 2", and no failures leave the text empty.
    byCheck += (byCheck.empty() ? ": " : ", ") + std::string(check) + " " + std::to_string(count);
  }
  printf(
      "w97check: %zu documents (%zu refused by the filter), %zu readings, %zu stops replayed, %zu damaged copies; "
      "%zu failures in %zu documents%s\n",
      totals.documents, totals.refused, totals.readings, totals.replayedStops, totals.damagedCopies, failures,
      totals.failedDocuments, byCheck.c_str());
}

// Checks the documents on several threads, each document on one, each with its own instance of
// the filter, and prints each document's failures in the order of the command line as soon as
// those before it are printed.
Totals CheckAll(const FilterModule& module, const CommandLine& line) {
  const size_t count = line.paths.size();
  // hardware_concurrency may return 0 when the count is not known, hence the floor of 1.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  // More threads than documents would find nothing to do.
  const size_t threads = std::min<size_t>(line.jobs != 0 ? line.jobs : cores, count);
  std::vector<Outcome> outcomes(count);
  std::vector<bool> done(count, false);
  std::atomic<size_t> next{0};
  std::mutex printing;
  size_t printed = 0;
  Totals totals;
  const auto work = [&] {
    // The atomic increment hands each index to one thread only.
    for (size_t i = next++; i < count; i = next++) {
      // The slow part runs outside the lock, so that documents are really checked side by side.
      Outcome outcome = CheckFile(module, line.paths[i], line.checks);
      // The lock guards outcomes, done, printed and totals together. The elements of a
      // vector<bool> share words, so even writes to different indices would race without it.
      const std::lock_guard lock(printing);
      outcomes[i] = std::move(outcome);
      done[i] = true;
      // Prints the unbroken run of finished documents. If document 1 finishes before document 0,
      // nothing is printed; when 0 finishes, its thread prints both.
      for (; printed < count && done[printed]; ++printed) {
        Print(line.paths[printed], outcomes[printed], &totals);
        // Frees the report once printed, so that only those waiting for an earlier document stay
        // in memory.
        outcomes[printed] = {};
      }
      fflush(stdout);
    }
  };
  std::vector<std::thread> pool;
  // Counts from 1 because the calling thread works too; with --jobs=1 no thread is started.
  for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  // The threads use this function's locals by reference, so they must all finish before it returns
  // the totals.
  for (std::thread& thread : pool) thread.join();
  return totals;
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine line;
  if (!ParseCommandLine(argc, argv, &line)) return kExitUsage;
  if (line.help) {
    fputs(kUsage, stdout);
    return kExitPassed;
  }
  FilterModule module{};
  // The table is bound once, before any thread starts, and then shared by them as const.
  BindFilter(&VwGetRtns, &module);
  const Totals totals = CheckAll(module, line);
  PrintSummary(totals);
  return totals.failedDocuments == 0 ? kExitPassed : kExitFailed;
}
