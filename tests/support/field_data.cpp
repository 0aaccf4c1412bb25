// The field records of "Data", encoded with the builder's little-endian writers.
#include "support/field_data.h"

#include <array>

#include "support/doc_records.h"

namespace {

// Every record starts with its length and its header's length; the header is zero-filled.
constexpr uint16_t kHeaderBytes = 68;
// The 4-byte length and the 2-byte header size, which the zero fill of the header must leave out.
constexpr uint32_t kLcbAndHeaderSize = 6;

using ClassId = std::array<uint8_t, 16>;
constexpr ClassId kStdHlink = {0xD0, 0xC9, 0xEA, 0x79, 0xF9, 0xBA, 0xCE, 0x11,
                               0x8C, 0x82, 0x00, 0xAA, 0x00, 0x4B, 0xA9, 0x0B};
constexpr ClassId kOtherClass = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,
                                 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10};
constexpr ClassId kUrlMoniker = {0xE0, 0xC9, 0xEA, 0x79, 0xF9, 0xBA, 0xCE, 0x11,
                                 0x8C, 0x82, 0x00, 0xAA, 0x00, 0x4B, 0xA9, 0x0B};
constexpr ClassId kFileMoniker = {0x03, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                  0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
constexpr uint32_t kStreamVersion = 2;
constexpr uint16_t kFileMonikerEndServer = 0xFFFF;
constexpr uint16_t kFileMonikerVersion = 0xDEAD;
constexpr size_t kFileMonikerReservedBytes = 20;
constexpr uint16_t kUnicodePathKey = 3;

constexpr uint32_t kFormFieldVersion = 0xFFFFFFFF;
constexpr uint16_t kMaxLength = 0;
constexpr uint16_t kCheckBoxSize = 20;  // half-points
constexpr uint16_t kStringTableMark = 0xFFFF;

// The ids are stored in stream order already, so their bytes go out unchanged. Returning the
// builder lets callers go on chaining.
Bytes& ClassIdOf(Bytes& bytes, const ClassId& id) {
  for (const uint8_t byte : id) bytes.u8(byte);
  return bytes;
}

// A counted string of a form field: its count, its units and a zero unit.
Bytes& CountedString(Bytes& bytes, std::u16string_view text) {
  return bytes.u16(static_cast<uint32_t>(text.size())).units(text).u16(0);
}

// The record must begin with a 4-byte placeholder, which is overwritten here once the full size is
// known. The length counts itself and the header. A given lcb replaces only that word and leaves
// the bytes as they are, so a test can declare a length that differs from the real one.
std::vector<uint8_t> WithLength(Bytes& record, std::optional<uint32_t> lcb) {
  record.putU32(0, lcb.value_or(static_cast<uint32_t>(record.size())));
  return record.data();
}

}  // namespace

// The count includes the zero unit, unlike that of CountedString: "abc" gives 4, then 8 bytes of
// text.
std::vector<uint8_t> HyperlinkString(std::u16string_view text) {
  return Bytes().u32(static_cast<uint32_t>(text.size() + 1)).units(text).u16(0).data();
}

std::vector<uint8_t> UrlMoniker(std::u16string_view url, uint32_t trailingBytes) {
  Bytes bytes;
  // The length is in bytes and leaves out the class id and itself: a URL of 10 units with 24
  // trailing bytes gives 2 * 11 + 24 = 46.
  ClassIdOf(bytes, kUrlMoniker).u32(static_cast<uint32_t>(2 * (url.size() + 1) + trailingBytes)).units(url).u16(0);
  for (uint32_t i = 0; i < trailingBytes; ++i) bytes.u8(0xA0 + i % 16);
  return bytes.data();
}

std::vector<uint8_t> FileMoniker(int16_t cAnti, std::string_view path, std::u16string_view unicodePath) {
  Bytes bytes;
  ClassIdOf(bytes, kFileMoniker).u16(static_cast<uint16_t>(cAnti)).u32(static_cast<uint32_t>(path.size() + 1));
  for (const char c : path) bytes.u8(static_cast<uint8_t>(c));
  bytes.u8(0).u16(kFileMonikerEndServer).u16(kFileMonikerVersion).zeros(kFileMonikerReservedBytes);
  // A zero size ends the moniker when there is no Unicode path.
  if (unicodePath.empty()) return bytes.u32(0).data();
  const auto cbPath = static_cast<uint32_t>(2 * unicodePath.size());
  // The outer size also covers the inner size word (4 bytes) and the key (2), hence the 6: a path
  // of 5 units gives 16, then 10. No zero unit follows this path.
  return bytes.u32(cbPath + 6).u32(cbPath).u16(kUnicodePathKey).units(unicodePath).data();
}

std::vector<uint8_t> EncodeHyperlinkObject(const HyperlinkObject& object) {
  Bytes record;
  // The high word takes 2 more bytes of the header, so 60 zeros remain to reach 68.
  record.u32(0).u16(kHeaderBytes).u16(object.headerHighWord).zeros(kHeaderBytes - kLcbAndHeaderSize - 2);
  record.u8(0);  // the flags byte before the hyperlink data
  ClassIdOf(record, object.standardClass ? kStdHlink : kOtherClass).u32(kStreamVersion).u32(object.flags);
  // The parts are appended as given and not checked against the flags; the caller keeps the two in
  // step and in order.
  record.append(object.parts);
  return WithLength(record, object.lcb);
}

std::vector<uint8_t> EncodeFormFieldData(const FormFieldData& data) {
  Bytes record;
  record.u32(0).u16(kHeaderBytes).zeros(kHeaderBytes - kLcbAndHeaderSize);
  record.u32(kFormFieldVersion).u16(data.bits).u16(kMaxLength).u16(kCheckBoxSize);
  CountedString(record, data.name).u16(data.wDef);
  for (const std::u16string& text : data.texts) CountedString(record, text);
  // The string table is left out entirely when there are no entries. Its strings carry a count but
  // no zero unit, so CountedString does not fit them.
  if (!data.entries.empty()) {
    record.u16(kStringTableMark).u16(static_cast<uint32_t>(data.entries.size())).u16(data.cbExtra);
    for (const std::u16string& entry : data.entries) record.u16(static_cast<uint32_t>(entry.size())).units(entry);
  }
  return WithLength(record, data.lcb);
}

uint32_t DataStreamBytes::add(const std::vector<uint8_t>& record) {
  // The position is the size before the insert, with no padding between records: after a first
  // record of 80 bytes at 0, the next one starts at 80.
  const auto fc = static_cast<uint32_t>(bytes_.size());
  bytes_.insert(bytes_.end(), record.begin(), record.end());
  return fc;
}
