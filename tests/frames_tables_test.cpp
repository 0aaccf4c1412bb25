// Frames and tables at each paragraph: when a positioned frame opens, continues, moves or ends,
// the one record that describes it with its validity mask, and where tables begin and end.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "formatting_fixture.h"
#include "properties/frames_tables.h"
#include "properties/para_output.h"

namespace {

// Copies the record into 32-bit words so that it can be compared whole with the recorder's word
// vector. The size of SOFrameDesc must be a multiple of four: the division rounds down, and memcpy
// would write past the vector.
std::vector<uint32_t> WordsOf(const SOFrameDesc& frame) {
  std::vector<uint32_t> words(sizeof frame / 4);
  memcpy(words.data(), &frame, sizeof frame);
  return words;
}

SOFrameDesc FrameOf(const Event& event) {
  // Zeroed first, so that fields a short record does not reach read as 0.
  SOFrameDesc frame{};
  EXPECT_EQ(event.record.size() * 4, sizeof frame);
  // The smaller of the two sizes is copied. A record of the wrong length fails the expectation
  // above without memcpy running past either end.
  memcpy(&frame, event.record.data(), event.record.size() * 4 < sizeof frame ? event.record.size() * 4 : sizeof frame);
  return frame;
}

class Frames : public ::testing::Test {
 protected:
  FormattingInstance in;

  // The calls with their own arguments, one a line; the records are looked at one by one.
  std::string Calls() {
    std::string calls;
    for (const Event& event : in.recorder.events) {
      calls += event.call + "(";
      // The comma goes before each argument but the first, so a call without arguments reads
      // "SOEndTable()".
      for (size_t i = 0; i < event.args.size(); ++i) calls += (i ? "," : "") + Hex(event.args[i]);
      calls += ")\n";
    }
    return calls;
  }
  // Values below ten print in decimal and the rest as upper-case hex, so bookmark 9 appears as "9"
  // and bookmark 10 as "0xA" in the expected strings.
  static std::string Hex(uint32_t value) {
    char text[16];
    snprintf(text, sizeof text, value < 10 ? "%u" : "0x%X", value);
    return text;
  }

  // A paragraph whose exception named its frame position and width, as the interpreter leaves it.
  void FrameAt(int16_t dxaAbs, int16_t dyaAbs, uint16_t dxaWidth) {
    in.pap.dxaAbs = dxaAbs;
    in.pap.dyaAbs = dyaAbs;
    in.pap.dxaWidth = dxaWidth;
    // Replaces the whole second mask, so a test that needs further bits must add them after
    // calling FrameAt. Other fields of the pap, such as the anchor or the wrap code, keep their
    // values from one call to the next.
    in.story.papChangeMask2 = Pap2HorzPosition | Pap2VertPosition | Pap2Width;
  }

  // Runs one paragraph through SetParaAttributes and returns just the calls it caused, since
  // earlier events are cleared first. The first change mask is replaced by the argument; the
  // second is left as the caller set it.
  std::string Send(uint32_t mask) {
    in.recorder.events.clear();
    in.story.papChangeMask = mask;
    SetParaAttributes(&in.pap, in.proc);
    return Calls();
  }

  // Sends the paragraph that the test set up as the first of a new frame: the one record that
  // describes the frame, and its validity mask.
  struct Defined {
    SOFrameDesc frame;
    uint32_t validity;
  };
  // Clears the open-frame flag so that each row of a table starts a new frame instead of
  // continuing the one before, then returns the record with the first argument of SODefineFrame,
  // the validity mask.
  Defined DefineFrame(uint32_t mask, uint32_t given) {
    in.resume.fFrameOpen = 0;
    in.story.papChangeMask2 = given;
    Send(PapFrame | mask);
    const auto defined = in.recorder.Of("SODefineFrame");
    EXPECT_EQ(defined.size(), 1u);
    // The expectation above does not stop the test, so an empty result returns here before
    // defined[0] would be read.
    if (defined.empty()) return {};
    return {FrameOf(defined[0]), defined[0].args[0]};
  }
};

TEST_F(Frames, WhichPropertiesMakeAFrame) {
  // Each row sets one property on a fresh PAP, and removed is what FrameRemoved must return: 1
  // when the properties make no frame. The limits matter here: horizontal code -16 makes a frame
  // but -20 does not, and vertical anchor 2 does but 1 does not.
  const struct {
    const char* what;
    void (*set)(PAP&);
    uint16_t removed;
  } cases[] = {
      {"none", [](PAP&) {}, 1},
      {"a paragraph anchor alone", [](PAP& p) { p.pcVert = 2; }, 0},
      {"a page anchor alone", [](PAP& p) { p.pcVert = 1; }, 1},
      {"a vertical position alone", [](PAP& p) { p.dyaAbs = 1440; }, 1},
      {"a horizontal code below Word's last", [](PAP& p) { p.dxaAbs = -20; }, 1},
      {"the outside code", [](PAP& p) { p.dxaAbs = -16; }, 0},
      {"a horizontal position", [](PAP& p) { p.dxaAbs = 720; }, 0},
      {"a horizontal anchor", [](PAP& p) { p.pcHorz = 1; }, 0},
      {"a wrap code", [](PAP& p) { p.wr = 1; }, 0},
      {"a width", [](PAP& p) { p.dxaWidth = 2880; }, 0},
      {"a minimum height", [](PAP& p) { p.wHeightAbs = 0x8000; }, 0},
  };
  for (const auto& c : cases) {
    in.pap = PAP{};
    c.set(in.pap);
    EXPECT_EQ(FrameRemoved(0, 0, in.proc), c.removed) << c.what;
  }
}

TEST_F(Frames, ANewFrameIsDescribedOnceAndItsParagraphsGoInsideItsRun) {
  // Centred on the page horizontally, 1440 twips down from the top of the page, 2880 wide.
  FrameAt(-4, 1440, 2880);
  in.pap.pcVert = 1;
  in.pap.dxaFromText = 144;
  in.pap.wr = 2;
  // Added with |= after FrameAt, which overwrites this mask.
  in.story.papChangeMask2 |= Pap2HorzDistance | Pap2Wrap;
  // The mask 0xD4C4205 adds up from 0xC000001 for the given positions and width, 0x400000 for the
  // width, 0x200 for the horizontal centring, 0x4000 for the vertical position, 0x40000 and
  // 0x1000000 for the page anchor, and 0x80004 that goes with the distance and the wrap. The
  // second argument is 0xA0000000 plus the number of frames opened before, here 0, and the tag
  // repeats it.
  EXPECT_EQ(Send(PapFrame | PapVertAnchorGiven),
            "SODefineFrame(0xD4C4205,0xA0000000)\n"
            "SOBeginTag(0xA0260000,0xA0000000)\n");
  // The centring code -4 becomes flag 0x80 with position 0, the single dxaFromText fills both the
  // left and the right distance, and wrap code 2 becomes 0x10004. Fields not named here must be 0.
  const SOFrameDesc expected{.kind = FrameParagraph,
                             .verticalFlags = 0x8,
                             .horizontalFlags = 0x80,
                             .horizontalPosition = 0,
                             .verticalPosition = 1440,
                             .verticalReference = 0x40,
                             .wrap = 0x10004,
                             .sizeFlags = 0x8,
                             .width = 2880,
                             .distanceLeft = 144,
                             .distanceRight = 144,
                             .shapeReference = 0xFFFFFFFF};
  EXPECT_EQ(in.recorder.Of("SODefineFrame")[0].record, WordsOf(expected));
  EXPECT_EQ(in.resume.cFrames, 1u);
  EXPECT_EQ(in.resume.fFrameOpen, 1);
  EXPECT_EQ(in.doc.fNoTxbx, 1);

  // The next paragraph at the same place and width continues the frame.
  FrameAt(-4, 1440, 2880);
  EXPECT_EQ(Send(PapFrame), "");

  // One at another place ends it, with the bookmarks begun inside it, and opens the next frame.
  in.resume.cBkmkInFrame = 1;
  in.story.bklWindow.iBase = 3;
  // The bookmark's number is iBase + iCur, 3 + 1 = 4, which is the number in the first end tag
  // below.
  in.story.bklWindow.iCur = 1;
  FrameAt(720, 1440, 2880);
  // The bookmark closes before the frame's tag so that the tags stay nested. The page anchor is
  // still in the pap, but without PapVertAnchorGiven it adds nothing to the mask, which falls to
  // 0xC400001. The new frame takes the next number, 0xA0000001.
  EXPECT_EQ(Send(PapFrame),
            "SOEndTag(0x80020008,4)\n"
            "SOEndTag(0xA0260000,0xFFFFFFFF)\n"
            "SODefineFrame(0xC400001,0xA0000001)\n"
            "SOBeginTag(0xA0260000,0xA0000001)\n");

  // A paragraph whose exception names no frame property ends the frame before its own formatting.
  in.pap.jc = 1;
  EXPECT_EQ(Send(PapJustification),
            "SOEndTag(0xA0260000,0xFFFFFFFF)\n"
            "SOSetAttribute(0xC,3,0,0)\n");
  EXPECT_EQ(in.resume.fFrameOpen, 0);
  EXPECT_EQ(in.doc.fNoTxbx, 0);
}

// One row for either direction: abs and anchor go into dyaAbs and pcVert in the vertical test, and
// into dxaAbs and pcHorz in the horizontal one, where reference stays 0 and is not checked.
struct Placement {
  const char* what;
  int16_t abs;
  uint8_t anchor;
  bool anchorGiven;
  bool positionGiven;
  uint32_t flags;
  int32_t position;
  uint32_t reference;  // vertical only
  uint32_t validity;   // added to what the interpreter gave
};

TEST_F(Frames, VerticalAlignmentCodesAndAnchors) {
  // A code yields an alignment flag and position 0, while any other value is kept as the position.
  // For the centre of the margin, 0x8000 comes from the code, 0x20000 from the anchor and
  // 0x1000000 from the reference. Relative to the paragraph the alignment flag is dropped, though
  // its validity bit stays. Anchor 3 counts as the paragraph when it comes with a code, but with a
  // plain position neither a flag nor a validity bit is set.
  const Placement cases[] = {
      {"top", -4, 0, false, true, 0x1, 0, 0, 0x4000},
      {"centre", -8, 0, false, true, 0x80, 0, 0, 0x8000},
      {"bottom", -12, 0, false, true, 0x4, 0, 0, 0x10000},
      {"inside: top", -16, 0, false, true, 0x1, 0, 0, 0x4000},
      {"outside: bottom", -20, 0, false, true, 0x4, 0, 0, 0x10000},
      {"another negative value is a position", -2, 0, false, true, 0x1, -2, 0, 0x4000},
      {"centre of the margin", -8, 0, true, true, 0x80 | 0x20, 0, 0x40, 0x8000 | 0x20000 | 0x1000000},
      {"bottom of the paragraph: no alignment", -12, 2, true, true, 0x2, 0, 0x20, 0x10000 | 0x1000 | 0x2000000},
      {"an unknown anchor with a code is the paragraph", -4, 3, true, true, 0x2, 0, 0x20, 0x4000 | 0x1000 | 0x2000000},
      {"a position from the margin", 720, 0, true, true, 0x20, 720, 0x40, 0x20000 | 0x1000000 | 0x4000},
      {"a position from the page", 720, 1, true, true, 0x8, 720, 0x40, 0x40000 | 0x1000000 | 0x4000},
      {"the paragraph, its position not given", 720, 2, true, false, 0x2, 720, 0x20, 0x1000 | 0x2000000},
      {"an unknown anchor with a position", 720, 3, true, true, 0, 720, 0, 0},
      {"no anchor given", 720, 1, false, true, 0, 720, 0, 0},
  };
  for (const Placement& c : cases) {
    in.pap = PAP{};
    in.pap.dyaAbs = c.abs;
    // A vertical position alone makes no frame, so a width is needed for these rows to define one.
    // It is not marked as given, so it adds no size bits to the mask.
    in.pap.dxaWidth = 1000;
    in.pap.pcVert = c.anchor;
    const uint32_t given = c.positionGiven ? uint32_t{Pap2VertPosition} : 0;
    const Defined defined = DefineFrame(c.anchorGiven ? uint32_t{PapVertAnchorGiven} : 0, given);
    EXPECT_EQ(defined.frame.verticalFlags, c.flags) << c.what;
    EXPECT_EQ(defined.frame.verticalPosition, c.position) << c.what;
    EXPECT_EQ(defined.frame.verticalReference, c.reference) << c.what;
    // Bits the interpreter gave must survive; the row lists just those added to them.
    EXPECT_EQ(defined.validity, given | c.validity) << c.what;
  }
}

TEST_F(Frames, HorizontalAlignmentCodesAndAnchors) {
  // The codes do not mean the same as in the vertical table: -8 is right here but centre there,
  // and -12 is left here but bottom there. Code -12 also stays in the record as the position,
  // where the other codes leave 0. The anchors are numbered differently too: 0 is the column, 1
  // the margin and 2 the page.
  const Placement cases[] = {
      {"centre", -4, 0, false, true, 0x80, 0, 0, 0x200},
      {"right", -8, 0, false, true, 0x4, 0, 0, 0x80},
      {"outside: right", -16, 0, false, true, 0x4, 0, 0, 0x80},
      {"inside: left, the code kept", -12, 0, false, true, 0x1, -12, 0, 0x100},
      {"another negative value is a position", -2, 0, false, true, 0x1, -2, 0, 0x100},
      {"centre of the page", -4, 2, true, true, 0x80 | 0x8, 0, 0, 0x200 | 0x20},
      {"a position from the column", 1440, 0, true, true, 0x100, 1440, 0, 0x40 | 0x100},
      {"the margin, its position not given", 1440, 1, true, false, 0x20, 1440, 0, 0x10},
      {"an unknown anchor", 1440, 3, true, true, 0, 1440, 0, 0},
  };
  for (const Placement& c : cases) {
    in.pap = PAP{};
    in.pap.dxaAbs = c.abs;
    in.pap.dxaWidth = 1000;
    in.pap.pcHorz = c.anchor;
    const uint32_t given = c.positionGiven ? uint32_t{Pap2HorzPosition} : 0;
    const Defined defined = DefineFrame(c.anchorGiven ? uint32_t{PapHorzAnchorGiven} : 0, given);
    EXPECT_EQ(defined.frame.horizontalFlags, c.flags) << c.what;
    EXPECT_EQ(defined.frame.horizontalPosition, c.position) << c.what;
    EXPECT_EQ(defined.validity, given | c.validity) << c.what;
  }
}

TEST_F(Frames, SizeWrapAndDropCap) {
  // The column given holds second-mask bits, 0x1 for the width and 0x2 for the height; they add
  // 0x400000 and 0x800000 to the validity, so both together add 0xC00000. The top bit of
  // wHeightAbs marks a minimum: 0x8000 | 720 gives height 720 with size flag 0x4, while a plain
  // 720 gives 0x10. A size that is not given leaves its flags at 0.
  const struct {
    const char* what;
    uint16_t dxaWidth, wHeightAbs;
    uint8_t wr;
    uint32_t given, changed;
    uint32_t kind, sizeFlags, width, height, wrap, validity;
  } cases[] = {
      {"automatic width", 0, 0, 0, 0x1, 0, 4, 0x2, 0, 0, 0, 0x400000},
      {"exact width, automatic height", 2880, 0, 0, 0x3, 0, 4, 0x8 | 0x4, 2880, 0, 0, 0xC00000},
      {"minimum height", 0, 0x8000 | 720, 0, 0x2, 0, 4, 0x4, 0, 720, 0, 0x800000},
      {"exact height", 0, 720, 0, 0x2, 0, 4, 0x10, 0, 720, 0, 0x800000},
      {"no text beside", 0, 0, 1, 0, 0, 4, 0, 0, 0, 0x2, 0},
      {"an unknown wrap", 0, 0, 3, 0, 0, 4, 0, 0, 0, 0, 0},
      {"a drop cap", 0, 0, 0, 0, PapDropCap, 6, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    in.pap = PAP{};
    // A horizontal position makes each row a frame, including those with no width, height or wrap.
    in.pap.dxaAbs = 360;
    in.pap.dxaWidth = c.dxaWidth;
    in.pap.wHeightAbs = c.wHeightAbs;
    in.pap.wr = c.wr;
    const Defined defined = DefineFrame(c.changed, c.given);
    EXPECT_EQ(defined.frame.kind, c.kind) << c.what;
    EXPECT_EQ(defined.frame.sizeFlags, c.sizeFlags) << c.what;
    EXPECT_EQ(defined.frame.width, c.width) << c.what;
    EXPECT_EQ(defined.frame.height, c.height) << c.what;
    EXPECT_EQ(defined.frame.wrap, c.wrap) << c.what;
    // The given bits are masked out, so the row's validity holds just what was added.
    EXPECT_EQ(defined.validity & ~c.given, c.validity) << c.what;
  }
}

TEST_F(Frames, AFramesStyleGoesOutAheadOfItAndAgainInside) {
  in.pap.istd = 5;
  FrameAt(720, 720, 2000);
  // Style 5 is sent twice: before the frame is defined, and again once the frame's tag has begun,
  // so that it also stands inside the frame's run.
  EXPECT_EQ(Send(PapFrame | PapStyle),
            "SOSetAttribute(0x1C,0,5,0)\n"
            "SODefineFrame(0xC400001,0xA0000000)\n"
            "SOBeginTag(0xA0260000,0xA0000000)\n"
            "SOSetAttribute(0x1C,0,5,0)\n");
}

TEST_F(Frames, AFrameAfterATableWithRowsEndsItAndNoFrameOpensBeforeATablesFirstRow) {
  in.story.fTableOpen = 1;
  in.doc.fTableActive = 1;
  in.doc.fTableRowSent = 1;
  in.pap.fInTable = 1;
  FrameAt(720, 720, 2000);
  // The paragraph is itself in a table, so after the old table ends and the frame opens, a new
  // table begins inside the frame.
  EXPECT_EQ(Send(PapFrame),
            "SOEndTable()\n"
            "SODefineFrame(0xC400001,0xA0000000)\n"
            "SOBeginTag(0xA0260000,0xA0000000)\n"
            "SOBeginTable()\n");

  // A separate instance, because the first half has left a frame and a table open. It differs in
  // that fTableRowSent is not set: the table has begun but has no row yet.
  FormattingInstance fresh;
  fresh.story.fTableOpen = 1;
  fresh.doc.fTableActive = 1;
  fresh.pap.fInTable = 1;
  fresh.pap.dxaAbs = 720;
  fresh.story.papChangeMask = PapFrame;
  SetParaAttributes(&fresh.pap, fresh.proc);
  // Neither a frame nor a second SOBeginTable goes out, since the table counts as open already.
  EXPECT_EQ(fresh.Sent(), "");
  EXPECT_EQ(fresh.resume.fFrameOpen, 0);
  EXPECT_EQ(fresh.resume.cFrames, 0u);
}

TEST_F(Frames, AFrameBeforeTheSectionsHeadersIsHeldBack) {
  in.raw.HeadersToCome();
  in.resume.cFrames = 4;
  in.pap.istd = 2;
  FrameAt(720, -8, 2000);
  in.story.chpChangeMask = ChpBold;
  EXPECT_EQ(Send(PapFrame | PapStyle | PapVertAnchorGiven), "");
  EXPECT_EQ(in.story.fFrameDeferred, 1);
  // The deferred mask keeps the style and anchor bits but not PapFrame itself.
  EXPECT_EQ(in.story.papChangeMaskDeferred, PapStyle | PapVertAnchorGiven);
  EXPECT_EQ(in.story.chpChangeMaskDeferred, ChpBold);
  // Traced: 0xC000001 given, 0x400000 for the width, 0x8000 for the centre, and 0x20000 with
  // 0x1000000 for the margin make 0xD428001.
  EXPECT_EQ(in.story.papChangeMask2Deferred, 0xD428001u);  // given, centre of the margin, width
  EXPECT_EQ(in.story.deferredFrame.verticalFlags, 0x80u | 0x20u);
  EXPECT_EQ(in.story.deferredFrame.horizontalPosition, 720);
  // The raw code -8 is kept beside the finished record, which already holds it as alignment flag
  // 0x80.
  EXPECT_EQ(in.story.dyaAbsDeferred, -8);
  EXPECT_EQ(in.story.dxaWidthDeferred, 2000);
  // The frame's place is taken: the next paragraphs there continue it.
  EXPECT_EQ(in.resume.dxaFrameAbs, 720);
  EXPECT_EQ(in.resume.dyaFrameAbs, -8);
  // A frame takes its number when it opens, so holding one back must not advance the count.
  EXPECT_EQ(in.resume.cFrames, 4u);
}

// Only headers that are still to be delivered hold a frame and a table back: kinds pending in a
// section whose header story has no entry left for them are never delivered, and nothing waits
// for them; nor does a paragraph outside the main story.
TEST(HeldBack, OnlyHeadersStillToBeDeliveredHoldAFrameAndATableBack) {
  // Each row changes one condition for holding back, starting from headers to come in all of them.
  // The paragraph is both framed and in a table, so one call shows that the two are held back or
  // sent together.
  const struct {
    const char* what;
    void (*setUp)(FormattingInstance& in, W97Story* other);
    bool held;
  } cases[] = {
      {"the section's headers are to come", [](FormattingInstance& in, W97Story*) { in.raw.HeadersToCome(); }, true},
      {"the header story has no entry left",
       [](FormattingInstance& in, W97Story*) {
         in.raw.HeadersToCome();
         // The next header entry equals the number of entries, so none remains to be delivered.
         in.resume.cHddEntry = in.doc.noteHdd.cEntries;
       },
       false},
      {"the document has no header story",
       [](FormattingInstance& in, W97Story*) {
         in.raw.HeadersToCome();
         in.doc.pStoryHdr = nullptr;
       },
       false},
      {"the paragraph is not in the main story",
       [](FormattingInstance& in, W97Story* other) {
         in.raw.HeadersToCome();
         in.doc.pStoryMain = other;
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FormattingInstance in;
    // Serves as a main story that is not the paragraph's own. It is declared beside the instance
    // because setUp stores its address there.
    W97Story other{};
    c.setUp(in, &other);
    in.pap.dxaAbs = 720;
    in.pap.dyaAbs = 1440;
    in.pap.dxaWidth = 2000;
    in.pap.fInTable = 1;
    in.story.papChangeMask2 = Pap2HorzPosition | Pap2VertPosition | Pap2Width;
    in.story.papChangeMask = PapFrame;
    SetParaAttributes(&in.pap, in.proc);
    // Names without arguments, in the order sent: a table that is not held back begins inside the
    // frame.
    const std::vector<std::string> sent = in.recorder.Calls();
    if (c.held) {
      EXPECT_TRUE(sent.empty());
    } else {
      EXPECT_EQ(sent, (std::vector<std::string>{"SODefineFrame", "SOBeginTag", "SOBeginTable"}));
    }
    EXPECT_EQ(in.story.fFrameDeferred, c.held ? 1 : 0);
    EXPECT_EQ(in.story.fTableDeferred, c.held ? 1 : 0);
  }
}

// Once the headers are out, the held-back frame opens as any frame does, before the next text:
// the table open on the host's side ends first, the paragraph's formatting goes inside the frame,
// and text boxes wait for the frame's end.
TEST_F(Frames, AHeldBackFrameOpensBeforeTheNextTextAsAnyFrameDoes) {
  in.raw.HeadersToCome();
  in.resume.cFrames = 4;
  in.pap.istd = 2;
  FrameAt(720, 1440, 2000);
  EXPECT_EQ(Send(PapFrame | PapStyle), "");

  // No header kinds are pending any more, so the held-back frame may go out. The lines after it
  // stand for a table with rows that opened in the meantime.
  in.resume.sep.grpfIhdt = 0;
  in.doc.fTableActive = 1;
  in.doc.fTableRowSent = 1;
  in.story.fTableOpen = 1;
  in.story.fCloseTableAtEnd = 1;
  in.recorder.events.clear();
  OpenDeferredFrame(in.proc);
  // The number is 0xA0000004 because four frames were counted before, and it is taken now, not
  // when the frame was held back. The style goes out both ahead of the frame and inside it, as for
  // a frame opened directly.
  EXPECT_EQ(Calls(),
            "SOSetAttribute(0x1C,0,2,0)\n"
            "SOEndTable()\n"
            "SODefineFrame(0xC400001,0xA0000004)\n"
            "SOBeginTag(0xA0260000,0xA0000004)\n"
            "SOSetAttribute(0x1C,0,2,0)\n");
  EXPECT_EQ(in.resume.fFrameOpen, 1);
  EXPECT_EQ(in.doc.fNoTxbx, 1);
  EXPECT_EQ(in.resume.cFrames, 5u);
  EXPECT_EQ(in.story.fFrameDeferred, 0);
  EXPECT_EQ(in.doc.fTableActive, 0);
  EXPECT_EQ(in.story.fTableOpen, 0);
  EXPECT_EQ(in.story.fCloseTableAtEnd, 0) << "the table is not closed again at the story's end";

  // It is sent once; the paragraphs after it at the same place continue it.
  in.recorder.events.clear();
  // The first call cleared fFrameDeferred, so calling again must send nothing.
  OpenDeferredFrame(in.proc);
  EXPECT_EQ(Calls(), "");
  FrameAt(720, 1440, 2000);
  EXPECT_EQ(Send(PapFrame), "");
}

TEST_F(Frames, AFrameInADefinitionHasNoRunAndMarksItsStyle) {
  // The document keeps a pointer to this local array, so it must outlive the calls below.
  W97StdIndex styles[9]{};
  in.doc.pStdIndex = styles;
  in.doc.cstd = 8;
  // Definition 7 marks styles[7], and the separate value for style zero marks styles[0]. The list
  // definition carries a flag bit above its number. In all three the frame is described with 0 in
  // place of a number, no tag begins and the frame count does not move.
  for (uint32_t definition : {7u, kStyleZeroDefinition, DefinitionListBit | 7}) {
    in.doc.curDefinition = definition;
    FrameAt(720, 720, 2000);
    EXPECT_EQ(Send(PapFrame), "SODefineFrame(0xC400001,0)\n") << definition;
  }
  EXPECT_EQ(styles[7].fFrameStyle, 1);
  EXPECT_EQ(styles[0].fFrameStyle, 1);
  EXPECT_EQ(in.resume.fFrameOpen, 0);
  EXPECT_EQ(in.resume.cFrames, 0u);
}

TEST_F(Frames, ClearedFramePropertiesAreAnnouncedAndLeaveTheFrameOpen) {
  in.resume.fFrameOpen = 1;
  in.pap.istd = 4;
  // With no property left that makes a frame, the announcement is an all-zero record whose mask is
  // 0x200000 alone. The style still goes out first.
  EXPECT_EQ(Send(PapFrame | PapStyle), "SOSetAttribute(0x1C,0,4,0)\nSODefineFrame(0x200000,0)\n");
  EXPECT_EQ(in.recorder.Of("SODefineFrame")[0].record, WordsOf(SOFrameDesc{}));
  EXPECT_EQ(in.resume.fFrameOpen, 1);
}

TEST_F(Frames, AFrameEndsWithItsBookmarksButNotInsideANote) {
  in.resume.fFrameOpen = 1;
  in.doc.fInFtn = 1;
  // While fInFtn is set, a paragraph without frame properties leaves the frame open and sends just
  // its own formatting.
  EXPECT_EQ(Send(PapKeep), "SOSetAttribute(0x39,0,0,0)\n");
  in.doc.fInFtn = 0;

  // Two bookmarks begun in the frame, the outer one holding a hyperlink open; the second lies in
  // the next window of bookmark ends.
  in.raw.SetTableStream(std::vector<uint8_t>(4 * 13, 0));
  // Twelve entries take thirteen 4-byte positions, hence the 52 bytes of table stream set above,
  // which the window reads when it moves on. The current end is 0 + 9 = 9; closing the second
  // bookmark, number 10, takes the window to iBase 10.
  in.story.bklWindow = W97BkmkWindow{.iCur = 9, .cEntries = 12, .iBase = 0, .fcPlc = 0, .lcbPlc = 4 * 13};
  in.resume.cBkmkInFrame = 2;
  in.resume.cBkmkOpen = 2;
  in.story.fHyperlinkOpen = 1;
  // Equal to cBkmkOpen, so the link is the innermost thing open and its end must go out before
  // that of either bookmark.
  in.story.cBkmkDepthLink = 2;
  // The order is from the inside out: hyperlink, bookmarks 9 and 10, the frame, and last the
  // paragraph's own attribute. Both bookmark counters must return to 0, or these bookmarks would
  // still be counted as open after the frame.
  EXPECT_EQ(Send(PapKeep),
            "SOEndTag(0x8003000C,0xFFFFFFFF)\n"
            "SOEndTag(0x80020008,9)\n"
            "SOEndTag(0x80020008,0xA)\n"
            "SOEndTag(0xA0260000,0xFFFFFFFF)\n"
            "SOSetAttribute(0x39,0,0,0)\n");
  EXPECT_EQ(in.resume.cBkmkOpen, 0u);
  EXPECT_EQ(in.resume.cBkmkInFrame, 0);
  EXPECT_EQ(in.story.fHyperlinkOpen, 0);
  EXPECT_EQ(in.story.bklWindow.iBase, 10u);
}

// Adds nothing to Frames; it gives the table tests a suite name of their own with the same
// helpers.
class Tables : public Frames {};

TEST_F(Tables, ATableBeginsAtItsFirstParagraphAndEndsAtTheFirstOneOutside) {
  in.pap.fInTable = 1;
  EXPECT_EQ(Send(PapKeep), "SOBeginTable()\nSOSetAttribute(0x39,0,0,0)\n");
  EXPECT_EQ(in.story.fTableOpen, 1);
  EXPECT_EQ(in.story.tap.fFirstRow, 1);
  EXPECT_EQ(in.doc.fTableActive, 1);
  // fTableOpen is set by now, so a second paragraph in the table sends its formatting without
  // another SOBeginTable.
  EXPECT_EQ(Send(PapKeep), "SOSetAttribute(0x39,0,0,0)\n");

  in.pap.fInTable = 0;
  in.pap.fTtp = 1;  // a row end alone changes nothing
  EXPECT_EQ(Send(PapKeep), "SOSetAttribute(0x39,0,0,0)\n");

  in.pap.fTtp = 0;
  // A border left by the table's rows; it must be 0 after the table ends so that it cannot carry
  // over into the next table.
  in.story.tap.rgbrcTable[TableBorderInsideV] = 0x104;
  EXPECT_EQ(Send(PapKeep), "SOEndTable()\nSOSetAttribute(0x39,0,0,0)\n");
  EXPECT_EQ(in.story.fTableOpen, 0);
  EXPECT_EQ(in.doc.fTableActive, 0);
  EXPECT_EQ(in.story.tap.rgbrcTable[TableBorderInsideV], 0u);
}

TEST_F(Tables, ATableThatEndsClosesTheFrameThatHoldsIt) {
  in.story.fTableOpen = 1;
  in.resume.fFrameOpen = 1;
  // The table lies inside the frame, so it must end first, and the paragraph's formatting follows
  // outside both.
  EXPECT_EQ(Send(PapKeep), "SOEndTable()\nSOEndTag(0xA0260000,0xFFFFFFFF)\nSOSetAttribute(0x39,0,0,0)\n");
  EXPECT_EQ(in.resume.fFrameOpen, 0);
}

TEST_F(Tables, ATableInANoteOrTextBoxIsMarkedToCloseWithIt) {
  in.story.fEnteredSubdoc = 1;
  in.resume.fInTxbx = 1;
  in.pap.fInTable = 1;
  EXPECT_EQ(Send(PapKeep), "SOBeginTable()\nSOSetAttribute(0x39,0,0,0)\n");
  EXPECT_EQ(in.story.fCloseTableAtEnd, 1);
  EXPECT_EQ(in.story.fTableInTxbx, 1);
}

TEST_F(Tables, ATableBeforeTheSectionsHeadersIsHeldBackButNotInAStyle) {
  in.raw.HeadersToCome();
  in.pap.fInTable = 1;
  EXPECT_EQ(Send(PapKeep), "SOSetAttribute(0x39,0,0,0)\n");
  EXPECT_EQ(in.story.fTableDeferred, 1);
  // The table counts as open although nothing was sent, whereas fTableActive is set once
  // SOBeginTable has really gone out.
  EXPECT_EQ(in.story.fTableOpen, 1);
  // Once the headers are out, it begins before the next text, once.
  in.resume.sep.grpfIhdt = 0;
  in.recorder.events.clear();
  // Called twice on purpose: the first call clears fTableDeferred, so the second finds nothing to
  // begin.
  OpenDeferredTable(in.proc);
  OpenDeferredTable(in.proc);
  EXPECT_EQ(Calls(), "SOBeginTable()\n");
  EXPECT_EQ(in.doc.fTableActive, 1);
  EXPECT_EQ(in.story.fTableDeferred, 0);

  // Headers are to come here as well, but inside a style definition the table is neither held back
  // nor begun.
  FormattingInstance style;
  style.raw.HeadersToCome();
  style.story.fStyleDefinition = 1;
  style.pap.fInTable = 1;
  style.story.papChangeMask = PapKeep;
  SetParaAttributes(&style.pap, style.proc);
  EXPECT_EQ(style.story.fTableDeferred, 0);
  EXPECT_EQ(style.doc.fTableActive, 0);
}

TEST_F(Tables, NoTableEventsInAFieldsParagraphALevelsFormattingOrATextBoxInATable) {
  const struct {
    const char* what;
    void (*set)(FormattingInstance&);
  } cases[] = {
      {"a listed field begins here", [](FormattingInstance& f) { f.chp.grfFld = GrfFldListed; }},
      {"a list level's formatting", [](FormattingInstance& f) { f.doc.fInLevelFormat = 1; }},
      {"a text box entered from a table", [](FormattingInstance& f) { f.story.fNoTableEvents = 1; }},
  };
  for (const auto& c : cases) {
    FormattingInstance f;
    c.set(f);
    f.pap.fInTable = 1;
    f.story.papChangeMask = PapKeep;
    SetParaAttributes(&f.pap, f.proc);
    // Sent() writes its arguments in decimal, so 57 is the same attribute that Calls() shows as
    // 0x39. With fTableOpen still 0, the table has not been marked as begun either.
    EXPECT_EQ(f.Sent(), "SOSetAttribute(57,0,0,0)\n") << c.what;
    EXPECT_EQ(f.story.fTableOpen, 0) << c.what;
  }
}

}  // namespace
