// The special characters in the text of a damaged character page. Such a page is read as its
// bin's text in the style's formatting, so its runs lack the special-character mark that Word
// gives each of its special characters, and the character would go to the host as text. Where
// something other than the run says what a character is, it is that special character all the
// same. Text on a sound page is special or not as its run says.
#pragma once

#include <cstdint>

#include "base/proc.h"
#include "base/story.h"

struct ReadCall;

// What the next character of the current story is, when its run lies on a damaged character page
// and something other than the run says:
// - a field character that the field machinery takes (FieldCharOfDamagedRunNext);
// - a note's automatic number (0x02) at the reference of the note entered last, as its reference
//   table gives it, and as the first character of that note's text, as its text table gives it;
// - an annotation's mark (0x05) at the reference of the annotation entered last, and first in
//   its text;
// - a drawn object's anchor (0x08) at the CP that the anchor table gives the object placed last;
// - a note separator (0x03, 0x04) in the separator entries that open the header table;
// - a picture or a field's data (0x01) inside a field that the reader holds open: in its
//   instruction the field's data, in its result the picture or object that the field shows.
// Every other character of such a run is text: nothing says that it is more.
enum class DamagedRunChar : uint8_t {
  AsItsRun,  // the run says what it is: a sound page's character, or one nothing names
  Special,   // the special character of its code
  // A note's automatic number, of the note whose table lists the mark: the character style that
  // tells a footnote's mark from an endnote's in a sound run is lost with the page.
  FootnoteNumber,
  EndnoteNumber,
  // A picture or a field's data whose location in "Data" or "ObjectPool" lay on the page with its
  // run: the location that the story holds is an earlier character's.
  PictureWithoutLocation,
};

// The look-up for a run of a damaged page.
DamagedRunChar DamagedRunCharLookedUp(const ReadCall* call, W97Proc* proc);

// The reader asks at every character that is not plain text and at every special one, so the
// answer for a sound page's run costs no call.
inline DamagedRunChar DamagedRunCharNext(const ReadCall* call, W97Proc* proc) {
  if (proc->doc.pCurStory->fkpChpx.fSubstitute == 0) return DamagedRunChar::AsItsRun;
  return DamagedRunCharLookedUp(call, proc);
}
