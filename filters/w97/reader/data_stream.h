// The document's "Data" stream (hyperlink objects, form-field data), open as a character stream
// for the life of one object, so that every path out of the routine that reads it closes it.
#pragma once

#include "frame/char_stream.h"
#include "frame/proc.h"

class DataStream {
 public:
  explicit DataStream(W97Proc* proc)
      : file_(OpenChild(proc->doc.hDocFile, OpenStream, kName)), stream_(VwBlockToChar(file_)) {}
  ~DataStream() {
    VwCharToBlock(stream_);
    VwBlockClose(file_);
  }
  DataStream(const DataStream&) = delete;
  DataStream& operator=(const DataStream&) = delete;

  // Null when the document has no "Data" stream, or no memory for the stream's buffer.
  W97CharStream* stream() const { return stream_; }

 private:
  static constexpr char kName[] = "Data";
  FileObject* file_;
  W97CharStream* stream_;
};
