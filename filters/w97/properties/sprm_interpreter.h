// The one interpreter of property lists (grpprls): sequences of property modifiers (sprms), each a
// 16-bit code and its operand. It applies the sprms of the groups its caller asks for to the
// current story's records and to the section record, setting their change bits.
#pragma once

#include <cstdint>

struct TAP;
struct W97Proc;

// The property groups of a sprm code (bits 10-12), as the callers select them.
enum PropertyGroup : uint32_t {
  GroupParagraph = 0x1,
  GroupCharacter = 0x2,
  GroupPicture = 0x4,
  GroupSection = 0x8,
  GroupTable = 0x10,
  GroupAll = 0x1F,
};

// sprmdefs flags: the list starts with a u16 style index (a PAPX or a paragraph style's list).
inline constexpr uint32_t kListStartsWithStyle = 0x1;

void sprmdefs(uint32_t groupMask, uint32_t len, const uint8_t* grpprl, uint32_t flags, W97Proc* proc);

// Applies the paragraph list stored at fcInData of the "Data" stream, for a caller outside the
// interpreter that holds such a position. The interpreter's own sprmPHugePapx counts how deep the
// lists nest, and so goes through ApplyHugeParagraphList.
void hugepapx_parser(uint32_t fcInData, W97Proc* proc);

// The row's cell-shading list (sprmTDefTableShd) is a copy owned by the row record: a later
// shading sprm of the row replaces it, the reader frees it when it clears the row after sending
// it, and the close frees what a row that never ended left. Leaves the row without a list.
void FreeRowShading(TAP* tap, W97Proc* proc);
