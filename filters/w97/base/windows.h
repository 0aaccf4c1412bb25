// Windows of at most ten entries onto the position tables (PLCs) of the table stream: bookmarks,
// field characters, drawn-object anchors, notes, annotations, headers and text boxes. A PLC of n
// entries is u32 CP[n + 1] followed by n data items; no table is held in memory whole. Each array
// has one slot more than a window holds, for the CP that closes the last loaded entry. A string
// table (STTBF) is read through a cursor, one entry at a time.
#pragma once

#include <cstdint>

inline constexpr uint32_t kWindowEntries = 10;
inline constexpr uint32_t kWindowSlots = kWindowEntries + 1;

struct W97BkmkWindow {
  uint32_t iCur;  // current entry in the window
  uint32_t cEntries;
  uint32_t iBase;  // absolute index of window entry 0
  uint32_t rgCp[kWindowSlots];
  uint32_t fcPlc;
  uint32_t lcbPlc;
};

struct W97FldWindow {
  uint32_t iCur;
  uint32_t cEntries;
  uint32_t iBase;
  uint16_t rgFld[kWindowSlots];  // flt << 8 | the FLD's ch byte
  uint32_t rgCp[kWindowSlots];   // CP + 1 of each field character
  uint32_t fcPlc;
  uint32_t lcbPlc;
  // What the loader's skips have read of the table from its first entry: entries 0 to
  // iPassed - 1, whose largest CP + 1 is cpPassedMax (0 when none). A story whose window starts
  // over at entry 0 for each of its entries (the text boxes) then reads each CP once.
  uint32_t iPassed;
  uint32_t cpPassedMax;
};

struct W97SpaWindow {
  uint32_t iCur;
  uint32_t cEntries;
  uint32_t iBase;
  uint32_t rgCp[kWindowSlots];
  uint32_t rgSpid[kWindowSlots];
  int32_t rgXaLeft[kWindowSlots];
  int32_t rgXaRight[kWindowSlots];
  int32_t rgYaTop[kWindowSlots];
  int32_t rgYaBottom[kWindowSlots];
  uint32_t fcPlc;
  uint32_t lcbPlc;
  uint16_t rgGrf[kWindowSlots];
};

// Which reference arrays a note window loads.
enum SubdocRefs : uint16_t {
  RefNone = 0,       // headers and text boxes
  RefCps = 1,        // annotations
  RefCpsAndFrd = 3,  // footnotes and endnotes
};
inline constexpr uint16_t kRefFrd = 0x2;

// The reference tables of notes and annotations (PlcffndRef, PlcfendRef, PlcfandRef) hold n + 1
// CPs, then one item per reference: an FRD of 2 bytes for a note, an ATRD of 30 for an annotation.
inline constexpr uint32_t kCbFrd = 2;
inline constexpr uint32_t kCbAtrd = 30;

struct W97SubdocWindow {
  uint32_t iCur;
  uint32_t cEntries;
  uint32_t iBase;  // text-box windows only; note windows keep the absolute index in a counter
  uint16_t grfRef;
  uint16_t rgRefData[kWindowSlots];
  uint32_t rgRef[kWindowSlots];  // reference CPs, or the text boxes' shape ids
  uint32_t rgCp[kWindowSlots];   // text-box windows: start CP of each text box
  uint32_t rgLen[kWindowSlots];  // text length of each loaded entry
  uint32_t fcRef;
  uint32_t lcbRef;
  uint32_t fcTxt;
  uint32_t lcbTxt;
};

// A cursor over a string table of the table stream.
struct W97SttbfState {
  uint32_t fc;       // table-stream position of the next entry
  uint32_t lcb;      // the table's length
  uint32_t cData;    // entries not yet read
  uint16_t fExtend;  // 16-bit characters
  uint16_t cbSkip;   // bytes before each entry's text
  uint16_t cbExtra;  // extra bytes after each entry
};
