// Opening and closing a document through the routine table, as a host sees it: which files the
// filter accepts, the codes with which it refuses the others, the streams it asks the host for,
// what it answers in SOFilterInfo, and that every open and close makes no call-back, leaves
// nothing open below the host's file and never closes the host's file itself.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/cfb_writer.h"
#include "support/doc_builder.h"
#include "support/module_host.h"

namespace {

// This is the baseline that the filter opens without complaint. It returns a new Doc on each call,
// so a case can chain one change onto it and the result can be put down to that change alone.
Doc OneParagraph() { return Doc().text("One paragraph.").paragraph(); }

// The header and footer are needed as well as wanted: a header text box in a document without a
// header story is refused, as a case further down shows, so dropping both header() calls would
// make this document fail to open.
Doc EveryStory() {
  return Doc()
      .text("Body ")
      .footnote("A footnote.")
      .endnote("An endnote.")
      .annotation("A remark.", "AB")
      .bookmark("here", "marked")
      .paragraph()
      .header(HeaderKind::OddHeader, "Header")
      .header(HeaderKind::OddFooter, "Footer")
      .textBox("In a box.")
      .headerTextBox("In a header box.");
}

// The loop appends whole copies of a 53-byte line until there are at least 2,048 bytes, so the
// result is 39 copies or 2,067 bytes. The content fails for what it is and not for being too
// short.
std::vector<uint8_t> NotACompoundFile() {
  const std::string text = "Plain text, as a host might mistake for a document.\r\n";
  std::vector<uint8_t> bytes;
  while (bytes.size() < 2048) bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

std::string FormatName(const SOFilterInfo& info) {
  // The length is bounded by the array, so a name that fills it without a NUL is still read within
  // its limits. Whether the NUL is there has to be tested separately.
  return std::string(info.szFormatName, strnlen(info.szFormatName, sizeof info.szFormatName));
}

// The stream opens as "name" or "name (refused)", in order.
std::vector<std::string> StreamOpens(const std::vector<HostOpen>& opens) {
  std::vector<std::string> names;
  for (const HostOpen& open : opens) {
    // Opens of other types, such as the byte range of the embedded form, are left out. Refused
    // opens stay in the list, because the order of the attempts is what the tests compare.
    if (open.openType == OpenStream) names.push_back(open.granted ? open.name : open.name + " (refused)");
  }
  return names;
}

// Several cases sit on the last value that is still accepted, and their neighbours are in the
// refusal test. Each step of cslw adds four bytes to the header: 89 ends rgFcLcb at byte 1,022 and
// passes, 90 ends it at 1,026 and is refused. In the same way a stream of 1,024 bytes passes and
// one of 1,023 does not, and nFib 106 passes where 105 does not.
TEST(OpenClose, AcceptsWordDocumentsInTheirVariousForms) {
  const struct {
    const char* form;
    Doc doc;
  } cases[] = {
      {"one paragraph", OneParagraph()},
      {"every story, bookmarks and a font table", EveryStory()},
      {"16-bit text in several pieces with a gap", OneParagraph()
                                                       .piece({.encoding = Encoding::Unicode, .gapBefore = 10})
                                                       .text(u"\u00c9t\u00e9 \u65e5\u672c")
                                                       .piece({.encoding = Encoding::Compressed})
                                                       .text("back to bytes")
                                                       .paragraph()},
      {"the lowest version read, nFib 106", OneParagraph().nFib(kNFibWord97Minimum)},
      {"4,096-byte sectors", OneParagraph().sectorSize(4096)},
      {"streams small enough for the mini stream", OneParagraph().padStreamsTo(0)},
      {"a longer array of 16-bit values, csw 20", OneParagraph().csw(20)},
      {"rgFcLcb ending 2 bytes before the header's 1,024", OneParagraph().cslw(89)},
      {"a \"WordDocument\" of just the header's 1,024 bytes", OneParagraph().truncateWordDocument(1024)},
      {"a Word 2003 header", OneParagraph().fibVersion(FibVersion::Word2003)},
      {"no font table and no document settings", OneParagraph().fonts({}).dop({.cbDop = 0})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    // Only the result and the recorder are compared here, so the variants in sector size, piece
    // layout and header version need no expectations of their own.
    const OpenOutcome outcome = OpenDocument(c.doc.build());
    EXPECT_EQ(outcome.result, VwOpenOk);
    EXPECT_EQ(outcome.recorder.Render(), "") << "the open and the close make no call-back";
  }
}

// The result codes also fix the order of the checks. A document that is both too old and encrypted
// must answer VwOpenTooOld, so moving the encryption test ahead of the version test would break
// that case. Damaged or incomplete files share VwOpenNotWord with files of another kind.
TEST(OpenClose, RefusesWhatItCannotReadAndLeavesNothingOpen) {
  const struct {
    const char* what;
    // The cases hold finished bytes and not a Doc, because the file without "WordDocument" is put
    // together directly by the compound-file writer.
    std::vector<uint8_t> bytes;
    int32_t result;
  } cases[] = {
      {"a compound file without \"WordDocument\"", WriteCompoundFile({{"1Table", std::vector<uint8_t>(4096)}}),
       VwOpenNotWord},
      {"no table stream under either name", OneParagraph().tableStreamNames({}).build(), VwOpenNotWord},
      {"a format older than Word 97, nFib 105", OneParagraph().nFib(kNFibWord97Minimum - 1).build(), VwOpenTooOld},
      {"nFib 105 and encrypted: the version is tested first",
       OneParagraph().nFib(kNFibWord97Minimum - 1).encrypted().build(), VwOpenTooOld},
      {"encrypted", OneParagraph().encrypted().build(), VwOpenEncrypted},
      {"encrypted with nFib 106", OneParagraph().nFib(kNFibWord97Minimum).encrypted().build(), VwOpenEncrypted},
      {"a \"WordDocument\" of 1,000 bytes", OneParagraph().truncateWordDocument(1000).build(), VwOpenNotWord},
      {"a header one byte short of 1,024", OneParagraph().truncateWordDocument(1023).build(), VwOpenNotWord},
      {"rgLw beyond the header's first 1,024 bytes, csw 500", OneParagraph().csw(500).build(), VwOpenNotWord},
      {"rgFcLcb ending 2 bytes beyond them, cslw 90", OneParagraph().cslw(90).build(), VwOpenNotWord},
      {"a header text-box story without a header story", OneParagraph().headerTextBox("A box.").build(), VwOpenNotWord},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const OpenOutcome outcome = OpenDocument(c.bytes);
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(outcome.recorder.Render(), "") << "a refused open makes no call-back";
  }
}

// The result code is the same as for a damaged Word file, so the empty list of opens is what shows
// that the filter gave up before asking for any stream.
TEST(OpenClose, LeavesAFileThatIsNoCompoundFileAlone) {
  const OpenOutcome outcome = OpenDocument(NotACompoundFile());
  EXPECT_EQ(outcome.result, VwOpenNotWord);
  EXPECT_TRUE(outcome.opens.empty()) << "the filter asked the host's file for nothing but the compound-file query";
}

// The result alone cannot tell which table stream was used, so the opens are compared too. The
// name in the header is tried first and the other name once, only after a refusal. With both
// present and "0Table" named, "1Table" is never asked for, although it is listed first. The
// encrypted and too-old cases stop after "WordDocument", which places those checks between the two
// opens.
TEST(OpenClose, OpensTheTableStreamTheHeaderNamesOrElseTheOther) {
  const struct {
    const char* what;
    Doc doc;
    int32_t result;
    std::vector<std::string> opens;
  } cases[] = {
      {"\"1Table\" named and present", OneParagraph().whichTableStream(1), VwOpenOk, {"WordDocument", "1Table"}},
      {"\"0Table\" named and present", OneParagraph().whichTableStream(0), VwOpenOk, {"WordDocument", "0Table"}},
      {"\"1Table\" named, only \"0Table\" present",
       OneParagraph().whichTableStream(1).tableStreamNames({"0Table"}),
       VwOpenOk,
       {"WordDocument", "1Table (refused)", "0Table"}},
      {"\"0Table\" named, only \"1Table\" present",
       OneParagraph().whichTableStream(0).tableStreamNames({"1Table"}),
       VwOpenOk,
       {"WordDocument", "0Table (refused)", "1Table"}},
      {"\"0Table\" named, both present",
       OneParagraph().whichTableStream(0).tableStreamNames({"1Table", "0Table"}),
       VwOpenOk,
       {"WordDocument", "0Table"}},
      {"neither present",
       OneParagraph().tableStreamNames({}),
       VwOpenNotWord,
       {"WordDocument", "1Table (refused)", "0Table (refused)"}},
      {"encrypted: refused before any table stream", OneParagraph().encrypted(), VwOpenEncrypted, {"WordDocument"}},
      {"too old: refused before any table stream",
       OneParagraph().nFib(kNFibWord97Minimum - 1),
       VwOpenTooOld,
       {"WordDocument"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const OpenOutcome outcome = OpenDocument(c.doc.build());
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(StreamOpens(outcome.opens), c.opens);
  }
}

TEST(OpenClose, RefusesWhenTheHostRefusesAStream) {
  HostOptions refuseWordDocument;
  // The predicate returns true to refuse. The stream does exist in the file, so the failure comes
  // from the host's answer and not from the document.
  refuseWordDocument.refuseOpen = [](uint32_t, std::string_view name) { return name == "WordDocument"; };
  const OpenOutcome outcome = OpenDocument(OneParagraph().build(), refuseWordDocument);
  EXPECT_EQ(outcome.result, VwOpenNotWord);
  EXPECT_EQ(StreamOpens(outcome.opens), std::vector<std::string>{"WordDocument (refused)"});
}

TEST(OpenClose, ReadsTheEmbeddedFormThroughASubFile128BytesIn) {
  const std::vector<uint8_t> embedded = OneParagraph().embedded().build();

  const OpenOutcome opened = OpenDocument(embedded);
  EXPECT_EQ(opened.result, VwOpenOk);
  // front() on an empty list is undefined, so the test has to stop here if nothing was opened.
  ASSERT_FALSE(opened.opens.empty());
  // The byte range must be the very first open, because the streams of an embedded document are
  // reached through it.
  EXPECT_EQ(opened.opens.front().openType, OpenByteRange);
  EXPECT_TRUE(opened.opens.front().granted);

  HostOptions refuseSubFile;
  // This matches on the type and ignores the name, so every stream open would still be granted.
  // The single entry in the list then proves that the filter did not fall back to reading the
  // host's file directly.
  refuseSubFile.refuseOpen = [](uint32_t openType, std::string_view) { return openType == OpenByteRange; };
  const OpenOutcome refused = OpenDocument(embedded, refuseSubFile);
  EXPECT_EQ(refused.result, VwOpenNotWord);
  EXPECT_EQ(refused.opens.size(), 1u) << "nothing is tried after the sub-file";
}

TEST(OpenClose, AnswersFilterInfoWithUnicodeAndTheWord97NameForEveryFileId) {
  const struct {
    int16_t fileId;
    Doc doc;
  } cases[] = {
      {FileIdWord97, OneParagraph()},
      {FileIdWord2000, OneParagraph().fibVersion(FibVersion::Word2000)},
      {FileIdWord2002, OneParagraph().fibVersion(FibVersion::Word2002)},
      {FileIdWord2003, OneParagraph().fibVersion(FibVersion::Word2003)},
      {FileIdWord97Embedded, OneParagraph().embedded()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fileId);
    HostOptions options;
    options.fileId = c.fileId;
    // The field starts with a code-page value that differs from the expected answer. If the filter
    // left it alone, the comparison with CharsetUnicode would fail.
    options.hostCharset = CharsetCodePageBase | 1251u << 16;  // whatever the host put there
    const OpenOutcome outcome = OpenDocument(c.doc.build(), options);
    // The remaining checks read what a successful open fills in, so a failure here ends the test.
    ASSERT_EQ(outcome.result, VwOpenOk);
    EXPECT_EQ(outcome.info.version, uint32_t{FilterInfoVersion});
    EXPECT_EQ(outcome.info.charset, uint32_t{CharsetUnicode});
    EXPECT_EQ(FormatName(outcome.info), "Microsoft Word 97");
    // strnlen returns the full array size when it finds no NUL, so only a strictly smaller length
    // proves that the name is terminated.
    EXPECT_LT(strnlen(outcome.info.szFormatName, sizeof outcome.info.szFormatName), sizeof outcome.info.szFormatName)
        << "the name ends with its NUL";
  }
}

// The sequence matters: the refused open comes between two good ones, and the document with every
// story comes first and last, so it is opened again after smaller documents have used the same
// instance. Close follows the refused open as well.
TEST(OpenClose, OneInstanceOpensDocumentAfterDocument) {
  HostedFilter host;
  ASSERT_TRUE(host.ready());
  // A document with every story, then a refused one, then a plain one: each open starts afresh,
  // so nothing of a story record or stream of the one before is used or released twice.
  EXPECT_EQ(host.Open(EveryStory().build()), VwOpenOk);
  host.Close();
  EXPECT_EQ(host.Open(OneParagraph().encrypted().build()), VwOpenEncrypted);
  host.Close();
  EXPECT_EQ(host.Open(OneParagraph().build()), VwOpenOk);
  // The count has to be taken between Open and Close, while the document still holds its streams.
  EXPECT_EQ(host.OpenChildren(), 2u) << "\"WordDocument\" and the table stream stay open until the close";
  host.Close();
  EXPECT_EQ(host.Open(EveryStory().build()), VwOpenOk);
  host.Close();
  EXPECT_EQ(host.recorder.Render(), "");
}

}  // namespace
