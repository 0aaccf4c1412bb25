// The entry routines that a host may call but that have nothing to do for this format: the
// stream position queries, the record read and the special request in the routine table, and the
// two section-data routines exported beside it. Each answers 0 and leaves the instance untouched.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "base/proc.h"
#include "w97filter/routines.h"

namespace {

using SectionDataFn = int32_t (*)(uintptr_t, uintptr_t);

struct Module {
  Module() : library(dlopen(W97_MODULE_PATH, RTLD_NOW | RTLD_LOCAL)) {
    EXPECT_NE(library, nullptr) << dlerror();
    if (library == nullptr) return;
    // The newest interface version, which has the special request in its table.
    reinterpret_cast<VwGetRtnsFn>(dlsym(library, "VwGetRtns"))(table.data(), 29);
  }
  ~Module() {
    if (library != nullptr) dlclose(library);
  }
  template <typename Fn>
  Fn Slot(int slot) const {
    return reinterpret_cast<Fn>(table[slot]);
  }
  template <typename Fn>
  Fn Exported(const char* name) const {
    return reinterpret_cast<Fn>(dlsym(library, name));
  }

  void* library;
  std::array<VwRoutine, VwRoutineTableSlots> table{};
};

TEST(InertRoutines, AnswerZeroAndLeaveTheInstanceAsItWas) {
  const Module module;
  ASSERT_NE(module.library, nullptr);
  W97Proc* proc = module.Slot<VwAllocProcFn>(SlotAllocProc)();
  ASSERT_NE(proc, nullptr);
  // A block of known contents: any write by a routine that should do nothing shows.
  memset(static_cast<void*>(proc), 0x5A, sizeof(W97Proc));
  std::vector<unsigned char> before(sizeof(W97Proc));
  memcpy(before.data(), proc, sizeof(W97Proc));

  const auto tell = module.Slot<VwStreamTellFn>(SlotStreamTell);
  const auto seek = module.Slot<VwStreamSeekFn>(SlotStreamSeek);
  const auto readRecord = module.Slot<VwStreamReadRecordFn>(SlotStreamReadRecord);
  const auto doSpecial = module.Slot<VwDoSpecialFn>(SlotDoSpecial);
  const auto getSectionData = module.Exported<SectionDataFn>("VwGetSectionDataFunc");
  const auto setSectionData = module.Exported<SectionDataFn>("VwSetSectionDataFunc");
  ASSERT_TRUE(tell && seek && readRecord && doSpecial && getSectionData && setSectionData);
  const auto word = reinterpret_cast<uintptr_t>(proc);
  EXPECT_EQ(tell(nullptr, proc), 0);
  EXPECT_EQ(seek(nullptr, proc), 0);
  EXPECT_EQ(readRecord(1, 2, word), 0);
  EXPECT_EQ(doSpecial(1, 2, 3, 4, 5, word), 0);
  EXPECT_EQ(getSectionData(1, word), 0);
  EXPECT_EQ(setSectionData(1, word), 0);
  EXPECT_EQ(memcmp(before.data(), static_cast<const void*>(proc), sizeof(W97Proc)), 0)
      << "the instance block was written";

  module.Slot<VwFreeProcFn>(SlotFreeProc)(proc);
}

}  // namespace
