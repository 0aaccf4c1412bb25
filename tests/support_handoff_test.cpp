// The hand-off to the drawing support filter when the host's service has none for the document.
#include <gtest/gtest.h>

#include "frame/proc.h"
#include "structure/support_handoff.h"
#include "support/memory_file.h"
#include "support/raw_instance.h"

namespace {

TEST(SupportHandoff, WithoutASupportFilterTheDrawingLayerIsLeftAlone) {
  RawInstance in;
  FileObject* file = NewMemoryFile({});
  AddMemoryChild(file, "WordDocument", std::vector<uint8_t>(16));
  in.doc().hDocFile = file;
  in.proc->supportState = SupportPresent;
  in.doc().fcDggInfo = 0x100;
  in.doc().lcbDggInfo = 0x40;

  EXPECT_EQ(OpenSupportFilter(file, in.proc), in.proc);
  EXPECT_EQ(in.proc->supportState, SupportNone) << "drawings are then never converted";
  EXPECT_EQ(in.doc().fSupportOpen, 0);
  EXPECT_EQ(in.proc->supportCtx.hSfStream2, nullptr) << "no second handle is opened for a filter that is not there";
  EXPECT_EQ(OpenCount(file), 0);

  CloseSupportFilter(in.proc);  // nothing was opened, so nothing is closed
  EXPECT_EQ(OpenCount(file), 0);
  FreeMemoryFile(file);
}

TEST(SupportHandoff, ADocumentWithoutADrawingLayerNeverAsksTheService) {
  RawInstance in;
  in.proc->supportState = SupportNone;
  in.proc->supportCtx.idSfFilter = 7;  // would be overwritten by an open
  EXPECT_EQ(OpenSupportFilter(nullptr, in.proc), in.proc);
  EXPECT_EQ(in.proc->supportCtx.idSfFilter, 7);
}

}  // namespace
