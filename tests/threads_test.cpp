// Separate instances of the module on separate threads share nothing: four threads, each with
// its own instance, read different documents at the same time, several times over, and each
// receives exactly what a read on its own delivers.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "host/filter_module.h"
#include "host/host_file.h"
#include "support/doc_builder.h"
#include "support/recording_host.h"
#include "w97filter/callbacks.h"
#include "w97filter/records.h"
#include "w97filter/routines.h"

namespace {

constexpr size_t kThreads = 4;
constexpr int kRoundsPerThread = 3;
constexpr uint32_t kMaxReadCalls = 10000;
// A word of each document below, so that a read that delivers nothing cannot pass.
constexpr const char* kWordOf[kThreads] = {"Harbour report", "a footnote", "Running head", "After the table"};

std::vector<uint8_t> SampleBytes() {
  std::ifstream in(W97_SAMPLE_PATH, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Documents that exercise different parts of the filter: the sample with every feature, notes
// and a comment, a header with fields, and a table.
std::array<std::vector<uint8_t>, kThreads> Documents() {
  return {
      SampleBytes(),
      Doc()
          .text("See ")
          .footnote("a footnote")
          .text(" and ")
          .endnote("an endnote")
          .paragraph()
          .text("Noted")
          .annotation("a comment", "AB")
          .paragraph()
          .build(),
      Doc()
          .header(HeaderKind::OddHeader, "Running head")
          .text("Before ")
          .field(33, " PAGE ", "1")
          .text(" after")
          .paragraph()
          .build(),
      Doc().cell("north").cell("south").rowEnd({}).text("After the table").paragraph().build(),
  };
}

// One host thread's read of a document through its own instance of the module, which the host
// loaded once for all its threads; what the recorder received.
std::string ReadAlone(const FilterModule& module, const std::vector<uint8_t>& bytes) {
  FilterInstance instance{};
  if (!CreateInstance(&module, &instance)) return "no instance";
  Recorder recorder;
  AttachRecorder(instance.proc, &recorder, module.setSoRtn, module.setUser);
  FileObject* file = OpenHostMemory(bytes.data(), bytes.size());
  SOFilterInfo info{};
  info.charset = CharsetCp1252;
  if (module.streamOpen(file, ChooseFileId(file), 0, &info, instance.proc) == VwOpenOk) {
    module.streamSection(file, instance.proc);
    int32_t result = VwReadMore;
    for (uint32_t call = 0; call < kMaxReadCalls && result == VwReadMore; ++call) {
      result = module.streamRead(file, instance.proc);
    }
    module.streamClose(file, instance.proc);
  }
  const size_t leftOpen = OpenChildCount(file);
  CloseHostFile(file);
  DestroyInstance(&instance);
  return recorder.Render() + (leftOpen != 0 ? "\nobjects left open" : "");
}

TEST(Threads, SeparateInstancesReadAtOnceAsTheyReadAlone) {
  FilterModule module{};
  std::string error;
  ASSERT_TRUE(LoadFilterModule(W97_MODULE_PATH, &module, &error)) << error;
  const auto documents = Documents();
  std::array<std::string, kThreads> alone;
  for (size_t i = 0; i < kThreads; ++i) {
    alone[i] = ReadAlone(module, documents[i]);
    EXPECT_NE(alone[i].find(kWordOf[i]), std::string::npos) << "document " << i << " was not read:\n" << alone[i];
  }

  // Each thread starts on its own document and moves on to its neighbour's every round, so that
  // the same document is also read by two threads at once.
  std::array<std::vector<std::string>, kThreads> received;
  std::vector<std::thread> threads;
  for (size_t t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRoundsPerThread; ++round) {
        received[t].push_back(ReadAlone(module, documents[(t + round) % kThreads]));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  UnloadFilterModule(&module);

  for (size_t t = 0; t < kThreads; ++t) {
    for (int round = 0; round < kRoundsPerThread; ++round) {
      EXPECT_EQ(received[t][round], alone[(t + round) % kThreads]) << "thread " << t << ", round " << round;
    }
  }
}

}  // namespace
