// The field types (flt) that the reader tells apart: Word's own codes, as the field table gives
// them for each field-begin character, or as the keyword at the start of an instruction implies.
#pragma once

#include <cstdint>

enum FieldType : uint8_t {
  FieldNone = 0,
  FieldRef = 3,
  FieldIndexEntry = 4,  // XE
  FieldFootnoteRef = 5,
  FieldSet = 6,
  FieldIndex = 8,
  FieldTocEntry = 9,  // TC
  FieldToc = 13,
  FieldDate = 31,
  FieldTime = 32,
  FieldPage = 33,
  FieldPageRef = 37,
  FieldAsk = 38,
  FieldGotoButton = 50,
  FieldMacroButton = 51,
  FieldLink = 56,
  FieldSymbol = 57,
  FieldIncludePicture = 67,
  FieldFormText = 70,
  FieldFormCheckBox = 71,
  FieldNoteRef = 72,
  FieldFormDropDown = 83,
  FieldHyperlink = 88,
};
