// The one-time work of an open document that read calls finish before any text: the list
// definitions, the stylesheet and the drawing support filter's conversion. Each may take several
// read calls, since the host may end a call at a checkpoint; the progress lives in the saved
// state, so that a restored state resumes the work too.
#pragma once

#include "w97filter/file_object.h"

struct W97Proc;

enum class OneTimeWork {
  Done,      // the text may be read in this call
  CallEnds,  // the read call ends with 0; the next one goes on
};

OneTimeWork FinishOneTimeWork(FileObject* file, W97Proc* proc);
