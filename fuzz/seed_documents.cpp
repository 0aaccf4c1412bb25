/*
 * Builds a fuzzer's starting corpus in memory: small Word binary documents, each paired with a
 * name. Small helpers encode property modifiers, borders, table rows and property-set values as
 * little-endian bytes, and the document functions hand those bytes to the chained calls of Doc
 * along with the text they apply to. Side streams such as "Data" are put together by hand, so an
 * offset stored in a run's properties has to equal the place where its block is laid down.
 * Documents share nothing but constants, and SeedDocuments collects them in a fixed order.
 */
#include "seed_documents.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "properties/sprm_codes.h"
#include "structure/field_types.h"
#include "support/drawing_builder.h"
#include "support/field_data.h"
#include "support/property_set_ids.h"

namespace {

using Bytes = std::vector<uint8_t>;

// ---- Property lists, as a document stores them: the code, little-endian, then the operand ----

Bytes Sprm(uint16_t code, std::initializer_list<uint8_t> operand = {}) {
  // No length is stored here, so the operand must have exactly the size its code implies. A reader
  // finds the next sprm by that size, and a byte too many or too few would shift the rest of the
  // list.
  Bytes bytes = {static_cast<uint8_t>(code), static_cast<uint8_t>(code >> 8)};
  bytes.insert(bytes.end(), operand.begin(), operand.end());
  return bytes;
}
Bytes SprmByte(uint16_t code, uint8_t value) { return Sprm(code, {value}); }
Bytes SprmWord(uint16_t code, uint16_t value) {
  return Sprm(code, {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)});
}
Bytes SprmLong(uint16_t code, uint32_t value) {
  return Sprm(code, {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
                     static_cast<uint8_t>(value >> 24)});
}
// A sprm of variable length: its operand after a count byte.
Bytes SprmCounted(uint16_t code, const Bytes& operand) {
  // The count is a single byte, so an operand may hold at most 255 bytes. It counts the operand
  // alone, not itself or the code.
  Bytes bytes = Sprm(code, {static_cast<uint8_t>(operand.size())});
  bytes.insert(bytes.end(), operand.begin(), operand.end());
  return bytes;
}

Bytes Cat(std::initializer_list<Bytes> parts) { return Join(parts); }

Bytes Le16(uint16_t value) { return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)}; }

// The shape properties that the filter reads (the drawing layer's property ids).
constexpr uint16_t kPropCropFromTop = 0x100;
constexpr uint16_t kPropCropFromLeft = 0x102;
constexpr uint16_t kPropPib = 0x104;  // 1-based index of the picture store entry
constexpr uint16_t kPropLineColor = 0x1C0;
constexpr uint16_t kPropLineWidth = 0x1CB;
constexpr uint16_t kPropWrapDistLeft = 0x384;
constexpr uint16_t kPropWrapDistTop = 0x385;

// A border (BRC80): width in eighths of a point, type, colour index, space.
constexpr uint32_t kBrcSingle = 0x0108;
// Stored low byte first as 10 03 06 00: width 16 eighths, which is 2 points, type 3, colour index
// 6, space 0. The single border above is 08 01 00 00, 1 point wide.
constexpr uint32_t kBrcDoubleRed = 0x0006'0310;
// Shading (SHD80): foreground 2, background 7, pattern 1 (solid).
constexpr uint16_t kShdSolid = 2 | 7 << 5 | 1 << 10;

// ---- Documents of the main paths ----
//
// The values are ordinary settings (twips, half points, Word's colour indexes): what a seed needs
// is every property group and record kind present and sound, for the fuzzer to vary.

Doc CharacterFormatting() {
  // A toggle's operand is more than on or off: 0x80 takes the style's value and 0x81 its opposite.
  // The two Bi properties carry these forms, while the others use plain 1.
  const Bytes toggles = Cat({SprmByte(sprmCFBold, 1), SprmByte(sprmCFItalic, 1), SprmByte(sprmCFStrike, 1),
                             SprmByte(sprmCFOutline, 1), SprmByte(sprmCFShadow, 1), SprmByte(sprmCFSmallCaps, 1),
                             SprmByte(sprmCFCaps, 1), SprmByte(sprmCFEmboss, 1), SprmByte(sprmCFImprint, 1),
                             SprmByte(sprmCFDStrike, 1), SprmByte(sprmCFBoldBi, 0x81), SprmByte(sprmCFItalicBi, 0x80)});
  // Operand widths differ here: byte, word, a counted word for sprmCHpsInc1 and three bare bytes
  // for sprmCSizePos. Sizes are in half points, so 28 is 14 points, while the spacing of 40 is in
  // twips, or 2 points.
  const Bytes sizes =
      Cat({SprmWord(sprmCHps, 28), SprmWord(sprmCHpsBi, 24), SprmWord(sprmCHpsPos, 6), SprmWord(sprmCHpsKern, 20),
           SprmWord(sprmCDxaSpace, 40), SprmByte(sprmCIss, 1), SprmByte(sprmCHpsPosAdj, 2),
           SprmCounted(sprmCHpsInc1, Le16(2)), Sprm(sprmCSizePos, {0x21, 0x00, 0x03})});
  // The font properties index the list given to fonts() below, counted from 0, so 1 is Symbol and
  // 0 is Times New Roman. Reordering that list changes what these runs show.
  const Bytes looks = Cat({SprmByte(sprmCKul, 3), SprmByte(sprmCIco, 6), SprmLong(sprmCCv, 0x00336699),
                           SprmByte(sprmCHighlight, 7), SprmLong(sprmCBrc80, kBrcSingle), SprmWord(sprmCRgFtc0, 1),
                           SprmWord(sprmCRgFtc1, 0), SprmWord(sprmCRgFtc2, 1), SprmWord(sprmCFtcBi, 0),
                           SprmWord(sprmCLid, 0x040C), SprmWord(sprmCYsri, 0x0102), SprmByte(sprmCIdctHint, 1)});
  // The same run is marked inserted, deleted and hidden at once, so a reader has to settle which
  // of the three wins.
  const Bytes marks = Cat({SprmByte(sprmCFRMark, 1), SprmByte(sprmCFRMarkDel, 1), SprmByte(sprmCFVanish, 1)});
  // Modifiers in a run apply in order, which is why bold and italic are set before sprmCPlain and
  // sprmCDefault: the reset then has something to clear. The operand of sprmCMajority is itself a
  // property list, here the three bytes of a bold sprm after a count of 3. The piece's modifier
  // keeps bit 0 clear to mark the simple form, with 85 in bits 1 to 7 and the value 1 in the high
  // byte, giving 0x01AA.
  return Doc()
      .fonts({{.name = u"Times New Roman"}, {.name = u"Symbol", .chs = 2, .prqFamily = 0x02}, {.name = u"Arial"}})
      .text("plain ")
      .run("toggled", toggles)
      .text(" ")
      .run("sized", sizes)
      .run("looks", looks)
      .run("marked", marks)
      .run("majority", SprmCounted(sprmCMajority, SprmByte(sprmCFBold, 1)))
      .run("plain again", Cat({SprmByte(sprmCFBold, 1), Sprm(sprmCPlain, {0})}))
      .run("default", Cat({SprmByte(sprmCFItalic, 1), Sprm(sprmCDefault, {0})}))
      .paragraph()
      .piece({.prm = 85 << 1 | 1 << 8})  // a simple modifier: bold
      .text("bold piece")
      .paragraph();
}

// Each group of paragraph properties gets a paragraph of its own, so a change to one group leaves
// the others readable. In the tab operand the positions come first and the descriptors after them:
// D0 02 is 720, 40 0B is 2880, then one descriptor byte for each added stop.
Doc ParagraphFormatting() {
  // Tabs: none deleted, two added (720 left, 2880 decimal with a dotted leader).
  const Bytes tabs = SprmCounted(sprmPChgTabsPapx, {0, 2, 0xD0, 0x02, 0x40, 0x0B, 0x00, 0x13});
  // The line spacing packs two words: 360 in the low one and a flag in the high one that makes it
  // a multiple of single spacing, where 240 is one line. The result is 1.5 lines rather than a
  // height of 360 twips.
  const Bytes spacing =
      Cat({SprmWord(sprmPDyaBefore, 240), SprmWord(sprmPDyaAfter, 120), SprmLong(sprmPDyaLine, 360 | 1u << 16),
           SprmByte(sprmPFKeep, 1), SprmByte(sprmPFKeepFollow, 1), SprmByte(sprmPFWidowControl, 0),
           SprmByte(sprmPFPageBreakBefore, 1), SprmByte(sprmPFNoAutoHyph, 1)});
  // The first-line indent is negative, so it hangs: with a left indent of 720 the first line
  // starts at 360. The cast keeps the two's complement bits, 0xFE98, which a reader takes back as
  // a signed word.
  const Bytes indents = Cat({SprmByte(sprmPJc, 3), SprmWord(sprmPDxaLeft80, 720), SprmWord(sprmPDxaRight80, 360),
                             SprmWord(sprmPDxaLeft180, static_cast<uint16_t>(-360)), SprmByte(sprmPOutLvl, 1),
                             SprmByte(sprmPFBiDi, 1), SprmByte(sprmPJc80, 1)});
  // The top border is given twice, first as a four-byte value and at the end in the older two-byte
  // form, so a reader meets both encodings in one list.
  const Bytes borders =
      Cat({SprmLong(sprmPBrcTop80, kBrcSingle), SprmLong(sprmPBrcLeft80, kBrcDoubleRed),
           SprmLong(sprmPBrcBottom80, kBrcSingle), SprmLong(sprmPBrcRight80, kBrcSingle),
           SprmLong(sprmPBrcBetween80, kBrcSingle), SprmWord(sprmPShd80, kShdSolid), SprmWord(sprmPBrcTop10, 0x0041)});
  // The top bit of the height marks 720 as a minimum instead of an exact height. The other
  // measures are plain twips.
  const Bytes frame =
      Cat({SprmByte(sprmPPc, 0x20), SprmWord(sprmPDxaAbs, 1440), SprmWord(sprmPDyaAbs, 720),
           SprmWord(sprmPDxaWidth, 2880), SprmWord(sprmPWHeightAbs, 0x8000 | 720), SprmByte(sprmPWr, 2),
           SprmWord(sprmPDyaFromText, 100), SprmWord(sprmPDxaFromText, 100), SprmWord(sprmPFrameTextFlow, 1)});
  // Tabs again: the stop at 720 deleted with a tolerance of 50, one at 1440 added (centred).
  const Bytes moreTabs = SprmCounted(sprmPChgTabs, {1, 0xD0, 0x02, 0x32, 0x00, 1, 0xA0, 0x05, 0x01});
  // Word 6 numbering (ANLD): arabic, one character after the number, starting at 1.
  Bytes anld(84, 0);
  // The arabic format is number 0, which the zero-filled array already holds, so it needs no
  // assignment. The array's 84 bytes fit the count byte that SprmCounted puts in front.
  anld[2] = 1;
  anld[20] = 1;
  anld[28] = '.';
  // A property list too long for a formatting page lies in "Data": its length, then the list.
  const Bytes hugeList = Cat({SprmByte(sprmPJc, 2), SprmWord(sprmPDyaBefore, 100), SprmWord(sprmPDxaLeft80, 360)});
  // The eight leading bytes place the list at offset 8, the value that sprmPHugePapx carries
  // below; change both together. The list takes 3 + 4 + 4 = 11 bytes, so the stream is 8 + 2 + 11
  // = 21 bytes long.
  const Bytes data = Cat({Bytes(8, 0), Le16(static_cast<uint16_t>(hugeList.size())), hugeList});
  // The "Tabs changed" paragraph applies both tab lists in order, because the second one deletes
  // the stop at 720 that the first one added. The column break literal is split in two since a hex
  // escape takes as many hex digits as follow, and the "b" of "break" would become part of it. The
  // drop cap packs its type, 1, in the low three bits and its height of 3 lines above them, giving
  // 25.
  return Doc()
      .text("Tabbed\tand spaced")
      .paragraph(0, Cat({tabs, spacing}))
      .text("Tabs changed")
      .paragraph(0, Cat({tabs, moreTabs}))
      .text("Word 6 numbered")
      .paragraph(0, SprmCounted(sprmPAnld80, anld))
      .text("From the data stream")
      .paragraph(0, SprmLong(sprmPHugePapx, 8))
      .text(
          "column\x0E"
          "break")
      .paragraph()
      .text("Indented, justified")
      .paragraph(0, indents)
      .text("Bordered and shaded")
      .paragraph(0, borders)
      .text("In a frame")
      .paragraph(0, frame)
      .text("A drop cap")
      .paragraph(0, SprmWord(sprmPDcs, 1 | 3 << 3))
      .text("After the frame")
      .paragraph()
      .stream("Data", data);
}

// Styles, lists and overrides are declared first, and the paragraphs then refer to them by number.
// The number texts are built from character lists because a string literal taken as a C string
// would end at the zero that stands for level 0.
Doc StylesAndLists() {
  // A number text holds the level's number as the unit of the level's index.
  const ListLevel decimal{
      .iStartAt = 1, .nfc = 0, .papx = SprmWord(sprmPDxaLeft80, 720), .numberText = std::u16string{u'\0', u'.'}};
  // The text holds two level indexes, 0 and 1, so an item shows its parent's number as well as its
  // own. With the first level at 1 and this one at its start of 3 in lower-case roman, the item
  // reads "1.iii)".
  const ListLevel roman{.iStartAt = 3,
                        .nfc = 2,
                        .flags = 0x04,
                        .ixchFollow = 1,
                        .chpx = SprmByte(sprmCFBold, 1),
                        .numberText = std::u16string{u'\0', u'.', u'\1', u')'}};
  // A bullet has no index in its number text, only the character to show. That character is a code
  // of the Symbol font, so the level's properties select font 1 of the list below; with another
  // font it would be a different glyph.
  const ListLevel bullet{.nfc = 23, .ixchFollow = 2, .chpx = SprmWord(sprmCRgFtc0, 1), .numberText = u"\xF0B7"};
  // sprmPIlfo counts the overrides from 1 in the order they are added: 1 is the two-level list, 2
  // the bullet, 3 the two-level list again with its second level restarted at 5. A value of 0
  // takes the paragraph out of any list. The operand of sprmPIstdPermute covers styles 10 to 11
  // and maps them to 11 and 10, so the "Permuted" paragraph, which starts in style 10, ends in
  // style 11.
  return Doc()
      .fonts({{.name = u"Times New Roman"}, {.name = u"Symbol", .chs = 2}})
      .style({.istd = 1,
              .name = u"heading 1",
              .sti = 1,
              .papx = SprmByte(sprmPFKeepFollow, 1),
              .chpx = Cat({SprmByte(sprmCFBold, 1), SprmWord(sprmCHps, 32)})})
      .style({.istd = 10, .name = u"Body", .istdBase = 0, .istdNext = 10, .papx = SprmWord(sprmPDyaAfter, 120)})
      .style({.istd = 11,
              .name = u"Quote",
              .istdBase = 10,
              .papx = SprmWord(sprmPDxaLeft80, 720),
              .chpx = SprmByte(sprmCFItalic, 1)})
      .style({.istd = 12,
              .name = u"Emphasis",
              .sti = 0x58,
              .kind = StyleKind::Character,
              .chpx = SprmByte(sprmCFItalic, 1)})
      .style({.istd = 13,
              .name = u"Framed",
              .papx = Cat({SprmByte(sprmPPc, 0x20), SprmWord(sprmPDxaAbs, 1440), SprmWord(sprmPDxaWidth, 2000)})})
      .list({.lsid = 0x1001, .levels = {decimal, roman}})
      .list({.lsid = 0x1002, .simple = true, .levels = {bullet}})
      .listOverride({.lsid = 0x1001})
      .listOverride({.lsid = 0x1002})
      .listOverride({.lsid = 0x1001, .levels = {{.ilvl = 1, .startAt = 5, .formatting = roman}}})
      .text("Heading")
      .paragraph(1, {})
      .text("Body text with ")
      .run("emphasis", SprmWord(sprmCIstd, 12))
      .paragraph(10, {})
      .text("Quoted")
      .paragraph(11, {})
      .text("Framed by its style")
      .paragraph(13, {})
      .text("Restyled")
      .paragraph(0, SprmWord(sprmPIstd, 10))
      .text("Permuted")
      .paragraph(10, SprmCounted(sprmPIstdPermute, {0, 0, 10, 0, 11, 0, 11, 0, 10, 0}))
      .text("Heading 2")
      .paragraph(1, SprmByte(sprmPIncLvl, 1))
      .text("first item")
      .paragraph(10, Cat({SprmWord(sprmPIlfo, 1), SprmByte(sprmPIlvl, 0)}))
      .text("second level")
      .paragraph(10, Cat({SprmWord(sprmPIlfo, 1), SprmByte(sprmPIlvl, 1)}))
      .text("a bullet")
      .paragraph(0, SprmWord(sprmPIlfo, 2))
      .text("restarted")
      .paragraph(0, Cat({SprmWord(sprmPIlfo, 3), SprmByte(sprmPIlvl, 1)}))
      .text("no list")
      .paragraph(0, SprmWord(sprmPIlfo, 0));
}

// Encodes a row's cell layout from the edges of its cells, in twips from left to right. A row of n
// cells needs n + 1 edges, so the list must have at least one entry; {0, 1440, 2880, 4320}
// describes three cells of 1440 each.
Bytes RowDefinition(const std::vector<int16_t>& boundaries) {
  Bytes operand = {static_cast<uint8_t>(boundaries.size() - 1)};
  for (const int16_t boundary : boundaries) {
    const Bytes word = Le16(static_cast<uint16_t>(boundary));
    operand.insert(operand.end(), word.begin(), word.end());
  }
  // Each cell (TC80): merge flags, text flow, then its four borders.
  for (size_t cell = 0; cell + 1 < boundaries.size(); ++cell) {
    // Only the first cell carries merge flags, bits 0 and 5, so a row mixes marked and plain
    // cells.
    const uint8_t rgf = cell == 0 ? 0x21 : 0;
    // Twenty bytes for each cell: four for flags and other settings, then four borders of four
    // bytes, each equal to kBrcSingle in stored order.
    const Bytes tc = {rgf, 0, 0, 0, 0x08, 0x01, 0, 0, 0x08, 0x01, 0, 0, 0x08, 0x01, 0, 0, 0x08, 0x01, 0, 0};
    operand.insert(operand.end(), tc.begin(), tc.end());
  }
  // This sprm has a two-byte count, so SprmCounted can't write it, and the format stores the count
  // as one more than the bytes that follow. Three cells give 1 + 8 + 60 = 69 bytes and a count of
  // 70.
  Bytes sprm = SprmWord(sprmTDefTable, static_cast<uint16_t>(operand.size() + 1));
  sprm.insert(sprm.end(), operand.begin(), operand.end());
  return sprm;
}

// Two tables separated by an ordinary paragraph, without which the rows would run together. The
// number of cell() calls before each rowEnd() equals the number of cells its definition leaves.
Doc Tables() {
  Bytes tableBorders;
  // The operand wants six borders: the four outer edges, then the inner horizontal and vertical
  // lines. That makes 24 bytes.
  for (int edge = 0; edge < 6; ++edge) {
    const Bytes brc = {0x08, 0x01, 0, 0};
    tableBorders.insert(tableBorders.end(), brc.begin(), brc.end());
  }
  // A negative row height means exactly 400 twips; a positive one would be a minimum. The shading
  // list has one word for each cell, and the zero in the middle leaves the second cell unshaded.
  const Bytes first = Cat({RowDefinition({0, 1440, 2880, 4320}), SprmCounted(sprmTTableBorders80, tableBorders),
                           SprmCounted(sprmTDefTableShd80, Cat({Le16(kShdSolid), Le16(0), Le16(kShdSolid)})),
                           SprmWord(sprmTDyaRowHeight, static_cast<uint16_t>(-400)), SprmWord(sprmTDxaGapHalf, 108),
                           SprmWord(sprmTJc90, 1), SprmWord(sprmTDxaLeft, static_cast<uint16_t>(-108))});
  // These modifiers edit the row in sequence, and cell ranges are a first index and a limit just
  // past the last. The row starts with three cells, sprmTInsert adds one of 1440 at index 3, and
  // sprmTDelete, whose word is stored as 03 04, removes it again. That leaves the three cells the
  // text supplies; moving the delete before the insert would break the match.
  const Bytes second =
      Cat({RowDefinition({0, 1440, 2880, 4320}), SprmCounted(sprmTSetBrc80, {0, 2, 0x0F, 0x08, 0x01, 0, 0}),
           Sprm(sprmTSetShd80, {1, 3, kShdSolid & 0xFF, kShdSolid >> 8}), Sprm(sprmTInsert, {3, 1, 0xA0, 0x05}),
           Sprm(sprmTDxaCol, {0, 1, 0xD0, 0x07}), SprmWord(sprmTMerge, 0x0201), SprmWord(sprmTSplit, 0x0201),
           SprmWord(sprmTDelete, 0x0403), SprmCounted(sprmTVertMerge, {2, 3}), Sprm(sprmTTextFlow, {0, 1, 1, 0})});
  // This form of cell shading takes ten bytes for each cell instead of two, so 20 bytes cover the
  // row's two cells. The absolute position is what makes the table float.
  const Bytes floating = Cat({RowDefinition({0, 2000, 4000}), SprmWord(sprmTDxaAbs, 720), SprmWord(sprmTDyaAbs, 360),
                              SprmCounted(sprmTDefTableShd, Bytes(20, 0x40))});
  return Doc()
      .text("Before")
      .paragraph()
      .cell("a1")
      .cell("b1")
      .cell("c1")
      .rowEnd(first)
      .cell("a2")
      .cell("b2")
      .cell("c2")
      .rowEnd(second)
      .text("Between")
      .paragraph()
      .cell("x")
      .cell("y")
      .rowEnd(floating)
      .text("After")
      .paragraph();
}

// Three sections, each with its own group of properties. A section's properties and headers are
// given before its text, and sectionBreak() closes it, so moving a call across a break moves it to
// another section.
Doc SectionsAndHeaders() {
  // The title-page flag matters to the headers below: without it the first-page header would not
  // be used. The page is 12240 by 15840 twips, or 8.5 by 11 inches.
  const Bytes page =
      Cat({SprmWord(sprmSXaPage, 12240), SprmWord(sprmSYaPage, 15840), SprmWord(sprmSDxaLeft, 1800),
           SprmWord(sprmSDxaRight, 1800), SprmWord(sprmSDyaTop, 1440), SprmWord(sprmSDyaBottom, 1440),
           SprmWord(sprmSDzaGutter, 360), SprmWord(sprmSDyaHdrTop, 720), SprmWord(sprmSDyaHdrBottom, 720),
           SprmByte(sprmSVjc, 1), SprmByte(sprmSFTitlePage, 1), SprmByte(sprmSNfcPgn, 2), SprmByte(sprmSFPgnRestart, 1),
           SprmWord(sprmSPgnStart97, 3), SprmByte(sprmSBkc, 2)});
  // Equal spacing is switched off so that the explicit widths count; each one is a column index
  // and a word, here column 0 with 1440 wide and 360 after it. Landscape is stored as swapped page
  // sizes together with the orientation value, so the three belong together.
  const Bytes columns =
      Cat({SprmWord(sprmSCcolumns, 2), SprmWord(sprmSDxaColumns, 720), SprmByte(sprmSFEvenlySpaced, 0),
           Sprm(sprmSDxaColWidth, {0, 0xA0, 0x05}), Sprm(sprmSDxaColSpacing, {0, 0x68, 0x01}),
           SprmByte(sprmSLBetween, 1), SprmByte(sprmSBOrientation, 2), SprmWord(sprmSXaPage, 15840),
           SprmWord(sprmSYaPage, 12240), SprmWord(sprmSTextFlow, 1), SprmByte(sprmSFEndnote, 1)});
  // 0x3F sets six bits, one for each header and footer kind.
  const Bytes borders = Cat({SprmLong(sprmSBrcTop80, kBrcSingle), SprmLong(sprmSBrcLeft80, kBrcSingle),
                             SprmLong(sprmSBrcBottom80, kBrcDoubleRed), SprmLong(sprmSBrcRight80, kBrcSingle),
                             SprmWord(sprmSPgbProp, 0x0021), SprmByte(sprmSGprfIhdt, 0x3F)});
  // Even headers and footers depend on fFacingPages, set in the document properties at the end.
  // Those also restart the notes in each section, starting footnotes at 3 and numbering them with
  // lower-case letters, while endnotes use upper-case roman.
  return Doc()
      .sectionProperties(page)
      .header(HeaderKind::FirstHeader, "First page")
      .header(HeaderKind::OddHeader, "Odd header")
      .header(HeaderKind::EvenHeader, "Even header")
      .header(HeaderKind::OddFooter, "Odd footer")
      .headerTextBox("header box")
      .text("framed")
      .paragraph(0, Cat({SprmByte(sprmPPc, 0x20), SprmWord(sprmPDxaAbs, 720), SprmWord(sprmPDxaWidth, 1440)}))
      .text("one")
      .footnote("a footnote")
      .sectionBreak()
      .sectionProperties(columns)
      .header(HeaderKind::EvenFooter, "Even footer")
      .header(HeaderKind::FirstFooter, "First footer")
      .text("two")
      .endnote("an endnote")
      .sectionBreak()
      .sectionProperties(borders)
      .text("three")
      .paragraph()
      .dop({.fFacingPages = true,
            .fpc = 0,
            .rncFtn = 1,
            .nFtn = 3,
            .fAutoHyphen = true,
            .rncEdn = 1,
            .epc = 0,
            .nfcFtnRef = 4,
            .nfcEdnRef = 1});
}

// Covers hyperlinks with and without a binary object in "Data", then reference, link and button
// fields. The objects are added before the text is built, since each add() yields the offset that
// a field's data character has to carry.
Doc Links() {
  DataStreamBytes data;
  // The flags tell a reader which parts follow, and the parts have no tags of their own. They must
  // therefore match the flags and keep the format's order: display name, then moniker, then
  // location.
  const uint32_t url = data.add(EncodeHyperlinkObject(
      {.flags = HasMoniker | IsAbsolute | HasDisplayName | HasLocation,
       .parts = Cat({HyperlinkString(u"shown"), UrlMoniker(u"http://example.org/", 24), HyperlinkString(u"part")})}));
  const uint32_t file = data.add(EncodeHyperlinkObject({.flags = HasMoniker, .parts = FileMoniker(1, "doc.doc")}));
  const uint32_t local = data.add(EncodeHyperlinkObject({.flags = HasLocation, .parts = HyperlinkString(u"mark")}));
  // Each field runs begin, instruction, data, separator, result, end. The first link's instruction
  // names a different address from its data object, so the output shows which one was used. The
  // PRIVATE field is written with the raw characters 0x13, 0x14 and 0x15 rather than the field
  // calls. In the LINK instruction the path keeps doubled backslashes after C++ unescaping, as
  // Word field codes write them.
  return Doc()
      .bookmark("mark", "target")
      .text(" ")
      .fieldBegin(FieldHyperlink)
      .text(" HYPERLINK \"http://elsewhere/\" ")
      .fieldData(url)
      .fieldSeparator()
      .text("link")
      .fieldEnd()
      .fieldBegin(FieldHyperlink)
      .text(" HYPERLINK \"doc.doc\" ")
      .fieldData(file)
      .fieldSeparator()
      .text("file")
      .fieldEnd()
      .fieldBegin(FieldHyperlink)
      .text(" HYPERLINK \\l \"mark\" ")
      .fieldData(local)
      .fieldSeparator()
      .text("local")
      .fieldEnd()
      .field(FieldHyperlink, " HYPERLINK \"http://no.data/\" \\l \"x\" \\o \"tip\" ", "no data")
      .paragraph()
      .field(FieldRef, " REF mark \\h ", "ref")
      .field(FieldPageRef, " PAGEREF mark \\h ", "3")
      .field(FieldNoteRef, " NOTEREF mark \\f ", "1")
      .field(FieldLink, " LINK Excel.Sheet.8 \"C:\\\\data\\\\book.xls\" \"Sheet1!R1C1\" \\a \\p ", "linked")
      .field(FieldGotoButton, " GOTOBUTTON mark go ", "go")
      .field(FieldMacroButton, " MACROBUTTON NoMacro   press  ", "press")
      .paragraph()
      .special(0x13)
      .text("PRIVATEHREF=\"http://private.org/\"")
      .special(0x14)
      .text("private")
      .special(0x15)
      .paragraph()
      .stream("Data", data.bytes());
}

Doc SymbolsDatesAndIndexes() {
  // The symbol character packs font index 1 in the low word and the character in the high one; the
  // unsigned suffix keeps the shift from running into the sign bit of an int. Entry fields such as
  // XE and TC have an empty result because they mark a place and show nothing. The last hyperlink
  // has a whole PAGE field inside its result, so the inner field must close before the outer
  // fieldEnd().
  return Doc()
      .fonts({{.name = u"Times New Roman"}, {.name = u"Symbol", .chs = 2, .prqFamily = 0x02}})
      .field(FieldSymbol, " SYMBOL 65 \\f \"Symbol\" \\s 12 ", "A")
      .field(FieldSymbol, " SYMBOL 0xF020 \\u \\h ", " ")
      .field(FieldSymbol, " SYMBOL 183 \\a \\f Wingdings ", "x")
      .special(0x28, SprmLong(sprmCSymbol, 1 | 0xF0B7u << 16))
      .paragraph()
      .field(FieldDate, " DATE \\@ \"dddd, MMMM d, yyyy 'at' h:mm:ss AM/PM\" ", "today")
      .field(FieldTime, " TIME \\@ \"HH:mm\" ", "now")
      .field(FieldDate, " DATE \\@ \"d/M/yy\" \\* MERGEFORMAT ", "1/1/99")
      .field(FieldPage, " PAGE ", "7")
      .paragraph()
      .field(FieldIndexEntry, " XE \"entry:sub entry\" \\b \\t \"see also\" ", "")
      .field(FieldTocEntry, " TC \"toc entry\" \\l 2 \\f C ", "")
      .field(FieldToc, " TOC \\o \"1-3\" \\h ", "Contents\t1")
      .field(FieldIndex, " INDEX \\c 2 ", "index")
      .field(FieldSet, " SET name value ", "")
      .field(FieldAsk, " ASK name question ", "")
      .paragraph()
      .fieldBegin(FieldHyperlink)
      .text(" HYPERLINK \"http://outer/\" ")
      .fieldSeparator()
      .text("outer ")
      .field(FieldPage, " PAGE ", "1")
      .fieldEnd()
      .paragraph();
}

// Three form fields, each pointing into "Data" at the settings added for it. Only the text field
// has a result between separator and end; for the check box and the drop-down the state lies in
// the data alone.
Doc FormFields() {
  DataStreamBytes data;
  const uint32_t check = data.add(EncodeFormFieldData({.bits = FormFieldBits(FormCheckBox, 1), .wDef = 1}));
  const uint32_t dropDown = data.add(EncodeFormFieldData(
      {.bits = FormFieldBits(FormDropDown, 1), .name = u"Drop1", .entries = {u"one", u"two", u"three"}}));
  // The strings are told apart by position, so the empty ones hold places: dropping one would turn
  // the help text into something else.
  const uint32_t text = data.add(EncodeFormFieldData(
      {.bits = FormFieldBits(FormText, 0), .name = u"Text1", .texts = {u"default", u"", u"help", u"status", u""}}));
  return Doc()
      .fieldBegin(FieldFormCheckBox)
      .text(" FORMCHECKBOX ")
      .fieldData(check)
      .fieldSeparator()
      .fieldEnd()
      .fieldBegin(FieldFormDropDown)
      .text(" FORMDROPDOWN ")
      .fieldData(dropDown)
      .fieldSeparator()
      .fieldEnd()
      .fieldBegin(FieldFormText)
      .text(" FORMTEXT ")
      .fieldData(text)
      .fieldSeparator()
      .text("typed")
      .fieldEnd()
      .paragraph()
      .stream("Data", data.bytes());
}

// "Data": a picture of its own header and data, then an inline picture of the drawing layer (a
// shape container and its picture store entry after the header).
Doc Pictures() {
  // The mapping mode in the picture header selects how the bytes after it are read: 100 here means
  // drawing-layer records, and 98 below means a file name.
  constexpr uint16_t kMmShape = 100;
  const Bytes classic =
      PictureEntry({.mm = 8, .dxaGoal = 720, .dyaGoal = 360, .dxaCropLeft = 20, .brcTop = 0x0108}, Bytes(10, 0x11));
  // Picture index 1 means the first store entry, which is why the entry is appended right after
  // this shape when the block is built. Crops are 16.16 fractions, so 0x1000 is 1/16 of the height
  // and 0x800 is 1/32 of the width. The line width of 12700 is 1 point in the drawing layer's
  // units.
  const Bytes shape = Container(
      kSpContainer, {Sp(1025), Opt({Prop(kPropPib, 1), Prop(kPropCropFromTop, 0x1000), Prop(kPropCropFromLeft, 0x800),
                                    Prop(kPropLineColor, 0xFF), Prop(kPropLineWidth, 12700)})});
  const Bytes png = Bse(BitmapBlip(kBlipPng, kPngInstance, Bytes(16, 0x89)));
  // 914400 is one inch in those units. 0xFE marks the metafile data as stored uncompressed, so a
  // reader takes the 24 bytes as they are.
  const Bytes emf = Bse(MetafileBlip(kBlipEmf, kEmfInstance, 914400, 914400, 0xFE, Bytes(24, 0x01)));
  const Bytes drawn = PictureEntry({.mm = kMmShape}, Cat({shape, png}));
  // Unlike the first drawn picture, this shape names no picture index, though a store entry still
  // follows it.
  const Bytes metafile = PictureEntry({.mm = kMmShape}, Cat({Container(kSpContainer, {Sp(1026)}), emf}));
  // A linked picture: the file's name after the header, as a length byte and 8-bit characters.
  constexpr uint16_t kMmLinkedFile = 98;
  const std::string fileName = "C:\\linked.bmp";
  // The length is one byte and no terminator follows, so the name can't exceed 255 characters.
  Bytes linkedName = {static_cast<uint8_t>(fileName.size())};
  linkedName.insert(linkedName.end(), fileName.begin(), fileName.end());
  const Bytes linked = PictureEntry({.mm = kMmLinkedFile}, linkedName);
  // WordArt: a shape with text of its own and no picture, which the support filter draws.
  constexpr uint16_t kPropGeoTextUnicode = 0x0C0;
  const Bytes wordArt = PictureEntry(
      {.mm = kMmShape}, Container(kSpContainer, {Sp(1027), Opt({ComplexProp(kPropGeoTextUnicode, Utf16z(u"Art"))})}));
  // Padding puts the first picture at 32, so that no picture's location is 0.
  const Bytes leading(32, 0);
  // Makes the properties of a picture character: where its block starts in "Data", and the special
  // flag, without which the character 0x01 would be ordinary text.
  const auto at = [&](size_t offset) {
    return Cat({SprmLong(sprmCPicLocation, static_cast<uint32_t>(offset)), SprmByte(sprmCFSpec, 1)});
  };
  // Each offset is the one before plus the size of that block, starting from 32. The sums hold
  // only while the blocks are joined in this same order in the stream at the end, so a new block
  // has to be added in both places.
  const size_t classicAt = leading.size();
  const size_t drawnAt = classicAt + classic.size();
  const size_t metafileAt = drawnAt + drawn.size();
  const size_t linkedAt = metafileAt + metafile.size();
  const size_t wordArtAt = linkedAt + linked.size();
  // The scale operand is six words: E8 03 is 1000, in tenths of a percent, so both directions stay
  // at full size, and the four crops are zero. These properties come after the location and adjust
  // what the picture's own header says.
  const Bytes scaled = Cat({at(classicAt), SprmCounted(sprmPicScale, {0xE8, 0x03, 0xE8, 0x03, 0, 0, 0, 0, 0, 0, 0, 0}),
                            SprmByte(sprmPicBrcl, 1), SprmLong(sprmPicBrcTop80, kBrcSingle)});
  // The picture field's result points to the same block as the first picture, so two characters
  // share one offset.
  return Doc()
      .text("A")
      .special(0x01, scaled)
      .text("B")
      .special(0x01, at(drawnAt))
      .special(0x01, at(metafileAt))
      .special(0x01, at(linkedAt))
      .special(0x01, at(wordArtAt))
      .paragraph()
      .fieldBegin(FieldIncludePicture)
      .text(" INCLUDEPICTURE \"C:\\\\images\\\\linked.png\" \\d ")
      .fieldSeparator()
      .special(0x01, at(classicAt))
      .fieldEnd()
      .paragraph()
      .stream("Data", Cat({leading, classic, drawn, metafile, linked, wordArt}));
}

// An embedded object: its run names storage "_000001234" of "ObjectPool", which holds the
// picture information and a metafile presentation.
Doc EmbeddedObject() {
  Bytes pictureInfo(76, 0);
  // Writes a 32-bit value low byte first at a given offset. There is no bounds check, so the
  // offset may be at most 72 in this 76-byte block; the last call uses 68.
  const auto put = [&](size_t at, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) pictureInfo[at + i] = static_cast<uint8_t>(value >> (8 * i));
  };
  put(20, 2880);
  put(24, 1440);
  put(44, 1000);
  put(48, 1000);
  put(68, kBrcSingle);
  // With sprmCFOle2 set, the location is an object number and not an offset into "Data". The
  // storage name is that number padded to nine digits after an underscore, so 1234 and the paths
  // below must change together.
  const Bytes run =
      Cat({SprmLong(sprmCPicLocation, 1234), SprmByte(sprmCFOle2, 1), SprmByte(sprmCFSpec, 1), SprmByte(sprmCFObj, 1)});
  // Paths that end in a slash and carry no data are the storages, and each one is listed before
  // what it contains.
  return Doc()
      .text("Object: ")
      .special(0x01, run)
      .paragraph()
      .stream("ObjectPool/", {})
      .stream("ObjectPool/_000001234/", {})
      .stream("ObjectPool/_000001234/\003PIC", pictureInfo)
      .stream("ObjectPool/_000001234/\003META", Bytes(40, 0x02))
      .stream("ObjectPool/_000001234/\001Ole", Bytes(20, 0));
}

// A table placed at the end of the table stream, and the header pair that names it.
Doc WithTable(Doc doc, FibPair pair, const Bytes& table) {
  // The new table's offset is the stream's present size, so nothing already there moves. The
  // stream name is fixed: the document must keep its tables in "1Table", since otherwise the
  // offset stays 0. Offset and size then go into the header pair, through which a reader finds the
  // table.
  uint32_t end = 0;
  for (const CfbEntry& entry : doc.streams()) {
    if (entry.path == "1Table") end = static_cast<uint32_t>(entry.data.size());
  }
  return doc.patch("1Table", end, table).fibPair(pair, end, static_cast<uint32_t>(table.size()));
}

// A drawn object anchored at the main text's seventh character, with the drawing group that
// holds its shape and the picture it shows. Its anchor (FSPA) holds the shape id, the shape's
// rectangle, its flags (the wrapping in bits 5-8) and its count of text boxes.
Doc DrawnObject() {
  // "Shape " has six characters, so the drawn-object character 0x08 lies at position 6. Changing
  // that text means changing this constant.
  constexpr uint32_t kAnchorCp = 6;
  // The anchor and the shape both use this id, and it is their only link.
  constexpr uint32_t kSpid = 1025;
  constexpr uint16_t kWrapSquare = 2 << 5;
  // The sizes add up to 26 bytes: five longs, one word and a last long. The rectangle runs from 0,
  // 0 to 2880, 1440, which is 2 by 1 inches in twips.
  const Bytes fspa = Cat({Le32(kSpid), Le32(0), Le32(0), Le32(2880), Le32(1440), Le16(kWrapSquare), Le32(0)});
  // A list of this kind stores one more position than it has entries, all positions first. One
  // anchor therefore has 6 and 7, then its 26 bytes, 34 in total.
  const Bytes anchors = Cat({Le32(kAnchorCp), Le32(kAnchorCp + 1), fspa});
  const Bytes shapes = Container(
      kDgContainer,
      {Dg(2), Container(kSpgrContainer, {Shape(1024), Shape(kSpid, {Prop(kPropPib, 1), Prop(kPropWrapDistLeft, 114300),
                                                                    Prop(kPropWrapDistTop, 0)})})});
  // The picture store has a single entry, the one that the shape's picture index of 1 refers to.
  const Bytes group = DrawingGroup({Bse(BitmapBlip(kBlipJpeg, kJpegInstance, Bytes(16, 0xFF)))}, {shapes});
  Doc doc = Doc().text("Shape ").special(0x08).text(" beside").paragraph();
  // The second call works on the document returned by the first, so the drawing group is placed
  // after the anchors.
  doc = WithTable(std::move(doc), FibPair::PlcSpaMom, anchors);
  return WithTable(std::move(doc), FibPair::DggInfo, group);
}

// ---- Property sets: the header, a list of sections, and each section's typed values ----

enum VarType : uint32_t { VtI2 = 2, VtI4 = 3, VtR8 = 5, VtBool = 11, VtLpstr = 30, VtLpwstr = 31, VtFiletime = 64 };

// Pads relative to the start of the vector, adding nothing when the size is already a multiple of
// four. This aligns a value in the stream only if the value itself starts on such a boundary.
void PadTo4(Bytes* bytes) {
  while (bytes->size() % 4 != 0) bytes->push_back(0);
}

// Puts the type code before the data and pads the whole, so the next value also starts on a
// multiple of four. A 16-bit value takes 4 + 2 bytes and is padded to 8.
Bytes Typed(VarType type, const Bytes& data) {
  Bytes value = Cat({Le32(type), data});
  PadTo4(&value);
  return value;
}
// Takes the value unsigned because code pages can exceed the signed range: 65001 is stored with
// the bits of -535.
Bytes I2(uint16_t value) { return Typed(VtI2, Le16(value)); }
Bytes I4(uint32_t value) { return Typed(VtI4, Le32(value)); }
// The count is in bytes and includes the closing zero, but not the padding. "Author" has a count
// of 7, which makes 4 + 4 + 7 = 15 bytes, padded to 16.
Bytes Lpstr(const std::string& text) {
  Bytes data = Le32(static_cast<uint32_t>(text.size() + 1));
  data.insert(data.end(), text.begin(), text.end());
  data.push_back(0);
  return Typed(VtLpstr, data);
}
// Here the count is in 16-bit units, again with the terminator, so "Wide client" counts 12 and not
// 24.
Bytes Lpwstr(const std::u16string& text) {
  return Typed(VtLpwstr, Cat({Le32(static_cast<uint32_t>(text.size() + 1)), Utf16z(text)}));
}
Bytes Filetime(uint64_t value) {
  return Typed(VtFiletime, Cat({Le32(static_cast<uint32_t>(value)), Le32(static_cast<uint32_t>(value >> 32))}));
}
// True is all bits set, as the platform's variant boolean has it, not 1.
Bytes Bool(bool value) { return Typed(VtBool, Le16(value ? 0xFFFF : 0)); }
// Copies the bits with memcpy, since reading a double through an integer pointer is undefined in
// C++. The low half goes first: 0.25 is written as 0 and then 0x3FD00000.
Bytes R8(double value) {
  uint64_t bits = 0;
  memcpy(&bits, &value, sizeof bits);
  return Typed(VtR8, Cat({Le32(static_cast<uint32_t>(bits)), Le32(static_cast<uint32_t>(bits >> 32))}));
}
// The names of user-defined properties (property 0): a count, then each id with its name.
Bytes Dictionary(const std::vector<std::pair<uint32_t, std::string>>& names) {
  // Property 0 has no type code, so this does not go through Typed. Entries follow each other
  // without padding and only the whole is padded: id 2 with "Client" takes 4 + 4 + 7 = 15 bytes,
  // and the next id starts right after.
  Bytes data = Le32(static_cast<uint32_t>(names.size()));
  for (const auto& [pid, name] : names) {
    data = Cat({data, Le32(pid), Le32(static_cast<uint32_t>(name.size() + 1))});
    data.insert(data.end(), name.begin(), name.end());
    data.push_back(0);
  }
  PadTo4(&data);
  return data;
}

Bytes Section(const std::vector<std::pair<uint32_t, Bytes>>& properties) {
  // The section opens with its size and count, 8 bytes, then 8 bytes for each property. With two
  // properties the first value lies at 24, and if it takes 8 bytes the second lies at 32.
  const auto headerBytes = static_cast<uint32_t>(8 + 8 * properties.size());
  Bytes entries;
  Bytes values;
  for (const auto& [pid, value] : properties) {
    // The offset is taken from the size of the values so far, so it has to be computed before this
    // value is appended. Offsets count from the start of the section, not of the stream.
    entries = Cat({entries, Le32(pid), Le32(headerBytes + static_cast<uint32_t>(values.size()))});
    values = Cat({values, value});
  }
  // The leading size covers the whole section, header included.
  return Cat({Le32(headerBytes + static_cast<uint32_t>(values.size())), Le32(static_cast<uint32_t>(properties.size())),
              entries, values});
}

Bytes PropertySet(const std::vector<std::pair<Fmtid, Bytes>>& sections) {
  // The fixed header is 2 + 2 + 4 + 16 + 4 = 28 bytes, and each list entry is a 16-byte id with a
  // 4-byte offset.
  constexpr uint32_t kSectionListStart = 28;
  constexpr uint32_t kSectionListEntry = 20;
  Bytes set =
      Cat({Le16(0xFFFE), Le16(0), Le32(0x00020006), Bytes(16, 0), Le32(static_cast<uint32_t>(sections.size()))});
  // Section offsets count from the start of the stream. Two sections put the first at 28 + 40 = 68
  // and the second at 68 plus the size of the first.
  auto offset = static_cast<uint32_t>(kSectionListStart + kSectionListEntry * sections.size());
  for (const auto& [fmtid, section] : sections) {
    set = Cat({set, Bytes(fmtid.begin(), fmtid.end()), Le32(offset)});
    offset += static_cast<uint32_t>(section.size());
  }
  // The bodies need a second pass, because the whole list of sections comes before the first body.
  for (const auto& section : sections) set = Cat({set, section.second});
  return set;
}

// A paragraph of text, with the summary and document-summary streams beside it.
Doc WithPropertySets(const char* text, const Bytes& summary, const Bytes& docSummary) {
  // The names start with an octal escape, which ends after three digits. A hex escape would also
  // take the "D" of "Document" as a digit.
  return Doc()
      .text(text)
      .paragraph()
      .stream("\005SummaryInformation", summary)
      .stream("\005DocumentSummaryInformation", docSummary);
}

Doc DocumentProperties() {
  constexpr uint64_t kFiletime = 0x01C0'0000'0000'0000;
  // Property 1 is the code page, by which the 8-bit strings of its section are read. Property 10
  // is a duration in units of 100 nanoseconds, one hour here, while property 12 uses the same type
  // for a date.
  const Bytes summary = PropertySet({{kSummaryFmtid, Section({{1, I2(1252)},
                                                              {2, Lpstr("A title")},
                                                              {3, Lpstr("Subject")},
                                                              {4, Lpstr("Author")},
                                                              {5, Lpstr("key words")},
                                                              {8, Lpstr("Last author")},
                                                              {9, Lpstr("3")},
                                                              {10, Filetime(36'000'000'000)},
                                                              {12, Filetime(kFiletime)},
                                                              {14, I4(2)},
                                                              {19, I4(0)}})}});
  // The dictionary of the user-defined section names ids 2 to 6, and each has a value under the
  // same id below it. Those values take five different types, so one section exercises each of
  // their encodings.
  const Bytes docSummary =
      PropertySet({{kDocSummaryFmtid, Section({{1, I2(1252)},
                                               {2, Lpstr("Category")},
                                               {5, I4(12)},
                                               {11, Bool(false)},
                                               {14, Lpstr("Manager")},
                                               {15, Lpstr("Company")}})},
                   {kUserDefinedFmtid,
                    Section({{0, Dictionary({{2, "Client"}, {3, "Amount"}, {4, "Signed"}, {5, "Due"}, {6, "Rate"}})},
                             {1, I2(1252)},
                             {2, Lpwstr(u"Wide client")},
                             {3, I4(1200)},
                             {4, Bool(true)},
                             {5, Filetime(kFiletime)},
                             {6, R8(0.25)}})}});
  return WithPropertySets("Properties", summary, docSummary);
}

// Property strings in a double-byte code page (Shift-JIS) and in UTF-8, some of them cut inside a
// character.
Doc PropertiesInMultiByteCodePages() {
  constexpr uint16_t kShiftJis = 932;
  constexpr uint16_t kUtf8 = 65001;
  // The title has three two-byte characters, and the second byte of the middle one, 0x7b, is a
  // brace in ASCII, so bytes can't be judged one at a time. The space after the last escape also
  // keeps the "a" of "abc" out of it. The author string ends on a lead byte whose second byte is
  // absent.
  const Bytes summary = PropertySet(
      {{kSummaryFmtid,
        Section({{1, I2(kShiftJis)}, {2, Lpstr("\x93\xfa\x96\x7b\x8c\xea abc")}, {4, Lpstr("\x82\xa0\x82")}})}});
  // The first string has sequences of two, three and four bytes; the last needs a surrogate pair
  // in UTF-16. In the second, a two-byte lead is followed by a space and a three-byte sequence
  // stops after two, where the terminator comes next.
  const Bytes docSummary =
      PropertySet({{kDocSummaryFmtid, Section({{1, I2(kUtf8)},
                                               {15, Lpstr("Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80")},
                                               {14, Lpstr("cut \xC3 \xE2\x82")}})}});
  return WithPropertySets("Code pages", summary, docSummary);
}

Doc NotesAndAnnotations() {
  // The third footnote is anchored inside a table cell, and the text boxes follow the table, so
  // note and box references occur in different surroundings. The row is given no properties of its
  // own.
  return Doc()
      .text("First")
      .footnote("note one")
      .text(" second")
      .footnote("note two")
      .text(" end")
      .endnote("end one")
      .text(" said")
      .annotation("a remark", "AB")
      .annotation("another", "CD")
      .paragraph()
      .cell("in a cell")
      .footnote("note in a table")
      .cell("b")
      .rowEnd({})
      .textBox("box one")
      .textBox("box two")
      .text("after")
      .paragraph();
}

}  // namespace

std::vector<SeedDocument> SeedDocuments() {
  std::vector<SeedDocument> docs;
  docs.push_back({"plain", Doc().text("Plain text.").paragraph()});
  docs.push_back({"notes", Doc().text("See ").footnote("a note").text(" and ").endnote("an end note").paragraph()});
  docs.push_back(
      {"table", Doc().cell("a").cell("b").rowEnd({}).cell("c").cell("d").rowEnd({}).text("after").paragraph()});
  docs.push_back(
      {"header", Doc().header(HeaderKind::OddHeader, "Head").text("one").sectionBreak().text("two").paragraph()});
  docs.push_back({"bookmark", Doc().bookmark("mark", "marked").text(" ").annotation("said", "AB").paragraph()});
  docs.push_back({"textbox", Doc().text("Box: ").textBox("in a box").paragraph()});
  // The text before piece() is stored with one byte for each character and the text after it with
  // two, so a reader has to compute offsets differently in each part. The bold and italic runs lie
  // in the two-byte part.
  docs.push_back({"unicode", Doc()
                                 .text("narrow ")
                                 .piece({.encoding = Encoding::Unicode})
                                 .text(u"wide \u20ac ")
                                 .run(u"bold", SprmByte(sprmCFBold, 1))
                                 .run(u" italic", SprmByte(sprmCFItalic, 1))
                                 .text(" text")
                                 .paragraph()});
  docs.push_back({"characters", CharacterFormatting()});
  docs.push_back({"paragraphs", ParagraphFormatting()});
  docs.push_back({"styles-lists", StylesAndLists()});
  docs.push_back({"tables", Tables()});
  docs.push_back({"sections", SectionsAndHeaders()});
  docs.push_back({"links", Links()});
  docs.push_back({"symbols-dates-indexes", SymbolsDatesAndIndexes()});
  docs.push_back({"form-fields", FormFields()});
  docs.push_back({"pictures", Pictures()});
  docs.push_back({"embedded-object", EmbeddedObject()});
  docs.push_back({"drawn-object", DrawnObject()});
  docs.push_back({"properties", DocumentProperties()});
  docs.push_back({"properties-code-pages", PropertiesInMultiByteCodePages()});
  docs.push_back({"notes-annotations", NotesAndAnnotations()});
  // Keeps its tables in stream 0 and carries a newer header version, so a reader has to choose the
  // table stream from the header and not assume "1Table".
  docs.push_back(
      {"word2003-table0", Doc().fibVersion(FibVersion::Word2003).whichTableStream(0).text("newer").paragraph()});
  return docs;
}
