// Section start: the host entry that follows a successful open and precedes the first read. It
// hands the drawing layer to the support filter (once per document) and, at every call, gives the
// host what it needs before any text: the stream names that picture locations use, the font
// table, the document settings and properties, the note counters and the hyphenation settings.
// It also gives every story its range of pieces, builds the drawing layer's shape table and sends
// the first section's properties. A second call does all of it again from the same tables.
#include "entry/section_start.h"

#include "base/host_calls.h"
#include "base/proc.h"
#include "base/stream_names.h"
#include "objects/property_sets.h"
#include "objects/shape_table.h"
#include "objects/support_handoff.h"
#include "properties/defaults.h"
#include "properties/note_counters.h"
#include "properties/section_output.h"
#include "structure/complex_part.h"
#include "structure/dop.h"
#include "structure/font_table.h"

namespace {

// The open dropped a table that reached beyond its stream; the host hears of it once.
void ReportDamagedHeader(W97Proc* proc) {
  if (proc->doc.fDamagedHeader == 0) return;
  ReportDamage(DamageHeaderTable, proc);
  proc->doc.fDamagedHeader = 0;
}

void RegisterStreamNames(W97Proc* proc) {
  DocState& doc = proc->doc;
  SORegisterString(xszData.data(), CharsetUnicode, kDataNameUnits, &doc.hDataName, proc);
  SORegisterString(xszWordDocument.data(), CharsetUnicode, kWordDocumentNameUnits, &doc.hWordDocumentName, proc);
}

// The shape table of an earlier section start is released before the new one is built.
void BuildShapeTable(W97Proc* proc) {
  DocState& doc = proc->doc;
  EscherParserDeinit(&doc.escherCtx, proc);
  doc.escherCtx = W97EscherCtx{};
  EscherParserInit(&doc.escherCtx, doc.hTableStream, doc.fcDggInfo, doc.lcbDggInfo, proc);
}

void StartFirstSection(W97Proc* proc) {
  DocState& doc = proc->doc;
  ResumeState& resume = proc->resume;
  pap_init(doc.pStoryMain, proc);
  resume.sep = W97Sep{};
  sep_processor(0, 1, proc);
  // The break before the first section, as the section output compares the next one with it.
  resume.sep.bkc = BkcNewPage;
  resume.rgbResumeIlvl = W97ListBytes{};
}

}  // namespace

int32_t VwStreamSection(FileObject* file, W97Proc* proc) {
  proc = OpenSupportFilter(file, proc);
  SOStartSection(proc);
  ReportDamagedHeader(proc);
  RegisterStreamNames(proc);
  SendFontTable(proc);
  dop_parser(proc);
  SendTabForIndent(proc);
  HandleOLEDocumentProperties(proc);
  FindStoryPieces(proc);
  DefineNoteCounters(proc);
  SendHyphenation(proc);
  BuildShapeTable(proc);
  StartFirstSection(proc);
  return 0;
}
