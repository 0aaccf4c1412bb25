// The hand-off of the drawing layer to the drawing support filter, which the host's support-filter
// service opens. The support filter works in the first part of the saved state and reads the
// hand-off record that follows it.
#pragma once

#include <cstdint>

#include "base/support_context.h"
#include "w97filter/file_object.h"

struct W97Proc;

// Opens the support filter for the document once, when it has a drawing layer, and starts it.
// Returns the instance block to go on with.
W97Proc* OpenSupportFilter(FileObject* file, W97Proc* proc);

// Calls one routine of the support filter and switches the filter context after it, restoring the
// call-back slots from the hand-off record. Returns the instance block to go on with.
W97Proc* CallSupportRoutine(FASupportSlot slot, int32_t* result, W97Proc* proc);

// Names the stream that the support filter reads through hSfStream2, as 16-bit units after which
// the name's buffer holds zeros; a null name leaves it without one.
void NameSupportStream(const char* name, W97SupportContext* ctx);

// Closes the support filter when it was opened.
void CloseSupportFilter(W97Proc* proc);
