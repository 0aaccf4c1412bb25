// The per-call reading state: taking the next character of the current story's text buffer.
#include "reader/read_call.h"

#include "frame/proc.h"
#include "structure/story.h"

namespace {

constexpr uint32_t kBytesPerWideChar = 2;

uint32_t BytesPerChar(const W97Story& story) { return story.fUnicode ? kBytesPerWideChar : 1; }

}  // namespace

bool CharLeft(const ReadCall* call, const W97Proc* proc) {
  if (call->cchLeft <= 0) return false;
  const W97Story& story = *proc->doc.pCurStory;
  const uint8_t* end = story.rgchText + sizeof story.rgchText;
  return call->pText >= story.rgchText && call->pText + BytesPerChar(story) <= end;
}

uint16_t TakeChar(ReadCall* call, W97Proc* proc) {
  // A limit can only lie inside the buffer; should one not, the stretch ends at the buffer's end.
  if (!CharLeft(call, proc)) {
    call->cchLeft = 0;
    return 0;
  }
  const uint8_t* at = call->pText;
  --call->cchLeft;
  if (!proc->doc.pCurStory->fUnicode) {
    call->pText += 1;
    return at[0];
  }
  call->pText += kBytesPerWideChar;
  return static_cast<uint16_t>(at[0] | at[1] << 8);
}
