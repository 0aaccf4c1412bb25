// The Word 97 records that the document builder writes, each encoded from plain values: the
// header (FIB), formatting pages and bin tables, position tables, string tables, the stylesheet,
// the document settings and the piece table. Every value is little-endian, as in the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "support/bytes.h"
#include "support/doc_builder.h"

uint32_t RoundUp(uint32_t value, uint32_t multiple);

// The header as the builder fills it: values by their index in rgLw and rgFcLcb. Values whose
// index lies beyond the layout's counts are not written.
struct FibValues {
  FibLayout layout;
  uint16_t nFib;
  uint16_t flags;
  uint32_t fcMin;
  uint32_t fcMac;
  std::map<uint16_t, uint32_t> longs;
  std::map<uint16_t, std::pair<uint32_t, uint32_t>> pairs;
};

inline constexpr uint16_t kFibEncrypted = 0x0100;
inline constexpr uint16_t kFibWhichTblStm = 0x0200;
inline constexpr uint16_t kFibExtChar = 0x1000;

uint32_t FibBytes(const FibLayout& layout);
std::vector<uint8_t> EncodeFib(const FibValues& fib);

// Formatting pages (FKPs): 512-byte pages of runs that end at a file position (FC), each with the
// property record that the page stores for it (an empty record: no properties).
inline constexpr uint32_t kPageBytes = 512;

enum class PageKind { Character, Paragraph };

struct FkpRun {
  uint32_t fcLim;
  std::vector<uint8_t> record;
};

struct FkpPage {
  std::vector<uint8_t> bytes;
  uint32_t fcFirst;
};

std::vector<FkpPage> PackFkps(PageKind kind, uint32_t fcFirst, const std::vector<FkpRun>& runs);
// The record of a character run: a count byte and the property list.
std::vector<uint8_t> ChpxInFkp(const std::vector<uint8_t>& grpprl);
// The record of a paragraph: a count of words, then the style index and the property list.
std::vector<uint8_t> PapxInFkp(uint16_t istd, const std::vector<uint8_t>& grpprl);
// The bin table of pages that follow each other from page number pnFirst on.
std::vector<uint8_t> EncodeBinTable(const std::vector<FkpPage>& pages, uint32_t fcLast, uint32_t pnFirst);

// A position table (PLC): the CPs, then one item for each CP but the last.
std::vector<uint8_t> EncodePlc(const std::vector<uint32_t>& cps, const std::vector<std::vector<uint8_t>>& items);

// String tables.
std::vector<uint8_t> EncodeFontTable(const std::vector<Font>& fonts);
std::vector<uint8_t> EncodeExtendedStrings(const std::vector<std::u16string>& strings);
// Annotation owners: one length-prefixed string each, one after the other.
std::vector<uint8_t> EncodeXstList(const std::vector<std::u16string>& strings);

std::vector<uint8_t> EncodeStylesheet(const std::map<uint16_t, Style>& styles, const StylesheetLayout& layout = {});
// The list table (PlcfLst: the count and the LSTFs, followed by every list's levels) and the
// override table (PlfLfo).
std::vector<uint8_t> EncodeLvl(const ListLevel& level);
std::vector<uint8_t> EncodeLists(const std::vector<List>& lists);
std::vector<uint8_t> EncodeListOverrides(const std::vector<ListOverride>& overrides);
std::vector<uint8_t> EncodeDop(const DopSettings& dop);

// A piece as the piece table holds it: its first CP, the raw fc (bit 30 marks compressed text,
// which lies at half the value) and its property modifier.
struct PieceRecord {
  uint32_t cpFirst;
  uint32_t fc;
  uint16_t prm;
};

inline constexpr uint32_t kCompressedFc = 0x40000000;

// The CLX: the property lists (Prcs) that complex modifiers name, then the piece table.
std::vector<uint8_t> EncodeClx(const std::vector<PieceRecord>& pieces, uint32_t cpLim,
                               const std::vector<std::vector<uint8_t>>& prcs = {});
