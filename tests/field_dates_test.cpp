// Date and time pictures as the host receives them: after a DATE or TIME field's result, its
// picture as a run of date-format tokens and literal separators, under the result's location id.
#include <gtest/gtest.h>

#include <string>

#include "structure/field_types.h"
#include "text_fixture.h"

namespace {

// The picture run of the document's first date field, from its begin tag to its end tag; the
// tokens and characters inside it as "289 . 291" (a character in quotes when it is a blank).
struct PictureRun {
  std::string begin;
  std::string elements;
  std::string end;
};

PictureRun PictureOf(const Doc& doc) {
  PictureRun run;
  bool fInRun = false;
  for (const Event& e : TextCalls(ReadThrough(doc).recorder).events) {
    const bool fTag = (e.call == "SOBeginTag" || e.call == "SOEndTag") && e.args[0] == TagDatePicture;
    if (fTag && e.call == "SOBeginTag") {
      run.begin = Recorder{.events = {e}}.Render();
      fInRun = true;
    } else if (fTag) {
      run.end = Recorder{.events = {e}}.Render();
      return run;
    } else if (fInRun && e.call == "SOPutSpecialChar") {
      run.elements += (run.elements.empty() ? "" : " ") + std::to_string(e.args[0]);
    } else if (fInRun && e.call == "SOPutChar") {
      for (const char16_t ch : e.text) {
        run.elements +=
            (run.elements.empty() ? "" : " ") + (ch == u' ' ? std::string("' '") : std::string(1, char(ch)));
      }
    }
  }
  return run;
}

std::string TokensOf(const char* instruction) {
  return PictureOf(Doc().field(FieldDate, instruction, "today").paragraph()).elements;
}

TEST(DatePictures, EachPartOfThePictureBecomesItsToken) {
  const struct {
    const char* instruction;
    const char* tokens;
  } cases[] = {
      {" DATE \\@ \"dd.MM.yyyy\" ", "289 . 291 . 295"},
      {" DATE \\@ \"dddd, d MMMM yyyy\" ", "307 , ' ' 290 ' ' 293 ' ' 295"},
      {" DATE \\@ \"ddd d/M/yy\" ", "288 ' ' 290 / 292 / 296"},
      {" TIME \\@ \"HH:mm:ss\" ", "306 : 299 : 301"},
      {" TIME \\@ \"h:mm AM/PM\" ", "298 : 299 ' ' 303"},
      {" TIME \\@ \"am/pm h:mm\" ", "303 ' ' 298 : 299"},
      {" DATE \\@ \"MMM-yyy\" ", "294 - 295"},
      // Each h is an hour token of its own.
      {" TIME \\@ \"hh:mm\" ", "298 298 : 299"},
      // A lone m, s or H is no token.
      {" TIME \\@ \"m s H\" ", "' ' ' '"},
      // Letters that are no token and single quotes are dropped; letters inside quotes count.
      {" DATE \\@ \"'Week' d\" ", "' ' 290"},
      // A lone y is a two-digit year, and the unit after it is not taken with it.
      {" DATE \\@ \"y.M\" ", "296 . 292"},
      // Only the first pair of quotes holds the picture.
      {" DATE \\@ \"d\" \\* \"MERGEFORMAT\" ", "290"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.instruction);
    EXPECT_EQ(TokensOf(c.instruction), c.tokens);
  }
}

TEST(DatePictures, ThePictureRunCarriesTheResultsLocationAtBothEnds) {
  // CP 0 the begin character, 1 to 13 the instruction, 14 the separator: the result is at CP 15.
  const PictureRun run = PictureOf(Doc().field(FieldDate, " DATE \\@ \"d\" ", "9").paragraph());
  EXPECT_EQ(run.begin, "SOBeginTag(0x201E000C,15) [12,0,0]\n");
  EXPECT_EQ(run.end, "SOEndTag(0x201E000C,15)\n");
  // Without a picture the run is still sent, empty.
  const PictureRun none = PictureOf(Doc().field(FieldDate, " DATE ", "9").paragraph());
  EXPECT_EQ(none.begin, "SOBeginTag(0x201E000C,8) [12,0,0]\n");
  EXPECT_EQ(none.elements, "");
  EXPECT_EQ(none.end, "SOEndTag(0x201E000C,8)\n");
}

TEST(DatePictures, APictureThatEndsTheInstructionIsReadNoFurther) {
  // A year or an AM/PM at the end of the instruction, with no closing quote: the walk stops
  // with the instruction.
  EXPECT_EQ(TokensOf(" DATE \\@ \"d y"), "290 ' ' 296");
  EXPECT_EQ(TokensOf(" TIME \\@ \"h AM"), "298 ' ' 303");
  // Nor does a year or an AM/PM step over the closing quote into the switches after it.
  EXPECT_EQ(TokensOf(" DATE \\@ \"y\" \\* dd"), "296");
  EXPECT_EQ(TokensOf(" TIME \\@ \"h am\" \\* dd"), "298 ' ' 303");
}

}  // namespace
