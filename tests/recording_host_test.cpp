// The recording host that every other test reads the filter's output through: what it records of
// each call-back, how it renders it, and what it answers. The calls go through the filter's own
// typed wrappers on a raw instance block, so argument order is checked on both sides.
#include "support/recording_host.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/host_calls.h"

namespace {

struct RecordedBlock {
  W97Proc* proc = static_cast<W97Proc*>(calloc(1, sizeof(W97Proc)));
  Recorder recorder;
  RecordedBlock() { AttachRecorder(proc, &recorder); }
  ~RecordedBlock() { free(proc); }
  RecordedBlock(const RecordedBlock&) = delete;
  RecordedBlock& operator=(const RecordedBlock&) = delete;
};

TEST(RecordingHost, RecordsArgumentsRecordsAndTextAndMergesCharacterRuns) {
  RecordedBlock block;
  W97Proc* proc = block.proc;
  SOPutChar('H', proc);
  SOPutChar('i', proc);
  SOSetCharSet(CharsetSymbol, proc);
  SOPutChar('\t', proc);
  SOSetAttribute(AttrApplyStyle, 0, 1, 0, proc);
  const uint32_t bookmark[] = {1, 7};
  SOBeginTag(TagBookmark, 3, bookmark, proc);
  SOBeginTag(TagSubdoc, 0x40000001, nullptr, proc);
  SOEndTag(TagBookmark, TagInnermost, proc);
  SONoteFormatDesc note{};
  note.position = NoteAtDocumentEnd;
  note.separatorWidth = NoteSeparatorWidth;
  SOSetNoteFormat(2, &note, proc);
  const uint16_t arial[] = {'A', 'r', 'i', 'a', 'l', 0};
  SOPutFontEntry(2, arial, 6, CharsetUnicode, proc);
  SOSetFontByName("Symbol", proc);
  SOPutTableRow(-108, 240, 2, 1, 3, proc);

  EXPECT_EQ(block.recorder.Render(),
            "SOPutChar \"Hi\"\n"
            "SOSetCharSet(0x30100)\n"
            "SOPutChar \"\\u0009\"\n"
            "SOSetAttribute(28,0,1,0)\n"
            "SOBeginTag(0x80020008,3) [1,7]\n"
            "SOBeginTag(0xA00A0000,0x40000001)\n"
            "SOEndTag(0x80020008,0xFFFFFFFF)\n"
            "SOSetNoteFormat(2,0) [0,0,0,0,8,0,0,2880,0]\n"
            "SOPutFontEntry(2,4096,6,0x14B00000) \"Arial\"\n"
            "SOSetFontByName(4097) \"Symbol\"\n"
            "SOPutTableRow(0xFFFFFF94,240,2,0,1,3)\n");
  EXPECT_EQ(block.recorder.Text(), u"Hi\t");
  EXPECT_EQ(
      block.recorder.Calls(),
      (std::vector<std::string>{"SOPutChar", "SOSetCharSet", "SOPutChar", "SOSetAttribute", "SOBeginTag", "SOBeginTag",
                                "SOEndTag", "SOSetNoteFormat", "SOPutFontEntry", "SOSetFontByName", "SOPutTableRow"}));
}

TEST(RecordingHost, AnswersBreaksAsAskedAndGivesIdsCountingFromOne) {
  RecordedBlock block;
  W97Proc* proc = block.proc;
  block.recorder.answerBreak = [](uint32_t code) { return code == BreakParagraph ? uint32_t{BreakAnswerStop} : 0u; };
  EXPECT_EQ(SOPutBreak(BreakParagraph, proc), uint32_t{BreakAnswerStop});
  EXPECT_EQ(SOPutBreak(BreakRowEnd, proc), 0u);

  // "Data" as the filter registers it: the count takes in three of the zero units after it.
  const uint16_t data[] = {'D', 'a', 't', 'a', 0, 0, 0, 0};
  uint32_t dataId = 0;
  SORegisterString(data, CharsetUnicode, 7, &dataId, proc);
  uint32_t description = 0x40000005;  // the location id the filter presets
  SOBeginDescription(&description, proc);
  uint32_t secondId = 0;
  SORegisterString(data, CharsetUnicode, 4, &secondId, proc);

  EXPECT_EQ(dataId, 1u);
  EXPECT_EQ(description, 2u);
  EXPECT_EQ(secondId, 3u);
  EXPECT_EQ(block.recorder.Render(),
            "SOPutBreak(1,0) -> 1\n"
            "SOPutBreak(19,0) -> 0\n"
            "SORegisterString(0x14B00000,7) \"Data\" -> 1\n"
            "SOBeginDescription(0x40000005) -> 2\n"
            "SORegisterString(0x14B00000,4) \"Data\" -> 3\n");
  EXPECT_EQ(block.recorder.Of("SORegisterString").size(), 2u);
}

// The recorder holds the filter to what each call-back promises the host: both host words passed
// back, the record that the call-back takes, the string that it names, the place for the id that
// the host writes back, and characters of 16 bits.
TEST(RecordingHost, FlagsEveryCallThatBreaksTheHostsContract) {
  const struct {
    const char* what;
    void (*call)(W97Proc* proc);
    const char* failure;
  } cases[] = {
      {"a record left out", [](W97Proc* proc) { SOSetNoteFormat(2, nullptr, proc); },
       "SOSetNoteFormat passed no record of the 36 bytes it takes"},
      {"a sized tag without its descriptor", [](W97Proc* proc) { SOBeginTag(TagBookmark, 3, nullptr, proc); },
       "SOBeginTag passed no record of the 8 bytes it takes"},
      {"a string left out", [](W97Proc* proc) { SOPutFontEntry(2, nullptr, 6, CharsetUnicode, proc); },
       "SOPutFontEntry passed no text"},
      {"no place for the string id",
       [](W97Proc* proc) {
         const uint16_t name[] = {'D', 0};
         SORegisterString(name, CharsetUnicode, 2, nullptr, proc);
       },
       "SORegisterString passed no place for the id"},
      {"no place for the description id", [](W97Proc* proc) { SOBeginDescription(nullptr, proc); },
       "SOBeginDescription passed no place for the id"},
      {"another second host word",
       [](W97Proc* proc) {
         proc->SoUser2 += 1;
         SOBeginTable(proc);
       },
       "SOBeginTable received host words that are not the recorder's"},
      {"a character beyond 16 bits", [](W97Proc* proc) { SOPutChar(0x10000, proc); },
       "SOPutChar of 65536, beyond 16 bits"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RecordedBlock block;
    EXPECT_NONFATAL_FAILURE(c.call(block.proc), c.failure);
  }
}

}  // namespace
