// The instance block: one per open document, passed last to almost every routine. It holds, in
// this order, the state that the host may save and restore between read calls, the document
// state rebuilt at each open and section start, the host's call-back slots and the host words.
// Every allocation that outlives a call is reachable from here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/definition_records.h"
#include "base/escher_records.h"
#include "base/fkp_records.h"
#include "base/handle.h"
#include "base/property_records.h"
#include "base/resume_state.h"
#include "base/story.h"
#include "base/support_context.h"
#include "base/windows.h"
#include "w97filter/callbacks.h"
#include "w97filter/file_object.h"
#include "w97filter/routines.h"

struct W97CharStream;
struct W97ItemList;
struct W97Story;

inline constexpr size_t kSupportAreaBytes = 25976;
// supportState and the two bytes of alignment after it.
inline constexpr size_t kSupportStateBytes = 4;
// Where hosts and the support filter of the 32-bit layout find the call-back slots.
inline constexpr size_t kRoutinesOffset32 = 32532;
inline constexpr size_t kSupportScratchBytes = 4 * kSupportScratchWords;
inline constexpr uint32_t kWorkBufferBytes = 1024;
inline constexpr uint32_t kPrcIndexSlots = 33;
inline constexpr uint32_t kNameBufferUnits = 256;

// What VwStreamOpen and VwStreamSection rebuild; nothing here survives a save and restore.
struct DocState {
  // Open state.
  FileObject* hDocFile;     // the host's file, or the sub-file opened over it
  uint16_t wSubFileOffset;  // EmbeddedFileOffset when hDocFile is a sub-file the filter opened
  uint16_t idFilter;
  W97CharStream* hWordDocument;
  W97CharStream* hTableStream;
  W97Handle hWorkBuf;
  uint8_t* pWorkBuf;
  uint32_t cbWorkBuf;
  uint32_t curCharset;
  uint32_t propCharset;
  W97ItemList* hFieldStack;
  W97ItemList* hComplexProps;
  uint8_t fSupportOpen;
  // A table position or count of the header was beyond its stream; section start reports it.
  uint8_t fDamagedHeader;

  // The document header (FIB).
  uint8_t fWhichTblStm;
  uint16_t nFibEffective;
  uint32_t fcMin;
  uint32_t fcMac;
  uint32_t ccpFtn;
  uint32_t ccpHdd;
  uint32_t ccpMcr;
  uint32_t ccpAtn;
  uint32_t ccpEdn;
  uint32_t ccpTxbx;
  uint32_t ccpHdrTxbx;
  uint32_t ibRgLw;
  uint32_t cslw;
  uint32_t ibCbRgFcLcb;
  uint32_t ibRgFcLcb;
  uint32_t cbRgFcLcb;
  uint32_t fcStshf;
  uint32_t lcbStshf;
  uint32_t fcPlcfSed;  // + 4: CP[1] of the section table
  uint32_t cSed;
  uint32_t fcPlcfBteChpx;  // + 4: FC[1] of the bin table
  uint32_t fcPlcfBtePapx;  // + 4
  uint32_t fcDop;
  uint32_t lcbDop;
  // The associated strings (template, title, author ...): kept from the header for a reader of
  // them; the filter takes the document's properties from its property sets instead.
  uint32_t fcSttbfAssoc;
  uint32_t lcbSttbfAssoc;
  uint32_t fcClx;  // every section start walks the CLX from here
  uint32_t fcDggInfo;
  uint32_t lcbDggInfo;
  uint32_t fcPlcfLst;
  uint32_t lcbPlfLst;
  uint32_t fcPlfLfo;
  uint32_t lcbPlfLfo;
  W97SttbfState sttbfFfn;
  W97SttbfState sttbfBkmk;

  // Stories.
  W97Story* pCurStory;
  W97Story* pStoryMain;
  W97Handle hStoryMain;
  W97Story* pStoryAtn;
  W97Handle hStoryAtn;
  W97Story* pStoryEdn;
  W97Handle hStoryEdn;
  W97Story* pStoryFtn;
  W97Handle hStoryFtn;
  W97Story* pStoryHdr;
  W97Handle hStoryHdr;
  W97Story* pStoryMcr;
  W97Handle hStoryMcr;
  // The field-instruction collectors that the stories of each level share (StoryLevel), made
  // with the first story of the level.
  uint16_t* rgpFldInstr[kStoryLevels];
  W97Handle rghFldInstr[kStoryLevels];

  // Note, annotation and header windows.
  W97SubdocWindow noteFtn;
  W97SubdocWindow noteEdn;
  W97SubdocWindow noteAtn;
  W97SubdocWindow noteHdd;

  // Pieces and formatting pages.
  uint32_t fcPlcPcd;
  uint32_t cPcd;
  uint32_t cPrc;
  uint32_t prcIndexStride;
  uint32_t prcIndex[kPrcIndexSlots];
  // The property list the modifier driver found last, and the position of its cb; 0: none yet.
  uint32_t iPrcFound;
  uint32_t fcPrcFound;
  W97BteWindow bteChpx;
  W97BteWindow btePapx;
  W97PcdAhead rgPcdAhead[kPcdAhead];
  // The damages reported, in the order that the reading first met them: a formatting page by its
  // number, or kMissingPrcDamage. A damage is reported once a reading, however often its stories
  // come back to it, and at the same place again in a reading that a restored state repeats.
  uint32_t rgDamageKeys[kDamagesKept];
  uint32_t cDamageKeys;

  // Document settings (DOP).
  uint16_t fFacingPages;
  uint16_t fpc;
  uint16_t rncFtn;
  uint16_t nFtn;
  uint16_t fNoTabForInd;
  int16_t dxaTab;
  int16_t dxaHotZ;
  uint16_t rncEdn;
  uint16_t nEdn;
  uint16_t epc;
  uint8_t fHyphCapitals;
  uint8_t fAutoHyphen;
  uint32_t cConsecHypLim;
  uint32_t nfcFtnRef;
  uint32_t nfcEdnRef;

  // Host strings.
  uint32_t hDataName;
  // Registered beside "Data" for a description that names a place in the main stream; none does
  // yet.
  uint32_t hWordDocumentName;
  uint16_t wszNameBuf[kNameBufferUnits + 1];

  // Sections and the drawing layer.
  W97ColumnEntry rgColumn[kMaxColumns];
  uint8_t fColumnsExplicit;
  W97EscherCtx escherCtx;
  uint8_t supportScratch[kSupportScratchBytes];

  // Stylesheet and list definitions.
  // The definition being sent: a style's istd (kStyleZeroDefinition for style 0), a list's
  // number | DefinitionListBit; 0 while the text is read.
  uint32_t curDefinition;
  uint32_t cstd;
  W97Handle hStdIndex;
  W97StdIndex* pStdIndex;  // cstd + 1 entries
  uint16_t cLst;
  uint32_t lfoMac;
  W97Handle hLstTable;
  W97LstEntry* pLstTable;  // cLst + 1 entries
  W97Handle hLfoTable;
  W97LfoEntry* pLfoTable;  // lfoMac + 1 entries
  W97LvlInfo lvlInfo;      // the list level whose properties are being applied
  uint16_t ilvlCur;
  uint8_t fInLevelFormat;  // a list level's properties occupy the current story's records
  W97LvlCur lvlCur;        // the list level being read
  // The stylesheet's header, the window onto it and the chain of bases being sent.
  uint16_t cbSTDBaseInFile;                       // the fixed part of each style in this file
  uint16_t rgftcStandardChpStsh[kStandardFonts];  // the document's default fonts
  W97Handle hStshBuf;
  uint8_t* pStshBuf;      // the window onto the stylesheet
  uint32_t ibStshWindow;  // stylesheet offset of the window's first byte
  uint32_t cbStshWindow;  // bytes the window holds
  uint16_t rgistdChain[kStyleChainSlots];
  uint16_t cistdChain;
  uint64_t cbStyleWork;  // bytes of definitions the stylesheet pass has read

  // The property engine and its formatting output.
  uint8_t grfNoteRef;  // NoteRefState bits
  uint16_t fStopAtCleanPoint;
  uint16_t fNoTxbx;  // text boxes are not entered inside a frame
  uint8_t fTableActive;
  uint8_t fTableRowSent;
  uint16_t fInFtn;

  // The reader: read loop, limits, stories, fields and bookmarks.
  uint16_t fEnteringFtn;  // 1 only while a footnote's story is being entered
  uint32_t frdCur;        // the FRD of the note entered last, then the number its mark prints
  // The table look-ahead's last walk: every paragraph that ends from fcTtpAheadFrom to
  // fcTtpAheadLim finds the same row end, which gives the row position dxaTtpAhead, dyaTtpAhead
  // when fTtpAheadPosition is set.
  uint32_t fcTtpAheadFrom;
  uint32_t fcTtpAheadLim;
  // The look-ahead's steps so far, and the table paragraphs read so far, each of which earns one.
  uint32_t cTtpAheadSteps;
  uint32_t cTtpAheadParagraphs;
  int16_t dxaTtpAhead;
  int16_t dyaTtpAhead;
  uint8_t fTtpAheadValid;
  uint8_t fTtpAheadPosition;
  W97CharStream* hDataStream;  // "Data", open from its first use to the close

  // Pictures, drawings and embedded objects.
  // The index by shape id of the support filter's shape records at pSfIndexed, made only while
  // the support filter is open, whose close frees it. The support filter may rewrite its records
  // whenever it runs: fSfIndexUnsure says that it ran since the index was made or last checked.
  W97SpidIndex sfShapeIndex;
  const W97SfShapeRecord* pSfIndexed;
  uint8_t fSfIndexUnsure;

  // Document properties.
  // The last code page that a property set named was 1200: its strings of type 30 and its
  // dictionary names are UTF-16, and propCharset is CharsetUnicode.
  uint8_t fPropUtf16;

  // The DamageSite of the last report of damaged data, DamageNone before one; written only in
  // builds for tests and debugging, and kept in every build so that the layout is the same.
  uint8_t lastDamageSite;
};

struct W97Proc {
  // The saved state: the first VwSaveStateBytes bytes.
  uint8_t SupportArea[kSupportAreaBytes];
  W97SupportContext supportCtx;
  uint16_t supportState;  // SupportState
  ResumeState resume;
  uint8_t saveSpare[VwSaveStateBytes - kSupportAreaBytes - sizeof(W97SupportContext) - kSupportStateBytes -
                    sizeof(ResumeState)];

  DocState doc;
  // In a 32-bit build the call-back slots begin where hosts and the support filter expect them.
  uint8_t docSpare[sizeof(void*) == 4 ? kRoutinesOffset32 - VwSaveStateBytes - sizeof(DocState) : 8];

  SORoutine SoRoutines[SOCallbackCount];
  SOUserWord SoUser1;
  SOUserWord SoUser2;
  uint8_t tail[8];
};

static_assert(offsetof(W97Proc, supportCtx) == kSupportAreaBytes);
static_assert(offsetof(W97Proc, saveSpare) + sizeof(W97Proc::saveSpare) == VwSaveStateBytes);
static_assert(offsetof(W97Proc, resume) == offsetof(W97Proc, supportState) + kSupportStateBytes);
#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(offsetof(W97Proc, SoRoutines) == kRoutinesOffset32);
#endif

// The story being read.
inline W97Story* CurrentStory(W97Proc* proc) { return proc->doc.pCurStory; }
// The main story is the only one a read call may stop in, and the one whose text waits for its
// headers, text boxes and held-back frames and tables.
inline bool InMainStory(const W97Proc* proc) { return proc->doc.pCurStory == proc->doc.pStoryMain; }

// true in the main story while its section's headers and footers are still to be delivered: kinds
// are pending (sep.grpfIhdt) and the header story has an entry left for them. They go out before
// the main story's next character, and a frame or table that begins meanwhile is held back until
// then. Pending kinds with no entry left are never delivered, so they hold nothing back.
inline bool HeadersPending(const W97Proc* proc) {
  const DocState& doc = proc->doc;
  const ResumeState& resume = proc->resume;
  return InMainStory(proc) && resume.sep.grpfIhdt != 0 && doc.pStoryHdr != nullptr &&
         resume.cHddEntry < doc.noteHdd.cEntries;
}

// Where the call-back slots begin in the instance block; VwGetInfo reports it.
inline constexpr size_t kRoutinesOffset = offsetof(W97Proc, SoRoutines);
