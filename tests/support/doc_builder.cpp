// The document builder: the fluent calls that fill its model, and the layout that turns the model
// into "WordDocument", the table stream and the compound file around them. The CP and FC
// bookkeeping is done once, in DocLayout: the stories are put in CP order, cut into pieces, and
// every character gets its place in "WordDocument"; every table is written from those places.
#include "support/doc_builder.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <stdexcept>

#include "support/doc_records.h"

namespace {

// Collects a document through chained calls and turns it into the streams of a Word file. Each
// character is kept as a unit with its encoding and the indices of its character and paragraph
// properties, and notes, fields, bookmarks and sections record the CP reached when they are
// called, so the order of calls is the order of the document. A build leaves the model unchanged:
// DocLayout reads it and computes every offset anew. Header overrides replace computed values, and
// patches and truncation change the finished streams, so damage made on purpose is not computed
// away.
constexpr char16_t kParagraphMark = 0x0D;
constexpr char16_t kCellMark = 0x07;     // ends a paragraph inside a table cell
constexpr char16_t kSectionMark = 0x0C;  // ends a section and its last paragraph
constexpr char16_t kAutoNumberedNoteMark = 0x02;
constexpr char16_t kAnnotationMark = 0x05;
constexpr char16_t kLastCompressedCharacter = 0xFF;

// sprmCFSpec: the run is a special character (a note mark, a field character, a picture).
constexpr uint8_t kSprmCFSpecLow = 0x55;
constexpr uint8_t kSprmCFSpecHigh = 0x08;
// The property code 0x0855, low byte first, and its one-byte operand, 1 for on.
const std::vector<uint8_t> kSpecialCharacterRun = {kSprmCFSpecLow, kSprmCFSpecHigh, 1};

// sprmPFInTable and sprmPFTtp: the paragraph lies in a table, and ends a table row.
const std::vector<uint8_t> kInTable = {0x16, 0x24, 1};
// The mark that ends a row is itself a paragraph in the table, so it carries both properties.
const std::vector<uint8_t> kRowEnd = {0x16, 0x24, 1, 0x17, 0x24, 1};

// The field characters, and the kinds of them in the field table's entries (FLD).
constexpr char16_t kFieldBegin = 0x13;
constexpr char16_t kFieldSeparator = 0x14;
constexpr char16_t kFieldEnd = 0x15;
// The kinds are the character codes in decimal: 19, 20 and 21 are 0x13, 0x14 and 0x15.
constexpr uint8_t kFldBegin = 19;
constexpr uint8_t kFldSeparator = 20;
constexpr uint8_t kFldEnd = 21;
// A field's data character, with sprmCPicLocation giving its record in "Data" and sprmCFData.
constexpr char16_t kFieldData = 0x01;
constexpr uint8_t kSprmCPicLocationLow = 0x03;
constexpr uint8_t kSprmCPicLocationHigh = 0x6A;
constexpr uint8_t kSprmCFDataLow = 0x06;
constexpr uint8_t kSprmCFDataHigh = 0x08;

constexpr uint16_t kIstdNormal = 0;
constexpr uint16_t kStiNormal = 0;

// The fonts of a new Word document.
constexpr uint8_t kRomanTrueType = 0x16;
constexpr uint8_t kSwissTrueType = 0x26;
constexpr uint8_t kSymbolCharset = 2;

constexpr int32_t kFirstTextBoxShapeId = 1025;
constexpr size_t kHeaderKinds = 6;

// Word 97 is the default FibLayout; the later versions differ in the number of pairs and in the
// part that holds nFibNew.
FibLayout LayoutOf(FibVersion version) {
  switch (version) {
    case FibVersion::Word97: return {};
    case FibVersion::Word2000: return {.cbRgFcLcb = 108, .cswNew = 2, .nFibNew = 0x00D9};
    case FibVersion::Word2002: return {.cbRgFcLcb = 136, .cswNew = 2, .nFibNew = 0x0101};
    case FibVersion::Word2003: return {.cbRgFcLcb = 164, .cswNew = 2, .nFibNew = 0x010C};
  }
  return {};
}

Style NormalStyle() {
  Style normal;
  normal.istd = kIstdNormal;
  normal.name = u"Normal";
  normal.sti = kStiNormal;
  return normal;
}

// CPs and counts are 32 bits wide in the file, so a larger size throws and is not cut short.
uint32_t CountOf(size_t size) {
  if (size > UINT32_MAX) throw std::length_error("more than 4 G characters");
  return static_cast<uint32_t>(size);
}

}  // namespace

Chars::Chars(std::string_view chars) {
  // Goes through unsigned char so that a byte from 0x80 up keeps its code even where char is
  // signed.
  for (const char c : chars) units.push_back(static_cast<unsigned char>(c));
}

// Entry 0 of both property lists is the default one: plain text units point at paragraph entry 0,
// and guard paragraphs at entry 0 of each. It must stay in front.
Doc::Doc()
    : chpxLists_{{}},
      papxLists_{{kIstdNormal, {}}},
      fonts_{{u"Times New Roman", 0, kRomanTrueType},
             {u"Symbol", kSymbolCharset, kRomanTrueType},
             {u"Arial", 0, kSwissTrueType}},
      styles_{{kIstdNormal, NormalStyle()}} {}

// Takes the encoding in force at the time of the call, so a later change of encoding leaves
// earlier text as it is. Units start with paragraph entry 0; a paragraph end sets its own
// afterwards.
Doc::Text Doc::TextOf(const Chars& chars, uint16_t chpx) const {
  Text text;
  for (const char16_t unit : chars.units) {
    // A compressed piece stores one byte for each character, so a larger code is refused here, at
    // the call that adds it.
    if (encoding_ == Encoding::Compressed && unit > kLastCompressedCharacter) {
      throw std::invalid_argument("a character beyond 0xFF needs a Unicode piece");
    }
    text.units.push_back({unit, encoding_, chpx, 0});
  }
  return text;
}

namespace {

void Append(Doc::Text* to, const Doc::Text& from) {
  // The length before the insertion shifts the piece starts: a start at offset 3 of a text
  // appended to 10 characters becomes 13.
  const uint32_t base = CountOf(to->units.size());
  for (const auto& [offset, start] : from.pieceStarts) to->pieceStarts[base + offset] = start;
  to->units.insert(to->units.end(), from.units.begin(), from.units.end());
}

}  // namespace

Doc& Doc::text(const Chars& chars) {
  Append(&main_, TextOf(chars));
  return *this;
}

Doc& Doc::paragraph() { return text(std::u16string(1, kParagraphMark)); }

// Makes the next main-text character start a piece even if the encoding stays the same. A given
// encoding holds for the text of all later calls, notes and headers included, until another call
// changes it.
Doc& Doc::piece(const PieceStart& start) {
  if (start.encoding) encoding_ = *start.encoding;
  main_.pieceStarts[CountOf(main_.units.size())] = start;
  return *this;
}

// Adds the reference mark to the main text and keeps the note's own text apart, to be joined into
// its story at layout. Both marks share one property list.
Doc& Doc::reference(std::vector<Note>* notes, char16_t mark, const Chars& text, const Chars& initials,
                    const std::vector<uint8_t>& markChpx) {
  std::vector<uint8_t> run = kSpecialCharacterRun;
  run.insert(run.end(), markChpx.begin(), markChpx.end());
  const uint16_t chpx = ChpxIndex(run);

  const std::u16string markText(1, mark);
  // Taken before the mark is appended, so it is the CP of the mark itself: after 5 characters,
  // cpRef is 5.
  Note note{.cpRef = CountOf(main_.units.size()), .text = {}, .initials = initials.units};
  Append(&main_, TextOf(markText, chpx));
  // Word begins the note's text with the same mark as the reference.
  Append(&note.text, TextOf(markText, chpx));
  Append(&note.text, TextOf(text.units + kParagraphMark));
  notes->push_back(std::move(note));
  return *this;
}

Doc& Doc::footnote(const Chars& text, const std::vector<uint8_t>& markChpx) {
  return reference(&footnotes_, kAutoNumberedNoteMark, text, "", markChpx);
}
Doc& Doc::endnote(const Chars& text, const std::vector<uint8_t>& markChpx) {
  return reference(&endnotes_, kAutoNumberedNoteMark, text, "", markChpx);
}
Doc& Doc::annotation(const Chars& text, const Chars& initials) {
  return reference(&annotations_, kAnnotationMark, text, initials);
}

// Applies to the section opened last, so a later section's headers are set after its
// sectionBreak(). A second call for the same kind replaces the text.
Doc& Doc::header(HeaderKind kind, const Chars& text) {
  sections_.back().headers.at(static_cast<size_t>(kind)) = TextOf(text.units + kParagraphMark);
  return *this;
}

// The mark belongs to the section it ends, and the new one starts at the CP after it. EndsSection
// relies on exactly this to recognise the mark.
Doc& Doc::sectionBreak() {
  text(std::u16string(1, kSectionMark));
  sections_.push_back({.cpFirst = CountOf(main_.units.size())});
  return *this;
}

Doc& Doc::sectionProperties(std::vector<uint8_t> sepx) {
  sections_.back().sepx = std::move(sepx);
  return *this;
}

Doc& Doc::textBox(const Chars& text, int32_t shapeId) {
  // A shape id of 0 asks for an automatic one, counted from 1025 by position: the third text box
  // gets 1027.
  const int32_t id = shapeId != 0 ? shapeId : kFirstTextBoxShapeId + static_cast<int32_t>(textBoxes_.size());
  textBoxes_.push_back({TextOf(text.units + kParagraphMark), id});
  return *this;
}

Doc& Doc::headerTextBox(const Chars& text, int32_t shapeId) {
  const int32_t id = shapeId != 0 ? shapeId : kFirstTextBoxShapeId + static_cast<int32_t>(headerTextBoxes_.size());
  headerTextBoxes_.push_back({TextOf(text.units + kParagraphMark), id});
  return *this;
}

// Setting an index again replaces its text, and an index outside the array throws.
Doc& Doc::noteSeparator(uint32_t index, const Chars& text) {
  noteSeparators_.at(index) = TextOf(text.units + kParagraphMark);
  return *this;
}

// Puts a one-row table into a new text box. For the cells "a" and "b" and the text "c" after it,
// the units are a, 07, b, 07, 07, c, 0D, 0D: the third 07 ends the row, and the last 0D closes the
// box.
Doc& Doc::textBoxRow(const std::vector<Chars>& cells, std::vector<uint8_t> tableSprms, const Chars& after) {
  const auto paragraphEndUnit = [&](char16_t mark, std::vector<uint8_t> papx) {
    papxLists_.push_back({kIstdNormal, std::move(papx)});
    Text end = TextOf(std::u16string(1, mark));
    // Only the mark gets the paragraph's properties, because the layout reads them from the mark
    // alone.
    end.units.back().papx = static_cast<uint16_t>(papxLists_.size() - 1);
    return end;
  };
  Text box;
  for (const Chars& cell : cells) {
    Append(&box, TextOf(cell));
    Append(&box, paragraphEndUnit(kCellMark, kInTable));
  }
  std::vector<uint8_t> rowEnd = kRowEnd;
  rowEnd.insert(rowEnd.end(), tableSprms.begin(), tableSprms.end());
  Append(&box, paragraphEndUnit(kCellMark, std::move(rowEnd)));
  if (!after.units.empty()) Append(&box, TextOf(after.units + kParagraphMark));
  Append(&box, TextOf(std::u16string(1, kParagraphMark)));
  textBoxes_.push_back({box, kFirstTextBoxShapeId + static_cast<int32_t>(textBoxes_.size())});
  return *this;
}

Doc& Doc::textBoxField(uint8_t flt, const Chars& instruction, const Chars& result) {
  if (textBoxes_.empty()) throw std::invalid_argument("a text-box field without a text box");
  TextBox& box = textBoxes_.back();
  // The field has to lie before the mark that closes the box, so the mark is taken off and put
  // back at the end as the same unit, with its encoding and properties.
  const Unit closingMark = box.text.units.back();
  box.text.units.pop_back();
  const uint16_t specialRun = ChpxIndex(kSpecialCharacterRun);
  const auto fieldChar = [&](char16_t ch, uint8_t kind, uint8_t type) {
    // The CP counts from the start of this box; PlaceTextBoxFields adds where the box starts in
    // its story.
    box.fields.push_back({CountOf(box.text.units.size()), kind, type});
    Append(&box.text, TextOf(std::u16string(1, ch), specialRun));
  };
  fieldChar(kFieldBegin, kFldBegin, flt);
  Append(&box.text, TextOf(instruction));
  fieldChar(kFieldSeparator, kFldSeparator, 0);
  Append(&box.text, TextOf(result));
  fieldChar(kFieldEnd, kFldEnd, 0);
  box.text.units.push_back(closingMark);
  return *this;
}

// Stays open, without a limit, until bookmarkEnd() closes it; an open one makes the build throw.
Doc& Doc::bookmarkStart(const Chars& name) {
  bookmarks_.push_back({name.units, CountOf(main_.units.size()), std::nullopt});
  return *this;
}

Doc& Doc::bookmarkEnd(const Chars& name) {
  // Searches from the back, so of several open bookmarks with one name the latest is closed first.
  const auto open = std::find_if(bookmarks_.rbegin(), bookmarks_.rend(),
                                 [&](const Bookmark& b) { return b.name == name.units && !b.cpLim; });
  if (open == bookmarks_.rend()) throw std::invalid_argument("a bookmark ends that did not start");
  // The limit is the CP after the last character covered, so a bookmark closed at once covers
  // nothing.
  open->cpLim = CountOf(main_.units.size());
  return *this;
}

Doc& Doc::bookmark(const Chars& name, const Chars& text) { return bookmarkStart(name).text(text).bookmarkEnd(name); }

// Gives equal property lists one index. WriteFormattingPages finds the ends of runs by comparing
// indices, so a second copy of a list would split a run whose properties do not change.
uint16_t Doc::ChpxIndex(const std::vector<uint8_t>& chpx) {
  const auto found = std::find(chpxLists_.begin(), chpxLists_.end(), chpx);
  if (found != chpxLists_.end()) return static_cast<uint16_t>(found - chpxLists_.begin());
  chpxLists_.push_back(chpx);
  return static_cast<uint16_t>(chpxLists_.size() - 1);
}

Doc& Doc::run(const Chars& chars, const std::vector<uint8_t>& chpx) {
  Append(&main_, TextOf(chars, ChpxIndex(chpx)));
  return *this;
}

// Adds a new paragraph entry at each call, even for equal properties. Paragraph runs end at marks
// and not where an index changes, so repeats do no harm.
Doc& Doc::paragraphEnd(char16_t mark, uint16_t istd, std::vector<uint8_t> papx) {
  papxLists_.push_back({istd, std::move(papx)});
  Text end = TextOf(std::u16string(1, mark));
  end.units.back().papx = static_cast<uint16_t>(papxLists_.size() - 1);
  Append(&main_, end);
  return *this;
}

Doc& Doc::paragraph(uint16_t istd, std::vector<uint8_t> papx) {
  return paragraphEnd(kParagraphMark, istd, std::move(papx));
}

Doc& Doc::cell(const Chars& chars) { return text(chars).paragraphEnd(kCellMark, kIstdNormal, kInTable); }

Doc& Doc::rowEnd(std::vector<uint8_t> tableSprms) {
  std::vector<uint8_t> papx = kRowEnd;
  papx.insert(papx.end(), tableSprms.begin(), tableSprms.end());
  return paragraphEnd(kCellMark, kIstdNormal, std::move(papx));
}

Doc& Doc::special(char16_t ch, std::vector<uint8_t> chpx) {
  std::vector<uint8_t> run = kSpecialCharacterRun;
  run.insert(run.end(), chpx.begin(), chpx.end());
  Append(&main_, TextOf(std::u16string(1, ch), ChpxIndex(run)));
  return *this;
}

Doc& Doc::fieldChar(char16_t ch, uint8_t flt, std::vector<uint8_t> chpx) {
  // Any character other than the begin and the separator counts as the end.
  const uint8_t kind = ch == kFieldBegin ? kFldBegin : ch == kFieldSeparator ? kFldSeparator : kFldEnd;
  // Recorded before special() appends the character, so the CP is that of the field character
  // itself.
  fields_.push_back({CountOf(main_.units.size()), kind, flt});
  return special(ch, std::move(chpx));
}

Doc& Doc::fieldBegin(uint8_t flt, std::vector<uint8_t> chpx) { return fieldChar(kFieldBegin, flt, std::move(chpx)); }
Doc& Doc::fieldSeparator() { return fieldChar(kFieldSeparator, 0); }
Doc& Doc::fieldEnd() { return fieldChar(kFieldEnd, 0); }

Doc& Doc::field(uint8_t flt, const Chars& instruction, const Chars& result) {
  return fieldBegin(flt).text(instruction).fieldSeparator().text(result).fieldEnd();
}

// The operand of the location is four bytes, low byte first: for 0x1234 the list is 03 6A 34 12 00
// 00, then 06 08 01.
Doc& Doc::fieldData(uint32_t fcInData) {
  std::vector<uint8_t> chpx = {kSprmCPicLocationLow, kSprmCPicLocationHigh};
  for (int shift = 0; shift < 32; shift += 8) chpx.push_back(static_cast<uint8_t>(fcInData >> shift));
  chpx.insert(chpx.end(), {kSprmCFDataLow, kSprmCFDataHigh, 1});
  return special(kFieldData, std::move(chpx));
}

Doc& Doc::prc(std::vector<uint8_t> grpprl) {
  prcs_.push_back(std::move(grpprl));
  return *this;
}

Doc& Doc::fonts(std::vector<Font> fonts) {
  fonts_ = std::move(fonts);
  return *this;
}

Doc& Doc::dop(const DopSettings& settings) {
  dop_ = settings;
  return *this;
}

// A style with an index already present replaces it, index 0 and its built-in Normal included.
Doc& Doc::style(Style style) {
  const uint16_t istd = style.istd;
  styles_.insert_or_assign(istd, std::move(style));
  return *this;
}

Doc& Doc::stylesheet(const StylesheetLayout& layout) {
  stylesheet_ = layout;
  return *this;
}

Doc& Doc::list(List list) {
  lists_.push_back(std::move(list));
  return *this;
}

Doc& Doc::listOverride(ListOverride listOverride) {
  listOverrides_.push_back(std::move(listOverride));
  return *this;
}

Doc& Doc::nFib(uint16_t value) {
  nFib_ = value;
  return *this;
}

Doc& Doc::encrypted(bool on) {
  encrypted_ = on;
  return *this;
}

// Replaces the whole header layout, so csw(), cslw(), cbRgFcLcb() and fibNew() keep their effect
// only when called after it.
Doc& Doc::fibVersion(FibVersion version) {
  layout_ = LayoutOf(version);
  return *this;
}

Doc& Doc::csw(uint16_t count) {
  layout_.csw = count;
  return *this;
}

Doc& Doc::cslw(uint16_t count) {
  layout_.cslw = count;
  return *this;
}

Doc& Doc::cbRgFcLcb(uint16_t count) {
  layout_.cbRgFcLcb = count;
  return *this;
}

Doc& Doc::fibNew(uint16_t cswNew, uint16_t nFibNew) {
  layout_.cswNew = cswNew;
  layout_.nFibNew = nFibNew;
  return *this;
}

// Kept apart from the model and written over the computed value in WriteHeader, so no other part
// of the layout follows the changed number.
Doc& Doc::fibLong(FibLong field, uint32_t value) {
  longOverrides_[field] = value;
  return *this;
}

Doc& Doc::fibPair(FibPair pair, uint32_t fc, uint32_t lcb) {
  pairOverrides_[pair] = {fc, lcb};
  return *this;
}

Doc& Doc::whichTableStream(int which) {
  whichTableStream_ = which;
  return *this;
}

Doc& Doc::tableStreamNames(std::vector<std::string> names) {
  tableStreamNames_ = std::move(names);
  return *this;
}

Doc& Doc::truncateWordDocument(uint32_t bytes) {
  truncateWordDocument_ = bytes;
  return *this;
}

Doc& Doc::padStreamsTo(uint32_t bytes) {
  padStreamsTo_ = bytes;
  return *this;
}

Doc& Doc::patch(const std::string& stream, uint32_t offset, std::vector<uint8_t> bytes) {
  patches_.push_back({stream, offset, std::move(bytes)});
  return *this;
}

Doc& Doc::stream(const std::string& path, std::vector<uint8_t> bytes) {
  extraStreams_.push_back({path, std::move(bytes)});
  return *this;
}

Doc& Doc::embedded(bool on) {
  cfbOptions_.leadingBytes = on ? 128 : 0;
  return *this;
}

Doc& Doc::sectorSize(uint32_t bytes) {
  cfbOptions_.sectorSize = bytes;
  return *this;
}

namespace {

// The stories in the order of the document's CP space, as the header counts them.
enum StoryIndex : size_t {
  kMain,
  kFootnotes,
  kHeaders,
  // Nothing fills this story, so its length is written as 0 unless fibLong() overrides it.
  kMacros,
  kAnnotations,
  kEndnotes,
  kTextBoxes,
  kHeaderTextBoxes,
  kStoryCount,
};

// Indexed by StoryIndex, so both must keep the same order, or the header would give a story
// another's length.
constexpr std::array<FibLong, kStoryCount> kStoryLengths = {
    FibLong::ccpText, FibLong::ccpFtn, FibLong::ccpHdd,  FibLong::ccpMcr,
    FibLong::ccpAtn,  FibLong::ccpEdn, FibLong::ccpTxbx, FibLong::ccpHdrTxbx,
};

// Word never starts the text before this byte of "WordDocument"; a longer header pushes it to
// the next 512-byte boundary.
constexpr uint32_t kFirstTextByte = 1024;
constexpr uint32_t kTextAlignment = 512;

// Word ends the text table of a note, annotation or header story two CPs past the story, after
// the guard paragraph that closes it, and the text-box table at the document's last CP.
constexpr uint32_t kGuardOverhang = 2;

// The list table: a count, then an LSTF of 28 bytes for each list.
constexpr uint32_t kCbListCount = 2;
constexpr uint32_t kCbLstf = 28;

// The annotation reference item (ATRD): the author's initials, the author's index, two unused
// words and the bookmark of the annotated range (-1: none).
constexpr size_t kInitialsUnits = 9;
constexpr uint32_t kNoBookmarkTag = 0xFFFFFFFF;
// The text-box item (FTXBXS): reuse counts, a reserved word, the shape id and an undo id.
constexpr uint32_t kTxbxReserved = 0xFFFFFFFF;
// The section item (SED) names where its properties lie in "WordDocument", and where printer
// properties lie, which Word 97 never writes.
constexpr uint32_t kNoPrinterProperties = 0xFFFFFFFF;

// A stretch of CPs whose characters lie side by side in one encoding. The fcByte is a plain byte
// offset, set by PlaceText; the form stored in the piece table is made from it only in
// WriteTableStream.
struct Piece {
  uint32_t cpFirst;
  uint32_t cch;
  Encoding encoding;
  uint32_t gapBefore;
  uint16_t prm;
  uint32_t fcByte;  // where its text starts in "WordDocument"
};

uint32_t BytesPerCharacter(Encoding encoding) { return encoding == Encoding::Unicode ? 2 : 1; }

// Leaves out the section mark, because 0x0C can also stand in the text as a page break;
// EndsSection tells them apart by position.
bool EndsParagraph(char16_t ch) { return ch == kParagraphMark || ch == kCellMark; }

// The guard paragraph mark that closes a story of entries, in the encoding of the text before
// it, so that it starts no piece of its own.
Doc::Text GuardParagraph(const Doc::Text& before) {
  const Encoding encoding = before.units.empty() ? Encoding::Compressed : before.units.back().encoding;
  Doc::Text guard;
  guard.units.push_back({kParagraphMark, encoding, 0, 0});
  return guard;
}

// A story of entries: each entry's text, then the guard. starts receives each entry's first CP
// in the story and the guard's.
Doc::Text StoryOfEntries(const std::vector<const Doc::Text*>& entries, std::vector<uint32_t>* starts) {
  Doc::Text story;
  // Without entries there is no guard either, and starts stays empty, which PlaceHeaders uses to
  // tell that there is no header story.
  if (entries.empty()) return story;
  for (const Doc::Text* entry : entries) {
    // Entries of 3 and 5 characters give the starts 0 and 3, then 8 for the guard, in a story of 9
    // characters.
    starts->push_back(CountOf(story.units.size()));
    Append(&story, *entry);
  }
  starts->push_back(CountOf(story.units.size()));
  Append(&story, GuardParagraph(story));
  return story;
}

template <typename Entry>
std::vector<const Doc::Text*> TextsOf(const std::vector<Entry>& entries) {
  std::vector<const Doc::Text*> texts;
  texts.reserve(entries.size());
  // The pointers lead into the document's own entries, which must stay in place until the story is
  // composed.
  for (const Entry& entry : entries) texts.push_back(&entry.text);
  return texts;
}

// The reference table item of a note (FRD): its automatic number, a signed 16-bit value that
// stays at its largest for the notes beyond it.
constexpr uint32_t kLargestFrd = 0x7FFF;
std::vector<uint8_t> FrdOf(uint32_t number) {
  Bytes out;
  out.u16(std::min(number, kLargestFrd));
  return std::move(out.data());
}

std::vector<uint8_t> AtrdOf(const std::u16string& initials, uint32_t owner) {
  // The field holds a count and always nine units: "HM" gives the count 2, two units and 14 zero
  // bytes. Longer initials are cut to nine.
  const std::u16string shown = initials.substr(0, kInitialsUnits);
  Bytes out;
  out.u16(CountOf(shown.size())).units(shown).zeros(2 * (kInitialsUnits - shown.size()));
  out.u16(owner).u16(0).u16(0).u32(kNoBookmarkTag);
  return std::move(out.data());
}

std::vector<uint8_t> FtxbxsOf(uint32_t shapeId) {
  Bytes out;
  out.u32(1).u32(0).u16(0).u32(kTxbxReserved).u32(shapeId).u32(0);
  return std::move(out.data());
}

}  // namespace

// The layout of one build: the stories in CP order, the pieces, "WordDocument" and the table
// stream, and the header that points into them.
struct DocLayout {
  explicit DocLayout(const Doc& doc);
  std::vector<CfbEntry> Entries() const;

 private:
  void ComposeStories();
  void CutPieces();
  void PlaceText();
  void WriteFormattingPages();
  void WriteSection();
  bool EndsSection(uint32_t cp) const;  // the character at cp is a section mark
  void WriteTableStream();
  void WriteHeader();
  void Place(FibPair pair, const std::vector<uint8_t>& bytes);
  void PlaceNotes(FibPair refTable, FibPair textTable, const std::vector<Doc::Note>& notes,
                  const std::vector<uint32_t>& starts, StoryIndex story);
  void PlaceAnnotations();
  void PlaceHeaders();
  void PlaceTextBoxes(FibPair table, const std::vector<Doc::TextBox>& boxes, const std::vector<uint32_t>& starts);
  void PlaceBookmarks();
  void PlaceFields();
  void PlaceTextBoxFields();
  uint32_t FcOf(uint32_t cp) const { return fcOf_.at(cp); }

  // A reference and not a copy, so the document must outlive the layout.
  const Doc& doc_;
  std::array<Doc::Text, kStoryCount> stories_;
  std::vector<uint32_t> footnoteStarts_, endnoteStarts_, annotationStarts_, headerStarts_, textBoxStarts_,
      headerTextBoxStarts_;
  Doc::Text all_;       // every story, in CP order
  uint32_t cpEnd_ = 0;  // the CP after the document's last character
  std::vector<Piece> pieces_;
  // One entry for each character and none for cpEnd_, where FcOf would throw.
  std::vector<uint32_t> fcOf_;  // the FC of each CP
  uint32_t fcMin_ = 0;
  // The byte after the last character of text; the formatting pages and section properties lie
  // beyond it.
  uint32_t fcMac_ = 0;
  std::vector<FkpPage> chpxPages_, papxPages_;
  uint32_t pnChpxFirst_ = 0, pnPapxFirst_ = 0;
  std::vector<uint32_t> fcSepx_;  // one for each section
  Bytes wordDocument_;
  Bytes table_;
  std::map<uint16_t, std::pair<uint32_t, uint32_t>> pairs_;
};

// Each step needs what the earlier ones left. Formatting pages need the FC of each character, the
// table stream needs the page numbers and section offsets, and the header comes last because it
// takes the final size of "WordDocument" and the place of each table.
DocLayout::DocLayout(const Doc& doc) : doc_(doc) {
  ComposeStories();
  CutPieces();
  PlaceText();
  WriteFormattingPages();
  WriteSection();
  WriteTableStream();
  WriteHeader();
}

void DocLayout::ComposeStories() {
  stories_[kMain] = doc_.main_;
  stories_[kFootnotes] = StoryOfEntries(TextsOf(doc_.footnotes_), &footnoteStarts_);
  stories_[kAnnotations] = StoryOfEntries(TextsOf(doc_.annotations_), &annotationStarts_);
  stories_[kEndnotes] = StoryOfEntries(TextsOf(doc_.endnotes_), &endnoteStarts_);
  stories_[kTextBoxes] = StoryOfEntries(TextsOf(doc_.textBoxes_), &textBoxStarts_);
  stories_[kHeaderTextBoxes] = StoryOfEntries(TextsOf(doc_.headerTextBoxes_), &headerTextBoxStarts_);

  // The header story holds the six note separators and notices, then each section's six texts;
  // the entries that a document leaves out are empty.
  const auto hasHeader = [](const Doc::Section& section) {
    return std::any_of(section.headers.begin(), section.headers.end(), [](const auto& h) { return h.has_value(); });
  };
  const bool hasSeparator = std::any_of(doc_.noteSeparators_.begin(), doc_.noteSeparators_.end(),
                                        [](const auto& separator) { return separator.has_value(); });
  // One text is enough to bring in the whole set: with a single section the story has 12 entries,
  // most of which may be empty. An empty entry has the same start as the entry after it.
  if (hasSeparator || std::any_of(doc_.sections_.begin(), doc_.sections_.end(), hasHeader)) {
    const Doc::Text empty;
    std::vector<const Doc::Text*> entries;
    entries.reserve(kHeaderKinds * (1 + doc_.sections_.size()));
    for (const auto& separator : doc_.noteSeparators_) entries.push_back(separator ? &*separator : &empty);
    for (const Doc::Section& section : doc_.sections_) {
      for (const auto& text : section.headers) entries.push_back(text ? &*text : &empty);
    }
    stories_[kHeaders] = StoryOfEntries(entries, &headerStarts_);
  }

  // The array is in CP order, so this loop settles every story's place, and Append moves the piece
  // starts along.
  for (const Doc::Text& story : stories_) Append(&all_, story);
  // With any story beside the main text, Word closes the document with one more paragraph mark.
  const bool onlyMain = all_.units.size() == stories_[kMain].units.size();
  if (!onlyMain) Append(&all_, GuardParagraph(all_));
  cpEnd_ = CountOf(all_.units.size());
}

void DocLayout::CutPieces() {
  for (uint32_t cp = 0; cp < cpEnd_; ++cp) {
    const auto marked = all_.pieceStarts.find(cp);
    // The test for CP 0 comes first and also keeps cp - 1 from wrapping. A change of encoding cuts
    // even where piece() was not called, since a piece has one encoding.
    const bool starts =
        cp == 0 || marked != all_.pieceStarts.end() || all_.units[cp].encoding != all_.units[cp - 1].encoding;
    if (starts) {
      // A cut made by the encoding alone has no stored start and takes the defaults of PieceStart.
      const PieceStart start = marked != all_.pieceStarts.end() ? marked->second : PieceStart{};
      pieces_.push_back({cp, 0, all_.units[cp].encoding, start.gapBefore, start.prm, 0});
    }
    pieces_.back().cch += 1;
  }
}

void DocLayout::PlaceText() {
  // The text must start beyond the header: a header of 1500 bytes puts it at 1536, and one of 1024
  // or fewer at 1024.
  fcMin_ = RoundUp(std::max(FibBytes(doc_.layout_), kFirstTextByte), kTextAlignment);
  // Reserves the room that WriteHeader fills at the end.
  wordDocument_.zeros(fcMin_);
  for (Piece& piece : pieces_) {
    // A gap makes file offsets jump between pieces, so an FC can't be worked out from a CP alone
    // and is looked up in fcOf_.
    wordDocument_.zeros(piece.gapBefore);
    piece.fcByte = wordDocument_.position();
    for (uint32_t cp = piece.cpFirst; cp < piece.cpFirst + piece.cch; ++cp) {
      // The pieces cover the CPs in order without holes, so the entry's index is the CP.
      fcOf_.push_back(wordDocument_.position());
      if (piece.encoding == Encoding::Unicode) {
        wordDocument_.u16(all_.units[cp].ch);
      } else {
        wordDocument_.u8(all_.units[cp].ch);
      }
    }
  }
  fcMac_ = wordDocument_.position();
}

void DocLayout::WriteFormattingPages() {
  // A character run ends where the next character carries other properties; a paragraph ends
  // after its mark. Bytes between pieces belong to the run before them.
  std::vector<FkpRun> characterRuns;
  std::vector<FkpRun> paragraphRuns;
  for (uint32_t cp = 0; cp < cpEnd_; ++cp) {
    const Doc::Unit& unit = all_.units[cp];
    if (cp + 1 < cpEnd_ && all_.units[cp + 1].chpx != unit.chpx) {
      characterRuns.push_back({FcOf(cp + 1), ChpxInFkp(doc_.chpxLists_.at(unit.chpx))});
    }
    if (EndsParagraph(unit.ch) || EndsSection(cp)) {
      const Doc::Paragraph& paragraph = doc_.papxLists_.at(unit.papx);
      // The limit is the byte after the mark: a mark at 1030 ends its paragraph at 1032 in a
      // Unicode piece and at 1031 in a compressed one.
      paragraphRuns.push_back(
          {FcOf(cp) + BytesPerCharacter(unit.encoding), PapxInFkp(paragraph.istd, paragraph.grpprl)});
    }
  }
  // The loop closes a run only where the next character differs, so the last run is closed here,
  // at the end of the text.
  if (cpEnd_ != 0) characterRuns.push_back({fcMac_, ChpxInFkp(doc_.chpxLists_.at(all_.units.back().chpx))});
  // Text after the last mark would have no paragraph run, so it gets one with the default entry,
  // and the runs reach fcMac_.
  if (cpEnd_ != 0 && (paragraphRuns.empty() || paragraphRuns.back().fcLim != fcMac_)) {
    const Doc::Paragraph& normal = doc_.papxLists_.front();
    paragraphRuns.push_back({fcMac_, PapxInFkp(normal.istd, normal.grpprl)});
  }

  // With a gap before the first piece the text starts later than fcMin_, so the first character's
  // own offset is taken.
  const uint32_t fcFirst = fcOf_.empty() ? fcMin_ : fcOf_.front();
  chpxPages_ = PackFkps(PageKind::Character, fcFirst, characterRuns);
  papxPages_ = PackFkps(PageKind::Paragraph, fcFirst, paragraphRuns);

  // Pages are addressed by number, their offset divided by the page size, so the first must start
  // on a page boundary. The pages of a kind follow one another, and its first number is enough for
  // EncodeBinTable.
  wordDocument_.alignTo(kPageBytes);
  pnChpxFirst_ = wordDocument_.position() / kPageBytes;
  for (const FkpPage& page : chpxPages_) wordDocument_.append(page.bytes);
  pnPapxFirst_ = wordDocument_.position() / kPageBytes;
  for (const FkpPage& page : papxPages_) wordDocument_.append(page.bytes);
}

// Each section's properties (SEPX): a count of bytes and a property list.
void DocLayout::WriteSection() {
  for (const Doc::Section& section : doc_.sections_) {
    // The offset is that of the count, not of the properties after it.
    fcSepx_.push_back(wordDocument_.position());
    wordDocument_.u16(CountOf(section.sepx.size())).append(section.sepx);
  }
}

// A section mark is the character just before a later section's first CP: a section starting at 12
// makes CP 11 a mark. The first section has no mark before it and is skipped.
bool DocLayout::EndsSection(uint32_t cp) const {
  return std::any_of(doc_.sections_.begin() + 1, doc_.sections_.end(),
                     [cp](const Doc::Section& section) { return section.cpFirst == cp + 1; });
}

void DocLayout::Place(FibPair pair, const std::vector<uint8_t>& bytes) {
  // The offset is taken before the bytes go in. Empty bytes still record a pair, with the current
  // offset and length 0.
  pairs_[static_cast<uint16_t>(pair)] = {table_.position(), CountOf(bytes.size())};
  table_.append(bytes);
}

void DocLayout::PlaceNotes(FibPair refTable, FibPair textTable, const std::vector<Doc::Note>& notes,
                           const std::vector<uint32_t>& starts, StoryIndex story) {
  if (notes.empty()) {
    Place(refTable, {});
    Place(textTable, {});
    return;
  }
  std::vector<uint32_t> refs;
  std::vector<std::vector<uint8_t>> frds;
  for (const Doc::Note& note : notes) {
    refs.push_back(note.cpRef);
    // The size before the insertion plus one, so the notes are numbered from 1.
    frds.push_back(FrdOf(CountOf(frds.size()) + 1));
  }
  // A table of this kind has one CP more than items; the extra one closes the last range.
  refs.push_back(cpEnd_);
  Place(refTable, EncodePlc(refs, frds));
  std::vector<uint32_t> texts = starts;
  // A story of 9 characters closes at 11. The starts already include the guard's, so this is one
  // more CP after it.
  texts.push_back(CountOf(stories_[story].units.size()) + kGuardOverhang);
  Place(textTable, EncodePlc(texts, {}));
}

void DocLayout::PlaceAnnotations() {
  if (doc_.annotations_.empty()) {
    Place(FibPair::PlcfandRef, {});
    Place(FibPair::PlcfandTxt, {});
    return;
  }
  std::vector<std::u16string> owners;
  std::vector<uint32_t> refs;
  std::vector<std::vector<uint8_t>> atrds;
  for (const Doc::Note& note : doc_.annotations_) {
    auto owner = std::find(owners.begin(), owners.end(), note.initials);
    // The authors are listed by first appearance, and equal initials share one entry: HM, JS, HM
    // give the indices 0, 1, 0. The list written below must keep this order, because the items
    // refer to it by index.
    if (owner == owners.end()) owner = owners.insert(owners.end(), note.initials);
    refs.push_back(note.cpRef);
    atrds.push_back(AtrdOf(note.initials, CountOf(static_cast<size_t>(owner - owners.begin()))));
  }
  refs.push_back(cpEnd_);
  Place(FibPair::PlcfandRef, EncodePlc(refs, atrds));
  std::vector<uint32_t> texts = annotationStarts_;
  texts.push_back(CountOf(stories_[kAnnotations].units.size()) + kGuardOverhang);
  Place(FibPair::PlcfandTxt, EncodePlc(texts, {}));
  Place(FibPair::GrpXstAtnOwners, EncodeXstList(owners));
}

void DocLayout::PlaceHeaders() {
  if (headerStarts_.empty()) {
    Place(FibPair::PlcfHdd, {});
    return;
  }
  std::vector<uint32_t> cps = headerStarts_;
  cps.push_back(CountOf(stories_[kHeaders].units.size()) + kGuardOverhang);
  Place(FibPair::PlcfHdd, EncodePlc(cps, {}));
}

void DocLayout::PlaceTextBoxes(FibPair table, const std::vector<Doc::TextBox>& boxes,
                               const std::vector<uint32_t>& starts) {
  if (boxes.empty()) {
    Place(table, {});
    return;
  }
  // Each text box, then a last entry of no shape over the guard paragraph.
  std::vector<uint32_t> cps = starts;
  // Two boxes give three starts with the guard's, and this makes four CPs for three items.
  cps.push_back(cpEnd_);
  std::vector<std::vector<uint8_t>> items;
  items.reserve(boxes.size() + 1);
  for (const Doc::TextBox& box : boxes) items.push_back(FtxbxsOf(static_cast<uint32_t>(box.shapeId)));
  items.push_back(FtxbxsOf(0));
  Place(table, EncodePlc(cps, items));
}

void DocLayout::PlaceBookmarks() {
  const std::vector<Doc::Bookmark>& bookmarks = doc_.bookmarks_;
  if (bookmarks.empty()) {
    Place(FibPair::SttbfBkmk, {});
    Place(FibPair::PlcfBkf, {});
    Place(FibPair::PlcfBkl, {});
    return;
  }
  // Checked before anything is sorted, since the order by end reads every limit.
  for (const Doc::Bookmark& bookmark : bookmarks) {
    if (!bookmark.cpLim) throw std::invalid_argument("a bookmark that does not end");
  }
  // The starts in CP order with the names in the same order; each start names the index of its
  // end in the table of ends, which is in CP order too.
  std::vector<size_t> byStart(bookmarks.size());
  std::iota(byStart.begin(), byStart.end(), 0);
  std::vector<size_t> byEnd = byStart;
  std::stable_sort(byStart.begin(), byStart.end(),
                   [&](size_t a, size_t b) { return bookmarks[a].cpFirst < bookmarks[b].cpFirst; });
  std::stable_sort(byEnd.begin(), byEnd.end(),
                   [&](size_t a, size_t b) { return *bookmarks[a].cpLim < *bookmarks[b].cpLim; });

  std::vector<std::u16string> names;
  std::vector<uint32_t> firsts;
  std::vector<std::vector<uint8_t>> bkfs;
  for (const size_t index : byStart) {
    names.push_back(bookmarks[index].name);
    firsts.push_back(bookmarks[index].cpFirst);
    // With A over CPs 0 to 10 and B over 2 to 5, the starts are in the order A, B and the ends in
    // the order B, A, so A names end 1 and B names end 0.
    const auto end = std::find(byEnd.begin(), byEnd.end(), index);
    Bytes bkf;
    bkf.u16(CountOf(static_cast<size_t>(end - byEnd.begin()))).u16(0);
    bkfs.push_back(std::move(bkf.data()));
  }
  firsts.push_back(cpEnd_);
  std::vector<uint32_t> lims;
  lims.reserve(byEnd.size() + 1);
  for (const size_t index : byEnd) lims.push_back(*bookmarks[index].cpLim);
  lims.push_back(cpEnd_);

  Place(FibPair::SttbfBkmk, EncodeExtendedStrings(names));
  Place(FibPair::PlcfBkf, EncodePlc(firsts, bkfs));
  Place(FibPair::PlcfBkl, EncodePlc(lims, {}));
}

void DocLayout::PlaceFields() {
  // Unlike the tables above, no pair is recorded at all when there are no fields.
  if (doc_.fields_.empty()) return;
  std::vector<uint32_t> cps;
  std::vector<std::vector<uint8_t>> flds;
  for (const Doc::FieldChar& field : doc_.fields_) {
    cps.push_back(field.cp);
    flds.push_back({field.ch, field.flt});
  }
  cps.push_back(cpEnd_);
  Place(FibPair::PlcfFldMom, EncodePlc(cps, flds));
}

// The fields of the text boxes, at their CPs in the text-box story.
void DocLayout::PlaceTextBoxFields() {
  std::vector<uint32_t> cps;
  std::vector<std::vector<uint8_t>> flds;
  for (size_t i = 0; i < doc_.textBoxes_.size(); ++i) {
    for (const Doc::FieldChar& field : doc_.textBoxes_[i].fields) {
      // A field character at 3 in a box that starts at 12 lies at CP 15 of the story. Boxes and
      // their fields are visited in order, so the CPs rise.
      cps.push_back(textBoxStarts_[i] + field.cp);
      flds.push_back({field.ch, field.flt});
    }
  }
  if (cps.empty()) return;
  cps.push_back(cpEnd_);
  Place(FibPair::PlcfFldTxbx, EncodePlc(cps, flds));
}

void DocLayout::WriteTableStream() {
  Place(FibPair::Stshf, EncodeStylesheet(doc_.styles_, doc_.stylesheet_));
  PlaceNotes(FibPair::PlcffndRef, FibPair::PlcffndTxt, doc_.footnotes_, footnoteStarts_, kFootnotes);
  PlaceAnnotations();

  std::vector<uint32_t> sectionCps;
  std::vector<std::vector<uint8_t>> seds;
  for (size_t i = 0; i < doc_.sections_.size(); ++i) {
    sectionCps.push_back(doc_.sections_[i].cpFirst);
    Bytes sed;
    // An item of 12 bytes; the offset after the first word is the one WriteSection recorded for
    // the same section.
    sed.u16(0).u32(fcSepx_[i]).u16(0).u32(kNoPrinterProperties);
    seds.push_back(std::move(sed.data()));
  }
  sectionCps.push_back(cpEnd_);
  Place(FibPair::PlcfSed, EncodePlc(sectionCps, seds));

  PlaceHeaders();
  Place(FibPair::PlcfBteChpx, EncodeBinTable(chpxPages_, fcMac_, pnChpxFirst_));
  Place(FibPair::PlcfBtePapx, EncodeBinTable(papxPages_, fcMac_, pnPapxFirst_));
  Place(FibPair::SttbfFfn, doc_.fonts_.empty() ? std::vector<uint8_t>{} : EncodeFontTable(doc_.fonts_));
  PlaceBookmarks();
  PlaceFields();
  PlaceNotes(FibPair::PlcfendRef, FibPair::PlcfendTxt, doc_.endnotes_, endnoteStarts_, kEndnotes);
  PlaceTextBoxes(FibPair::PlcftxbxTxt, doc_.textBoxes_, textBoxStarts_);
  PlaceTextBoxes(FibPair::PlcfHdrtxbxTxt, doc_.headerTextBoxes_, headerTextBoxStarts_);
  PlaceTextBoxFields();

  std::vector<PieceRecord> pieces;
  for (const Piece& piece : pieces_) {
    // Compressed text is stored as twice its byte offset with a flag set: text at byte 1536 gives
    // 3072 and the flag, while a Unicode piece stores 1536 itself.
    const uint32_t fc = piece.encoding == Encoding::Unicode ? piece.fcByte : kCompressedFc | piece.fcByte << 1;
    pieces.push_back({piece.cpFirst, fc, piece.prm});
  }
  Place(FibPair::Clx, EncodeClx(pieces, cpEnd_, doc_.prcs_));
  Place(FibPair::Dop, EncodeDop(doc_.dop_));
  if (!doc_.lists_.empty() || !doc_.listOverrides_.empty()) {
    // As Word writes it, the list table's length covers the count and the LSTFs; the levels of
    // the lists follow it.
    std::vector<uint8_t> lists = EncodeLists(doc_.lists_);
    // Two lists end the counted part at byte 2 + 2 * 28 = 58. Overrides without lists leave only
    // the count in it.
    const auto levels = lists.begin() + kCbListCount + kCbLstf * static_cast<ptrdiff_t>(doc_.lists_.size());
    Place(FibPair::PlcfLst, std::vector<uint8_t>(lists.begin(), levels));
    // Has to come right after the list table, as no pair tells where the levels lie; another table
    // placed between them would be read as levels.
    table_.append(std::vector<uint8_t>(levels, lists.end()));
    Place(FibPair::PlfLfo, EncodeListOverrides(doc_.listOverrides_));
  }
}

void DocLayout::WriteHeader() {
  FibValues fib{.layout = doc_.layout_,
                .nFib = doc_.nFib_,
                .flags = static_cast<uint16_t>(kFibExtChar | (doc_.whichTableStream_ != 0 ? kFibWhichTblStm : 0) |
                                               (doc_.encrypted_ ? kFibEncrypted : 0)),
                .fcMin = fcMin_,
                .fcMac = fcMac_,
                .longs = {},
                .pairs = pairs_};
  // The size at this point: padding, patches and truncation come later, in Entries(), and do not
  // change the number.
  fib.longs[static_cast<uint16_t>(FibLong::cbMac)] = wordDocument_.position();
  for (size_t story = 0; story < kStoryCount; ++story) {
    fib.longs[static_cast<uint16_t>(kStoryLengths[story])] = CountOf(stories_[story].units.size());
  }
  // Overrides go in after the computed values, so they win, and a pair the layout never placed can
  // be added this way.
  for (const auto& [field, value] : doc_.longOverrides_) fib.longs[static_cast<uint16_t>(field)] = value;
  for (const auto& [pair, value] : doc_.pairOverrides_) fib.pairs[static_cast<uint16_t>(pair)] = value;

  const std::vector<uint8_t> header = EncodeFib(fib);
  // Written over the zeros that PlaceText reserved, so the text and its offsets do not move.
  std::copy(header.begin(), header.end(), wordDocument_.data().begin());
}

namespace {

void PadTo(std::vector<uint8_t>* stream, uint32_t bytes) {
  if (stream->size() < bytes) stream->resize(bytes, 0);
}

void ApplyPatch(std::vector<uint8_t>* stream, const Doc::Patch& patch) {
  // A patch past the end grows the stream with zeros: 3 bytes at offset 20 of a 10-byte stream
  // make it 23 bytes long.
  if (stream->size() < patch.offset + patch.bytes.size()) stream->resize(patch.offset + patch.bytes.size(), 0);
  std::copy(patch.bytes.begin(), patch.bytes.end(), stream->begin() + patch.offset);
}

constexpr char kWordDocumentStream[] = "WordDocument";

}  // namespace

std::vector<CfbEntry> DocLayout::Entries() const {
  std::vector<CfbEntry> entries;
  // Must stay the first entry, because the truncation below takes the front one.
  entries.push_back({kWordDocumentStream, wordDocument_.data()});
  const std::vector<std::string> tableNames =
      doc_.tableStreamNames_ ? *doc_.tableStreamNames_
                             : std::vector<std::string>{doc_.whichTableStream_ != 0 ? "1Table" : "0Table"};
  // Each name gets the same bytes, so a document can have both table streams; an empty list of
  // names gives it none.
  for (const std::string& name : tableNames) entries.push_back({name, table_.data()});
  // Done before the extra streams are added, so those keep the length they were given.
  for (CfbEntry& entry : entries) PadTo(&entry.data, doc_.padStreamsTo_);
  entries.insert(entries.end(), doc_.extraStreams_.begin(), doc_.extraStreams_.end());

  // Applied in the order of the calls, so a later patch wins where two overlap. The extra streams
  // are already in the list and can be patched too.
  for (const Doc::Patch& patch : doc_.patches_) {
    const auto target =
        std::find_if(entries.begin(), entries.end(), [&](const CfbEntry& entry) { return entry.path == patch.stream; });
    if (target == entries.end()) throw std::invalid_argument("a patch of a stream the document lacks");
    ApplyPatch(&target->data, patch);
  }
  // Comes last, so it also cuts away padding and patches, and it never lengthens the stream.
  if (doc_.truncateWordDocument_ && entries.front().data.size() > *doc_.truncateWordDocument_) {
    entries.front().data.resize(*doc_.truncateWordDocument_);
  }
  return entries;
}

// Lays the document out afresh at each call, so the model can be changed and built again.
std::vector<CfbEntry> Doc::streams() const { return DocLayout(*this).Entries(); }

std::vector<uint8_t> Doc::build() const { return WriteCompoundFile(streams(), cfbOptions_); }
