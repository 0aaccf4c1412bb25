// Location descriptions: how the filter tells the host where something lies that the host reads
// itself (a picture's bytes, an object's storage, a linked file, a link's target). A description
// is SOBeginDescription on an id word, then its elements as AttrLocation attributes, then
// AttrEndDescription; the host writes the description's id into the word. The stream that holds
// a range is registered before its description begins; the name of a linked file or of an object's
// storage, which is the whole of its description, is registered inside it.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "base/host_calls.h"

// Sends one description and returns the id that the host gave it. presetId is what the id word
// holds when the host receives it: a location id, or 0 when the description names no position of
// the text.
inline uint32_t DescribeLocation(uint32_t presetId, std::initializer_list<SOLocationElement> elements, W97Proc* proc) {
  uint32_t id = presetId;
  SOBeginDescription(&id, proc);
  for (const SOLocationElement& element : elements)
    SOSetAttribute(AttrLocation, element.kind, element.a, element.b, proc);
  SOSetAttribute(AttrEndDescription, 0, 0, 0, proc);
  return id;
}

// The forms that pictures and objects use.
inline SOLocationElement StreamNamed(uint32_t idStreamName) { return {LocStreamPath, idStreamName, 0}; }
inline SOLocationElement ByteRange(uint32_t start, uint32_t length) { return {LocByteRange, start, length}; }
inline SOLocationElement Deflated() { return {LocDeflate, LocDeflateOn, 0}; }
inline SOLocationElement SupportFilterGraphic(uint32_t idGraphic) {
  return {LocSupportFilter, idGraphic, LocSupportFilterGraphic};
}

// Registers units as a host string in the document's character set and returns its id.
inline uint32_t RegisterName(const uint16_t* units, uint32_t count, W97Proc* proc) {
  uint32_t id = 0;
  SORegisterString(units, CharsetUnicode, count, &id, proc);
  return id;
}

// Sends a description of one element that a name makes: a linked file (LocExternalFile) or a
// storage (LocStreamPath). The name is registered once the description has begun, and the
// element names it; returns the id that the host gave the description.
inline uint32_t DescribeName(uint32_t kind, const uint16_t* units, uint32_t count, W97Proc* proc) {
  uint32_t id = 0;
  SOBeginDescription(&id, proc);
  const uint32_t idName = RegisterName(units, count, proc);
  SOSetAttribute(AttrLocation, kind, idName, 0, proc);
  SOSetAttribute(AttrEndDescription, 0, 0, 0, proc);
  return id;
}
