// w97dump: the stand-in host's face. It reads Word 97-2003 documents through the filter's
// routine table and reports each one that the filter refuses.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "frame/host/records.h"
#include "frame/host/routines.h"
#include "host/filter_module.h"
#include "host/host_file.h"

namespace {

constexpr int kExitRead = 0;
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;

constexpr char kUsage[] =
    "usage: w97dump FILE...\n"
    "Reads each Word 97-2003 document through the filter.\n"
    "Exit status: 0 when every file was read, 1 when any was refused or damaged, 2 for wrong usage.\n";

void Refuse(const char* path, const char* reason) { fprintf(stderr, "w97dump: %s: %s\n", path, reason); }

// Opens, reads and closes one document; false when it was refused.
bool DumpFile(const FilterModule& module, const char* path) {
  std::string error;
  FileObject* file = OpenHostFile(path, &error);
  if (file == nullptr) {
    Refuse(path, error.c_str());
    return false;
  }
  FilterInstance instance{};
  if (!CreateInstance(&module, &instance)) {
    CloseHostFile(file);
    Refuse(path, RefusalText(VwOpenOutOfMemory));
    return false;
  }
  SOFilterInfo info{};
  const int32_t opened = module.streamOpen(file, ChooseFileId(file), 0, &info, instance.proc);
  if (opened == VwOpenOk) {
    module.streamSection(file, instance.proc);
    while (module.streamRead(file, instance.proc) == VwReadMore) {
    }
    module.streamClose(file, instance.proc);
  } else {
    Refuse(path, RefusalText(opened));
  }
  DestroyInstance(&instance);
  CloseHostFile(file);
  return opened == VwOpenOk;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<const char*> paths;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      fputs(kUsage, stdout);
      return kExitRead;
    }
    if (arg.size() > 1 && arg[0] == '-') {
      fprintf(stderr, "w97dump: unknown option '%s'\n%s", argv[i], kUsage);
      return kExitUsage;
    }
    paths.push_back(argv[i]);
  }
  if (paths.empty()) {
    fputs(kUsage, stderr);
    return kExitUsage;
  }
  FilterModule module{};
  BindFilter(&VwGetRtns, &module);
  bool allRead = true;
  for (const char* path : paths) allRead = DumpFile(module, path) && allRead;
  return allRead ? kExitRead : kExitRefused;
}
