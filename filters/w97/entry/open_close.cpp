// Document open and close. The open turns the host's file object into an open document: it
// resets the instance block, finds the compound file, opens "WordDocument" and the table stream,
// lets the header check set up the story records and answers the host's SOFilterInfo. It makes no
// call-back. The close releases all of it in a fixed order.
#include "entry/open_close.h"

#include <cstdlib>
#include <cstring>

#include "base/allocate.h"
#include "base/char_stream.h"
#include "base/item_list.h"
#include "base/proc.h"
#include "base/story.h"
#include "base/stream_names.h"
#include "entry/overlay_id.h"
#include "objects/shape_table.h"
#include "objects/support_handoff.h"
#include "properties/defaults.h"
#include "properties/lists.h"
#include "properties/sprm_interpreter.h"
#include "properties/stylesheet.h"
#include "reader/data_stream.h"
#include "structure/fib.h"
#include "structure/sttbf.h"

namespace {

// The field-type stack: 4-byte items, 16 at creation, growing by 16.
constexpr uint32_t kFieldStackItem = 4;
constexpr uint32_t kFieldStackInitial = 16;
constexpr uint32_t kFieldStackGrowth = 16;

// Opens a stream of the document's compound file as a character stream; null when the stream is
// missing or memory is short (the stream object is closed again then).
W97CharStream* OpenDocumentStream(const char* name, bool* outOfMemory, W97Proc* proc) {
  FileObject* file = OpenChild(proc->doc.hDocFile, OpenStream, name);
  if (file == nullptr) return nullptr;
  W97CharStream* stream = VwBlockToChar(file);
  if (stream == nullptr) {
    VwBlockClose(file);
    *outOfMemory = true;
  }
  return stream;
}

void CloseDocumentStream(W97CharStream** stream) {
  VwCharBlockClose(*stream);
  *stream = nullptr;
}

uint32_t StreamLength(W97CharStream* stream) {
  if (VwCharSeek(stream, 0, CharSeekEnd) != 0) return 0;
  const uint32_t length = VwCharTell(stream);
  VwCharSeek(stream, 0, CharSeekSet);
  return length;
}

// The table stream that the header names, or the other one when that is missing.
W97CharStream* OpenTableStream(bool* outOfMemory, W97Proc* proc) {
  const bool named1 = proc->doc.fWhichTblStm != 0;
  W97CharStream* stream = OpenDocumentStream(named1 ? kTable1Stream : kTable0Stream, outOfMemory, proc);
  if (stream == nullptr && !*outOfMemory) {
    stream = OpenDocumentStream(named1 ? kTable0Stream : kTable1Stream, outOfMemory, proc);
  }
  return stream;
}

// The header's table positions are checked against the stream that holds them.
void CheckTableExtents(W97Proc* proc) { ValidateTableExtents(StreamLength(proc->doc.hTableStream), proc); }

void FillFilterInfo(SOFilterInfo* info, W97Proc* proc) {
  info->version = FilterInfoVersion;
  proc->doc.propCharset = info->charset;
  info->charset = CharsetUnicode;
  static_assert(sizeof info->szFormatName == sizeof W7OverlayId[0].szName);
  memcpy(info->szFormatName, W7OverlayId[0].szName, sizeof info->szFormatName);
}

// The bookmark names are read one at a time as the reader meets bookmarks; their cursor starts
// at the first entry.
void OpenBookmarkNames(W97Proc* proc) {
  SttbfHeaderParser(&proc->doc.sttbfBkmk, proc);
  proc->resume.fcResumeBkmkMain = proc->doc.sttbfBkmk.fc;
}

void FreeStory(W97Story** story, W97Handle* handle, W97Proc* proc) {
  if (*story != nullptr) {
    FreeStreamMemory(&(*story)->pap, proc);
    FreeRowShading(&(*story)->tap, proc);  // a row that never ended keeps its shading list
  }
  free(*handle);
  *handle = nullptr;
  *story = nullptr;
}

// A main or header story goes with the text-box story it owns.
void FreeStoryWithTextBoxes(W97Story** story, W97Handle* handle, W97Proc* proc) {
  if (*story != nullptr) FreeStory(&(*story)->pTxbxStory, &(*story)->hTxbxStory, proc);
  FreeStory(story, handle, proc);
}

// The file that holds the compound file: the host's own, or for the embedded form a sub-file of
// it that starts EmbeddedFileOffset bytes in, which the filter closes again. Null when the host
// refuses that sub-file.
FileObject* DocumentFile(FileObject* file, int16_t fileId, W97Proc* proc) {
  if (fileId != FileIdWord97Embedded) return file;
  FileRangeSpec range{file, EmbeddedFileOffset, FileRangeToEnd};
  FileObject* subFile = nullptr;
  if (file->open(&subFile, OpenByteRange, &range, FileOpenLastArgument) != 0) return nullptr;
  if (subFile != nullptr) proc->doc.wSubFileOffset = EmbeddedFileOffset;
  return subFile;
}

int32_t FailOpen(int32_t result, W97Proc* proc) {
  VwStreamClose(nullptr, proc);
  return result;
}

}  // namespace

int32_t VwStreamOpen(FileObject* file, int16_t fileId, uint32_t, SOFilterInfo* info, W97Proc* proc) {
  memset(proc, 0, offsetof(W97Proc, SoRoutines));
  DocState& doc = proc->doc;

  doc.cbWorkBuf = kWorkBufferBytes;
  if (AllocateMemory(&doc.hWorkBuf, &doc.pWorkBuf, doc.cbWorkBuf, proc) != 0) return VwOpenOutOfMemory;

  doc.idFilter = static_cast<uint16_t>(fileId);
  doc.hDocFile = DocumentFile(file, fileId, proc);
  if (doc.hDocFile == nullptr) return FailOpen(VwOpenNotWord, proc);
  if (doc.hDocFile->query(doc.hDocFile, FileQueryCompound, 0) != 0) return FailOpen(VwOpenNotWord, proc);

  bool outOfMemory = false;
  doc.hWordDocument = OpenDocumentStream(kWordDocumentStream, &outOfMemory, proc);
  if (doc.hWordDocument == nullptr) return FailOpen(outOfMemory ? VwOpenOutOfMemory : VwOpenNotWord, proc);

  const int16_t headerResult = static_cast<int16_t>(fib_parser(proc));
  if (headerResult != 0) return FailOpen(headerResult, proc);
  doc.hTableStream = OpenTableStream(&outOfMemory, proc);
  if (doc.hTableStream == nullptr) return FailOpen(outOfMemory ? VwOpenOutOfMemory : VwOpenNotWord, proc);
  CheckTableExtents(proc);

  FillFilterInfo(info, proc);
  doc.curCharset = CharsetUnicode;
  doc.hFieldStack = W97LMCreateList(0, 0, kFieldStackItem, kFieldStackInitial, kFieldStackGrowth, proc);
  if (doc.hFieldStack == nullptr) return FailOpen(VwOpenOutOfMemory, proc);
  OpenBookmarkNames(proc);
  return VwOpenOk;
}

void VwStreamClose(FileObject*, W97Proc* proc) {
  DocState& doc = proc->doc;
  CloseSupportFilter(proc);
  EscherParserDeinit(&doc.escherCtx, proc);
  FreeMemory(proc);
  CloseDocumentStream(&doc.hWordDocument);
  CloseDocumentStream(&doc.hTableStream);
  CloseDocumentDataStream(proc);
  // The host's own file object is never closed; a sub-file over it is the filter's.
  if (doc.wSubFileOffset != 0) VwBlockClose(doc.hDocFile);
  doc.hDocFile = nullptr;
  doc.wSubFileOffset = 0;
}

void FreeMemory(W97Proc* proc) {
  DocState& doc = proc->doc;
  W97LMFreeList(doc.hFieldStack, proc);
  doc.hFieldStack = nullptr;
  W97LMFreeList(doc.hComplexProps, proc);
  doc.hComplexProps = nullptr;
  free(doc.hWorkBuf);
  doc.hWorkBuf = nullptr;
  doc.pWorkBuf = nullptr;
  FreeStylesheet(proc);
  FreeListTables(proc);
  FreeStoryWithTextBoxes(&doc.pStoryMain, &doc.hStoryMain, proc);
  FreeStoryWithTextBoxes(&doc.pStoryHdr, &doc.hStoryHdr, proc);
  FreeStory(&doc.pStoryAtn, &doc.hStoryAtn, proc);
  FreeStory(&doc.pStoryFtn, &doc.hStoryFtn, proc);
  FreeStory(&doc.pStoryEdn, &doc.hStoryEdn, proc);
  FreeStory(&doc.pStoryMcr, &doc.hStoryMcr, proc);
  doc.pCurStory = nullptr;
  for (uint32_t level = 0; level < kStoryLevels; ++level) {
    free(doc.rghFldInstr[level]);
    doc.rghFldInstr[level] = nullptr;
    doc.rgpFldInstr[level] = nullptr;
  }
}
