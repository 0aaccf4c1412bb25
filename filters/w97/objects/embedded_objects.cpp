// Embedded objects. An object's run carries its id; the object lives in "ObjectPool" in a storage
// named after the id, which holds a picture-information stream (size, scale, crops, borders) and
// the presentation that shows the object: a metafile or a PICT. The host is given the
// presentation as the graphic's data and the storage as the object, both as paths it opens itself.
#include "objects/embedded_objects.h"

#include <array>
#include <cstring>

#include "base/char_stream.h"
#include "base/proc.h"
#include "base/story.h"
#include "base/stream_window.h"
#include "objects/location.h"

namespace {

constexpr char kObjectPool[] = "ObjectPool";
constexpr char kPictureInfoStream[] = "\003PIC";
constexpr uint16_t kPathSeparator = '\\';

// The storage is "_" and the id in decimal, which Word pads with zeros to this many digits; some
// writers do not pad.
constexpr uint32_t kStorageDigitsPadded = 9;
constexpr uint32_t kStorageDigitsBare = 1;
constexpr uint32_t kMaxIdDigits = 10;
constexpr uint32_t kDecimalBase = 10;
constexpr uint32_t kStorageNameBytes = 1 + kMaxIdDigits + 1;

struct StorageName {
  char name[kStorageNameBytes];
};

StorageName StorageNameOf(uint32_t id, uint32_t minDigits) {
  char digits[kMaxIdDigits];
  uint32_t cDigits = 0;
  do {
    digits[cDigits++] = static_cast<char>('0' + id % kDecimalBase);
    id /= kDecimalBase;
  } while (id != 0);
  StorageName storage{};
  uint32_t i = 0;
  storage.name[i++] = '_';
  for (uint32_t pad = cDigits; pad < minDigits; ++pad) storage.name[i++] = '0';
  while (cDigits != 0) storage.name[i++] = digits[--cDigits];
  return storage;
}

// The picture-information stream: 32-bit values of which the low 16 bits are kept.
constexpr uint32_t kPictureInfoBytes = 76;
constexpr uint32_t kGoalOffset = 20;
constexpr uint32_t kScaleOffset = 44;
constexpr uint32_t kBordersOffset = 68;

uint16_t Low16(uint32_t value) { return static_cast<uint16_t>(value); }

void ReadPictureInformation(FileObject* file, W97PicInfo* pic) {
  W97CharStream* stream = VwBlockToChar(file);
  if (stream == nullptr) return;
  StreamWindow info = StreamWindow::Over(stream, 0, kPictureInfoBytes);
  *pic = W97PicInfo{};
  info.skip(kGoalOffset);
  pic->dxaGoal = Low16(info.u32());
  pic->dyaGoal = Low16(info.u32());
  info.skip(kScaleOffset - kGoalOffset - 2 * sizeof(uint32_t));
  pic->mx = Low16(info.u32());
  pic->my = Low16(info.u32());
  pic->dxaCropLeft = static_cast<int16_t>(info.u32());
  pic->dyaCropTop = static_cast<int16_t>(info.u32());
  pic->dxaCropRight = static_cast<int16_t>(info.u32());
  pic->dyaCropBottom = static_cast<int16_t>(info.u32());
  static_assert(kBordersOffset == kScaleOffset + 6 * sizeof(uint32_t));
  pic->brcTop = info.u16();
  pic->brcLeft = info.u16();
  pic->brcBottom = info.u16();
  pic->brcRight = info.u16();
  VwCharToBlock(stream);
}

// The presentations, in the order they are looked for, and where their data begins.
struct Presentation {
  const char* name;
  uint32_t wType;
  uint32_t dataStart;
};
constexpr std::array<Presentation, 2> kPresentations = {{
    {"\003META", GraphicTypeObjectMetafile, 8},
    {"\003PICT", GraphicTypeObjectPict, 0},
}};
// The presentation's range runs to the end of its stream, whatever its length.
constexpr uint32_t kRangeToEnd = 0x7FFFFFFF;

// A path of 8-bit names joined by backslashes, as 16-bit units in the name buffer; cut at the
// buffer's size. Returns its length.
uint32_t PathInNameBuffer(std::initializer_list<const char*> names, W97Proc* proc) {
  uint16_t* path = proc->doc.wszNameBuf;
  uint32_t cch = 0;
  for (const char* name : names) {
    if (cch != 0 && cch < kNameBufferUnits) path[cch++] = kPathSeparator;
    for (const char* c = name; *c != '\0' && cch < kNameBufferUnits; ++c) path[cch++] = static_cast<uint8_t>(*c);
  }
  path[cch] = 0;
  return cch;
}

// The object's storage: its padded name, or the bare one when only that one is there.
FileObject* OpenObjectStorage(FileObject* pool, uint32_t id, StorageName* name) {
  *name = StorageNameOf(id, kStorageDigitsPadded);
  FileObject* storage = OpenChild(pool, OpenStorage, name->name);
  if (storage != nullptr) return storage;
  const StorageName bare = StorageNameOf(id, kStorageDigitsBare);
  if (strcmp(bare.name, name->name) == 0) return nullptr;
  storage = OpenChild(pool, OpenStorage, bare.name);
  if (storage != nullptr) *name = bare;
  return storage;
}

void DescribePresentation(FileObject* storage, const StorageName& name, SOGraphicDesc* record, W97Proc* proc) {
  record->wType = GraphicTypeByData;
  for (const Presentation& presentation : kPresentations) {
    FileObject* stream = OpenChild(storage, OpenStream, presentation.name);
    if (stream == nullptr) continue;
    VwBlockClose(stream);
    record->wType = presentation.wType;
    const uint32_t cch = PathInNameBuffer({kObjectPool, name.name, presentation.name}, proc);
    const uint32_t idPath = RegisterName(proc->doc.wszNameBuf, cch, proc);
    record->idGraphic = DescribeLocation(
        0, {StreamNamed(idPath), ByteRange(presentation.dataStart, kRangeToEnd - presentation.dataStart)}, proc);
    return;
  }
}

}  // namespace

uint32_t PHGatherOLEPictureInformation(SOGraphicDesc* record, W97Proc* proc) {
  const uint32_t id = proc->doc.pCurStory->picLocOle - 1;
  StorageName name = StorageNameOf(id, kStorageDigitsPadded);
  FileObject* pool = OpenChild(proc->doc.hDocFile, OpenStorage, kObjectPool);
  FileObject* storage = pool != nullptr ? OpenObjectStorage(pool, id, &name) : nullptr;
  FileObject* info = storage != nullptr ? OpenChild(storage, OpenStream, kPictureInfoStream) : nullptr;
  if (info != nullptr) {
    ReadPictureInformation(info, &proc->doc.pCurStory->pic);
    VwBlockClose(info);
    DescribePresentation(storage, name, record, proc);
  }
  VwBlockClose(storage);
  VwBlockClose(pool);

  record->grfKind |= GraphicKindObject;
  record->grf = 0;
  const uint32_t cch = PathInNameBuffer({kObjectPool, name.name}, proc);
  return DescribeName(LocStreamPath, proc->doc.wszNameBuf, cch, proc);
}
