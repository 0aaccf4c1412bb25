// Builds Word 97 documents in memory for tests. A document is written as it reads: text and
// paragraphs of the main story, notes, annotations, headers and text boxes at the places they
// belong, with the tables the filter reads beside them; knobs then vary or damage the header and
// the streams the way old and hostile files do. build() gives the compound file's bytes.
//
//   const auto doc = Doc().text("See ").footnote("a note").text(" here.").paragraph().build();
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/cfb_writer.h"

// The two ways a piece stores its characters in "WordDocument".
enum class Encoding {
  Compressed,  // one byte a character: the character's low byte
  Unicode,     // UTF-16LE
};

// A piece of text starts here, in the given encoding, after gapBefore unused bytes of
// "WordDocument", with the given property modifier.
struct PieceStart {
  std::optional<Encoding> encoding = std::nullopt;  // unset: the encoding in force
  uint32_t gapBefore = 0;
  uint16_t prm = 0;
};

// The modifier of a piece whose properties are the CLX's property list number igrpprl.
constexpr uint16_t ComplexPrm(uint16_t igrpprl) { return static_cast<uint16_t>(igrpprl << 1 | 1); }

// The six header and footer texts of a section, in the order the header table holds them.
enum class HeaderKind { EvenHeader, OddHeader, EvenFooter, OddFooter, FirstHeader, FirstFooter };

// The header layouts of the Word versions: the count of (fc, lcb) pairs and the newer version word
// that Word 2000 and later write after them.
enum class FibVersion { Word97, Word2000, Word2002, Word2003 };

// The version number that every Word 97 to 2003 header carries; the lowest the filter reads is
// kNFibWord97Minimum.
inline constexpr uint16_t kNFibWord97 = 193;
inline constexpr uint16_t kNFibWord97Minimum = 106;

// The length to which Word pads "WordDocument" and the table stream.
inline constexpr uint32_t kWordStreamMinimum = 4096;

// The (fc, lcb) pairs of the header, by their Word 97 names; the value is the pair's index.
enum class FibPair : uint16_t {
  Stshf = 1,
  PlcffndRef = 2,
  PlcffndTxt = 3,
  PlcfandRef = 4,
  PlcfandTxt = 5,
  PlcfSed = 6,
  PlcfHdd = 11,
  PlcfBteChpx = 12,
  PlcfBtePapx = 13,
  SttbfFfn = 15,
  PlcfFldMom = 16,
  PlcfFldHdr = 17,
  PlcfFldFtn = 18,
  PlcfFldAtn = 19,
  SttbfBkmk = 21,
  PlcfBkf = 22,
  PlcfBkl = 23,
  Dop = 31,
  SttbfAssoc = 32,
  Clx = 33,
  GrpXstAtnOwners = 36,
  PlcSpaMom = 40,
  PlcSpaHdr = 41,
  PlcfendRef = 46,
  PlcfendTxt = 47,
  PlcfFldEdn = 48,
  DggInfo = 50,
  PlcftxbxTxt = 56,
  PlcfFldTxbx = 57,
  PlcfHdrtxbxTxt = 58,
  PlcffldHdrTxbx = 59,
  PlcfLst = 73,
  PlfLfo = 74,
};

// The 32-bit values of the header's rgLw, by their Word 97 names; the value is the index.
enum class FibLong : uint16_t {
  cbMac = 0,
  ccpText = 3,
  ccpFtn = 4,
  ccpHdd = 5,
  ccpMcr = 6,
  ccpAtn = 7,
  ccpEdn = 8,
  ccpTxbx = 9,
  ccpHdrTxbx = 10,
};

// How the header's variable parts are laid out: the counts that precede each array.
struct FibLayout {
  uint16_t csw = 14;        // 16-bit values before rgLw
  uint16_t cslw = 22;       // 32-bit values of rgLw
  uint16_t cbRgFcLcb = 93;  // (fc, lcb) pairs
  uint16_t cswNew = 0;      // 16-bit values after the pairs; the first is nFibNew
  uint16_t nFibNew = 0;
};

// A font table entry. prqFamily packs the pitch (bits 0-1), TrueType (bit 2) and family (4-6).
struct Font {
  std::u16string name = {};
  uint8_t chs = 0;  // character set: 0 ANSI, 2 symbol
  uint8_t prqFamily = 0x16;
};

// The document settings that the filter reads, with Word's defaults.
struct DopSettings {
  bool fFacingPages = false;
  bool fWidowControl = true;
  uint8_t fpc = 1;     // footnotes: 0 end of section, 1 bottom of page, 2 beneath the text
  uint8_t rncFtn = 0;  // footnote numbering restarts: 0 never, 1 each section, 2 each page
  uint16_t nFtn = 1;   // the first footnote number
  bool fHyphCapitals = true;
  bool fAutoHyphen = false;
  bool fNoTabForInd = false;
  uint16_t dxaTab = 720;  // default tab stops, twips
  uint16_t dxaHotZ = 360;
  uint16_t cConsecHypLim = 0;
  uint8_t rncEdn = 0;
  uint16_t nEdn = 1;
  uint8_t epc = 3;         // endnotes: 0 end of section, 3 end of document
  uint16_t nfcFtnRef = 0;  // number formats: 0 arabic, 1 upper roman, 2 lower roman, 3 upper
  uint16_t nfcEdnRef = 2;  // letter, 4 lower letter
  uint32_t cbDop = 500;    // the record's length: 500 in Word 97; 0 none; longer, zero-filled
};

// A style definition (STD). Paragraph styles carry a paragraph and a character property list,
// character styles a character list only; a style of no kind (sgc 0) is written as a paragraph
// style.
enum class StyleKind : uint8_t { None = 0, Paragraph = 1, Character = 2 };

struct Style {
  uint16_t istd = 0;
  std::u16string name = {};
  uint16_t sti = 0xFFE;  // the built-in style identifier; 0xFFE: a user style
  StyleKind kind = StyleKind::Paragraph;
  uint16_t istdBase = 0xFFF;  // 0xFFF: no base style
  uint16_t istdNext = 0;
  std::vector<uint8_t> papx = {};  // paragraph properties after the style index (sprm list)
  std::vector<uint8_t> chpx = {};  // character properties (sprm list)
};

// The stylesheet's header (STSHI): its length (18 in Word 97, which writes three default fonts;
// 20 holds all four; longer ones are padded) and the default fonts, and the length of the fixed
// part of every style (10; 18 in files that write the longer form).
struct StylesheetLayout {
  uint16_t cbStshi = 18;
  std::array<uint16_t, 4> ftcDefaults = {};  // ascii, far-east, other, complex script
  uint16_t cbStdBase = 10;
};

// A level of a list (LVL): how it numbers, the properties it gives the numbered paragraph and the
// number, and its number text, in which a unit below 10 stands for the number of that level.
struct ListLevel {
  uint32_t iStartAt = 1;
  uint8_t nfc = 0;
  uint8_t flags = 0;       // jc in bits 0-1, legal numbering 0x04, converted from Word 6 0x40
  uint8_t ixchFollow = 0;  // after the number: 0 a tab, 1 a space, 2 nothing
  int32_t dxaSpace = 0;
  int32_t dxaIndent = 0;
  std::vector<uint8_t> papx = {};
  std::vector<uint8_t> chpx = {};
  std::u16string numberText = {};
};

// A list (LSTF and its levels): one level for a simple list, nine otherwise; levels not given
// are default levels.
struct List {
  uint32_t lsid = 0;
  bool simple = false;
  std::array<uint16_t, 9> rgistd = {0xFFF, 0xFFF, 0xFFF, 0xFFF, 0xFFF, 0xFFF, 0xFFF, 0xFFF, 0xFFF};
  std::vector<ListLevel> levels = {};
};

// A list override (LFO) of the list with its lsid, and its level overrides (LFOLVL), each with a
// new start and a replacement level when they are given.
struct LevelOverride {
  uint8_t ilvl = 0;  // the LFOLVL's low four bits
  std::optional<uint32_t> startAt = std::nullopt;
  std::optional<ListLevel> formatting = std::nullopt;
};

struct ListOverride {
  uint32_t lsid = 0;
  std::vector<LevelOverride> levels = {};
};

// Text given to the builder: a narrow string is one character per byte (Latin-1), a 16-bit
// string one character per unit. A carriage return ends a paragraph wherever it appears.
struct Chars {
  Chars(const char* chars) : Chars(std::string_view(chars)) {}
  Chars(const std::string& chars) : Chars(std::string_view(chars)) {}
  Chars(std::string_view chars);
  Chars(const char16_t* chars) : units(chars) {}
  Chars(const std::u16string& chars) : units(chars) {}
  Chars(std::u16string_view chars) : units(chars) {}
  std::u16string units;
};

class Doc {
 public:
  Doc();

  // The main story. Text goes into the piece in force, in the encoding in force (Compressed at
  // first); compressed pieces hold only characters up to 0xFF.
  Doc& text(const Chars& chars);
  Doc& paragraph();
  // A new piece from here on; a change of encoding also starts one.
  Doc& piece(const PieceStart& start = {});

  // Notes, annotations and their references. The reference mark goes into the main text here;
  // the note's text, which starts with the mark, into its story. Both marks' run has the property
  // list markChpx besides its special-character mark (Word gives them the note-reference style).
  Doc& footnote(const Chars& text, const std::vector<uint8_t>& markChpx = {});
  Doc& endnote(const Chars& text, const std::vector<uint8_t>& markChpx = {});
  Doc& annotation(const Chars& text, const Chars& initials = "");
  // A header or footer of the current section.
  Doc& header(HeaderKind kind, const Chars& text);
  // One of the six entries that open the header story, before every section's headers: the
  // footnote separator (0), its continuation separator and notice, and the endnote ones.
  Doc& noteSeparator(uint32_t index, const Chars& text);
  // Sections: the current one ends here with a section mark, which ends its last paragraph too,
  // and the next one begins. A section's properties are a property list (SEPX) of its own.
  Doc& sectionBreak();
  Doc& sectionProperties(std::vector<uint8_t> sepx);
  // Text boxes of the main and of the header story; shapeId 0 numbers them from 1025 on.
  Doc& textBox(const Chars& text, int32_t shapeId = 0);
  Doc& headerTextBox(const Chars& text, int32_t shapeId = 0);
  // A text box of the main story that holds one table row of these cells and the row's table
  // properties, then a paragraph of the text after it when there is one, then the box's closing
  // paragraph mark.
  Doc& textBoxRow(const std::vector<Chars>& cells, std::vector<uint8_t> tableSprms, const Chars& after = "");
  // A field at the end of the last text box of the main story, before its closing paragraph
  // mark, its three field characters listed in the text boxes' field table (PlcfFldTxbx).
  Doc& textBoxField(uint8_t flt, const Chars& instruction, const Chars& result);
  // Bookmarks in the main text: from here, to here, or around text.
  Doc& bookmarkStart(const Chars& name);
  Doc& bookmarkEnd(const Chars& name);
  Doc& bookmark(const Chars& name, const Chars& text);

  // Formatting: text in a run of its own with a character property list (CHPX), and a paragraph
  // end whose paragraph has a style and a paragraph property list (PAPX).
  Doc& run(const Chars& chars, const std::vector<uint8_t>& chpx);
  Doc& paragraph(uint16_t istd, std::vector<uint8_t> papx);
  // Tables, as Word stores them: each cell's text ends with a cell mark, and each row with a
  // row-end mark, a paragraph of its own that carries the row's table properties. The builder
  // marks both paragraphs as in a table, and the row end as the row's end (TTP).
  Doc& cell(const Chars& chars);
  Doc& rowEnd(std::vector<uint8_t> tableSprms);
  // A character in a special-character run (a note mark, a picture, a field character ...), the
  // run's property list extended by chpx. A field character made this way is not in the field
  // table.
  Doc& special(char16_t ch, std::vector<uint8_t> chpx = {});
  // Fields of the main story: the field characters, each listed in the field table (PlcfFld),
  // the begin character with the field's type, its run's property list extended by chpx (Word
  // gives a form field's begin a picture location of its own, for one).
  Doc& fieldBegin(uint8_t flt, std::vector<uint8_t> chpx = {});
  Doc& fieldSeparator();
  Doc& fieldEnd();
  Doc& field(uint8_t flt, const Chars& instruction, const Chars& result);
  // A field's data character: the record at fcInData of "Data" (a hyperlink object, form-field
  // data) belongs to the field it lies in.
  Doc& fieldData(uint32_t fcInData);
  // A property list (Prc) in the piece table's CLX, which a piece's complex modifier names by its
  // index: PieceStart{.prm = ComplexPrm(index)}, the first list being index 0.
  Doc& prc(std::vector<uint8_t> grpprl);

  // Tables beside the text.
  Doc& fonts(std::vector<Font> fonts);  // empty: no font table
  Doc& dop(const DopSettings& settings);
  Doc& style(Style style);  // adds or replaces the style at style.istd
  Doc& stylesheet(const StylesheetLayout& layout);
  // The list tables (PlcfLst and PlfLfo), written when the document has a list or an override.
  Doc& list(List list);
  Doc& listOverride(ListOverride listOverride);

  // The header (FIB).
  Doc& nFib(uint16_t value);
  Doc& encrypted(bool on = true);
  Doc& fibVersion(FibVersion version);
  Doc& csw(uint16_t count);
  Doc& cslw(uint16_t count);
  Doc& cbRgFcLcb(uint16_t count);
  Doc& fibNew(uint16_t cswNew, uint16_t nFibNew);
  // A value of rgLw or a pair of rgFcLcb as given, in place of what the builder computed.
  Doc& fibLong(FibLong field, uint32_t value);
  Doc& fibPair(FibPair pair, uint32_t fc, uint32_t lcb);

  // The streams.
  // The table stream that the header's flag names: 1 "1Table" (Word 97's choice), 0 "0Table".
  Doc& whichTableStream(int which);
  // The names under which the table stream is stored; by default the one the flag names. Empty:
  // no table stream at all.
  Doc& tableStreamNames(std::vector<std::string> names);
  // "WordDocument" cut to its first `bytes` bytes.
  Doc& truncateWordDocument(uint32_t bytes);
  // Word pads "WordDocument" and the table stream to 4,096 bytes, so that neither lies in the
  // compound file's mini stream; 0 keeps them at their own length.
  Doc& padStreamsTo(uint32_t bytes);
  // Bytes written over a stream at an offset once it is laid out (before any truncation), the
  // stream growing as needed.
  Doc& patch(const std::string& stream, uint32_t offset, std::vector<uint8_t> bytes);
  // A further stream or storage of the compound file ("Data", "ObjectPool/", ...).
  Doc& stream(const std::string& path, std::vector<uint8_t> bytes);
  // The compound file: 128 bytes into the file (the embedded form), and its sector size.
  Doc& embedded(bool on = true);
  Doc& sectorSize(uint32_t bytes);

  // The compound file's entries, and the compound file itself.
  std::vector<CfbEntry> streams() const;
  std::vector<uint8_t> build() const;

  // The builder's own model of the document, which build() lays out.

  // A character of text with its formatting: the character and paragraph property lists it
  // carries (indexes into the document's lists; 0 is none).
  struct Unit {
    char16_t ch;
    Encoding encoding;
    uint16_t chpx;
    uint16_t papx;
  };
  // The text of a story, or of one entry of it, with the pieces that start in it.
  struct Text {
    std::vector<Unit> units;
    std::map<uint32_t, PieceStart> pieceStarts;  // offset in the text -> piece
  };
  struct Note {
    uint32_t cpRef;  // the reference mark's CP in the main text
    Text text;
    std::u16string initials;  // annotations only
  };
  struct FieldChar {
    uint32_t cp;  // in the main text; in a text box, from the box's first character
    uint8_t ch;   // 19 begin, 20 separator, 21 end
    uint8_t flt;  // the field type at a begin character
  };
  struct TextBox {
    Text text;
    int32_t shapeId;
    std::vector<FieldChar> fields = {};
  };
  struct Bookmark {
    std::u16string name;
    uint32_t cpFirst;
    std::optional<uint32_t> cpLim;
  };
  struct Paragraph {
    uint16_t istd;
    std::vector<uint8_t> grpprl;
  };
  struct Patch {
    std::string stream;
    uint32_t offset;
    std::vector<uint8_t> bytes;
  };

 private:
  Text TextOf(const Chars& chars, uint16_t chpx = 0) const;
  Doc& reference(std::vector<Note>* notes, char16_t mark, const Chars& text, const Chars& initials,
                 const std::vector<uint8_t>& markChpx = {});
  uint16_t ChpxIndex(const std::vector<uint8_t>& chpx);
  Doc& paragraphEnd(char16_t mark, uint16_t istd, std::vector<uint8_t> papx);
  Doc& fieldChar(char16_t ch, uint8_t flt, std::vector<uint8_t> chpx = {});

  Encoding encoding_ = Encoding::Compressed;
  Text main_;
  std::vector<Note> footnotes_;
  std::vector<Note> endnotes_;
  std::vector<Note> annotations_;
  std::array<std::optional<Text>, 6> noteSeparators_ = {};
  struct Section {
    uint32_t cpFirst = 0;  // in the main text
    std::array<std::optional<Text>, 6> headers = {};
    std::vector<uint8_t> sepx = {};
  };
  std::vector<Section> sections_ = std::vector<Section>(1);
  std::vector<TextBox> textBoxes_;
  std::vector<TextBox> headerTextBoxes_;
  std::vector<Bookmark> bookmarks_;
  std::vector<FieldChar> fields_;
  std::vector<std::vector<uint8_t>> prcs_;

  std::vector<std::vector<uint8_t>> chpxLists_;  // [0]: no properties
  std::vector<Paragraph> papxLists_;             // [0]: the Normal style alone
  std::vector<Font> fonts_;
  DopSettings dop_;
  std::map<uint16_t, Style> styles_;
  StylesheetLayout stylesheet_;
  std::vector<List> lists_;
  std::vector<ListOverride> listOverrides_;

  FibLayout layout_;
  uint16_t nFib_ = kNFibWord97;
  bool encrypted_ = false;
  std::map<FibLong, uint32_t> longOverrides_;
  std::map<FibPair, std::pair<uint32_t, uint32_t>> pairOverrides_;

  int whichTableStream_ = 1;
  std::optional<std::vector<std::string>> tableStreamNames_;
  std::optional<uint32_t> truncateWordDocument_;
  uint32_t padStreamsTo_ = kWordStreamMinimum;
  std::vector<Patch> patches_;
  std::vector<CfbEntry> extraStreams_;
  CfbOptions cfbOptions_;

  friend struct DocLayout;
};
