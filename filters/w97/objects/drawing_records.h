// The records of the Office drawing layer: the drawing group in the table stream and the shape of
// an inline picture in "Data". Each record is an 8-byte header (version and instance, type, body
// length) and a body; a container's body is a sequence of records. A shape's properties are a
// property table (OPT) whose complex properties keep their data after the table.
#pragma once

#include <cstdint>

#include "base/stream_window.h"

enum DrawingRecordType : uint16_t {
  RecDggContainer = 0xF000,  // the drawing group: shared settings and the picture store
  RecBStoreContainer = 0xF001,
  RecDgContainer = 0xF002,  // one drawing: the main story's or the headers'
  RecSpgrContainer = 0xF003,
  RecSpContainer = 0xF004,  // one shape
  RecBse = 0xF007,          // a picture store entry, which holds or names a BLIP
  RecDg = 0xF008,
  RecSp = 0xF00A,
  RecOpt = 0xF00B,
  RecClientTextbox = 0xF00D,
  RecSecondaryOpt = 0xF121,
  RecTertiaryOpt = 0xF122,
  // BLIPs: the picture data of a picture store entry.
  RecBlipEmf = 0xF01A,
  RecBlipWmf = 0xF01B,
  RecBlipPict = 0xF01C,
  RecBlipJpeg = 0xF01D,
  RecBlipPng = 0xF01E,
  RecBlipDib = 0xF01F,
  RecBlipCmykJpeg = 0xF02A,
};

inline constexpr uint32_t kDrawingRecordHeaderBytes = 8;
// A picture store entry's body begins with a fixed part (the picture's kind, id, size and use
// count); a BLIP held in the entry follows it.
inline constexpr uint32_t kBseFixedBytes = 36;
// Lengths of the drawing layer are EMUs, of which a twip has this many.
inline constexpr uint32_t kEmusPerTwip = 635;

// A shape's properties may be spread over a primary, a secondary and a tertiary table, which
// together give them.
constexpr bool IsPropertyTable(uint16_t type) {
  return type == RecOpt || type == RecSecondaryOpt || type == RecTertiaryOpt;
}

struct DrawingRecord {
  uint16_t version;
  uint16_t instance;
  uint16_t type;
  StreamWindow body;  // cut to what the enclosing window holds
};

// The next record of in, its body taken from in; false when no whole header is left.
bool NextDrawingRecord(StreamWindow* in, DrawingRecord* record);

// The shape properties that the filter reads, by number (the id without its flag bits).
enum ShapePropertyId : uint16_t {
  PropTextFlow = 0x088,
  PropGeoTextUnicode = 0x0C0,  // WordArt text
  PropGeoTextRtf = 0x0C1,
  PropCropFromTop = 0x100,
  PropCropFromBottom = 0x101,
  PropCropFromLeft = 0x102,
  PropCropFromRight = 0x103,
  PropPib = 0x104,  // 1-based index of the picture store entry
  PropPibName = 0x105,
  PropFillType = 0x180,
  PropFillColor = 0x181,
  PropLineColor = 0x1C0,
  PropLineWidth = 0x1CB,
  PropLineBooleans = 0x1FF,
  PropDescription = 0x381,  // alternative text
  PropWrapDistLeft = 0x384,
  PropWrapDistTop = 0x385,
  PropWrapDistRight = 0x386,
  PropWrapDistBottom = 0x387,
};

// A colour property: 0x00BBGGRR, unless its flag byte says that it is an index into a palette, a
// colour scheme or the system's colours, which holds no colour of its own.
inline constexpr uint32_t kDrawingColorValue = 0x00FFFFFF;
inline constexpr uint32_t kDrawingColorIsIndex = 0x19000000;
constexpr bool IsDrawingColorValue(uint32_t stored) { return (stored & kDrawingColorIsIndex) == 0; }

struct ShapeProperty {
  uint16_t pid;       // ShapePropertyId
  bool fComplex;      // the value is the length of data, which follows the table
  uint32_t value;     // little-endian, as stored
  StreamWindow data;  // a complex property's data; empty otherwise
};

// Each property of a property table record, in order: the record's instance is the number of
// entries (6 bytes each), and the data of the complex properties follows the entries in their
// order. visit(const ShapeProperty&) returns false to stop.
template <typename Visit>
void ForEachShapeProperty(const DrawingRecord& table, Visit visit);

// ---- Implementation ----

inline constexpr uint32_t kShapePropertyBytes = 6;
inline constexpr uint16_t kShapePropertyNumber = 0x3FFF;
inline constexpr uint16_t kShapePropertyComplex = 0x8000;

template <typename Visit>
void ForEachShapeProperty(const DrawingRecord& table, Visit visit) {
  StreamWindow body = table.body;
  StreamWindow entries = body.take(uint32_t{table.instance} * kShapePropertyBytes);
  StreamWindow complexData = body;
  while (entries.remaining() >= kShapePropertyBytes) {
    const uint16_t id = entries.u16();
    const uint32_t value = entries.u32();
    const bool fComplex = (id & kShapePropertyComplex) != 0;
    const ShapeProperty property{.pid = static_cast<uint16_t>(id & kShapePropertyNumber),
                                 .fComplex = fComplex,
                                 .value = value,
                                 .data = fComplex ? complexData.take(value) : StreamWindow{}};
    if (!visit(property)) return;
  }
}
