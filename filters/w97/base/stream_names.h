// The names of the document's streams: as the filter opens them in the compound file, and, for
// the two that picture locations refer to, as the host registers them at every section start.
#pragma once

#include <array>
#include <cstdint>

inline constexpr char kWordDocumentStream[] = "WordDocument";
// The FIB says which of the two table streams the document's tables are in.
inline constexpr char kTable1Stream[] = "1Table";
inline constexpr char kTable0Stream[] = "0Table";
inline constexpr char kDataStream[] = "Data";

// The registered names: 16-bit units in host order, each name followed by four zero units, of
// which the registered count takes three.

inline constexpr std::array<uint16_t, 8> xszData = {'D', 'a', 't', 'a', 0, 0, 0, 0};
inline constexpr std::array<uint16_t, 16> xszWordDocument = {'W', 'o', 'r', 'd', 'D', 'o', 'c', 'u',
                                                             'm', 'e', 'n', 't', 0,   0,   0,   0};

// The units registered of each name: the name and three of its zero units.
inline constexpr uint32_t kStreamNameZeroUnits = 3;
inline constexpr uint32_t kDataNameUnits = 4 + kStreamNameZeroUnits;
inline constexpr uint32_t kWordDocumentNameUnits = 12 + kStreamNameZeroUnits;
static_assert(kDataNameUnits < xszData.size() && kWordDocumentNameUnits < xszWordDocument.size());
