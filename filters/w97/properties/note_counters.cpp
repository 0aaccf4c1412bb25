// The note counters: each kind of note that the document has is numbered by a counter of its
// own, whose restart rule (rnc), first number and number format (nfc) the document settings give.
#include "properties/note_counters.h"

#include <array>
#include <cstdint>

#include "base/host_calls.h"
#include "base/proc.h"
#include "properties/number_formats.h"

namespace {

struct NoteCounter {
  uint16_t rnc;
  uint16_t nFirst;
  uint32_t nfc;
  uint32_t storyKind;
  SOCounterKind kind;
  uint32_t nfmtDefault;  // the host's own numbering of these notes
};

// Where the numbering restarts (rnc): never, at each section, at each page.
constexpr std::array<uint32_t, 3> kRestartFlags = {CounterContinue, CounterRestartEachSection, CounterRestartEachPage};
// The number formats of notes: roman numerals and letters as in lists, anything else the default.
constexpr uint32_t kFirstNoteNfc = 1;
constexpr uint32_t kLastNoteNfc = 4;

uint32_t NoteNumberFormat(const NoteCounter& note) {
  return note.nfc >= kFirstNoteNfc && note.nfc <= kLastNoteNfc ? nfcToHostFormat[note.nfc] : note.nfmtDefault;
}

void DefineNoteCounter(const NoteCounter& note, W97Proc* proc) {
  SOCounterDesc counter{};
  counter.grf = note.rnc < kRestartFlags.size() ? kRestartFlags[note.rnc] : uint32_t{CounterRestartAtStart};
  counter.start = note.nFirst;
  counter.one1 = 1;
  counter.one2 = 1;
  counter.idCounter = note.storyKind;
  counter.nfmt = NoteNumberFormat(note);
  SOBeginTag(TagCounter, note.storyKind, nullptr, proc);
  SOSetAttribute(AttrCounterValue, note.kind, 0, 0, proc);
  SOEndTag(TagCounter, note.storyKind, proc);
  SODefineCounter(note.kind, 0, &counter, proc);
}

}  // namespace

void DefineNoteCounters(W97Proc* proc) {
  const DocState& doc = proc->doc;
  if (doc.ccpFtn != 0) {
    DefineNoteCounter({doc.rncFtn, doc.nFtn, doc.nfcFtnRef, StoryFootnotes, CounterFootnote, NumberFootnoteDefault},
                      proc);
  }
  if (doc.ccpEdn != 0) {
    DefineNoteCounter({doc.rncEdn, doc.nEdn, doc.nfcEdnRef, StoryEndnotes, CounterEndnote, NumberArabic}, proc);
  }
}
