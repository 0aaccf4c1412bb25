// Note numbers as a reader sees them. The filter writes each footnote and endnote mark as the
// note's number in decimal digits, and defines the note counters (SODefineCounter with
// CounterFootnote and CounterEndnote) with the document's number format; the view writes the
// number in that format: 1, 2, 3 or i, ii, iii or a, b, c.
#pragma once

#include <cstdint>
#include <string>

// Appends n as the number format word of a counter (SONumberFormat) says: arabic, roman numerals,
// letters, a bullet, circled, or arabic with a leading zero; roman numerals and letters in lower
// case when the word says so, else in upper case. A style that the word does not name, and a
// number beyond what a style can write, are arabic.
void AppendNumber(uint32_t n, uint32_t format, std::string* out);
