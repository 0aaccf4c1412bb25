// Check-box and drop-down form fields as the host receives them: the field's data character
// gives its form-field data in "Data", from which a check box shows a ballot box, crossed or
// empty, and a drop-down the text of its selected entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "structure/field_types.h"
#include "support/field_data.h"
#include "text_fixture.h"

namespace {

constexpr uint16_t kProtected = 0x200;  // a flag of the FFData's flags word beside the result
constexpr uint16_t kResultDefault = 25;

// A form field whose data character names the record at the start of "Data".
Doc FormField(uint8_t flt, const char* keyword, const std::vector<uint8_t>& record) {
  return Doc()
      .text("[")
      .fieldBegin(flt)
      .text(keyword)
      .fieldData(0)
      .fieldSeparator()
      .fieldEnd()
      .text("]")
      .paragraph()
      .stream("Data", record);
}

std::string Shown(const Doc& doc) {
  return TextRendered(doc, {"SOPutChar", "SOBeginTag", "SOEndTag", "SOSetFontByName", "SOSetCharSet"});
}

std::string CheckBoxShown(const std::vector<uint8_t>& record) {
  return Shown(FormField(FieldFormCheckBox, " FORMCHECKBOX ", record));
}

std::string CheckBox(const char* glyph) {
  return std::string(
             "SOPutChar \"[\"\nSOBeginTag(0x20200008,0) [8,3]\nSOSetFontByName(4097) \"Lucida Sans Unicode\"\n") +
         "SOPutChar \"" + glyph + "\"\nSOEndTag(0x20200008,0xFFFFFFFF)\nSOPutChar \"]\"\n";
}

TEST(FormFields, ACheckBoxShowsItsStateAsABallotBox) {
  const std::string checked = CheckBox("\u2612");
  const std::string empty = CheckBox("\u2610");
  const struct {
    const char* what;
    FormFieldData data;
    const std::string& expected;
  } cases[] = {
      {"on", {.bits = FormFieldBits(FormCheckBox, 1)}, checked},
      {"off", {.bits = FormFieldBits(FormCheckBox, 0)}, empty},
      {"on, and protected", {.bits = FormFieldBits(FormCheckBox, 1, kProtected)}, checked},
      {"as its default, which is on", {.bits = FormFieldBits(FormCheckBox, kResultDefault), .wDef = 1}, checked},
      {"as its default, which is off", {.bits = FormFieldBits(FormCheckBox, kResultDefault), .wDef = 0}, empty},
      {"as its default, with an unnamed box",
       {.bits = FormFieldBits(FormCheckBox, kResultDefault), .name = u"", .wDef = 1},
       checked},
      {"a record too short to hold the header", {.bits = FormFieldBits(FormCheckBox, 1), .lcb = 89}, empty},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CheckBoxShown(EncodeFormFieldData(c.data)), c.expected);
  }
  // Another header size: the record is not form-field data.
  std::vector<uint8_t> record = EncodeFormFieldData({.bits = FormFieldBits(FormCheckBox, 1)});
  record[4] = 60;
  EXPECT_EQ(CheckBoxShown(record), empty);
}

TEST(FormFields, ACheckBoxWhoseDefaultLiesBeyondItsRecordIsEmpty) {
  // The record claims more than "Data" holds, and its name's count runs past both.
  FormFieldData data{.bits = FormFieldBits(FormCheckBox, kResultDefault), .name = u"Check1", .wDef = 1};
  std::vector<uint8_t> record = EncodeFormFieldData(data);
  record.resize(90);
  record[0] = 200;
  record[78] = 0xF0;  // the name's count
  EXPECT_EQ(CheckBoxShown(record), CheckBox("\u2610"));
}

std::string DropDownShown(const FormFieldData& data) {
  return Shown(FormField(FieldFormDropDown, " FORMDROPDOWN ", EncodeFormFieldData(data)));
}

TEST(FormFields, ADropDownShowsItsSelectedEntry) {
  const std::vector<std::u16string> three = {u"red", u"green", u"blue"};
  const std::vector<std::u16string> long51 = {u"one", std::u16string(51, u'x'), u"three"};
  const struct {
    const char* what;
    FormFieldData data;
    const char* shown;
  } cases[] = {
      {"the third entry", {.bits = FormFieldBits(FormDropDown, 2), .entries = three}, "blue"},
      {"the default, the first entry", {.bits = FormFieldBits(FormDropDown, kResultDefault), .entries = three}, "red"},
      {"with help and status texts before the list",
       {.bits = FormFieldBits(FormDropDown, 1), .texts = {u"", u"Pick one", u"Colour", u"", u""}, .entries = three},
       "green"},
      {"an entry before one of 51 units", {.bits = FormFieldBits(FormDropDown, 0), .entries = long51}, "one"},
      {"an entry after one of 51 units", {.bits = FormFieldBits(FormDropDown, 2), .entries = long51}, ""},
      {"a selection beyond the list", {.bits = FormFieldBits(FormDropDown, 5), .entries = three}, ""},
      {"26 entries", {.bits = FormFieldBits(FormDropDown, 0), .entries = std::vector<std::u16string>(26, u"e")}, ""},
      {"a name of 21 units",
       {.bits = FormFieldBits(FormDropDown, 0), .name = std::u16string(21, u'n'), .entries = three},
       ""},
      {"entries with extra data", {.bits = FormFieldBits(FormDropDown, 0), .entries = three, .cbExtra = 2}, ""},
      {"a record too short to hold the header",
       {.bits = FormFieldBits(FormDropDown, 0), .entries = three, .lcb = 89},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DropDownShown(c.data), "SOPutChar \"[" + std::string(c.shown) + "]\"\n");
  }
}

TEST(FormFields, ADropDownWhoseListRunsPastItsRecordShowsWhatTheRecordHolds) {
  // The record ends inside the selected entry: its units up to there are shown.
  FormFieldData data{.bits = FormFieldBits(FormDropDown, 0), .entries = {u"abcdef"}};
  std::vector<uint8_t> record = EncodeFormFieldData(data);
  record.resize(record.size() - 6);
  EXPECT_EQ(DropDownShown(data), "SOPutChar \"[abcdef]\"\n");
  EXPECT_EQ(Shown(FormField(FieldFormDropDown, " FORMDROPDOWN ", record)), "SOPutChar \"[abc]\"\n");
}

TEST(FormFields, OtherFieldsAndADocumentWithoutDataShowNoFormResult) {
  const std::vector<uint8_t> record = EncodeFormFieldData({.bits = FormFieldBits(FormCheckBox, 1)});
  EXPECT_EQ(Shown(FormField(FieldFormText, " FORMTEXT ", record)), "SOPutChar \"[]\"\n");
  const Doc noData = Doc().fieldBegin(FieldFormCheckBox).text(" FORMCHECKBOX ").fieldData(0).fieldEnd().paragraph();
  EXPECT_EQ(Shown(noData), "");
}

}  // namespace
