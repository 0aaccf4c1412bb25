// The places that report damaged data, one name for each cause. The host hears only that the
// data is damaged; builds for tests and debugging also keep the site of the last report in the
// instance block, so that a test of damage can tell one cause from another.
#pragma once

#include <cstdint>

enum DamageSite : uint8_t {
  DamageNone = 0,  // nothing reported since the open
  // The document header and the tables that section start reads.
  DamageHeaderTable,        // a table position or count of the header lies beyond its stream
  DamageFontTable,          // the font table ends before the fonts that it counts
  DamageClxWithoutPieces,   // the complex part ends before its piece table
  DamagePieceTableShort,    // the piece table holds fewer pieces than its length claims
  DamageMissingClx,         // the header gives no complex part
  DamageDopShort,           // the document settings are shorter than the header says
  DamageStyleCount,         // the stylesheet counts more styles than it can hold
  DamageListTableShort,     // the list table ends before the lists that it counts
  DamageStyleOutsideSheet,  // a style definition lies outside the stylesheet
  DamageStylesheet,         // the stylesheet could not be read at all
  // The text and its formatting.
  DamagePastLastPiece,     // a story's text goes on past its last piece
  DamagePieceOutsideText,  // a piece's text position lies outside the stream
  DamagePieceBeforeText,   // a piece's text begins before the text of the document
  DamageTextShort,         // the stream holds less of a piece's text than it should
  DamageFkpPage,           // a formatting page cannot be what its bin says
  DamageMissingPrc,        // a piece names a property list that the complex part lacks
  DamageLfoLevel,          // a list override's level ends with the table
  // Sections.
  DamageSectionEntry,    // a section's entry in the section table could not be read
  DamageSepxUnreadable,  // a section's exception could not be read
  DamageSepxCutShort,    // a section's exception is cut short by the end of the stream
  DamageSectionLimit,    // a section's end lies beyond the section table
  DamageColumnCount,     // a section claims more columns than Word has
  // The reading as a whole.
  DamageStalledReading,    // the reading could not advance
  DamageMainStreamInput,   // a host read or seek of the main stream failed
  DamageTableStreamInput,  // a host read or seek of the table stream failed
  DamageHyperlinkRecord,   // a hyperlink's data claims more bytes than such a record holds
  DamagePropertySet,       // a property set is cut short
};
