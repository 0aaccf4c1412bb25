// The document's "Data" stream (picture headers, hyperlink objects, form-field data). Opening a
// stream by name walks the compound file's directory, and a document may hold a hyperlink in
// every sentence, so the stream is opened at its first use and stays open until the document
// closes. It is shared: every reader positions it before it reads.
#pragma once

#include "base/char_stream.h"
#include "base/proc.h"

// The open "Data" stream; null when the document has none or memory is short, in which case the
// next use tries again.
W97CharStream* DocumentDataStream(W97Proc* proc);
// At the document's close.
void CloseDocumentDataStream(W97Proc* proc);

// The stream for the life of one object's reading.
class DataStream {
 public:
  explicit DataStream(W97Proc* proc) : stream_(DocumentDataStream(proc)) {}

  W97CharStream* stream() const { return stream_; }

 private:
  W97CharStream* stream_;
};
