// The events view: every call-back as one line of JSON, in the order the filter made them, such
// as {"call":"SOSetAttribute","args":[28,0,1,0]}. Numbers are unsigned 32-bit; a descriptor's
// words go into "record", a string into "text", an id the host wrote back into "id". Consecutive
// SOPutChar calls are one line, {"call":"SOPutChar","text":"..."}, decoded under the set in force.
#pragma once

#include <cstdio>
#include <span>
#include <string>

#include "charsets.h"
#include "view.h"

class EventView final : public View {
 public:
  explicit EventView(FILE* out) : out_(out) {}
  void Take(const HostCall& call) override;
  void TakeCharacters(std::span<const uint32_t> units) override;
  void Finish() override;

 private:
  void EndCharacterRun();
  void Print(const HostCall& call);
  void WriteLine();

  FILE* out_;
  CharsetInForce charsets_;
  Decoder decoder_;
  std::u32string run_;  // the characters of the SOPutChar calls not yet printed
  bool inRun_ = false;
  std::string line_;
};
