// What goes into the content and what stays out, and the comparison of two contents.
#include "w97check/content.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>

#include "host/utf8.h"
#include "w97check/tag_names.h"
#include "w97filter/records.h"

namespace {

// Word offsets of the records whose ids the content resolves.
constexpr size_t kWordBytes = sizeof(uint32_t);
constexpr size_t kLinkTargetWord = offsetof(SOLinkDesc, idTarget) / kWordBytes;
constexpr size_t kReferenceTargetWord = offsetof(SORefDesc, idTarget) / kWordBytes;
constexpr size_t kPictureDataWord = offsetof(SOGraphicDesc, idGraphic) / kWordBytes;
constexpr size_t kPictureObjectWord = offsetof(SOGraphicDesc, idObject) / kWordBytes;

// Argument positions of the calls whose arguments go in.
constexpr size_t kRowCellCountArg = 5;  // SOPutTableRow(left, height, rule, 0, alignment, cells)
constexpr size_t kHeaderSubdocArg = 1;  // SOPutHdrFtrReference(0, subdocId, kind)
constexpr size_t kHeaderKindArg = 2;
constexpr size_t kAttributeKindArg = 0;  // SOSetAttribute(kind, a, b, c)

// Definitions hold formatting and the number texts of counters; the filter sends a paragraph's
// numbering definition again with its formatting after a resume, so these runs are formatting.
bool IsDefinitionTag(uint32_t tag) { return tag == TagDefinition || tag == TagCounter || tag == TagFormat; }

// Runs whose descriptor carries a description id that the host gave out: the content holds the
// target the description names instead, since the ids run on with every description the host sees.
std::optional<size_t> TargetWord(uint32_t tag) {
  if (tag == TagHyperlink) return kLinkTargetWord;
  if (tag == TagReference) return kReferenceTargetWord;
  return std::nullopt;
}

uint32_t WordAt(std::span<const uint32_t> words, size_t at) { return at < words.size() ? words[at] : 0; }
uint32_t ArgAt(const HostCall& call, size_t at) { return WordAt(call.args, at); }

// A registered string without the terminating units the filter counts in.
std::u16string WithoutTerminators(std::u16string_view text) {
  while (!text.empty() && text.back() == u'\0') text.remove_suffix(1);
  return std::u16string(text);
}

void AppendAscii(std::string_view ascii, std::u16string* out) { out->append(ascii.begin(), ascii.end()); }
void AppendNumber(uint32_t n, std::u16string* out) { AppendAscii(std::to_string(n), out); }

// How a description's elements are written into the content: a string element by the string,
// after its prefix, and a numeric one by its two words.
struct LocationForm {
  uint32_t kind;
  const char* prefix;
  bool fString;  // the element's first word is the id of a registered string
};
constexpr std::array<LocationForm, 7> kLocationForms = {{
    {LocStreamPath, "", true},
    {LocExternalFile, "file:", true},
    {LocLinkAddress, "", true},
    {LocLinkLocation, "#", true},
    {LocByteRange, "@", false},
    {LocDeflate, "deflated:", false},
    {LocSupportFilter, "shape:", false},
}};

// Whether item i of a and item j of b are the same, their details compared by their text.
bool SameItem(const Content& a, size_t i, const Content& b, size_t j) {
  const ContentItem& x = a.items[i];
  const ContentItem& y = b.items[j];
  return x.kind == y.kind && x.value == y.value && x.id == y.id && a.details[x.detail] == b.details[y.detail];
}

// ---- Rendering for reports.

constexpr size_t kItemsBefore = 8;
constexpr size_t kItemsAfter = 12;
constexpr size_t kDetailUnitsShown = 32;

std::string Hex(uint32_t n) {
  char text[16];
  snprintf(text, sizeof text, "0x%X", n);
  return text;
}

struct BreakName {
  uint32_t code;
  const char* name;
};
constexpr std::array<BreakName, 7> kBreakNames = {{
    {BreakParagraph, "paragraph"},
    {BreakEndOfDocument, "end of document"},
    {BreakParagraphDeleted, "deleted paragraph"},
    {BreakRowEnd, "row end"},
    {BreakCellEnd, "cell end"},
    {BreakColumn, "column"},
    {BreakSectionPage, "section page"},
}};

std::string BreakText(uint32_t code) {
  for (const BreakName& entry : kBreakNames) {
    if (entry.code == code) return entry.name;
  }
  return "break " + std::to_string(code);
}

void AppendUtf8Units(std::u16string_view units, std::string* out) {
  for (const char16_t unit : units) AppendUtf8(unit, out);
}

// A character as itself, unless it is a control character, which is shown by its code.
void AppendCharacter(uint32_t unit, std::string* out) {
  constexpr uint32_t kFirstPrintable = 0x20;
  constexpr uint32_t kDelete = 0x7F;
  constexpr uint32_t kLastC1 = 0x9F;
  if (unit < kFirstPrintable || (unit >= kDelete && unit <= kLastC1)) {
    char code[12];
    snprintf(code, sizeof code, "\\u%04X", unit);
    *out += code;
  } else {
    AppendUtf8(unit, out);
  }
}

void AppendItem(const Content& content, size_t i, std::string* out) {
  const ContentItem& item = content.items[i];
  std::string text;
  switch (item.kind) {
    case ItemKind::Character: AppendCharacter(item.value, out); return;
    case ItemKind::SymbolCharacter: text = "symbol " + Hex(item.value); break;
    case ItemKind::Special: text = "special " + std::to_string(item.value); break;
    case ItemKind::Break: text = BreakText(item.value); break;
    case ItemKind::TableBegin: text = "table"; break;
    case ItemKind::TableEnd: text = "/table"; break;
    case ItemKind::Row: text = "row of " + std::to_string(item.value) + " cells"; break;
    case ItemKind::Cell: text = "cell"; break;
    case ItemKind::NoteReference: text = "note " + std::to_string(item.value) + " " + Hex(item.id); break;
    case ItemKind::HeaderReference: text = "header " + std::to_string(item.value) + " " + Hex(item.id); break;
    case ItemKind::TagBegin: text = TagName(item.value) + " " + Hex(item.id); break;
    case ItemKind::TagEnd: text = "/" + TagName(item.value); break;
    case ItemKind::Picture: text = "picture"; break;
  }
  if (item.detail != 0) {
    const std::u16string_view detail = content.details[item.detail];
    text += " '";
    AppendUtf8Units(detail.substr(0, kDetailUnitsShown), &text);
    text += detail.size() > kDetailUnitsShown ? "...'" : "'";
  }
  *out += "<" + text + ">";
}

std::string Items(const Content& content, size_t first, size_t last) {
  std::string out;
  for (size_t i = first; i < std::min(last, content.items.size()); ++i) AppendItem(content, i, &out);
  return out;
}

size_t CharactersBefore(const Content& content, size_t at) {
  const auto end = content.items.begin() + static_cast<ptrdiff_t>(std::min(at, content.items.size()));
  return static_cast<size_t>(std::count_if(content.items.begin(), end,
                                           [](const ContentItem& item) { return item.kind == ItemKind::Character; }));
}

std::string WhatFollows(const Content& content, size_t at) {
  if (at >= content.items.size()) return "nothing more";
  std::string quoted = "\"";
  quoted += Items(content, at, at + kItemsAfter);
  return quoted += "\"";
}

}  // namespace

std::string Excerpt(std::u16string_view text, size_t at) {
  constexpr size_t kUnitsAround = 20;
  const size_t first = at > kUnitsAround ? at - kUnitsAround : 0;
  std::string out = "\"";
  AppendUtf8Units(text.substr(first, at - first), &out);
  out += "|";
  AppendUtf8Units(text.substr(at, kUnitsAround), &out);
  return out + "\"";
}

std::optional<size_t> FirstDifference(const Content& a, const Content& b) {
  const size_t common = std::min(a.items.size(), b.items.size());
  for (size_t i = 0; i < common; ++i) {
    if (!SameItem(a, i, b, i)) return i;
  }
  if (a.items.size() == b.items.size()) return std::nullopt;
  return common;
}

std::string DescribeDifference(const Content& a, std::string_view aName, const Content& b, std::string_view bName) {
  const std::optional<size_t> at = FirstDifference(a, b);
  if (!at) return "";
  const size_t before = *at > kItemsBefore ? *at - kItemsBefore : 0;
  return "at item " + std::to_string(*at + 1) + " of " + std::to_string(a.items.size()) + " (after " +
         std::to_string(CharactersBefore(a, *at)) + " characters, \"" + Items(a, before, *at) +
         "\"): " + std::string(aName) + " has " + WhatFollows(a, *at) + ", " + std::string(bName) + " has " +
         WhatFollows(b, *at);
}

void ContentRecorder::Add(ItemKind kind, uint32_t value, uint32_t id, std::u16string_view detail) {
  uint32_t index = 0;
  if (!detail.empty()) {
    index = static_cast<uint32_t>(content_.details.size());
    content_.details.emplace_back(detail);
  }
  content_.items.push_back({.kind = kind, .value = value, .id = id, .detail = index});
}

void ContentRecorder::TakeCharacters(std::span<const uint32_t> units) {
  if (cDefinitionsOpen_ != 0) return;
  const ItemKind kind = charset_ == CharsetSymbol ? ItemKind::SymbolCharacter : ItemKind::Character;
  for (const uint32_t unit : units) Add(kind, unit);
}

std::u16string ContentRecorder::DescriptionText(uint32_t id) const {
  const auto found = descriptions_.find(id);
  return found != descriptions_.end() ? found->second : u"";
}

// A location element of the open description, with the string it names written out.
void ContentRecorder::TakeLocation(const HostCall& call) {
  const uint32_t kind = ArgAt(call, 1);
  const uint32_t a = ArgAt(call, 2);
  const uint32_t b = ArgAt(call, 3);
  if (!descriptionText_.empty()) descriptionText_ += u" ";
  const auto form = std::find_if(kLocationForms.begin(), kLocationForms.end(),
                                 [kind](const LocationForm& entry) { return entry.kind == kind; });
  if (form == kLocationForms.end()) {
    AppendAscii("kind " + std::to_string(kind) + ":", &descriptionText_);
  } else {
    AppendAscii(form->prefix, &descriptionText_);
    if (form->fString) {
      const auto found = strings_.find(a);
      if (found != strings_.end()) descriptionText_ += found->second;
      return;
    }
  }
  AppendNumber(a, &descriptionText_);
  descriptionText_ += u"+";
  AppendNumber(b, &descriptionText_);
}

void ContentRecorder::BeginTag(const HostCall& call) {
  const uint32_t tag = ArgAt(call, 0);
  if (IsDefinitionTag(tag)) {
    ++cDefinitionsOpen_;
    return;
  }
  // A run's complex-script group is part of its character formatting.
  if (tag == TagBidiGroup) return;
  if (const std::optional<size_t> word = TargetWord(tag)) {
    Add(ItemKind::TagBegin, tag, 0, DescriptionText(WordAt(call.record, *word)));
    return;
  }
  Add(ItemKind::TagBegin, tag, ArgAt(call, 1));
}

void ContentRecorder::EndTag(const HostCall& call) {
  const uint32_t tag = ArgAt(call, 0);
  if (IsDefinitionTag(tag)) {
    if (cDefinitionsOpen_ != 0) --cDefinitionsOpen_;
    return;
  }
  if (tag == TagBidiGroup) return;
  Add(ItemKind::TagEnd, tag, TargetWord(tag) ? 0 : ArgAt(call, 1));
}

void ContentRecorder::Take(const HostCall& call) {
  switch (call.id) {
    case SOIdPutChar: TakeCharacters(call.args); break;
    // The character set is formatting, but a character sent under the symbol set is another
    // character than the same code in a text set.
    case SOIdSetCharSet: charset_ = ArgAt(call, 0); break;
    case SOIdPutSpecialChar:
      if (cDefinitionsOpen_ == 0) Add(ItemKind::Special, ArgAt(call, 0));
      break;
    // Checkpoints and the end of the stylesheet come between steps of the one-time work, and a
    // read call that ends at one sends it again when the next call takes the step up.
    case SOIdPutBreak:
      if (ArgAt(call, 0) != BreakCheckpoint && ArgAt(call, 0) != BreakStylesDone) Add(ItemKind::Break, ArgAt(call, 0));
      break;
    case SOIdBeginTable: Add(ItemKind::TableBegin); break;
    case SOIdEndTable: Add(ItemKind::TableEnd); break;
    // A row's widths, heights and borders are formatting; how many cells it has is structure.
    case SOIdPutTableRow: Add(ItemKind::Row, ArgAt(call, kRowCellCountArg)); break;
    case SOIdPutTableCell: Add(ItemKind::Cell); break;
    // Which note, header or footer is referred to where is structure; the ids carry the story's
    // kind and the entry's number, which the filter keeps in its saved state.
    case SOIdPutNoteReference: Add(ItemKind::NoteReference, ArgAt(call, 0), ArgAt(call, 1)); break;
    case SOIdPutHdrFtrReference:
      Add(ItemKind::HeaderReference, ArgAt(call, kHeaderKindArg), ArgAt(call, kHeaderSubdocArg));
      break;
    case SOIdBeginTag: BeginTag(call); break;
    case SOIdEndTag: EndTag(call); break;
    // A picture is known by where its bytes lie: its sizes, crops and borders are formatting.
    case SOIdPutGraphic: {
      std::u16string where = DescriptionText(WordAt(call.record, kPictureDataWord));
      const std::u16string object = DescriptionText(WordAt(call.record, kPictureObjectWord));
      if (!object.empty()) where += u" object " + object;
      Add(ItemKind::Picture, 0, 0, where);
      break;
    }
    // The ids the host wrote back are kept only to name what the content refers to.
    case SOIdRegisterString:
      if (call.writtenId && call.text) strings_[*call.writtenId] = WithoutTerminators(*call.text);
      break;
    case SOIdBeginDescription:
      openDescription_ = call.writtenId;
      descriptionText_.clear();
      break;
    case SOIdSetAttribute:
      if (!openDescription_) break;
      if (ArgAt(call, kAttributeKindArg) == AttrLocation) TakeLocation(call);
      if (ArgAt(call, kAttributeKindArg) == AttrEndDescription) {
        descriptions_[*openDescription_] = descriptionText_;
        openDescription_.reset();
      }
      break;
    // Everything else is formatting, the font table, the settings, the numbers and flags among
    // the document's properties (sent once, at section start) and the reports of errors.
    default: break;
  }
}
