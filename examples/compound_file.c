/* A small compound-file reader behind the host's file objects. A compound file is a file system
 * in a file: sectors of 512 or 4096 bytes, chained through the file allocation table (FAT); a
 * directory of 128-byte entries, whose storages hold their children in a tree of siblings; and
 * streams shorter than 4096 bytes kept in 64-byte mini sectors of one stream of their own, the
 * mini stream, chained through the mini FAT. Each stream's bytes are copied out when it is
 * opened, so that reading is a copy from memory. Nothing the file says is trusted: every sector
 * number is checked against the table it indexes and every chain against the length it must
 * have, and no walk runs longer than the table it follows. */
#include "compound_file.h"

#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* ---- The format ---- */

enum {
  HeaderBytes = 512,
  HeaderFatSectors = 109, /* FAT sector numbers in the header; more follow in DIFAT sectors */
  EntryBytes = 128,
  EntryNameUnits = 32,
  MiniSectorShift = 6,
  MiniStreamCutoff = 4096, /* streams shorter than this lie in the mini stream */
};

/* Offsets in the header. */
enum {
  HeaderSectorShift = 0x1E,
  HeaderMiniSectorShift = 0x20,
  HeaderFatCount = 0x2C,
  HeaderFirstDirectory = 0x30,
  HeaderMiniCutoff = 0x38,
  HeaderFirstMiniFat = 0x3C,
  HeaderFirstDifat = 0x44,
  HeaderDifatCount = 0x48,
  HeaderFatSectorList = 0x4C,
};

/* Offsets in a directory entry. */
enum {
  EntryNameLength = 0x40, /* in bytes, with the terminating zero unit */
  EntryType = 0x42,       /* a byte; the next one is the entry's colour in the tree */
  EntryLeft = 0x44,
  EntryRight = 0x48,
  EntryChild = 0x4C,
  EntryStart = 0x74,
  EntrySize = 0x78,
};

enum EntryKind { EntryStorage = 1, EntryStream = 2, EntryRoot = 5 };

#define EndOfChain 0xFFFFFFFEu
#define NoEntry 0xFFFFFFFFu

static const uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

/* The file object's positions are 32-bit and its offsets signed. */
#define LargestFile 0x7FFFFFFFu

static uint32_t Le16(const uint8_t* p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8; }
static uint32_t Le32(const uint8_t* p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

/* ---- The compound file in memory ---- */

typedef struct CompoundFile {
  uint8_t* bytes; /* the whole file */
  uint32_t size;
  uint32_t sectorShift;
  uint32_t sectorCount; /* sectors after the header's, the last perhaps cut short */
  uint32_t* fat;
  uint32_t fatEntries;
  uint8_t* directory;
  uint32_t entryCount;
  uint32_t* miniFat;
  uint32_t miniFatEntries;
  uint8_t* miniStream;
  uint32_t miniStreamSize;
} CompoundFile;

/* One chain: its units (sectors, or mini sectors), the table that links them, and where unit n
 * lies in the bytes they are taken from. */
typedef struct Chain {
  const uint32_t* table;
  uint32_t tableEntries;
  const uint8_t* base;
  uint32_t baseSize;
  uint32_t unitShift;
  uint32_t firstUnitOffset; /* a file's sector 0 follows the header sector; a mini sector 0 does not */
} Chain;

static uint32_t Smaller(uint32_t a, uint32_t b) { return a < b ? a : b; }

/* A unit number is good only below both the entries of its table and the units its bytes hold,
 * so that no chain can be longer than the file. */
static Chain SectorChain(const CompoundFile* cf) {
  const Chain chain = {.table = cf->fat,
                       .tableEntries = Smaller(cf->fatEntries, cf->sectorCount),
                       .base = cf->bytes,
                       .baseSize = cf->size,
                       .unitShift = cf->sectorShift,
                       .firstUnitOffset = 1u << cf->sectorShift};
  return chain;
}

static Chain MiniChain(const CompoundFile* cf) {
  const uint32_t miniSectors = (cf->miniStreamSize + (1u << MiniSectorShift) - 1) >> MiniSectorShift;
  const Chain chain = {.table = cf->miniFat,
                       .tableEntries = Smaller(cf->miniFatEntries, miniSectors),
                       .base = cf->miniStream,
                       .baseSize = cf->miniStreamSize,
                       .unitShift = MiniSectorShift,
                       .firstUnitOffset = 0};
  return chain;
}

/* The bytes of unit n, or null when its first count bytes do not lie inside the bytes: a file's
 * last sector may be cut short where the stream in it ends. */
static const uint8_t* UnitBytes(const Chain* chain, uint32_t n, uint32_t count) {
  const uint64_t start = (uint64_t)chain->firstUnitOffset + ((uint64_t)n << chain->unitShift);
  if (start + count > chain->baseSize) return NULL;
  return chain->base + start;
}

/* The number of units in the chain from first to its end, or 0 when a unit number is out of
 * range or the chain is longer than its table (a cycle). */
static uint32_t ChainUnits(const Chain* chain, uint32_t first) {
  uint32_t units = 0;
  for (uint32_t unit = first; unit != EndOfChain; unit = chain->table[unit]) {
    if (unit >= chain->tableEntries || units == chain->tableEntries) return 0;
    ++units;
  }
  return units;
}

/* Copies size bytes of the chain that starts at first into a new block; null when the chain is
 * shorter than size, names a unit out of range or one it has passed already (a cycle, which would
 * repeat bytes), or memory is short. */
static uint8_t* CopyChain(const Chain* chain, uint32_t first, uint32_t size) {
  const uint32_t unitBytes = 1u << chain->unitShift;
  const uint32_t units = (uint32_t)(((uint64_t)size + unitBytes - 1) >> chain->unitShift);
  if (units > chain->tableEntries) return NULL;
  uint8_t* out = malloc(size > 0 ? size : 1);
  uint8_t* passed = calloc(chain->tableEntries / 8 + 1, 1); /* a bit for each unit */
  bool whole = out != NULL && passed != NULL;
  uint32_t unit = first;
  for (uint32_t n = 0; whole && n < units; ++n) {
    const uint32_t done = n << chain->unitShift;
    const uint32_t take = size - done < unitBytes ? size - done : unitBytes;
    const uint8_t bit = (uint8_t)(1u << (unit % 8));
    whole = unit < chain->tableEntries && (passed[unit / 8] & bit) == 0;
    const uint8_t* bytes = whole ? UnitBytes(chain, unit, take) : NULL;
    whole = bytes != NULL;
    if (!whole) break;
    passed[unit / 8] |= bit;
    memcpy(out + done, bytes, take);
    unit = chain->table[unit];
  }
  free(passed);
  if (whole) return out;
  free(out);
  return NULL;
}

/* A table of 32-bit entries read from a copied chain. */
static uint32_t* TableOf(const uint8_t* bytes, uint32_t entries) {
  uint32_t* table = malloc(entries > 0 ? entries * sizeof(uint32_t) : 1);
  if (table == NULL) return NULL;
  for (uint32_t i = 0; i < entries; ++i) table[i] = Le32(bytes + 4 * i);
  return table;
}

/* The FAT: its sectors are listed in the header, then in a chain of DIFAT sectors whose last
 * word links the next. */
static const char* ReadFat(CompoundFile* cf) {
  const uint8_t* header = cf->bytes;
  const uint32_t fatSectors = Le32(header + HeaderFatCount);
  const uint32_t perSector = (1u << cf->sectorShift) / 4;
  if (fatSectors == 0 || fatSectors > cf->sectorCount) return "its allocation table has a bad size";
  cf->fatEntries = fatSectors * perSector;
  cf->fat = malloc(cf->fatEntries * sizeof(uint32_t));
  if (cf->fat == NULL) return "out of memory";
  const Chain sectors = SectorChain(cf);
  const uint8_t* list = header + HeaderFatSectorList;
  uint32_t listed = HeaderFatSectors;
  uint32_t difat = Le32(header + HeaderFirstDifat);
  uint32_t difatLeft = Le32(header + HeaderDifatCount);
  for (uint32_t i = 0, k = 0; i < fatSectors; ++i, ++k) {
    if (k == listed) {
      /* The next DIFAT sector; at most as many as the header counts, each a real sector. */
      list = difat < cf->sectorCount && difatLeft > 0 ? UnitBytes(&sectors, difat, 4 * perSector) : NULL;
      if (list == NULL) return "its allocation table's sector list is cut short";
      --difatLeft;
      listed = perSector - 1;
      difat = Le32(list + 4 * listed);
      k = 0;
    }
    const uint32_t sector = Le32(list + 4 * k);
    const uint8_t* bytes = sector < cf->sectorCount ? UnitBytes(&sectors, sector, 4 * perSector) : NULL;
    if (bytes == NULL) return "its allocation table names a sector outside the file";
    for (uint32_t j = 0; j < perSector; ++j) cf->fat[i * perSector + j] = Le32(bytes + 4 * j);
  }
  return NULL;
}

static const char* ReadDirectory(CompoundFile* cf) {
  const Chain sectors = SectorChain(cf);
  const uint32_t first = Le32(cf->bytes + HeaderFirstDirectory);
  const uint32_t units = ChainUnits(&sectors, first);
  if (units == 0) return "its directory's chain is broken";
  const uint32_t size = units << cf->sectorShift;
  cf->directory = CopyChain(&sectors, first, size);
  if (cf->directory == NULL) return "its directory cannot be read";
  cf->entryCount = size / EntryBytes;
  if (cf->directory[EntryType] != EntryRoot) return "its directory has no root";
  return NULL;
}

/* The mini FAT and the mini stream, which the root entry holds. A file without small streams has
 * neither; in a file whose mini stream cannot be read, each small stream fails to open while the
 * others still can. */
static void ReadMiniStream(CompoundFile* cf) {
  const Chain sectors = SectorChain(cf);
  const uint32_t firstMiniFat = Le32(cf->bytes + HeaderFirstMiniFat);
  const uint32_t units = ChainUnits(&sectors, firstMiniFat);
  uint8_t* bytes = units > 0 ? CopyChain(&sectors, firstMiniFat, units << cf->sectorShift) : NULL;
  if (bytes == NULL) return;
  cf->miniFat = TableOf(bytes, (units << cf->sectorShift) / 4);
  free(bytes);
  if (cf->miniFat == NULL) return;
  cf->miniStream = CopyChain(&sectors, Le32(cf->directory + EntryStart), Le32(cf->directory + EntrySize));
  if (cf->miniStream == NULL) return;
  cf->miniFatEntries = (units << cf->sectorShift) / 4;
  cf->miniStreamSize = Le32(cf->directory + EntrySize);
}

static void FreeCompoundFile(CompoundFile* cf) {
  free(cf->bytes);
  free(cf->fat);
  free(cf->directory);
  free(cf->miniFat);
  free(cf->miniStream);
  free(cf);
}

static const char* ReadFileBytes(const char* path, CompoundFile* cf) {
  FILE* file = fopen(path, "rb");
  if (file == NULL) return "the file cannot be opened";
  const char* error = NULL;
  long size = -1;
  if (fseek(file, 0, SEEK_END) == 0) size = ftell(file);
  if (size < HeaderBytes || (unsigned long)size > LargestFile || fseek(file, 0, SEEK_SET) != 0) {
    error = "the file is too short or too long";
  } else if ((cf->bytes = malloc((size_t)size)) == NULL) {
    error = "out of memory";
  } else if (fread(cf->bytes, 1, (size_t)size, file) != (size_t)size) {
    error = "the file cannot be read";
  } else {
    cf->size = (uint32_t)size;
  }
  fclose(file);
  return error;
}

static const char* ReadCompoundFile(const char* path, CompoundFile* cf) {
  const char* error = ReadFileBytes(path, cf);
  if (error != NULL) return error;
  const uint8_t* header = cf->bytes;
  if (memcmp(header, kSignature, sizeof kSignature) != 0) return "it is not a compound file";
  cf->sectorShift = Le16(header + HeaderSectorShift);
  if ((cf->sectorShift != 9 && cf->sectorShift != 12) || Le16(header + HeaderMiniSectorShift) != MiniSectorShift ||
      Le32(header + HeaderMiniCutoff) != MiniStreamCutoff) {
    return "its sector sizes are not those of a compound file";
  }
  /* The sectors that begin inside the file, after the header's. */
  const uint32_t sectorBytes = 1u << cf->sectorShift;
  if (cf->size <= sectorBytes) return "it is too short to hold a sector";
  cf->sectorCount = (uint32_t)(((uint64_t)cf->size + sectorBytes - 1) >> cf->sectorShift) - 1;
  if ((error = ReadFat(cf)) != NULL) return error;
  if ((error = ReadDirectory(cf)) != NULL) return error;
  ReadMiniStream(cf);
  return NULL;
}

/* ---- The directory ---- */

static const uint8_t* Entry(const CompoundFile* cf, uint32_t index) {
  return index < cf->entryCount ? cf->directory + (size_t)index * EntryBytes : NULL;
}

static int UpperAscii(uint32_t c) { return c >= 'a' && c <= 'z' ? (int)(c - 'a' + 'A') : (int)c; }

/* Compound-file names compare without regard to the case of their letters. */
static bool EntryHasName(const uint8_t* entry, const char* name) {
  const uint32_t units = Le16(entry + EntryNameLength) / 2;
  const size_t length = strlen(name);
  if (units == 0 || units > EntryNameUnits || units - 1 != length) return false;
  for (size_t i = 0; i < length; ++i) {
    if (UpperAscii(Le16(entry + 2 * i)) != UpperAscii((unsigned char)name[i])) return false;
  }
  return true;
}

/* The child of a storage with this name, or NoEntry. The children form a tree of siblings, walked
 * whole rather than searched by order, and no entry is visited more often than the directory
 * has entries, so that a cycle ends the walk. */
static uint32_t FindChild(const CompoundFile* cf, uint32_t storage, const char* name) {
  uint32_t* pending = malloc((size_t)cf->entryCount * sizeof(uint32_t));
  if (pending == NULL) return NoEntry;
  uint32_t count = 0;
  const uint32_t child = Le32(Entry(cf, storage) + EntryChild);
  if (child < cf->entryCount) pending[count++] = child;
  uint32_t found = NoEntry;
  for (uint32_t visits = 0; count > 0 && visits < cf->entryCount; ++visits) {
    const uint32_t index = pending[--count];
    const uint8_t* entry = Entry(cf, index);
    if (EntryHasName(entry, name)) {
      found = index;
      break;
    }
    const uint32_t siblings[2] = {Le32(entry + EntryLeft), Le32(entry + EntryRight)};
    for (int i = 0; i < 2; ++i) {
      if (siblings[i] < cf->entryCount && count < cf->entryCount) pending[count++] = siblings[i];
    }
  }
  free(pending);
  return found;
}

/* ---- The file objects ---- */

typedef enum ObjectKind { KindDocument, KindStorage, KindStream } ObjectKind;

typedef struct HostObject {
  FileObject routines; /* first, so that the filter's pointer is the object's */
  ObjectKind kind;
  CompoundFile* cf;
  uint32_t entry; /* the storage or stream; the document is the root storage, entry 0 */
  uint8_t* data;  /* the bytes read: a stream's own copy, or the document's file */
  uint32_t size;
  uint32_t position;
} HostObject;

static HostObject* ObjectOf(FileObject* file) { return (HostObject*)file; }

static int32_t CloseObject(FileObject* self) {
  HostObject* object = ObjectOf(self);
  if (object->kind == KindDocument) return 0; /* the host's own, closed by the host */
  if (object->kind == KindStream) free(object->data);
  free(object);
  return 0;
}

static int32_t ReadObject(FileObject* self, void* buffer, uint32_t count, uint32_t* countRead) {
  HostObject* object = ObjectOf(self);
  *countRead = 0;
  if (object->kind == KindStorage) return 1;
  const uint32_t left = object->position < object->size ? object->size - object->position : 0;
  const uint32_t take = count < left ? count : left;
  if (take == 0) return 0;
  memcpy(buffer, object->data + object->position, take);
  object->position += take;
  *countRead = take;
  return 0;
}

static int32_t SeekObject(FileObject* self, uint32_t mode, int32_t offset) {
  HostObject* object = ObjectOf(self);
  const int64_t from = mode == FileSeekSet ? 0 : mode == FileSeekEnd ? (int64_t)object->size : -1;
  const int64_t position = from + offset;
  if (from < 0 || position < 0 || position > (int64_t)LargestFile) return 1;
  object->position = (uint32_t)position;
  return 0;
}

static int32_t TellObject(FileObject* self, uint32_t* position) {
  *position = ObjectOf(self)->position;
  return 0;
}

static int32_t QueryObject(FileObject* self, uint32_t what, uint32_t arg) {
  (void)arg;
  return what == FileQueryCompound && ObjectOf(self)->kind == KindDocument ? 0 : 1;
}

static int32_t OpenObject(FileObject** opened, uint32_t openType, const void* spec, uint32_t last);

static HostObject* NewObject(ObjectKind kind, CompoundFile* cf, uint32_t entry) {
  HostObject* object = calloc(1, sizeof *object);
  if (object == NULL) return NULL;
  const FileObject routines = {CloseObject, ReadObject, NULL, SeekObject, TellObject, QueryObject, OpenObject};
  object->routines = routines;
  object->kind = kind;
  object->cf = cf;
  object->entry = entry;
  return object;
}

/* A stream or storage below a storage (the document is the root storage); a stream comes with a
 * copy of its bytes. */
static int32_t OpenObject(FileObject** opened, uint32_t openType, const void* spec, uint32_t last) {
  (void)last;
  *opened = NULL;
  if (openType != OpenStream && openType != OpenStorage) return 1;
  const FileNameSpec* name = spec;
  if (name == NULL || name->parent == NULL || memchr(name->name, 0, sizeof name->name) == NULL) return 1;
  const HostObject* parent = ObjectOf(name->parent);
  if (parent->kind == KindStream) return 1;
  CompoundFile* cf = parent->cf;
  const uint32_t index = FindChild(cf, parent->entry, name->name);
  const uint8_t* entry = Entry(cf, index);
  const uint32_t wanted = openType == OpenStream ? EntryStream : EntryStorage;
  if (entry == NULL || entry[EntryType] != wanted) return 1;
  HostObject* object = NewObject(openType == OpenStream ? KindStream : KindStorage, cf, index);
  if (object == NULL) return 1;
  if (object->kind == KindStream) {
    object->size = Le32(entry + EntrySize);
    const Chain chain = object->size < MiniStreamCutoff ? MiniChain(cf) : SectorChain(cf);
    object->data = CopyChain(&chain, Le32(entry + EntryStart), object->size);
    if (object->data == NULL) {
      free(object);
      return 1;
    }
  }
  *opened = &object->routines;
  return 0;
}

FileObject* OpenCompoundDocument(const char* path, const char** error) {
  CompoundFile* cf = calloc(1, sizeof *cf);
  if (cf == NULL) {
    *error = "out of memory";
    return NULL;
  }
  *error = ReadCompoundFile(path, cf);
  HostObject* document = *error == NULL ? NewObject(KindDocument, cf, 0) : NULL;
  if (document == NULL) {
    if (*error == NULL) *error = "out of memory";
    FreeCompoundFile(cf);
    return NULL;
  }
  document->data = cf->bytes;
  document->size = cf->size;
  return &document->routines;
}

void CloseCompoundDocument(FileObject* document) {
  if (document == NULL) return;
  HostObject* object = ObjectOf(document);
  FreeCompoundFile(object->cf);
  free(object);
}
