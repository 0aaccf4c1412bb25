// The character emitter: a run's style first, then each flagged property in the host's fixed
// order, as its value or, where the interpreter left the style's marker, as taken from the style;
// the note-reference wrappers around runs in a note-reference style.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "formatting_fixture.h"
#include "properties/char_output.h"

namespace {

// The instance lives as long as one test, so the properties and flags set in it stay in force from
// one Send to the next within that test.
class CharOutput : public ::testing::Test {
 protected:
  FormattingInstance in;

  CharOutput() {
    // The run's style differs from the paragraph's, so a flagged style goes out as attribute 28,
    // and the 10 in the expected calls can only be the run's own style.
    in.pap.istd = 0;
    in.chp.istd = 10;
  }

  // Flags the given properties, runs the emitter and returns the calls made since the last look.
  // The emitter has to clear both masks itself; a bit left standing would send its property again
  // with the next run.
  std::string Send(uint32_t mask, uint32_t mask2 = 0) {
    in.story.chpChangeMask = mask;
    in.story.chpChangeMask2 = mask2;
    SetSymbolAttributes(&in.chp, in.proc);
    EXPECT_EQ(in.story.chpChangeMask, 0u);
    EXPECT_EQ(in.story.chpChangeMask2, 0u);
    return in.Sent();
  }
};

// A run whose style equals the paragraph's sends attribute 95 with code 33 in place of attribute
// 28. Either way the style call belongs to a new run, and the first case shows that it resets
// fDelRevRun.
TEST_F(CharOutput, TheStyleCallSaysWhetherTheRunHasTheParagraphsStyle) {
  in.story.fDelRevRun = 1;
  EXPECT_EQ(Send(ChpStyle), "SOSetAttribute(28,0,10,0)\n");
  EXPECT_EQ(in.story.fDelRevRun, 0);
  in.chp.istd = in.pap.istd = 3;
  EXPECT_EQ(Send(ChpStyle), "SOSetAttribute(95,33,3,0)\n");
}

// The numeric values are chosen so that a property sent from the wrong field or in the wrong place
// changes the expected text. For example ftc 2, ftcFE 3, ftcOther 4 and ftcAscii 5 each show up in
// a call of their own.
TEST_F(CharOutput, EveryPropertyGoesOutInTheHostsOrder) {
  CHP& chp = in.chp;
  chp.hps = 24;
  chp.ftc = 2;
  chp.ftcFE = 3;
  chp.ftcOther = 4;
  chp.idctHint = 1;
  chp.ftcAscii = 5;
  chp.fBold = ToggleByteOn;
  chp.fItalic = ToggleByteOff;
  chp.kul = 3;
  chp.hpsPos = 6;
  chp.iss = 1;
  chp.ico = 6;
  // The top byte is dropped: 0xFF123456 goes out as 0x123456, in a second colour call after the
  // one for ico, whose index 6 gives 255, red in the low byte.
  chp.cv = 0xFF123456;
  chp.icoHighlight = 7;
  // A negative spacing is widened with its sign to 32 bits, so -20 is expected as 0xFFFFFFEC.
  chp.dxaSpace = -20;
  chp.fVanish = chp.fStrike = chp.fCaps = chp.fSmallCaps = chp.fShadow = ToggleByteOn;
  chp.fOutline = chp.fEmboss = chp.fImprint = chp.fDStrike = chp.fBiDi = ToggleByteOn;
  chp.charset = CharsetCp1252;
  chp.hpsKern = 16;
  chp.lid = 0x409;
  chp.fRMark = ToggleByteOn;
  chp.fRMarkDel = ToggleByteOff;
  chp.ysri = 1;
  // ChpLanguageFE is left out because that flag sends lid as well. Chp2Border is included although
  // no line below answers to it: the border reaches no call.
  EXPECT_EQ(Send(0xFFFFFFFF & ~ChpLanguageFE, Chp2ColorRgb | Chp2Border),
            "SOSetAttribute(28,0,10,0)\n"
            "SOSetFontSize(24)\n"
            "SOSetFontIndex(2)\n"
            "SOSetAttribute(119,3,1,0)\n"
            "SOSetFontIndex(4)\n"
            "SOSetAttribute(136,1,0,0)\n"
            "SOSetAttribute(119,5,2,0)\n"
            "SOSetAttribute(8,2,1,0)\n"
            "SOSetAttribute(8,3,0,0)\n"
            "SOSetAttribute(8,5,1,0)\n"
            "SOSetAttribute(94,0,6,0)\n"
            "SOSetAttribute(8,11,1,0)\n"
            "SOSetTextColor(0,255)\n"
            "SOSetTextColor(0,0x123456)\n"
            "SOSetHighlight(0,65535)\n"
            "SOSetAttribute(62,1,0xFFFFFFEC,0)\n"
            "SOSetAttribute(8,15,1,0)\n"
            "SOSetAttribute(8,12,1,0)\n"
            "SOSetAttribute(8,9,1,0)\n"
            "SOSetAttribute(8,6,1,0)\n"
            "SOSetAttribute(8,8,1,0)\n"
            "SOSetAttribute(8,7,1,0)\n"
            "SOSetAttribute(8,38,1,0)\n"
            "SOSetAttribute(8,39,1,0)\n"
            "SOSetAttribute(8,40,1,0)\n"
            "SOSetAttribute(8,48,1,0)\n"
            "SOSetCharSet(0x14E40100)\n"
            "SOSetAttribute(64,1,16,0)\n"
            "SOSetAttribute(65,1033,0,0)\n"
            "SOSetAttribute(8,19,1,0)\n"
            "SOSetAttribute(8,20,0,0)\n"
            "SOSetAttribute(121,1,0,0)\n");
}

// On and off travel as attribute 8 with the value last. The two relative forms travel as attribute
// 95 with the run's style, 10, and then 2 for the same as the style or 4 for its opposite; the
// property code, 2 for bold, is the same in both.
TEST_F(CharOutput, AToggleByteIsAValueOrRelativeToTheStyle) {
  const struct {
    uint8_t toggle;
    const char* sent;
  } cases[] = {
      {ToggleByteOff, "SOSetAttribute(8,2,0,0)\n"},
      {ToggleByteOn, "SOSetAttribute(8,2,1,0)\n"},
      {ToggleByteAsStyle, "SOSetAttribute(95,2,10,2)\n"},
      {ToggleByteNotStyle, "SOSetAttribute(95,2,10,4)\n"},
  };
  for (const auto& c : cases) {
    in.chp.fBold = c.toggle;
    // The braces turn the byte into an int, since a uint8_t would be printed as a character.
    EXPECT_EQ(Send(ChpBold), c.sent) << int{c.toggle};
  }
}

TEST_F(CharOutput, NumericPropertiesTakenFromTheStyleSendTheirCode) {
  CHP& chp = in.chp;
  chp.hps = chp.ftc = chp.kul = chp.ico = chp.lid = kValueAsInStyle;
  // These two fields are signed 16-bit, so the marker has to be recognised after the same
  // conversion.
  chp.hpsPos = chp.dxaSpace = static_cast<int16_t>(kValueAsInStyle);
  // Superscript and subscript have no attribute 95 form here: both toggles, 11 and 10, go out with
  // 2 where an ordinary value would be 0 or 1.
  chp.iss = kValueAsInStyle;
  EXPECT_EQ(Send(ChpSize | ChpFont | ChpUnderline | ChpPosition | ChpSuperSub | ChpColor | ChpSpacing | ChpLanguage),
            "SOSetAttribute(95,23,10,0)\n"
            "SOSetAttribute(95,24,10,0)\n"
            "SOSetAttribute(95,28,10,0)\n"
            "SOSetAttribute(95,37,10,0)\n"
            "SOSetAttribute(8,11,2,0)\n"
            "SOSetAttribute(8,10,2,0)\n"
            "SOSetAttribute(95,262,10,0)\n"
            "SOSetAttribute(95,27,10,0)\n"
            "SOSetAttribute(95,31,10,0)\n");
}

// The sign of the position becomes a flag and the rest a magnitude: -6 is sent as 1, 6. An iss of
// 0 switches both toggles off, 2 switches on code 10 only, and 3 sends neither. Colour index 0
// sets the first argument, and 48 gives the same grey as index 16, so the bit worth 32 has no
// effect.
TEST_F(CharOutput, PositionAndSuperscriptAndColourValues) {
  const struct {
    int16_t hpsPos;
    uint16_t iss;
    uint16_t ico;
    const char* sent;
  } cases[] = {
      {-6, 2, 0, "SOSetAttribute(94,1,6,0)\nSOSetAttribute(8,10,1,0)\nSOSetTextColor(1,0)\n"},
      {0, 0, 16 + 32,
       "SOSetAttribute(94,0,0,0)\nSOSetAttribute(8,10,0,0)\nSOSetAttribute(8,11,0,0)\n"
       "SOSetTextColor(0,0xC0C0C0)\n"},
      {4, 3, 1, "SOSetAttribute(94,0,4,0)\nSOSetTextColor(0,0)\n"},
  };
  for (const auto& c : cases) {
    in.chp.hpsPos = c.hpsPos;
    in.chp.iss = c.iss;
    in.chp.ico = c.ico;
    EXPECT_EQ(Send(ChpPosition | ChpSuperSub | ChpColor), c.sent) << c.hpsPos;
  }
}

// A kind other than 0 switches on a single code and switches off none of the others. Kind 23 falls
// back to code 4, the one that kind 1 uses.
TEST_F(CharOutput, UnderlineKinds) {
  const struct {
    uint16_t kul;
    const char* sent;
  } cases[] = {
      // No underline switches off the four common kinds only.
      {0, "SOSetAttribute(8,4,0,0)\nSOSetAttribute(8,13,0,0)\nSOSetAttribute(8,5,0,0)\nSOSetAttribute(8,14,0,0)\n"},
      {1, "SOSetAttribute(8,4,1,0)\n"},
      {2, "SOSetAttribute(8,13,1,0)\n"},
      {6, "SOSetAttribute(8,42,1,0)\n"},
      {8, "SOSetAttribute(8,0,1,0)\n"},
      {11, "SOSetAttribute(8,46,1,0)\n"},
      // A kind the host has no code for still shows as underlined.
      {23, "SOSetAttribute(8,4,1,0)\n"},
  };
  for (const auto& c : cases) {
    in.chp.kul = c.kul;
    EXPECT_EQ(Send(ChpUnderline), c.sent) << c.kul;
  }
}

// The low byte carries the primary language and the high byte the rest. In 0x422 the low byte 34
// becomes 33 and the high byte stays 4, which gives 0x421; 0x416 keeps its low byte, but its high
// byte turns from 4 into 8.
TEST_F(CharOutput, LanguagesAsTheHostsWords) {
  const struct {
    uint16_t lid;
    uint32_t host;  // 0: nothing is sent
  } cases[] = {
      {0x407, 0x407}, {0x807, 0x807}, {0x416, 0x816},  // the host counts Portuguese the other way round
      {0x40C, 0x40C}, {0x422, 0x421},                  // primary languages from 34 on move down
      {0x428, 0x400},                                  // a primary language the host has no code for
      {0, 0},         {0xC09, 0},                      // sub-languages of 12 and above have no word
      {0x43A, 0},                                      // nor primary languages beyond the table
  };
  for (const auto& c : cases) {
    in.chp.lid = c.lid;
    in.story.chpChangeMask = ChpLanguage;
    // The emitter is called without Send because the recorded events themselves are needed, to
    // tell an absent call from one with unexpected arguments.
    SetSymbolAttributes(&in.chp, in.proc);
    const std::vector<Event> sent = in.recorder.Of("SOSetAttribute");
    if (c.host == 0) {
      EXPECT_TRUE(sent.empty()) << c.lid;
    } else {
      ASSERT_EQ(sent.size(), 1u) << c.lid;
      EXPECT_EQ(sent[0].args, (std::vector<uint32_t>{AttrLanguage, c.host, 0, 0})) << c.lid;
    }
    // Sent is not used in this loop, so the events are dropped by hand; otherwise the next case
    // would count this one's call too.
    in.recorder.events.clear();
  }
  // A change of the second language sends the first.
  in.chp.lid = 0x409;
  EXPECT_EQ(Send(ChpLanguageFE), "SOSetAttribute(65,1033,0,0)\n");
}

// The flagged complex-script properties are enclosed in one pair of tags, after the ordinary ones.
// Inside it size and colour use the same calls as outside, so only the tags tell the 28 of hpsBi
// from the 20 of hps.
TEST_F(CharOutput, ComplexScriptPropertiesGoOutInTheirOwnGroup) {
  CHP& chp = in.chp;
  chp.hps = 20;
  chp.ftcBi = 7;
  chp.fBoldBi = ToggleByteOn;
  chp.fItalicBi = ToggleByteAsStyle;
  chp.hpsBi = 28;
  chp.icoBi = 2;
  EXPECT_EQ(Send(ChpSize, Chp2FontBi | Chp2BoldBi | Chp2ItalicBi | Chp2SizeBi | Chp2ColorBi),
            "SOSetFontSize(20)\n"
            "SOBeginTag(0x40220000,4)\n"
            "SOSetAttribute(119,7,4,0)\n"
            "SOSetAttribute(8,2,1,0)\n"
            "SOSetAttribute(95,3,10,2)\n"
            "SOSetFontSize(28)\n"
            "SOSetTextColor(0,0xFF0000)\n"
            "SOEndTag(0x40220000,4)\n");
  // One flag of the group is enough to open and close it, even with nothing flagged in the first
  // mask.
  EXPECT_EQ(Send(0, Chp2BoldBi), "SOBeginTag(0x40220000,4)\nSOSetAttribute(8,2,1,0)\nSOEndTag(0x40220000,4)\n");
  // The colour value and the border are no part of the group; the border reaches no call.
  chp.cv = 0x00123456;
  EXPECT_EQ(Send(0, Chp2ColorRgb | Chp2Border), "SOSetTextColor(0,0x123456)\n");
}

// It is the flag in the mask, not the value, that sets fDelRevRun, and the mark lasts until a
// style call starts another run.
TEST_F(CharOutput, TheDeletedRevisionMarksTheRunEvenWhenItIsSwitchedOff) {
  in.chp.fRMarkDel = ToggleByteOff;
  EXPECT_EQ(Send(ChpRMarkDel), "SOSetAttribute(8,20,0,0)\n");
  EXPECT_EQ(in.story.fDelRevRun, 1);
  Send(ChpStyle);
  EXPECT_EQ(in.story.fDelRevRun, 0);
}

// Not even the style goes out, although the run's differs from the paragraph's.
TEST_F(CharOutput, NothingFlaggedSendsNothing) { EXPECT_EQ(Send(0), ""); }

// The note stories and a style index in which style 20 is the footnote reference and 21 the
// endnote reference.
class NoteReferences : public CharOutput {
 protected:
  W97Story footnotes{};
  W97Story endnotes{};
  // One entry more than cstd counts, so that index 22 can be filled in and still lie outside the
  // index.
  W97StdIndex styles[23]{};

  NoteReferences() {
    footnotes.storyKind = StoryFootnotes;
    endnotes.storyKind = StoryEndnotes;
    // The document only points at these members, which is why they belong to the fixture and are
    // not locals of the constructor.
    in.doc.pStoryFtn = &footnotes;
    in.doc.pStoryEdn = &endnotes;
    styles[20].grfStyle = StyleFootnoteReference;
    styles[21].grfStyle = StyleEndnoteReference;
    in.doc.pStdIndex = styles;
    in.doc.cstd = 22;
  }

  // Makes the story current and sends a run with nothing but its style flagged. The paragraph's
  // style is 0, so an istd of 0 stands for a run in the paragraph's style. The wrapper state in
  // the document and the counters carry over from call to call, so the order of calls in a test
  // matters.
  std::string SendRunIn(W97Story* story, uint16_t istd) {
    story->pap.istd = 0;
    in.doc.pCurStory = story;
    story->chp.istd = istd;
    story->chpChangeMask = ChpStyle;
    SetSymbolAttributes(&story->chp, in.proc);
    return in.Sent();
  }
};

// The state goes from entered to open with the first reference run and to 0 when an ordinary run
// closes the wrapper. The begin tag joins a bit for the kind of note to the counter: 0x40000000
// and cFtnRef 3 give 0x40000003, and 0x20000000 and cEdnRef 1 give 0x20000001.
TEST_F(NoteReferences, TheFirstMarkRunInANoteOpensItsWrapperAndAnOrdinaryRunClosesIt) {
  in.resume.cFtnRef = 3;
  in.doc.grfNoteRef = NoteRefFootnoteEntered;
  EXPECT_EQ(SendRunIn(&footnotes, 20), "SOBeginTag(0x80050000,0x40000003)\nSOSetAttribute(28,0,20,0)\n");
  EXPECT_EQ(in.doc.grfNoteRef, NoteRefFootnoteOpen);
  // A later run in the style is not the note's mark: it is counted.
  EXPECT_EQ(SendRunIn(&footnotes, 20), "SOSetAttribute(28,0,20,0)\n");
  EXPECT_EQ(in.resume.cNoteRefRuns, 1);
  // The end tag has to precede the style call, or the new run's style would fall inside the
  // wrapper.
  EXPECT_EQ(SendRunIn(&footnotes, 5), "SOEndTag(0x80050000,0xFFFFFFFF)\nSOSetAttribute(28,0,5,0)\n");
  EXPECT_EQ(in.doc.grfNoteRef, 0);
  EXPECT_EQ(in.resume.cNoteRefRuns, 1);  // closed inside the note: the count stays

  in.resume.cEdnRef = 1;
  in.doc.grfNoteRef = NoteRefEndnoteEntered;
  EXPECT_EQ(SendRunIn(&endnotes, 21), "SOBeginTag(0x80070000,0x20000001)\nSOSetAttribute(28,0,21,0)\n");
  // Back in the main text, a run in the paragraph's style closes it.
  EXPECT_EQ(SendRunIn(&in.story, 0), "SOEndTag(0x80070000,0xFFFFFFFF)\nSOSetAttribute(95,33,0,0)\n");
  // Closing from the main text sets the count of later reference runs back to 0, unlike the close
  // inside the footnote above.
  EXPECT_EQ(in.resume.cNoteRefRuns, 0);
}

// In both cases the style itself is still sent and the state stays at entered, so the note's
// wrapper has not been used up. The special run is not counted either.
TEST_F(NoteReferences, SpecialRunsAndStylesOutsideTheIndexOpenNoWrapper) {
  in.doc.grfNoteRef = NoteRefFootnoteEntered;
  footnotes.chp.fSpec = 1;
  EXPECT_EQ(SendRunIn(&footnotes, 20), "SOSetAttribute(28,0,20,0)\n");
  EXPECT_EQ(in.resume.cNoteRefRuns, 0);
  footnotes.chp.fSpec = 0;
  styles[22].grfStyle = StyleFootnoteReference;  // beyond cstd: an ordinary style
  EXPECT_EQ(SendRunIn(&footnotes, 22), "SOSetAttribute(28,0,22,0)\n");
  EXPECT_EQ(in.doc.grfNoteRef, NoteRefFootnoteEntered);
}

}  // namespace
