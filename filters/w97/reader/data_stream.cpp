// The document's "Data" stream, kept open from its first use to the document's close.
#include "reader/data_stream.h"

#include "base/stream_names.h"

W97CharStream* DocumentDataStream(W97Proc* proc) {
  DocState& doc = proc->doc;
  if (doc.hDataStream != nullptr) return doc.hDataStream;
  FileObject* file = OpenChild(doc.hDocFile, OpenStream, kDataStream);
  if (file == nullptr) return nullptr;
  doc.hDataStream = VwBlockToChar(file);
  if (doc.hDataStream == nullptr) VwBlockClose(file);
  return doc.hDataStream;
}

void CloseDocumentDataStream(W97Proc* proc) {
  DocState& doc = proc->doc;
  if (doc.hDataStream == nullptr) return;
  VwBlockClose(VwCharToBlock(doc.hDataStream));
  doc.hDataStream = nullptr;
}
