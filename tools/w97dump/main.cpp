// w97dump: the stand-in host's face. It reads Word 97-2003 documents through the filter's
// routine table and prints each one as plain text or, with --events, as the call-backs the filter
// made; it reports each document that the filter refuses or finds damaged.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "dump_document.h"
#include "host/filter_module.h"
#include "w97filter/routines.h"

namespace {

constexpr int kExitRead = 0;
constexpr int kExitFailed = 1;  // a document was refused or damaged, or the output could not be written
constexpr int kExitUsage = 2;

constexpr char kUsage[] =
    "usage: w97dump [--events | --all-text] [--stepwise] FILE...\n"
    "Prints the text of each Word 97-2003 document as its reader sees it: a line per paragraph, a\n"
    "table row as one line with tabs between its cells, notes after the paragraph that refers to\n"
    "them, note marks numbered as the document numbers them.\n"
    "  --all-text  print also the text that the reader does not see: hidden text, deleted\n"
    "              revisions, and the entries that indexes and tables of contents are built from\n"
    "  --events    print every call-back of the filter as one line of JSON instead of the text\n"
    "  --stepwise  stop at every paragraph and row end and after the stylesheet, saving and\n"
    "              restoring the reading state between reads\n"
    "Exit status: 0 when every file was read, 1 when any was refused or damaged, 2 for wrong usage.\n";

struct CommandLine {
  DumpOptions options;
  std::vector<const char*> paths;
  bool help = false;
};

// False for wrong usage, with the complaint already written.
bool ParseCommandLine(int argc, char** argv, CommandLine* line) {
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      line->paths.push_back(argv[i]);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      line->help = true;
    } else if (arg == "--events") {
      line->options.events = true;
    } else if (arg == "--stepwise") {
      line->options.stepwise = true;
    } else if (arg == "--all-text") {
      line->options.allText = true;
    } else {
      fprintf(stderr, "w97dump: unknown option '%s'\n%s", argv[i], kUsage);
      return false;
    }
  }
  // The events are every call-back whatever the text view would leave out.
  if (line->options.events && line->options.allText) {
    fprintf(stderr, "w97dump: --all-text is an option of the text view, not of --events\n%s", kUsage);
    return false;
  }
  if (line->help || !line->paths.empty()) return true;
  fputs(kUsage, stderr);
  return false;
}

// Output to a file or a pipe goes out in blocks of this size rather than in the page-sized blocks
// of the C library's default, so that a long document costs a write per block, not per page. The
// buffer lives as long as the stream, which is flushed at exit.
constexpr size_t kOutputBlockBytes = 1 << 16;
char outputBuffer[kOutputBlockBytes];

// A terminal keeps its line buffering, so that a person sees each line as it is printed.
void ChooseOutputBuffering() {
  if (isatty(STDOUT_FILENO) == 0) setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
}

// Everything printed so far goes out; 0 when it did, else the reason it did not.
int FlushOutput() {
  errno = 0;
  if (fflush(stdout) == 0 && !ferror(stdout)) return 0;
  return errno != 0 ? errno : EIO;
}

// A failed write is an error like a damaged document: what was asked for did not arrive.
void ReportWriteError(int error) { fprintf(stderr, "w97dump: cannot write the output: %s\n", strerror(error)); }

}  // namespace

int main(int argc, char** argv) {
  ChooseOutputBuffering();
  CommandLine line;
  if (!ParseCommandLine(argc, argv, &line)) return kExitUsage;
  if (line.help) {
    fputs(kUsage, stdout);
    const int error = FlushOutput();
    if (error != 0) ReportWriteError(error);
    return error == 0 ? kExitRead : kExitFailed;
  }
  FilterModule module{};
  BindFilter(&VwGetRtns, &module);
  bool allRead = true;
  for (const char* path : line.paths) {
    const DumpResult result = DumpDocument(module, path, line.options, stdout);
    // What was printed goes out before what is said of it, so that a terminal shows them in order.
    const int error = FlushOutput();
    if (result.outcome != DumpOutcome::kRead) {
      fprintf(stderr, "w97dump: %s: %s\n", path, result.reason.c_str());
      allRead = false;
    }
    if (error != 0) {
      ReportWriteError(error);
      return kExitFailed;
    }
  }
  return allRead ? kExitRead : kExitFailed;
}
