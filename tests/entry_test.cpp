// The routine table, instance blocks, identity queries and call-back registration, seen as a host
// sees them: through the module's exported binding routine.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "host/filter_module.h"
#include "w97filter/routines.h"

namespace {

// The library handle is never closed, so the routine pointers taken from it stay valid until the
// process ends. Later calls get the same loaded module back from dlopen. A failed load is reported
// with dlerror through EXPECT, since an ASSERT cannot be used in a function that returns a value.
VwGetRtnsFn ModuleGetRtns() {
  void* library = dlopen(W97_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
  EXPECT_NE(library, nullptr) << dlerror();
  return reinterpret_cast<VwGetRtnsFn>(dlsym(library, "VwGetRtns"));
}

// A routine-table slot value that no filter writes.
VwRoutine HostMarker(int slot) { return reinterpret_cast<VwRoutine>(static_cast<uintptr_t>(0x1000 + slot)); }

// Every slot holds its own marker before the binding call, so a slot that still holds it
// afterwards was not written. The version is passed on whole, high bits included.
std::array<VwRoutine, VwRoutineTableSlots> TableFor(uint32_t version) {
  std::array<VwRoutine, VwRoutineTableSlots> table{};
  for (int slot = 0; slot < VwRoutineTableSlots; ++slot) table[slot] = HostMarker(slot);
  ModuleGetRtns()(table.data(), version);
  return table;
}

// Null and HostValue differ: the first means the filter stored a null pointer, the second that it
// left the slot as the host had it.
enum class SlotIs { Routine, Null, HostValue };

SlotIs Classify(const std::array<VwRoutine, VwRoutineTableSlots>& table, int slot) {
  if (table[slot] == HostMarker(slot)) return SlotIs::HostValue;
  return table[slot] == nullptr ? SlotIs::Null : SlotIs::Routine;
}

TEST(RoutineTable, InterfaceVersionDecidesTheSlotsWritten) {
  struct Case {
    uint32_t version;
    SlotIs slot18;
    SlotIs slots19To21;
    SlotIs slots22To31;
  };
  // Each step adds to the one before: 19 fills slot 18, 22 also nulls slots 19 to 21, and 29 also
  // nulls 22 to 31. 0x00070000 | 29 is 0x0007001D, whose low half is 29 again, so it must give the
  // same row.
  const Case cases[] = {
      {18, SlotIs::HostValue, SlotIs::HostValue, SlotIs::HostValue},
      {19, SlotIs::Routine, SlotIs::HostValue, SlotIs::HostValue},
      {22, SlotIs::Routine, SlotIs::Null, SlotIs::HostValue},
      {29, SlotIs::Routine, SlotIs::Null, SlotIs::Null},
      {0x00070000 | 29, SlotIs::Routine, SlotIs::Null, SlotIs::Null},  // only the low 16 bits count
      {0x00070000 | 18, SlotIs::HostValue, SlotIs::HostValue, SlotIs::HostValue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    const auto table = TableFor(c.version);
    for (int slot = 0; slot <= SlotStreamClose; ++slot) EXPECT_EQ(Classify(table, slot), SlotIs::Routine) << slot;
    EXPECT_EQ(Classify(table, 15), SlotIs::Null);
    EXPECT_EQ(Classify(table, 16), SlotIs::Null);
    EXPECT_EQ(Classify(table, SlotStreamReadRecord), SlotIs::Routine);
    EXPECT_EQ(Classify(table, SlotDoSpecial), c.slot18);
    for (int slot = 19; slot <= 21; ++slot) EXPECT_EQ(Classify(table, slot), c.slots19To21) << slot;
    for (int slot = 22; slot <= 31; ++slot) EXPECT_EQ(Classify(table, slot), c.slots22To31) << slot;
  }
}

// Binds the routine table anew for each test. The fixture owns no instance: a test that creates
// one must also release it.
class Module : public ::testing::Test {
 protected:
  void SetUp() override { BindFilter(ModuleGetRtns(), &module_); }
  FilterModule module_{};
};

TEST_F(Module, InfoQueriesAnswerTheFiltersIdentity) {
  struct Case {
    uint16_t id;
    std::vector<uint8_t> expected;
  };
  // Expected answers are spelled out low byte first: 28004 is 0x6D64, so the bytes are 64 6D.
  auto u16 = [](uint16_t v) { return std::vector<uint8_t>{uint8_t(v), uint8_t(v >> 8)}; };
  auto u32 = [](uint32_t v) {
    return std::vector<uint8_t>{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  };
  // The extra byte is the terminating zero, which the filter has to write too.
  auto text = [](const char* s) { return std::vector<uint8_t>(s, s + strlen(s) + 1); };
  // Id 7 answers with four 16-bit values back to back, eight bytes in all, in this order.
  std::vector<uint8_t> fileIds;
  for (uint16_t id : {uint16_t{1126}, uint16_t{1146}, uint16_t{1185}, uint16_t{1186}}) {
    const auto bytes = u16(id);
    fileIds.insert(fileIds.end(), bytes.begin(), bytes.end());
  }
  const Case cases[] = {
      {1, u16(28004)},
      {3, u16(1604)},
      {4, u16(400)},
      {5, u16(440)},
      {6, u16(4)},
      {7, fileIds},
      {8, text("Mar 11 2004")},
      {9, text("07:12:40")},
      {10, u16(28004)},
      {11, u16(0)},
      {12, u32(0x12345678)},
      {13, u32(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    std::array<uint8_t, 64> buffer;
    // The fill makes an overrun visible: the byte just after the expected answer must still be
    // 0xEE. The longest answer here, the date with its terminator, takes 12 of the 64 bytes.
    buffer.fill(0xEE);
    EXPECT_EQ(module_.getInfo(buffer.data(), c.id, 0), 1);
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + c.expected.size()), c.expected);
    EXPECT_EQ(buffer[c.expected.size()], 0xEE) << "wrote past its answer";
  }
}

// 0 and 14 lie just outside the answered range 1 to 13. Id 2 is absent from the table above
// because its answer depends on the pointer size; RoutinesOffset reads it instead.
TEST_F(Module, UnknownInfoIdsAnswerZeroAndWriteNothing) {
  for (uint16_t id : {uint16_t{0}, uint16_t{14}, uint16_t{0xFFFF}}) {
    std::array<uint8_t, 8> buffer;
    buffer.fill(0xEE);
    EXPECT_EQ(module_.getInfo(buffer.data(), id, 0), 0);
    for (uint8_t b : buffer) EXPECT_EQ(b, 0xEE);
  }
}

// A host reads the call-back slots at the offset that info id 2 reports; in a 32-bit build it is
// the fixed offset that drawing support filters are built against.
size_t RoutinesOffset(const FilterModule& module) {
  uint16_t offset = 0;
  module.getInfo(&offset, InfoRoutinesOffset, 0);
  if (sizeof(void*) == 4) {
    EXPECT_EQ(offset, 32532);
  }
  return offset;
}

// Reads a slot straight from the instance block, counting slots from zero. Copying the bytes out
// avoids forming a typed pointer into the block.
SORoutine SlotAt(W97Proc* proc, size_t routinesOffset, int slot) {
  SORoutine routine;
  memcpy(&routine, reinterpret_cast<const uint8_t*>(proc) + routinesOffset + slot * sizeof(SORoutine), sizeof routine);
  return routine;
}

// Only the addresses of these two are used, as recognisable values to register.
void HostRoutineA() {}
void HostRoutineB() {}

TEST_F(Module, CallBacksLandInTheirFixedSlots) {
  FilterInstance instance{};
  ASSERT_TRUE(CreateInstance(&module_, &instance));
  const size_t offset = RoutinesOffset(module_);
  // In a new instance all slots hold the same routine, so slot 0 can stand for the dummy in the
  // checks below.
  const SORoutine dummy = SlotAt(instance.proc, offset, 0);
  for (int slot = 1; slot < SOCallbackCount; ++slot) EXPECT_EQ(SlotAt(instance.proc, offset, slot), dummy);

  // Slots do not simply follow ids: 1 and 30 go to id minus one, but 113 takes slot 30, and 31
  // lands in 35.
  const struct {
    int16_t id;
    int slot;
  } cases[] = {{1, 0},   {30, 29},  {113, 30}, {109, 31},  {31, 35},  {104, 40},
               {36, 41}, {114, 81}, {76, 82},  {105, 110}, {118, 117}};
  for (const auto& c : cases) {
    module_.setSoRtn(c.id, reinterpret_cast<SORoutine>(&HostRoutineA), instance.proc);
    EXPECT_EQ(SlotAt(instance.proc, offset, c.slot), reinterpret_cast<SORoutine>(&HostRoutineA)) << c.id;
  }
  // A real routine goes in first, so that the null registration has something to replace; id 5
  // belongs to slot 4.
  module_.setSoRtn(5, reinterpret_cast<SORoutine>(&HostRoutineB), instance.proc);
  module_.setSoRtn(5, nullptr, instance.proc);
  EXPECT_EQ(SlotAt(instance.proc, offset, 4), dummy) << "a null routine puts the dummy back";

  // Snapshot of all call-back slots, taken after the registrations above. Ids outside the known
  // range, negative ones included, must leave every byte as it is.
  std::vector<uint8_t> before(SOCallbackCount * sizeof(SORoutine));
  memcpy(before.data(), reinterpret_cast<const uint8_t*>(instance.proc) + offset, before.size());
  for (int16_t id : {int16_t{0}, int16_t{-1}, int16_t{119}, int16_t{0x7FFF}}) {
    module_.setSoRtn(id, reinterpret_cast<SORoutine>(&HostRoutineB), instance.proc);
  }
  EXPECT_EQ(memcmp(before.data(), reinterpret_cast<const uint8_t*>(instance.proc) + offset, before.size()), 0);
  DestroyInstance(&instance);
}

TEST_F(Module, SavedStateRoundTripsWithoutTouchingTheRest) {
  FilterInstance instance{};
  ASSERT_TRUE(CreateInstance(&module_, &instance));
  const size_t offset = RoutinesOffset(module_);
  module_.setUser(0x1111, 0x2222, instance.proc);
  auto* block = reinterpret_cast<uint8_t*>(instance.proc);
  std::vector<uint8_t> image(VwSaveStateBytes);
  // The product is cut to a byte, so index 37 gives 259 - 256 = 3. Neighbouring bytes differ,
  // which exposes a copy that is shifted or cut short.
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7);
  // Covers everything from the end of the saved state through the last call-back slot. It is taken
  // after setUser, so what that call stored is part of the comparison.
  std::vector<uint8_t> after(block + VwSaveStateBytes, block + offset + SOCallbackCount * sizeof(SORoutine));

  // The saved state is the first VwSaveStateBytes of the block, copied in verbatim. The pattern is
  // still there when DestroyInstance runs, so teardown has to cope with arbitrary saved state.
  module_.setData(image.data(), instance.proc);
  EXPECT_EQ(memcmp(block, image.data(), image.size()), 0);
  EXPECT_EQ(memcmp(block + VwSaveStateBytes, after.data(), after.size()), 0) << "restore wrote past the saved state";

  // The spare bytes at the end show whether getData writes more than the saved state.
  std::vector<uint8_t> copy(VwSaveStateBytes + 4, 0xEE);
  module_.getData(copy.data(), instance.proc);
  EXPECT_EQ(memcmp(copy.data(), image.data(), image.size()), 0);
  EXPECT_EQ(copy[VwSaveStateBytes], 0xEE);
  DestroyInstance(&instance);
}

// Passes by returning: there is no result to check.
TEST_F(Module, FreeingANullInstanceDoesNothing) { module_.freeProc(nullptr); }

// The handles are arbitrary numbers, so they may only be stored, not followed. A block straight
// from allocProc is enough here; it is paired with freeProc rather than DestroyInstance.
TEST_F(Module, LocalUpAndDownWriteTheHandleWhereTheHostSays) {
  W97Proc* proc = module_.allocProc();
  ASSERT_NE(proc, nullptr);
  uintptr_t destination = 0;
  module_.localUp(0xABCD, &destination, proc);
  EXPECT_EQ(destination, 0xABCDu);
  destination = 0;
  module_.localDown(0x1234, &destination, proc);
  EXPECT_EQ(destination, 0x1234u);
  module_.freeProc(proc);
}

}  // namespace
