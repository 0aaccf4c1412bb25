// A host over the real loadable module, for tests that go in through the routine table: it loads
// the module, in the build that keeps the site of each damage report, as a host does, binds one instance with a
// recording host attached, opens documents held in memory through the stand-in host's file objects, and closes
// everything again, checking that the filter closed every object it opened and never closed the host's own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/filter_module.h"
#include "support/recording_host.h"
#include "w97filter/file_object.h"
#include "w97filter/records.h"

// What the host does differently from its defaults.
struct HostOptions {
  // The host file id passed to VwStreamOpen; kChosenFileId: the stand-in host's choice for the
  // bytes (ChooseFileId).
  int16_t fileId = kChosenFileId;
  // The character set the host puts into SOFilterInfo before the open.
  uint32_t hostCharset = CharsetCp1252;
  // Opens on the host's own file object that the host refuses (name empty for a byte range).
  std::function<bool(uint32_t openType, std::string_view name)> refuseOpen = {};
  // The host's answer to SOPutBreak(code); none: 0 to every break.
  std::function<uint32_t(uint32_t code)> answerBreak = {};
  // Read notes where each read call returned, as an event "VwStreamRead" with the call's result.
  bool markReadCalls = false;
  // After each read call that stops, the host saves the state, reads one call ahead, and
  // restores the saved state before it reads on. What the call read ahead delivered is dropped,
  // so that the recorder holds what a host that never looked ahead would have received.
  bool rereadAfterRestore = false;
  // Call-backs that the host does not register (ids of SOCallbackId): their slots hold the
  // filter's empty routine from the open on.
  std::vector<int16_t> unregistered = {};

  static constexpr int16_t kChosenFileId = 0;
};

// One open that the filter asked of the host's own file object.
struct HostOpen {
  uint32_t openType;  // FileOpenType
  std::string name;   // the stream or storage name; empty for a byte range
  bool granted;
};

// One instance of the module, from its binding to its release.
class HostedFilter {
 public:
  HostedFilter();
  ~HostedFilter();
  HostedFilter(const HostedFilter&) = delete;
  HostedFilter& operator=(const HostedFilter&) = delete;

  // False when the module could not be loaded or the instance not made (the test has failed).
  bool ready() const { return instance_.proc != nullptr; }

  // VwStreamOpen on a document held in memory; a document still open is closed first.
  int32_t Open(std::vector<uint8_t> bytes, const HostOptions& options = {});
  // VwStreamSection, then VwStreamRead until the document ends (VwReadEnd) or maxCalls calls were
  // made; the results of the read calls, in order.
  std::vector<int32_t> Read(uint32_t maxCalls = kMaxReadCalls);
  static constexpr uint32_t kMaxReadCalls = 10000;
  // VwStreamSection alone, which a host may call more than once; its result.
  int32_t Section();
  // One VwStreamRead; its result.
  int32_t ReadOnce();
  // The saved state as VwGetData copies it out, and VwSetData of a copy taken before.
  std::vector<uint32_t> SaveState();
  void RestoreState(const std::vector<uint32_t>& state);

  // The host is done with the document: VwStreamClose after a successful open, then the checks
  // that nothing is left open below the host's file and that the host's file was never closed.
  void Close();

  // Objects opened below the host's file and not closed yet.
  size_t OpenChildren() const;

  Recorder recorder;
  SOFilterInfo info{};
  // The opens of the current document on the host's own file object, in order.
  std::vector<HostOpen> opens;
  // How often the filter called close on the host's own file object; the host contract is never.
  int hostFileCloses = 0;

  struct SpyFile;

 private:
  void ReadAheadAndRestore();

  FilterModule module_{};
  FilterInstance instance_{};
  std::vector<uint8_t> bytes_;     // kept alive while the host's file reads them
  FileObject* inner_ = nullptr;    // the stand-in host's file over bytes_
  std::unique_ptr<SpyFile> file_;  // what the filter receives: inner_, watched
  int32_t openResult_ = 0;
};

// The result of an open that was closed again, and what the host saw.
struct OpenOutcome {
  int32_t result;
  Recorder recorder;
  SOFilterInfo info;
  std::vector<HostOpen> opens;
};

// Opens the document in a fresh instance and closes it again with every check of Close.
OpenOutcome OpenDocument(const std::vector<uint8_t>& bytes, const HostOptions& options = {});

// A document read through: the results of the open and of each read call, and what the host saw.
struct ReadOutcome {
  int32_t openResult;
  std::vector<int32_t> reads;
  Recorder recorder;
};

// Opens the document in a fresh instance, reads it to its end and closes it with every check of
// Close.
ReadOutcome ReadDocument(const std::vector<uint8_t>& bytes, const HostOptions& options = {});
