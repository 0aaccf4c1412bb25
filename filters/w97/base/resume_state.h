// Everything a read call needs to go on from where the previous one stopped. It is the last part
// of the state that the host saves between read calls and may restore into the same instance of
// the same open document; story records, windows, text buffers and formatting caches are rebuilt
// from it at the start of every read call. Indexes are absolute entry numbers of their tables; they
// and the counts are 32-bit, so that no table of a document is too long for them.
#pragma once

#include <cstdint>

#include "base/property_records.h"

// The slots of rgiPcdResume.
enum ResumeStorySlot {
  ResumeMain,
  ResumeAnnotations,
  ResumeEndnotes,
  ResumeFootnotes,
  ResumeMacros,
  ResumeHeaders,
  ResumeTextBoxes,
  ResumeHeaderTextBoxes,
  ResumeStorySlots,
};

// What the list output of the main story's current paragraph did to the numbering state below
// (cLvlOverride, fcLastRestart). A read call that resumes sends that paragraph's formatting again,
// and it must do the same again: the host takes the second statement as the paragraph's.
enum ParagraphNumbering : uint8_t {
  NumberingUntouched = 0,
  NumberingRestarted = 1,  // a level override's restart went out
  NumberingReplaced = 2,   // a replacement level went out under the next override number
};

// The list position of the current story: ilvl, ilfo and the two list words after them.
struct W97ListBytes {
  uint8_t ilvl;
  int16_t ilfo;
  uint16_t wListSpare;
  uint32_t lListSpare;
};

struct ResumeState {
  uint32_t cpResumeMain;
  uint32_t cpResumeHdr;
  uint32_t cpResumeFtn;
  uint32_t cpResumeAtn;
  uint32_t cpResumeEdn;
  uint32_t cpResumeTxbx;
  uint32_t cpResumeHdrTxbx;
  uint32_t fcResumeBkmkMain;
  uint32_t fcResumeBkmkFtn;
  uint32_t fcResumeBkmkHdr;
  uint32_t fcResumeBkmkEdn;
  uint32_t rgiPcdResume[ResumeStorySlots];
  uint32_t iSedCur;
  uint32_t cpSedLim;
  uint8_t fltResume;
  uint8_t fTableOpenResume;
  uint8_t paragraphNumbering;  // ParagraphNumbering of the main story's current paragraph
  uint32_t iBkfResume;
  uint32_t iBklResume;
  uint32_t iTxbxResume;
  uint32_t iHdrTxbxResume;
  uint32_t cAtnRef;
  uint32_t cEdnRef;
  uint32_t cFtnRef;
  uint32_t cHddEntry;
  uint32_t nFtnCur;  // a count like the others: it never wraps
  uint32_t iFldResumeMain;
  uint32_t iFldResumeTxbx;
  uint32_t iFldResumeHdr;
  uint32_t iFldResumeHdrTxbx;
  uint32_t iFldResumeFtn;
  uint32_t iFldResumeAtn;
  uint32_t iFldResumeEdn;
  uint32_t iSpaResumeMain;
  uint32_t iSpaResumeHdr;
  W97Sep sep;
  uint16_t cNoteSepLeft;
  uint32_t cFrames;
  uint8_t fFrameOpen;
  int16_t dxaFrameAbs;
  int16_t dyaFrameAbs;
  uint16_t dxaFrameWidth;
  int16_t cBkmkInFrame;
  uint32_t cBkmkOpen;
  W97ListBytes rgbResumeIlvl;
  uint8_t fInTxbx;
  // How many of the damages that the document remembers (DocState::rgDamageKeys) this reading has
  // reported. A state restored from before a report lets the reading make it again where it made
  // it first, so that the calls after a restore are those of the first time. It sits in padding:
  // the saved state keeps its layout.
  uint8_t cDamageReports;
  uint32_t cLvlOverride;
  uint32_t iLstNext;
  uint32_t fStylesheetSent;
  uint32_t cPageCounter;
  uint32_t fcLastRestart;
  uint16_t fListPlaceholderSent;
  uint16_t cNoteRefRuns;
  uint16_t fInAtn;
};
