// The text view: a line per paragraph, notes after the paragraph that refers to them.
#include "text_view.h"

#include <array>
#include <iterator>

#include "utf8.h"

namespace {

// Groups whose text is not the document's: style and list definitions, number texts, date
// pictures, number and date formats, document properties and their names.
constexpr std::array<uint32_t, 6> kHiddenTags = {TagDefinition, TagCounter,  TagDatePicture,
                                                 TagFormat,     TagProperty, TagPropertyName};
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

// The body's finished text goes out at each paragraph end, and also once this much has gathered.
constexpr size_t kDrainBytes = 1 << 16;

}  // namespace

TextView::TextView(FILE* out) : out_(out) { stories_.push_back(Story{.kind = StoryKind::kBody}); }

void TextView::Take(const HostCall& call) {
  if (call.id != SOIdPutChar) FlushDecoder();
  charsets_.Take(call);
  const uint32_t first = call.args.empty() ? 0 : call.args[0];
  const uint32_t second = call.args.size() > 1 ? call.args[1] : 0;
  switch (call.id) {
    case SOIdPutChar: PutCharacter(first); break;
    case SOIdPutSpecialChar: PutSpecial(first); break;
    case SOIdPutBreak: PutBreak(first); break;
    case SOIdBeginTag: BeginGroup(first, second); break;
    case SOIdEndTag: EndGroup(first); break;
    case SOIdBeginTable:
      if (hiddenGroups_ == 0) ++Current().tableDepth;
      break;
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

void TextView::PutCharacter(uint32_t unit) {
  decoded_.clear();
  decoder_.Put(charsets_.current(), unit, &decoded_);
  if (hiddenGroups_ > 0 || decoded_.empty()) return;
  for (char32_t& c : decoded_) c = Visible(c);
  WriteText(decoded_);
}

void TextView::PutSpecial(uint32_t code) {
  if (hiddenGroups_ > 0) return;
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
      // A cell's paragraphs stay on its row's line.
      if (story.tableDepth > 0) {
        SeparateWords(story);
      } else {
        EndParagraph(story);
      }
      break;
    case BreakColumn: BreakLine(story); break;
    case BreakCellEnd:
      ++story.cellsEnded;
      story.cellHasText = false;
      story.gap = Gap::kNone;
      break;
    case BreakRowEnd: EndRow(story); break;
    default: break;
  }
}

void TextView::BeginGroup(uint32_t tag, uint32_t id) {
  Group group{.tag = tag, .role = GroupRole::kPlain, .story = stories_.size() - 1};
  if (hiddenGroups_ > 0 || IsOneOf(tag, kHiddenTags)) {
    group.role = GroupRole::kHidden;
    ++hiddenGroups_;
  } else if (tag == TagSubdoc || tag == TagTextBox) {
    group.role = GroupRole::kStory;
    const bool note = tag == TagSubdoc && IsNoteStory(id);
    stories_.push_back(Story{.kind = note ? StoryKind::kNote : StoryKind::kAside});
    group.story = stories_.size() - 1;
  } else if (IsOneOf(tag, kMarkTags)) {
    group.role = GroupRole::kMark;
    ++unopenedMarks_;
  }
  groups_.push_back(group);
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

void TextView::WriteText(const std::u32string& codePoints) {
  Story& story = Current();
  BeforeText(story);
  for (const char32_t c : codePoints) AppendUtf8(c, &story.text);
  story.lineOpen = true;
  story.cellHasText = true;
  if (stories_.size() == 1 && story.text.size() >= kDrainBytes) Drain();
}

void TextView::WriteText(char32_t codePoint) { WriteText(std::u32string(1, codePoint)); }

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
  if (group.role == GroupRole::kHidden) {
    --hiddenGroups_;
  } else if (group.role == GroupRole::kMark) {
    if (!group.bracketOpen) {
      --unopenedMarks_;
    } else if (group.story < stories_.size()) {
      stories_[group.story].text += ']';
    }
  }
}

// A high surrogate left waiting when something other than a character comes shows as U+FFFD.
void TextView::FlushDecoder() {
  decoded_.clear();
  decoder_.Flush(&decoded_);
  if (hiddenGroups_ == 0 && !decoded_.empty()) WriteText(decoded_);
}

void TextView::Drain() {
  std::string& text = stories_.front().text;
  fwrite(text.data(), 1, text.size(), out_);
  text.clear();
}
