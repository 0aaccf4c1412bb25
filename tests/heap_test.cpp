// The filter's heap: an open document is read in at most 128 KiB, whatever it holds. Counted are
// the instance block, the records of the stories, the streams' buffers, the stylesheet's window
// and everything else the module allocates, from the instance's allocation to its release.
#include <gtest/gtest.h>
#include <malloc.h>

#include <string>
#include <vector>

#include "host/filter_module.h"
#include "host/host_file.h"
#include "structure/field_types.h"
#include "support/allocation_faults.h"
#include "support/recording_host.h"
#include "text_fixture.h"
#include "w97filter/records.h"
#include "w97filter/routines.h"

namespace {

constexpr int64_t kHeapBound = 128 * 1024;
// A read of these documents takes a handful of calls; far more means the filter no longer ends.
constexpr uint32_t kMaxReadCalls = 1000;

// The most heap the module held at once over a host's whole life with one document: an instance,
// the open, the section and reads to the end, the close and the instance released. The instance
// block is held throughout: its size is added to the most that the module's other blocks, counted
// from the open to the close, held at once. -1 when the document was not read to its end.
int64_t PeakHeapOf(const FilterModule& module, const std::vector<uint8_t>& bytes) {
  FileObject* file = OpenHostMemory(bytes.data(), bytes.size());
  FilterInstance instance{};
  if (file == nullptr || !CreateInstance(&module, &instance)) {
    ADD_FAILURE() << "no file or no instance";
    if (file != nullptr) CloseHostFile(file);
    return -1;
  }
  const auto cbInstance = static_cast<int64_t>(malloc_usable_size(instance.proc));
  Recorder recorder;
  AttachRecorder(instance.proc, &recorder, module.setSoRtn, module.setUser);
  int32_t lastRead = VwReadMore;
  ArmAllocationFaults(reinterpret_cast<const void*>(module.streamOpen), -1);
  SOFilterInfo info{};
  info.charset = CharsetCp1252;
  if (module.streamOpen(file, ChooseFileId(file), 0, &info, instance.proc) == VwOpenOk) {
    module.streamSection(file, instance.proc);
    for (uint32_t call = 0; call < kMaxReadCalls && lastRead == VwReadMore; ++call) {
      lastRead = module.streamRead(file, instance.proc);
    }
    module.streamClose(file, instance.proc);
  }
  const AllocationTally tally = DisarmAllocationFaults();
  DestroyInstance(&instance);
  CloseHostFile(file);
  EXPECT_EQ(tally.live, 0) << "blocks not freed";
  return lastRead == VwReadEnd ? cbInstance + tally.peakBytes : -1;
}

// Every story that a document can have keeps a record of its own, and each may hold fields:
// the main text, footnotes, endnotes, annotations, headers, and the text boxes of the main text
// and of the headers. A stylesheet of a rich template fills the window it is read through.
TEST(Heap, ADocumentWithEveryStoryAndARichStylesheetIsReadWithinTheBound) {
  if (!AllocationFaultsAvailable()) GTEST_SKIP() << "the sanitizer's runtime owns malloc in this build";
  FilterModule module{};
  std::string error;
  ASSERT_TRUE(LoadFilterModule(W97_MODULE_PATH, &module, &error)) << error;
  constexpr uint16_t kStyles = 120;
  Doc doc;
  for (uint16_t istd = 1; istd < kStyles; ++istd) {
    const std::u16string letter(1, static_cast<char16_t>(u'A' + istd % 26));
    doc.style({.istd = istd, .name = u"A style of the template, number " + letter, .istdBase = 0});
  }
  const char* const kLink = " HYPERLINK \"https://example.org/\" ";
  doc.header(HeaderKind::OddHeader, "Head")
      .headerTextBox("In the head")
      .textBox("In the body")
      .textBoxField(FieldHyperlink, kLink, "a link")
      .text("Body")
      .footnote("A footnote")
      .endnote("An endnote")
      .annotation("A comment", "AB")
      .field(FieldHyperlink, kLink, "another link")
      .paragraph();
  const int64_t peak = PeakHeapOf(module, doc.build());
  EXPECT_GT(peak, 0) << "the document was not read to its end";
  EXPECT_LE(peak, kHeapBound);
  UnloadFilterModule(&module);
}

}  // namespace
