// Reading limits: the nearest position of the text buffer at which something changes.
#pragma once

#include <cstdint>

struct W97Proc;

// The kinds of a limit, in the story's grfLimit.
enum LimitKind : uint16_t {
  LimitRun = 0x0001,
  LimitParagraph = 0x0002,
  LimitSection = 0x0004,
  LimitAnnotationRef = 0x0008,
  LimitEndnoteRef = 0x0010,
  LimitFootnoteRef = 0x0020,
  LimitDrawnObject = 0x0040,
  LimitBookmarkStart = 0x0080,
  LimitBookmarkEnd = 0x0100,
  LimitField = 0x0400,
};

// The buffer index of the nearest limit; its kinds are left in the current story's grfLimit.
uint16_t SetNextLimit(uint16_t withDocLevel, W97Proc* proc);
