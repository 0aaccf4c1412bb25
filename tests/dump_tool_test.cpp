// The dump tool as its users run it: the exit status, the lines said of refused and damaged
// documents, the events of the sample document, the text of a stepwise run, and a write that
// fails. Whether the sample itself reads without damage is the filter's business, not the tool's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "structure/field_types.h"
#include "support/doc_builder.h"
#include "support/program_run.h"
#include "text_fixture.h"

namespace {

// How a run of the tool ended: 0 or 1, never a crash or a usage error.
bool Ended(int status) { return status == 0 || status == 1; }

using DumpRun = ProgramRun;

// Runs the tool with the arguments, from the directory when one is given; its standard output goes
// to target when one is given.
DumpRun RunDump(const std::vector<std::string>& arguments, const std::string& target = "",
                const std::string& directory = "") {
  return RunProgram(W97_DUMP_PATH, arguments, target, directory);
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

constexpr char kEndOfDocument[] = R"({"call":"SOPutBreak","args":[2,0]})";

TEST(DumpTool, ExitsWithTheStatusOfTheWorstFileAndOneLinePerRefusal) {
  const TempFile notWord("This is plain text, not a Word document.\n");
  const TempFile encrypted(BytesOf(Doc().text("Secret").paragraph().encrypted().build()));
  const std::string missing = testing::TempDir() + "w97dump_no_such_file.doc";

  const DumpRun none = RunDump({});
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.err.rfind("usage: w97dump", 0), 0u) << none.err;

  const DumpRun unknown = RunDump({"--frobnicate", W97_SAMPLE_PATH});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.err.rfind("w97dump: unknown option '--frobnicate'\nusage: w97dump", 0), 0u) << unknown.err;

  const DumpRun help = RunDump({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: w97dump", 0), 0u) << help.out;

  const DumpRun absent = RunDump({missing});
  EXPECT_EQ(absent.status, 1);
  EXPECT_EQ(absent.err, "w97dump: " + missing + ": No such file or directory\n");

  const DumpRun refused = RunDump({notWord.path(), encrypted.path()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "w97dump: " + notWord.path() + ": not a readable Word document\n" +
                             "w97dump: " + encrypted.path() + ": encrypted document\n");
  EXPECT_EQ(refused.out, "");

  // The files after a refused one are still read.
  const DumpRun mixed = RunDump({"--events", notWord.path(), W97_SAMPLE_PATH});
  EXPECT_EQ(mixed.status, 1);
  EXPECT_EQ(mixed.err.rfind("w97dump: " + notWord.path() + ": not a readable Word document\n", 0), 0u) << mixed.err;
  EXPECT_EQ(LinesOf(mixed.out).back(), kEndOfDocument);
}

TEST(DumpTool, SaysOnceThatADamagedDocumentMayBeIncompleteAfterPrintingWhatItGot) {
  // The filter reads at most 1,024 bytes of document settings, so longer ones are damaged data.
  constexpr uint32_t kSettingsTooLong = 2000;
  const TempFile damaged(BytesOf(Doc().text("Hello").paragraph().fibPair(FibPair::Dop, 0, kSettingsTooLong).build()));

  const DumpRun run = RunDump({"--events", damaged.path()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "w97dump: " + damaged.path() + ": damaged data; output may be incomplete\n");
  const std::vector<std::string> lines = LinesOf(run.out);
  EXPECT_NE(std::find(lines.begin(), lines.end(), R"({"call":"SOReportError","args":[1]})"), lines.end());
  EXPECT_EQ(lines.back(), kEndOfDocument);
}

TEST(DumpTool, PrintsEveryEventOfTheSampleAsJsonUpToOneEndOfDocument) {
  const DumpRun run = RunDump({"--events", W97_SAMPLE_PATH});
  EXPECT_TRUE(Ended(run.status)) << run.status;
  const std::vector<std::string> lines = LinesOf(run.out);
  ASSERT_FALSE(lines.empty());
  int ends = 0;
  for (const std::string& line : lines) {
    EXPECT_EQ(line.rfind("{\"call\":\"SO", 0), 0u) << line;
    EXPECT_EQ(line.back(), '}') << line;
    if (line == kEndOfDocument) ++ends;
  }
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(lines.back(), kEndOfDocument);
}

// The sample holds every kind of story: a text box, a header with a page number, a footnote and an
// endnote after the paragraph that refers to them, a comment, a table, a list, a link and a picture.
// Its settings number footnotes in arabic and endnotes in lower-case roman numerals.
TEST(DumpTool, PrintsTheSampleAsAPersonReadsIt) {
  const DumpRun run = RunDump({W97_SAMPLE_PATH});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Closed on Sundays\n"
            "Port office\n"
            "Page \n"
            "Harbour report\n"
            "Traffic was heavy in spring[1] and light in autumn[i]; see the tide tables.\n"
            "[1]March to May.\n"
            "[i]September to November.\n"
            "The pier needs paint.\n"
            "Ask for two quotes.\n"
            "Berth\tShips\tTonnes\n"
            "North\t41\t12,300\n"
            "South\t27\t8,150\n"
            "Dredge the channel\n"
            "Replace the buoys\n"
            "Signs read: Hafen, Caf\u00e9, \u041f\u043e\u0440\u0442, \u6e2f. \n"
            "Back to Harbour report.\n");
}

// Formatting and styles from the document's own tables: a deleted revision, a hidden run, a
// paragraph in a hidden style and an index entry are left out of what the reader sees.
TEST(DumpTool, PrintsWhatTheReaderSeesAndWithAllTextEveryWord) {
  constexpr uint16_t kGuidanceStyle = 1;
  constexpr uint16_t kLowerRoman = 2;  // the number format code of Word's document settings
  const TempFile document(
      BytesOf(Doc()
                  .dop({.nfcFtnRef = kLowerRoman})
                  .style({.istd = kGuidanceStyle, .name = u"Guidance", .istdBase = 0, .chpx = Sprm(sprmCFVanish, {1})})
                  .text("Kept")
                  .run(" gone", Sprm(sprmCFRMarkDel, {1}))
                  .run(" secret", Sprm(sprmCFVanish, {1}))
                  .text(" text")
                  .fieldBegin(FieldIndexEntry)
                  .text(" XE \"Harbour\" ")
                  .fieldEnd()
                  .text(".")
                  .paragraph()
                  .text("Delete this section before sending.")
                  .paragraph(kGuidanceStyle, {})
                  .text("See")
                  .footnote("The note.")
                  .paragraph()
                  .build()));
  const DumpRun seen = RunDump({document.path()});
  EXPECT_EQ(seen.status, 0) << seen.err;
  EXPECT_EQ(seen.out, "Kept text.\nSee[i]\n[i]The note.\n");

  const DumpRun all = RunDump({"--all-text", document.path()});
  EXPECT_EQ(all.status, 0) << all.err;
  EXPECT_EQ(all.out, "Kept gone secret textHarbour.\nDelete this section before sending.\nSee[i]\n[i]The note.\n");

  // The events are every call-back: the text view's option has no place there.
  const DumpRun events = RunDump({"--all-text", "--events", document.path()});
  EXPECT_EQ(events.status, 2);
  EXPECT_EQ(events.err.rfind("w97dump: --all-text is an option of the text view, not of --events\n", 0), 0u)
      << events.err;
}

TEST(DumpTool, AStepwiseRunPrintsTheTextOfAPlainOne) {
  const DumpRun plain = RunDump({W97_SAMPLE_PATH});
  const DumpRun stepwise = RunDump({"--stepwise", W97_SAMPLE_PATH});
  EXPECT_TRUE(Ended(plain.status)) << plain.status;
  EXPECT_EQ(stepwise.status, plain.status);
  EXPECT_EQ(stepwise.out, plain.out);
}

// A directory of the test's own, with files named like the libraries that the tool needs but
// holding none, removed with it.
class DecoyDirectory {
 public:
  DecoyDirectory() {
    std::string pattern = testing::TempDir() + "w97dump_dir_XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no temporary directory";
    path_ = pattern;
    for (const char* name : kDecoys) std::ofstream(path_ + "/" + name) << "not a library\n";
  }
  ~DecoyDirectory() {
    for (const char* name : kDecoys) unlink((path_ + "/" + name).c_str());
    rmdir(path_.c_str());
  }
  DecoyDirectory(const DecoyDirectory&) = delete;
  DecoyDirectory& operator=(const DecoyDirectory&) = delete;

  const std::string& path() const { return path_; }

 private:
  static constexpr const char* kDecoys[] = {"libc.so.6", "libkq_fa.so"};
  std::string path_;
};

// The tool finds its libraries beside it and where the system keeps them, never in the directory
// that it is started from, which may be anyone's.
TEST(DumpTool, LoadsNoLibraryFromTheDirectoryItIsStartedIn) {
  const DecoyDirectory decoys;
  const DumpRun run = RunDump({W97_SAMPLE_PATH}, "", decoys.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.rfind("Closed on Sundays\n", 0), 0u) << run.out;
}

TEST(DumpTool, AWriteThatFailsIsAnError) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no device that is always full";
  const DumpRun run = RunDump({"--events", W97_SAMPLE_PATH}, "/dev/full");
  EXPECT_EQ(run.status, 1);
  const std::string reported = "w97dump: cannot write the output: No space left on device\n";
  ASSERT_GE(run.err.size(), reported.size());
  EXPECT_EQ(run.err.substr(run.err.size() - reported.size()), reported) << run.err;
}

}  // namespace
