// The tags of the host's vocabulary by name.
#include "w97check/tag_names.h"

#include <array>
#include <cstdio>

#include "frame/host/callbacks.h"

namespace {

struct NamedTag {
  uint32_t tag;
  const char* name;
};

// The size must equal the number of rows: a larger one would leave trailing entries with tag 0 and
// a null name, and TagName(0) could then build a string from null.
constexpr std::array<NamedTag, 22> kTagNames = {{
    {TagProperty, "property"},
    {TagBookmark, "bookmark"},
    {TagHyperlink, "hyperlink"},
    {TagFootnoteRef, "footnote-ref"},
    {TagAnnotationRef, "annotation-ref"},
    {TagEndnoteRef, "endnote-ref"},
    {TagDefinition, "definition"},
    {TagSubdoc, "subdoc"},
    {TagIndexEntry, "index-entry"},
    {TagFormat, "format"},
    {TagCounter, "counter"},
    {TagTocEntry, "toc-entry"},
    {TagToc, "toc"},
    {TagIndex, "index"},
    {TagPropertyName, "property-name"},
    {TagReference, "reference"},
    {TagDatePicture, "date-picture"},
    {TagSymbol, "symbol"},
    {TagDateField, "date-field"},
    {TagBidiGroup, "bidi-group"},
    {TagTextBox, "text-box"},
    {TagFrame, "frame"},
}};

}  // namespace

std::string TagName(uint32_t tag) {
  // The first match wins, so a second row for the same tag would never be reached.
  for (const NamedTag& entry : kTagNames) {
    if (entry.tag == tag) return entry.name;
  }
  // The longest text is 6 characters of prefix and 8 hex digits, 15 bytes with the terminator;
  // 0x2A gives "tag 0x0000002A".
  char text[16];
  snprintf(text, sizeof text, "tag 0x%08X", tag);
  return text;
}
