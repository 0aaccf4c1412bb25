// The value of one document property, delivered by its type inside the property's tagged run.
#pragma once

#include <cstdint>

class PropertyCursor;
struct W97Proc;

// The property types that the host is given (the format's variant types); values of any other
// type are not read.
enum PropertyType : uint32_t {
  VtI4 = 3,
  VtR8 = 5,
  VtBool = 11,
  VtLpstr = 30,
  VtLpwstr = 31,
  VtFiletime = 64,
};

// Sends the value of type vt whose data begins at the cursor: strings as characters, booleans as
// the host's predefined words, numbers and dates as values through a format defined just before.
// Strings of type 30 follow the code page of the section being read (propCharset, fPropUtf16).
// A number or date that the stream does not hold whole sends nothing.
void SUMHandlePropertyValue(PropertyCursor* in, uint32_t vt, W97Proc* proc);
