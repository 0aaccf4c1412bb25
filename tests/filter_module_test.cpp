// The stand-in host's binding: loading the module by path, and the texts it prints for a refusal.
#include <gtest/gtest.h>

#include <string>

#include "host/filter_module.h"
#include "w97filter/routines.h"

namespace {

// Runs one module through its whole life in order: load, create an instance, destroy it, unload.
// The two ASSERTs end the test early, because the steps after them need what the failed call
// should have supplied.
TEST(FilterModule, LoadsTheModuleAndBindsEveryRoutine) {
  FilterModule module{};
  std::string error;
  ASSERT_TRUE(LoadFilterModule(W97_MODULE_PATH, &module, &error)) << error;
  EXPECT_NE(module.library, nullptr);
  // The casts let routines of different signatures share one array. The list is kept by hand, so a
  // routine added to FilterModule is checked only once it is entered here too.
  const void* routines[] = {
      reinterpret_cast<const void*>(module.streamOpen),  reinterpret_cast<const void*>(module.streamSection),
      reinterpret_cast<const void*>(module.streamRead),  reinterpret_cast<const void*>(module.streamTell),
      reinterpret_cast<const void*>(module.streamSeek),  reinterpret_cast<const void*>(module.getInfo),
      reinterpret_cast<const void*>(module.getData),     reinterpret_cast<const void*>(module.setData),
      reinterpret_cast<const void*>(module.localUp),     reinterpret_cast<const void*>(module.localDown),
      reinterpret_cast<const void*>(module.allocProc),   reinterpret_cast<const void*>(module.freeProc),
      reinterpret_cast<const void*>(module.setUser),     reinterpret_cast<const void*>(module.setSoRtn),
      reinterpret_cast<const void*>(module.streamClose),
  };
  for (size_t i = 0; i < std::size(routines); ++i) EXPECT_NE(routines[i], nullptr) << "routine " << i;

  FilterInstance instance{};
  ASSERT_TRUE(CreateInstance(&module, &instance));
  EXPECT_NE(instance.proc, nullptr);
  DestroyInstance(&instance);
  EXPECT_EQ(instance.proc, nullptr);
  UnloadFilterModule(&module);
  // Unloading must clear the routine pointers as well as the handle, since they would point into a
  // library no longer held; streamOpen stands for them all.
  EXPECT_EQ(module.library, nullptr);
  EXPECT_EQ(module.streamOpen, nullptr);
}

TEST(FilterModule, ReportsWhyAModuleCannotBeLoaded) {
  FilterModule module{};
  std::string error;
  EXPECT_FALSE(LoadFilterModule("no-such-directory/no-such-filter.so", &module, &error));
  // Only the file name is looked for, which leaves the rest of the message free to change.
  EXPECT_NE(error.find("no-such-filter.so"), std::string::npos) << error;
  EXPECT_EQ(module.library, nullptr);
}

// The bare negative numbers expect the same text as VwOpenNotWord.
TEST(FilterModule, NamesEveryRefusalOfStreamOpen) {
  const struct {
    int32_t result;
    const char* text;
  } cases[] = {
      {VwOpenNotWord, "not a readable Word document"},
      {VwOpenEncrypted, "encrypted document"},
      {VwOpenOutOfMemory, "out of memory"},
      {VwOpenTooOld, "format older than Word 97"},
      {-1, "not a readable Word document"},
      {-3, "not a readable Word document"},
      {-100, "not a readable Word document"},
  };
  // STREQ compares characters, not addresses; the printed code tells apart cases that share a
  // text.
  for (const auto& c : cases) EXPECT_STREQ(RefusalText(c.result), c.text) << c.result;
}

}  // namespace
