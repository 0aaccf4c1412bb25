// The one door to the host: a typed wrapper for each call-back the filter makes. Only these
// wrappers read a call-back slot, cast it to its signature and append the two host words.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

#include "base/damage_sites.h"
#include "base/proc.h"
#include "w97filter/callbacks.h"
#include "w97filter/records.h"

// The routine in every slot that the host has not registered; it does nothing and answers 0.
extern "C" uint32_t SODummy(void);

// The call-back slots follow a fixed order, because the whole block is copied into the support
// filter's hand-off record and read there: a run of ids per stretch of slots.
struct SlotRun {
  uint16_t firstId;
  uint16_t count;
};
inline constexpr std::array<SlotRun, 10> kSlotRuns = {{
    {1, 30},
    {113, 1},
    {109, 4},
    {31, 5},
    {104, 1},
    {36, 40},
    {114, 1},
    {76, 28},
    {105, 4},
    {115, 4},
}};

// The slot of a call-back id from 1 to SOCallbackCount.
constexpr int SlotOfCallback(int id) {
  int slot = 0;
  for (const SlotRun& run : kSlotRuns) {
    if (id >= run.firstId && id < run.firstId + run.count) return slot + (id - run.firstId);
    slot += run.count;
  }
  return -1;
}
static_assert(SlotOfCallback(104) == 40 && SlotOfCallback(113) == 30 && SlotOfCallback(118) == 117);

// Every id from 1 to SOCallbackCount has a slot of its own.
constexpr bool EachIdHasItsOwnSlot() {
  std::array<bool, SOCallbackCount> taken{};
  for (int id = 1; id <= SOCallbackCount; ++id) {
    const int slot = SlotOfCallback(id);
    if (slot < 0 || taken[static_cast<size_t>(slot)]) return false;
    taken[static_cast<size_t>(slot)] = true;
  }
  return true;
}
static_assert(EachIdHasItsOwnSlot());

// The list of the call-backs that the filter calls names each of them once.
#define SO_CALLED_ID(Name) SOId##Name,
inline constexpr SOCallbackId kCalledCallbacks[] = {SO_CALLED_CALLBACKS(SO_CALLED_ID)};
#undef SO_CALLED_ID
static_assert(std::size(kCalledCallbacks) == SOCalledCallbackCount);

// The host's routine in a call-back's slot, cast to its signature; null while the slot holds
// SODummy, which the filter never calls.
template <typename Fn>
inline Fn HostRoutine(const W97Proc* proc, int id) {
  const SORoutine routine = proc->SoRoutines[SlotOfCallback(id)];
  if (routine == reinterpret_cast<SORoutine>(&SODummy)) return nullptr;
  return reinterpret_cast<Fn>(routine);
}

template <typename Fn, typename... Args>
inline uint32_t CallHost(W97Proc* proc, int id, Args... args) {
  const Fn fn = HostRoutine<Fn>(proc, id);
  if (fn == nullptr) return 0;
  if constexpr (std::is_same_v<decltype(fn(args..., proc->SoUser1, proc->SoUser2)), void>) {
    fn(args..., proc->SoUser1, proc->SoUser2);
    return 0;
  } else {
    return fn(args..., proc->SoUser1, proc->SoUser2);
  }
}

inline void SOPutChar(uint32_t ch, W97Proc* p) { CallHost<SOPutCharFn>(p, SOIdPutChar, ch); }

// SOPutChar for a run of characters, with the slot and the host words read once, when the run
// begins. The host changes neither during a read; but the compiler cannot know what a call-back
// does, and would read both from the instance block again for every character.
struct SOCharRun {
  SOPutCharFn fn;  // null while the host has no SOPutChar
  SOUserWord user1;
  SOUserWord user2;
};
inline SOCharRun SOBeginCharRun(const W97Proc* p) {
  return {HostRoutine<SOPutCharFn>(p, SOIdPutChar), p->SoUser1, p->SoUser2};
}
inline void SOPutChar(uint32_t ch, const SOCharRun& run) {
  if (run.fn != nullptr) run.fn(ch, run.user1, run.user2);
}
inline void SOPutSpecialChar(uint32_t code, W97Proc* p) { CallHost<SOPutSpecialCharFn>(p, SOIdPutSpecialChar, code); }
inline void SOSetFontSize(uint32_t hps, W97Proc* p) { CallHost<SOSetFontSizeFn>(p, SOIdSetFontSize, hps); }
inline uint32_t SOPutBreak(uint32_t code, W97Proc* p) { return CallHost<SOPutBreakFn>(p, SOIdPutBreak, code, 0u); }
inline void SOStartSection(W97Proc* p) { CallHost<SOStartSectionFn>(p, SOIdStartSection, 0u, 0u, 0u); }
inline void SOReportError(uint32_t code, W97Proc* p) { CallHost<SOReportErrorFn>(p, SOIdReportError, code); }
// Every report of damaged data goes through here. The host receives the same call in every build;
// builds for tests and debugging (W97_DAMAGE_SITES) also keep the site, for a test to read.
inline void ReportDamage(DamageSite site, W97Proc* p) {
#ifdef W97_DAMAGE_SITES
  p->doc.lastDamageSite = site;
#else
  static_cast<void>(site);
#endif
  SOReportError(ErrorDamagedData, p);
}
inline void SOSetFontIndex(uint32_t index, W97Proc* p) { CallHost<SOSetFontIndexFn>(p, SOIdSetFontIndex, index); }
inline void SOSetFontByName(const char* name, W97Proc* p) {
  CallHost<SOSetFontByNameFn>(p, SOIdSetFontByName, FontByNameKind, name);
}
inline void SOBeginFontTable(W97Proc* p) { CallHost<SOBeginFontTableFn>(p, SOIdBeginFontTable); }
inline void SOEndFontTable(W97Proc* p) { CallHost<SOEndFontTableFn>(p, SOIdEndFontTable); }
inline void SOBeginTable(W97Proc* p) { CallHost<SOBeginTableFn>(p, SOIdBeginTable); }
inline void SOEndTable(W97Proc* p) { CallHost<SOEndTableFn>(p, SOIdEndTable); }
inline void SOPutTableRow(int32_t left, uint32_t height, uint32_t rule, uint32_t alignment, uint32_t cells,
                          W97Proc* p) {
  CallHost<SOPutTableRowFn>(p, SOIdPutTableRow, left, height, rule, 0u, alignment, cells);
}
inline void SOPutGraphic(const SOGraphicDesc* graphic, W97Proc* p) {
  CallHost<SOPutGraphicFn>(p, SOIdPutGraphic, graphic);
}
inline void SOBeginTag(uint32_t tag, uint32_t id, const void* descriptor, W97Proc* p) {
  CallHost<SOBeginTagFn>(p, SOIdBeginTag, tag, id, descriptor);
}
inline void SOEndTag(uint32_t tag, uint32_t id, W97Proc* p) { CallHost<SOEndTagFn>(p, SOIdEndTag, tag, id); }
inline void SORegisterString(const uint16_t* units, uint32_t charset, uint32_t count, uint32_t* id, W97Proc* p) {
  CallHost<SORegisterStringFn>(p, SOIdRegisterString, units, charset, count, id);
}
inline void SOUseFormat(int32_t formatId, W97Proc* p) { CallHost<SOUseFormatFn>(p, SOIdUseFormat, 2u, 0u, formatId); }
inline void SOPutValue(uint32_t type, const SOValue* value, W97Proc* p) {
  CallHost<SOPutValueFn>(p, SOIdPutValue, type, 0u, value);
}
inline void SODefineCounter(uint32_t kind, uint32_t level, const SOCounterDesc* counter, W97Proc* p) {
  CallHost<SODefineCounterFn>(p, SOIdDefineCounter, kind, level, counter);
}
inline void SOSetPageBorders(const SOPageBorders* borders, W97Proc* p) {
  CallHost<SOSetPageBordersFn>(p, SOIdSetPageBorders, 1u, borders);
}
inline void SOSetGutter(const SOGutterDesc* gutter, uint32_t sides, W97Proc* p) {
  CallHost<SOSetGutterFn>(p, SOIdSetGutter, gutter, sides);
}
inline void SOPutHdrFtrReference(uint32_t subdocId, uint32_t kind, W97Proc* p) {
  CallHost<SOPutHdrFtrReferenceFn>(p, SOIdPutHdrFtrReference, 0u, subdocId, kind);
}
inline void SOPutNoteReference(uint32_t kind, uint32_t noteId, W97Proc* p) {
  CallHost<SOPutNoteReferenceFn>(p, SOIdPutNoteReference, kind, noteId);
}
inline void SOPutHdrFtrFormat(uint32_t pageFlags, uint32_t kind, const SOHdrFtrDesc* format, W97Proc* p) {
  CallHost<SOPutHdrFtrFormatFn>(p, SOIdPutHdrFtrFormat, pageFlags, kind, format);
}
inline void SOSetNoteFormat(uint32_t which, const SONoteFormatDesc* format, W97Proc* p) {
  CallHost<SOSetNoteFormatFn>(p, SOIdSetNoteFormat, which, format, 0u);
}
inline void SOEndColumns(W97Proc* p) { CallHost<SOEndColumnsFn>(p, SOIdEndColumns); }
inline void SOCloseColumns(W97Proc* p) { CallHost<SOCloseColumnsFn>(p, SOIdCloseColumns); }
inline void SOBeginColumns(const SOColumnsDesc* columns, W97Proc* p) {
  CallHost<SOBeginColumnsFn>(p, SOIdBeginColumns, columns);
}
inline void SOPutColumn(const SOColumnDesc* column, W97Proc* p) { CallHost<SOPutColumnFn>(p, SOIdPutColumn, column); }
inline void SOEndColumnList(W97Proc* p) { CallHost<SOEndColumnListFn>(p, SOIdEndColumnList); }
inline void SOSetColumnLine(const SOColumnLineDesc* line, W97Proc* p) {
  CallHost<SOSetColumnLineFn>(p, SOIdSetColumnLine, line);
}
inline void SOSetParaBorders(const SOParaBorders* borders, W97Proc* p) {
  CallHost<SOSetParaBordersFn>(p, SOIdSetParaBorders, 1u, borders);
}
inline void SOSetShading(const SOShadingDesc* shading, W97Proc* p) {
  CallHost<SOSetShadingFn>(p, SOIdSetShading, 1u, shading);
}
inline void SOSetTextColor(uint32_t automatic, uint32_t color, W97Proc* p) {
  CallHost<SOSetTextColorFn>(p, SOIdSetTextColor, automatic, color);
}
inline void SOSetHighlight(uint32_t none, uint32_t color, W97Proc* p) {
  CallHost<SOSetHighlightFn>(p, SOIdSetHighlight, none, color);
}
inline void SOSetCharSet(uint32_t charset, W97Proc* p) { CallHost<SOSetCharSetFn>(p, SOIdSetCharSet, charset); }
inline void SOPutTabStop(const SOTabStopDesc* tab, uint32_t set, W97Proc* p) {
  CallHost<SOPutTabStopFn>(p, SOIdPutTabStop, tab, set);
}
inline void SOBeginDescription(uint32_t* id, W97Proc* p) {
  CallHost<SOBeginDescriptionFn>(p, SOIdBeginDescription, id);
}
inline void SOPutPredefinedString(uint32_t code, W97Proc* p) {
  CallHost<SOPutPredefinedStringFn>(p, SOIdPutPredefinedString, code);
}
inline void SOPutTableCell(const SOCellDesc* cell, W97Proc* p) {
  CallHost<SOPutTableCellFn>(p, SOIdPutTableCell, cell);
}
inline void SOSetAttribute(uint32_t kind, uint32_t a, uint32_t b, uint32_t c, W97Proc* p) {
  CallHost<SOSetAttributeFn>(p, SOIdSetAttribute, kind, a, b, c);
}
inline void SOPutFontEntry(uint32_t index, const uint16_t* name, uint32_t count, uint32_t charset, W97Proc* p) {
  CallHost<SOPutFontEntryFn>(p, SOIdPutFontEntry, index, FontEntryKind, name, count, charset);
}
inline void SOSetPropertyCharSet(uint32_t charset, W97Proc* p) {
  CallHost<SOSetPropertyCharSetFn>(p, SOIdSetPropertyCharSet, charset, 0u, 0u);
}
inline void SODefineFrame(uint32_t validity, uint32_t frameId, const SOFrameDesc* frame, W97Proc* p) {
  CallHost<SODefineFrameFn>(p, SOIdDefineFrame, validity, frameId, frame);
}

// Sends one document character, switching the character set for control characters, the C1
// range of code page 1252 and symbol-font characters, and back to CharsetUnicode after each.
void W97PutChar(uint16_t ch, W97Proc* proc);
