// The smallest complete host: loads the filter module, binds it through VwGetRtns, registers the
// few call-backs that carry text, and pulls a document's text to standard output, a line per
// paragraph, a table row's cells separated by tabs. Note marks are printed as the filter sends
// them, [1], and each story that arrives inside a paragraph is placed as the host's guide says:
// notes and comments after the paragraph that refers to them, headers, footers and text boxes on
// lines of their own before it. print_text.c does the same in C, with bold and italic marked.
//
//   print_text MODULE DOCUMENT
//
// Exit status: 0 read, 1 not read (bad arguments, the module or the file cannot be opened, or
// the filter refused the document), 2 read but the filter reported damage.
#include <dlfcn.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "w97filter/records.h"
#include "w97filter/routines.h"
#include "w97host/host_file.h"

namespace {

enum ExitStatus { kExitRead = 0, kExitNotRead = 1, kExitDamaged = 2 };

// The interface version this host speaks: it widens the routine table to all 32 slots.
constexpr uint32_t kInterfaceVersion = VwVersionNullSlots22;

// One story being read: the main text, or a note, comment, header, footer or text box entered
// from the story around it.
struct Story {
  bool after = false;  // placed after the paragraph around it, not before it
  std::string line;    // the paragraph being read
  std::string due;     // notes, and stories that came late, due after the paragraph
  int tableDepth = 0;  // open tables; a cell's paragraphs share their row's line
  int tabsOwed = 0;    // cells ended since the last text; a tab separates each from the next
  char gapOwed = 0;    // a space after a cell's paragraph, a newline after a line or page break
};

// What the call-backs share; the filter hands it back as the first host word of every call.
struct Printer {
  uint32_t charset = CharsetUnicode;
  uint16_t highSurrogate = 0;
  int hiddenGroups = 0;   // open groups whose text is not the document's
  bool markOwed = false;  // a note mark began: its bracket opens before its first character
  bool markOpen = false;
  bool damaged = false;
  std::vector<Story> stories = std::vector<Story>(1);  // the main text first, the innermost last

  void Put(char32_t c) {
    Story& story = stories.back();
    if (story.tabsOwed == 0 && story.gapOwed != 0) story.line += story.gapOwed;
    story.line.append(story.tabsOwed, '\t');
    story.tabsOwed = 0;
    story.gapOwed = 0;
    markOpen |= markOwed;
    if (std::exchange(markOwed, false)) story.line += '[';
    AppendUtf8(c, &story.line);
  }

  // A paragraph or row ends: it goes out with what is due after it.
  void EndParagraph(size_t index) {
    Story& story = stories[index];
    const std::string text = std::exchange(story.line, {}) + '\n' + std::exchange(story.due, {});
    story.tabsOwed = 0;
    story.gapOwed = 0;
    Deliver(index, text);
  }

  // A story's finished text goes where the story stands: the main text's to the output, a note's
  // after the paragraph that refers to it, a header's or text box's before the paragraph it came
  // in, unless that paragraph had begun.
  void Deliver(size_t index, const std::string& text) {
    while (index > 0 && !stories[index].after) --index;
    if (index == 0) {
      std::fwrite(text.data(), 1, text.size(), stdout);
    } else {
      stories[index - 1].due += text;
    }
  }

  void Enter(bool note) {
    const bool after = note || !stories.back().line.empty() || !stories.back().due.empty();
    stories.emplace_back().after = after;
  }

  // A story's open paragraph ends with it: a header, footer or text box may end without its last
  // paragraph's break.
  void Close(size_t index) {
    if (!stories[index].line.empty()) EndParagraph(index);
    Deliver(index, stories[index].due);
  }

  void Leave() {
    if (stories.size() == 1) return;
    Close(stories.size() - 1);
    stories.pop_back();
  }

  void Finish() {
    while (stories.size() > 1) Leave();
    Close(0);
  }

  // UTF-8: a lead byte that says how many bytes follow, then six bits in each.
  static void AppendUtf8(char32_t c, std::string* out) {
    constexpr unsigned kLeadBits[] = {0x00, 0xC0, 0xE0, 0xF0};
    const int following = c < 0x80 ? 0 : c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
    *out += static_cast<char>(kLeadBits[following] | (c >> (6 * following)));
    for (int i = following - 1; i >= 0; --i) *out += static_cast<char>(0x80 | ((c >> (6 * i)) & 0x3F));
  }
};

Printer& PrinterOf(SOUserWord user) { return *reinterpret_cast<Printer*>(user); }

// Code page 1252 differs from Latin-1 only in 0x80 to 0x9F.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};
// A symbol font's characters sit in the private-use area, where such fonts map them.
constexpr char32_t kSymbolFontBase = 0xF000;
constexpr char32_t kReplacementCharacter = 0xFFFD;

// UTF-16: two surrogates make one character, and a surrogate that is not half of a pair is none.
void PutUtf16(Printer& printer, uint32_t unit) {
  const bool high = unit >= 0xD800 && unit < 0xDC00;
  const bool low = unit >= 0xDC00 && unit < 0xE000;
  if (low && printer.highSurrogate != 0) {
    printer.Put(0x10000 + ((printer.highSurrogate - 0xD800u) << 10) + (unit - 0xDC00u));
    printer.highSurrogate = 0;
    return;
  }
  if (printer.highSurrogate != 0) printer.Put(kReplacementCharacter);
  printer.highSurrogate = high ? static_cast<uint16_t>(unit) : 0;
  if (!high) printer.Put(low ? kReplacementCharacter : unit);
}

// Document text comes as UTF-16 units; single characters may be switched to code page 1252 or a
// symbol font. A host with conversion tables would handle the other character sets as well.
void PutUnit(Printer& printer, uint32_t unit) {
  switch (printer.charset) {
    case CharsetUnicode: PutUtf16(printer, unit); return;
    case CharsetCp1252: printer.Put(unit >= 0x80 && unit < 0xA0 ? kCp1252High[unit - 0x80] : unit & 0xFF); break;
    case CharsetSymbol: printer.Put(kSymbolFontBase + (unit & 0xFF)); break;
    default: printer.Put(U'?'); break;
  }
  printer.highSurrogate = 0;
}

void PutChar(uint32_t ch, SOUserWord user, SOUserWord) {
  Printer& printer = PrinterOf(user);
  if (printer.hiddenGroups == 0) PutUnit(printer, ch);
}

void PutSpecialChar(uint32_t code, SOUserWord user, SOUserWord) {
  Printer& printer = PrinterOf(user);
  if (printer.hiddenGroups > 0) return;
  Story& story = printer.stories.back();
  // Inside a table a tab would read as a cell's end, and a break as the row's.
  if (code == SpecialTab) printer.Put(story.tableDepth > 0 ? U' ' : U'\t');
  if (code == SpecialLineBreak || code == SpecialPageBreak) {
    if (!story.line.empty()) story.gapOwed = story.tableDepth > 0 ? ' ' : '\n';
  }
  if (code == SpecialNoBreakSpace) printer.Put(0x00A0);
  if (code == SpecialNoBreakHyphen) printer.Put(0x2011);
}

// The filter asks at every paragraph, row and cell end whether to stop; this host reads on.
uint32_t PutBreak(uint32_t code, uint32_t, SOUserWord user, SOUserWord) {
  Printer& printer = PrinterOf(user);
  if (printer.hiddenGroups > 0) return 0;
  Story& story = printer.stories.back();
  switch (code) {
    case BreakCellEnd: ++story.tabsOwed; break;
    case BreakRowEnd:
      // The row's empty last cells still get their tabs.
      if (story.tabsOwed > 1) story.line.append(story.tabsOwed - 1, '\t');
      printer.EndParagraph(printer.stories.size() - 1);
      break;
    case BreakParagraph:
    case BreakParagraphDeleted:
    case BreakSectionPage:
      // A cell's paragraphs stay on their row's line.
      if (story.tableDepth == 0) {
        printer.EndParagraph(printer.stories.size() - 1);
      } else if (!story.line.empty() && story.tabsOwed == 0) {
        story.gapOwed = ' ';
      }
      break;
    default: break;
  }
  return 0;
}

// A table belongs to the story it begins in; one around a note or header stays open outside it.
void BeginTable(SOUserWord user, SOUserWord) { ++PrinterOf(user).stories.back().tableDepth; }
void EndTable(SOUserWord user, SOUserWord) {
  Story& story = PrinterOf(user).stories.back();
  if (story.tableDepth > 0) --story.tableDepth;
}

void SetCharSet(uint32_t charset, SOUserWord user, SOUserWord) { PrinterOf(user).charset = charset; }

// Style and list definitions, number and date formats and document properties arrive as tagged
// groups with text of their own; a host that wants only the body skips them.
bool IsHiddenGroup(uint32_t tag) {
  return tag == TagDefinition || tag == TagCounter || tag == TagDatePicture || tag == TagFormat || tag == TagProperty ||
         tag == TagPropertyName;
}

// Notes, comments, headers, footers and text boxes are stories of their own, which arrive inside
// a paragraph of the story around them. The top bits of a story's id are its kind.
bool IsNoteStory(uint32_t subdocId) {
  const uint32_t kind = subdocId & StoryKindMask;
  return kind == StoryAnnotations || kind == StoryEndnotes || kind == StoryFootnotes;
}

// A footnote's or endnote's number, at its reference and at the start of its text, and a
// comment's initials at its reference.
bool IsNoteMark(uint32_t tag) { return tag == TagFootnoteRef || tag == TagEndnoteRef || tag == TagAnnotationRef; }

bool IsStory(uint32_t tag) { return tag == TagSubdoc || tag == TagTextBox; }

void BeginTag(uint32_t tag, uint32_t id, const void*, SOUserWord user, SOUserWord) {
  Printer& printer = PrinterOf(user);
  if (IsHiddenGroup(tag)) ++printer.hiddenGroups;
  if (IsNoteMark(tag)) printer.markOwed = printer.hiddenGroups == 0;
  if (IsStory(tag)) printer.Enter(tag == TagSubdoc && IsNoteStory(id));
}

// SOEndTag closes the innermost open group of its tag, so the host keeps the stories it is in.
void EndTag(uint32_t tag, uint32_t, SOUserWord user, SOUserWord) {
  Printer& printer = PrinterOf(user);
  // A mark without characters (a comment's without initials) gets no brackets.
  if (IsNoteMark(tag) && std::exchange(printer.markOpen, false)) printer.Put(U']');
  if (IsNoteMark(tag)) printer.markOwed = false;
  if (IsHiddenGroup(tag) && printer.hiddenGroups > 0) --printer.hiddenGroups;
  if (IsStory(tag)) printer.Leave();
}

void ReportError(uint32_t, SOUserWord user, SOUserWord) { PrinterOf(user).damaged = true; }

template <typename Routine>
Routine Slot(const std::array<VwRoutine, VwRoutineTableSlots>& table, VwRoutineSlot slot) {
  return reinterpret_cast<Routine>(table[slot]);
}

// Every call-back not registered stays the filter's own routine that does nothing.
void RegisterCallbacks(VwSetSoRtnFn setSoRtn, W97Proc* proc) {
  setSoRtn(SOIdPutChar, reinterpret_cast<SORoutine>(&PutChar), proc);
  setSoRtn(SOIdPutSpecialChar, reinterpret_cast<SORoutine>(&PutSpecialChar), proc);
  setSoRtn(SOIdPutBreak, reinterpret_cast<SORoutine>(&PutBreak), proc);
  setSoRtn(SOIdSetCharSet, reinterpret_cast<SORoutine>(&SetCharSet), proc);
  setSoRtn(SOIdBeginTable, reinterpret_cast<SORoutine>(&BeginTable), proc);
  setSoRtn(SOIdEndTable, reinterpret_cast<SORoutine>(&EndTable), proc);
  setSoRtn(SOIdBeginTag, reinterpret_cast<SORoutine>(&BeginTag), proc);
  setSoRtn(SOIdEndTag, reinterpret_cast<SORoutine>(&EndTag), proc);
  setSoRtn(SOIdReportError, reinterpret_cast<SORoutine>(&ReportError), proc);
}

// One document through one instance: open, section start, read calls to the end, close.
int PrintDocument(const std::array<VwRoutine, VwRoutineTableSlots>& table, FileObject* file) {
  W97Proc* proc = Slot<VwAllocProcFn>(table, SlotAllocProc)();
  if (proc == nullptr) return kExitNotRead;
  Printer printer;
  // The host's handle for the instance (here its printer's address) means nothing to the filter,
  // which only writes it to the place the host names. VwLocalUp also sets every call-back slot to
  // the filter's empty routine, so it comes before the registrations.
  uintptr_t localHandle = 0;
  Slot<VwLocalUpFn>(table, SlotLocalUp)(reinterpret_cast<uintptr_t>(&printer), &localHandle, proc);
  RegisterCallbacks(Slot<VwSetSoRtnFn>(table, SlotSetSoRtn), proc);
  Slot<VwSetUserFn>(table, SlotSetUser)(reinterpret_cast<SOUserWord>(&printer), 0, proc);

  // The character set of 8-bit property strings that do not name their own.
  SOFilterInfo info{.version = 0, .charset = CharsetCp1252, .szFormatName = {}};
  const int32_t opened = Slot<VwStreamOpenFn>(table, SlotStreamOpen)(file, ChooseFileId(file), 0, &info, proc);
  if (opened == VwOpenOk) {
    Slot<VwStreamSectionFn>(table, SlotStreamSection)(file, proc);
    const VwStreamReadFn streamRead = Slot<VwStreamReadFn>(table, SlotStreamRead);
    while (streamRead(file, proc) == VwReadMore) {
    }
    Slot<VwStreamCloseFn>(table, SlotStreamClose)(file, proc);
    printer.Finish();
  } else {
    std::fprintf(stderr, "print_text: the filter refused the document (%d)\n", opened);
  }
  Slot<VwLocalDownFn>(table, SlotLocalDown)(localHandle, &localHandle, proc);
  Slot<VwFreeProcFn>(table, SlotFreeProc)(proc);
  if (opened != VwOpenOk) return kExitNotRead;
  return printer.damaged ? kExitDamaged : kExitRead;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: print_text MODULE DOCUMENT\n");
    return kExitNotRead;
  }
  void* module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  const auto getRtns = module != nullptr ? reinterpret_cast<VwGetRtnsFn>(dlsym(module, "VwGetRtns")) : nullptr;
  if (getRtns == nullptr) {
    std::fprintf(stderr, "print_text: %s\n", dlerror());
    if (module != nullptr) dlclose(module);
    return kExitNotRead;
  }
  std::array<VwRoutine, VwRoutineTableSlots> table{};
  getRtns(table.data(), kInterfaceVersion);

  std::string error;
  FileObject* file = OpenHostFile(argv[2], &error);
  if (file == nullptr) {
    std::fprintf(stderr, "print_text: %s: %s\n", argv[2], error.c_str());
    dlclose(module);
    return kExitNotRead;
  }
  const int status = PrintDocument(table, file);
  CloseHostFile(file);
  dlclose(module);
  if (status == kExitDamaged) std::fprintf(stderr, "print_text: damaged data; the text may be incomplete\n");
  return status;
}
