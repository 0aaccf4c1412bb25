// SYMBOL fields as the host receives them: at the field's end, one character in a symbol group
// with the character set, the font and the size that the instruction's switches give.
#include <gtest/gtest.h>

#include <string>

#include "structure/field_types.h"
#include "text_fixture.h"

namespace {

// The symbol groups of the document's text, from each begin tag to its end tag.
std::string SymbolGroups(const Doc& doc) {
  bool fInGroup = false;
  return Where(TextCalls(ReadThrough(doc).recorder),
               [&](const Event& e) {
                 const bool fTag = (e.call == "SOBeginTag" || e.call == "SOEndTag") && e.args[0] == TagSymbol;
                 if (fTag) fInGroup = e.call == "SOBeginTag";
                 return fTag || fInGroup;
               })
      .Render();
}

std::string SymbolOf(const char* instruction) {
  return SymbolGroups(Doc().field(FieldSymbol, instruction, "").paragraph());
}

constexpr char kEnd[] = "SOEndTag(0x20200008,0xFFFFFFFF)\n";

// The size switch states points; the host takes font sizes in half-points.
TEST(SymbolFields, TheSwitchesGiveTheCharactersFontSizeAndCharacterSet) {
  const struct {
    const char* instruction;
    std::string expected;
  } cases[] = {
      {" SYMBOL 61 \\f \"Symbol\" \\s 12 ",
       "SOBeginTag(0x20200008,0) [8,1]\nSOSetCharSet(0x30100)\nSOSetFontByName(4097) \"Symbol\"\n"
       "SOSetFontSize(24)\nSOPutChar \"=\"\n" +
           std::string(kEnd)},
      // A hexadecimal code; \u makes it a Unicode character.
      {" SYMBOL 0x41 \\u ",
       "SOBeginTag(0x20200008,0) [8,1]\nSOSetCharSet(0x14B00000)\nSOPutChar \"A\"\n" + std::string(kEnd)},
      // \h keeps the line height.
      {" SYMBOL 183 \\h ",
       "SOBeginTag(0x20200008,0) [8,3]\nSOSetCharSet(0x30100)\nSOPutChar \"\u00B7\"\n" + std::string(kEnd)},
      // A quoted name is taken whole, an unquoted one up to the next blank.
      {" SYMBOL 114 \\f \"Wingdings 3\" ",
       "SOBeginTag(0x20200008,0) [8,1]\nSOSetCharSet(0x30100)\nSOSetFontByName(4097) \"Wingdings 3\"\n"
       "SOPutChar \"r\"\n" +
           std::string(kEnd)},
      {" SYMBOL 114 \\f Wingdings \\s 9 ",
       "SOBeginTag(0x20200008,0) [8,1]\nSOSetCharSet(0x30100)\nSOSetFontByName(4097) \"Wingdings\"\n"
       "SOSetFontSize(18)\nSOPutChar \"r\"\n" +
           std::string(kEnd)},
      // A quoted name without its closing quote is no name.
      {" SYMBOL 114 \\f \"Wingdings",
       "SOBeginTag(0x20200008,0) [8,1]\nSOSetCharSet(0x30100)\nSOPutChar \"r\"\n" + std::string(kEnd)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.instruction);
    EXPECT_EQ(SymbolOf(c.instruction), c.expected);
  }
}

TEST(SymbolFields, AFieldWithAResultShowsItAndThenTheSymbol) {
  const Doc doc = Doc().field(FieldSymbol, " SYMBOL 65 ", "x").text("y").paragraph();
  EXPECT_EQ(
      TextRendered(doc, {"SOPutChar", "SOBeginTag", "SOEndTag"}),
      "SOPutChar \"x\"\nSOBeginTag(0x20200008,0) [8,1]\nSOPutChar \"A\"\n" + std::string(kEnd) + "SOPutChar \"y\"\n");
}

TEST(SymbolFields, AnInstructionWithoutANumberSendsCharacterZero) {
  EXPECT_EQ(SymbolOf(" SYMBOL \\f \"Symbol\""),
            "SOBeginTag(0x20200008,0) [8,1]\nSOSetCharSet(0x30100)\nSOSetFontByName(4097) \"Symbol\"\n"
            "SOPutChar \"\\u0000\"\n" +
                std::string(kEnd));
}

}  // namespace
