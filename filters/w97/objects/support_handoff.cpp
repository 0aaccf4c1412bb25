// The drawing support filter hand-off.
#include "objects/support_handoff.h"

#include <cstddef>
#include <cstring>

#include "base/char_stream.h"
#include "base/proc.h"
#include "base/story.h"
#include "base/stream_names.h"
#include "objects/spid_index.h"
#include "w97filter/callbacks.h"
#include "w97filter/support_filter.h"

namespace {

// Bytes of the support filter's own area that the hand-off clears.
constexpr size_t kSupportAreaClearStart = 1188;
constexpr size_t kSupportAreaClearEnd = 1204;

void SaveRoutines(W97Proc* proc) {
  static_assert(sizeof proc->supportCtx.rgSoSaved == sizeof proc->SoRoutines);
  memcpy(proc->supportCtx.rgSoSaved, proc->SoRoutines, sizeof proc->SoRoutines);
}

void RestoreRoutines(W97Proc* proc) { memcpy(proc->SoRoutines, proc->supportCtx.rgSoSaved, sizeof proc->SoRoutines); }

// The support filter reads the text through a second handle of "WordDocument" of its own.
void OpenSecondWordDocument(W97Proc* proc) {
  W97SupportContext& ctx = proc->supportCtx;
  FileObject* file = OpenChild(proc->doc.hDocFile, OpenStream, kWordDocumentStream);
  ctx.hSfStream2 = file != nullptr ? VwBlockToChar(file) : nullptr;
  if (ctx.hSfStream2 == nullptr && file != nullptr) file->close(file);
  NameSupportStream(ctx.hSfStream2 != nullptr ? kWordDocumentStream : nullptr, &ctx);
}

void FillContext(W97Proc* proc) {
  W97SupportContext& ctx = proc->supportCtx;
  const DocState& doc = proc->doc;
  ctx.hSfStream = doc.hTableStream;
  ctx.sfUser1 = proc->SoUser1;
  ctx.sfUser2 = proc->SoUser2;
  SaveRoutines(proc);
  ctx.pSfSelf = proc;
  OpenSecondWordDocument(proc);
  ctx.pSfScratch = proc->doc.supportScratch;
  ctx.cSfScratchWords = kSupportScratchWords;
  ctx.fcSfData = doc.fcDggInfo;
  ctx.lcbSfData = doc.lcbDggInfo;
  ctx.sfReserved = 0;
  memset(proc->SupportArea + kSupportAreaClearStart, 0, kSupportAreaClearEnd - kSupportAreaClearStart);
  ctx.idSfSourceFormat = kSupportSourceFormat;
  if (doc.pStoryHdr != nullptr) {
    ctx.fcSfPlcspaHdr = doc.pStoryHdr->spaWindow.fcPlc;
    ctx.lcbSfPlcspaHdr = doc.pStoryHdr->spaWindow.lcbPlc;
  }
  if (doc.pStoryMain != nullptr) {
    ctx.fcSfPlcspaMom = doc.pStoryMain->spaWindow.fcPlc;
    ctx.lcbSfPlcspaMom = doc.pStoryMain->spaWindow.lcbPlc;
  }
}

}  // namespace

W97Proc* CallSupportRoutine(FASupportSlot slot, int32_t* result, W97Proc* proc) {
  W97SupportContext& ctx = proc->supportCtx;
  *result = ctx.rgpfnSupport[slot] != nullptr ? ctx.rgpfnSupport[slot](FASupportCallWord, proc) : 1;
  W97Proc* next = FASwitchFilterContext(ctx.sfSwitchArea, ctx.rgSoSaved);
  if (next != nullptr) proc = next;
  RestoreRoutines(proc);
  proc->doc.fSfIndexUnsure = 1;
  return proc;
}

W97Proc* OpenSupportFilter(FileObject* file, W97Proc* proc) {
  if (proc->doc.fSupportOpen || proc->supportState != SupportPresent) return proc;
  memset(proc, 0, offsetof(W97Proc, supportState));
  W97SupportContext& ctx = proc->supportCtx;
  ctx.hSfFile = file;
  ctx.idSfFilter = FASupportFilterDrawing;
  ctx.hSupportFilter =
      FAOpenSupportFilter(file, FASupportFilterDrawing, ctx.rgpfnSupport, &ctx.wSfOpenOut1, &ctx.wSfOpenOut2);
  if (ctx.wSfOpenOut2 != 0) {
    proc->supportState = SupportNone;
    return proc;
  }
  FillContext(proc);
  int32_t started = 0;
  proc = CallSupportRoutine(FASupportStart, &started, proc);
  proc->doc.fSupportOpen = 1;
  proc->supportState = SupportOpened;
  return proc;
}

void NameSupportStream(const char* name, W97SupportContext* ctx) {
  memset(ctx->wszSfStreamName, 0, sizeof ctx->wszSfStreamName);
  const size_t cch = name != nullptr ? strnlen(name, kSupportStreamNameUnits - 1) : 0;
  for (size_t i = 0; i < cch; ++i) ctx->wszSfStreamName[i] = static_cast<uint8_t>(name[i]);
  ctx->cchSfStreamName = static_cast<uint32_t>(cch);
}

void CloseSupportFilter(W97Proc* proc) {
  if (!proc->doc.fSupportOpen) return;
  W97SupportContext& ctx = proc->supportCtx;
  if (ctx.hSfStream2 != nullptr && ctx.hSfStream2 != ctx.hSfStream) {
    FileObject* file = VwCharToBlock(ctx.hSfStream2);
    file->close(file);
  }
  ctx.hSfStream2 = nullptr;
  if (ctx.rgpfnSupport[FASupportClose] != nullptr) ctx.rgpfnSupport[FASupportClose](FASupportCallWord, proc);
  FACloseSupportFilter(ctx.hSupportFilter);
  FreeSpidIndex(&proc->doc.sfShapeIndex);
  proc->doc.pSfIndexed = nullptr;
  proc->doc.fSupportOpen = 0;
}
