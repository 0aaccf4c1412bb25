// The content of a reading: what the host receives of a document that must not depend on where it
// stopped. It is the text and its structure, never the formatting, which the filter sends again
// after every resume. ContentRecorder says, call-back by call-back, what goes in and why.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/call_log.h"

enum class ItemKind : uint8_t {
  Character,        // value: the SOPutChar unit
  SymbolCharacter,  // value: a unit sent under the symbol set: a symbol font's glyph, no letter
  Special,          // value: the SOPutSpecialChar code
  Break,            // value: the SOPutBreak code
  TableBegin,       // SOBeginTable
  TableEnd,         // SOEndTable
  Row,              // SOPutTableRow; value: its cell count
  Cell,             // SOPutTableCell
  NoteReference,    // value: the note kind, id: the note id
  HeaderReference,  // value: the header or footer kind, id: the sub-document id
  TagBegin,         // value: the tag, id: its id; detail: a link's target
  TagEnd,           // value: the tag, id: its id
  Picture,          // detail: where the picture's and the object's bytes lie
};

struct ContentItem {
  ItemKind kind;
  uint32_t value = 0;
  uint32_t id = 0;
  uint32_t detail = 0;  // an index into Content::details; 0 for none
};

struct Content {
  std::vector<ContentItem> items;
  std::vector<std::u16string> details = {u""};
};

// The first item at which the two differ, the shorter one's end included; none when they are the
// same.
std::optional<size_t> FirstDifference(const Content& a, const Content& b);

// Where two contents first differ, for a report: the position, what came before it, and what each
// has from there on, each under its name. Empty when they are the same.
std::string DescribeDifference(const Content& a, std::string_view aName, const Content& b, std::string_view bName);

// A few characters around a position of a text, as UTF-8 for a report.
std::string Excerpt(std::u16string_view text, size_t at);

// Builds the content of a reading from the call-backs, in the order the host receives them.
class ContentRecorder {
 public:
  void Take(const HostCall& call);
  void TakeCharacters(std::span<const uint32_t> units);

  const Content& content() const { return content_; }
  Content& content() { return content_; }

 private:
  void Add(ItemKind kind, uint32_t value = 0, uint32_t id = 0, std::u16string_view detail = {});
  void BeginTag(const HostCall& call);
  void EndTag(const HostCall& call);
  void TakeLocation(const HostCall& call);
  std::u16string DescriptionText(uint32_t id) const;

  Content content_;
  // The definition runs open: their characters are number texts, not the document's.
  uint32_t cDefinitionsOpen_ = 0;
  // What the host gave out ids for: registered strings, and descriptions of where things lie.
  std::unordered_map<uint32_t, std::u16string> strings_;
  std::unordered_map<uint32_t, std::u16string> descriptions_;
  std::optional<uint32_t> openDescription_;
  std::u16string descriptionText_;
  uint32_t charset_ = CharsetUnicode;  // the set of the characters that come, as SOSetCharSet gave it
};
