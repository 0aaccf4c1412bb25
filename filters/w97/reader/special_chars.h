// Word's special characters: codes that mean something only in a run whose character properties
// mark it special (a note's mark, a picture, a note separator ...). In any other run the same
// codes are text or breaks. The field characters are the field machinery's (fields.h).
#pragma once

#include <cstdint>

enum SpecialCharCode : uint16_t {
  SpecPageNumber = 0x00,
  SpecPictureOrData = 0x01,  // a picture, an embedded object, or the data of a field
  SpecNoteNumber = 0x02,     // the automatic number of a footnote or endnote
  SpecFtnSeparator = 0x03,
  SpecFtnContinuation = 0x04,
  SpecAnnotationMark = 0x05,
  SpecLineNumber = 0x06,
  SpecDrawnObject = 0x08,  // a drawn object's anchor: the object is placed at its anchor limit
  SpecTab = 0x09,
  SpecSectionNumber = 0x0C,
  SpecSymbol = 0x28,  // a character of the run's symbol font
};
