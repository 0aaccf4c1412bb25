// The stylesheet (STSH) of the table stream: its header, the index of its style definitions
// (STDs, one per style index istd) and the window of at most kStshWindowBytes through which the
// definitions are read, so that a stylesheet of any size costs the same memory.
#pragma once

#include <cstdint>

#include "base/definition_records.h"

struct W97Proc;

inline constexpr uint32_t kStshWindowBytes = 10000;
// The header (STSHI) and each style's slot begin with a u16 that counts the bytes after it.
inline constexpr uint32_t kCbLengthWord = 2;

// Builds the index and the window, sends the stylesheet's root entry and then style 0. 0;
// VwOpenNotWord when the stylesheet lies beyond the table stream or counts 4095 styles or more;
// VwOpenOutOfMemory. After a failure cstd is 0: no style may be looked up in an index that was
// not built.
int32_t stsh_parser(W97Proc* proc);
// Moves the window so that it holds the definition whose length word lies at stylesheet offset
// ibStd, as far as the stylesheet and the window reach.
void LoadistdBuffer(uint32_t ibStd, W97Proc* proc);
// Releases the index and the window.
void FreeStylesheet(W97Proc* proc);

// The two words of an STD that the index keeps.
inline constexpr uint16_t kStiMask = 0x0FFF;
inline constexpr uint16_t kStyleReported = 0x8000;  // in wStiFlags: the style was sent
inline constexpr uint16_t kSgcMask = 0x000F;
inline constexpr uint16_t kIstdBaseShift = 4;
inline constexpr uint16_t kNoBaseStyle = 0x0FFF;  // istdBase of a style without base

// sgc, the kind of a style.
enum StyleGroup : uint16_t {
  SgcParagraph = 1,
  SgcCharacter = 2,
};

constexpr uint16_t StiOf(const W97StdIndex& entry) { return entry.wStiFlags & kStiMask; }
constexpr uint16_t SgcOf(const W97StdIndex& entry) { return entry.wSgcBase & kSgcMask; }
constexpr uint16_t BaseOf(const W97StdIndex& entry) { return entry.wSgcBase >> kIstdBaseShift; }
