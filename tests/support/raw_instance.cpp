// The raw instance block of the unit tests.
#include "support/raw_instance.h"

#include <cstdlib>

#include "base/char_stream.h"
#include "base/host_calls.h"
#include "entry/callbacks.h"
#include "support/memory_file.h"

namespace {

// The first host word carries the instance, as a host's own context.
void CountReport(uint32_t errorCode, SOUserWord user1, SOUserWord) {
  auto* raw = reinterpret_cast<RawInstance*>(user1);  // NOLINT(performance-no-int-to-ptr)
  if (errorCode != ErrorDamagedData) return;
  ++raw->damageReports;
  // The block keeps only its latest site, so it is copied out while the report is being delivered;
  // the next damaged-data report may replace it.
  raw->damageSites.push_back(LastDamageSite(raw->proc));
}

void Replace(W97CharStream** stream, FileObject** file, std::vector<uint8_t> bytes) {
  // The stream goes before the file object it was made over. Both pointers start out null, so the
  // first call on an instance frees nothing.
  if (*stream != nullptr) VwCharToBlock(*stream);
  if (*file != nullptr) FreeMemoryFile(*file);
  *file = NewMemoryFile(std::move(bytes));
  *stream = VwBlockToChar(*file);
}

}  // namespace

RawInstance::RawInstance()
    : proc(static_cast<W97Proc*>(calloc(1, sizeof(W97Proc)))),
      story(static_cast<W97Story*>(calloc(1, sizeof(W97Story)))),
      collector_(static_cast<uint16_t*>(calloc(kFieldInstructionUnits + 1, sizeof(uint16_t)))) {
  story->rgchFldInstr = collector_;
  // Zero-filled slots would be null routines, and a call through one would crash. The loop must
  // run before VwSetSoRtn, or it would wipe out the error routine registered there.
  for (SORoutine& slot : proc->SoRoutines) slot = reinterpret_cast<SORoutine>(&SODummy);
  VwSetSoRtn(SOIdReportError, reinterpret_cast<SORoutine>(&CountReport), proc);
  proc->SoUser1 = reinterpret_cast<SOUserWord>(this);
  proc->doc.pCurStory = story;
}

RawInstance::~RawInstance() {
  // Streams are released before the file objects beneath them, and proc is freed last because both
  // stream pointers are read from it.
  if (proc->doc.hTableStream != nullptr) VwCharToBlock(proc->doc.hTableStream);
  if (proc->doc.hWordDocument != nullptr) VwCharToBlock(proc->doc.hWordDocument);
  if (tableFile_ != nullptr) FreeMemoryFile(tableFile_);
  if (wordDocumentFile_ != nullptr) FreeMemoryFile(wordDocumentFile_);
  free(collector_);
  free(headerStory_);
  free(story);
  free(proc);
}

void RawInstance::SetTableStream(std::vector<uint8_t> bytes) {
  Replace(&proc->doc.hTableStream, &tableFile_, std::move(bytes));
}

void RawInstance::HeadersToCome() {
  // The header story's first six entries are the note separators; a section's six follow.
  constexpr uint32_t kNoteSeparators = 6;
  constexpr uint32_t kSectionEntries = 6;
  // A repeated call keeps the same record, so a pStoryHdr taken earlier stays valid until the
  // destructor frees it.
  if (headerStory_ == nullptr) headerStory_ = static_cast<W97Story*>(calloc(1, sizeof(W97Story)));
  DocState& doc = proc->doc;
  doc.pStoryHdr = headerStory_;
  doc.noteHdd.cEntries = kNoteSeparators + kSectionEntries;
  // The table has 6 + 6 = 12 entries and reading resumes at entry 6, which leaves exactly the
  // section's six to read.
  proc->resume.cHddEntry = kNoteSeparators;
  proc->resume.sep.grpfIhdt = kAllHeaderKinds;
}

void RawInstance::SetWordDocument(std::vector<uint8_t> bytes) {
  Replace(&proc->doc.hWordDocument, &wordDocumentFile_, std::move(bytes));
}
