// The formatting-change driver. At a paragraph or run limit it brings the current story's
// paragraph and character records up to date from three sources, in this order: the paragraph's
// exception (PAPX) in its formatting page, the run's exception (CHPX) in its page, and the
// property modifier (PRM) of the piece the text lies in. The records are never reset between
// paragraphs or runs: each list overwrites what it names and flags it in the change masks, and
// the emitters send what is flagged.
//
// A positioned table keeps its position with the paragraph that ends each row (the TTP), while
// the row's cell paragraphs come first; so at a cell paragraph the driver looks ahead for the
// TTP, on copies of the page cache and bin window, and gives the cell that position.
#include "properties/modifier_driver.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "base/allocate.h"
#include "base/byte_cursor.h"
#include "base/char_stream.h"
#include "base/host_calls.h"
#include "base/proc.h"
#include "base/record_bytes.h"
#include "base/story.h"
#include "properties/char_output.h"
#include "properties/isprm_to_sprm.h"
#include "properties/list_output.h"
#include "properties/para_output.h"
#include "properties/sprm_codes.h"
#include "properties/sprm_interpreter.h"
#include "properties/sprm_walk.h"
#include "properties/styles.h"
#include "structure/fkp.h"
#include "structure/plc_layout.h"

namespace {

// ---- Where a page's exceptions lie ----

// A BX byte is a word offset into its page.
constexpr uint32_t kBytesPerBxWord = 2;

// A paragraph's exception: a count of words, or 0 and the count in the next byte, then the style
// index and the property list. The interpreter is given twice the count, which for a count in
// the first byte is one byte more than the page stores; it never reads a property from the last
// byte of its range.
std::span<const uint8_t> ParagraphException(const W97FkpCache& cache, uint8_t bx) {
  if (bx == 0) return {};  // the paragraph has no exception
  ByteCursor in{cache.page};
  in.skip(kBytesPerBxWord * bx);
  uint32_t cWords = in.u8();
  if (cWords == 0) cWords = in.u8();
  return in.take(kBytesPerBxWord * cWords);
}

// A run's exception: a count of bytes, then the property list.
std::span<const uint8_t> RunException(const W97FkpCache& cache, uint8_t bx) {
  if (bx == 0) return {};
  ByteCursor in{cache.page};
  in.skip(kBytesPerBxWord * bx);
  const uint8_t cb = in.u8();
  return in.take(cb);
}

// ---- Piece modifiers ----

// A PRM: bit 0 tells the form. The simple form holds an isprm in bits 1 to 7 and the operand in
// the high byte; the complex form the index of a property list (Prc) of the CLX in bits 1 to 15.
constexpr uint16_t kPrmComplex = 0x1;
constexpr uint16_t kPrmIsprmMask = 0xFE;
constexpr uint16_t kPrmIgrpprlMask = 0xFFFE;
constexpr uint32_t kPrmOperandShift = 8;
constexpr uint32_t kSimplePrmBytes = 3;  // the sprm code and its one-byte operand
// From the cbGrpprl word of one Prc to the next: the word, the list and the next clxt byte.
constexpr uint32_t kPrcOverhead = 3;
constexpr uint32_t kCbGrpprlWord = 2;

// The cbGrpprl word of the Prc whose word lies at pos in the table stream.
uint16_t ReadPrcLength(uint64_t pos, W97Proc* proc) {
  std::array<uint8_t, kCbGrpprlWord> length{};
  ReadTableBytes(pos, length, proc);
  return RecordBytes{length}.u16(0);
}

uint16_t CurrentPiecePrm(const W97Story& story) {
  return story.iPcdCur < kPieceWindow + 1 ? story.rgPrm[story.iPcdCur] : 0;
}

void ApplySimplePrm(uint32_t groupMask, uint16_t prm, W97Proc* proc) {
  const uint16_t sprm = isprmToSprm[(prm & kPrmIsprmMask) >> 1];
  if (sprm == 0) return;
  uint8_t* staged = proc->doc.pWorkBuf;
  staged[0] = static_cast<uint8_t>(sprm & 0xFF);
  staged[1] = static_cast<uint8_t>(sprm >> 8);
  staged[2] = static_cast<uint8_t>(prm >> kPrmOperandShift);
  sprmdefs(groupMask, kSimplePrmBytes, staged, 0, proc);
}

// A damaged modifier names a Prc that the CLX does not have. It is reported once a reading, as
// every piece that carries it would otherwise report it again at each of its runs.
void ReportMissingPrc(W97Proc* proc) { ReportDamageOnce(kMissingPrcDamage, DamageMissingPrc, proc); }

// The table-stream position of the cbGrpprl word of Prc igrpprl: from the nearest indexed Prc,
// fewer than prcIndexStride steps, or from the Prc found last when that lies between them. A
// piece's modifier is applied again at every limit in the piece, and pieces mostly name their
// Prcs in ascending order, so most lookups walk few steps or none. Positions that no stream holds
// end the walk as damage.
bool FindPrc(uint32_t igrpprl, uint64_t* pos, W97Proc* proc) {
  DocState& doc = proc->doc;
  const uint32_t slot = igrpprl / doc.prcIndexStride;
  if (slot >= kPrcIndexSlots) return false;
  uint32_t iPrc = slot * doc.prcIndexStride;
  *pos = doc.prcIndex[slot];
  if (doc.fcPrcFound != 0 && iPrc <= doc.iPrcFound && doc.iPrcFound <= igrpprl) {
    iPrc = doc.iPrcFound;
    *pos = doc.fcPrcFound;
  }
  for (; iPrc < igrpprl; ++iPrc) {
    *pos += uint64_t{ReadPrcLength(*pos, proc)} + kPrcOverhead;
    if (*pos > UINT32_MAX) return false;
  }
  doc.iPrcFound = igrpprl;
  doc.fcPrcFound = static_cast<uint32_t>(*pos);
  return true;
}

void ApplyComplexPrm(uint32_t groupMask, uint16_t prm, W97Proc* proc) {
  DocState& doc = proc->doc;
  // A piece's own list may change what the paragraph's exception set, so the next paragraph
  // limit applies that exception again.
  doc.pCurStory->fkpPapx.bxApplied = kBxNone;
  const uint32_t igrpprl = (prm & kPrmIgrpprlMask) >> 1;
  uint64_t pos = 0;
  if (igrpprl >= doc.cPrc || !FindPrc(igrpprl, &pos, proc) || pos + kCbGrpprlWord > UINT32_MAX) {
    ReportMissingPrc(proc);
    return;
  }
  const uint32_t cb = ReadPrcLength(pos, proc);
  if (cb > doc.cbWorkBuf) {
    if (AllocateMemory(&doc.hWorkBuf, &doc.pWorkBuf, cb + 1, proc) != 0) {
      SOReportError(ErrorOutOfMemory, proc);
      return;
    }
    doc.cbWorkBuf = cb + 1;
  }
  // A list cut short by the stream's end is applied as far as it was read.
  const int32_t cbRead = W6ReadBlock(doc.hTableStream, static_cast<uint32_t>(pos + kCbGrpprlWord), doc.pWorkBuf, cb);
  if (cbRead <= 0) return;
  sprmdefs(groupMask, static_cast<uint32_t>(cbRead), doc.pWorkBuf, 0, proc);
}

// ---- The table look-ahead ----

// A row is looked through for its TTP at most this many paragraphs far; a longer one is taken as
// damaged, and its cells keep their own position fields.
constexpr uint32_t kMaxLookAheadParagraphs = 65536;

constexpr uint32_t kCbStyleIndex = 2;

struct TtpPosition {
  bool fTtp;
  int16_t dxaAbs;
  int16_t dyaAbs;
};

// Whether the exception ends a table row, and the row position it gives. The exception is stepped
// through by the interpreter's own walk, so both find the same sprms where the list holds them.
TtpPosition ReadTtpPosition(std::span<const uint8_t> papx) {
  TtpPosition found{};
  if (papx.size() <= 1) return found;
  ByteCursor in{papx};
  in.skip(kCbStyleIndex);
  SprmWalk walk{};
  while (NextSprm(&in, &walk)) {
    const uint32_t value = OperandValue(&walk);
    if (walk.sprm == sprmPFTtp && value != 0) found.fTtp = true;
    if (walk.sprm == sprmTDxaAbs) found.dxaAbs = static_cast<int16_t>(value);
    if (walk.sprm == sprmTDyaAbs) found.dyaAbs = static_cast<int16_t>(value);
  }
  return found;
}

bool GivesPosition(const TtpPosition& ttp) { return ttp.fTtp && (ttp.dxaAbs != 0 || ttp.dyaAbs != 0); }

void StorePosition(const TtpPosition& ttp, PAP* pap) {
  pap->dxaAbs = ttp.dxaAbs;
  pap->dyaAbs = ttp.dyaAbs;
}

// The answer of a look-ahead walk, for the paragraphs that end from fcFrom to fcLim.
struct RowEndAnswer {
  uint8_t fValid;
  uint8_t fPosition;
  int16_t dxaAbs;
  int16_t dyaAbs;
  uint32_t fcFrom;
  uint32_t fcLim;
};

RowEndAnswer LastAnswer(const DocState& doc) {
  return {.fValid = doc.fTtpAheadValid,
          .fPosition = doc.fTtpAheadPosition,
          .dxaAbs = doc.dxaTtpAhead,
          .dyaAbs = doc.dyaTtpAhead,
          .fcFrom = doc.fcTtpAheadFrom,
          .fcLim = doc.fcTtpAheadLim};
}

bool AnswerHolds(const RowEndAnswer& answer, uint32_t fcParagraphLim) {
  return answer.fValid != 0 && answer.fcFrom <= fcParagraphLim && fcParagraphLim <= answer.fcLim;
}

// The steps of all look-ahead walks are bounded by the table paragraphs read: each earns one step,
// beyond the bound of a single walk. Rows read in file order walk each paragraph once and never
// come near the bound; pieces that lead the reader back and forth between rows would walk the
// same paragraphs again and again, and once their steps are spent, the cells read after that keep
// their own position fields, as those of a row longer than the bound do.
uint32_t LookAheadAllowance(const DocState& doc) {
  const uint64_t earned = uint64_t{kMaxLookAheadParagraphs} + doc.cTtpAheadParagraphs;
  const uint64_t left = earned > doc.cTtpAheadSteps ? earned - doc.cTtpAheadSteps : 0;
  return static_cast<uint32_t>(std::min<uint64_t>(left, kMaxLookAheadParagraphs));
}

// Walks paragraph after paragraph, on copies of the paragraph page cache and bin window, from the
// current paragraph to the next one whose exception ends a row. Remembers the answer for every
// paragraph up to where the walk stopped: the cells before a TTP all find that TTP, so a row of
// many paragraphs is walked once, not once for each of them. Pieces may give the paragraphs in
// another order than the file holds them: a walk that reaches the paragraphs of the last walk
// takes that walk's answer, so that a row read backwards is still walked once.
void WalkToRowEnd(const W97FkpCache& start, W97Proc* proc) {
  DocState& doc = proc->doc;
  W97FkpCache cache = start;
  W97BteWindow bins = *ParagraphBins(proc);
  const RowEndAnswer last = LastAnswer(doc);
  doc.fTtpAheadValid = 1;
  doc.fTtpAheadPosition = 0;
  doc.fcTtpAheadFrom = RunFcLim(&start);
  doc.fcTtpAheadLim = doc.fcTtpAheadFrom;
  uint8_t bx = RunBx(&cache);
  const uint32_t allowance = LookAheadAllowance(doc);
  for (uint32_t paragraphs = 0; cache.wanted.pn != 0 && paragraphs < allowance; ++paragraphs) {
    ++doc.cTtpAheadSteps;
    const TtpPosition ttp = ReadTtpPosition(ParagraphException(cache, bx));
    if (ttp.fTtp) {
      doc.fTtpAheadPosition = GivesPosition(ttp) ? 1 : 0;
      doc.dxaTtpAhead = ttp.dxaAbs;
      doc.dyaTtpAhead = ttp.dyaAbs;
      return;
    }
    const uint32_t fcPrev = RunFcLim(&cache);
    StepRun(&cache);
    if (cache.cRunLeft == 0) {
      load_fkp(&cache, fcPrev, &bins, doc.fcPlcfBtePapx, proc);
      // A damaged bin table can name a page that ends before the position: the walk would circle.
      if (RunFcLim(&cache) <= fcPrev) return;
    }
    doc.fcTtpAheadLim = RunFcLim(&cache);
    if (AnswerHolds(last, doc.fcTtpAheadLim)) {
      doc.fcTtpAheadLim = last.fcLim;
      doc.fTtpAheadPosition = last.fPosition;
      doc.dxaTtpAhead = last.dxaAbs;
      doc.dyaTtpAhead = last.dyaAbs;
      return;
    }
    bx = RunBx(&cache);
  }
}

void LookAheadForRowPosition(W97Story* story, W97Proc* proc) {
  DocState& doc = proc->doc;
  if (doc.cTtpAheadParagraphs < UINT32_MAX) ++doc.cTtpAheadParagraphs;
  if (!AnswerHolds(LastAnswer(doc), RunFcLim(&story->fkpPapx))) WalkToRowEnd(story->fkpPapx, proc);
  if (doc.fTtpAheadPosition != 0) StorePosition({true, doc.dxaTtpAhead, doc.dyaTtpAhead}, &story->pap);
}

// ---- The paragraph and run parts ----

bool ParagraphExceptionChanged(const W97Story& story) {
  return RunBx(&story.fkpPapx) != story.fkpPapx.bxApplied || story.prmPrev != story.prmCur;
}

template <typename T>
void ZeroFirst(T* entries, uint16_t count) {
  if (entries != nullptr && count != 0) memset(entries, 0, sizeof(T) * count);
}

// What a paragraph never inherits from the one before: a drop cap, the table marks, the tab
// changes of its own exception, and the two keeps, which are its style's where its lists do not
// give them (TakeKeepsNotGiven, once the lists are applied).
void ClearParagraphOnlyFields(PAP* pap) {
  pap->dcs = 0;
  pap->fInTable = 0;
  pap->fTtp = 0;
  MarkKeepsNotGiven(pap);
  pap->cTabDel = 0;
  pap->cTab = 0;
  ZeroFirst(pap->rgdxaTab, pap->cTabAlloc);
  ZeroFirst(pap->rgdxaDel, pap->cTabDelAlloc);
  ZeroFirst(pap->rgdxaClose, pap->cTabDelAlloc);
}

// Returns whether the paragraph's end lies in the current piece, whose modifier the piece part
// then applies with the paragraph group.
bool ApplyParagraphException(W97Story* story, W97Proc* proc) {
  ClearParagraphOnlyFields(&story->pap);
  story->papChangeMask |= PapStyle;
  const uint8_t bx = RunBx(&story->fkpPapx);
  story->fkpPapx.bxApplied = bx;
  if (bx != 0) {
    const std::span<const uint8_t> papx = ParagraphException(story->fkpPapx, bx);
    sprmdefs(GroupAll, static_cast<uint32_t>(papx.size()), papx.data(), kListStartsWithStyle, proc);
    if (story->pap.fInTable) LookAheadForRowPosition(story, proc);
  }
  if (proc->doc.cPcd <= 1) return false;
  if (story->prmCur == CurrentPiecePrm(*story)) return true;
  prm_processor(GroupParagraph | GroupCharacter | GroupPicture | GroupSection, story->prmCur, proc);
  return false;
}

// The run starts from the paragraph's style; what a run never inherits is cleared first. Among
// it is the symbol that a symbol character shows: a run that does not name one shows none, not
// that of an earlier run, which a read call that resumes between them does not know.
void ApplyRunException(W97Story* story, W97Proc* proc) {
  CHP& chp = story->chp;
  chp.fSpec = 0;
  chp.grfFld &= static_cast<uint8_t>(~GrfFldVanish);
  chp.lid = 0;
  chp.lidFE = 0;
  chp.ftcSym = 0;
  chp.xchSym = 0;
  story->chpChangeMask |= ChpStyle;
  chp.istd = story->pap.istd;
  const uint8_t bx = RunBx(&story->fkpChpx);
  if (bx == 0) return;
  const std::span<const uint8_t> chpx = RunException(story->fkpChpx, bx);
  sprmdefs(GroupAll, static_cast<uint32_t>(chpx.size()), chpx.data(), 0, proc);
}

constexpr uint8_t kFTtpOn = 1;

}  // namespace

void modifier_processor(uint16_t flags, W97Proc* proc) {
  W97Story* story = proc->doc.pCurStory;
  bool fSendParagraph = false;
  bool fSendRun = false;
  bool fParagraphInCurrentPiece = false;

  if ((flags & ApplyParagraph) && InMainStory(proc)) StartParagraphNumbering(proc);
  if ((flags & ApplyParagraph) && ParagraphExceptionChanged(*story)) {
    fParagraphInCurrentPiece = ApplyParagraphException(story, proc);
    fSendParagraph = true;
    flags |= ApplyRun;  // a new paragraph style resets the run, which is sent again
  }
  story->chpChangeMask = 0;
  story->chpChangeMask2 = 0;
  if (flags & ApplyRun) {
    ApplyRunException(story, proc);
    fSendRun = true;
  }
  const uint16_t prmPiece = CurrentPiecePrm(*story);
  if (proc->doc.cPcd > 1 && prmPiece != 0) {
    uint32_t groups = GroupCharacter | GroupPicture | GroupSection;
    if (fParagraphInCurrentPiece) groups |= GroupParagraph;
    if (story->pap.fTtp == kFTtpOn) groups |= GroupTable;
    prm_processor(static_cast<uint16_t>(groups), prmPiece, proc);
    fSendRun = true;
  }

  if (fSendParagraph) {
    TakeKeepsNotGiven(&story->pap, story->pap.istd, proc);
    // The paragraph's style call already gives the run its style.
    if (story->pap.istd == story->chp.istd && (story->papChangeMask & PapStyle)) story->chpChangeMask &= ~ChpStyle;
    SetParaAttributes(&story->pap, proc);
  }
  story->papChangeMask = 0;
  if (fSendRun) {
    SetSymbolAttributes(&story->chp, proc);
    story->chpChangeMask = 0;
    story->chpChangeMask2 = 0;
  }
}

void prm_processor(uint16_t groupMask, uint16_t prm, W97Proc* proc) {
  if ((prm & kPrmComplex) == 0 || proc->doc.prcIndexStride == 0) {
    ApplySimplePrm(groupMask, prm, proc);
  } else {
    ApplyComplexPrm(groupMask, prm, proc);
  }
}

uint16_t SprmReadAheadForTtp(int16_t cb, const uint8_t* papx, W97Proc* proc) {
  if (cb <= 1) return 0;
  const TtpPosition ttp = ReadTtpPosition(std::span<const uint8_t>(papx, static_cast<size_t>(cb)));
  if (GivesPosition(ttp)) StorePosition(ttp, &proc->doc.pCurStory->pap);
  return ttp.fTtp ? 1 : 0;
}
