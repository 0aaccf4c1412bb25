// The documents that the test builder makes for the fuzz targets' seeds: each one a sound
// document that takes the filter down one of its main paths (notes, tables, headers, fields of
// each kind, pictures, drawn and embedded objects, lists, styles, every property group, the
// property sets), so that the fuzzer starts from inputs that reach every parser and mutates them
// from there.
#pragma once

#include <string>
#include <vector>

#include "support/doc_builder.h"

struct SeedDocument {
  std::string name;  // the seed's file name
  Doc doc;
};

std::vector<SeedDocument> SeedDocuments();
