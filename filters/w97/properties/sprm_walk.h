// What the rules of the property-list interpreter share with its walk: the state of one walk over
// a property list, the entry of each property group, and the helpers with which rules read their
// operands and store fields. Only the interpreter's own files include it, and the driver's row
// look-ahead, which reads a paragraph exception by the same sizes.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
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

// Store tables are sorted by code and searched by halves.
template <typename Entry, size_t N>
constexpr bool SortedBySprm(const std::array<Entry, N>& table) {
  for (size_t i = 1; i < N; ++i) {
    if (table[i - 1].sprm >= table[i].sprm) return false;
  }
  return true;
}

template <typename Entry, size_t N>
constexpr const Entry* FindSprm(const std::array<Entry, N>& table, uint16_t sprm) {
  const auto* found = std::lower_bound(table.begin(), table.end(), sprm,
                                       [](const Entry& entry, uint16_t code) { return entry.sprm < code; });
  return found != table.end() && found->sprm == sprm ? found : nullptr;
}

// The kept bits of an operand that a plain store takes whole.
inline constexpr uint32_t kWholeOperand = 0xFFFFFFFF;

// A sprm that stores its operand, cut to the kept bits, in one field of a record, and marks the
// field changed in the record's two change masks.
template <typename Record>
struct PlainStore {
  uint16_t sprm;
  FieldStore<Record> put;
  uint32_t kept;
  uint32_t changed;   // bits of the first change mask
  uint32_t changed2;  // bits of the second change mask
};

// Applies the walk's sprm when the table stores it plainly; false when the table has no entry.
template <typename Record, size_t N>
bool ApplyPlainStore(const std::array<PlainStore<Record>, N>& table, const SprmWalk* walk,
                     std::type_identity_t<Record>& record, uint32_t* changeMask, uint32_t* changeMask2) {
  const PlainStore<Record>* store = FindSprm(table, walk->sprm);
  if (store == nullptr) return false;
  store->put(record, OperandValue(walk) & store->kept);
  *changeMask |= store->changed;
  *changeMask2 |= store->changed2;
  return true;
}
