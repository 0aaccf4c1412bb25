// Picture characters. A picture in the text is the special character 0x01 whose run carries a
// picture location: where its picture header (PIC) lies in "Data", the id of its embedded object
// in "ObjectPool", or both. The header tells how the picture is stored: as a shape of the drawing
// layer with its picture in a picture store entry, as the name of a linked file, or as raw data
// right after the header. Whichever it is, the host gets a description of where the bytes lie and
// reads them itself; the filter never decodes a picture.
#include "objects/pictures.h"

#include <cstdlib>

#include "base/char_stream.h"
#include "base/host_calls.h"
#include "base/instruction_text.h"
#include "base/proc.h"
#include "base/story.h"
#include "base/stream_names.h"
#include "base/stream_window.h"
#include "objects/drawing_pictures.h"
#include "objects/embedded_objects.h"
#include "objects/graphic.h"
#include "objects/location.h"
#include "structure/field_types.h"

namespace {

// A header length outside this range is not a Word 97 header: its fields are not read.
constexpr uint16_t kPicHeaderMin = 9;
constexpr uint16_t kPicHeaderLimit = 256;
// What a picture without a size of its own is given: one inch square at full scale.
constexpr uint16_t kDefaultGoal = 1440;
constexpr uint16_t kFullScale = 1000;
// The header keeps the first four words of the metafile's window rectangle and skips the rest.
constexpr uint32_t kWindowRectangleRestBytes = 6;
constexpr uint32_t kPropertyCountBytes = 2;

// The mapping modes that say how the picture is stored.
enum MappingMode : uint16_t {
  MmShapeUnset = 0,  // writers that leave the mode unset store a shape too
  MmLinkedFile94 = 94,
  MmLinkedFile98 = 98,
  MmShape = 100,
  MmShapeFile = 102,  // a linked file; a word of property count follows the header
};

uint16_t* NameBuffer(W97Proc* proc) { return proc->doc.wszNameBuf; }

// Reads the PIC at the window's start into the picture information; returns lcb.
uint32_t PicReader(StreamWindow* header, W97PicInfo* pic) {
  pic->lcb = header->u32();
  if (pic->lcb == 0) return 0;
  pic->cbHeader = header->u16();
  pic->mm = header->u16();
  if (pic->cbHeader < kPicHeaderMin || pic->cbHeader >= kPicHeaderLimit) {
    if (pic->dxaGoal == 0) {
      pic->mx = pic->my = kFullScale;
      pic->dxaGoal = pic->dyaGoal = kDefaultGoal;
    }
    return pic->lcb;
  }
  pic->xExt = header->u16();
  pic->yExt = header->u16();
  pic->hMF = header->u16();
  for (uint16_t& word : pic->rcWinMF) word = header->u16();
  header->skip(kWindowRectangleRestBytes);
  pic->dxaGoal = header->u16();
  pic->dyaGoal = header->u16();
  pic->mx = header->u16();
  pic->my = header->u16();
  pic->dxaCropLeft = static_cast<int16_t>(header->u16());
  pic->dyaCropTop = static_cast<int16_t>(header->u16());
  pic->dxaCropRight = static_cast<int16_t>(header->u16());
  pic->dyaCropBottom = static_cast<int16_t>(header->u16());
  pic->grfPic = header->u16();
  pic->brcTop = header->u32();
  pic->brcLeft = header->u32();
  pic->brcBottom = header->u32();
  pic->brcRight = header->u32();
  pic->dxaOrigin = static_cast<int16_t>(header->u16());
  pic->dyaOrigin = static_cast<int16_t>(header->u16());
  if (pic->mm == MmShapeFile) header->skip(kPropertyCountBytes);
  return pic->lcb;
}

// A linked picture: the file name follows the header as a length byte and 8-bit characters.
uint32_t CreateFilenameLocator(StreamWindow* header, W97Proc* proc) {
  uint16_t* name = NameBuffer(proc);
  const uint32_t cch = header->u8();
  for (uint32_t i = 0; i < cch; ++i) name[i] = header->u8();
  name[cch] = 0;
  return DescribeName(LocExternalFile, name, cch, proc);
}

// Copies the name from *i up to the unit that ends it into the name buffer, a doubled backslash
// becoming one, and leaves *i at that unit; returns the name's length, cut at the buffer's size.
uint32_t CopyInstructionName(const InstructionText& text, uint32_t* i, uint16_t end, uint16_t* name) {
  uint32_t cch = 0;
  while (*i < text.cch && text[*i] != end) {
    const uint16_t unit = text[(*i)++];
    if (unit == kBackslash && text[*i] == kBackslash) ++*i;
    if (cch < kNameBufferUnits) name[cch++] = unit;
  }
  name[cch] = 0;
  return cch;
}

// The \d switch from i on: a backslash, blanks, then d.
bool HasLinkSwitch(const InstructionText& text, uint32_t i) {
  while (i < text.cch) {
    while (i < text.cch && text[i] != kBackslash) ++i;
    if (i >= text.cch) return false;
    i = SkipBlanks(text, i + 1);
    if (text[i] == u'd' || text[i] == u'D') return true;
  }
  return false;
}

// INCLUDEPICTURE "name" \d links a file whose picture the document does not keep: the location is
// the file. Any other INCLUDEPICTURE keeps the picture, and its header says where.
uint32_t HandleIncludePictureField(const W97Story& story, W97Proc* proc) {
  const InstructionText text = InstructionOf(story);
  uint32_t i = SkipBlanks(text, 0);
  while (i < text.cch && text[i] != kBlank && text[i] != kQuote) ++i;  // the keyword
  if (i >= text.cch) return 0;
  i = SkipBlanks(text, i);
  uint16_t* name = NameBuffer(proc);
  uint32_t cch = 0;
  if (text[i] == kQuote) {
    ++i;
    cch = CopyInstructionName(text, &i, kQuote, name);
    ++i;  // the closing quote
  } else {
    cch = CopyInstructionName(text, &i, kBlank, name);
  }
  if (cch == 0 || !HasLinkSwitch(text, i)) return 0;
  return DescribeName(LocExternalFile, name, cch, proc);
}

// What lies after the header: the drawing records of a shape, the name of a linked file, or the
// picture's own bytes.
uint32_t DescribePictureData(StreamWindow* entry, uint16_t* filterId, W97Proc* proc) {
  W97PicInfo& pic = proc->doc.pCurStory->pic;
  if (PicReader(entry, &pic) == 0 || pic.lcb <= pic.cbHeader) return 0;
  switch (pic.mm) {
    case MmShapeUnset:
    case MmShape: return CreateEscherLocator(entry->part(pic.cbHeader, pic.lcb - pic.cbHeader), filterId, proc);
    case MmLinkedFile94:
    case MmLinkedFile98:
    case MmShapeFile: return CreateFilenameLocator(entry, proc);
    default: {
      const StreamWindow data = entry->part(pic.cbHeader, pic.lcb - pic.cbHeader);
      return DescribeLocation(0, {StreamNamed(proc->doc.hDataName), ByteRange(data.start(), data.remaining())}, proc);
    }
  }
}

// The picture's entry in "Data": as long as its header's lcb says, and no longer than the stream.
StreamWindow PictureEntryAt(W97CharStream* data, uint32_t fc) {
  const StreamWindow rest = StreamWindow::Over(data, fc, UINT32_MAX);
  const uint32_t lcb = rest.part(0, sizeof(uint32_t)).u32();
  return rest.part(0, lcb);
}

// The description of the picture's data, or 0 when nothing could be described.
uint32_t PHGatherPictureInformation(uint16_t* filterId, W97Proc* proc) {
  const W97Story& story = *proc->doc.pCurStory;
  if (story.fltCur == FieldIncludePicture) {
    const uint32_t id = HandleIncludePictureField(story, proc);
    if (id != 0) return id;
  }
  FileObject* file = OpenChild(proc->doc.hDocFile, OpenStream, kDataStream);
  W97CharStream* data = VwBlockToChar(file);
  if (data == nullptr) {
    VwBlockClose(file);
    return 0;
  }
  StreamWindow entry = PictureEntryAt(data, story.picLocSpec - 1);
  const uint32_t id = DescribePictureData(&entry, filterId, proc);
  VwBlockClose(VwCharToBlock(data));
  return id;
}

void FreeWordString(W97WordString* text) {
  free(text->block);
  *text = W97WordString{.text = nullptr, .cch = 0, .block = nullptr};
}

void RegisterAlternativeText(SOGraphicDesc* record, W97PicInfo* pic, W97Proc* proc) {
  if (pic->wzDescription.cch != 0) {
    record->grf |= GraphicHasDescription;
    record->idDescription = RegisterName(pic->wzDescription.text, pic->wzDescription.cch, proc);
  }
  FreeWordString(&pic->wzDescription);
  FreeWordString(&pic->wzPibName);
}

}  // namespace

void PicHandler(uint32_t, W97Proc* proc) {
  W97Story* story = proc->doc.pCurStory;
  if (story->chp.fData != 0 && story->chp.fSpec == 0) return;  // a form field's data, not a picture
  SOGraphicDesc record{.cb = GraphicDescBytes, .grfKind = GraphicKindPicture, .idObject = GraphicNoObject};
  uint16_t filterId = FilterIdNone;
  W97PicInfo& pic = story->pic;
  pic.mm = 0;
  pic.mx = pic.my = kFullScale;
  if (story->picLocOle != 0) {
    record.idObject = PHGatherOLEPictureInformation(&record, proc);
    if (story->picLocSpec != 0 && record.idGraphic == 0) {
      record.idGraphic = PHGatherPictureInformation(&filterId, proc);
      if (record.idGraphic != 0) record.grf |= GraphicObjectWithPicture;
    }
  } else if (story->picLocSpec != 0) {
    record.idGraphic = PHGatherPictureInformation(&filterId, proc);
  }
  RegisterAlternativeText(&record, &pic, proc);
  if (record.idGraphic != 0 || record.idObject != GraphicNoObject) PHDescribeEmbeddedObject(&record, filterId, proc);
  story->picLocSpec = 0;
  story->picLocOle = 0;
  pic = W97PicInfo{};
}
