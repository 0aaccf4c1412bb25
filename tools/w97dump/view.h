// A view of the dump tool: what it makes of the call-backs of one document.
#pragma once

#include <cstdint>
#include <span>

#include "host/call_log.h"

class View {
 public:
  virtual ~View() = default;
  virtual void Take(const HostCall& call) = 0;
  // A run of SOPutChar units with no other call between them.
  virtual void TakeCharacters(std::span<const uint32_t> units) = 0;
  // The document has been read: whatever the view still holds goes out.
  virtual void Finish() = 0;
};
