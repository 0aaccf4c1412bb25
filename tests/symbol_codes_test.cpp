// The character code of a SYMBOL field written in hexadecimal: after a 0x prefix the digits and
// then the letters count on, so that 'a' (or 'A') is 10 and every later letter one more.
#include <gtest/gtest.h>

#include <string>

#include "structure/field_types.h"
#include "text_fixture.h"

namespace {

// The characters that the document's SYMBOL field sent.
std::u16string SymbolCharacter(const char* instruction) {
  return TextCalls(ReadThrough(Doc().field(FieldSymbol, instruction, "").paragraph()).recorder).Text();
}

TEST(SymbolCodes, HexadecimalLettersCountOnFromTen) {
  const struct {
    const char* instruction;
    std::u16string expected;
  } cases[] = {
      {" SYMBOL 0x4a \\u ", u"J"},  // 4 x 16 + 10
      {" SYMBOL 0x4A \\u ", u"J"},  // either case
      {" SYMBOL 0x4f \\u ", u"O"},
      {" SYMBOL 0x4g \\u ", u"P"},  // past 'f' the letters still count on: 4 x 16 + 16
      {" SYMBOL 0x3Z \\u ", std::u16string(1, char16_t{3 * 16 + 35})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.instruction);
    EXPECT_EQ(SymbolCharacter(c.instruction), c.expected);
  }
}

}  // namespace
