// Reading one document for the dump tool: the host's side of the read loop, the stepwise stops
// with the state saved and restored between reads, and what is to be said of a refusal or damage.
#pragma once

#include <cstdio>
#include <string>

#include "host/filter_module.h"

struct DumpOptions {
  bool events = false;    // the events view instead of the text view
  bool stepwise = false;  // stop at every paragraph and row end and after the stylesheet
  bool allText = false;   // the text view prints also the text that the reader does not see
};

enum class DumpOutcome {
  kRead,
  kRefused,  // nothing was printed
  kDamaged,  // the filter reported an error; what it delivered was printed all the same
};

struct DumpResult {
  DumpOutcome outcome;
  std::string reason;  // what the tool says of a refused or damaged document
};

// Reads the document at path through the filter and prints it to out.
DumpResult DumpDocument(const FilterModule& module, const char* path, const DumpOptions& options, FILE* out);
