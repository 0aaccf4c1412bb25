// The keywords that type a field the field table says nothing about: Word writes some fields
// (index and contents entries, private hyperlinks) with only their instruction to tell what they
// are, in English and in the German forms of the keywords. Each is matched as a prefix of the
// instruction's first letters, blanks dropped and letters in upper case, in this order.
#pragma once

#include <array>
#include <cstdint>

#include "structure/field_types.h"

inline constexpr uint32_t kFieldKeywordBytes = 16;

struct FieldKeyword {
  char szKeyword[kFieldKeywordBytes];  // NUL-padded
  FieldType flt;
};

inline constexpr std::array<FieldKeyword, 8> fieldKeywords = {{
    {"TC", FieldTocEntry},
    {"XE", FieldIndexEntry},
    {"PRIVATEHREF=", FieldHyperlink},
    {"TE", FieldTocEntry},
    {"EX", FieldIndexEntry},
    {"PRIVEHREF=", FieldHyperlink},
    {"INHALT", FieldTocEntry},
    {"PRIVATESPAHREF=", FieldHyperlink},
}};
