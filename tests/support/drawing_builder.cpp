// The drawing-layer records of the tests.
#include "support/drawing_builder.h"

#include "support/doc_records.h"

namespace {

constexpr uint32_t kBlipIdBytes = 16;
// Counts the entry's body only; the 8-byte record header that Record writes comes on top.
constexpr uint32_t kBseFixedBytes = 36;
constexpr uint16_t kSpVersion = 2;
constexpr uint16_t kOptVersion = 3;
constexpr uint16_t kBseVersion = 2;
// A shape that has a parent, is a child and has an anchor, as Word writes its shapes.
constexpr uint32_t kSpFlags = 0xA00;
constexpr uint16_t kComplexBit = 0x8000;
constexpr uint8_t kMainDrawingLabel = 0;

}  // namespace

RecordBytes Join(std::initializer_list<RecordBytes> parts) {
  RecordBytes joined;
  for (const RecordBytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

RecordBytes Le32(uint32_t value) { return Bytes().u32(value).data(); }

RecordBytes Utf16z(const std::u16string& text) { return Bytes().units(text).u16(0).data(); }

// The first word packs the version into its low 4 bits and the instance above it, so a version
// must stay below 16 and an instance below 4096: instance 0x6E0 with version 0 gives 0x6E00. The
// length counts the body alone, without these 8 header bytes.
RecordBytes Record(uint16_t type, uint16_t instance, uint16_t version, const RecordBytes& body) {
  return Bytes()
      .u16(static_cast<uint32_t>(instance << 4 | version))
      .u16(type)
      .u32(static_cast<uint32_t>(body.size()))
      .append(body)
      .data();
}

RecordBytes Container(uint16_t type, std::initializer_list<RecordBytes> children) {
  return Record(type, 0, kContainer, Join(children));
}

ShapeProp Prop(uint16_t id, uint32_t value) { return ShapeProp{.id = id, .value = value}; }

// The length is taken before data is moved from. Id 0x0104 with 10 bytes becomes id 0x8104 with
// value 10.
ShapeProp ComplexProp(uint16_t id, RecordBytes data) {
  const auto length = static_cast<uint32_t>(data.size());
  return ShapeProp{
      .id = static_cast<uint16_t>(id | kComplexBit), .value = length, .complex = std::move(data), .isComplex = true};
}

RecordBytes Opt(const std::vector<ShapeProp>& props, uint16_t type) {
  Bytes body;
  for (const ShapeProp& prop : props) body.u16(prop.id).u32(prop.value);
  // Complex data needs a second pass because the 6-byte entries must stand together first. A
  // simple property and a complex one of 10 bytes make a body of 2 * 6 + 10 = 22 bytes. Simple
  // properties hold empty data and add nothing here.
  for (const ShapeProp& prop : props) body.append(prop.complex);
  return Record(type, static_cast<uint16_t>(props.size()), kOptVersion, body.data());
}

RecordBytes Sp(uint32_t spid) { return Record(kSp, 0, kSpVersion, Bytes().u32(spid).u32(kSpFlags).data()); }

RecordBytes Shape(uint32_t spid, const std::vector<ShapeProp>& props) {
  return Container(kSpContainer, {Sp(spid), Opt(props)});
}

RecordBytes Dg(int32_t csp) { return Record(kDg, 1, 0, Bytes().u32(static_cast<uint32_t>(csp)).u32(0).data()); }

RecordBytes BitmapBlip(uint16_t type, uint16_t instance, const RecordBytes& data) {
  // An odd instance means two ids: 0x6E0 puts 16 id bytes before the tag, 0x6E1 puts 32.
  const bool secondId = (instance & 1) != 0;
  return Record(type, instance, 0,
                Bytes().zeros(secondId ? 2 * kBlipIdBytes : kBlipIdBytes).u8(0xFF).append(data).data());
}

RecordBytes MetafileBlip(uint16_t type, uint16_t instance, int32_t cxEmus, int32_t cyEmus, uint8_t compression,
                         const RecordBytes& data) {
  const bool secondId = (instance & 1) != 0;
  // After the ids come 34 header bytes (4 + 16 + 8 + 4 + 1 + 1), so 100 bytes of data behind one
  // id make a body of 150.
  Bytes body;
  body.zeros(secondId ? 2 * kBlipIdBytes : kBlipIdBytes);
  body.u32(static_cast<uint32_t>(data.size())).zeros(16);  // the uncompressed size and the bounds
  body.u32(static_cast<uint32_t>(cxEmus)).u32(static_cast<uint32_t>(cyEmus));
  body.u32(static_cast<uint32_t>(data.size())).u8(compression).u8(0xFE);
  return Record(type, instance, 0, body.append(data).data());
}

// The BLIP lies inside the entry's record, so the record's length is 36 plus the whole BLIP, its
// own header included.
RecordBytes Bse(const RecordBytes& blip) {
  return Record(kBse, 0, kBseVersion, Bytes().zeros(kBseFixedBytes).append(blip).data());
}

RecordBytes DrawingGroup(const std::vector<RecordBytes>& pictureStore, const std::vector<RecordBytes>& drawings) {
  // Join takes an initializer list, which cannot be made from a vector of run-time length, so the
  // entries are joined by hand.
  RecordBytes store;
  for (const RecordBytes& entry : pictureStore) store.insert(store.end(), entry.begin(), entry.end());
  RecordBytes group = Container(
      kDggContainer, {Record(kBStoreContainer, static_cast<uint16_t>(pictureStore.size()), kContainer, store)});
  // Drawings follow the finished container and are not counted in its length.
  for (const RecordBytes& drawing : drawings) {
    group.push_back(kMainDrawingLabel);
    group.insert(group.end(), drawing.begin(), drawing.end());
  }
  return group;
}

RecordBytes PicHeader(const PicFields& fields) {
  Bytes pic;
  // The fields add up to 68 bytes whatever cbHeader says: 28 on this line, 16 for sizes and crops,
  // 24 from the borders on.
  pic.u32(fields.lcb).u16(fields.cbHeader).u16(fields.mm).zeros(20);
  pic.u16(fields.dxaGoal).u16(fields.dyaGoal).u16(fields.mx).u16(fields.my);
  pic.u16(static_cast<uint16_t>(fields.dxaCropLeft)).u16(static_cast<uint16_t>(fields.dyaCropTop));
  pic.u16(static_cast<uint16_t>(fields.dxaCropRight)).u16(static_cast<uint16_t>(fields.dyaCropBottom));
  pic.u16(0).u32(fields.brcTop).zeros(12).u16(0).u16(0).u16(0);
  return pic.data();
}

RecordBytes PictureEntry(PicFields fields, const RecordBytes& data) {
  // Any lcb from the caller is replaced, in the by-value copy only: a 68-byte header with 100
  // bytes of data gives 168.
  fields.lcb = fields.cbHeader + static_cast<uint32_t>(data.size());
  return Join({PicHeader(fields), data});
}
