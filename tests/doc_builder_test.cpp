// The document builder that the other tests make their documents with, read back the way the
// format is read: the compound file through the stand-in host, the header at Word 97's offsets,
// the text through the piece table and the paragraphs and runs through the formatting pages.
#include "support/doc_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/host_file.h"

namespace {

// Word 97 header offsets: fcMin, the story lengths in rgLw (csw 14, cslw 22) and the pairs of
// rgFcLcb (from byte 154).
constexpr size_t kFcMin = 24;
// The fixed parts add up: a 32-byte base, the 2-byte csw, 14 words and the 2-byte cslw put rgLw at
// 32 + 2 + 28 + 2 = 64.
constexpr size_t kRgLw = 64;
constexpr size_t kRgFcLcb = 154;
// The pair constants are indexes, not byte offsets: pair 12 lies at byte 154 + 8 * 12 = 250, its
// fc first and its lcb 4 bytes later.
constexpr size_t kPairPlcfBteChpx = 12;
constexpr size_t kPairPlcfBtePapx = 13;
constexpr size_t kPairClx = 33;
// Set in a piece's fc when its text is 8-bit; the remaining bits then hold twice the byte offset.
constexpr uint32_t kCompressed = 0x40000000;
constexpr uint8_t kClxPieceTable = 2;
constexpr size_t kPage = 512;

// at() throws on an offset outside the stream, so a bad table offset fails the test instead of
// reading stray memory.
uint32_t U16At(const std::vector<uint8_t>& bytes, size_t at) { return bytes.at(at) | uint32_t{bytes.at(at + 1)} << 8; }
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at) { return U16At(bytes, at) | U16At(bytes, at + 2) << 16; }
uint32_t Ccp(const std::vector<uint8_t>& word, size_t index) { return U32At(word, kRgLw + 4 * index); }
uint32_t PairFc(const std::vector<uint8_t>& word, size_t pair) { return U32At(word, kRgFcLcb + 8 * pair); }
uint32_t PairLcb(const std::vector<uint8_t>& word, size_t pair) { return U32At(word, kRgFcLcb + 8 * pair + 4); }

struct Streams {
  std::vector<uint8_t> word;
  std::vector<uint8_t> table;
};

// Reads until the host reports an error or a count of 0. A stream that cannot be opened is
// recorded as a failure and comes back empty.
std::vector<uint8_t> ReadStream(FileObject* host, const char* name) {
  FileNameSpec spec{host, {}};
  strncpy(spec.name, name, FileNameCapacity - 1);
  FileObject* stream = nullptr;
  if (host->open(&stream, OpenStream, &spec, FileOpenLastArgument) != 0) {
    ADD_FAILURE() << "no stream " << name;
    return {};
  }
  std::vector<uint8_t> bytes;
  uint8_t buffer[4096];
  uint32_t count = 0;
  while (stream->read(stream, buffer, sizeof buffer, &count) == 0 && count != 0) {
    bytes.insert(bytes.end(), buffer, buffer + count);
  }
  stream->close(stream);
  return bytes;
}

// Both streams are copied into vectors before the host file is closed, so the result stays usable
// after that.
Streams Open(const std::vector<uint8_t>& file) {
  FileObject* host = OpenHostMemory(file.data(), file.size());
  Streams streams{ReadStream(host, "WordDocument"), ReadStream(host, "1Table")};
  CloseHostFile(host);
  return streams;
}

struct PieceRead {
  uint32_t cpFirst;
  uint32_t cpLim;
  uint32_t fc;
};

// The table is a type byte, a 4-byte size, n + 1 CPs of 4 bytes and n descriptors of 8, so its
// size is 12n + 4: 40 bytes give (40 - 4) / 12 = 3 pieces. The type byte is expected right at the
// start, with no property blocks before it.
std::vector<PieceRead> PiecesOf(const Streams& doc) {
  size_t at = PairFc(doc.word, kPairClx);
  EXPECT_EQ(doc.table.at(at), kClxPieceTable);
  const uint32_t count = (U32At(doc.table, at + 1) - 4) / 12;
  at += 5;
  std::vector<PieceRead> pieces;
  for (uint32_t i = 0; i < count; ++i) {
    pieces.push_back({U32At(doc.table, at + 4 * i), U32At(doc.table, at + 4 * (i + 1)),
                      U32At(doc.table, at + 4 * (count + 1) + 8 * i + 2)});
  }
  return pieces;
}

// The FC of every CP, and the text.
struct TextRead {
  std::u16string text;
  std::vector<uint32_t> fcs;
};

TextRead TextOf(const Streams& doc) {
  TextRead read;
  for (const PieceRead& piece : PiecesOf(doc)) {
    const bool compressed = (piece.fc & kCompressed) != 0;
    // A compressed piece's offset is stored doubled: 0x40001000 stands for byte 0x800.
    const uint32_t start = compressed ? (piece.fc & ~kCompressed) / 2 : piece.fc;
    for (uint32_t i = 0; i < piece.cpLim - piece.cpFirst; ++i) {
      const uint32_t fc = start + (compressed ? i : 2 * i);
      read.fcs.push_back(fc);
      read.text.push_back(static_cast<char16_t>(compressed ? doc.word.at(fc) : U16At(doc.word, fc)));
    }
  }
  return read;
}

// The page of a run's FC through the bin table, and the run's property record in the page.
std::vector<uint8_t> RunRecord(const Streams& doc, size_t binPair, uint32_t fc, bool paragraph, uint32_t* fcLim) {
  // A bin table of n pages holds n + 1 FCs and n page numbers, 8n + 4 bytes, so 20 bytes mean two
  // pages.
  const uint32_t bins = (PairLcb(doc.word, binPair) - 4) / 8;
  const size_t table = PairFc(doc.word, binPair);
  for (uint32_t bin = 0; bin < bins; ++bin) {
    if (fc < U32At(doc.table, table + 4 * bin) || fc >= U32At(doc.table, table + 4 * (bin + 1))) continue;
    const size_t page = kPage * U32At(doc.table, table + 4 * (bins + 1) + 4 * bin);
    const uint32_t runs = doc.word.at(page + kPage - 1);
    for (uint32_t run = 0; run < runs; ++run) {
      // Run limits rise through the page, so the first limit beyond fc belongs to the run that
      // holds it.
      if (fc >= U32At(doc.word, page + 4 * (run + 1))) continue;
      *fcLim = U32At(doc.word, page + 4 * (run + 1));
      // After the runs + 1 FCs, a paragraph page has 13-byte entries that start with the offset
      // byte, while a character page has the offset byte alone.
      const size_t entry = page + 4 * (runs + 1) + (paragraph ? 13 : 1) * run;
      // The offset counts 2-byte words from the page's start. An offset of 0 therefore points at
      // the page itself and means a run without a record.
      const size_t record = page + 2 * size_t{doc.word.at(entry)};
      if (record == page) return {};
      const size_t count = doc.word.at(record);
      if (!paragraph) return {doc.word.begin() + record + 1, doc.word.begin() + record + 1 + count};
      // A paragraph record with count 2 has 2 * 2 - 1 = 3 bytes after the count. A count of 0
      // moves the size to the next byte, in whole words: 0 then 1 means 2 bytes.
      return count != 0 ? std::vector<uint8_t>{doc.word.begin() + record + 1, doc.word.begin() + record + 2 * count}
                        : std::vector<uint8_t>{doc.word.begin() + record + 2,
                                               doc.word.begin() + record + 2 + 2 * doc.word.at(record + 1)};
    }
  }
  ADD_FAILURE() << "no run holds fc " << fc;
  return {};
}

TEST(DocBuilder, PutsEveryStoryInCpOrderIntoItsPieces) {
  const Streams doc = Open(Doc()
                               .text("Plain ")
                               .piece({.encoding = Encoding::Unicode, .gapBefore = 3})
                               .text(u"\u00e9\u65e5")
                               .paragraph()
                               .piece({.encoding = Encoding::Compressed})
                               .text("See")
                               .footnote("Note")
                               .paragraph()
                               .build());
  // The main text, the footnote story (its mark, its text, the guard paragraph) and the mark that
  // closes a document with stories beside the main one.
  const TextRead read = TextOf(doc);
  EXPECT_EQ(read.text, u"Plain \u00e9\u65e5\rSee\x02\r\x02Note\r\r\r");
  // The main text is 6 + 2 + 1 + 3 + 1 + 1 = 14 characters; the footnote story is its mark, four
  // letters, its paragraph mark and the guard, 7.
  EXPECT_EQ(Ccp(doc.word, 3), 14u);
  EXPECT_EQ(Ccp(doc.word, 4), 7u);

  const std::vector<PieceRead> pieces = PiecesOf(doc);
  ASSERT_EQ(pieces.size(), 3u);
  const uint32_t fcMin = U32At(doc.word, kFcMin);
  EXPECT_EQ(pieces[0].fc, kCompressed | fcMin * 2);
  EXPECT_EQ(pieces[1].fc, fcMin + 6 + 3) << "the 16-bit piece follows the gap";
  // The 16-bit piece holds three characters, the paragraph mark among them, so the third piece
  // starts 6 bytes after it, with no gap.
  EXPECT_EQ(pieces[2].fc, kCompressed | (pieces[1].fc + 2 * 3) * 2);
}

TEST(DocBuilder, FormattingPagesEndAParagraphAtEachMarkAndMarkNoteReferencesSpecial) {
  Doc builder;
  for (int i = 0; i < 80; ++i) builder.text("Paragraph " + std::to_string(i) + ".").paragraph();
  builder.text("Noted").footnote("N").paragraph();
  const Streams doc = Open(builder.build());
  const TextRead read = TextOf(doc);

  // One page would need exactly 12 bytes here, two FCs and a page number.
  EXPECT_GT(PairLcb(doc.word, kPairPlcfBtePapx), 12u) << "80 paragraphs take more than one page";
  const std::vector<uint8_t> normal = {0, 0};  // the style index of Normal, no properties
  for (size_t cp = 0; cp < read.text.size(); ++cp) {
    if (read.text[cp] != u'\r') continue;
    uint32_t fcLim = 0;
    EXPECT_EQ(RunRecord(doc, kPairPlcfBtePapx, read.fcs[cp], true, &fcLim), normal) << "cp " << cp;
    EXPECT_EQ(fcLim, read.fcs[cp] + 1) << "the paragraph of cp " << cp << " ends after its mark";
  }

  const std::vector<uint8_t> special = {0x55, 0x08, 1};  // sprmCFSpec 1
  const size_t mainMark = read.text.find(u'\x02');
  uint32_t fcLim = 0;
  EXPECT_EQ(RunRecord(doc, kPairPlcfBteChpx, read.fcs[mainMark], false, &fcLim), special);
  // After the reference come the paragraph mark (+1), the mark that opens the footnote (+2) and
  // its letter N (+3), which must carry no properties.
  EXPECT_EQ(RunRecord(doc, kPairPlcfBteChpx, read.fcs[mainMark + 2], false, &fcLim), special);
  EXPECT_TRUE(RunRecord(doc, kPairPlcfBteChpx, read.fcs[mainMark + 3], false, &fcLim).empty());
}

}  // namespace
