/* The values that the formatting calls carry: the a, b and c of each formatting kind of
 * SOSetAttribute, and the codes inside the formatting records (borders, shading, tab stops).
 * Where a value's meaning is the host's own, the filter sends it as the host expects and says
 * only where it comes from. Shared by the filter and any host. */
#ifndef W97FILTER_FORMATTING_H
#define W97FILTER_FORMATTING_H

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Characters ---- */

/* The attribute codes: the a of AttrToggle (with an SOToggleValue in b) and of AttrAsInStyle
 * (with the style in b and, for an on/off attribute, an SOToggleValue relative to the style in
 * c). A run's formatting starts from its style: AttrApplyStyle with a character style, or
 * AttrAsInStyle with CharParagraphStyle when the run has the paragraph's style. */
enum SOCharAttribute {
  CharNoAttribute = 0, /* what Word's underline kind 8 sends: no attribute */
  CharBold = 2,
  CharItalic = 3,
  CharUnderlineSingle = 4,
  CharUnderlineDouble = 5,
  CharSmallCaps = 6,
  CharOutline = 7,
  CharShadow = 8,
  CharCaps = 9,
  CharSubscript = 10,
  CharSuperscript = 11,
  CharStrike = 12,
  CharUnderlineWords = 13,
  CharUnderlineDotted = 14,
  CharHidden = 15,
  CharRevisionInserted = 19,
  CharRevisionDeleted = 20, /* a paragraph mark under it ends with BreakParagraphDeleted */
  CharEmboss = 38,
  CharImprint = 39,
  CharDoubleStrike = 40,
  /* The further underlines, by the Word underline kind each comes from; none of them is switched
   * off when a run's underline is removed, only the four above. */
  CharUnderlineHidden = 41, /* Word's kind 5 */
  CharUnderlineThick = 42,
  CharUnderlineDash = 43,
  CharUnderlineDotDash = 44,
  CharUnderlineDotDotDash = 45,
  CharUnderlineWave = 46,
  CharRightToLeft = 48,
  /* AttrAsInStyle only: the property reverts to the style's value (c is 0). */
  CharFontSize = 23,
  CharFont = 24,
  CharSpacing = 27,
  CharUnderline = 28, /* the run's underline, of whichever kind */
  CharLanguage = 31,
  CharParagraphStyle = 33, /* b is the paragraph's style: the run has no character style of its own */
  CharPosition = 37,
  CharColor = 262,
};

/* The b of AttrFontForScript: the script whose font a is. */
enum SOScript {
  ScriptFarEast = 1,
  ScriptAscii = 2,
  ScriptComplex = 4,
};

/* The first argument of SOSetTextColor and SOSetHighlight: the colour that follows (0x00BBGGRR),
 * or the automatic colour; for a highlight, none. */
enum SOColorWord {
  ColorGiven = 0,
  ColorAutomatic = 1,
};

/* The a of AttrPosition, raised or lowered by the distance in b (half-points, positive). */
enum SOPosition {
  PositionRaised = 0,
  PositionLowered = 1,
};

/* The a of AttrKerning; b is the threshold in half-points. */
enum SOKerning {
  KerningOff = 0,
  KerningOn = 1,
};

/* The a of AttrHyphenation. */
enum SOHyphenation {
  HyphenationParagraphOff = 0, /* the paragraph is not hyphenated automatically */
  HyphenationRuleChanged = 1,  /* the run's hyphenation rule changed; its value is not sent */
};

/* The a of AttrLanguage: the host's primary language code, with its sub-language code above. */
enum SOLanguageWord {
  LanguagePrimaryMask = 0x3FF,
  LanguageSubShift = 10,
};

/* ---- Paragraphs ---- */

/* The a of AttrAlignment, and the alignment of SOPutTableRow. */
enum SOAlignment {
  AlignLeft = 1,
  AlignRight = 2,
  AlignCentre = 3,
  AlignJustify = 4,
};

/* The a of AttrLineSpacing; b is the spacing. */
enum SOLineSpacingRule {
  LineSingle = 1,       /* b 0 */
  LineExact = 3,        /* b the height in twips, positive */
  LineAtLeast = 0x102,  /* b the least height in twips */
  LineMultiple = 0x204, /* b the spacing in 240ths of a line */
};

/* AttrIndent names its indent by its a and b; c is the indent in twips, signed. */
enum SOIndentWords {
  IndentLeftA = 0,
  IndentLeftB = 0,
  IndentFirstLineA = 2, /* relative to the left indent */
  IndentFirstLineB = 2,
  IndentRightA = 1,
  IndentRightB = 0,
  IndentNestedA = 0,
  IndentNestedB = 4,
};

/* The a of AttrSpaceBefore, AttrSpaceAfter and AttrCharSpacing: the spacing in twips follows in
 * b. */
enum { SpacingGiven = 1 };

/* The a of AttrKeep, ORed. */
enum SOKeepFlags {
  KeepTogether = 0x1,
  KeepWithNext = 0x2,
};

/* The a of AttrWidowControl and AttrOrphanControl; their b is always ControlSecondWord, whose
 * meaning is the host's. */
enum SOControl {
  ControlOff = 0,
  ControlOn = 1,
};
enum { ControlSecondWord = 2 };

/* The c of AttrListLevel, whose a is CounterList and b the list level: 1 when the paragraph is
 * numbered by its list, 0 when it only takes the level. */
enum SOListLevelKind {
  ListLevelOnly = 0,
  ListLevelNumbered = 1,
};

/* The a and b of AttrShading: an SOSetShading call follows. */
enum { ShadingAnnounced = 1 };

/* ---- Text flow, for a paragraph frame, a text box or a section ---- */

/* The a of AttrTextFlow. */
enum SOTextFlow {
  FlowVerticalBackward = 24,
  FlowVertical = 36,
  FlowHorizontal = 65,
  FlowBackward = 66,
};

/* The b of AttrTextFlow: the rotation of the characters, in degrees. */
enum SOTextRotation {
  FlowUpright = 0,
  FlowRotated = 90,
};

/* The c of AttrTextFlow: what the flow applies to. */
enum SOTextFlowScope {
  FlowOfFrame = 1, /* a paragraph frame or a text box */
  FlowOfSection = 2,
};

/* ---- Sections and the document's settings ---- */

/* The b of AttrVerticalAlign: where a section's text lies on its pages. */
enum SOVerticalAlign {
  VerticalAlignTop = 0x10000,
  VerticalAlignBottom = 0x20000,
  VerticalAlignCentre = 0x30000,
  VerticalAlignJustified = 0x40000,
};

/* The a of AttrSectionStartPage, after a section's page break. */
enum SOSectionStartPage {
  SectionStartOddPage = 1,
  SectionStartEvenPage = 2,
};

/* The a of AttrTabForIndent: whether a hanging indent sets a tab stop; beyond that document
 * option the values are the host's. */
enum SOTabForIndent {
  TabForIndentOff = 1200,
  TabForIndentOn = 1201,
};

/* The b of AttrDefaultTab, whose a is the default tab width; its meaning is the host's. */
enum { DefaultTabKind = 7 };

/* The a of AttrSixtyThree: 0 with the document's defaults; 3 for a Word 6 number underlined by
 * words in the automatic colour. Their meaning is the host's. */
enum SOSixtyThree {
  SixtyThreeDefault = 0,
  SixtyThreeWordsUnderline = 3,
};

/* ---- Borders, shading and tab stops ---- */

/* The style of an SOBorder. Word's double, triple and double wavy lines all come as
 * BorderStyleDouble, a wavy line as BorderStyleSingle, embossed and engraved borders as
 * BorderStyle3D; a border's width is that of all its lines together. */
enum SOBorderStyle {
  BorderStyleSingle = 0,
  BorderStyleNone = 1,
  BorderStyleDouble = 2,
  BorderStyleHairline = 4,
  BorderStyleThick = 8,
  BorderStyle3D = 16, /* embossed or engraved */
  BorderStyleDotted = 32,
  BorderStyleDashed = 128,
  BorderStyleDotDash = 256,
  BorderStyleDotDotDash = 512,
  BorderStyleThickThin = 1024,
  BorderStyleThinThick = 2048,
  BorderStyleThinThickThin = 4096,
};
/* A cell border on an inside edge of its row carries this in its style word, ORed. */
enum { CellBorderInside = 64 };

/* The pattern kind of an SOShadingDesc and of a cell (SOCellDesc.ipatHost). ShadingPlain is a
 * plain shade of the foreground colour over the background colour, of density shade (0 to 255);
 * the hatchings are drawn in the foreground colour. */
enum SOShadingKind {
  ShadingNone = 0, /* the pattern codes that Word leaves undefined */
  ShadingLightHorizontal = 1,
  ShadingLightVertical = 2,
  ShadingLightForwardDiagonal = 3,
  ShadingLightBackwardDiagonal = 4,
  ShadingLightCross = 5,
  ShadingLightDiagonalCross = 6,
  ShadingDarkHorizontal = 7,
  ShadingDarkVertical = 8,
  ShadingDarkForwardDiagonal = 9,
  ShadingDarkBackwardDiagonal = 10,
  ShadingDarkCross = 11,
  ShadingDarkDiagonalCross = 12,
  ShadingPlain = 13,
};

/* The alignment word of an SOTabStopDesc that sets a tab: an alignment with TabAlignmentGiven;
 * a cleared tab's word is 0. */
enum SOTabAlignment {
  TabLeft = 1,
  TabRight = 2,
  TabCentre = 3,
  TabDecimal = 4, /* its decimal character is TabDecimalPoint */
  TabAlignmentGiven = 0x100,
};
enum { TabDecimalPoint = '.' };

/* The leader character of a set tab; a leader that Word draws heavier has none (0). */
enum SOTabLeader {
  TabLeaderNone = ' ',
  TabLeaderDots = '.',
  TabLeaderHyphens = '-',
  TabLeaderUnderline = '_',
};

/* The second argument of SOPutTabStop. */
enum SOTabStopAction {
  TabStopClear = 0,
  TabStopSet = 1,
};

#ifdef __cplusplus
}
#endif

#endif
