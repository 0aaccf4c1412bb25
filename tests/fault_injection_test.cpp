// Failures injected one at a time while the module reads a document that has every feature: each
// host read, seek, tell and open in turn, and each allocation of the module in turn. Whatever
// fails, the read ends, every object the filter opened is closed, every block it allocated is
// freed, and text that was lost is never passed off as a complete read: the open fails, the
// text is the whole text, or the host is told with SOReportError. A failed read or seek of a
// document stream is reported as the input of that stream, and nothing else is: an allocation or
// an open that fails is no failed input. Host reads that stop short of the count asked for are no
// failure at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/filter_module.h"
#include "host/host_file.h"
#include "support/allocation_faults.h"
#include "support/doc_builder.h"
#include "support/memory_file.h"
#include "support/recording_host.h"
#include "w97filter/callbacks.h"
#include "w97filter/file_object.h"
#include "w97filter/records.h"
#include "w97filter/routines.h"

namespace {

// The streams of the sample, copied into the in-memory storage. Its one storage ("ObjectPool")
// is empty and left out.
constexpr const char* kSampleStreams[] = {
    "WordDocument",
    "1Table",
    "Data",
    "\001CompObj",
    "\001Ole",
    "\005SummaryInformation",
    "\005DocumentSummaryInformation",
};

// A read of the sample takes a handful of calls; far more means the filter no longer ends.
constexpr uint32_t kMaxReadCalls = 10000;
// No feature of the sample needs this many host calls or allocations of one kind; reaching it
// means the counting went wrong, not that the filter has that many to fail.
constexpr int kMaxFaultIndex = 10000;

constexpr size_t kCopyChunk = 4096;

std::vector<uint8_t> FileBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The whole of one stream of a host file, read through the host's own open and read.
std::vector<uint8_t> StreamBytes(FileObject* storage, const char* name) {
  FileNameSpec spec{};
  spec.parent = storage;
  strncpy(spec.name, name, FileNameCapacity - 1);
  FileObject* stream = nullptr;
  std::vector<uint8_t> bytes;
  if (storage->open(&stream, OpenStream, &spec, FileOpenLastArgument) != 0) {
    ADD_FAILURE() << "the sample has no stream " << name;
    return bytes;
  }
  uint8_t chunk[kCopyChunk];
  uint32_t got = 0;
  while (stream->read(stream, chunk, sizeof chunk, &got) == 0 && got != 0)
    bytes.insert(bytes.end(), chunk, chunk + got);
  stream->close(stream);
  return bytes;
}

// The streams a document may lack. A host's refusal to open one cannot be told from its absence,
// so a failed open of one of them reads as the document without it.
constexpr const char* kOptionalStreams[] = {"Data", "\005SummaryInformation", "\005DocumentSummaryInformation"};

// The sample as a fresh in-memory storage, whose armed faults count from its first call; without
// the stream leftOut, when one is named.
FileObject* SampleInMemory(const std::string& leftOut = "") {
  std::string error;
  FileObject* sample = OpenHostFile(W97_SAMPLE_PATH, &error);
  EXPECT_NE(sample, nullptr) << error;
  FileObject* storage = NewMemoryFile(FileBytes(W97_SAMPLE_PATH));
  if (sample == nullptr) return storage;
  for (const char* name : kSampleStreams) {
    if (name != leftOut) AddMemoryChild(storage, name, StreamBytes(sample, name));
  }
  CloseHostFile(sample);
  return storage;
}

// A document made by the builder as a fresh in-memory storage.
FileObject* BuiltInMemory(const Doc& doc) {
  FileObject* storage = NewMemoryFile(doc.build());
  for (const CfbEntry& entry : doc.streams()) {
    if (!entry.path.ends_with('/')) AddMemoryChild(storage, entry.path, entry.data);
  }
  return storage;
}

struct ReadRun {
  bool instanceMade = false;
  int32_t openResult = VwOpenOk;
  int32_t lastRead = VwReadMore;  // VwReadMore after kMaxReadCalls: the read never ended
  bool reportedError = false;
  std::vector<DamageSite> damageSites;  // the site of each damaged-data report, in order
  // The host calls made when the section start returned, and when the close began.
  MemoryFileCalls callsBeforeRead{};
  MemoryFileCalls callsBeforeClose{};
  std::u16string text;
  std::string rendered;  // every call-back, as the recording host renders them
};

// A host's whole life with one document: an instance, the open, the section and reads to the
// end, the close, and the instance released.
ReadRun ReadThrough(const FilterModule& module, FileObject* file) {
  ReadRun run;
  FilterInstance instance{};
  if (!CreateInstance(&module, &instance)) return run;
  run.instanceMade = true;
  Recorder recorder;
  AttachRecorder(instance.proc, &recorder, module.setSoRtn, module.setUser);
  recorder.sink.siteSource = instance.proc;
  SOFilterInfo info{};
  info.charset = CharsetCp1252;
  run.openResult = module.streamOpen(file, FileIdWord97, 0, &info, instance.proc);
  if (run.openResult == VwOpenOk) {
    module.streamSection(file, instance.proc);
    run.callsBeforeRead = CallsOf(file);
    for (uint32_t call = 0; call < kMaxReadCalls && run.lastRead == VwReadMore; ++call) {
      run.lastRead = module.streamRead(file, instance.proc);
    }
    run.callsBeforeClose = CallsOf(file);
    module.streamClose(file, instance.proc);
  }
  DestroyInstance(&instance);
  run.reportedError = !recorder.Of("SOReportError").empty();
  run.damageSites = recorder.damageSites;
  run.text = recorder.Text();
  run.rendered = recorder.Render();
  return run;
}

size_t Reports(const ReadRun& run, DamageSite site) { return std::ranges::count(run.damageSites, site); }

class FaultInjection : public testing::Test {
 protected:
  // The module built to keep the site of each damage report; nothing else sets it apart from the
  // release module.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(LoadFilterModule(W97_SITES_MODULE_PATH, &module, &error)) << error;
    ASSERT_NO_FATAL_FAILURE(wholeText = CleanText());
    for (const char* name : kOptionalStreams) {
      std::u16string text;
      ASSERT_NO_FATAL_FAILURE(text = CleanText(name));
      textsWithout.push_back(text);
    }
  }
  void TearDown() override { UnloadFilterModule(&module); }

  // The text of a read that nothing disturbed, of the sample without the stream leftOut when one
  // is named.
  std::u16string CleanText(const std::string& leftOut = "") {
    FileObject* file = SampleInMemory(leftOut);
    const ReadRun clean = ReadThrough(module, file);
    FreeMemoryFile(file);
    EXPECT_EQ(clean.openResult, VwOpenOk);
    EXPECT_EQ(clean.lastRead, VwReadEnd);
    EXPECT_FALSE(clean.reportedError);
    EXPECT_FALSE(clean.text.empty());
    return clean.text;
  }

  // The checks that hold whatever failed; `what` names the fault in the messages. With
  // fOpenFailed, the text may also be that of the sample without one of its optional streams.
  void ExpectHonest(const ReadRun& run, const std::string& what, bool fOpenFailed = false) const {
    if (!run.instanceMade || run.openResult != VwOpenOk) return;
    EXPECT_NE(run.lastRead, VwReadMore) << what << ": the read never ended";
    const bool whole = run.text == wholeText;
    const bool withoutOptional =
        fOpenFailed && std::find(textsWithout.begin(), textsWithout.end(), run.text) != textsWithout.end();
    EXPECT_TRUE(whole || withoutOptional || run.reportedError) << what << ": text was lost without SOReportError";
  }

  // A fault that is no failed read or seek of a document stream is never reported as one.
  static void ExpectNoInputFailure(const ReadRun& run, const std::string& what) {
    EXPECT_EQ(Reports(run, DamageMainStreamInput), 0u) << what;
    EXPECT_EQ(Reports(run, DamageTableStreamInput), 0u) << what;
  }

  FilterModule module{};
  std::u16string wholeText;
  std::vector<std::u16string> textsWithout;  // of the sample without each optional stream
};

struct HostFault {
  const char* kind;
  int MemoryFileFaults::*failAt;
  int MemoryFileCalls::*calls;
};

constexpr HostFault kHostFaults[] = {
    {"read", &MemoryFileFaults::failReadAt, &MemoryFileCalls::reads},
    {"seek", &MemoryFileFaults::failSeekAt, &MemoryFileCalls::seeks},
    {"tell", &MemoryFileFaults::failTellAt, &MemoryFileCalls::tells},
    {"open", &MemoryFileFaults::failOpenAt, &MemoryFileCalls::opens},
};

TEST_F(FaultInjection, EachHostCallFailingInTurn) {
  for (const HostFault& fault : kHostFaults) {
    bool struck = true;
    for (int n = 0; struck && n < kMaxFaultIndex; ++n) {
      FileObject* file = SampleInMemory();
      FaultsOf(file).*fault.failAt = n;
      const ReadRun run = ReadThrough(module, file);
      struck = CallsOf(file).*fault.calls > n;
      const std::string what = std::string("host ") + fault.kind + " " + std::to_string(n) + " failing";
      ExpectHonest(run, what, fault.failAt == &MemoryFileFaults::failOpenAt);
      if (fault.failAt == &MemoryFileFaults::failOpenAt) ExpectNoInputFailure(run, what);
      EXPECT_EQ(OpenCount(file), 0) << what << ": objects left open";
      FreeMemoryFile(file);
      if (HasFailure()) return;
    }
    EXPECT_FALSE(struck) << fault.kind << ": still failing after " << kMaxFaultIndex << " calls";
  }
}

// A host read may return fewer bytes than asked for before the end of data; only a read of none
// is the end. Reads cut to a formatting page's size, an odd size and a few bytes read as the
// whole.
TEST_F(FaultInjection, HostReadsThatStopShortLoseNothing) {
  FileObject* clean = SampleInMemory();
  const std::string whole = ReadThrough(module, clean).rendered;
  FreeMemoryFile(clean);
  for (const uint32_t maxReadBytes : {511u, 100u, 7u}) {
    FileObject* file = SampleInMemory();
    FaultsOf(file).maxReadBytes = maxReadBytes;
    const ReadRun run = ReadThrough(module, file);
    const std::string what = "reads of at most " + std::to_string(maxReadBytes) + " bytes";
    EXPECT_EQ(run.openResult, VwOpenOk) << what;
    EXPECT_TRUE(run.rendered == whole) << what << ": the call-backs differ from those of whole reads";
    EXPECT_EQ(OpenCount(file), 0) << what << ": objects left open";
    FreeMemoryFile(file);
  }
}

// Documents with every story, each read with one read or seek of one stream failing, in turn: the
// host is told once that the input of that stream failed, and never that the other's did. They
// hold no drawing, as the drawing support library reads the table stream with calls of its own,
// whose failures are its own to handle.
struct StreamInput {
  const char* stream;
  DamageSite site;
  DamageSite otherSite;
};

constexpr StreamInput kStreamInputs[] = {
    {"WordDocument", DamageMainStreamInput, DamageTableStreamInput},
    {"1Table", DamageTableStreamInput, DamageMainStreamInput},
};

TEST_F(FaultInjection, EachFailedInputOfADocumentStreamIsReportedAsThatStreamsInput) {
  const Doc documents[] = {
      Doc().text("One.").paragraph().text("Two.").paragraph(),
      Doc().header(HeaderKind::OddHeader, "Head").text("A").footnote("Note.").annotation("Remark.", "AB").paragraph(),
      Doc().text("A").textBox("In a box.").endnote("End.").text("B").paragraph(),
  };
  for (const Doc& doc : documents) {
    for (const StreamInput& input : kStreamInputs) {
      for (const HostFault& fault : {kHostFaults[0], kHostFaults[1]}) {
        int reported = 0;
        bool struck = true;
        for (int n = 0; struck && n < kMaxFaultIndex; ++n) {
          FileObject* file = BuiltInMemory(doc);
          FaultsOf(file).onlyIn = input.stream;
          FaultsOf(file).*fault.failAt = n;
          const ReadRun run = ReadThrough(module, file);
          struck = CallsOf(file).*fault.calls > n;
          FreeMemoryFile(file);
          // A failure in a refused open or in the close is no input of a reading.
          if (run.openResult != VwOpenOk || run.callsBeforeClose.*fault.calls <= n) continue;
          const std::string what = std::string(input.stream) + " " + fault.kind + " " + std::to_string(n) + " failing";
          EXPECT_EQ(Reports(run, input.site), 1u) << what;
          EXPECT_EQ(Reports(run, input.otherSite), 0u) << what;
          ++reported;
        }
        EXPECT_GT(reported, 1) << input.stream << " " << fault.kind << ": the reading makes several";
      }
    }
  }
}

// The first read of the text, in the first read call, fails: the buffer stays empty, so that the
// pass moves nothing on and the reading ends there, as one that cannot advance.
TEST_F(FaultInjection, AFailedReadOfTheFirstTextIsReportedAsTextLostAndAReadingThatStalled) {
  const Doc doc = Doc().text("One.").paragraph().text("Two.").paragraph();
  FileObject* clean = BuiltInMemory(doc);
  FaultsOf(clean).onlyIn = "WordDocument";
  const ReadRun whole = ReadThrough(module, clean);
  FreeMemoryFile(clean);
  ASSERT_EQ(whole.text, u"One.Two.");

  FileObject* file = BuiltInMemory(doc);
  FaultsOf(file).onlyIn = "WordDocument";
  FaultsOf(file).failReadAt = whole.callsBeforeRead.reads;
  const ReadRun run = ReadThrough(module, file);
  FreeMemoryFile(file);
  EXPECT_EQ(run.lastRead, VwReadEnd);
  EXPECT_EQ(run.text, u"");
  EXPECT_EQ(run.damageSites, (std::vector<DamageSite>{DamageTextShort, DamageStalledReading, DamageMainStreamInput}));
}

TEST_F(FaultInjection, EachAllocationFailingInTurn) {
  if (!AllocationFaultsAvailable()) GTEST_SKIP() << "the sanitizer's runtime owns malloc in this build";
  const void* inModule = reinterpret_cast<const void*>(module.streamOpen);
  bool struck = true;
  int n = 0;
  for (; struck && n < kMaxFaultIndex; ++n) {
    FileObject* file = SampleInMemory();
    ArmAllocationFaults(inModule, n);
    const ReadRun run = ReadThrough(module, file);
    const AllocationTally tally = DisarmAllocationFaults();
    struck = tally.calls > n;
    const std::string what = "allocation " + std::to_string(n) + " failing";
    ExpectHonest(run, what);
    ExpectNoInputFailure(run, what);
    EXPECT_EQ(tally.live, 0) << what << ": blocks not freed";
    EXPECT_EQ(OpenCount(file), 0) << what << ": objects left open";
    FreeMemoryFile(file);
    if (HasFailure()) return;
  }
  EXPECT_FALSE(struck) << "still failing after " << kMaxFaultIndex << " allocations";
  // The interposition really saw the module: the instance block alone is one allocation.
  EXPECT_GT(n, 1);
}

}  // namespace
