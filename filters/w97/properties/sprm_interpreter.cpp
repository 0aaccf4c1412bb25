// The property-list interpreter: walks a list of sprms, reads each operand by the size that its
// code gives, keeps the sprms of the property groups that the caller asked for and hands each to
// the rules of its group. It also reads the huge paragraph lists that "Data" holds for exceptions
// too long for a formatting page.
#include "properties/sprm_interpreter.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "base/byte_cursor.h"
#include "base/char_stream.h"
#include "base/proc.h"
#include "base/story.h"
#include "base/stream_names.h"
#include "properties/sprm_codes.h"
#include "properties/sprm_walk.h"

namespace {

constexpr uint32_t kSprmBytes = 2;

// Bits 10-12 of a sprm code: its property group. A caller selects group g with bit g - 1 of the
// low 16 bits of its mask.
constexpr uint16_t kGroupBits = 0x1C00;
constexpr int kGroupShift = 10;
enum PropertyGroupCode : uint32_t {
  SgcParagraph = 1,
  SgcCharacter = 2,
  SgcPicture = 3,
  SgcSection = 4,
  SgcTable = 5,
};
constexpr uint32_t kGroupMaskBits = 0xFFFF;
constexpr uint32_t GroupBit(uint32_t sgc) { return 1u << (sgc - 1); }
static_assert(GroupBit(SgcParagraph) == GroupParagraph && GroupBit(SgcCharacter) == GroupCharacter &&
              GroupBit(SgcPicture) == GroupPicture && GroupBit(SgcSection) == GroupSection &&
              GroupBit(SgcTable) == GroupTable);

// Operand sizes by bits 13-15 of the code. A variable operand is a count, then that many bytes.
constexpr uint8_t kVariableOperand = 0;
constexpr std::array<uint8_t, 8> kOperandBytes = {1, 1, 2, 4, 2, 2, kVariableOperand, 3};
static_assert(kOperandBytes[kLongOperandSize] == 4);

// The row definitions count their operand in a u16, one more than the bytes that follow it.
bool HasWordCount(uint16_t sprm) { return sprm == sprmTDefTable || sprm == sprmTDefTable10; }

// A variable operand that the list cuts short keeps the bytes it holds and is the list's last.
bool ReadVariableOperand(ByteCursor* in, SprmWalk* walk) {
  uint16_t count = 0;
  if (HasWordCount(walk->sprm)) {
    const uint16_t cb = in->u16();
    count = cb == 0 ? 0 : static_cast<uint16_t>(cb - 1);
  } else {
    count = in->u8();
  }
  if (in->overran() || in->atEnd()) return false;
  walk->operand = count;
  walk->bytes = in->take(count);
  return true;
}

// Reads the operand of the walk's sprm and moves past it; false when the list ends inside a
// fixed-size operand or right after a count: that sprm is not applied.
bool ReadOperand(ByteCursor* in, SprmWalk* walk) {
  switch (kOperandBytes[walk->sprm >> kOperandSizeShift]) {
    case 1: walk->operand = in->u8(); break;
    case 2: walk->operand = in->u16(); break;
    case 4: walk->longOperand = in->u32(); break;
    case 3: walk->bytes = in->take(3); break;
    default: return ReadVariableOperand(in, walk);
  }
  return !in->overran();
}

uint32_t GroupOf(uint16_t sprm) { return (sprm & kGroupBits) >> kGroupShift; }

bool Selected(uint32_t groupMask, uint16_t sprm) {
  const uint32_t sgc = GroupOf(sprm);
  return sgc >= SgcParagraph && sgc <= SgcTable && (groupMask & kGroupMaskBits & GroupBit(sgc)) != 0;
}

void ApplySprm(SprmWalk* walk, W97Proc* proc) {
  switch (GroupOf(walk->sprm)) {
    case SgcParagraph: ApplyParagraphSprm(walk, proc); break;
    case SgcCharacter: ApplyCharacterSprm(walk, proc); break;
    case SgcPicture: ApplyPictureSprm(walk, proc); break;
    case SgcSection: ApplySectionSprm(walk, proc); break;
    case SgcTable: ApplyTableSprm(walk, proc); break;
    default: break;
  }
}

// A paragraph exception and a paragraph style's list begin with the paragraph's style, which the
// run takes too. The driver marks the paragraph's style change itself.
void ApplyStylePrefix(uint16_t istd, W97Story* story, W97Proc* proc) {
  if (!IsStyleIndex(istd, proc)) return;
  if (story->chp.istd != istd) story->chpChangeMask |= ChpStyle;
  story->pap.istd = istd;
  story->chp.istd = istd;
}

// The huge list's length word comes before the list.
constexpr uint32_t kListLengthBytes = 2;
// The longest list that the interpreter's signed 16-bit count can hold.
constexpr uint32_t kMaxListBytes = 0x7FFF;

// The huge list goes into a block of its own, not into the shared work buffer: the lists around
// it may lie there, and growing the buffer would free them while they are being walked.
void ApplyListAt(W97CharStream* stream, uint32_t fcInData, uint32_t nesting, W97Proc* proc) {
  if (fcInData > kMaxFilePosition - kListLengthBytes) return;
  if (VwCharSeek(stream, static_cast<int32_t>(fcInData), CharSeekSet) != 0) return;
  const uint16_t cb = fGetWord(stream, proc);
  if (cb < kSprmBytes || cb > kMaxListBytes) return;
  auto* list = static_cast<uint8_t*>(malloc(cb));
  if (list == nullptr) return;
  if (W6ReadBlock(stream, fcInData + kListLengthBytes, list, cb) == cb) {
    WalkList(GroupAll, std::span<const uint8_t>(list, cb), 0, nesting, proc);
  }
  free(list);
}

}  // namespace

void WalkList(uint32_t groupMask, std::span<const uint8_t> list, uint32_t flags, uint32_t nesting, W97Proc* proc) {
  W97Story* story = proc->doc.pCurStory;
  if (story == nullptr || nesting > kMaxListNesting || list.size() < kSprmBytes) return;
  ByteCursor in{list};
  if ((flags & kListStartsWithStyle) != 0) ApplyStylePrefix(in.u16(), story, proc);
  SprmWalk walk{};
  walk.story = story;
  walk.nesting = nesting;
  while (!walk.fEndWalk && NextSprm(&in, &walk)) {
    if (Selected(groupMask, walk.sprm)) ApplySprm(&walk, proc);
  }
  ClaimPictureLocation(&walk, proc);
}

bool NextSprm(ByteCursor* in, SprmWalk* walk) {
  // A list whose last byte is all that is left holds no further sprm.
  if (in->remaining() < kSprmBytes) return false;
  walk->sprm = in->u16();
  return ReadOperand(in, walk);
}

void sprmdefs(uint32_t groupMask, uint32_t len, const uint8_t* grpprl, uint32_t flags, W97Proc* proc) {
  // Callers pass a 16-bit count: a list of 0x8000 bytes or more is negative and applies nothing.
  const int16_t cb = static_cast<int16_t>(len);
  if (grpprl == nullptr || cb < static_cast<int16_t>(kSprmBytes)) return;
  WalkList(groupMask, std::span<const uint8_t>(grpprl, static_cast<size_t>(cb)), flags, 0, proc);
}

void ApplyHugeParagraphList(uint32_t fcInData, uint32_t nesting, W97Proc* proc) {
  FileObject* file = OpenChild(proc->doc.hDocFile, OpenStream, kDataStream);
  if (file == nullptr) return;
  if (W97CharStream* stream = VwBlockToChar(file)) {
    ApplyListAt(stream, fcInData, nesting, proc);
    VwCharToBlock(stream);
  }
  file->close(file);
}

// Called by the walk of a paragraph exception, whose own list is the outermost.
void hugepapx_parser(uint32_t fcInData, W97Proc* proc) { ApplyHugeParagraphList(fcInData, 1, proc); }

bool IsStyleIndex(uint16_t istd, const W97Proc* proc) { return istd < proc->doc.cstd; }

bool PermutedStyle(std::span<const uint8_t> operand, uint16_t istd, uint16_t* replacement) {
  constexpr uint32_t kUnusedBytes = 2;
  constexpr uint32_t kCbEntry = 2;
  ByteCursor in{operand};
  in.skip(kUnusedBytes);
  const uint16_t istdFirst = in.u16();
  const uint16_t istdLast = in.u16();
  if (in.overran() || istd <= istdFirst || istd >= istdLast) return false;
  in.skip(kCbEntry * (istd - istdFirst));
  const uint16_t entry = in.u16();
  if (in.overran()) return false;
  *replacement = entry;
  return true;
}
