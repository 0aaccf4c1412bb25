// One open document in the checker's host: the filter bound through its routine table, reading
// bytes held in memory through the stand-in host's file objects, as tools/w97dump does. The host
// answers the breaks by a stop policy, saves and restores the state around every stop as a host
// that parks the document does, and passes every call-back on to the records that listen.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "host/call_log.h"
#include "host/filter_module.h"
#include "w97check/stop_policies.h"

class CallTrace;
class ContentRecorder;
class TagNesting;

// Who hears the call-backs; any may be absent.
struct Listeners {
  ContentRecorder* content = nullptr;
  TagNesting* tags = nullptr;
  CallTrace* trace = nullptr;
};

// What a host keeps to go back to a stop: the filter's saved state, and its own counter of the
// ids it gives out, so that a call read again receives the ids it received the first time.
struct SavedState {
  std::vector<uint32_t> words;
  uint32_t nextHostId;
};

class HostedDocument final : public CallSink {
 public:
  // Opens the document, and when it opens, starts its section. The bytes stay the caller's and
  // must outlive the object.
  HostedDocument(const FilterModule& module, std::span<const uint8_t> bytes, const StopPolicy& policy,
                 Listeners listeners);
  ~HostedDocument();
  HostedDocument(const HostedDocument&) = delete;
  HostedDocument& operator=(const HostedDocument&) = delete;

  // VwStreamOpen's result.
  int32_t openResult() const { return openResult_; }
  bool opened() const;

  // One VwStreamRead, after which every call it made has reached the listeners; its result.
  int32_t ReadCall();
  SavedState Save();
  void Restore(const SavedState& state);

  uint32_t readCalls() const { return cReadCalls_; }
  uint64_t breaks() const { return cBreaks_; }
  bool damageReported() const { return fDamageReported_; }

  void Take(const HostCall& call) override;
  void TakeCharacters(std::span<const uint32_t> units) override;
  uint32_t AnswerBreak(uint32_t breakCode) override;

 private:
  const FilterModule& module_;
  FileObject* file_ = nullptr;
  FilterInstance instance_{};
  CallLog log_;
  BreakAnswers answers_;
  Listeners listeners_;
  int32_t openResult_ = VwOpenNotWord;
  uint32_t cReadCalls_ = 0;
  uint64_t cBreaks_ = 0;
  bool fDamageReported_ = false;
};

// How a reading under a stop policy ended.
struct ReadingEnd {
  bool fEnded;         // the last read call returned VwReadEnd
  uint32_t readCalls;  // in all
  uint32_t stops;      // read calls that returned VwReadMore
};

// Read calls until the document ends or maxReadCalls were made, the state saved and restored
// after every call that stops.
ReadingEnd ReadToEnd(HostedDocument* document, uint32_t maxReadCalls);
