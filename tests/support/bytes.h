// A growing byte buffer with little-endian writers, from which the tests lay out the records and
// streams of a document. A value too wide for its field, or a layout that has already passed the
// offset it pads to, is a fault of the test and throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Collects bytes in one vector, with the low byte of a wider field first. The writers append at
// the end and return the object, so a chain of calls reads like the field list of a record, while
// putU16 and putU32 change bytes already written and never grow the buffer. Taking position()
// before a part is appended gives the offset where that part will start.
class Bytes {
 public:
  Bytes& u8(uint32_t value);
  Bytes& u16(uint32_t value);
  Bytes& u32(uint32_t value);
  Bytes& zeros(size_t count);
  Bytes& fill(size_t count, uint8_t byte);
  Bytes& units(std::u16string_view text);
  Bytes& append(const std::vector<uint8_t>& bytes);
  Bytes& append(std::string_view bytes);
  Bytes& alignTo(size_t multiple);
  // Zeros up to the offset.
  Bytes& padTo(size_t offset);
  void putU16(size_t offset, uint32_t value);
  void putU32(size_t offset, uint32_t value);
  size_t size() const { return bytes_.size(); }
  uint32_t position() const;
  std::vector<uint8_t>& data() { return bytes_; }
  const std::vector<uint8_t>& data() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

inline Bytes& Bytes::u8(uint32_t value) {
  if (value > 0xFF) throw std::out_of_range("a byte field holds " + std::to_string(value));
  bytes_.push_back(static_cast<uint8_t>(value));
  return *this;
}

inline Bytes& Bytes::u16(uint32_t value) {
  if (value > 0xFFFF) throw std::out_of_range("a 16-bit field holds " + std::to_string(value));
  bytes_.push_back(static_cast<uint8_t>(value));
  bytes_.push_back(static_cast<uint8_t>(value >> 8));
  return *this;
}

inline Bytes& Bytes::u32(uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<uint8_t>(value >> shift));
  return *this;
}

inline Bytes& Bytes::zeros(size_t count) {
  bytes_.insert(bytes_.end(), count, 0);
  return *this;
}

inline Bytes& Bytes::fill(size_t count, uint8_t byte) {
  bytes_.insert(bytes_.end(), count, byte);
  return *this;
}

// Writes the UTF-16 units alone, two bytes each, with no count and no terminating zero; a caller
// that needs either writes it itself.
inline Bytes& Bytes::units(std::u16string_view text) {
  for (const char16_t unit : text) u16(unit);
  return *this;
}

inline Bytes& Bytes::append(const std::vector<uint8_t>& bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

inline Bytes& Bytes::append(std::string_view bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

// Appends zeros until the size divides evenly: 513 bytes aligned to 512 become 1024, and 512 stay
// 512. The multiple must not be zero, since it is the divisor.
inline Bytes& Bytes::alignTo(size_t multiple) {
  while (bytes_.size() % multiple != 0) bytes_.push_back(0);
  return *this;
}

inline Bytes& Bytes::padTo(size_t offset) {
  if (bytes_.size() > offset) throw std::length_error("the bytes have passed offset " + std::to_string(offset));
  bytes_.resize(offset, 0);
  return *this;
}

// The range check comes before the first store, and at() throws for an offset beyond the bytes
// laid out so far.
inline void Bytes::putU16(size_t offset, uint32_t value) {
  if (value > 0xFFFF) throw std::out_of_range("a 16-bit field holds " + std::to_string(value));
  bytes_.at(offset) = static_cast<uint8_t>(value);
  bytes_.at(offset + 1) = static_cast<uint8_t>(value >> 8);
}

inline void Bytes::putU32(size_t offset, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) bytes_.at(offset + i) = static_cast<uint8_t>(value >> (8 * i));
}

// Offsets in the records are 32 bits wide, so a larger size throws here and is not cut to its low
// bits.
inline uint32_t Bytes::position() const {
  if (bytes_.size() > UINT32_MAX) throw std::length_error("a stream beyond 4 GB");
  return static_cast<uint32_t>(bytes_.size());
}
