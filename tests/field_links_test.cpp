// Hyperlinks, links and cross-references as the host receives them: each field's target is
// registered and described (an address, a location within it) and a tagged run opens around the
// field's result. A HYPERLINK field with a data character takes its target from the hyperlink
// object in "Data", whose every length is checked against the record; one without takes it from
// its instruction, as LINK and reference fields do.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "reader/field_links.h"
#include "structure/field_types.h"
#include "support/doc_records.h"
#include "support/field_data.h"
#include "text_fixture.h"

namespace {

// A link as the host sees it: the strings that its description names, the run that opened with
// it, and the screen tip that the run's record names.
struct Link {
  // Equality compares all four fields, so an expected value that leaves a field out demands that
  // the host received nothing for it: a screen tip that turns up unasked fails the comparison.
  std::u16string address = {};
  std::u16string location = {};
  uint32_t tag = 0;  // TagHyperlink or TagReference; 0: no run opened
  std::u16string screenTip = {};
  bool operator==(const Link&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the namespace of Link. Each UTF-16 unit is narrowed to one char, which is enough for the ASCII
// cases, while a letter such as U+00E4 prints as a single raw byte. The stream is left in
// hexadecimal.
void PrintTo(const Link& link, std::ostream* os) {
  *os << "{address \"" << std::string(link.address.begin(), link.address.end()) << "\", location \""
      << std::string(link.location.begin(), link.location.end()) << "\", tag " << std::hex << link.tag << ", tip \""
      << std::string(link.screenTip.begin(), link.screenTip.end()) << "\"}";
}

constexpr uint32_t kScreenTipWord = 2;  // SOLinkDesc.idScreenTip

// Rebuilds the links in one pass over the recorded calls. The ids that the host returned tie the
// calls together: a string's id leads from an attribute to its text, and a description's id leads
// from a run to its link. A call that names an id must therefore come after the call that returned
// it.
std::vector<Link> LinksOf(const Recorder& text) {
  // Looked up with operator[], so an id that was never registered reads as an empty string and
  // shows up as a mismatch in the comparison.
  std::map<uint32_t, std::u16string> strings;
  // Holds positions rather than pointers, because links grows during the pass and may move its
  // elements.
  std::map<uint32_t, size_t> byDescription;
  std::vector<Link> links;
  for (const Event& e : text.events) {
    if (e.call == "SORegisterString") {
      strings[e.result] = e.text;
    } else if (e.call == "SOBeginDescription") {
      // Taken before the new entry is appended, so the size is that entry's index: 0 for the first
      // description, 1 for the second.
      byDescription[e.result] = links.size();
      // Location attributes carry no description id and go to the newest entry. LocLinkAddress
      // fills the address and any other kind fills the location.
      links.emplace_back();
    } else if (e.call == "SOSetAttribute" && e.args[0] == AttrLocation && !links.empty()) {
      (e.args[1] == LocLinkAddress ? links.back().address : links.back().location) = strings[e.args[2]];
    } else if (e.call == "SOBeginTag" && (e.args[0] == TagHyperlink || e.args[0] == TagReference)) {
      // The second argument of the begin tag is the id of the description that the run belongs to,
      // so a run finds its link even when other descriptions came in between.
      const auto described = byDescription.find(e.args[1]);
      if (described == byDescription.end()) {
        // A non-fatal failure, since the ASSERT macros need a function that returns void. The pass
        // goes on and the remaining links are still compared.
        ADD_FAILURE() << "a link run opened with no description";
        continue;
      }
      Link& link = links[described->second];
      // A description whose run never opens keeps tag 0 and so differs from what Hyperlink() and
      // Reference() build.
      link.tag = e.args[0];
      // The tag is tested first because the record of a reference run has its description id in
      // this word, which would otherwise be looked up as a string. In a hyperlink's record, 0
      // means no tip.
      if (e.args[0] == TagHyperlink && e.record[kScreenTipWord] != 0)
        link.screenTip = strings[e.record[kScreenTipWord]];
    }
  }
  return links;
}

std::vector<Link> LinksIn(const Doc& doc) { return LinksOf(TextCalls(ReadThrough(doc).recorder)); }

// Builds an expected link without a screen tip; a test that wants one sets it on the result.
Link Hyperlink(std::u16string address, std::u16string location = {}) {
  return {.address = std::move(address), .location = std::move(location), .tag = TagHyperlink};
}
Link Reference(std::u16string file, std::u16string item) {
  return {.address = std::move(file), .location = std::move(item), .tag = TagReference};
}

// A HYPERLINK field whose data character names the record at the start of "Data". Its
// instruction names another address, which the record's presence overrules.
Doc HyperlinkField(const std::vector<uint8_t>& record) {
  // As the instruction holds a usable address of its own, a test that expects no link from a bad
  // record also shows that the reader does not fall back on the instruction.
  return Doc()
      .fieldBegin(FieldHyperlink)
      .text(" HYPERLINK \"http://elsewhere/\" ")
      .fieldData(0)
      .fieldSeparator()
      .text("here")
      .fieldEnd()
      .paragraph()
      .stream("Data", record);
}

// Joins the pieces in the order given, which must be the order of the object: display name, then
// moniker, then location.
std::vector<uint8_t> Parts(std::initializer_list<std::vector<uint8_t>> parts) { return Join(parts); }

// The 24 bytes after a URL's terminator that some writers' URL monikers count in their length.
constexpr uint32_t kSerialBytes = 24;

TEST(HyperlinkObjects, TheObjectNamesTheAddressAndTheLocation) {
  const struct {
    const char* what;
    HyperlinkObject object;
    Link expected;
  } cases[] = {
      {"a URL", {.parts = UrlMoniker(u"http://testuri.org/")}, Hyperlink(u"http://testuri.org/")},
      {"a URL whose length covers bytes after its terminator",
       {.parts = UrlMoniker(u"mailto:desk@example.cy", kSerialBytes)},
       Hyperlink(u"mailto:desk@example.cy")},
      {"a URL with its location appended",
       {.flags = HasMoniker | IsAbsolute | HasLocation,
        .parts = Parts({UrlMoniker(u"http://x.org/a"), HyperlinkString(u"part")})},
       Hyperlink(u"http://x.org/a#part")},
      {"an appended location directly after a URL whose length covers further bytes",
       {.flags = HasMoniker | IsAbsolute | HasLocation,
        .parts = Parts({UrlMoniker(u"http://x.org/a", kSerialBytes), HyperlinkString(u"part")})},
       Hyperlink(u"http://x.org/a#part")},
      {"a URL with a location of its own",
       {.flags = HasMoniker | HasLocation, .parts = Parts({UrlMoniker(u"http://x.org/"), HyperlinkString(u"top")})},
       Hyperlink(u"http://x.org/", u"top")},
      {"a location alone", {.flags = HasLocation, .parts = HyperlinkString(u"Chapter2")}, Hyperlink(u"", u"Chapter2")},
      {"a relative file with its 8-bit path",
       {.flags = HasMoniker, .parts = FileMoniker(2, "docs\\a.doc")},
       Hyperlink(u"../../docs\\a.doc")},
      {"a relative file with a Unicode path",
       {.flags = HasMoniker, .parts = FileMoniker(1, "a.doc", u"\u00E4.doc")},
       Hyperlink(u"../\u00E4.doc")},
      {"a file with a location of its own",
       {.flags = HasMoniker | HasLocation, .parts = Parts({FileMoniker(0, "a.doc"), HyperlinkString(u"Intro")})},
       Hyperlink(u"a.doc", u"Intro")},
      {"a URL after the display name",
       {.flags = HasMoniker | IsAbsolute | SiteGaveDisplayName | HasDisplayName,
        .parts = Parts({HyperlinkString(u"Our site"), UrlMoniker(u"http://x.org/")})},
       Hyperlink(u"http://x.org/")},
      {"a header size whose high word some writers set to 8",
       {.parts = UrlMoniker(u"http://x.org/"), .headerHighWord = 8},
       Hyperlink(u"http://x.org/")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Comparing with a vector of one link also fails when a second link is described or when the
    // run does not open.
    EXPECT_EQ(LinksIn(HyperlinkField(EncodeHyperlinkObject(c.object))), std::vector<Link>{c.expected});
  }
}

TEST(HyperlinkObjects, TheDescriptionAndTheRunFollowTheHostsSequence) {
  // CP 0 the begin character, 1 to 31 the instruction, 32 the data character, 33 the separator:
  // the result, and so the link's location id, is at CP 34. A separate location is registered
  // with its count as the record gives it, the terminating zero included.
  const Doc doc = HyperlinkField(EncodeHyperlinkObject(
      {.flags = HasMoniker | HasLocation, .parts = Parts({UrlMoniker(u"http://x.org/"), HyperlinkString(u"top")})}));
  // Recorded once, so that the ids read from it below are the same ones that the rendered calls
  // contain.
  const Recorder text = TextCalls(ReadThrough(doc).recorder);
  const std::vector<Event> strings = text.Of("SORegisterString");
  const std::vector<Event> descriptions = text.Of("SOBeginDescription");
  // These stop the test before the indexing below would reach past the end of a vector.
  ASSERT_EQ(strings.size(), 2u);
  ASSERT_EQ(descriptions.size(), 1u);
  const std::string address = std::to_string(strings[0].result);
  const std::string location = std::to_string(strings[1].result);
  const std::string link = std::to_string(descriptions[0].result);
  // Of the attributes, just those that describe the link are kept; character formatting would
  // otherwise appear among the expected calls.
  const Recorder calls = Where(text, [](const Event& e) {
    if (e.call == "SOSetAttribute") return e.args[0] == AttrLocation || e.args[0] == AttrEndDescription;
    return e.call == "SORegisterString" || e.call == "SOBeginDescription" || e.call == "SOBeginTag" ||
           e.call == "SOEndTag" || e.call == "SOPutChar";
  });
  EXPECT_EQ(calls.Render(), "SORegisterString(0x14B00000,13) \"http://x.org/\" -> " + address +
                                "\nSORegisterString(0x14B00000,4) \"top\" -> " + location +
                                "\nSOBeginDescription(34) -> " + link + "\nSOSetAttribute(193,128," + address +
                                ",0)\nSOSetAttribute(193,512," + location +
                                ",0)\nSOSetAttribute(194,0,0,0)\nSOBeginTag(0x8003000C," + link + ") [0," + link +
                                ",0]\nSOPutChar \"here\"\nSOEndTag(0x8003000C,0xFFFFFFFF)\n");
}

// Each record breaks one length or identity check. The count 0x80000001 is there for the
// arithmetic: doubled to bytes in 32 bits it wraps to 2, which would seem to fit, so the count has
// to be checked in a way that survives the overflow. The 400 parent steps would need 1200
// characters of "../".
TEST(HyperlinkObjects, ADamagedObjectMakesNoLinkAndTheResultIsStillDelivered) {
  const std::vector<uint8_t> url = UrlMoniker(u"http://x.org/");
  // The URL's length, 4 bytes into its moniker after the class id.
  const auto WithUrlLength = [&](uint32_t length) {
    // Works on a copy, as the cases below share url. The length is written low byte first at
    // offsets 16 to 19, behind the 16-byte class id: 0x400 becomes 00 04 00 00. The other value,
    // 60, is more than the 28 bytes of the URL with its terminator plus the 24 that a writer may
    // count in addition.
    std::vector<uint8_t> parts = url;
    for (int i = 0; i < 4; ++i) parts[16 + i] = static_cast<uint8_t>(length >> (8 * i));
    return parts;
  };
  // A location's count at the record's end.
  const auto CountOnly = [](uint32_t count) { return Bytes().u32(count).data(); };
  // Cut after encoding, so the length inside the record still states the full size while the
  // stream ends 20 bytes earlier.
  std::vector<uint8_t> cutByTheStream = EncodeHyperlinkObject({.parts = UrlMoniker(u"http://x.org/long/path")});
  cutByTheStream.resize(cutByTheStream.size() - 20);
  const struct {
    const char* what;
    std::vector<uint8_t> record;
  } cases[] = {
      {"a record longer than a hyperlink object can be", EncodeHyperlinkObject({.parts = url, .lcb = 1025})},
      {"a record too short for its header", EncodeHyperlinkObject({.parts = url, .lcb = 6})},
      {"another class", EncodeHyperlinkObject({.parts = url, .standardClass = false})},
      {"a URL longer than the record", EncodeHyperlinkObject({.parts = WithUrlLength(0x400)})},
      {"a URL that runs past the record's end", EncodeHyperlinkObject({.parts = WithUrlLength(60)})},
      {"an appended location that runs past the record's end",
       EncodeHyperlinkObject({.flags = HasMoniker | IsAbsolute | HasLocation, .parts = Parts({url, CountOnly(40)})})},
      {"an appended location of a count no record can hold",
       EncodeHyperlinkObject(
           {.flags = HasMoniker | IsAbsolute | HasLocation, .parts = Parts({url, CountOnly(0x80000001)})})},
      {"a location of its own that runs past the record's end",
       EncodeHyperlinkObject({.flags = HasMoniker | HasLocation, .parts = Parts({url, CountOnly(40)})})},
      {"more parent steps than a link can hold",
       EncodeHyperlinkObject({.flags = HasMoniker, .parts = FileMoniker(400, "a")})},
      {"a record that the stream cuts short", cutByTheStream},
      {"a record of nothing but its length", Bytes().u32(200).data()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The result text must arrive and no error may be reported: for these records the field merely
    // loses its link.
    const Recorder text = TextCalls(ReadThrough(HyperlinkField(c.record)).recorder);
    EXPECT_EQ(LinksOf(text), std::vector<Link>{});
    // Stricter than having no link. In the cases with a sound URL and a bad location, the address
    // must not be registered before the location has been checked.
    EXPECT_TRUE(text.Of("SORegisterString").empty());
    EXPECT_TRUE(text.Of("SOReportError").empty());
    EXPECT_EQ(text.Text(), u"here");
  }
}

// The counterpart of the accepted high word 8: with 9 the link is dropped as well, but this time
// the host is told.
TEST(HyperlinkObjects, AnUnusableHeaderSizeIsReported) {
  // The whole outcome is kept because the damage sites are read from the unfiltered recorder.
  const ReadOutcome read =
      ReadThrough(HyperlinkField(EncodeHyperlinkObject({.parts = UrlMoniker(u"http://x.org/"), .headerHighWord = 9})));
  const Recorder text = TextCalls(read.recorder);
  EXPECT_EQ(LinksOf(text), std::vector<Link>{});
  EXPECT_EQ(Only(text, {"SOReportError"}).Render(), "SOReportError(1)\n");
  EXPECT_EQ(read.recorder.damageSites, std::vector<DamageSite>{DamageHyperlinkRecord});
}

TEST(HyperlinkObjects, WithoutADataStreamTheFieldHasNoLink) {
  // The instruction names a usable address, yet no link is expected: the data character commits
  // the field to the "Data" stream even when the document has none.
  const Doc doc = Doc()
                      .fieldBegin(FieldHyperlink)
                      .text(" HYPERLINK \"http://x.org/\" ")
                      .fieldData(0)
                      .fieldSeparator()
                      .text("here")
                      .fieldEnd()
                      .paragraph();
  const Recorder text = TextCalls(ReadThrough(doc).recorder);
  EXPECT_EQ(LinksOf(text), std::vector<Link>{});
  EXPECT_EQ(text.Text(), u"here");
}

// The outer link's run is still open when the inner field's separator is reached. The inner object
// has a location and no address, so it must neither open a run nor describe a link.
TEST(HyperlinkObjects, InsideAnOpenHyperlinkALocationAloneSendsNothing) {
  DataStreamBytes data;
  // add returns the object's offset in the stream, which the field's data character then carries.
  // Both objects have to be added before data.bytes() is taken for the document.
  const uint32_t outer = data.add(EncodeHyperlinkObject({.parts = UrlMoniker(u"http://x.org/")}));
  const uint32_t inner = data.add(EncodeHyperlinkObject({.flags = HasLocation, .parts = HyperlinkString(u"top")}));
  const Doc doc = Doc()
                      .fieldBegin(FieldHyperlink)
                      .text(" HYPERLINK ")
                      .fieldData(outer)
                      .fieldSeparator()
                      .text("a ")
                      .fieldBegin(FieldHyperlink)
                      .text(" HYPERLINK \\l \"top\" ")
                      .fieldData(inner)
                      .fieldSeparator()
                      .text("b")
                      .fieldEnd()
                      .fieldEnd()
                      .paragraph()
                      .stream("Data", data.bytes());
  const Recorder text = TextCalls(ReadThrough(doc).recorder);
  EXPECT_EQ(LinksOf(text), std::vector<Link>{Hyperlink(u"http://x.org/")});
  // The one string is the outer address; "top" must not be registered even though nothing would
  // refer to it.
  EXPECT_EQ(text.Of("SORegisterString").size(), 1u);
}

TEST(HyperlinkObjects, EveryHyperlinkOfADocumentReadsTheOneDataStream) {
  // The host stops at every paragraph, saves the state, reads one call ahead and restores the
  // state: the objects after each stop still come from "Data", which is opened once and closed
  // with the document (Close checks that nothing below the host's file is left open).
  DataStreamBytes data;
  const std::vector<std::u16string> addresses = {u"http://a.org/", u"http://b.org/", u"http://c.org/"};
  Doc doc;
  for (const std::u16string& address : addresses) {
    const uint32_t fc = data.add(EncodeHyperlinkObject({.parts = UrlMoniker(address)}));
    // The builder calls change doc itself, so each round appends one more paragraph with its own
    // field and offset.
    doc.fieldBegin(FieldHyperlink).text(" HYPERLINK ").fieldData(fc).fieldSeparator().text("x").fieldEnd().paragraph();
  }
  // Attached after the loop, when the stream holds all three objects.
  doc.stream("Data", data.bytes());
  // Driven by hand instead of through ReadThrough, since the test needs the host's list of opened
  // streams and its own call to Close.
  HostedFilter host;
  ASSERT_TRUE(host.ready());
  // The answer 1 at a paragraph break makes the host stop there; other breaks get 0 and reading
  // goes on.
  const HostOptions options{.answerBreak = [](uint32_t code) { return code == BreakParagraph ? 1u : 0u; },
                            .rereadAfterRestore = true};
  host.recorder.answerBreak = options.answerBreak;
  ASSERT_EQ(host.Open(doc.build(), options), VwOpenOk);
  EXPECT_EQ(host.Read().back(), VwReadEnd);
  // Three links in document order, none missing or repeated, although the reader's state is
  // restored between them.
  EXPECT_EQ(LinksOf(TextCalls(host.recorder)),
            (std::vector<Link>{Hyperlink(addresses[0]), Hyperlink(addresses[1]), Hyperlink(addresses[2])}));
  const auto dataOpens =
      std::count_if(host.opens.begin(), host.opens.end(), [](const HostOpen& open) { return open.name == "Data"; });
  EXPECT_EQ(dataOpens, 1);
  host.Close();
}

// A field without a data character: the target comes from the instruction.
std::vector<Link> LinksOfInstruction(uint8_t flt, const char* instruction) {
  // No data character is placed in the field, so the instruction is the sole source of the target.
  return LinksIn(Doc().field(flt, instruction, "here").paragraph());
}

// Unlike an absolute URL object, an instruction keeps the location apart from the address, with no
// '#' joined on. In the backslash case the C++ literal spells the field text C:\\dir\\a.doc, from
// which the address C:\dir\a.doc is expected.
TEST(HyperlinkInstructions, TheInstructionNamesTheAddressAndTheLocation) {
  const struct {
    const char* instruction;
    Link expected;
  } cases[] = {
      // Without data there is no screen tip.
      {" HYPERLINK \"http://x.org/\" \\l \"part\" \\o \"Go there\" ", Hyperlink(u"http://x.org/", u"part")},
      {" HYPERLINK http://x.org/ ", Hyperlink(u"http://x.org/")},
      // A switch right after the keyword is no address, nor is a second blank.
      {" HYPERLINK \\l \"Chapter 2\" ", Hyperlink(u"", u"Chapter 2")},
      {" HYPERLINK  \"http://x.org/\" ", Hyperlink(u"http://x.org/")},
      // The last \l names the location.
      {" HYPERLINK \"a.doc\" \\l \"one\" \\l \"two\" ", Hyperlink(u"a.doc", u"two")},
      // A field instruction doubles its backslashes; the address keeps one of each pair.
      {" HYPERLINK \"C:\\\\dir\\\\a.doc\" ", Hyperlink(u"C:\\dir\\a.doc")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.instruction);
    EXPECT_EQ(LinksOfInstruction(FieldHyperlink, c.instruction), std::vector<Link>{c.expected});
  }
  // A field that the field table leaves untyped is a hyperlink by its keyword.
  const Doc keyword =
      Doc().special(0x13).text("PRIVATEHREF=\"http://x.org/\"").special(0x14).text("x").special(0x15).paragraph();
  // 0x13, 0x14 and 0x15 are the begin, separator and end characters, placed here without a field
  // type, so the keyword is all that marks the field as a hyperlink.
  EXPECT_EQ(LinksIn(keyword), std::vector<Link>{Hyperlink(u"http://x.org/")});
}

// Address and tip come from different places: the record in "Data" gives the address, and the \o
// switch of the instruction gives the tip. A quoted tip runs to the closing quote, with \"
// standing for a quote inside it, while an unquoted one ends at the first blank, so "Go there"
// without quotes yields "Go".
TEST(HyperlinkInstructions, AHyperlinkObjectTakesItsScreenTipFromTheInstruction) {
  const auto WithTip = [](const char* instruction) {
    return LinksIn(Doc()
                       .fieldBegin(FieldHyperlink)
                       .text(instruction)
                       .fieldData(0)
                       .fieldSeparator()
                       .text("here")
                       .fieldEnd()
                       .paragraph()
                       .stream("Data", EncodeHyperlinkObject({.parts = UrlMoniker(u"http://x.org/")})));
  };
  const Link link = Hyperlink(u"http://x.org/");
  const struct {
    const char* instruction;
    std::u16string tip;
  } cases[] = {
      {" HYPERLINK \"http://x.org/\" \\o \"Go there\" ", u"Go there"},
      {" HYPERLINK \"http://x.org/\" \\o Go there ", u"Go"},
      {" HYPERLINK \"http://x.org/\" \\o \"Say \\\"hi\\\"\" ", u"Say \"hi\""},
      {" HYPERLINK \"http://x.org/\" ", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.instruction);
    // A fresh copy for each case, so that no tip carries over into the next one.
    Link expected = link;
    expected.screenTip = c.tip;
    EXPECT_EQ(WithTip(c.instruction), std::vector<Link>{expected});
  }
}

// After the keyword come three words: the first is passed over, the second becomes the address
// with its doubled backslashes halved, and the third becomes the location. The switches behind
// them add nothing.
TEST(LinkFields, ALinkNamesItsFileAndItem) {
  const Recorder text = TextCalls(
      ReadThrough(Doc()
                      .field(FieldLink, " LINK Excel.Sheet.8 \"C:\\\\data\\\\book.xls\" Sheet1!R1C1 \\a \\f 4 ", "42")
                      .paragraph())
          .recorder);
  EXPECT_EQ(LinksOf(text), std::vector<Link>{Reference(u"C:\\data\\book.xls", u"Sheet1!R1C1")});
  const std::vector<Event> runs = Only(text, {"SOBeginTag"}).events;
  ASSERT_EQ(runs.size(), 1u);
  // The third word of a reference run's record repeats the description id that the begin tag
  // carries as its second argument.
  EXPECT_EQ(runs[0].record, (std::vector<uint32_t>{0, 0, runs[0].args[1], 0xFFFFFFFF}));
  EXPECT_EQ(Only(text, {"SOPutChar", "SOEndTag"}).Render(), "SOPutChar \"42\"\nSOEndTag(0x801D0010,0xFFFFFFFF)\n");
}

// The expected value is a vector because a REF without a bookmark makes no link at all. The \h
// switch takes no argument, so in the PAGEREF case the word after it is still the bookmark.
TEST(LinkFields, AReferenceNamesItsBookmark) {
  const struct {
    uint8_t flt;
    const char* instruction;
    std::vector<Link> expected;
  } cases[] = {
      {FieldRef, " REF Intro \\h ", {Reference(u"", u"Intro")}},
      {FieldPageRef, " PAGEREF \\h Intro ", {Reference(u"", u"Intro")}},
      {FieldNoteRef, " NOTEREF \"Note 1\" ", {Reference(u"", u"Note 1")}},
      {FieldRef, " REF ", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.instruction);
    EXPECT_EQ(LinksOfInstruction(c.flt, c.instruction), c.expected);
  }
}

TEST(LinkFields, AReferenceInAnotherReferencesResultOpensNoSecondRun) {
  // A bookmark's text that holds a cross-reference: the story keeps one reference run, which the
  // inner field's end closes.
  const Doc doc = Doc()
                      .fieldBegin(FieldRef)
                      .text(" REF Outer ")
                      .fieldSeparator()
                      .text("a")
                      .field(FieldRef, " REF Inner ", "b")
                      .text("c")
                      .fieldEnd()
                      .paragraph();
  const Recorder text = TextCalls(ReadThrough(doc).recorder);
  // The single begin tag belongs to the outer field. The inner end closes that run after "ab", so
  // "c" arrives outside any run and the outer end sends no second end tag.
  EXPECT_EQ(Only(text, {"SOPutChar", "SOBeginTag", "SOEndTag"}).Render(),
            "SOBeginTag(0x801D0010,5) [0,0,5,0xFFFFFFFF]\nSOPutChar \"ab\"\nSOEndTag(0x801D0010,0xFFFFFFFF)\n"
            "SOPutChar \"c\"\n");
}

// The reader drops the switch \* but returns MERGEFORMAT as a word. A doubled backslash starts a
// word instead of a switch, and both backslashes are kept at this level; halving them is left to
// the code that makes an address.
TEST(LinkFields, TheWordsOfAnInstructionSkipSwitchesButNotTheirArguments) {
  const std::u16string instruction = u" REF \\* MERGEFORMAT \"two words\" \\\\server\\share ";
  std::vector<uint16_t> text(instruction.begin(), instruction.end());
  // As long as the whole instruction, so any single word fits.
  std::vector<uint16_t> out(text.size());
  // Carried from call to call: each call resumes where the previous one stopped.
  uint16_t pos = 0;
  std::vector<std::u16string> words;
  // Four words and the final 0 take five calls. The bound of 8 ends the loop even if the position
  // stops advancing, and the comparison then fails instead of the test hanging.
  for (int i = 0; i < 8; ++i) {
    const uint16_t n =
        ReadNextWordFromString(text.data(), &pos, static_cast<uint16_t>(text.size()), out.data(), nullptr);
    if (n == 0) break;
    // Copied at once, because the next call writes its word into the same buffer.
    words.emplace_back(out.begin(), out.begin() + n);
  }
  EXPECT_EQ(words, (std::vector<std::u16string>{u"REF", u"MERGEFORMAT", u"two words", u"\\\\server\\share"}));
}

}  // namespace
