/* A complete host in C11: loads the filter module, binds it through VwGetRtns, gives it a file
 * object over the document's compound file, registers the call-backs it needs and prints the
 * document's text with bold marked as *...* and italic as _..._, a line per paragraph, a table
 * row's cells separated by tabs. Note marks are printed as the filter sends them, [1], and each
 * story that arrives inside a paragraph is placed as the host's guide says: notes and comments
 * after the paragraph that refers to them, headers, footers and text boxes on lines of their own
 * before it. It uses the installed headers alone.
 *
 *   print_text MODULE DOCUMENT
 *
 * Exit status: 0 read, 1 not read (bad arguments, the module or the file cannot be opened, or the
 * filter refused the document), 2 read but the filter reported damage.
 *
 * Formatting arrives as changes. The styles are defined first, each in a TagDefinition group that
 * carries its own values and names its base. A paragraph then names its style; a run starts from
 * its character style, or from the paragraph's (AttrAsInStyle with CharParagraphStyle), and
 * AttrToggle and AttrAsInStyle change what differs. A story entered inside another (a note, a
 * header, a text box) has formatting of its own, and its parent's goes on when it ends. */
#include <dlfcn.h>
#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "compound_file.h"
#include "w97filter/records.h"
#include "w97filter/routines.h"

enum ExitStatus { ExitRead = 0, ExitNotRead = 1, ExitDamaged = 2 };

/* The interface version this host speaks: it widens the routine table to all 32 slots. */
enum { InterfaceVersion = VwVersionNullSlots22 };

/* ---- Text ---- */

/* A growing line of UTF-8, with the emphasis marks open at its end. */
typedef struct Text {
  char* bytes;
  size_t size;
  size_t capacity;
  bool bold;
  bool italic;
  bool failed; /* out of memory: the rest of the line is lost */
} Text;

static void Append(Text* text, const char* bytes, size_t count) {
  if (text->failed || count == 0) return;
  if (text->size + count > text->capacity) {
    const size_t capacity = 2 * (text->size + count) + 64;
    char* grown = realloc(text->bytes, capacity);
    if (grown == NULL) {
      text->failed = true;
      return;
    }
    text->bytes = grown;
    text->capacity = capacity;
  }
  memcpy(text->bytes + text->size, bytes, count);
  text->size += count;
}

static void AppendUtf8(Text* text, uint32_t c) {
  char out[4];
  size_t n = 0;
  if (c < 0x80) {
    out[n++] = (char)c;
  } else if (c < 0x800) {
    out[n++] = (char)(0xC0 | c >> 6);
    out[n++] = (char)(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out[n++] = (char)(0xE0 | c >> 12);
    out[n++] = (char)(0x80 | ((c >> 6) & 0x3F));
    out[n++] = (char)(0x80 | (c & 0x3F));
  } else {
    out[n++] = (char)(0xF0 | c >> 18);
    out[n++] = (char)(0x80 | ((c >> 12) & 0x3F));
    out[n++] = (char)(0x80 | ((c >> 6) & 0x3F));
    out[n++] = (char)(0x80 | (c & 0x3F));
  }
  Append(text, out, n);
}

/* Opens and closes the marks so that what follows is bold and italic as asked; italic lies
 * inside bold, so a change of bold closes an open italic first. */
static void Emphasize(Text* text, bool bold, bool italic) {
  if (text->italic && (!italic || text->bold != bold)) {
    Append(text, "_", 1);
    text->italic = false;
  }
  if (text->bold != bold) {
    Append(text, "*", 1);
    text->bold = bold;
  }
  if (italic && !text->italic) {
    Append(text, "_", 1);
    text->italic = true;
  }
}

/* ---- Styles and run formatting ---- */

/* An on/off attribute as a style or a run sets it. */
typedef enum Setting { SetAsBase, SetOff, SetOn, SetOpposite } Setting;
enum Emphasis { EmphasisBold, EmphasisItalic, EmphasisKinds };

/* Style indexes lie below 4095; a base chain is followed no deeper than this. */
enum { StyleSlots = 4096, MaxBaseDepth = 16 };

typedef struct Style {
  bool defined;
  bool character; /* a character style, else a paragraph style */
  uint32_t base;  /* DefNone: none */
  Setting setting[EmphasisKinds];
} Style;

/* One story being read: the main text, or a note, comment, header, footer or text box entered
 * from the story around it. It has formatting of its own, and a paragraph of its own. */
typedef struct Story {
  uint32_t paragraphStyle;
  uint32_t characterStyle; /* DefNone: the run has the paragraph's style */
  Setting run[EmphasisKinds];
  bool after;     /* placed after the paragraph around it, not before it */
  Text line;      /* the paragraph being read */
  Text due;       /* notes, and stories that came late, due after the paragraph */
  int tableDepth; /* open tables; a cell's paragraphs share their row's line */
  int tabsOwed;   /* cells ended since the last text; a tab separates each from the next */
  char gapOwed;   /* a space after a cell's paragraph, a newline after a line or page break */
} Story;

enum { MaxStoryDepth = 16 };

/* What the call-backs share; the filter hands it back as the first host word of every call. */
typedef struct Printer {
  Style styles[StyleSlots];
  Story stories[MaxStoryDepth]; /* the main text first, the innermost story last */
  int storyDepth;               /* stories entered beyond the main text */
  int storiesTooDeep;           /* entered past MaxStoryDepth, and not followed */
  uint32_t definition;          /* the style being defined, or DefNone */
  int definitionDepth;          /* open definition groups */
  int counterDepth;             /* open counter groups: a number's own formatting */
  int bidiDepth;                /* open complex-script groups: formatting of other scripts */
  int hiddenGroups;             /* open groups whose text is not the document's */
  bool markOwed;                /* a note mark began: its bracket opens before its text */
  bool markOpen;
  uint32_t charset;
  uint16_t highSurrogate;
  bool damaged;
} Printer;

static Printer* PrinterOf(SOUserWord user) { return (Printer*)user; }

static Style* StyleAt(Printer* printer, uint32_t index) { return index < StyleSlots ? &printer->styles[index] : NULL; }

static Story* CurrentStory(Printer* printer) { return &printer->stories[printer->storyDepth]; }

static bool IsNoteStory(uint32_t id) {
  const uint32_t kind = id & StoryKindMask;
  return kind == StoryFootnotes || kind == StoryEndnotes || kind == StoryAnnotations;
}

/* The value a style gives an attribute over the value it inherits: the first style of its base
 * chain that sets the attribute decides, each "opposite" on the way turning it over. */
static bool StyleValue(Printer* printer, uint32_t index, int attribute, bool inherited) {
  bool opposite = false;
  for (int depth = 0; depth < MaxBaseDepth; ++depth) {
    const Style* style = StyleAt(printer, index);
    if (style == NULL || !style->defined) break;
    const Setting setting = style->setting[attribute];
    if (setting == SetOn || setting == SetOff) return (setting == SetOn) != opposite;
    if (setting == SetOpposite) opposite = !opposite;
    index = style->base;
  }
  return inherited != opposite;
}

static bool RunHas(Printer* printer, int attribute) {
  const Story* story = CurrentStory(printer);
  bool value = StyleValue(printer, story->paragraphStyle, attribute, false);
  if (story->characterStyle != DefNone) value = StyleValue(printer, story->characterStyle, attribute, value);
  switch (story->run[attribute]) {
    case SetOn: return true;
    case SetOff: return false;
    case SetOpposite: return !value;
    case SetAsBase: break;
  }
  return value;
}

static void StartRun(Story* story, uint32_t characterStyle) {
  story->characterStyle = characterStyle;
  for (int i = 0; i < EmphasisKinds; ++i) story->run[i] = SetAsBase;
}

static int EmphasisOf(uint32_t code) {
  if (code == CharBold) return EmphasisBold;
  if (code == CharItalic) return EmphasisItalic;
  return -1;
}

static Setting SettingOf(uint32_t toggle) {
  switch (toggle) {
    case ToggleOff: return SetOff;
    case ToggleOn: return SetOn;
    case ToggleOppositeOfStyle: return SetOpposite;
    default: return SetAsBase;
  }
}

/* A bold or italic value, for the style being defined or for the current run. */
static void SetEmphasis(Printer* printer, uint32_t code, uint32_t toggle) {
  const int attribute = EmphasisOf(code);
  if (attribute < 0 || printer->counterDepth > 0 || printer->bidiDepth > 0 || printer->storiesTooDeep > 0) return;
  if (printer->definitionDepth > 0) {
    Style* style = StyleAt(printer, printer->definition);
    if (style != NULL) style->setting[attribute] = SettingOf(toggle);
    return;
  }
  CurrentStory(printer)->run[attribute] = SettingOf(toggle);
}

/* A paragraph's style, or a run's character style: the run starts from it. A list or numbering
 * definition is no style. */
static void ApplyStyle(Printer* printer, uint32_t index) {
  const Style* style = StyleAt(printer, index);
  if (printer->definitionDepth > 0 || printer->storiesTooDeep > 0 || (index & DefinitionListBit) != 0) return;
  Story* story = CurrentStory(printer);
  if (style != NULL && style->defined && style->character) {
    StartRun(story, index);
    return;
  }
  story->paragraphStyle = index;
  StartRun(story, DefNone);
}

static void SetAttribute(uint32_t kind, uint32_t a, uint32_t b, uint32_t c, SOUserWord user, SOUserWord unused) {
  (void)unused;
  Printer* printer = PrinterOf(user);
  if (kind == AttrApplyStyle) ApplyStyle(printer, b);
  if (kind == AttrToggle) SetEmphasis(printer, a, b);
  if (kind != AttrAsInStyle) return;
  if (a == CharParagraphStyle) {
    if (printer->definitionDepth == 0 && printer->storiesTooDeep == 0) StartRun(CurrentStory(printer), DefNone);
  } else {
    SetEmphasis(printer, a, c); /* relative to the style: as in it, or its opposite */
  }
}

/* ---- Characters, breaks and groups ---- */

static void Put(Printer* printer, uint32_t c) {
  Story* story = CurrentStory(printer);
  Text* line = &story->line;
  if (story->tabsOwed == 0 && story->gapOwed != 0) Append(line, &story->gapOwed, 1);
  for (; story->tabsOwed > 0; --story->tabsOwed) Append(line, "\t", 1);
  story->gapOwed = 0;
  Emphasize(line, RunHas(printer, EmphasisBold), RunHas(printer, EmphasisItalic));
  if (printer->markOwed) Append(line, "[", 1);
  printer->markOpen |= printer->markOwed;
  printer->markOwed = false;
  AppendUtf8(line, c);
}

static void Clear(Text* text) {
  text->size = 0;
  text->bold = text->italic = text->failed = false;
}

/* A story's finished text goes where the story stands: the main text's to the output, a note's
 * after the paragraph that refers to it, a header's or text box's before the paragraph it came
 * in, unless that paragraph had begun. */
static void Deliver(Printer* printer, int depth, const Text* text) {
  while (depth > 0 && !printer->stories[depth].after) --depth;
  if (depth > 0) {
    Text* due = &printer->stories[depth - 1].due;
    Append(due, text->bytes, text->size);
    due->failed |= text->failed;
    return;
  }
  if (text->failed) fputs("print_text: out of memory; a line is cut short\n", stderr);
  if (text->size > 0) fwrite(text->bytes, 1, text->size, stdout);
}

/* A paragraph or row ends: it goes out with what is due after it. */
static void EndParagraph(Printer* printer, int depth) {
  Story* story = &printer->stories[depth];
  Emphasize(&story->line, false, false);
  Append(&story->line, "\n", 1);
  Append(&story->line, story->due.bytes, story->due.size);
  story->line.failed |= story->due.failed;
  Deliver(printer, depth, &story->line);
  Clear(&story->line);
  Clear(&story->due);
  story->tabsOwed = 0;
  story->gapOwed = 0;
}

/* A story's open paragraph ends with it: a header, footer or text box may end without its last
 * paragraph's break. */
static void CloseStory(Printer* printer, int depth) {
  Story* story = &printer->stories[depth];
  if (story->line.size > 0) {
    EndParagraph(printer, depth);
  } else {
    Deliver(printer, depth, &story->due);
    Clear(&story->due);
  }
}

/* Code page 1252 differs from Latin-1 only in 0x80 to 0x9F. */
static const uint16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};
/* A symbol font's characters sit in the private-use area, where such fonts map them. */
enum { SymbolFontBase = 0xF000, ReplacementCharacter = 0xFFFD };

/* UTF-16: two surrogates make one character, and a surrogate that is not half of a pair is none. */
static void PutUtf16(Printer* printer, uint32_t unit) {
  const bool high = unit >= 0xD800 && unit < 0xDC00;
  const bool low = unit >= 0xDC00 && unit < 0xE000;
  if (low && printer->highSurrogate != 0) {
    Put(printer, 0x10000 + ((printer->highSurrogate - 0xD800u) << 10) + (unit - 0xDC00u));
    printer->highSurrogate = 0;
    return;
  }
  if (printer->highSurrogate != 0) Put(printer, ReplacementCharacter);
  printer->highSurrogate = high ? (uint16_t)unit : 0;
  if (!high) Put(printer, low ? ReplacementCharacter : unit);
}

/* Document text comes as UTF-16 units; single characters may be switched to code page 1252 or a
 * symbol font. A host with conversion tables would handle the other character sets as well. */
static void PutUnit(Printer* printer, uint32_t unit) {
  if (printer->charset == CharsetUnicode) {
    PutUtf16(printer, unit);
    return;
  }
  if (printer->charset == CharsetCp1252) {
    Put(printer, unit >= 0x80 && unit < 0xA0 ? kCp1252High[unit - 0x80] : unit & 0xFF);
  } else if (printer->charset == CharsetSymbol) {
    Put(printer, SymbolFontBase + (unit & 0xFF));
  } else {
    Put(printer, '?');
  }
  printer->highSurrogate = 0;
}

static void PutChar(uint32_t ch, SOUserWord user, SOUserWord unused) {
  (void)unused;
  Printer* printer = PrinterOf(user);
  if (printer->hiddenGroups == 0) PutUnit(printer, ch);
}

static void PutSpecialChar(uint32_t code, SOUserWord user, SOUserWord unused) {
  (void)unused;
  Printer* printer = PrinterOf(user);
  if (printer->hiddenGroups > 0) return;
  Story* story = CurrentStory(printer);
  /* Inside a table a tab would read as a cell's end, and a break as the row's. */
  if (code == SpecialTab) Put(printer, story->tableDepth > 0 ? ' ' : '\t');
  if ((code == SpecialLineBreak || code == SpecialPageBreak) && story->line.size > 0) {
    story->gapOwed = story->tableDepth > 0 ? ' ' : '\n';
  }
  if (code == SpecialNoBreakSpace) Put(printer, 0x00A0);
  if (code == SpecialNoBreakHyphen) Put(printer, 0x2011);
}

/* The filter asks at every paragraph, row and cell end whether to stop; this host reads on. */
static uint32_t PutBreak(uint32_t code, uint32_t zero, SOUserWord user, SOUserWord unused) {
  (void)zero;
  (void)unused;
  Printer* printer = PrinterOf(user);
  if (printer->hiddenGroups > 0) return 0;
  Story* story = CurrentStory(printer);
  switch (code) {
    case BreakCellEnd: ++story->tabsOwed; break;
    case BreakRowEnd:
      /* The row's empty last cells still get their tabs. */
      for (; story->tabsOwed > 1; --story->tabsOwed) Append(&story->line, "\t", 1);
      EndParagraph(printer, printer->storyDepth);
      break;
    case BreakParagraph:
    case BreakParagraphDeleted:
    case BreakSectionPage:
      /* A cell's paragraphs stay on their row's line. */
      if (story->tableDepth == 0) {
        EndParagraph(printer, printer->storyDepth);
      } else if (story->line.size > 0 && story->tabsOwed == 0) {
        story->gapOwed = ' ';
      }
      break;
    default: break;
  }
  return 0;
}

/* A table belongs to the story it begins in; one around a note or header stays open outside it. */
static void BeginTable(SOUserWord user, SOUserWord unused) {
  (void)unused;
  ++CurrentStory(PrinterOf(user))->tableDepth;
}

static void EndTable(SOUserWord user, SOUserWord unused) {
  (void)unused;
  Story* story = CurrentStory(PrinterOf(user));
  if (story->tableDepth > 0) --story->tableDepth;
}

static void SetCharSet(uint32_t charset, SOUserWord user, SOUserWord unused) {
  (void)unused;
  PrinterOf(user)->charset = charset;
}

static void ReportError(uint32_t code, SOUserWord user, SOUserWord unused) {
  (void)code;
  (void)unused;
  PrinterOf(user)->damaged = true;
}

/* Style and list definitions, number and date formats and document properties arrive as tagged
 * groups with text of their own; a host that wants only the body skips that text. */
static bool IsHiddenGroup(uint32_t tag) {
  return tag == TagDefinition || tag == TagCounter || tag == TagDatePicture || tag == TagFormat || tag == TagProperty ||
         tag == TagPropertyName;
}

/* A footnote's or endnote's number, at its reference and at the start of its text, and a
 * comment's initials at its reference. */
static bool IsNoteMark(uint32_t tag) {
  return tag == TagFootnoteRef || tag == TagEndnoteRef || tag == TagAnnotationRef;
}

/* A definition of a style: its kind and base, and the values that follow in its group. */
static void BeginDefinition(Printer* printer, uint32_t id, const SODefDesc* definition) {
  if (printer->definitionDepth++ > 0) return; /* a numbering group inside the definition */
  printer->definition = DefNone;
  if (definition == NULL) return;
  if (definition->kind != DefinitionParagraphStyle && definition->kind != DefinitionCharacterStyle) return;
  Style* style = StyleAt(printer, id);
  if (style == NULL) return;
  style->defined = true;
  style->character = definition->kind == DefinitionCharacterStyle;
  style->base = definition->idBase;
  printer->definition = id;
}

/* Notes, comments, headers, footers and text boxes are stories of their own, which arrive inside a
 * paragraph of the story around them. A story's line and due text keep their memory for the
 * next story entered at its depth. */
static void EnterStory(Printer* printer, uint32_t tag, uint32_t id) {
  if (printer->storyDepth + 1 >= MaxStoryDepth) {
    ++printer->storiesTooDeep;
    return;
  }
  const Story* parent = CurrentStory(printer);
  Story* story = &printer->stories[++printer->storyDepth];
  story->paragraphStyle = 0;
  StartRun(story, DefNone);
  story->after = (tag == TagSubdoc && IsNoteStory(id)) || parent->line.size > 0 || parent->due.size > 0;
  story->tableDepth = 0;
  story->tabsOwed = 0;
  story->gapOwed = 0;
}

static void LeaveStory(Printer* printer) {
  if (printer->storiesTooDeep > 0) {
    --printer->storiesTooDeep;
    return;
  }
  if (printer->storyDepth == 0) return;
  CloseStory(printer, printer->storyDepth);
  --printer->storyDepth;
}

static void BeginTag(uint32_t tag, uint32_t id, const void* descriptor, SOUserWord user, SOUserWord unused) {
  (void)unused;
  Printer* printer = PrinterOf(user);
  if (tag == TagDefinition) BeginDefinition(printer, id, descriptor);
  if (tag == TagCounter) ++printer->counterDepth;
  if (tag == TagBidiGroup) ++printer->bidiDepth;
  if (IsHiddenGroup(tag)) ++printer->hiddenGroups;
  if (IsNoteMark(tag)) printer->markOwed = printer->hiddenGroups == 0;
  if (tag == TagSubdoc || tag == TagTextBox) EnterStory(printer, tag, id);
}

/* SOEndTag closes the innermost open group of its tag. */
static void EndTag(uint32_t tag, uint32_t id, SOUserWord user, SOUserWord unused) {
  (void)id;
  (void)unused;
  Printer* printer = PrinterOf(user);
  if (tag == TagSubdoc || tag == TagTextBox) LeaveStory(printer);
  /* A mark without characters (a comment's without initials) gets no brackets. */
  if (IsNoteMark(tag) && printer->markOpen) {
    printer->markOpen = false;
    Put(printer, ']');
  }
  if (IsNoteMark(tag)) printer->markOwed = false;
  if (IsHiddenGroup(tag) && printer->hiddenGroups > 0) --printer->hiddenGroups;
  if (tag == TagBidiGroup && printer->bidiDepth > 0) --printer->bidiDepth;
  if (tag == TagCounter && printer->counterDepth > 0) --printer->counterDepth;
  if (tag == TagDefinition && printer->definitionDepth > 0 && --printer->definitionDepth == 0) {
    printer->definition = DefNone;
  }
}

/* ---- Binding and reading ---- */

/* Registers routine for the call-back SOId##Name. The routine goes in as an SORoutine and is
 * called back with its own signature, so it is first checked against SO##Name##Fn. */
#define REGISTER(Name, routine) setSoRtn(SOId##Name, (SORoutine)(SO##Name##Fn){routine}, proc)

/* Every call-back not registered stays the filter's own routine that does nothing. */
static void RegisterCallbacks(VwSetSoRtnFn setSoRtn, W97Proc* proc) {
  REGISTER(PutChar, PutChar);
  REGISTER(PutSpecialChar, PutSpecialChar);
  REGISTER(PutBreak, PutBreak);
  REGISTER(SetCharSet, SetCharSet);
  REGISTER(SetAttribute, SetAttribute);
  REGISTER(BeginTable, BeginTable);
  REGISTER(EndTable, EndTable);
  REGISTER(BeginTag, BeginTag);
  REGISTER(EndTag, EndTag);
  REGISTER(ReportError, ReportError);
}

static void InitPrinter(Printer* printer) {
  memset(printer, 0, sizeof *printer);
  printer->charset = CharsetUnicode;
  printer->definition = DefNone;
  StartRun(&printer->stories[0], DefNone);
}

/* One document through one instance: open, section start, read calls to the end, close. */
static int PrintDocument(VwRoutine* table, FileObject* file, Printer* printer) {
  W97Proc* proc = ((VwAllocProcFn)table[SlotAllocProc])();
  if (proc == NULL) return ExitNotRead;
  /* The host's handle for the instance (here its printer's address) means nothing to the filter,
   * which only writes it to the place the host names. VwLocalUp also sets every call-back slot
   * to the filter's empty routine, so it comes before the registrations. */
  uintptr_t handle = 0;
  ((VwLocalUpFn)table[SlotLocalUp])((uintptr_t)printer, &handle, proc);
  RegisterCallbacks((VwSetSoRtnFn)table[SlotSetSoRtn], proc);
  ((VwSetUserFn)table[SlotSetUser])((SOUserWord)printer, 0, proc);

  /* The character set of 8-bit property strings that do not name their own. */
  SOFilterInfo info;
  memset(&info, 0, sizeof info);
  info.charset = CharsetCp1252;
  const int32_t opened = ((VwStreamOpenFn)table[SlotStreamOpen])(file, FileIdWord97, 0, &info, proc);
  if (opened == VwOpenOk) {
    ((VwStreamSectionFn)table[SlotStreamSection])(file, proc);
    const VwStreamReadFn streamRead = (VwStreamReadFn)table[SlotStreamRead];
    while (streamRead(file, proc) == VwReadMore) {
    }
    ((VwStreamCloseFn)table[SlotStreamClose])(file, proc);
    while (printer->storyDepth > 0) LeaveStory(printer);
    CloseStory(printer, 0);
  } else {
    fprintf(stderr, "print_text: the filter refused the document (%d)\n", (int)opened);
  }
  ((VwLocalDownFn)table[SlotLocalDown])(handle, &handle, proc);
  ((VwFreeProcFn)table[SlotFreeProc])(proc);
  if (opened != VwOpenOk) return ExitNotRead;
  return printer->damaged ? ExitDamaged : ExitRead;
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fputs("usage: print_text MODULE DOCUMENT\n", stderr);
    return ExitNotRead;
  }
  void* module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  /* ISO C has no cast from an object pointer to a function pointer; the symbol's bytes are the
   * routine's address, as dlsym promises. */
  void* symbol = module != NULL ? dlsym(module, "VwGetRtns") : NULL;
  VwGetRtnsFn getRtns = NULL;
  if (symbol != NULL) memcpy(&getRtns, &symbol, sizeof getRtns);
  if (getRtns == NULL) {
    fprintf(stderr, "print_text: %s\n", dlerror());
    if (module != NULL) dlclose(module);
    return ExitNotRead;
  }
  VwRoutine table[VwRoutineTableSlots] = {0};
  getRtns(table, InterfaceVersion);

  const char* error = NULL;
  FileObject* file = OpenCompoundDocument(argv[2], &error);
  Printer* printer = file != NULL ? malloc(sizeof *printer) : NULL;
  int status = ExitNotRead;
  if (file == NULL) {
    fprintf(stderr, "print_text: %s: %s\n", argv[2], error);
  } else if (printer == NULL) {
    fputs("print_text: out of memory\n", stderr);
  } else {
    InitPrinter(printer);
    status = PrintDocument(table, file, printer);
    for (int i = 0; i < MaxStoryDepth; ++i) {
      free(printer->stories[i].line.bytes);
      free(printer->stories[i].due.bytes);
    }
  }
  free(printer);
  CloseCompoundDocument(file);
  dlclose(module);
  if (status == ExitDamaged) fputs("print_text: damaged data; the text may be incomplete\n", stderr);
  return status;
}
