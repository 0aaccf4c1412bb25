// Finding the formatting pages through the header (FIB) and the bin tables, read here on their own
// rather than through the filter, whose reading of them is what the damage check tests.
#include "w97check/formatting_pages.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "host/host_file.h"

namespace {

constexpr uint64_t kPageBytes = 512;

// The header fields that locate the bin tables. The header's variable parts each follow their
// count: csw 16-bit values, then cslw 32-bit values (rgLw), then cbRgFcLcb (fc, lcb) pairs.
constexpr size_t kFibFlags = 10;
constexpr uint16_t kFibWhichTableStream = 0x0200;  // the table stream is "1Table", else "0Table"
constexpr size_t kFibCsw = 32;
constexpr size_t kCountBytes = 2;
constexpr size_t kShortBytes = 2;
constexpr size_t kLongBytes = 4;
// Offsets within rgFcLcb of the two bin tables' (fc, lcb) pairs.
constexpr size_t kFcPlcfBteChpx = 96;
constexpr size_t kFcPlcfBtePapx = 104;

// A bin table is u32 FC[n + 1], then u32 PN[n]: n = (lcb - 4) / 8.
constexpr uint64_t kBinFcBytes = 4;
constexpr uint64_t kBinBytes = 8;

// Little-endian values of a stream read whole; a value that reaches past its end reads as 0.
uint32_t LittleEndianAt(std::span<const uint8_t> bytes, uint64_t at, size_t size) {
  if (at > bytes.size() || bytes.size() - at < size) return 0;
  uint32_t value = 0;
  for (size_t i = size; i-- > 0;) value = value << 8 | bytes[static_cast<size_t>(at) + i];
  return value;
}
uint16_t U16At(std::span<const uint8_t> bytes, uint64_t at) {
  return static_cast<uint16_t>(LittleEndianAt(bytes, at, kShortBytes));
}
uint32_t U32At(std::span<const uint8_t> bytes, uint64_t at) { return LittleEndianAt(bytes, at, kLongBytes); }

std::vector<uint8_t> StreamBytes(CompoundFile& file, std::string_view name, const StreamChain** chain) {
  const uint32_t entry = FindChild(file, kRootStorage, name, EntryKind::Stream);
  *chain = entry == kNoEntry ? nullptr : ChainOf(file, entry);
  if (*chain == nullptr) return {};
  std::vector<uint8_t> bytes(StreamSize(**chain));
  bytes.resize(ReadStream(file, **chain, 0, bytes));
  return bytes;
}

uint64_t RgFcLcbStart(std::span<const uint8_t> fib) {
  const uint64_t cslwAt = kFibCsw + kCountBytes + uint64_t{kShortBytes} * U16At(fib, kFibCsw);
  const uint64_t cbRgFcLcbAt = cslwAt + kCountBytes + uint64_t{kLongBytes} * U16At(fib, cslwAt);
  return cbRgFcLcbAt + kCountBytes;
}

// The page numbers of a bin table, as many as its length says and the table stream holds.
void AddPages(std::span<const uint8_t> table, uint32_t fc, uint32_t lcb, std::set<uint32_t>* pages) {
  if (lcb < kBinFcBytes) return;
  const uint64_t cBins = std::min<uint64_t>((lcb - kBinFcBytes) / kBinBytes, table.size() / kBinBytes);
  const uint64_t pnAt = fc + kBinFcBytes * (cBins + 1);
  for (uint64_t i = 0; i < cBins; ++i) {
    if (pnAt + kLongBytes * (i + 1) > table.size()) break;
    pages->insert(U32At(table, pnAt + kLongBytes * i));
  }
}

}  // namespace

std::vector<FormattingPage> FormattingPages(std::span<const uint8_t> document) {
  const size_t start = CompoundFileStart(document);
  const std::shared_ptr<CompoundFile> file = OpenCompoundFile(document.subspan(start));
  if (file == nullptr) return {};
  const StreamChain* wordChain = nullptr;
  const std::vector<uint8_t> word = StreamBytes(*file, "WordDocument", &wordChain);
  if (wordChain == nullptr) return {};
  const StreamChain* tableChain = nullptr;
  const bool f1Table = (U16At(word, kFibFlags) & kFibWhichTableStream) != 0;
  const std::vector<uint8_t> table = StreamBytes(*file, f1Table ? "1Table" : "0Table", &tableChain);

  const uint64_t rgFcLcb = RgFcLcbStart(word);
  std::set<uint32_t> pns;
  for (const size_t pair : {kFcPlcfBteChpx, kFcPlcfBtePapx}) {
    AddPages(table, U32At(word, rgFcLcb + pair), U32At(word, rgFcLcb + pair + kLongBytes), &pns);
  }
  std::vector<FormattingPage> pages;
  for (const uint32_t pn : pns) {
    std::vector<ByteExtent> extents = StreamExtents(*file, *wordChain, pn * kPageBytes, kPageBytes);
    if (extents.empty()) continue;  // beyond the stream: no byte of it to damage
    for (ByteExtent& extent : extents) extent.offset += start;
    pages.push_back({.pn = pn, .extents = std::move(extents)});
  }
  return pages;
}

std::vector<uint8_t> DamagedCopy(std::span<const uint8_t> document, const FormattingPage& page, uint8_t fill) {
  std::vector<uint8_t> copy(document.begin(), document.end());
  for (const ByteExtent& extent : page.extents) {
    std::fill_n(copy.begin() + static_cast<ptrdiff_t>(extent.offset), extent.cb, fill);
  }
  return copy;
}
