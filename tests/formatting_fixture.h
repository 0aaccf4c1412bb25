// A raw instance block for the tests of the formatting output: the test's story is the main and
// current story, a recording host receives every call, and the test sets the property records
// and change masks as the interpreter leaves them before it calls an emitter.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/allocate.h"
#include "base/proc.h"
#include "base/story.h"
#include "properties/defaults.h"
#include "support/raw_instance.h"
#include "support/recording_host.h"

class FormattingInstance {
 public:
  RawInstance raw;
  Recorder recorder;
  W97Proc* proc = raw.proc;
  DocState& doc = raw.doc();
  ResumeState& resume = raw.proc->resume;
  W97Story& story = *raw.story;
  PAP& pap = raw.story->pap;
  CHP& chp = raw.story->chp;

  FormattingInstance() {
    AttachRecorder(proc, &recorder);
    doc.pStoryMain = raw.story;
    doc.curCharset = CharsetUnicode;
  }
  ~FormattingInstance() {
    FreeStreamMemory(&pap, proc);
    free(doc.hWorkBuf);
  }
  FormattingInstance(const FormattingInstance&) = delete;
  FormattingInstance& operator=(const FormattingInstance&) = delete;

  // What the host received since the last call, one call a line; the record is then emptied.
  std::string Sent() {
    std::string sent = recorder.Render();
    recorder.events.clear();
    recorder.damageSites.clear();
    return sent;
  }

  void GiveWorkBuffer() {
    doc.cbWorkBuf = kWorkBufferBytes;
    AllocateMemory(&doc.hWorkBuf, &doc.pWorkBuf, doc.cbWorkBuf, proc);
  }
};
