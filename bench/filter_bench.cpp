// The filter's speed and heap on real documents, from memory, next to the floor that any host
// pays: one indirect call for each character that the filter delivers. The host here only counts,
// so that what is timed is the filter's own work.
//
// usage: filter_bench [benchmark flags] [--dump=W97DUMP] [--empty=PROGRAM] [--process=DOC]...
//                     [DOC...]
// Documents come from the command line, else from W97_BENCH_DOCS (separated by colons). With
// --dump, each --process document is also timed as a whole run of the dump tool, each run followed
// by one of the empty program given with --empty and, for a document that is read here too, by its
// floor.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "heap_count.h"
#include "host/filter_module.h"
#include "host/host_file.h"
#include "summary.h"
#include "w97filter/callbacks.h"
#include "w97filter/records.h"
#include "w97filter/routines.h"

extern char** environ;

namespace {

// What the counting host saw of one document. The characters are counted apart from the other
// calls, so that the character call-back, which the floor makes too, touches one counter only.
struct Tally {
  uint64_t characters = 0;  // calls of SOPutChar
  uint64_t otherCalls = 0;  // calls of every other call-back
  bool stepwise = false;    // answer BreakAnswerStop to paragraph and row ends
};

uint64_t CallsOf(const Tally& tally) { return tally.characters + tally.otherCalls; }

Tally* TallyOf(SOUserWord user1) { return reinterpret_cast<Tally*>(user1); }

// A call-back of any signature that counts its call; every call-back ends with the two host words.
template <typename Fn>
struct Counting;
template <typename Result, typename... Args>
struct Counting<Result (*)(Args...)> {
  static Result Call(Args... args) {
    constexpr size_t kFirstHostWord = sizeof...(Args) - 2;
    ++TallyOf(std::get<kFirstHostWord>(std::forward_as_tuple(args...)))->otherCalls;
    if constexpr (!std::is_void_v<Result>) return Result{};
  }
};

// The character call-back of the filter's reads and of the floor alike, so that their ratio is
// the filter's own work per character. It adds to one counter, for every call reads what the call
// before it wrote: two adjacent counters become one 16-byte read-add-write, on which each call
// waits longer (2.4 ns a call against 0.9 ns on the development machine), and a floor that slow
// would flatter every ratio set against it.
void CountChar(uint32_t, SOUserWord user1, SOUserWord) { ++TallyOf(user1)->characters; }

uint32_t CountBreak(uint32_t breakCode, uint32_t, SOUserWord user1, SOUserWord) {
  Tally* tally = TallyOf(user1);
  ++tally->otherCalls;
  const bool stop = breakCode == BreakParagraph || breakCode == BreakRowEnd;
  return tally->stepwise && stop ? BreakAnswerStop : 0;
}

template <typename Fn>
SORoutine Slot(Fn routine) {
  return reinterpret_cast<SORoutine>(routine);
}

template <typename Fn>
SORoutine CountingSlot() {
  return Slot<Fn>(&Counting<Fn>::Call);
}

struct Registration {
  SOCallbackId id;
  SORoutine routine;
};

// Every call-back that the filter makes.
const Registration kRegistrations[] = {
    {SOIdPutChar, Slot<SOPutCharFn>(&CountChar)},
    {SOIdPutSpecialChar, CountingSlot<SOPutSpecialCharFn>()},
    {SOIdSetFontSize, CountingSlot<SOSetFontSizeFn>()},
    {SOIdPutBreak, Slot<SOPutBreakFn>(&CountBreak)},
    {SOIdStartSection, CountingSlot<SOStartSectionFn>()},
    {SOIdReportError, CountingSlot<SOReportErrorFn>()},
    {SOIdSetFontIndex, CountingSlot<SOSetFontIndexFn>()},
    {SOIdSetFontByName, CountingSlot<SOSetFontByNameFn>()},
    {SOIdBeginFontTable, CountingSlot<SOBeginFontTableFn>()},
    {SOIdEndFontTable, CountingSlot<SOEndFontTableFn>()},
    {SOIdBeginTable, CountingSlot<SOBeginTableFn>()},
    {SOIdEndTable, CountingSlot<SOEndTableFn>()},
    {SOIdPutTableRow, CountingSlot<SOPutTableRowFn>()},
    {SOIdPutGraphic, CountingSlot<SOPutGraphicFn>()},
    {SOIdBeginTag, CountingSlot<SOBeginTagFn>()},
    {SOIdEndTag, CountingSlot<SOEndTagFn>()},
    {SOIdRegisterString, CountingSlot<SORegisterStringFn>()},
    {SOIdUseFormat, CountingSlot<SOUseFormatFn>()},
    {SOIdPutValue, CountingSlot<SOPutValueFn>()},
    {SOIdDefineCounter, CountingSlot<SODefineCounterFn>()},
    {SOIdSetPageBorders, CountingSlot<SOSetPageBordersFn>()},
    {SOIdSetGutter, CountingSlot<SOSetGutterFn>()},
    {SOIdPutHdrFtrReference, CountingSlot<SOPutHdrFtrReferenceFn>()},
    {SOIdPutNoteReference, CountingSlot<SOPutNoteReferenceFn>()},
    {SOIdPutHdrFtrFormat, CountingSlot<SOPutHdrFtrFormatFn>()},
    {SOIdSetNoteFormat, CountingSlot<SOSetNoteFormatFn>()},
    {SOIdEndColumns, CountingSlot<SOEndColumnsFn>()},
    {SOIdCloseColumns, CountingSlot<SOCloseColumnsFn>()},
    {SOIdBeginColumns, CountingSlot<SOBeginColumnsFn>()},
    {SOIdPutColumn, CountingSlot<SOPutColumnFn>()},
    {SOIdEndColumnList, CountingSlot<SOEndColumnListFn>()},
    {SOIdSetColumnLine, CountingSlot<SOSetColumnLineFn>()},
    {SOIdSetParaBorders, CountingSlot<SOSetParaBordersFn>()},
    {SOIdSetShading, CountingSlot<SOSetShadingFn>()},
    {SOIdSetTextColor, CountingSlot<SOSetTextColorFn>()},
    {SOIdSetHighlight, CountingSlot<SOSetHighlightFn>()},
    {SOIdSetCharSet, CountingSlot<SOSetCharSetFn>()},
    {SOIdPutTabStop, CountingSlot<SOPutTabStopFn>()},
    {SOIdBeginDescription, CountingSlot<SOBeginDescriptionFn>()},
    {SOIdPutPredefinedString, CountingSlot<SOPutPredefinedStringFn>()},
    {SOIdPutTableCell, CountingSlot<SOPutTableCellFn>()},
    {SOIdSetAttribute, CountingSlot<SOSetAttributeFn>()},
    {SOIdPutFontEntry, CountingSlot<SOPutFontEntryFn>()},
    {SOIdSetPropertyCharSet, CountingSlot<SOSetPropertyCharSetFn>()},
    {SOIdDefineFrame, CountingSlot<SODefineFrameFn>()},
};

constexpr SOUserWord kUnusedHostWord = 0;

struct Document {
  std::string name;  // the file name without its folder and ".doc"
  std::vector<uint8_t> bytes;
};

// What one read of a document cost the filter's heap, and what the host saw.
struct ReadResult {
  Tally tally;
  size_t peakHeapBytes = 0;
  size_t allocations = 0;
  bool opened = false;
};

// One document as a host reads it: instance, open, section start, reads until the end, close.
// Between stepwise reads the host saves the reading state and puts it back.
ReadResult ReadDocument(const FilterModule& module, const Document& document, bool stepwise,
                        std::vector<uint8_t>* savedState) {
  ReadResult result;
  result.tally.stepwise = stepwise;
  FileObject* file = OpenHostMemory(document.bytes.data(), document.bytes.size());
  ResetHeapPeak();
  const size_t heapBefore = HeapLiveBytes();
  const size_t allocationsBefore = HeapAllocations();
  FilterInstance instance{};
  if (file != nullptr && CreateInstance(&module, &instance)) {
    for (const Registration& registration : kRegistrations) {
      module.setSoRtn(static_cast<int16_t>(registration.id), registration.routine, instance.proc);
    }
    module.setUser(reinterpret_cast<SOUserWord>(&result.tally), kUnusedHostWord, instance.proc);
    SOFilterInfo info{.version = 0, .charset = CharsetCp1252, .szFormatName = {}};
    result.opened = module.streamOpen(file, ChooseFileId(file), 0, &info, instance.proc) == VwOpenOk;
    if (result.opened) {
      module.streamSection(file, instance.proc);
      while (module.streamRead(file, instance.proc) == VwReadMore) {
        if (!stepwise) continue;
        module.getData(savedState->data(), instance.proc);
        module.setData(savedState->data(), instance.proc);
      }
      module.streamClose(file, instance.proc);
    }
    DestroyInstance(&instance);
  }
  result.peakHeapBytes = HeapPeakBytes() - heapBefore;
  result.allocations = HeapAllocations() - allocationsBefore;
  if (file != nullptr) CloseHostFile(file);
  return result;
}

void SetThroughput(benchmark::State& state, const Document& document, uint64_t characters) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.bytes.size()));
  state.counters["chars_per_second"] =
      benchmark::Counter(static_cast<double>(characters), benchmark::Counter::kIsIterationInvariantRate);
}

void BenchRead(benchmark::State& state, const FilterModule* module, const Document* document, bool stepwise) {
  std::vector<uint8_t> savedState(stepwise ? VwSaveStateBytes : 0);
  ReadResult last;
  size_t peakHeapBytes = 0;
  for (auto _ : state) {
    last = ReadDocument(*module, *document, stepwise, &savedState);
    peakHeapBytes = std::max(peakHeapBytes, last.peakHeapBytes);
    benchmark::DoNotOptimize(last.tally.characters);
  }
  if (!last.opened) state.SkipWithError("the filter refused the document");
  SetThroughput(state, *document, last.tally.characters);
  state.counters["peak_heap"] = static_cast<double>(peakHeapBytes);
  state.counters["calls"] = static_cast<double>(CallsOf(last.tally));
  state.counters["allocations"] = static_cast<double>(last.allocations);
}

// The least a host pays for the text: one indirect call per character, through a pointer the
// compiler cannot see through, to the very call-back that the filter's reads count characters
// with.
void RunFloor(uint64_t characters) {
  SOPutCharFn volatile putChar = &CountChar;
  Tally tally;
  const SOUserWord user1 = reinterpret_cast<SOUserWord>(&tally);
  for (uint64_t i = 0; i < characters; ++i) putChar(static_cast<uint32_t>(i), user1, kUnusedHostWord);
  benchmark::DoNotOptimize(tally.characters);
}

uint64_t CharactersOf(const FilterModule& module, const Document& document) {
  return ReadDocument(module, document, false, nullptr).tally.characters;
}

void BenchFloor(benchmark::State& state, const FilterModule* module, const Document* document) {
  const uint64_t characters = CharactersOf(*module, *document);
  for (auto _ : state) RunFloor(characters);
  SetThroughput(state, *document, characters);
}

// One whole run of a program with its output thrown away, as a shell would start it. Its cost is
// the processor time the child used, starting and ending included: unlike the time on the clock,
// that does not grow when other work on the machine delays the child. Negative when it failed.
double RunProcess(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  const auto seconds = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double ProcessorSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The floor of a document in this process's processor time, as its benchmark counts it.
double FloorSeconds(uint64_t characters) {
  const double start = ProcessorSeconds();
  RunFloor(characters);
  return ProcessorSeconds() - start;
}

// What a whole run is set against. Each is measured in the same iteration as the run, just after
// it, so that a change in the load of the machine between them does not show in their ratio: on a
// busy machine, two figures taken a minute apart can differ by half.
struct Baselines {
  std::vector<std::string> emptyProgram;  // none when it was not given
  uint64_t floorCharacters = 0;           // 0 when the document itself is not read in this run
};

void BenchProcess(benchmark::State& state, std::vector<std::string> command, Baselines baselines) {
  double runSeconds = 0;
  double emptySeconds = 0;
  double floorSeconds = 0;
  for (auto _ : state) {
    const double seconds = RunProcess(command);
    const double empty = baselines.emptyProgram.empty() ? 0 : RunProcess(baselines.emptyProgram);
    if (seconds < 0 || empty < 0) {
      state.SkipWithError("the program failed");
      break;
    }
    state.SetIterationTime(seconds);
    runSeconds += seconds;
    emptySeconds += empty;
    if (baselines.floorCharacters != 0) floorSeconds += FloorSeconds(baselines.floorCharacters);
  }
  if (emptySeconds > 0) state.counters[kEmptyRunsCounter] = runSeconds / emptySeconds;
  if (floorSeconds > 0) state.counters[kFloorsCounter] = runSeconds / floorSeconds;
}

std::string NameOf(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  if (path.ends_with(".doc")) path.remove_suffix(4);
  return std::string(path);
}

bool LoadDocument(const std::string& path, Document* document) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  document->name = NameOf(path);
  document->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

struct Options {
  std::vector<std::string> documents;
  std::vector<std::string> processDocuments;
  std::string dump;
  std::string empty;
};

std::vector<std::string> SplitPaths(const char* list) {
  std::vector<std::string> paths;
  std::string_view rest = list != nullptr ? list : "";
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    const std::string_view path = rest.substr(0, colon);
    if (!path.empty()) paths.emplace_back(path);
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return paths;
}

bool ParseOptions(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("--dump=")) {
      options->dump = arg.substr(7);
    } else if (arg.starts_with("--empty=")) {
      options->empty = arg.substr(8);
    } else if (arg.starts_with("--process=")) {
      options->processDocuments.emplace_back(arg.substr(10));
    } else if (arg.starts_with("--")) {
      fprintf(stderr, "filter_bench: unknown option '%s'\n", argv[i]);
      return false;
    } else {
      options->documents.emplace_back(arg);
    }
  }
  if (options->documents.empty()) options->documents = SplitPaths(getenv("W97_BENCH_DOCS"));
  return true;
}

// A whole run of the dump tool on each --process document, set against the empty program and, for
// a document that is also read here, against its floor.
void RegisterProcesses(const Options& options, const FilterModule& module, const std::vector<Document>& documents) {
  if (options.dump.empty()) return;
  for (const std::string& path : options.processDocuments) {
    const std::string name = NameOf(path);
    Baselines baselines;
    if (!options.empty.empty()) baselines.emptyProgram = {options.empty};
    for (const Document& document : documents) {
      if (document.name == name) baselines.floorCharacters = CharactersOf(module, document);
    }
    benchmark::RegisterBenchmark(ProcessBenchName(name).c_str(), BenchProcess,
                                 std::vector<std::string>{options.dump, path}, baselines)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Options options;
  if (!ParseOptions(argc, argv, &options)) return 2;

  FilterModule module{};
  BindFilter(&VwGetRtns, &module);
  std::vector<Document> documents(options.documents.size());
  for (size_t i = 0; i < documents.size(); ++i) {
    if (!LoadDocument(options.documents[i], &documents[i])) {
      fprintf(stderr, "filter_bench: cannot read '%s'\n", options.documents[i].c_str());
      return 1;
    }
  }
  if (documents.empty()) printf("filter_bench: no documents given; only whole runs are timed\n");
  for (const Document& document : documents) {
    benchmark::RegisterBenchmark(ReadBenchName(document.name).c_str(), BenchRead, &module, &document, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(StepwiseBenchName(document.name).c_str(), BenchRead, &module, &document, true)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(FloorBenchName(document.name).c_str(), BenchFloor, &module, &document)
        ->Unit(benchmark::kMillisecond);
  }
  RegisterProcesses(options, module, documents);

  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  PrintSummary(reporter, stdout);
  return 0;
}
