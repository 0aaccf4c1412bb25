// Builds the records of the Office drawing layer for tests, as Word writes them: record headers,
// containers, shapes with their property tables, picture store entries with their BLIPs, the
// drawing group of the table stream, and the picture header (PIC) that an inline picture has in
// "Data". Every value is little-endian, as in the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using RecordBytes = std::vector<uint8_t>;

// Record types and the version of containers.
enum : uint16_t {
  kDggContainer = 0xF000,
  kBStoreContainer = 0xF001,
  kDgContainer = 0xF002,
  kSpgrContainer = 0xF003,
  kSpContainer = 0xF004,
  kBse = 0xF007,
  kDg = 0xF008,
  kSp = 0xF00A,
  kOpt = 0xF00B,
  kClientTextbox = 0xF00D,
  kTertiaryOpt = 0xF122,
  kBlipEmf = 0xF01A,
  kBlipWmf = 0xF01B,
  kBlipPict = 0xF01C,
  kBlipJpeg = 0xF01D,
  kBlipPng = 0xF01E,
  kBlipDib = 0xF01F,
  kBlipCmykJpeg = 0xF02A,
  kContainer = 0xF,
};

// The instance that marks a BLIP's kind when it has one id; with a second id it is this + 1.
enum : uint16_t {
  kEmfInstance = 0x3D4,
  kWmfInstance = 0x216,
  kPictInstance = 0x542,
  kJpegInstance = 0x46A,
  kPngInstance = 0x6E0,
  kDibInstance = 0x7A8,
  kCmykJpegInstance = 0x6E2,
};

RecordBytes Join(std::initializer_list<RecordBytes> parts);
RecordBytes Le32(uint32_t value);
// Text as UTF-16LE with its terminating zero unit, as complex string properties hold it.
RecordBytes Utf16z(const std::u16string& text);

RecordBytes Record(uint16_t type, uint16_t instance, uint16_t version, const RecordBytes& body);
RecordBytes Container(uint16_t type, std::initializer_list<RecordBytes> children);

// One property: a simple value, or complex data (its id gets the complex bit, its value the
// data's length).
struct ShapeProp {
  uint16_t id;
  uint32_t value = 0;
  RecordBytes complex = {};
  bool isComplex = false;
};
ShapeProp Prop(uint16_t id, uint32_t value);
ShapeProp ComplexProp(uint16_t id, RecordBytes data);

// A property table: the entries, then the complex data in entry order; the instance is the count.
RecordBytes Opt(const std::vector<ShapeProp>& props, uint16_t type = kOpt);
RecordBytes Sp(uint32_t spid);
RecordBytes Shape(uint32_t spid, const std::vector<ShapeProp>& props = {});
RecordBytes Dg(int32_t csp);

// A BLIP of a bitmap kind: its id (or two), the tag byte, then the data.
RecordBytes BitmapBlip(uint16_t type, uint16_t instance, const RecordBytes& data);
// A metafile BLIP: its id (or two), its header (size shown in EMUs, data length, compression)
// and the data.
RecordBytes MetafileBlip(uint16_t type, uint16_t instance, int32_t cxEmus, int32_t cyEmus, uint8_t compression,
                         const RecordBytes& data);
// A picture store entry: its 36-byte fixed part, then the BLIP.
RecordBytes Bse(const RecordBytes& blip);

// The drawing group of the table stream: the drawing group container (with a picture store of
// the entries given), then each drawing after its label byte.
RecordBytes DrawingGroup(const std::vector<RecordBytes>& pictureStore, const std::vector<RecordBytes>& drawings);

// A Word 97 picture header (68 bytes); lcb counts it and the data after it.
struct PicFields {
  uint32_t lcb = 0;
  uint16_t cbHeader = 68;
  uint16_t mm = 100;
  uint16_t dxaGoal = 1440;
  uint16_t dyaGoal = 1440;
  uint16_t mx = 1000;
  uint16_t my = 1000;
  int16_t dxaCropLeft = 0;
  int16_t dyaCropTop = 0;
  int16_t dxaCropRight = 0;
  int16_t dyaCropBottom = 0;
  uint32_t brcTop = 0;
};
RecordBytes PicHeader(const PicFields& fields);
// A picture entry of "Data": the header, then data, with lcb counting both.
RecordBytes PictureEntry(PicFields fields, const RecordBytes& data);
