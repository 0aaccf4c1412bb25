// What the rules of the property-list interpreter share with its walk: the state of one walk over
// a property list, the entry of each property group, and the helpers with which rules read their
// operands and store fields. Only the interpreter's own files include it, and the driver's row
// look-ahead, which reads a paragraph exception by the same sizes.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <type_traits>

class ByteCursor;
struct W97Proc;
struct W97Story;

// Lists that hold lists: a paragraph exception names a huge list in "Data", a majority sprm
// carries a list of its own, and either may hold the other. Deeper lists are not applied, so
// a list that names itself ends instead of recursing without end.
inline constexpr uint32_t kMaxListNesting = 4;

// The location of a run's picture or embedded object and the sprms that claim it. Writers put
// the location before or after the special-character flag, so they are paired when the list
// ends; the object flag wins over the picture flag, since an object's run carries both.
struct PictureClaim {
  uint32_t location;  // sprmCPicLocation's operand + 1; 0 none
  bool fSpecSeen;
  bool fOle2Seen;
  uint8_t fOle2;  // sprmCFOle2's operand
};

// One walk over one property list. Operands are read where the list holds them, through the
// bounded cursor: the walk writes nothing to the shared work buffer, so a list that lies there
// stays whole, whatever a rule or a nested list does.
struct SprmWalk {
  W97Story* story;
  uint16_t sprm;
  uint16_t operand;      // a 1- or 2-byte operand; the byte count of a variable one
  uint32_t longOperand;  // a 4-byte operand
  // A variable or 3-byte operand: its bytes as far as the list holds them. Rules read bytes that
  // the list cut off as 0.
  std::span<const uint8_t> bytes;
  uint32_t nesting;  // lists being walked around this one
  PictureClaim picture;
  bool fEndWalk;  // the rule ends the list: nothing after it applies
};

// Bits 13-15 of a sprm code give the size of its operand; 3 is a 4-byte operand.
inline constexpr int kOperandSizeShift = 13;
inline constexpr uint8_t kLongOperandSize = 3;

// The operand of a fixed-size sprm as one value: the u32 of a 4-byte operand, else the byte or u16.
inline uint32_t OperandValue(const SprmWalk* walk) {
  return (walk->sprm >> kOperandSizeShift) == kLongOperandSize ? walk->longOperand : walk->operand;
}

// Reads the list's next sprm, its code and its operand by the size that the code gives, into the
// walk. False when fewer than a code's bytes are left, or when the list ends inside a fixed-size
// operand or right after a count: that sprm is not applied.
bool NextSprm(ByteCursor* in, SprmWalk* walk);

// The rules of each property group, by the walk's current sprm.
void ApplyParagraphSprm(SprmWalk* walk, W97Proc* proc);
void ApplyCharacterSprm(SprmWalk* walk, W97Proc* proc);
void ApplyPictureSprm(SprmWalk* walk, W97Proc* proc);
void ApplySectionSprm(SprmWalk* walk, W97Proc* proc);
void ApplyTableSprm(SprmWalk* walk, W97Proc* proc);
// Hands the location that the walk saw to the run that claimed it.
void ClaimPictureLocation(const SprmWalk* walk, W97Proc* proc);

// A list inside the current one, at the given depth; beyond kMaxListNesting nothing is applied.
void WalkList(uint32_t groupMask, std::span<const uint8_t> list, uint32_t flags, uint32_t nesting, W97Proc* proc);
void ApplyHugeParagraphList(uint32_t fcInData, uint32_t nesting, W97Proc* proc);
inline bool CanNestList(const SprmWalk* walk) { return walk->nesting < kMaxListNesting; }

// Whether istd names a style slot of the stylesheet.
bool IsStyleIndex(uint16_t istd, const W97Proc* proc);
// A style permutation (istdFirst at byte 2, istdLast at byte 4, then one u16 a style from
// istdFirst on): true with the replacement when istdFirst < istd < istdLast and the operand
// holds istd's entry.
bool PermutedStyle(std::span<const uint8_t> operand, uint16_t istd, uint16_t* replacement);

// The first N bytes of an operand of fixed layout; bytes that the list did not hold are 0.
template <size_t N>
std::array<uint8_t, N> FixedOperand(std::span<const uint8_t> bytes) {
  std::array<uint8_t, N> padded{};
  std::copy_n(bytes.begin(), std::min(bytes.size(), N), padded.begin());
  return padded;
}

// Tables of plain stores: a rule that writes its operand into one field, named by a pointer to
// member, whatever the field's width.
template <typename Member>
struct MemberOf;
template <typename Record, typename Field>
struct MemberOf<Field Record::*> {
  using RecordType = Record;
  using FieldType = Field;
};

template <typename Record>
using FieldStore = void (*)(Record& record, uint32_t value);

template <auto Member>
void Put(typename MemberOf<decltype(Member)>::RecordType& record, uint32_t value) {
  record.*Member = static_cast<typename MemberOf<decltype(Member)>::FieldType>(value);
}

// Bits 0-8 of a sprm code: its number within its property group. A store table holds codes of one
// group, no two with one number (checked when it is compiled), so a code's number is its place in
// the table's index. A document may pair a number with other size or special bits; the whole code
// is compared, so such a code is not found.
inline constexpr uint16_t kSprmNumberBits = 0x01FF;
inline constexpr size_t kSprmNumbers = size_t{kSprmNumberBits} + 1;

// A store table's index by number: the place of the code with that number, plus one; 0 where the
// table holds no code of that number.
using SprmSlot = uint8_t;
using SprmSlots = std::array<SprmSlot, kSprmNumbers>;

template <typename Entry, size_t N>
constexpr SprmSlots SlotsByNumber(const std::array<Entry, N>& table) {
  static_assert(N < std::numeric_limits<SprmSlot>::max(), "a slot holds every place of the table");
  SprmSlots slots{};
  for (size_t i = 0; i < N; ++i) slots[table[i].sprm & kSprmNumberBits] = static_cast<SprmSlot>(i + 1);
  return slots;
}

// No two codes of the table share a number, so that the index finds each at its own entry.
template <typename Entry, size_t N>
constexpr bool EachNumberOnce(const std::array<Entry, N>& table) {
  std::array<bool, kSprmNumbers> taken{};
  for (const Entry& entry : table) {
    bool& seen = taken[entry.sprm & kSprmNumberBits];
    if (seen) return false;
    seen = true;
  }
  return true;
}

// Built when the filter is compiled, one for each table looked up; the lint check on static
// initialization cannot see that a template's initializer is constant.
template <const auto& kTable>
inline constexpr SprmSlots kSlotsOf = SlotsByNumber(kTable);  // NOLINT(bugprone-dynamic-static-initializers)

// The entry of a store table for a code, or null: one look-up by the code's number, since every
// sprm of every property list passes here.
template <const auto& kTable>
constexpr const auto* FindSprm(uint16_t sprm) {
  static_assert(EachNumberOnce(kTable), "two codes of the table share a number");
  const SprmSlot slot = kSlotsOf<kTable>[sprm & kSprmNumberBits];
  const auto* entry = slot != 0 ? &kTable[slot - 1] : nullptr;
  return entry != nullptr && entry->sprm == sprm ? entry : nullptr;
}

// The kept bits of an operand that a plain store takes whole.
inline constexpr uint32_t kWholeOperand = 0xFFFFFFFF;

// A sprm that stores its operand, cut to the kept bits, in one field of a record, and marks the
// field changed in the record's two change masks.
template <typename Record>
struct PlainStore {
  using RecordType = Record;
  uint16_t sprm;
  FieldStore<Record> put;
  uint32_t kept;
  uint32_t changed;   // bits of the first change mask
  uint32_t changed2;  // bits of the second change mask
};

// Applies the walk's sprm when the table stores it plainly; false when the table has no entry.
template <const auto& kTable, typename Store = std::remove_cvref_t<decltype(kTable[0])>>
bool ApplyPlainStore(const SprmWalk* walk, typename Store::RecordType& record, uint32_t* changeMask,
                     uint32_t* changeMask2) {
  const Store* store = FindSprm<kTable>(walk->sprm);
  if (store == nullptr) return false;
  store->put(record, OperandValue(walk) & store->kept);
  *changeMask |= store->changed;
  *changeMask2 |= store->changed2;
  return true;
}
