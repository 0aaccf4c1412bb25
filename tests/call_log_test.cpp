// The stand-in host's call log: characters are held back and passed on as runs, and a sink sees
// every call in the order that the filter made it, whether it takes the runs or single calls. The
// calls come from the filter's own wrappers on an instance bound through the routine table.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/host_calls.h"
#include "host/call_log.h"
#include "host/filter_module.h"

namespace {

// Writes what reaches it as one line per delivery: "run ab" for a run of characters, "call SOName"
// for a call, "answer" when a break is asked about. One that does not take runs leaves them to the
// log's default, a call per character.
class LineSink final : public CallSink {
 public:
  explicit LineSink(bool takesRuns) : takesRuns_(takesRuns) {}

  void Take(const HostCall& call) override {
    std::string line = "call " + std::string(call.name);
    if (call.id == SOIdPutChar) line += " " + std::string(1, static_cast<char>(call.args[0]));
    lines.push_back(line);
  }
  void TakeCharacters(std::span<const uint32_t> units) override {
    if (!takesRuns_) {
      CallSink::TakeCharacters(units);
      return;
    }
    std::string line = "run ";
    for (const uint32_t unit : units) line += static_cast<char>(unit);
    lines.push_back(line);
    runSizes.push_back(units.size());
  }
  uint32_t AnswerBreak(uint32_t) override {
    lines.push_back("answer");
    return 0;
  }

  std::vector<std::string> lines;
  std::vector<size_t> runSizes;

 private:
  bool takesRuns_;
};

// An instance whose call-backs go to the sink through a call log.
class LoggedInstance {
 public:
  explicit LoggedInstance(CallSink* sink) : log_(sink) {
    BindFilter(&VwGetRtns, &module_);
    if (!CreateInstance(&module_, &instance_)) ADD_FAILURE() << "no instance";
    AttachCallLog(&log_, instance_.proc, module_.setSoRtn, module_.setUser);
  }
  ~LoggedInstance() { DestroyInstance(&instance_); }
  LoggedInstance(const LoggedInstance&) = delete;
  LoggedInstance& operator=(const LoggedInstance&) = delete;

  W97Proc* proc() const { return instance_.proc; }
  void Flush() { FlushCharacters(&log_); }

 private:
  CallLog log_;
  FilterModule module_{};
  FilterInstance instance_{};
};

void Text(const std::string& text, W97Proc* proc) {
  for (const char c : text) SOPutChar(static_cast<uint8_t>(c), proc);
}

TEST(CallLog, CharactersReachTheSinkBeforeTheCallThatFollowsThem) {
  LineSink sink(true);
  LoggedInstance logged(&sink);
  Text("ab", logged.proc());
  SOSetFontSize(24, logged.proc());
  Text("c", logged.proc());
  SOPutBreak(BreakParagraph, logged.proc());  // the host answers a break knowing the text before it
  Text("de", logged.proc());
  uint32_t stringId = 0;
  const uint16_t name[] = {'D', 0};
  SORegisterString(name, CharsetUnicode, 2, &stringId, logged.proc());
  Text("f", logged.proc());
  EXPECT_EQ(sink.lines.size(), 7u);  // "f" is still held
  logged.Flush();
  logged.Flush();  // nothing is held twice
  EXPECT_EQ(sink.lines, (std::vector<std::string>{"run ab", "call SOSetFontSize", "run c", "answer", "call SOPutBreak",
                                                  "run de", "call SORegisterString", "run f"}));
}

TEST(CallLog, ALongRunArrivesInOrderInPiecesOfTheHeldSize) {
  LineSink sink(true);
  LoggedInstance logged(&sink);
  std::string text;
  for (size_t i = 0; i < kCharacterRunUnits + 3; ++i) text += static_cast<char>('a' + i % 26);
  Text(text, logged.proc());
  logged.Flush();
  EXPECT_EQ(sink.runSizes, (std::vector<size_t>{kCharacterRunUnits, 3}));
  std::string received;
  for (const std::string& line : sink.lines) received += line.substr(4);
  EXPECT_EQ(received, text);
}

TEST(CallLog, ASinkThatTakesNoRunsGetsACallPerCharacter) {
  LineSink sink(false);
  LoggedInstance logged(&sink);
  Text("xy", logged.proc());
  SOBeginTable(logged.proc());
  logged.Flush();
  EXPECT_EQ(sink.lines, (std::vector<std::string>{"call SOPutChar x", "call SOPutChar y", "call SOBeginTable"}));
}

}  // namespace
