// The single-property modifiers of the piece table. A piece's simple property modifier (PRM)
// carries one property as a 7-bit index (isprm) and an operand byte; this table gives the sprm
// code of each index. An entry of 0 is an index that Word 97 defines no property for: such a
// modifier changes nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr size_t kIsprmCount = 128;

namespace isprm_detail {

struct IsprmEntry {
  uint8_t isprm;
  uint16_t sprm;
};

// The indexes Word 97 gives a property, with the property's sprm code.
inline constexpr IsprmEntry kDefinedIsprms[] = {
    {4, 0x2602},   {5, 0x2403},   {6, 0x2404},   {7, 0x2405},   {8, 0x2406},   {9, 0x2407},   {10, 0x2408},
    {11, 0x2409},  {12, 0x260A},  {14, 0x240C},  {24, 0x2416},  {25, 0x2417},  {29, 0x261B},  {37, 0x2423},
    {44, 0x242A},  {50, 0x2430},  {51, 0x2431},  {53, 0x2433},  {54, 0x2434},  {55, 0x2435},  {56, 0x2436},
    {57, 0x2437},  {58, 0x2438},  {61, 0x243B},  {65, 0x0800},  {66, 0x0801},  {67, 0x0802},  {71, 0x0806},
    {75, 0x080A},  {77, 0x2A0C},  {78, 0x0858},  {79, 0x2859},  {83, 0x2A33},  {85, 0x0835},  {86, 0x0836},
    {87, 0x0837},  {88, 0x0838},  {89, 0x0839},  {90, 0x083A},  {91, 0x083B},  {92, 0x083C},  {94, 0x2A3E},
    {98, 0x2A42},  {100, 0x2A44}, {102, 0x2A46}, {104, 0x2A48}, {115, 0x2A53}, {116, 0x0854}, {117, 0x0855},
    {118, 0x0856}, {119, 0x2E00}, {120, 0x2640}, {126, 0x2443},
};

constexpr std::array<uint16_t, kIsprmCount> BuildIsprmTable() {
  std::array<uint16_t, kIsprmCount> table{};
  for (const IsprmEntry& entry : kDefinedIsprms) table[entry.isprm] = entry.sprm;
  return table;
}

}  // namespace isprm_detail

inline constexpr std::array<uint16_t, kIsprmCount> isprmToSprm = isprm_detail::BuildIsprmTable();

static_assert(std::size(isprm_detail::kDefinedIsprms) == 53, "Word 97 defines 53 single-property modifiers");
static_assert(isprmToSprm[4] == 0x2602 && isprmToSprm[24] == 0x2416 && isprmToSprm[126] == 0x2443);
static_assert(isprmToSprm[0] == 0 && isprmToSprm[127] == 0);
