// The text view: UTF-8 plain text for a person or an indexer, the document as its reader sees it.
// Each paragraph is a line, a table row is one line with a tab between its cells, and special
// characters are their Unicode equivalents. A note or annotation follows, line by line, the
// paragraph that refers to it, and a note's mark reads in the document's note numbering format;
// headers, footers and text boxes stand on lines of their own. Definitions, counters, date
// pictures, formats and properties print nothing. Hidden text, deleted revisions and the entries
// that indexes and tables of contents are built from are not seen by a reader and print only
// when all text is asked for. Control characters from a document are shown as visible symbols,
// never written raw.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "charsets.h"
#include "unseen_text.h"
#include "view.h"

// What the text view prints: what the document's reader sees, or all of its text.
enum class TextScope {
  kSeen,
  kAll,  // also hidden text, deleted revisions, and the entries of indexes and contents
};

class TextView final : public View {
 public:
  explicit TextView(FILE* out, TextScope scope = TextScope::kSeen);
  void Take(const HostCall& call) override;
  void TakeCharacters(std::span<const uint32_t> units) override;
  void Finish() override;

 private:
  enum class StoryKind {
    kBody,   // the document's main text
    kNote,   // footnote, endnote or annotation: follows the paragraph that refers to it
    kAside,  // header, footer or text box: stands where it comes, between lines
  };
  // What separates the text already on a line from the text that may follow it.
  enum class Gap { kNone, kSpace, kNewline };

  // The text of one story being read, and where its current line stands.
  struct Story {
    StoryKind kind;
    std::string text;  // written and not yet passed on (for the body: not yet output)
    std::string due;   // notes and asides that go after the current paragraph
    bool lineOpen = false;
    bool cellHasText = false;
    Gap gap = Gap::kNone;
    uint32_t tableDepth = 0;
    uint32_t cellsEnded = 0;  // in the current table row
    uint32_t tabsWritten = 0;
    bool markUnseen = false;  // the line goes on past a paragraph mark that the reader does not see
    RunToggles run;           // what decides whether the reader sees the story's text
  };

  enum class GroupRole {
    kPlain,
    kStory,
    kHidden,           // its text is not the document's, or is not seen
    kStyleDefinition,  // hidden too; its toggles are the style's
    kMark,
  };
  // An open SOBeginTag group.
  struct Group {
    uint32_t tag;
    GroupRole role;
    size_t story;              // the story it began in (for kStory: the story it opened)
    bool bracketOpen = false;  // kMark: its opening bracket has been written
    size_t markStart = 0;      // kMark: where its text begins in the story's text
    uint64_t drainsAtStart = 0;
  };

  void PutDecoded(uint32_t charset, std::span<const uint32_t> units);
  void PutSpecial(uint32_t code);
  void PutBreak(uint32_t code);
  void BeginTable();
  void TakeAttribute(std::span<const uint32_t> args);
  void TakeCounter(const HostCall& call);
  void BeginGroup(uint32_t tag, uint32_t id, std::span<const uint32_t> record);
  GroupRole RoleOf(uint32_t tag, uint32_t id);
  void EndGroup(uint32_t tag);

  void WriteText(std::u32string_view codePoints);
  void WriteText(char32_t codePoint);
  void WriteAscii(std::span<const uint32_t> units);
  void WriteDocumentText(std::u32string_view codePoints);
  Story& StartText();
  void BeforeText(Story& story);
  void SeparateWords(Story& story);
  void BreakLine(Story& story);
  void EndParagraph(Story& story);
  void EndRow(Story& story);
  void CloseStoriesFrom(size_t first);
  void PassOn(Story& child, Story& parent);
  void DropGroup(const Group& group);
  void RenumberMark(const Group& group, Story* story) const;
  bool BodyMarkAwaitsNumber() const;
  void FlushDecoder();
  void DrainLongBody();
  void Drain();

  Story& Current() { return stories_.back(); }
  // Whether the reader sees the story's text under its current formatting.
  bool Seen(const Story& story) const { return scope_ == TextScope::kAll || story.run.on == 0; }
  // Whether text that comes now is printed.
  bool Shown() { return hiddenGroups_ == 0 && Seen(Current()); }

  FILE* out_;
  TextScope scope_;
  StyleToggles styles_;
  uint32_t footnoteFormat_ = NumberFootnoteDefault;  // SONumberFormat of the note counters
  uint32_t endnoteFormat_ = NumberArabic;
  CharsetInForce charsets_;
  Decoder decoder_;
  std::u32string decoded_;
  std::vector<Story> stories_;  // the body first, then the stories entered from it
  std::vector<Group> groups_;
  uint32_t hiddenGroups_ = 0;
  uint32_t unopenedMarks_ = 0;
  uint64_t drains_ = 0;  // how often the body's text has gone out
};
