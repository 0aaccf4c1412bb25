// The records that "Data" holds for fields, encoded from plain values for tests: the hyperlink
// object of a HYPERLINK field and the form-field data (FFData) of a check box or a drop-down.
// Each record is laid out as Word writes it: its length, a header of 68 bytes, then its data. A
// field's data character (Doc::fieldData) gives the record's position in "Data".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The flags of a hyperlink object (its low byte).
enum HyperlinkFlag : uint32_t {
  HasMoniker = 0x01,
  IsAbsolute = 0x02,
  SiteGaveDisplayName = 0x04,
  HasLocation = 0x08,
  HasDisplayName = 0x10,
  MonikerSavedAsString = 0x100,
};

// The parts that follow a hyperlink object's flags, in the order that the flags name them: a
// display name, the moniker, the location.
std::vector<uint8_t> HyperlinkString(std::u16string_view text);  // count with the zero, units, zero
// A URL moniker: its class, its byte length, the URL with its zero unit, then trailing bytes that
// the length covers too (some writers add a serial GUID, a version and flags, 24 bytes).
std::vector<uint8_t> UrlMoniker(std::u16string_view url, uint32_t trailingBytes = 0);
// A file moniker: its class, the count of parent steps, the 8-bit path with its zero byte, the
// marker and reserved words, and the Unicode part when the path is given in Unicode as well.
std::vector<uint8_t> FileMoniker(int16_t cAnti, std::string_view path, std::u16string_view unicodePath = {});

struct HyperlinkObject {
  uint32_t flags = HasMoniker | IsAbsolute;
  std::vector<uint8_t> parts = {};
  // The word after the header's length, which some writers set to 8.
  uint16_t headerHighWord = 0;
  // The record's length word; none: the record's own length.
  std::optional<uint32_t> lcb = std::nullopt;
  bool standardClass = true;  // false: another class id in place of the standard hyperlink's
};
std::vector<uint8_t> EncodeHyperlinkObject(const HyperlinkObject& object);

// The kinds of form field in the FFData's flags word (bits 0-1), beside the result (bits 2-6).
enum FormFieldKind : uint16_t { FormText = 0, FormCheckBox = 1, FormDropDown = 2 };
constexpr uint16_t FormFieldBits(FormFieldKind kind, uint16_t result, uint16_t otherFlags = 0) {
  return static_cast<uint16_t>(kind | result << 2 | otherFlags);
}

struct FormFieldData {
  uint16_t bits = FormFieldBits(FormCheckBox, 0);
  std::u16string name = u"Check1";
  uint16_t wDef = 0;  // a check box's default state, a drop-down's default entry
  // The format, help and status texts and the two macros, each as a counted string.
  std::vector<std::u16string> texts = std::vector<std::u16string>(5);
  // A drop-down's entries, with the extra bytes of its string table.
  std::vector<std::u16string> entries = {};
  uint16_t cbExtra = 0;
  std::optional<uint32_t> lcb = std::nullopt;  // none: the record's own length
};
std::vector<uint8_t> EncodeFormFieldData(const FormFieldData& data);

// "Data" made of records one after another; add gives each record's position.
class DataStreamBytes {
 public:
  uint32_t add(const std::vector<uint8_t>& record);
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};
