// The field machinery: field characters, the field-type stack, the collection of a field's
// instruction and the tagged runs that a field's result is delivered in.
#pragma once

#include <cstdint>

struct ReadCall;
struct W97Proc;
struct W97Story;

// The field characters of a special-character run.
enum FieldChar : uint16_t {
  FieldBeginChar = 0x13,
  FieldSeparatorChar = 0x14,
  FieldEndChar = 0x15,
};

// One field character of the current story.
void FieldBegin(ReadCall* call, W97Proc* proc);
void FieldSeparator(ReadCall* call, W97Proc* proc);
void FieldEnd(ReadCall* call, W97Proc* proc);

// A run of a damaged character page holds the style's formatting, without the special-character
// mark that Word gives every field character. Whether the next character is a field character of
// such a run that the field machinery takes all the same: a separator or an end, and a begin that
// the field table lists. So a field begun before the damage ends where it does, rather than take
// the text after it for its instruction. A begin that the table does not list is passed as text:
// nothing says that it starts a field, and one that did not would take the text after it.
bool FieldCharOfDamagedRunNext(const ReadCall* call, const W97Proc* proc);

// The characters of a field instruction before the limit, collected rather than sent, until the
// stretch ends or the instruction's collection does.
void CollectInstructionChars(ReadCall* call, W97Proc* proc);

// The field type that keywords at the start of an instruction give it (FieldTocEntry,
// FieldIndexEntry, FieldHyperlink), or FieldNone.
uint32_t StringMatcher(const uint16_t* text, W97Proc* proc);

// The fields open in every story, as the field-type stack holds them.
uint32_t OpenFieldCount(const W97Proc* proc);

// Ends the tagged run of a date or time result when one is open.
void CloseDateResult(ReadCall* call, W97Proc* proc);

// Ends the story's open reference and hyperlink runs and every field opened after the first
// cFieldsKept, with the table-of-contents, index and date runs they hold: a text or an entry that
// ends inside fields leaves the host none of their runs open, and its fields do not go on in the
// text that follows. The instruction collected last is dropped with them, so that the next entry
// of the story's level finds the collector that they share empty.
void CloseOpenFieldRuns(ReadCall* call, W97Story* story, uint32_t cFieldsKept, W97Proc* proc);

// No field is open: a stop may be taken here.
bool FieldStackEmpty(const W97Proc* proc);

// The location id of the current position: its CP with the story's kind word. While characters
// before a limit are delivered the position is the limit's; for a field character, just after it.
uint32_t CurrentLocationId(const W97Proc* proc);
