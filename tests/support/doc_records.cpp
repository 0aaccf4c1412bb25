// Encoders of the Word 97 records that the document builder writes.
#include "support/doc_records.h"

#include <algorithm>
#include <stdexcept>
#include <string>

// Turns plain values into the byte records of a Word document, each as a self-contained vector. An
// encoder appends to or patches its own buffer and hands the bytes over, so no state is shared
// between calls. Formatting data takes several steps: ChpxInFkp or PapxInFkp makes the record of a
// run, PackFkps spreads the runs over pages, and EncodeBinTable indexes those pages. Styles and
// list levels are encoded by helpers whose output the table encoders embed. Where a wrong size
// would shift what follows, several encoders throw instead of writing.
uint32_t RoundUp(uint32_t value, uint32_t multiple) { return (value + multiple - 1) / multiple * multiple; }

namespace {

// The fixed part of the header (FibBase) and the counts that follow it.
constexpr uint16_t kWIdent = 0xA5EC;  // the magic number of a Word document
constexpr uint16_t kNFibBack = 0xBF;  // the oldest version that can read the file
constexpr uint16_t kLidEnglishUs = 0x0409;
constexpr size_t kOffNFib = 2;
constexpr size_t kOffLid = 6;
constexpr size_t kOffFlags = 10;
constexpr size_t kOffNFibBack = 12;
constexpr size_t kOffFcMin = 24;
constexpr size_t kOffFcMac = 28;
constexpr size_t kOffCsw = 32;
constexpr size_t kFibBaseBytes = 32;

// Each offset builds on the one before, as the arrays vary in length. With csw 14, cslw 22 and 93
// pairs, rgLw starts at 32 + 2 + 28 + 2 = 64, the pair count lies at 152, the pairs at 154 and
// cswNew at 898.
size_t OffsetOfRgLw(const FibLayout& layout) { return kFibBaseBytes + 2 + 2u * layout.csw + 2; }
size_t OffsetOfCbRgFcLcb(const FibLayout& layout) { return OffsetOfRgLw(layout) + 4u * layout.cslw; }
size_t OffsetOfRgFcLcb(const FibLayout& layout) { return OffsetOfCbRgFcLcb(layout) + 2; }
size_t OffsetOfCswNew(const FibLayout& layout) { return OffsetOfRgFcLcb(layout) + 8u * layout.cbRgFcLcb; }

}  // namespace

// The cswNew count is part of the header even when it is zero, so the example above gives 900
// bytes.
uint32_t FibBytes(const FibLayout& layout) {
  return static_cast<uint32_t>(OffsetOfCswNew(layout) + 2 + 2u * layout.cswNew);
}

// The buffer gets its full size in zeros first and fields are then patched in by offset, so
// whatever is not set here reads as zero.
std::vector<uint8_t> EncodeFib(const FibValues& fib) {
  const FibLayout& layout = fib.layout;
  Bytes out;
  out.zeros(FibBytes(layout));
  out.putU16(0, kWIdent);
  out.putU16(kOffNFib, fib.nFib);
  out.putU16(kOffLid, kLidEnglishUs);
  out.putU16(kOffFlags, fib.flags);
  out.putU16(kOffNFibBack, kNFibBack);
  out.putU32(kOffFcMin, fib.fcMin);
  out.putU32(kOffFcMac, fib.fcMac);
  out.putU16(kOffCsw, layout.csw);

  const size_t rgLw = OffsetOfRgLw(layout);
  // The count of longs occupies the two bytes just before the array, which OffsetOfRgLw has
  // already skipped.
  out.putU16(rgLw - 2, layout.cslw);
  for (const auto& [index, value] : fib.longs) {
    // An index past the count would land on the pair count or the pairs behind it.
    if (index < layout.cslw) out.putU32(rgLw + 4u * index, value);
  }
  out.putU16(OffsetOfCbRgFcLcb(layout), layout.cbRgFcLcb);
  const size_t rgFcLcb = OffsetOfRgFcLcb(layout);
  for (const auto& [index, pair] : fib.pairs) {
    if (index >= layout.cbRgFcLcb) continue;
    out.putU32(rgFcLcb + 8u * index, pair.first);
    out.putU32(rgFcLcb + 8u * index + 4, pair.second);
  }
  const size_t cswNew = OffsetOfCswNew(layout);
  out.putU16(cswNew, layout.cswNew);
  // nFibNew is the first of the cswNew values; the others stay zero. With a count of zero there is
  // no room for it.
  if (layout.cswNew != 0) out.putU16(cswNew + 2, layout.nFibNew);
  return std::move(out.data());
}

namespace {

// Byte 511 of a page holds its run count; the property records lie below it, at even offsets
// addressed by a byte that counts words.
constexpr uint32_t kCrunOffset = kPageBytes - 1;
// The run count must fit its single byte. The header usually fills the page sooner: without
// records, 101 character runs take 509 of the 511 bytes, and 29 paragraph runs take 497.
constexpr uint32_t kMaxRunsInPage = 255;
// A paragraph run's entry is its record's word offset and a 12-byte height that Word recomputes.
constexpr uint32_t kParagraphHeightBytes = 12;

uint32_t EntryBytes(PageKind kind) { return kind == PageKind::Character ? 1 : 1 + kParagraphHeightBytes; }

// Fills one page from both ends: positions and entries grow up from byte 0, records grow down from
// byte 511, and the page is full when they would meet.
class PageBuilder {
 public:
  PageBuilder(PageKind kind, uint32_t fcFirst) : kind_(kind), fcFirst_(fcFirst) {}

  // Works on local copies and changes the page only after every check has passed, so after a false
  // result the caller can still finish the page and offer the same run to the next one.
  bool TryAdd(const FkpRun& run) {
    const uint32_t runs = static_cast<uint32_t>(fcLims_.size()) + 1;
    if (runs > kMaxRunsInPage) return false;
    // Offset 0 stands for "no record". It can't be a real place, because the header starts there.
    uint32_t offset = 0;
    uint32_t recordsStart = recordsStart_;
    if (!run.record.empty()) {
      offset = PlacedOffset(run.record);
      if (offset == 0) {
        // Keeps the unsigned subtraction below from wrapping around.
        if (run.record.size() > recordsStart) return false;
        // Rounds down to an even offset so that the halved value addresses it exactly. A first
        // record of 6 bytes would start at 505, is moved to 504 and gets word offset 252.
        offset = (recordsStart - static_cast<uint32_t>(run.record.size())) & ~1u;
        recordsStart = offset;
      }
    }
    if (HeaderBytes(runs) > recordsStart) return false;
    // A start that has moved means the record is new; a shared record leaves it unchanged and must
    // not be stored twice.
    if (offset != 0 && recordsStart != recordsStart_) placed_.push_back({run.record, offset});
    recordsStart_ = recordsStart;
    fcLims_.push_back(run.fcLim);
    wordOffsets_.push_back(offset / 2);
    return true;
  }

  bool empty() const { return fcLims_.empty(); }
  // Needs at least one run in the page.
  uint32_t fcLast() const { return fcLims_.back(); }

  // Lays out n + 1 positions, n entries, a zero gap, the records and the run count. The parts
  // can't overlap, since TryAdd has checked the room for each run.
  FkpPage Finish() const {
    std::vector<uint8_t> page(kPageBytes, 0);
    Bytes header;
    header.u32(fcFirst_);
    for (const uint32_t fcLim : fcLims_) header.u32(fcLim);
    for (const uint32_t wordOffset : wordOffsets_) header.u8(wordOffset).zeros(EntryBytes(kind_) - 1);
    std::copy(header.data().begin(), header.data().end(), page.begin());
    for (const auto& [record, offset] : placed_) std::copy(record.begin(), record.end(), page.begin() + offset);
    page[kCrunOffset] = static_cast<uint8_t>(fcLims_.size());
    return {std::move(page), fcFirst_};
  }

 private:
  // There is one position more than there are runs, as the first run needs its start as well.
  uint32_t HeaderBytes(uint32_t runs) const { return 4 * (runs + 1) + EntryBytes(kind_) * runs; }

  // Runs with the same properties share one record in the page, as Word writes them.
  uint32_t PlacedOffset(const std::vector<uint8_t>& record) const {
    for (const auto& [placed, offset] : placed_) {
      if (placed == record) return offset;
    }
    return 0;
  }

  PageKind kind_;
  uint32_t fcFirst_;
  // Parallel to wordOffsets_: both hold one element per run, in page order.
  std::vector<uint32_t> fcLims_;
  std::vector<uint32_t> wordOffsets_;
  // The distinct records with their offsets in bytes, not words.
  std::vector<std::pair<std::vector<uint8_t>, uint32_t>> placed_;
  // The lowest byte taken by records, which the header may reach but not pass.
  uint32_t recordsStart_ = kCrunOffset;
};

}  // namespace

// Fills pages greedily in run order and never splits a run. Runs must come in ascending file
// position, as each one starts where the one before it ends. No runs give no pages.
std::vector<FkpPage> PackFkps(PageKind kind, uint32_t fcFirst, const std::vector<FkpRun>& runs) {
  std::vector<FkpPage> pages;
  PageBuilder page(kind, fcFirst);
  for (const FkpRun& run : runs) {
    if (page.TryAdd(run)) continue;
    // A run refused by an empty page can't fit anywhere. The largest record is 501 bytes for a
    // character run and 489 for a paragraph.
    if (page.empty()) throw std::length_error("a property record does not fit a formatting page");
    // The next page starts where this one ends, so the pages cover the text without a gap. The
    // value must be taken before the builder is replaced.
    const uint32_t fcNext = page.fcLast();
    pages.push_back(page.Finish());
    page = PageBuilder(kind, fcNext);
    if (!page.TryAdd(run)) throw std::length_error("a property record does not fit a formatting page");
  }
  if (!page.empty()) pages.push_back(page.Finish());
  return pages;
}

// An empty list gives an empty record, not a zero count, so that the page stores offset 0 for the
// run. The list may have 255 bytes at most, as its size is one byte.
std::vector<uint8_t> ChpxInFkp(const std::vector<uint8_t>& grpprl) {
  if (grpprl.empty()) return {};
  Bytes out;
  out.u8(static_cast<uint32_t>(grpprl.size())).append(grpprl);
  return std::move(out.data());
}

// The count byte of a paragraph record counts words: a non-zero count c is followed by 2c - 1
// bytes (the record is odd-sized), a zero count by a second count byte c' and 2c' bytes.
std::vector<uint8_t> PapxInFkp(uint16_t istd, const std::vector<uint8_t>& grpprl) {
  // With 3 bytes of properties the payload is 5 bytes and the count is 3, as 2 * 3 - 1 = 5. With 4
  // bytes the payload is 6, written as 0 and then 3.
  Bytes payload;
  payload.u16(istd).append(grpprl);
  const uint32_t bytes = payload.position();
  Bytes out;
  if (bytes % 2 == 1) {
    out.u8((bytes + 1) / 2);
  } else {
    out.u8(0).u8(bytes / 2);
  }
  out.append(payload.data());
  return std::move(out.data());
}

// Writes n + 1 positions and then n page numbers, so fcLast closes the last page. Three pages from
// number 10 on get 10, 11 and 12, in 28 bytes.
std::vector<uint8_t> EncodeBinTable(const std::vector<FkpPage>& pages, uint32_t fcLast, uint32_t pnFirst) {
  Bytes out;
  for (const FkpPage& page : pages) out.u32(page.fcFirst);
  out.u32(fcLast);
  for (uint32_t i = 0; i < pages.size(); ++i) out.u32(pnFirst + i);
  return std::move(out.data());
}

std::vector<uint8_t> EncodePlc(const std::vector<uint32_t>& cps, const std::vector<std::vector<uint8_t>>& items) {
  // A table without items is allowed and holds the positions alone. Otherwise the last position
  // only closes the last item and has none of its own.
  if (!items.empty() && items.size() + 1 != cps.size()) throw std::logic_error("a position table out of step");
  Bytes out;
  for (const uint32_t cp : cps) out.u32(cp);
  for (const std::vector<uint8_t>& item : items) out.append(item);
  return std::move(out.data());
}

namespace {

// A font entry (FFN) after its length byte: family, weight, character set, the alternate name's
// position, PANOSE and font signature, then the name.
constexpr uint32_t kFfnFixedBytes = 39;
constexpr uint32_t kPanoseBytes = 10;
constexpr uint32_t kFontSignatureBytes = 24;
constexpr uint32_t kWeightNormal = 400;

constexpr uint32_t kExtendedTable = 0xFFFF;  // the mark of a string table of 16-bit strings

}  // namespace

std::vector<uint8_t> EncodeFontTable(const std::vector<Font>& fonts) {
  Bytes out;
  out.u16(static_cast<uint32_t>(fonts.size())).u16(0);
  for (const Font& font : fonts) {
    // Counts the terminating zero. "Arial" takes 12 bytes, which makes the length byte 51. A name
    // can have 107 units before that byte overflows.
    const uint32_t nameBytes = 2 * (static_cast<uint32_t>(font.name.size()) + 1);
    out.u8(kFfnFixedBytes + nameBytes);
    out.u8(font.prqFamily).u16(kWeightNormal).u8(font.chs).u8(0);
    out.zeros(kPanoseBytes + kFontSignatureBytes);
    out.units(font.name).u16(0);
  }
  return std::move(out.data());
}

std::vector<uint8_t> EncodeExtendedStrings(const std::vector<std::u16string>& strings) {
  Bytes out;
  out.u16(kExtendedTable).u16(static_cast<uint32_t>(strings.size())).u16(0);
  for (const std::u16string& text : strings) out.u16(static_cast<uint32_t>(text.size())).units(text);
  return std::move(out.data());
}

// Has neither a count nor a terminator, so a reader must know the table's size to find its end.
std::vector<uint8_t> EncodeXstList(const std::vector<std::u16string>& strings) {
  Bytes out;
  for (const std::u16string& text : strings) out.u16(static_cast<uint32_t>(text.size())).units(text);
  return std::move(out.data());
}

namespace {

// The stylesheet header (STSHI): its fields before the default fonts, then the fonts as far as
// its length holds them.
constexpr uint32_t kStdBaseBytes = 10;
constexpr uint32_t kStshiBytesBeforeFonts = 12;
constexpr uint32_t kStylenamesWritten = 1;
constexpr uint32_t kStiMaxWord97 = 91;  // the built-in style identifiers Word 97 knows
constexpr uint32_t kIstdMaxFixed = 15;
constexpr size_t kOffBchUpe = 6;  // in the STD: its size up to the end of its property lists

std::vector<uint8_t> EncodeStd(const Style& style, const StylesheetLayout& layout) {
  const bool character = style.kind == StyleKind::Character;
  // A character style carries only character properties; the other kinds carry paragraph
  // properties first and then character properties.
  const uint32_t cupx = character ? 1 : 2;
  Bytes std;
  std.u16(style.sti).u16(static_cast<uint32_t>(style.kind) | uint32_t{style.istdBase} << 4);
  // The low four bits hold the number of property lists and the upper twelve the next style: 2
  // lists and next style 5 give 0x52. The first zero after it is the size that is patched in at
  // the end.
  std.u16(cupx | uint32_t{style.istdNext} << 4).u16(0).u16(0);
  // A smaller value would make the unsigned subtraction below wrap around.
  if (layout.cbStdBase < kStdBaseBytes) throw std::invalid_argument("a style's fixed part is 10 bytes at least");
  std.zeros(layout.cbStdBase - kStdBaseBytes);
  std.u16(static_cast<uint32_t>(style.name.size())).units(style.name).u16(0);
  if (!character) {
    // The size includes the two bytes of the style index but not the padding that follows.
    std.u16(2 + static_cast<uint32_t>(style.papx.size())).u16(style.istd).append(style.papx).alignTo(2);
  }
  std.u16(static_cast<uint32_t>(style.chpx.size())).append(style.chpx).alignTo(2);
  std.putU16(kOffBchUpe, std.position());
  return std::move(std.data());
}

std::vector<uint8_t> EncodeStshi(uint32_t cstd, const StylesheetLayout& layout) {
  Bytes stshi;
  stshi.u16(cstd).u16(layout.cbStdBase).u16(kStylenamesWritten).u16(kStiMaxWord97).u16(kIstdMaxFixed).u16(0);
  for (const uint16_t ftc : layout.ftcDefaults) stshi.u16(ftc);
  // Cuts the default fonts to the declared length or pads with zeros; a length of 14 keeps only
  // the first font.
  stshi.data().resize(layout.cbStshi, 0);
  return std::move(stshi.data());
}

}  // namespace

std::vector<uint8_t> EncodeStylesheet(const std::map<uint16_t, Style>& styles, const StylesheetLayout& layout) {
  // A style's index is its slot, so the count comes from the highest key, not from the number of
  // styles. Keys 0 and 10 give 11 slots, nine of them empty.
  const uint32_t cstd = styles.empty() ? 0 : uint32_t{styles.rbegin()->first} + 1;
  if (layout.cbStshi < kStshiBytesBeforeFonts) throw std::invalid_argument("an STSHI too short for its fields");
  Bytes out;
  out.u16(layout.cbStshi).append(EncodeStshi(cstd, layout));
  for (uint32_t istd = 0; istd < cstd; ++istd) {
    const auto style = styles.find(static_cast<uint16_t>(istd));
    if (style == styles.end()) {
      out.u16(0);  // an empty slot
      continue;
    }
    const std::vector<uint8_t> std = EncodeStd(style->second, layout);
    out.u16(static_cast<uint32_t>(std.size())).append(std);
  }
  return std::move(out.data());
}

namespace {

constexpr uint32_t kListLevels = 9;
constexpr uint32_t kLstfSimple = 0x01;
constexpr uint32_t kNumberPositions = 9;  // rgbxchNums, which the filter does not read
constexpr uint32_t kLfolvlStartAt = 0x10;
constexpr uint32_t kLfolvlFormatting = 0x20;

}  // namespace

std::vector<uint8_t> EncodeLvl(const ListLevel& level) {
  Bytes out;
  out.u32(level.iStartAt).u8(level.nfc).u8(level.flags).zeros(kNumberPositions).u8(level.ixchFollow);
  out.u32(static_cast<uint32_t>(level.dxaSpace)).u32(static_cast<uint32_t>(level.dxaIndent));
  // The sizes come with the character properties first, but the bytes follow with the paragraph
  // properties first. Each size must fit one byte.
  out.u8(static_cast<uint32_t>(level.chpx.size())).u8(static_cast<uint32_t>(level.papx.size())).u16(0);
  out.append(level.papx).append(level.chpx);
  out.u16(static_cast<uint32_t>(level.numberText.size())).units(level.numberText);
  return std::move(out.data());
}

// Writes the fixed entries of all lists before any levels. The levels have no reference to their
// list, so both passes must keep the same order.
std::vector<uint8_t> EncodeLists(const std::vector<List>& lists) {
  Bytes out;
  out.u16(static_cast<uint32_t>(lists.size()));
  for (const List& list : lists) {
    out.u32(list.lsid).u32(0);
    for (const uint16_t istd : list.rgistd) out.u16(istd);
    out.u8(list.simple ? kLstfSimple : 0).u8(0);
  }
  for (const List& list : lists) {
    const size_t levels = list.simple ? 1 : kListLevels;
    if (list.levels.size() > levels) throw std::invalid_argument("more levels than the list has");
    // Missing levels are filled with default ones, because a reader expects one level for a simple
    // list and nine for any other.
    for (size_t i = 0; i < levels; ++i) out.append(EncodeLvl(i < list.levels.size() ? list.levels[i] : ListLevel{}));
  }
  return std::move(out.data());
}

std::vector<uint8_t> EncodeListOverrides(const std::vector<ListOverride>& overrides) {
  Bytes out;
  out.u32(static_cast<uint32_t>(overrides.size()));
  for (const ListOverride& lfo : overrides) {
    out.u32(lfo.lsid).zeros(8).u8(static_cast<uint32_t>(lfo.levels.size())).zeros(3);
  }
  for (const ListOverride& lfo : overrides) {
    // Written for each override, even one without levels, so that the data blocks stay in step
    // with the entries above.
    out.u32(0);
    for (const LevelOverride& level : lfo.levels) {
      // The level number shares a byte with the two marks: level 2 with both a start value and
      // formatting gives 0x32.
      const uint32_t flags =
          level.ilvl | (level.startAt ? kLfolvlStartAt : 0) | (level.formatting ? kLfolvlFormatting : 0);
      out.u32(level.startAt.value_or(0)).u8(flags).zeros(3);
      // Only the mark tells a reader that a level follows here, so the two must agree.
      if (level.formatting) out.append(EncodeLvl(*level.formatting));
    }
  }
  return std::move(out.data());
}

namespace {

// Where the DOP keeps the settings that the filter reads.
constexpr uint32_t kDopWord97Bytes = 500;
constexpr size_t kOffDopFlags0 = 0;  // fFacingPages 0x01, fWidowControl 0x02, fpc bits 5-6
constexpr size_t kOffDopFtn = 2;     // rncFtn bits 0-1, nFtn bits 2-15
constexpr size_t kOffDopFlags5 = 5;  // fHyphCapitals 0x08, fAutoHyphen 0x10
constexpr size_t kOffDopCopts = 8;   // fNoTabForInd 0x01
constexpr size_t kOffDopDxaTab = 10;
constexpr size_t kOffDopDxaHotZ = 14;
constexpr size_t kOffDopConsecHypLim = 16;
constexpr size_t kOffDopEdn = 52;       // rncEdn bits 0-1, nEdn bits 2-15
constexpr size_t kOffDopEdnFlags = 54;  // epc bits 0-1, nfcFtnRef bits 2-5, nfcEdnRef bits 6-9
constexpr size_t kOffDopNfcFtnRef = 492;
constexpr size_t kOffDopNfcEdnRef = 494;

constexpr uint32_t kFacingPages = 0x01;
constexpr uint32_t kWidowControl = 0x02;
constexpr uint32_t kFpcShift = 5;
constexpr uint32_t kHyphCapitals = 0x08;
constexpr uint32_t kAutoHyphen = 0x10;
constexpr uint32_t kNoTabForInd = 0x01;
constexpr uint32_t kNumberShift = 2;
constexpr uint32_t kNibble = 0xF;

}  // namespace

std::vector<uint8_t> EncodeDop(const DopSettings& dop) {
  Bytes out;
  // The buffer is long enough for the highest offset written below, whatever size is asked for;
  // the last step cuts it. A size of 84 thus loses the two number formats at 492 and 494.
  out.zeros(std::max(dop.cbDop, kDopWord97Bytes));
  out.data()[kOffDopFlags0] = static_cast<uint8_t>((dop.fFacingPages ? kFacingPages : 0) |
                                                   (dop.fWidowControl ? kWidowControl : 0) | dop.fpc << kFpcShift);
  out.putU16(kOffDopFtn, dop.rncFtn | uint32_t{dop.nFtn} << kNumberShift);
  out.data()[kOffDopFlags5] =
      static_cast<uint8_t>((dop.fHyphCapitals ? kHyphCapitals : 0) | (dop.fAutoHyphen ? kAutoHyphen : 0));
  out.putU16(kOffDopCopts, dop.fNoTabForInd ? kNoTabForInd : 0);
  out.putU16(kOffDopDxaTab, dop.dxaTab);
  out.putU16(kOffDopDxaHotZ, dop.dxaHotZ);
  out.putU16(kOffDopConsecHypLim, dop.cConsecHypLim);
  out.putU16(kOffDopEdn, dop.rncEdn | uint32_t{dop.nEdn} << kNumberShift);
  // Only four bits are free for each number format, so the full values are written again further
  // down. For epc 3, footnote format 2 and endnote format 1 the result is 3 + 8 + 64 = 0x4B.
  out.putU16(kOffDopEdnFlags, dop.epc | (dop.nfcFtnRef & kNibble) << 2 | (dop.nfcEdnRef & kNibble) << 6);
  out.putU16(kOffDopNfcFtnRef, dop.nfcFtnRef);
  out.putU16(kOffDopNfcEdnRef, dop.nfcEdnRef);
  out.data().resize(dop.cbDop);
  return std::move(out.data());
}

namespace {

constexpr uint32_t kClxPieceTable = 2;  // the type byte of the CLX's piece table (Pcdt)
constexpr uint32_t kClxPrc = 1;         // the type byte of a property list (Prc)
constexpr uint32_t kPcdBytes = 8;

}  // namespace

std::vector<uint8_t> EncodeClx(const std::vector<PieceRecord>& pieces, uint32_t cpLim,
                               const std::vector<std::vector<uint8_t>>& prcs) {
  const uint32_t count = static_cast<uint32_t>(pieces.size());
  Bytes out;
  for (const std::vector<uint8_t>& grpprl : prcs) {
    // Property lists go before the piece table, in the order given, because modifiers refer to
    // them by position.
    out.u8(kClxPrc).u16(static_cast<uint32_t>(grpprl.size())).append(grpprl);
  }
  // The size covers the positions and the piece entries but not the type byte or itself: two
  // pieces give 12 + 16 = 28.
  out.u8(kClxPieceTable).u32(4 * (count + 1) + kPcdBytes * count);
  for (const PieceRecord& piece : pieces) out.u32(piece.cpFirst);
  out.u32(cpLim);
  // Two zero bytes, the position and the modifier make up the 8 bytes of kPcdBytes, on which the
  // size above relies.
  for (const PieceRecord& piece : pieces) out.u16(0).u32(piece.fc).u16(piece.prm);
  return std::move(out.data());
}
