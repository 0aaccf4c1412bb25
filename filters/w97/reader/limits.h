// Reading limits: the nearest position of the text buffer at which something changes.
#pragma once

#include <cstdint>

struct W97Proc;
struct W97SubdocWindow;

// The references that a reference table holds, by its size.
uint32_t ReferencesInTable(const W97SubdocWindow& window);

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

// The limits at which the reading enters a note or an annotation.
inline constexpr uint16_t kNoteReferenceLimits = LimitAnnotationRef | LimitEndnoteRef | LimitFootnoteRef;

// The buffer index of the nearest limit; its kinds are left in the current story's grfLimit.
uint16_t SetNextLimit(uint16_t withDocLevel, W97Proc* proc);
