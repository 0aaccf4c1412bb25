// The hand-off of the drawing layer to the drawing support filter that the host's service opens.
#include <gtest/gtest.h>

#include "base/proc.h"
#include "objects/support_handoff.h"
#include "support/memory_file.h"
#include "support/raw_instance.h"

namespace {

TEST(SupportHandoff, TheSupportFilterGetsASecondHandleOfTheTextWhichCloseCloses) {
  RawInstance in;
  FileObject* file = NewMemoryFile({});
  // The child's name is what the test measures later: "WordDocument" has 12 characters, the value
  // expected in cchSfStreamName.
  AddMemoryChild(file, "WordDocument", std::vector<uint8_t>(16));
  in.doc().hDocFile = file;
  in.proc->supportState = SupportPresent;
  in.doc().fcDggInfo = 0x100;
  in.doc().lcbDggInfo = 0x40;

  EXPECT_EQ(OpenSupportFilter(file, in.proc), in.proc);
  EXPECT_EQ(in.proc->supportState, SupportOpened);
  EXPECT_EQ(in.doc().fSupportOpen, 1);
  EXPECT_NE(in.proc->supportCtx.hSfStream2, nullptr);
  EXPECT_EQ(in.proc->supportCtx.cchSfStreamName, 12u) << "WordDocument";
  EXPECT_EQ(in.proc->supportCtx.fcSfData, 0x100u) << "the drawing group is the support filter's data";
  // The second handle counts as one object open below the file. It must be back to 0 after the
  // close, before the file itself is freed.
  EXPECT_EQ(OpenCount(file), 1);

  CloseSupportFilter(in.proc);
  EXPECT_EQ(OpenCount(file), 0);
  EXPECT_EQ(in.doc().fSupportOpen, 0);
  FreeMemoryFile(file);
}

// The block is returned here just as after a successful open, so the return value cannot tell the
// two apart. The test therefore plants 7 in the context and expects it untouched; no file is
// needed, as nothing is to be opened.
TEST(SupportHandoff, ADocumentWithoutADrawingLayerNeverAsksTheService) {
  RawInstance in;
  in.proc->supportState = SupportNone;
  in.proc->supportCtx.idSfFilter = 7;  // would be overwritten by an open
  EXPECT_EQ(OpenSupportFilter(nullptr, in.proc), in.proc);
  EXPECT_EQ(in.proc->supportCtx.idSfFilter, 7);
}

}  // namespace
