// The text view: a line per paragraph, notes after the paragraph that refers to them.
#include "text_view.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <iterator>

#include "host/utf8.h"
#include "note_numbers.h"
#include "w97filter/records.h"

namespace {

// Groups whose text is not the document's: style and list definitions, number texts, date
// pictures, number and date formats, document properties and their names.
constexpr std::array<uint32_t, 6> kHiddenTags = {TagDefinition, TagCounter,  TagDatePicture,
                                                 TagFormat,     TagProperty, TagPropertyName};
// Groups whose text the reader does not see where it stands: the entries that an index and a table
// of contents are built from (the instructions of XE and TC fields).
constexpr std::array<uint32_t, 2> kUnseenTags = {TagIndexEntry, TagTocEntry};
// Groups around a note's mark, which the view sets in brackets so that it never joins the word
// before it: "word[1]".
constexpr std::array<uint32_t, 3> kMarkTags = {TagFootnoteRef, TagEndnoteRef, TagAnnotationRef};

template <size_t N>
bool IsOneOf(uint32_t tag, const std::array<uint32_t, N>& tags) {
  for (const uint32_t listed : tags) {
    if (tag == listed) return true;
  }
  return false;
}

// The story kind of a sub-document is the top nibble of its id.
constexpr uint32_t kStoryKindShift = 28;
constexpr uint32_t kAnnotationStory = 0x1;
constexpr uint32_t kEndnoteStory = 0x2;
constexpr uint32_t kFootnoteStory = 0x4;

bool IsNoteStory(uint32_t subdocId) {
  const uint32_t kind = subdocId >> kStoryKindShift;
  return kind == kAnnotationStory || kind == kEndnoteStory || kind == kFootnoteStory;
}

// The number format of a counter is the last word of its record.
constexpr size_t kCounterFormat = offsetof(SOCounterDesc, nfmt) / sizeof(uint32_t);

// The filter writes a note's number as its decimal digits; a mark of more digits than a 32-bit
// number surely holds is left as it came.
constexpr size_t kMaxMarkDigits = 9;

// Special characters and the text that stands for them. A line break is U+2028 LINE SEPARATOR,
// not a newline, so that a paragraph stays one line however it is broken inside. The marks of a
// page number and of the note separators have no text.
struct SpecialText {
  uint32_t code;
  char32_t text;
};
constexpr std::array<SpecialText, 7> kSpecialTexts = {{
    {SpecialTab, U'\t'},
    {SpecialOptionalHyphen, 0x00AD},
    {SpecialLineBreak, 0x2028},
    {SpecialNoBreakSpace, 0x00A0},
    {SpecialNoBreakHyphen, 0x2011},
    {SpecialIndexLevelFirst, U':'},  // Word writes an index entry's levels as "Main:Sub"
    {SpecialIndexLevelNext, U':'},
}};

// Control characters are shown by the Unicode symbols for them (U+2400 onwards) or, for the C1
// range, which has none, as U+FFFD.
constexpr char32_t kFirstPrintable = 0x20;
constexpr char32_t kDelete = 0x7F;
constexpr char32_t kLastC1 = 0x9F;
constexpr char32_t kControlPictures = 0x2400;
constexpr char32_t kSymbolForDelete = 0x2421;

char32_t Visible(char32_t c) {
  if (c < kFirstPrintable) return kControlPictures + c;
  if (c == kDelete) return kSymbolForDelete;
  if (c > kDelete && c <= kLastC1) return kReplacementCharacter;
  return c;
}

bool IsPrintableAscii(char32_t c) { return c >= kFirstPrintable && c < kDelete; }

// Units are first checked a block at a time: a loop without an early exit is one that the compiler
// can turn into vector instructions.
constexpr size_t kCheckBlock = 16;

bool AllPrintableAscii(std::span<const uint32_t, kCheckBlock> block) {
  bool fAll = true;
  for (const uint32_t unit : block) fAll &= IsPrintableAscii(unit);
  return fAll;
}

// How many of the units from the first on are printable ASCII; and how many are not, at least one.
size_t AsciiStretch(std::span<const uint32_t> units) {
  size_t count = 0;
  while (units.size() - count >= kCheckBlock && AllPrintableAscii(units.subspan(count).first<kCheckBlock>())) {
    count += kCheckBlock;
  }
  while (count < units.size() && IsPrintableAscii(units[count])) ++count;
  return count;
}
size_t OtherStretch(std::span<const uint32_t> units) {
  size_t count = 1;
  while (count < units.size() && !IsPrintableAscii(units[count])) ++count;
  return count;
}

// Characters that are printable ASCII, a byte each.
template <typename Unit>
void AppendAscii(std::span<const Unit> units, std::string* out) {
  const size_t at = out->size();
  out->resize(at + units.size());
  char* bytes = out->data() + at;
  for (size_t i = 0; i < units.size(); ++i) bytes[i] = static_cast<char>(units[i]);
}

// The document's characters as UTF-8, controls made visible. A stretch of printable ASCII is
// copied whole, and only the character that ends it is encoded alone.
void AppendVisible(std::u32string_view codePoints, std::string* out) {
  while (!codePoints.empty()) {
    size_t ascii = 0;
    while (ascii < codePoints.size() && IsPrintableAscii(codePoints[ascii])) ++ascii;
    AppendAscii(std::span(codePoints.data(), ascii), out);
    if (ascii == codePoints.size()) return;
    AppendUtf8(Visible(codePoints[ascii]), out);
    codePoints.remove_prefix(ascii + 1);
  }
}

// The body's finished text goes out at each paragraph end, and also once this much has gathered.
constexpr size_t kDrainBytes = 1 << 16;

}  // namespace

TextView::TextView(FILE* out, TextScope scope) : out_(out), scope_(scope) {
  stories_.push_back(Story{.kind = StoryKind::kBody});
}

void TextView::Take(const HostCall& call) {
  if (call.id == SOIdPutChar) {
    TakeCharacters(call.args);
    return;
  }
  FlushDecoder();
  charsets_.Take(call);
  const uint32_t first = call.args.empty() ? 0 : call.args[0];
  const uint32_t second = call.args.size() > 1 ? call.args[1] : 0;
  switch (call.id) {
    case SOIdPutSpecialChar: PutSpecial(first); break;
    case SOIdPutBreak: PutBreak(first); break;
    case SOIdSetAttribute: TakeAttribute(call.args); break;
    case SOIdDefineCounter: TakeCounter(call); break;
    case SOIdBeginTag: BeginGroup(first, second, call.record); break;
    case SOIdEndTag: EndGroup(first); break;
    case SOIdBeginTable: BeginTable(); break;
    case SOIdEndTable:
      if (hiddenGroups_ == 0 && Current().tableDepth > 0) --Current().tableDepth;
      break;
    default: break;
  }
}

void TextView::Finish() {
  FlushDecoder();
  CloseStoriesFrom(1);
  Story& body = stories_.front();
  if (body.lineOpen) {
    EndParagraph(body);
  } else {
    body.text += body.due;
    body.due.clear();
  }
  Drain();
}

// Most text is printable ASCII under the Unicode set: while no surrogate waits, such a unit is its
// own UTF-8 byte and leaves the decoder as it was, so a stretch of them is written directly. The
// units between such stretches, and every unit under another set, go through the decoder.
void TextView::TakeCharacters(std::span<const uint32_t> units) {
  const uint32_t charset = charsets_.current();
  const bool shown = Shown();
  while (!units.empty()) {
    const bool fDirect = charset == CharsetUnicode && !decoder_.HoldsSurrogate();
    const size_t ascii = fDirect ? AsciiStretch(units) : 0;
    if (ascii > 0) {
      if (shown) WriteAscii(units.first(ascii));
      units = units.subspan(ascii);
      continue;
    }
    const size_t other = charset == CharsetUnicode ? OtherStretch(units) : units.size();
    PutDecoded(charset, units.first(other));
    units = units.subspan(other);
  }
}

void TextView::PutDecoded(uint32_t charset, std::span<const uint32_t> units) {
  decoded_.clear();
  decoder_.PutRun(charset, units, &decoded_);
  if (!decoded_.empty() && Shown()) WriteDocumentText(decoded_);
}

void TextView::PutSpecial(uint32_t code) {
  if (!Shown()) return;
  Story& story = Current();
  if (code == SpecialPageBreak) {
    BreakLine(story);
    return;
  }
  // Inside a table a tab would read as a cell boundary.
  if (code == SpecialTab && story.tableDepth > 0) {
    WriteText(U' ');
    return;
  }
  for (const SpecialText& special : kSpecialTexts) {
    if (special.code != code) continue;
    WriteText(special.text);
    return;
  }
}

void TextView::PutBreak(uint32_t code) {
  if (hiddenGroups_ > 0) return;
  Story& story = Current();
  switch (code) {
    case BreakParagraph:
    case BreakParagraphDeleted:
    case BreakSectionPage:
      // A mark that the reader does not see joins its paragraph to the next; a cell's paragraphs
      // stay on its row's line.
      if (!Seen(story)) {
        story.markUnseen = story.lineOpen;
        break;
      }
      if (story.tableDepth > 0) {
        SeparateWords(story);
      } else {
        EndParagraph(story);
      }
      break;
    case BreakColumn:
      if (Seen(story)) BreakLine(story);
      break;
    case BreakCellEnd:
      ++story.cellsEnded;
      story.cellHasText = false;
      story.gap = Gap::kNone;
      break;
    case BreakRowEnd: EndRow(story); break;
    default: break;
  }
}

// A paragraph whose mark the reader does not see goes on in the next one, but not into a table.
void TextView::BeginTable() {
  if (hiddenGroups_ > 0) return;
  Story& story = Current();
  if (story.tableDepth == 0 && story.lineOpen && story.markUnseen) EndParagraph(story);
  ++story.tableDepth;
}

// Formatting inside a style's definition is the style's; formatting inside other groups whose text
// is not printed (list levels, counters, notes that are not seen) leaves the text's as it was.
void TextView::TakeAttribute(std::span<const uint32_t> args) {
  if (styles_.defining()) {
    styles_.TakeAttribute(args);
  } else if (hiddenGroups_ == 0) {
    TakeRunAttribute(args, styles_, &Current().run);
  }
}

void TextView::TakeCounter(const HostCall& call) {
  if (call.args.empty() || call.record.size() <= kCounterFormat) return;
  if (call.args[0] == CounterFootnote) footnoteFormat_ = call.record[kCounterFormat];
  if (call.args[0] == CounterEndnote) endnoteFormat_ = call.record[kCounterFormat];
}

void TextView::BeginGroup(uint32_t tag, uint32_t id, std::span<const uint32_t> record) {
  if (tag == TagDefinition && hiddenGroups_ == 0) styles_.BeginDefinition(record);
  Group group{.tag = tag, .role = RoleOf(tag, id), .story = stories_.size() - 1};
  switch (group.role) {
    case GroupRole::kHidden:
    case GroupRole::kStyleDefinition: ++hiddenGroups_; break;
    case GroupRole::kStory: {
      const bool note = tag == TagSubdoc && IsNoteStory(id);
      stories_.push_back(Story{.kind = note ? StoryKind::kNote : StoryKind::kAside});
      group.story = stories_.size() - 1;
      break;
    }
    case GroupRole::kMark: ++unopenedMarks_; break;
    case GroupRole::kPlain: break;
  }
  groups_.push_back(group);
}

// What a group is to the view. Everything inside a group whose text is not printed is not printed
// either. A note is entered at its reference, whose formatting is in force, so a note whose
// reference the reader does not see is not seen either.
TextView::GroupRole TextView::RoleOf(uint32_t tag, uint32_t id) {
  if (hiddenGroups_ > 0) return GroupRole::kHidden;
  if (tag == TagDefinition) return styles_.defining() ? GroupRole::kStyleDefinition : GroupRole::kHidden;
  if (IsOneOf(tag, kHiddenTags)) return GroupRole::kHidden;
  const bool fSeenOnly = scope_ == TextScope::kSeen;
  if (fSeenOnly && IsOneOf(tag, kUnseenTags)) return GroupRole::kHidden;
  if (tag == TagSubdoc && IsNoteStory(id) && !Seen(Current())) return GroupRole::kHidden;
  if (tag == TagSubdoc || tag == TagTextBox) return GroupRole::kStory;
  if (IsOneOf(tag, kMarkTags)) return GroupRole::kMark;
  return GroupRole::kPlain;
}

// The innermost open group of the tag ends; an end without a begin is passed over.
void TextView::EndGroup(uint32_t tag) {
  for (auto open = groups_.rbegin(); open != groups_.rend(); ++open) {
    if (open->tag != tag) continue;
    const Group group = *open;
    groups_.erase(std::next(open).base());
    if (group.role == GroupRole::kStory) {
      CloseStoriesFrom(group.story);
    } else {
      DropGroup(group);
    }
    return;
  }
}

// Text that the view writes itself: its own stand-ins for special characters, and U+FFFD.
void TextView::WriteText(std::u32string_view codePoints) {
  Story& story = StartText();
  for (const char32_t c : codePoints) AppendUtf8(c, &story.text);
  DrainLongBody();
}

void TextView::WriteText(char32_t codePoint) { WriteText(std::u32string_view(&codePoint, 1)); }

void TextView::WriteAscii(std::span<const uint32_t> units) {
  AppendAscii(units, &StartText().text);
  DrainLongBody();
}

void TextView::WriteDocumentText(std::u32string_view codePoints) {
  AppendVisible(codePoints, &StartText().text);
  DrainLongBody();
}

// The current story, with what is pending before its next text written and its line open.
TextView::Story& TextView::StartText() {
  Story& story = Current();
  BeforeText(story);
  story.lineOpen = true;
  story.cellHasText = true;
  return story;
}

// What is pending before the next text of a line: the tabs of the cells ended before it, the
// gap after the text before it, and the opening bracket of a note mark.
void TextView::BeforeText(Story& story) {
  for (; story.tabsWritten < story.cellsEnded; ++story.tabsWritten) story.text += '\t';
  if (story.gap == Gap::kSpace) story.text += ' ';
  if (story.gap == Gap::kNewline) story.text += '\n';
  story.gap = Gap::kNone;
  if (unopenedMarks_ == 0) return;
  const size_t current = stories_.size() - 1;
  for (Group& group : groups_) {
    if (group.role != GroupRole::kMark || group.bracketOpen || group.story != current) continue;
    story.text += '[';
    group.bracketOpen = true;
    group.markStart = story.text.size();
    group.drainsAtStart = drains_;
    --unopenedMarks_;
  }
}

void TextView::SeparateWords(Story& story) {
  if (story.cellHasText && story.gap == Gap::kNone) story.gap = Gap::kSpace;
}

// A page or column break: the text after it begins a new line, but the paragraph goes on, and
// its notes still wait for its end.
void TextView::BreakLine(Story& story) {
  if (story.tableDepth > 0) {
    SeparateWords(story);
  } else if (story.lineOpen) {
    story.gap = Gap::kNewline;
  }
}

void TextView::EndParagraph(Story& story) {
  story.text += '\n';
  story.lineOpen = false;
  story.markUnseen = false;
  story.cellHasText = false;
  story.gap = Gap::kNone;
  story.cellsEnded = 0;
  story.tabsWritten = 0;
  story.text += story.due;
  story.due.clear();
  if (&story == &stories_.front()) Drain();
}

// The row's line ends; its empty last cells still get their tabs.
void TextView::EndRow(Story& story) {
  for (; story.tabsWritten + 1 < story.cellsEnded; ++story.tabsWritten) story.text += '\t';
  EndParagraph(story);
}

void TextView::CloseStoriesFrom(size_t first) {
  if (first == 0) first = 1;  // the body is never closed
  // Groups begun inside the stories end with them.
  for (auto group = groups_.begin(); group != groups_.end();) {
    if (group->story < first) {
      ++group;
      continue;
    }
    DropGroup(*group);
    group = groups_.erase(group);
  }
  while (stories_.size() > first) {
    Story child = std::move(stories_.back());
    stories_.pop_back();
    PassOn(child, Current());
  }
}

// A story that ends goes to the story it was entered from: a note after that story's current
// paragraph, a header, footer or text box at once when that story is between lines.
void TextView::PassOn(Story& child, Story& parent) {
  // Headers, footers and text boxes end before their last paragraph mark.
  if (child.lineOpen) child.text += '\n';
  child.text += child.due;
  if (child.text.empty()) return;
  if (child.kind == StoryKind::kNote || parent.lineOpen || !parent.due.empty()) {
    parent.due += child.text;
    return;
  }
  parent.text += child.text;
  if (&parent == &stories_.front()) Drain();
}

void TextView::DropGroup(const Group& group) {
  switch (group.role) {
    case GroupRole::kStyleDefinition:
      styles_.EndDefinition();
      --hiddenGroups_;
      break;
    case GroupRole::kHidden: --hiddenGroups_; break;
    case GroupRole::kMark:
      if (!group.bracketOpen) {
        --unopenedMarks_;
      } else if (group.story < stories_.size()) {
        Story& story = stories_[group.story];
        RenumberMark(group, &story);
        story.text += ']';
      }
      break;
    case GroupRole::kPlain:
    case GroupRole::kStory: break;
  }
}

// The digits of a footnote's or an endnote's mark are written again in the note numbering format.
// A mark whose text is not a number (a mark the author chose, an annotation's initials) stays as
// it is.
void TextView::RenumberMark(const Group& group, Story* story) const {
  uint32_t format = 0;
  if (group.tag == TagFootnoteRef) {
    format = footnoteFormat_;
  } else if (group.tag == TagEndnoteRef) {
    format = endnoteFormat_;
  } else {
    return;
  }
  // The body's text may have gone out since the mark began.
  if (story == &stories_.front() && group.drainsAtStart != drains_) return;
  if (group.markStart > story->text.size()) return;
  const std::string_view digits = std::string_view(story->text).substr(group.markStart);
  if (digits.empty() || digits.size() > kMaxMarkDigits) return;
  uint32_t number = 0;
  const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (parsed.ec != std::errc() || parsed.ptr != digits.data() + digits.size()) return;
  story->text.resize(group.markStart);
  AppendNumber(number, format, &story->text);
}

// A mark of the body whose text may still be a number to write again holds the body's text back.
bool TextView::BodyMarkAwaitsNumber() const {
  const size_t written = stories_.front().text.size();
  for (const Group& group : groups_) {
    if (group.role != GroupRole::kMark || !group.bracketOpen || group.story != 0) continue;
    if (group.drainsAtStart != drains_ || group.markStart > written) continue;
    if (written - group.markStart <= kMaxMarkDigits) return true;
  }
  return false;
}

// A high surrogate left waiting when something other than a character comes shows as U+FFFD.
void TextView::FlushDecoder() {
  decoded_.clear();
  decoder_.Flush(&decoded_);
  if (!decoded_.empty() && Shown()) WriteText(decoded_);
}

void TextView::DrainLongBody() {
  if (stories_.size() == 1 && stories_.front().text.size() >= kDrainBytes && !BodyMarkAwaitsNumber()) Drain();
}

void TextView::Drain() {
  std::string& text = stories_.front().text;
  fwrite(text.data(), 1, text.size(), out_);
  text.clear();
  ++drains_;
}
