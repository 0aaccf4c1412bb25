// The call-backs as the host receives them: the character-set switches around a single document
// character, and the one call-back result that decides whether the filter stops.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/host_calls.h"
#include "support/doc_builder.h"
#include "support/module_host.h"
#include "support/recording_host.h"

namespace {

// Characters on both sides of each boundary are tried: 0x1F, 0x80 and 0x9F get a switch before
// them and one back after, while 0x20, 0x7F and 0xA0 go out alone. Of 0xF041 only the low byte is
// sent, so it arrives as 0x41, an "A"; a zero character sends nothing at all.
TEST(PutChar, SwitchesTheCharacterSetForControlC1AndSymbolCharactersAndBack) {
  const struct {
    uint16_t ch;
    const char* expected;
  } cases[] = {
      {0x0000, ""},
      {0x0001, "SOSetCharSet(0x30100)\nSOPutChar \"\\u0001\"\nSOSetCharSet(0x14B00000)\n"},
      {0x0009, "SOSetCharSet(0x30100)\nSOPutChar \"\\u0009\"\nSOSetCharSet(0x14B00000)\n"},
      {0x001F, "SOSetCharSet(0x30100)\nSOPutChar \"\\u001F\"\nSOSetCharSet(0x14B00000)\n"},
      {0x0020, "SOPutChar \" \"\n"},
      {0x007F, "SOPutChar \"\\u007F\"\n"},
      {0x0080, "SOSetCharSet(0x14E40100)\nSOPutChar \"\\u0080\"\nSOSetCharSet(0x14B00000)\n"},
      {0x0085, "SOSetCharSet(0x14E40100)\nSOPutChar \"\\u0085\"\nSOSetCharSet(0x14B00000)\n"},
      {0x009F, "SOSetCharSet(0x14E40100)\nSOPutChar \"\\u009F\"\nSOSetCharSet(0x14B00000)\n"},
      {0x00A0, "SOPutChar \"\u00A0\"\n"},
      {0xF041, "SOSetCharSet(0x30100)\nSOPutChar \"A\"\nSOSetCharSet(0x14B00000)\n"},
      {0xF0FF, "SOSetCharSet(0x30100)\nSOPutChar \"\u00FF\"\nSOSetCharSet(0x14B00000)\n"},
      {0xEFFF, "SOPutChar \"\uEFFF\"\n"},
      {0xF100, "SOPutChar \"\uF100\"\n"},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh zeroed instance, so no state carries over from the character before.
    // A failed EXPECT does not leave the loop, so the free below is still reached.
    W97Proc* proc = static_cast<W97Proc*>(calloc(1, sizeof(W97Proc)));
    Recorder recorder;
    AttachRecorder(proc, &recorder);
    W97PutChar(c.ch, proc);
    EXPECT_EQ(recorder.Render(), c.expected) << std::hex << c.ch;
    free(proc);
  }
}

// A document of two paragraphs and a table whose row ends it: every break at which the host may
// ask to stop.
Doc TwoParagraphsAndARow() {
  return Doc().text("one").paragraph().text("two").paragraph().cell("a").rowEnd({}).text("end").paragraph();
}

// The answers 2 and 0xFFFFFFFF rule out a test for non-zero, and the second also a test of bit 0
// alone. With 1 the first read ends after "one", the second runs through "two" and the row, and
// the third reads "end": two stops and a final call make 3.
TEST(PutBreak, OnlyAnAnswerOfExactlyOneAsksTheFilterToStop) {
  const struct {
    const char* what;
    uint32_t answer;
    size_t readCalls;
  } cases[] = {
      {"1 stops after the first paragraph and after the table's last row, never just before the table", 1, 3},
      {"0 is no request", 0, 1},
      {"2 is no request", 2, 1},
      {"all bits set is no request", 0xFFFFFFFF, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HostOptions options;
    // Other kinds of break are answered 0, so the number of reads depends on paragraph and row
    // ends alone.
    options.answerBreak = [&c](uint32_t code) { return code == BreakParagraph || code == BreakRowEnd ? c.answer : 0u; };
    const ReadOutcome outcome = ReadDocument(TwoParagraphsAndARow().build(), options);
    ASSERT_EQ(outcome.openResult, VwOpenOk);
    EXPECT_EQ(outcome.reads.size(), c.readCalls);
    ASSERT_FALSE(outcome.reads.empty());
    EXPECT_EQ(outcome.reads.back(), VwReadEnd);
  }
}

}  // namespace
