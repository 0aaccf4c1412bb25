// The formatting pages of a document, and copies of it with one of them damaged. A formatting page
// (FKP) is a 512-byte page of "WordDocument" that holds the runs and property exceptions of
// characters or paragraphs; the two bin tables of the table stream name them by page number.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "host/compound_file.h"

struct FormattingPage {
  uint32_t pn;  // the page lies at pn x 512 of "WordDocument"
  // Where the page's bytes lie in the document file, as far as "WordDocument" holds them.
  std::vector<ByteExtent> extents;
};

// Every page that either bin table names, each once, in the order of their numbers; none when the
// document holds no compound file with a "WordDocument" stream.
std::vector<FormattingPage> FormattingPages(std::span<const uint8_t> document);

// A copy of the document file with every byte of the page set to fill.
std::vector<uint8_t> DamagedCopy(std::span<const uint8_t> document, const FormattingPage& page, uint8_t fill);
