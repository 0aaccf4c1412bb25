// The names of the tags that the filter sends, for reports.
#pragma once

#include <cstdint>
#include <string>

// "bookmark", "hyperlink" ...; a tag the filter does not send, by its value.
std::string TagName(uint32_t tag);
