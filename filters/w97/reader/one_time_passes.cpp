// The one-time passes of the read call, in their order: the list definitions (or, for a document
// without list tables, one placeholder list), the stylesheet, and the drawing support filter's
// conversion steps. A host answer at a checkpoint ends the read call; the next call goes on
// where this one stopped.
#include "reader/one_time_passes.h"

#include "base/char_stream.h"
#include "base/host_calls.h"
#include "base/proc.h"
#include "base/stream_names.h"
#include "objects/support_handoff.h"
#include "properties/lists.h"
#include "properties/styles.h"
#include "properties/stylesheet.h"

namespace {

// ---- List definitions ----

// A list pass that runs out of memory twice in a row goes on without the rest of the lists in
// this call, rather than hold the call.
constexpr uint32_t kListPassAttempts = 2;

// The placeholder list of a document without list tables, list 0: one counter whose number text
// is the counter's value alone. Its ids and flags are the host's.
constexpr uint32_t kPlaceholderListId = DefinitionListBit;  // list 0
constexpr uint32_t kPlaceholderCounterStart = 32;
constexpr uint32_t kPlaceholderCounterId = 0;

void SendPlaceholderList(W97Proc* proc) {
  const SODefDesc definition{.cbSize = DefDescBytes,
                             .idDef = kPlaceholderListId,
                             .kind = DefinitionList,
                             .idBuiltIn = 0,
                             .idName = 0,
                             .idBase = DefNone,
                             .dwLast = DefNone};
  SOCounterDesc counter{};
  counter.grf = CounterPlaceholder;
  counter.start = kPlaceholderCounterStart;
  counter.one1 = 1;
  counter.one2 = 1;
  counter.idCounter = kPlaceholderCounterId;
  SOBeginTag(TagDefinition, kPlaceholderListId, &definition, proc);
  SOBeginTag(TagCounter, kPlaceholderCounterId, nullptr, proc);
  SOSetAttribute(AttrCounterValue, CounterList, 0, 0, proc);
  SOEndTag(TagCounter, kPlaceholderCounterId, proc);
  SODefineCounter(CounterList, 0, &counter, proc);
  SOEndTag(TagDefinition, kPlaceholderListId, proc);
  proc->resume.fListPlaceholderSent = 1;
}

OneTimeWork RunListPass(W97Proc* proc) {
  for (uint32_t attempt = 0; attempt < kListPassAttempts; ++attempt) {
    const uint16_t result = list_builder(proc);
    if (result == ListsStoppedAtCheckpoint) return OneTimeWork::CallEnds;
    if (result != ListsOutOfMemory) return OneTimeWork::Done;
    SOReportError(ErrorOutOfMemory, proc);
  }
  return OneTimeWork::Done;
}

OneTimeWork SendListDefinitions(W97Proc* proc) {
  const DocState& doc = proc->doc;
  if (doc.lcbPlfLst != 0 && doc.lcbPlfLfo != 0) return RunListPass(proc);
  if (proc->resume.fListPlaceholderSent == 0) SendPlaceholderList(proc);
  return OneTimeWork::Done;
}

// ---- The stylesheet ----

// A stylesheet that cannot be read, for want of memory as much as from damage, reaches the host
// as damaged data: the document then lacks its styles either way.
void SendStyles(W97Proc* proc) {
  DocState& doc = proc->doc;
  if (doc.lcbStshf == 0 || stsh_parser(proc) != 0) {
    ReportDamage(DamageStylesheet, proc);
    return;
  }
  doc.cbStyleWork = 0;
  for (uint32_t istd = 0; istd < doc.cstd; ++istd) {
    for (uint16_t& slot : doc.rgistdChain) slot = kNoBaseStyle;
    doc.cistdChain = 0;
    style_builder(static_cast<uint16_t>(istd), proc);
  }
}

// The stylesheet goes out once per open document, between two checkpoints; the host may end the
// call at the second.
OneTimeWork SendStylesheetOnce(W97Proc* proc) {
  if (proc->resume.fStylesheetSent != 0) return OneTimeWork::Done;
  proc->resume.fStylesheetSent = 1;
  SOPutBreak(BreakCheckpoint, proc);
  SendStyles(proc);
  return SOPutBreak(BreakStylesDone, proc) == BreakAnswerStop ? OneTimeWork::CallEnds : OneTimeWork::Done;
}

// ---- The drawing support filter ----

// A support filter that does not finish within this many steps of one call is taken as
// finished, so that the text is still read.
constexpr uint32_t kMaxSupportStepsPerCall = 1u << 20;

bool SupportStepsPending(const W97Proc* proc) {
  const uint16_t state = proc->supportState;
  return state == SupportOpened || state == SupportStepping || state == SupportSteppingHeaders;
}

bool SeriesInProgress(const W97Proc* proc) {
  return proc->supportState == SupportStepping || proc->supportState == SupportSteppingHeaders;
}

// Steps the series in progress until the support filter has finished, or the host answers a
// checkpoint. A call that has taken no step yet (cStepsTaken counts the steps of the whole call)
// takes one before it honours the answer: a host may answer every checkpoint so, and each call
// must still move the conversion on. The support filter may hand back another instance block,
// which the rest of the call goes on with.
W97Proc* StepSupportFilter(uint32_t* cStepsTaken, W97Proc* proc) {
  for (uint32_t step = 0; SeriesInProgress(proc); ++step) {
    if (step == kMaxSupportStepsPerCall) {
      proc->supportState = SupportFinished;
      break;
    }
    const bool stopAsked = SOPutBreak(BreakCheckpoint, proc) != 0;
    if (stopAsked && *cStepsTaken != 0) break;
    proc->supportCtx.dxaSfGoal = 0;
    proc->supportCtx.dyaSfGoal = 0;
    int32_t finished = 0;
    proc = CallSupportRoutine(FASupportStep, &finished, proc);
    ++*cStepsTaken;
    if (finished != 0) proc->supportState = SupportFinished;
    if (stopAsked) break;
  }
  return proc;
}

// The anchors of the header stories are converted over a second handle of the table stream,
// which the support filter reads as its data; the handle it had is given back afterwards. The
// stream is opened in the document's compound file, as at section start. A series that the host
// stopped goes on in the next call over a handle opened afresh: the support filter keeps its
// progress in its own area.
W97Proc* ConvertHeaderAnchors(uint32_t* cStepsTaken, W97Proc* proc) {
  W97CharStream* kept = proc->supportCtx.hSfStream2;
  const char* name = proc->doc.fWhichTblStm != 0 ? kTable1Stream : kTable0Stream;
  FileObject* file = OpenChild(proc->doc.hDocFile, OpenStream, name);
  W97CharStream* stream = file != nullptr ? VwBlockToChar(file) : nullptr;
  if (stream == nullptr && file != nullptr) VwBlockClose(file);
  W97SupportContext& ctx = proc->supportCtx;
  ctx.hSfStream2 = stream;
  NameSupportStream(stream != nullptr ? name : nullptr, &ctx);
  ctx.fcSfData = ctx.fcSfPlcspaHdr;
  ctx.lcbSfData = ctx.lcbSfPlcspaHdr;
  proc->supportState = SupportSteppingHeaders;

  proc = StepSupportFilter(cStepsTaken, proc);

  if (stream != nullptr) VwBlockClose(VwCharToBlock(stream));
  proc->supportCtx.hSfStream2 = kept;
  return proc;
}

OneTimeWork RunSupportSteps(W97Proc* proc) {
  uint32_t cStepsTaken = 0;
  // The main text's series is over once the header series has begun.
  if (proc->supportState == SupportSteppingHeaders) {
    ConvertHeaderAnchors(&cStepsTaken, proc);
    return OneTimeWork::CallEnds;
  }
  proc->supportState = SupportStepping;
  proc->supportCtx.sfCharset = CharsetUnicode;
  proc = StepSupportFilter(&cStepsTaken, proc);
  if (proc->supportState == SupportFinished && proc->supportCtx.fcSfPlcspaHdr != 0) {
    ConvertHeaderAnchors(&cStepsTaken, proc);
  }
  // The text starts with the next call, also when the steps have finished.
  return OneTimeWork::CallEnds;
}

}  // namespace

OneTimeWork FinishOneTimeWork(FileObject*, W97Proc* proc) {
  if (SendListDefinitions(proc) == OneTimeWork::CallEnds) return OneTimeWork::CallEnds;
  if (SendStylesheetOnce(proc) == OneTimeWork::CallEnds) return OneTimeWork::CallEnds;
  if (SupportStepsPending(proc)) return RunSupportSteps(proc);
  return OneTimeWork::Done;
}
