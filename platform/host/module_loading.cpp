// Loading the filter as a module. It is kept apart from the binding so that a program with the
// filter linked in, like the dump tool, carries no module loader.
#include "host/filter_module.h"

#include <dlfcn.h>

namespace {

constexpr char kBindingRoutine[] = "VwGetRtns";
constexpr char kUnknownLoadError[] = "the module could not be loaded";

void SetError(std::string* error, const char* text) {
  if (error != nullptr) *error = text != nullptr ? text : kUnknownLoadError;
}

}  // namespace

bool LoadFilterModule(const char* path, FilterModule* module, std::string* error) {
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    SetError(error, dlerror());
    return false;
  }
  void* getRtns = dlsym(library, kBindingRoutine);
  if (getRtns == nullptr) {
    SetError(error, dlerror());
    dlclose(library);
    return false;
  }
  BindFilter(reinterpret_cast<VwGetRtnsFn>(getRtns), module);
  module->library = library;
  return true;
}

void UnloadFilterModule(FilterModule* module) {
  if (module->library != nullptr) dlclose(module->library);
  *module = FilterModule{};
}
