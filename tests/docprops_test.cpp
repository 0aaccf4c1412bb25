// Document properties. Property-set streams are built here in the published OLE property-set
// layout and put into an in-memory document storage; HandleOLEDocumentProperties reads them, and
// what the recording host receives is compared with the tagged runs, character sets, formats and
// values of the host contract. The last test reads the corpus of real documents.
#include "objects/property_sets.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/proc.h"
#include "entry/callbacks.h"
#include "host/host_file.h"
#include "host/utf8.h"
#include "support/bytes.h"
#include "support/memory_file.h"
#include "support/property_set_ids.h"
#include "support/recording_host.h"

namespace {

// ---- The property-set format, as this builder writes it.

constexpr Fmtid kOtherFmtid = {0x01};  // a section kind that the filter does not read

constexpr uint32_t kByteOrderMark = 0xFFFE;
constexpr uint32_t kWriterSystem = 0x00020006;  // not read
// The header before the list is 2 + 2 + 4 + 16 + 4 = 28 bytes, the last four being the section
// count. A list entry is a 16-byte section kind and a 4-byte offset.
constexpr uint32_t kSectionListStart = 28;
constexpr uint32_t kSectionListEntry = 20;

// A value starts with one of these as a 32-bit tag. The filter's property tags repeat it in their
// upper half for the types other than strings.
enum VarType : uint32_t {
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R8 = 5,
  VT_BOOL = 11,
  VT_LPSTR = 30,
  VT_LPWSTR = 31,
  VT_FILETIME = 64,
};

// An id has a meaning only together with its section's kind, which is why some numbers appear
// twice: 2 is the title in a summary section and the category in a document-summary section.
enum Pid : uint32_t {
  PidDictionary = 0,
  PidCodePage = 1,
  PidTitle = 2,
  PidSubject = 3,
  PidAuthor = 4,
  PidKeywords = 5,
  PidComments = 6,
  PidTemplate = 7,
  PidLastAuthor = 8,
  PidRevNumber = 9,
  PidEditTime = 10,
  PidSecurity = 19,
  PidCategory = 2,
  PidLineCount = 5,
  PidManager = 14,
  PidCompany = 15,
};

// What lies at a property's position: its type and data (a dictionary has no type), padded to 4.
struct Value {
  std::vector<uint8_t> bytes;
};

// Every size becomes a multiple of 4, so PropertySet can lay values end to end and each one starts
// aligned. The buffer is moved out, so the argument must be a temporary or given up by the caller.
Value Padded(Bytes bytes) { return {std::move(bytes.alignTo(4).data())}; }

// An 8-bit string; cb counts the terminating 0 unless the test states it.
Value Lpstr(std::string_view text) {
  // "Ships" gives a count of 6 and 4 + 4 + 6 = 14 bytes, padded to 16. The view may hold zeros
  // inside, which the count then includes.
  return Padded(std::move(Bytes().u32(VT_LPSTR).u32(static_cast<uint32_t>(text.size() + 1)).append(text).u8(0)));
}
// The count is written as given and no terminating 0 is added, so a test can make the count and
// the characters disagree. Zeros after the text come only from the caller or from the padding.
Value LpstrCounted(std::string_view text, uint32_t cb) {
  return Padded(std::move(Bytes().u32(VT_LPSTR).u32(cb).append(text)));
}
// A string of type 30 under code page 1200: UTF-16, its length still counted in bytes.
Value WideLpstr(std::u16string_view text) {
  // One character gives a count of 2 * (1 + 1) = 4 bytes.
  return Padded(std::move(Bytes().u32(VT_LPSTR).u32(static_cast<uint32_t>(2 * (text.size() + 1))).units(text).u16(0)));
}
// Here the count is in UTF-16 units, not bytes: u"Port" has count 5 and takes 4 + 4 + 10 = 18
// bytes, padded to 20. Tests that patch the count rely on this layout.
Value Lpwstr(std::u16string_view text) {
  return Padded(std::move(Bytes().u32(VT_LPWSTR).u32(static_cast<uint32_t>(text.size() + 1)).units(text).u16(0)));
}
Value I4(int32_t value) { return Padded(std::move(Bytes().u32(VT_I4).u32(static_cast<uint32_t>(value)))); }
// The bits of the double go out as two 32-bit halves, low half first.
Value R8(double value) {
  const auto bits = std::bit_cast<uint64_t>(value);
  return Padded(std::move(Bytes().u32(VT_R8).u32(static_cast<uint32_t>(bits)).u32(static_cast<uint32_t>(bits >> 32))));
}
// The boolean is 16 bits; readers ignore the 16 bits of padding after it.
Value Bool(uint16_t value, uint16_t padding = 0) {
  return Padded(std::move(Bytes().u32(VT_BOOL).u16(value).u16(padding)));
}
// Ticks are 100-nanosecond steps since the start of 1601, low half first.
Value Filetime(uint64_t ticks) {
  return Padded(
      std::move(Bytes().u32(VT_FILETIME).u32(static_cast<uint32_t>(ticks)).u32(static_cast<uint32_t>(ticks >> 32))));
}
Value I2(uint16_t value) { return Padded(std::move(Bytes().u32(VT_I2).u16(value).u16(0))); }
// The parameter is unsigned because 65001 does not fit a signed 16-bit number; the reader has to
// take the same 16 bits as unsigned.
Value CodePage(uint16_t codePage) { return I2(codePage); }

// A dictionary of 8-bit names: each {pid, cch counting the terminating 0, name}, unpadded. An
// empty name is written with cch 0.
Value Dictionary(const std::vector<std::pair<uint32_t, std::string>>& names) {
  // The entry count stands where other values have their type. A dictionary of the one name "N"
  // takes 4 + 4 + 4 + 2 = 14 bytes, padded to 16.
  Bytes bytes;
  bytes.u32(static_cast<uint32_t>(names.size()));
  for (const auto& [pid, name] : names) {
    bytes.u32(pid).u32(name.empty() ? 0 : static_cast<uint32_t>(name.size() + 1));
    if (!name.empty()) bytes.append(name).u8(0);
  }
  return Padded(std::move(bytes));
}

// Under code page 1200: cch counts UTF-16 units with the 0, and each name is padded to 4 bytes.
Value WideDictionary(const std::vector<std::pair<uint32_t, std::u16string>>& names) {
  // The padding is counted from the start of the dictionary, which agrees with the section because
  // PropertySet places values at multiples of 4. For u"ab" the entry takes 8 + 6 bytes and 2 of
  // padding.
  Bytes bytes;
  bytes.u32(static_cast<uint32_t>(names.size()));
  for (const auto& [pid, name] : names)
    bytes.u32(pid).u32(static_cast<uint32_t>(name.size() + 1)).units(name).u16(0).alignTo(4);
  return {std::move(bytes.data())};
}

// The properties are an ordered list and not a map, because tests depend on list order, on
// repeated ids and on a code page that comes after the strings.
struct Section {
  Fmtid fmtid;
  std::vector<std::pair<uint32_t, Value>> properties;
};

// The stream: its header, the list of sections, then each section with its property list and
// values in list order.
std::vector<uint8_t> PropertySet(const std::vector<Section>& sections) {
  // Offsets and sizes are not known until the data before them is written, so room for them is
  // reserved as zeros and filled in afterwards.
  Bytes bytes;
  bytes.u16(kByteOrderMark).u16(0).u32(kWriterSystem).zeros(16).u32(static_cast<uint32_t>(sections.size()));
  const size_t list = bytes.position();
  bytes.zeros(kSectionListEntry * sections.size());
  for (size_t i = 0; i < sections.size(); ++i) {
    const size_t entry = list + kSectionListEntry * i;
    std::copy(sections[i].fmtid.begin(), sections[i].fmtid.end(), bytes.data().begin() + static_cast<ptrdiff_t>(entry));
    // Section offsets count from the start of the stream. With a single section this is 28 + 20 =
    // 48.
    const uint32_t ibSection = bytes.position();
    bytes.putU32(entry + 16, ibSection);
    const auto& properties = sections[i].properties;
    bytes.zeros(8 + 8 * properties.size());
    for (size_t j = 0; j < properties.size(); ++j) {
      bytes.putU32(ibSection + 8 + 8 * j, properties[j].first);
      // Property offsets count from the start of their section, not of the stream. With one
      // property the value lies at 8 + 8 = 16 in the section.
      bytes.putU32(ibSection + 12 + 8 * j, bytes.position() - ibSection);
      bytes.append(properties[j].second.bytes);
    }
    // The size covers the section's own 8-byte head, its property list and its values, so it can
    // be written only after the last value.
    bytes.putU32(ibSection, bytes.position() - ibSection);
    bytes.putU32(ibSection + 4, static_cast<uint32_t>(properties.size()));
  }
  return std::move(bytes.data());
}

// The top byte is widened to unsigned before the shift, since shifting it into the sign bit of an
// int would make the result negative. There is no bounds check: the caller must have four bytes at
// that position.
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}
void PutU32At(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}
// The offset follows the 16-byte kind in the list entry, so section 0 is read at byte 28 + 16 =
// 44.
uint32_t SectionOffset(const std::vector<uint8_t>& set, uint32_t i) {
  return U32At(set, kSectionListStart + kSectionListEntry * i + 16);
}

// ---- The host's side.

constexpr char kSummaryStream[] = "\005SummaryInformation";
// An octal escape takes at most three digits, so the name goes on with the letter D. A hexadecimal
// escape would swallow the D as one more digit.
constexpr char kDocSummaryStream[] = "\005DocumentSummaryInformation";
// What the host put into SOFilterInfo for the document's 8-bit strings.
constexpr uint32_t kHostCharset = 0x14E40100;

void SetUser(SOUserWord user1, SOUserWord user2, W97Proc* proc) {
  proc->SoUser1 = user1;
  proc->SoUser2 = user2;
}

// A zero-filled instance block on a document storage that holds the given streams, with the
// recording host attached.
class DocumentProperties : public testing::Test {
 protected:
  // The block is made with calloc and released with free, so no constructor or destructor runs;
  // W97Proc has to stay a type that is valid when filled with zeros.
  DocumentProperties() : proc(static_cast<W97Proc*>(calloc(1, sizeof(W97Proc)))), storage(NewMemoryFile({})) {
    // Clears every callback slot, ids counting from 1. This has to come before the recorder is
    // attached, or it would wipe out the recorder's own callbacks.
    for (int16_t id = 1; id <= SOCallbackCount; ++id) VwSetSoRtn(id, nullptr, proc);
    AttachRecorder(proc, &recorder, VwSetSoRtn, SetUser);
    proc->doc.hDocFile = storage;
    // The character set in force until a section brings a code page of its own.
    proc->doc.propCharset = kHostCharset;
  }
  ~DocumentProperties() override {
    // Runs after each test, the damaged streams included, and must come before the storage is
    // freed because it asks the storage for its count.
    EXPECT_EQ(OpenCount(storage), 0) << "a property-set stream was left open";
    FreeMemoryFile(storage);
    free(proc);
  }

  // Tests call this and DocSummary again with new bytes between reads and expect the new content,
  // so a later call takes the place of the earlier stream.
  void Summary(std::vector<uint8_t> bytes) { AddMemoryChild(storage, kSummaryStream, std::move(bytes)); }
  void DocSummary(std::vector<uint8_t> bytes) { AddMemoryChild(storage, kDocSummaryStream, std::move(bytes)); }

  // Clears only the recorder, so the result shows this reading alone. The proc is left as it is: a
  // character set that one reading put in propCharset is still in force for the next.
  std::string Read() {
    recorder.events.clear();
    recorder.damageSites.clear();
    HandleOLEDocumentProperties(proc);
    return recorder.Render();
  }

  W97Proc* proc;
  FileObject* storage;
  Recorder recorder;
};

std::string Repeat(std::string_view line, int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += line;
  return lines;
}

// Writes a double the way the recorder shows one, as two 32-bit words with small words in decimal
// and larger ones in hexadecimal. 2.5 is 0x4004000000000000, so it gives [0,0x40040000,0]. The low
// word comes first because the words are copied from memory on a little-endian machine.
std::string DoubleWords(double value) {
  uint32_t words[2];
  memcpy(words, &value, sizeof value);
  char text[40];
  snprintf(text, sizeof text, words[0] <= 0xFFFF ? "%u" : "0x%X", words[0]);
  std::string rendered = text;
  // The buffer can be used again because the first word has already been copied into the string.
  snprintf(text, sizeof text, words[1] <= 0xFFFF ? ",%u" : ",0x%X", words[1]);
  return "[" + rendered + text + ",0]";
}

// Every begin tag is closed, innermost first.
void ExpectBalancedTags(const Recorder& recorder) {
  // A stack of the open tags, each with its kind and its id.
  std::vector<std::pair<uint32_t, uint32_t>> open;
  for (const Event& event : recorder.events) {
    if (event.call == "SOBeginTag") open.emplace_back(event.args[0], event.args[1]);
    if (event.call != "SOEndTag") continue;
    // Stops this helper before back() is called on an empty stack. It returns only from the
    // helper, and the calling test goes on.
    ASSERT_FALSE(open.empty()) << recorder.Render();
    EXPECT_EQ(open.back().first, event.args[0]) << recorder.Render();
    // An end tag may give TagInnermost instead of an id, as the ones around user-defined names do.
    // Its kind must still match the tag opened last.
    if (event.args[1] != TagInnermost) {
      EXPECT_EQ(open.back().second, event.args[1]) << recorder.Render();
    }
    open.pop_back();
  }
  EXPECT_TRUE(open.empty()) << recorder.Render();
}

// ---- Summary and document-summary sections.

TEST_F(DocumentProperties, SummarySectionSendsTheKnownPropertiesInListOrder) {
  Summary(PropertySet({{kSummaryFmtid,
                        {{PidCodePage, CodePage(1252)},
                         {PidTitle, Lpstr("Harbour report")},
                         {PidSubject, Lpstr("Ships")},
                         {PidTemplate, Lpstr("Normal.dot")},
                         {PidAuthor, Lpstr("Port office")},
                         {PidKeywords, Lpstr("quay")},
                         {PidComments, Lpstr("draft")},
                         {PidLastAuthor, Lpstr("Ann")},
                         {PidRevNumber, Lpstr("3")},
                         {PidEditTime, Filetime(600000000)},
                         {PidSecurity, I4(0)}}}}));
  // The template, the edit time and the security value are listed but leave no trace here. The
  // code page shows up once, as the property character set before the first tag.
  EXPECT_EQ(Read(),
            "SOSetPropertyCharSet(0x14E40100,0,0)\n"
            "SOBeginTag(0xA0010004,6) [6]\nSOSetCharSet(0x14E40100)\nSOPutChar \"Harbour report\"\n"
            "SOEndTag(0xA0010004,6)\n"
            "SOBeginTag(0xA0010004,5) [5]\nSOSetCharSet(0x14E40100)\nSOPutChar \"Ships\"\nSOEndTag(0xA0010004,5)\n"
            "SOBeginTag(0xA0010004,4) [4]\nSOSetCharSet(0x14E40100)\nSOPutChar \"Port office\"\n"
            "SOEndTag(0xA0010004,4)\n"
            "SOBeginTag(0xA0010004,2) [2]\nSOSetCharSet(0x14E40100)\nSOPutChar \"quay\"\nSOEndTag(0xA0010004,2)\n"
            "SOBeginTag(0xA0010004,1) [1]\nSOSetCharSet(0x14E40100)\nSOPutChar \"draft\"\nSOEndTag(0xA0010004,1)\n"
            "SOBeginTag(0xA0010004,3) [3]\nSOSetCharSet(0x14E40100)\nSOPutChar \"Ann\"\nSOEndTag(0xA0010004,3)\n"
            "SOBeginTag(0xA0010004,48) [48]\nSOSetCharSet(0x14E40100)\nSOPutChar \"3\"\nSOEndTag(0xA0010004,48)\n");
}

TEST_F(DocumentProperties, DocumentSummarySectionSendsCategoryManagerAndCompany) {
  DocSummary(PropertySet({{kDocSummaryFmtid,
                           {{PidCodePage, CodePage(1252)},
                            {PidCategory, Lpstr("Report")},
                            {PidLineCount, I4(12)},
                            {PidManager, Lpstr("Kim")},
                            {PidCompany, Lpstr("Port")},
                            {16, Lpstr("beyond the table")}}}}));
  // The line count and property 16 are listed among the others and send nothing, without stopping
  // the properties around them.
  EXPECT_EQ(Read(),
            "SOSetPropertyCharSet(0x14E40100,0,0)\n"
            "SOBeginTag(0xA0010004,16) [16]\nSOSetCharSet(0x14E40100)\nSOPutChar \"Report\"\n"
            "SOEndTag(0xA0010004,16)\n"
            "SOBeginTag(0xA0010004,60) [60]\nSOSetCharSet(0x14E40100)\nSOPutChar \"Kim\"\nSOEndTag(0xA0010004,60)\n"
            "SOBeginTag(0xA0010004,61) [61]\nSOSetCharSet(0x14E40100)\nSOPutChar \"Port\"\n"
            "SOEndTag(0xA0010004,61)\n");
}

TEST_F(DocumentProperties, SectionsAreReadInStreamOrderAndOtherKindsSkipped) {
  // Two summary sections surround one of an unknown kind and one of a kind that belongs in the
  // other stream. Only the titles and authors of the summary sections may come through, and the
  // skipped ones must not end the reading.
  Summary(PropertySet({{kSummaryFmtid, {{PidTitle, Lpstr("One")}}},
                       {kOtherFmtid, {{PidTitle, Lpstr("Other")}}},
                       {kDocSummaryFmtid, {{PidTitle, Lpstr("Wrong stream")}}},
                       {kSummaryFmtid, {{PidAuthor, Lpstr("Two")}}}}));
  Read();
  EXPECT_EQ(recorder.Text(), u"OneTwo");
}

TEST_F(DocumentProperties, StreamsThatAreMissingOrNoPropertySetSendNothing) {
  EXPECT_EQ(Read(), "");
  std::vector<uint8_t> bigEndian = PropertySet({{kSummaryFmtid, {{PidTitle, Lpstr("T")}}}});
  // Swapping the first two bytes makes the mark read as 0xFEFF, so the stream is no longer taken
  // for a property set.
  std::swap(bigEndian[0], bigEndian[1]);
  Summary(bigEndian);
  // The mark is right here, but the stream ends straight after it, before the rest of the header.
  DocSummary({0xFE, 0xFF});
  EXPECT_EQ(Read(), "");
  // A document without a storage has to be handled as quietly as an empty one.
  proc->doc.hDocFile = nullptr;
  EXPECT_EQ(Read(), "");
}

// ---- Code pages.

TEST_F(DocumentProperties, CodePageChoosesTheCharacterSetOfTheSectionsStrings) {
  struct Case {
    uint16_t codePage;
    uint32_t charset;
  };
  // Bits 16 to 27 of the host's value hold the code page, the reading ConverterOf uses below: 1251
  // is 0x4E3, as in 0x14E30100. The Macintosh pages keep only what exceeds 10000, so 10007 gives
  // 0x80070100. UTF-8 maps to the same value as code page 1200.
  const Case cases[] = {
      {1252, 0x14E40100}, {1251, 0x14E30100}, {437, 0x11B50100},   {932, 0x13A40000},   {936, 0x13A80000},
      {949, 0x13B50000},  {950, 0x13B60000},  {10000, 0x80000100}, {10007, 0x80070100}, {65001, 0x14B00000},
  };
  for (const Case& c : cases) {
    // The proc is shared by all cases, so each one starts with the character set of the case
    // before it and passes only if its own code page replaces that.
    Summary(PropertySet({{kSummaryFmtid, {{PidCodePage, CodePage(c.codePage)}, {PidTitle, Lpstr("A")}}}}));
    Read();
    const std::vector<Event>& events = recorder.events;
    // The five calls are the property character set, the begin tag, the string's character set,
    // the characters and the end tag. That order is what makes events[2] the SOSetCharSet call.
    ASSERT_EQ(events.size(), 5u) << c.codePage;
    EXPECT_EQ(events[0].call, "SOSetPropertyCharSet");
    EXPECT_EQ(events[0].args, (std::vector<uint32_t>{c.charset, 0, 0})) << c.codePage;
    EXPECT_EQ(events[2].args, std::vector<uint32_t>{c.charset}) << c.codePage;
    EXPECT_EQ(proc->doc.propCharset, c.charset);
  }
}

TEST_F(DocumentProperties, CodePageGovernsStringsListedBeforeIt) {
  // The title comes first in the list and still goes out under 1251, so the code page has to be
  // looked up in the whole list before a string is sent.
  Summary(PropertySet({{kSummaryFmtid, {{PidTitle, Lpstr("A")}, {PidCodePage, CodePage(1251)}}}}));
  EXPECT_EQ(Read(),
            "SOSetPropertyCharSet(0x14E30100,0,0)\n"
            "SOBeginTag(0xA0010004,6) [6]\nSOSetCharSet(0x14E30100)\nSOPutChar \"A\"\nSOEndTag(0xA0010004,6)\n");
}

TEST_F(DocumentProperties, WithoutACodePageTheCharacterSetBeforeItStays) {
  Summary(PropertySet({{kSummaryFmtid, {{PidTitle, Lpstr("A")}}}}));
  // No SOSetPropertyCharSet is expected, because that call reports a code page and this section
  // has none. The title uses the value the host put in propCharset.
  EXPECT_EQ(Read(),
            "SOBeginTag(0xA0010004,6) [6]\nSOSetCharSet(0x14E40100)\nSOPutChar \"A\"\nSOEndTag(0xA0010004,6)\n");

  // Only the summary stream names a code page. The company in the second stream must pick it up,
  // which shows that the character set carries over from one stream to the next within a reading.
  Summary(PropertySet({{kSummaryFmtid, {{PidCodePage, CodePage(1251)}}}}));
  DocSummary(PropertySet({{kDocSummaryFmtid, {{PidCompany, Lpstr("B")}}}}));
  EXPECT_EQ(Read(),
            "SOSetPropertyCharSet(0x14E30100,0,0)\n"
            "SOBeginTag(0xA0010004,61) [61]\nSOSetCharSet(0x14E30100)\nSOPutChar \"B\"\nSOEndTag(0xA0010004,61)\n");
  // The code page stays in force for the rest of the open document.
  DocSummary(PropertySet({}));
  Summary(PropertySet({{kSummaryFmtid, {{PidAuthor, Lpstr("C")}}}}));
  Read();
  // Without the property character set call the begin tag is event 0, so the string's character
  // set is event 1.
  EXPECT_EQ(recorder.events[1].args, std::vector<uint32_t>{0x14E30100});
}

// ---- 8-bit strings.

TEST_F(DocumentProperties, EightBitStringsAreDecodedByTheirCodePage) {
  using namespace std::string_literals;
  struct Case {
    uint16_t codePage;
    std::string bytes;
    std::u16string units;
  };
  // In a double-byte page the lead and trail bytes become one unit with the lead on top, 82 A0
  // giving 0x82A0. In a single-byte page each byte goes out unmapped as its own unit. UTF-8 is
  // turned into UTF-16: F0 9F 98 80 is U+1F600, sent as D83D DE00. The cut sequence E2 82 keeps 2
  // << 12 | 2 << 6 = 0x2080.
  const Case cases[] = {
      {1252, "abc", u"abc"},
      {1252, "ab\0cd"s, u"ab"},
      {932, "\x82\xA0", {0x82A0}},
      {932, "A\x82", u"A"},  // a lead byte whose trail is the terminating 0
      {1252, "\x82\xA0", {0x82, 0xA0}},
      {949, "\xB0\xA1", {0xB0A1}},
      {65001, "\xC3\xA9", {0xE9}},
      {65001, "\xE2\x82\xAC", {0x20AC}},
      {65001, "\xC3\x41", {0xC3}},
      {65001, "\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
      {65001, "\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}},
      {65001, "\xF4\x90\x80\x80", {0xFFFD}},  // beyond the last character UTF-16 can carry
      {65001, "a\x80z", {u'a', 0x80, u'z'}},
      // A sequence broken by the terminating 0 keeps the bits gathered before it, and ends there.
      {65001, "\xE2\x82", {0x2080}},
      {65001, "\xC3", {0xC3}},
  };
  for (const Case& c : cases) {
    // Lpstr adds the terminating 0, which is what cuts off the unfinished sequences in the table.
    Summary(PropertySet({{kSummaryFmtid, {{PidCodePage, CodePage(c.codePage)}, {PidTitle, Lpstr(c.bytes)}}}}));
    Read();
    EXPECT_EQ(recorder.Text(), c.units) << c.codePage << " " << testing::PrintToString(c.bytes);
  }
}

TEST_F(DocumentProperties, AStringEndsAtItsCountButCompletesItsLastCharacter) {
  // Both counts are 2. The title's count ends after "Ab", so its double-byte character is not
  // sent. The author's count ends between 0x82 and 0xA0, so the character is completed with the
  // byte beyond the count. The z is left out of both.
  Summary(PropertySet({{kSummaryFmtid,
                        {{PidCodePage, CodePage(932)},
                         {PidTitle, LpstrCounted(std::string("Ab\x82\xA0z\0", 6), 2)},
                         {PidAuthor, LpstrCounted(std::string("A\x82\xA0z\0", 5), 2)}}}}));
  Read();
  EXPECT_EQ(recorder.Text(), (std::u16string{u'A', u'b', u'A', 0x82A0}));
}

TEST_F(DocumentProperties, AnEmptyStringSendsNoCharacterSet) {
  Summary(PropertySet({{kSummaryFmtid, {{PidTitle, LpstrCounted("", 0)}}}}));
  // The tag is still opened and closed, so the host learns that the property exists and is empty.
  EXPECT_EQ(Read(), "SOBeginTag(0xA0010004,6) [6]\nSOEndTag(0xA0010004,6)\n");
}

// ---- Code page 1200: the strings of type 30 and the names are UTF-16.

TEST_F(DocumentProperties, UnderCodePage1200StringsAndNamesAreUtf16) {
  Summary(PropertySet({{kSummaryFmtid, {{PidCodePage, CodePage(1200)}, {PidTitle, WideLpstr(u"Über den Hafen")}}}}));
  DocSummary(PropertySet({{kUserDefinedFmtid,
                           {{PidCodePage, CodePage(1200)},
                            {PidDictionary, WideDictionary({{2, u"ab"}, {3, u"Größe"}})},
                            {2, WideLpstr(u"x")},
                            {3, WideLpstr(u"Zoll")}}}}));
  // The user-defined tags are 64 and 65 because the code page and the dictionary take places 0 and
  // 1 in the list. Each stream reports its own code page, even when the value does not change.
  EXPECT_EQ(Read(),
            "SOSetPropertyCharSet(0x14B00000,0,0)\n"
            "SOBeginTag(0xA0010004,6) [6]\nSOSetCharSet(0x14B00000)\nSOPutChar \"Über den Hafen\"\n"
            "SOEndTag(0xA0010004,6)\n"
            "SOSetPropertyCharSet(0x14B00000,0,0)\n"
            "SOBeginTag(0xA0010004,64) [64]\nSOSetCharSet(0x14B00000)\nSOBeginTag(0x201C0000,64)\n"
            "SOPutChar \"ab\"\nSOEndTag(0x201C0000,0xFFFFFFFF)\nSOSetCharSet(0x14B00000)\nSOPutChar \"x\"\n"
            "SOEndTag(0xA0010004,64)\n"
            "SOBeginTag(0xA0010004,65) [65]\nSOSetCharSet(0x14B00000)\nSOBeginTag(0x201C0000,65)\n"
            "SOPutChar \"Größe\"\nSOEndTag(0x201C0000,0xFFFFFFFF)\nSOSetCharSet(0x14B00000)\nSOPutChar \"Zoll\"\n"
            "SOEndTag(0xA0010004,65)\n");
}

// ---- User-defined properties.

TEST_F(DocumentProperties, UserDefinedPropertiesAreNamedFromTheDictionaryAndTaggedByTheirPlace) {
  DocSummary(PropertySet({{kUserDefinedFmtid,
                           {{2, Lpstr("first")},
                            {3, Lpstr("no name")},
                            {9, Lpstr("nine")},
                            {PidDictionary, Dictionary({{2, "Alpha"}, {9, "Ninth"}, {11, ""}, {0, "Zero"}})},
                            {2, Lpstr("second with pid 2")},
                            {11, Bool(1)}}}}));
  // The tag is 62 plus the property's place in the list, counted over every entry: "first" is 62,
  // "nine" at place 2 is 64, and the boolean at place 5 is 67, or 0xB0043 with its type 11 in the
  // upper half. Property 3 has no name and is left out, and so is the second property with id 2.
  // The empty name of 11 still gets its name tag, and the entry for id 0 does not turn the
  // dictionary into a property.
  EXPECT_EQ(Read(),
            "SOBeginTag(0xA0010004,62) [62]\nSOSetCharSet(0x14E40100)\nSOBeginTag(0x201C0000,62)\n"
            "SOPutChar \"Alpha\"\nSOEndTag(0x201C0000,0xFFFFFFFF)\nSOSetCharSet(0x14E40100)\nSOPutChar \"first\"\n"
            "SOEndTag(0xA0010004,62)\n"
            "SOBeginTag(0xA0010004,64) [64]\nSOSetCharSet(0x14E40100)\nSOBeginTag(0x201C0000,64)\n"
            "SOPutChar \"Ninth\"\nSOEndTag(0x201C0000,0xFFFFFFFF)\nSOSetCharSet(0x14E40100)\nSOPutChar \"nine\"\n"
            "SOEndTag(0xA0010004,64)\n"
            "SOBeginTag(0xA0010004,0xB0043) [67]\nSOSetCharSet(0x14E40100)\nSOBeginTag(0x201C0000,0xB0043)\n"
            "SOEndTag(0x201C0000,0xFFFFFFFF)\nSOPutPredefinedString(0x1012D)\nSOEndTag(0xA0010004,0xB0043)\n");
}

TEST_F(DocumentProperties, UserDefinedSectionWithoutDictionarySendsNoProperty) {
  DocSummary(PropertySet({{kUserDefinedFmtid, {{PidCodePage, CodePage(1252)}, {2, Lpstr("unnamed")}}}}));
  // The code page is still reported, although no property follows it.
  EXPECT_EQ(Read(), "SOSetPropertyCharSet(0x14E40100,0,0)\n");
}

TEST_F(DocumentProperties, UserDefinedSectionKeepsItsOwnCodePage) {
  // The summary is in Western European, the user-defined section in Cyrillic: a name and a value
  // in code page 1251 go out under its character set.
  const std::string name = "\xC8\xEC\xFF";
  const std::string value = "\xC4\xE0";
  Summary(PropertySet({{kSummaryFmtid, {{PidCodePage, CodePage(1252)}, {PidTitle, Lpstr("T")}}}}));
  DocSummary(
      PropertySet({{kDocSummaryFmtid, {{PidCodePage, CodePage(1252)}, {PidCompany, Lpstr("C")}}},
                   {kUserDefinedFmtid,
                    {{PidDictionary, Dictionary({{2, name}})}, {2, Lpstr(value)}, {PidCodePage, CodePage(1251)}}}}));
  // Keeps just the character-set calls, so the expected string shows their order across both
  // streams. The user-defined section's call must come after the company's and before its name,
  // although its code page is listed last.
  std::string charsets;
  std::istringstream calls(Read());
  for (std::string line; std::getline(calls, line);) {
    if (line.starts_with("SOSetPropertyCharSet") || line.starts_with("SOSetCharSet")) charsets += line + "\n";
  }
  EXPECT_EQ(charsets,
            "SOSetPropertyCharSet(0x14E40100,0,0)\nSOSetCharSet(0x14E40100)\n"  // the title
            "SOSetPropertyCharSet(0x14E40100,0,0)\nSOSetCharSet(0x14E40100)\n"  // the company
            "SOSetPropertyCharSet(0x14E30100,0,0)\nSOSetCharSet(0x14E30100)\n"  // the name
            "SOSetCharSet(0x14E30100)\n");                                      // the value
  // The Cyrillic bytes arrive as they stand in the stream; only the character set sent with them
  // tells the host how to show them.
  EXPECT_EQ(recorder.Text(), (std::u16string{u'T', u'C', 0xC8, 0xEC, 0xFF, 0xC4, 0xE0}));
}

// ---- Values.

TEST_F(DocumentProperties, IntegersGoOutThroughTheIntegerFormat) {
  Summary(PropertySet({{kSummaryFmtid, {{PidTitle, I4(-1)}}}}));
  // The property tag has type 3 in its upper half and the title's 6 below. The format is defined
  // in a tag of its own, with id 0xFFFFFFF1, before SOUseFormat names that id, and the value -1
  // follows as 0xFFFFFFFF.
  EXPECT_EQ(Read(),
            "SOBeginTag(0xA0010004,0x30006) [6]\n"
            "SOBeginTag(0xA0100000,0xFFFFFFF1)\n" +
                Repeat("SOPutSpecialChar(257)\n", 13) +
                "SOEndTag(0xA0100000,0xFFFFFFF1)\n"
                "SOUseFormat(2,0,0xFFFFFFF1)\n"
                "SOPutValue(14,0) [0xFFFFFFFF,0,0]\n"
                "SOEndTag(0xA0010004,0x30006)\n");
}

TEST_F(DocumentProperties, RealNumbersGoOutThroughTheConditionalFormat) {
  Summary(PropertySet({{kSummaryFmtid, {{PidTitle, R8(2.5)}}}}));
  // The same limit stands in both conditions of the format below.
  const std::string threshold = DoubleWords(99999999999999.0);
  const std::string digits = Repeat("SOPutSpecialChar(257)\n", 13);
  // Format 0xFFFFFFF2 has no digits of its own. It holds two conditions, each with the limit and
  // the id of another format, and the formats 0xFFFFFFF3 and 0xFFFFFFF4 are defined after it. The
  // value then uses 0xFFFFFFF2. Type 5 gives the 0x50006 in the property tag.
  EXPECT_EQ(Read(),
            "SOBeginTag(0xA0010004,0x50006) [6]\n"
            "SOBeginTag(0xA0100000,0xFFFFFFF2)\n"
            "SOSetAttribute(128,2,0,0xFFFFFFF3)\n"
            "SOPutValue(5,0) " +
                threshold +
                "\n"
                "SOSetAttribute(128,4,0,0xFFFFFFF4)\n"
                "SOPutValue(5,0) " +
                threshold +
                "\n"
                "SOEndTag(0xA0100000,0xFFFFFFF2)\n"
                "SOBeginTag(0xA0100000,0xFFFFFFF3)\n"
                "SOPutSpecialChar(257)\nSOPutSpecialChar(259)\n" +
                digits +
                "SOPutSpecialChar(267)\nSOPutSpecialChar(257)\nSOPutSpecialChar(257)\n"
                "SOEndTag(0xA0100000,0xFFFFFFF3)\n"
                "SOBeginTag(0xA0100000,0xFFFFFFF4)\n" +
                digits + "SOPutSpecialChar(259)\n" + digits +
                "SOEndTag(0xA0100000,0xFFFFFFF4)\n"
                "SOUseFormat(2,0,0xFFFFFFF2)\n"
                "SOPutValue(5,0) " +
                DoubleWords(2.5) +
                "\n"
                "SOEndTag(0xA0010004,0x50006)\n");
}

TEST_F(DocumentProperties, DatesGoOutAsDaysSince1601) {
  struct Case {
    uint64_t ticks;
    double days;
  };
  // A day has 86,400 seconds of 10,000,000 ticks, 864,000,000,000 in all, and
  // 125,911,584,000,000,000 divided by that is 145,731.
  const Case cases[] = {{0, 0.0}, {864000000000, 1.0}, {125911584000000000, 145731.0}};  // 1 January 2000
  for (const Case& c : cases) {
    Summary(PropertySet({{kSummaryFmtid, {{PidTitle, Filetime(c.ticks)}}}}));
    // The date travels as a double, through the same SOPutValue(5,0) call as a real number; the
    // format before it makes it a date. Type 64 is 0x40, hence 0x400006.
    EXPECT_EQ(Read(),
              "SOBeginTag(0xA0010004,0x400006) [6]\n"
              "SOSetAttribute(84,0x232F16,0,0)\n"
              "SOBeginTag(0xA0100000,0xFFFFFFF0)\n"
              "SOPutSpecialChar(292)\nSOPutSpecialChar(304)\nSOPutSpecialChar(290)\n"
              "SOPutSpecialChar(304)\nSOPutSpecialChar(295)\nSOPutSpecialChar(306)\n"
              "SOEndTag(0xA0100000,0xFFFFFFF0)\n"
              "SOUseFormat(2,0,0xFFFFFFF0)\n"
              "SOPutValue(5,0) " +
                  DoubleWords(c.days) +
                  "\n"
                  "SOEndTag(0xA0010004,0x400006)\n")
        << c.ticks;
  }
}

TEST_F(DocumentProperties, BooleansWideStringsAndOtherTypes) {
  // The subject is false with its padding set to all ones, so a reader that took 32 bits would
  // send true.
  Summary(PropertySet({{kSummaryFmtid,
                        {{PidCodePage, CodePage(1252)},
                         {PidTitle, Bool(0xFFFF)},
                         {PidSubject, Bool(0, 0xFFFF)},
                         {PidAuthor, Lpwstr(u"Zoë")},
                         {PidKeywords, I2(7)}}}}));
  // A wide string switches to the Unicode character set and afterwards back to the section's own,
  // so that the strings after it are not affected. The 16-bit integer is a type without a value
  // form here: its tag is opened and closed with nothing inside.
  EXPECT_EQ(Read(),
            "SOSetPropertyCharSet(0x14E40100,0,0)\n"
            "SOBeginTag(0xA0010004,0xB0006) [6]\nSOPutPredefinedString(0x1012D)\nSOEndTag(0xA0010004,0xB0006)\n"
            "SOBeginTag(0xA0010004,0xB0005) [5]\nSOPutPredefinedString(0x1012E)\nSOEndTag(0xA0010004,0xB0005)\n"
            "SOBeginTag(0xA0010004,4) [4]\nSOSetCharSet(0x14B00000)\nSOPutChar \"Zoë\"\nSOSetCharSet(0x14E40100)\n"
            "SOEndTag(0xA0010004,4)\n"
            "SOBeginTag(0xA0010004,0x20002) [2]\nSOEndTag(0xA0010004,0x20002)\n");
}

// ---- Damaged and hostile streams.

TEST_F(DocumentProperties, AStringEndsWhereTheStreamEnds) {
  // Each string claims 1,000 units and the stream ends in its characters.
  Summary(PropertySet({{kSummaryFmtid, {{PidTitle, LpstrCounted("Harbours", 1000)}}}}));
  std::vector<uint8_t> wide = PropertySet({{kDocSummaryFmtid, {{PidCompany, Lpwstr(u"Port")}}}});
  wide.resize(wide.size() - 4);  // the terminating 0 and the padding
  // With the last 4 bytes gone, the value is its type, its count and 8 bytes of characters, so the
  // count lies 12 bytes before the end.
  PutU32At(wide, wide.size() - 12, 1000);
  // The section's size is made to fit the shortened stream. Otherwise the size itself would be
  // wrong, and the test would no longer be about the string's count alone.
  PutU32At(wide, SectionOffset(wide, 0), static_cast<uint32_t>(wide.size() - SectionOffset(wide, 0)));
  DocSummary(wide);
  Read();
  EXPECT_EQ(recorder.Text(), u"HarboursPort");
  ExpectBalancedTags(recorder);
}

TEST_F(DocumentProperties, AStringCountOfAllBitsSetSendsNoCharacters) {
  // This count is handled differently from the 1,000 above, which sent the characters up to the
  // end of the stream. Here the property is opened and closed without text.
  Summary(PropertySet({{kSummaryFmtid, {{PidTitle, LpstrCounted("Harbours", 0xFFFFFFFF)}}}}));
  Read();
  EXPECT_EQ(recorder.Text(), u"");
  ExpectBalancedTags(recorder);
}

TEST_F(DocumentProperties, CountsBeyondTheStreamEndWhereItEnds) {
  std::vector<uint8_t> summary = PropertySet({{kSummaryFmtid, {{PidTitle, Lpstr("T")}, {PidAuthor, Lpstr("A")}}}});
  // The section count is the last header field, at 2 + 2 + 4 + 16 = 24.
  PutU32At(summary, 24, 0xFFFFFFFF);                             // sections
  // The property count is the second field of a section, after its size.
  PutU32At(summary, SectionOffset(summary, 0) + 4, 0x7FFFFFFF);  // properties
  Summary(summary);
  std::vector<uint8_t> user =
      PropertySet({{kUserDefinedFmtid, {{2, Lpstr("v")}, {PidDictionary, Dictionary({{2, "N"}})}}}});
  // The dictionary is the last value and takes 16 bytes, so its entry count lies 16 bytes before
  // the end.
  PutU32At(user, user.size() - 16, 0xFFFFFFFF);  // dictionary entries
  DocSummary(user);
  Read();
  // The properties that are really there all come through: the title and the author, then the
  // user-defined name N ahead of its value v.
  EXPECT_EQ(recorder.Text(), u"TANv");
  ExpectBalancedTags(recorder);
}

TEST_F(DocumentProperties, SectionsThatClaimMoreThanTheStreamHolds) {
  // A normal section may claim 4 bytes beyond the stream's end, not 5.
  for (const uint32_t beyond : {4u, 5u}) {
    std::vector<uint8_t> summary = PropertySet({{kSummaryFmtid, {{PidTitle, Lpstr("T")}}}});
    // The section is the last thing in the stream, so whatever is added to its true size reaches
    // beyond the end.
    PutU32At(summary, SectionOffset(summary, 0), U32At(summary, SectionOffset(summary, 0)) + beyond);
    Summary(summary);
    Read();
    EXPECT_EQ(recorder.Text(), beyond == 4 ? u"T" : u"") << beyond;
  }
  // A user-defined section that claims one byte more ends the stream's reading.
  std::vector<uint8_t> docSummary =
      PropertySet({{kUserDefinedFmtid, {{PidDictionary, Dictionary({{2, "N"}})}, {2, Lpstr("v")}}},
                   {kDocSummaryFmtid, {{PidCompany, Lpstr("C")}}}});
  const uint32_t ibUser = SectionOffset(docSummary, 0);
  // The user-defined section comes first, so its true end is well before the stream's. The size
  // written here runs from its start to one byte past the end of the stream.
  PutU32At(docSummary, ibUser, static_cast<uint32_t>(docSummary.size()) - ibUser + 1);
  DocSummary(docSummary);
  Read();
  // Neither the user-defined value nor the company in the section after it may arrive.
  EXPECT_EQ(recorder.Text(), u"");
}

// Every prefix of the streams, and every 32-bit field set to a large count or offset: each read
// ends, stays inside its stream, closes what it opened and leaves no tagged run open.
TEST_F(DocumentProperties, DamagedStreamsNeitherHangNorLeaveTheStream) {
  // The two streams together cover the decoders and value types: UTF-8, UTF-16, wide strings, a
  // real, a date, a boolean and a dictionary.
  const std::vector<uint8_t> summary = PropertySet({{kSummaryFmtid,
                                                     {{PidCodePage, CodePage(65001)},
                                                      {PidTitle, Lpstr("\xE2\x82\xAC uro")},
                                                      {PidAuthor, Lpwstr(u"Ann")},
                                                      {PidRevNumber, R8(1.5)},
                                                      {PidEditTime, Filetime(1)}}}});
  const std::vector<uint8_t> docSummary =
      PropertySet({{kDocSummaryFmtid, {{PidCodePage, CodePage(1200)}, {PidCompany, WideLpstr(u"Co")}}},
                   {kUserDefinedFmtid,
                    {{PidCodePage, CodePage(1200)},
                     {PidDictionary, WideDictionary({{2, u"Name"}, {3, u"Flag"}})},
                     {2, WideLpstr(u"v")},
                     {3, Bool(1)}}}});
  // Damages one stream in two ways, first by cutting it and then by overwriting it, and reads the
  // document after each change. Open streams are counted when the fixture is destroyed.
  const auto readEach = [&](const std::vector<uint8_t>& bytes, const char* stream) {
    // Runs from the empty stream to the complete one, both included.
    for (size_t length = 0; length <= bytes.size(); ++length) {
      AddMemoryChild(storage, stream,
                     std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(length)));
      Read();
      ExpectBalancedTags(recorder);
    }
    // The sets are built from 4-byte units, so steps of 4 reach each size, count, offset and type.
    // The stream's own length is among the values because it is the first offset that lies
    // outside.
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
      for (const uint32_t large : {0x7FFFFFFFu, 0xFFFFFFFFu, 0x80000000u, static_cast<uint32_t>(bytes.size())}) {
        std::vector<uint8_t> damaged = bytes;
        PutU32At(damaged, at, large);
        AddMemoryChild(storage, stream, damaged);
        Read();
        ExpectBalancedTags(recorder);
      }
    }
    // Leaves an empty stream behind, which sends nothing, so the other stream is then damaged and
    // read by itself.
    AddMemoryChild(storage, stream, {});
  };
  readEach(summary, kSummaryStream);
  readEach(docSummary, kDocSummaryStream);
}

// A property list that names one long title a thousand times, or a section list that names one
// section a thousand times, would have the host receive a million characters from a stream of a
// few kilobytes. In a sound stream every section and every value has bytes of its own, so the host
// receives no more than a few characters per byte of the stream: the first title whole, and word
// that the stream is damaged.
TEST_F(DocumentProperties, OverlappingValuesAndSectionsCostNoMoreThanTheStreamHolds) {
  constexpr uint32_t kTimesListed = 1000;
  constexpr uint32_t kTitleBytes = 1000;
  const std::string title(kTitleBytes - 1, 't');
  constexpr uint32_t kHeaderBytes = kSectionListStart;
  // The same value named by every entry of one section's property list.
  Bytes values;
  // This stream and the next are written by hand, because PropertySet gives every section and
  // every value bytes of its own and cannot make them overlap.
  values.u16(kByteOrderMark).u16(0).u32(kWriterSystem).zeros(16).u32(1);
  values.append(std::vector<uint8_t>(kSummaryFmtid.begin(), kSummaryFmtid.end())).u32(kHeaderBytes + kSectionListEntry);
  // The value follows the section's 8-byte head and its 1,000 list entries, at 8 + 8,000 = 8,008.
  // All entries point there.
  const uint32_t ibTitle = 8 + 8 * kTimesListed;
  values.u32(ibTitle + static_cast<uint32_t>(Lpstr(title).bytes.size())).u32(kTimesListed);
  for (uint32_t i = 0; i < kTimesListed; ++i) values.u32(PidTitle).u32(ibTitle);
  values.append(Lpstr(title).bytes);
  // The same section named by every entry of the section list.
  Bytes sections;
  sections.u16(kByteOrderMark).u16(0).u32(kWriterSystem).zeros(16).u32(kTimesListed);
  // The single section follows the whole section list, at 28 + 20 * 1,000 = 20,028.
  const uint32_t ibSection = kHeaderBytes + kSectionListEntry * kTimesListed;
  for (uint32_t i = 0; i < kTimesListed; ++i) {
    sections.append(std::vector<uint8_t>(kSummaryFmtid.begin(), kSummaryFmtid.end())).u32(ibSection);
  }
  const uint32_t ibValue = 16;  // after the section's size, its count and its one list entry
  sections.u32(ibValue + static_cast<uint32_t>(Lpstr(title).bytes.size())).u32(1).u32(PidTitle).u32(ibValue);
  sections.append(Lpstr(title).bytes);

  // The first stream is 48 + 8,008 + 1,008 = 9,064 bytes long, so at most 36,256 characters may
  // arrive, while sending the title for each entry would make 999,000.
  constexpr uint32_t kCharactersPerStreamByte = 4;
  for (const std::vector<uint8_t>& stream : {values.data(), sections.data()}) {
    Summary(stream);
    Read();
    const std::u16string text = recorder.Text();
    EXPECT_LE(text.size(), kCharactersPerStreamByte * stream.size());
    EXPECT_EQ(text.substr(0, title.size()), std::u16string(title.begin(), title.end()));
    // The overlap is met again and again, but the host must be told of it just once for a reading.
    EXPECT_EQ(recorder.Of("SOReportError").size(), 1u);
    EXPECT_EQ(recorder.damageSites, std::vector<DamageSite>{DamagePropertySet});
    ExpectBalancedTags(recorder);
  }
}

TEST_F(DocumentProperties, AFailedHostReadEndsTheStreamsData) {
  Summary(PropertySet({{kSummaryFmtid, {{PidTitle, Lpstr("T")}}}}));
  DocSummary(PropertySet({{kDocSummaryFmtid, {{PidCompany, Lpstr("C")}}}}));
  FaultsOf(storage).failReadAt = 0;
  Read();
  // The failed read costs the summary stream its title. The document-summary stream is still read,
  // so one failure does not end the whole reading.
  EXPECT_EQ(recorder.Text(), u"C");
}

// ---- The corpus of real documents.

std::filesystem::path CorpusDirectory() {
  // The environment variable takes precedence over the location worked out from the sample's path.
  if (const char* configured = std::getenv("W97_CORPUS_DIR")) return configured;
  // Goes up from the sample file to its directory and two levels further: /a/b/c/x.doc leads to
  // /a/shared/corpus.
  return std::filesystem::path(W97_SAMPLE_PATH).parent_path().parent_path().parent_path() / "shared" / "corpus";
}

// A JSON string that starts at text[at] (its opening quote); at moves past the closing quote.
std::string JsonString(const std::string& text, size_t* at) {
  std::string value;
  for (size_t i = *at + 1; i < text.size(); ++i) {
    if (text[i] == '"') {
      *at = i + 1;
      return value;
    }
    // The backslash is dropped and the character after it kept, so an escaped quote does not end
    // the string and a doubled backslash gives one.
    if (text[i] == '\\' && i + 1 < text.size()) ++i;
    value += text[i];
  }
  *at = text.size();
  // Without a closing quote the text so far is returned and the position is the end of the line,
  // which also ends the caller's loop over the properties.
  return value;
}

// expected.json holds one document a line: "name.doc": {..., "properties": {"title": "...", ...}}
std::map<std::string, std::map<std::string, std::string>> ExpectedProperties(const std::filesystem::path& path) {
  // This is no general JSON reader: it depends on each document having a line to itself and on the
  // exact spacing of the marker below.
  std::map<std::string, std::map<std::string, std::string>> documents;
  std::ifstream in(path);
  const std::string marker = "\"properties\": {";
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] != '"' || line.find("\"outcome\": \"read\"") == std::string::npos) continue;
    size_t at = 0;
    const std::string name = JsonString(line, &at);
    // Creates the entry even if the line has no properties, so that such a document is still
    // opened and expected to send none.
    auto& properties = documents[name];
    at = line.find(marker);
    if (at == std::string::npos) continue;
    at += marker.size();
    while (at < line.size() && line[at] == '"') {
      const std::string key = JsonString(line, &at);
      // Moves from the end of the key, over the colon, to the opening quote of its value.
      at = line.find('"', at);
      properties[key] = JsonString(line, &at);
      // Skips the comma and the space, which leaves the position on the next key's quote. After
      // the last value there is a closing brace instead, and the loop ends.
      if (at < line.size() && line[at] == ',') at += 2;
    }
  }
  return documents;
}

// The name of the system converter for a host character set of 8-bit property strings.
std::string ConverterOf(uint32_t charset) {
  // 0x14E40100 gives 0x4E4, which is 1252, and so the converter CP1252.
  const uint32_t codePage = charset >> 16 & 0x0FFF;
  // The mask drops the code page bits and compares the rest. The two forms are those of the
  // double-byte pages, such as 0x13A40000 for 932, and of the single-byte pages.
  if ((charset & 0xF000FFFF) == 0x10000000 || (charset & 0xF000FFFF) == 0x10000100) {
    return "CP" + std::to_string(codePage);
  }
  // Macintosh sets hold the code page less 10000: 0x80070100 gives 7 and so CP10007.
  if ((charset & 0xFF00FFFF) == 0x80000100)
    return codePage == 0 ? "MACINTOSH" : "CP" + std::to_string(10000 + codePage);
  return "";
}

// What the host shows for the characters it received under a character set, as UTF-8.
std::string HostText(const std::u16string& units, uint32_t charset) {
  std::string text;
  if (charset == CharsetUnicode) {
    for (size_t i = 0; i < units.size(); ++i) {
      char32_t c = units[i];
      // A surrogate pair becomes one character, and the index moves past its second half. A half
      // without its partner is passed on alone.
      if (IsHighSurrogate(c) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) c = JoinSurrogates(c, units[++i]);
      AppendUtf8(c, &text);
    }
    return text;
  }
  std::string bytes;
  for (const char16_t unit : units) {
    // Undoes the joining of double-byte characters: 0x82A0 becomes the bytes 82 A0, lead byte
    // first, as the converter expects them.
    if (unit > 0xFF) bytes += static_cast<char>(unit >> 8);
    bytes += static_cast<char>(unit & 0xFF);
  }
  const iconv_t converter = iconv_open("UTF-8", ConverterOf(charset).c_str());
  // The message takes the place of the text, so the comparison fails and shows which character set
  // had no converter.
  if (converter == reinterpret_cast<iconv_t>(-1)) return "<no converter for " + std::to_string(charset) + ">";
  // A UTF-8 character takes at most 4 bytes, so there is room for one per input byte and one more
  // for the flush.
  std::vector<char> out(bytes.size() * 4 + 4);
  char* in = bytes.data();
  size_t inLeft = bytes.size();
  char* outNext = out.data();
  size_t outLeft = out.size();
  iconv(converter, &in, &inLeft, &outNext, &outLeft);
  // Some converters hold the last character back until they are flushed (code page 1255 composes
  // a letter with the marks that follow it).
  iconv(converter, nullptr, nullptr, &outNext, &outLeft);
  iconv_close(converter);
  // The converter has moved outNext to the end of what it wrote, so the unused rest of the buffer
  // is left out.
  return std::string(out.data(), outNext);
}

// expected.json leaves out a property whose text holds no letter or digit (" ", "_", ".").
bool HasWord(const std::string& text) {
  // Any byte from 0x80 up belongs to a character outside ASCII and counts as a letter. Testing
  // that first also keeps negative char values away from isalnum, which is not defined for them.
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80 || isalnum(c); });
}

// The first text of each host property that holds a word, as the host shows it.
std::map<uint32_t, std::string> HostProperties(const Recorder& recorder) {
  // Walks through the calls as a host would, remembering the last character set and the open
  // property. A tag of 0 means that no property is open, and characters received then are ignored.
  std::map<uint32_t, std::string> properties;
  uint32_t charset = 0;
  uint32_t tag = 0;
  std::string text;
  for (const Event& event : recorder.events) {
    if (event.call == "SOSetCharSet") charset = event.args[0];
    if (event.call == "SOBeginTag" && event.args[0] == TagProperty) {
      // The record's first word is the property's number without its type, the value shown in
      // brackets in the tests above: a tag of 0x30006 gives 6.
      tag = event.record.at(0);
      text.clear();
    }
    if (event.call == "SOPutChar" && tag != 0) text += HostText(event.text, charset);
    if (event.call == "SOEndTag" && event.args[0] == TagProperty) {
      // A property that holds no word is not stored, so a later one with the same number can still
      // supply the text. Once stored, the first text stays.
      if (HasWord(text) && !properties.contains(tag)) properties[tag] = text;
      tag = 0;
    }
  }
  return properties;
}

TEST(DocumentPropertiesCorpus, TitleAndAuthorOfEveryReadableDocument) {
  const std::filesystem::path corpus = CorpusDirectory();
  // The corpus is optional: where its directory is missing, the test is skipped and not failed.
  if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  const auto documents = ExpectedProperties(corpus / "expected.json");
  // A list that is missing or cannot be parsed yields no documents, and the loop below would then
  // compare nothing.
  ASSERT_FALSE(documents.empty());
  // The tags are the host's numbers, 6 for the title and 4 for the author, as in the summary
  // section test.
  const std::pair<const char*, uint32_t> compared[] = {{"title", 6}, {"author", 4}};
  int matched = 0;
  for (const auto& [name, expected] : documents) {
    std::string error;
    FileObject* file = OpenHostFile((corpus / name).c_str(), &error);
    // A listed document that does not open ends the whole test, not only its own turn.
    ASSERT_NE(file, nullptr) << name << ": " << error;
    W97Proc* proc = static_cast<W97Proc*>(calloc(1, sizeof(W97Proc)));
    Recorder recorder;
    // The same set-up as in the fixture, made anew for each document so that no character set or
    // event carries over from one to the next.
    for (int16_t id = 1; id <= SOCallbackCount; ++id) VwSetSoRtn(id, nullptr, proc);
    AttachRecorder(proc, &recorder, VwSetSoRtn, SetUser);
    proc->doc.hDocFile = file;
    proc->doc.propCharset = kHostCharset;
    HandleOLEDocumentProperties(proc);
    EXPECT_EQ(OpenChildCount(file), 0u) << name;
    ExpectBalancedTags(recorder);
    const std::map<uint32_t, std::string> received = HostProperties(recorder);
    for (const auto& [key, tag] : compared) {
      const auto want = expected.find(key);
      const auto got = received.find(tag);
      // A property missing on either side counts as an empty text, so a document with no title in
      // the list passes only if the host received none with a word in it.
      const std::string wanted = want == expected.end() ? "" : want->second;
      const std::string gotten = got == received.end() ? "" : got->second;
      EXPECT_EQ(gotten, wanted) << name << " " << key;
      if (gotten == wanted) ++matched;
    }
    // The proc only borrows the file, so the two are released separately.
    free(proc);
    CloseHostFile(file);
  }
  EXPECT_GT(matched, 0);
}

}  // namespace
