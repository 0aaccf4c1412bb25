// Word's text-flow codes as the host's text-flow words (AttrTextFlow), shared by text boxes and
// sections.
#pragma once

#include <array>
#include <cstdint>

#include "w97filter/formatting.h"

// Word's text-flow codes, a section's wTextFlow and a text box's txflTextFlow alike, as the host's
// flow and rotation of the characters; a code beyond them has no host flow and sends nothing.
struct HostFlowOfWord {
  uint32_t flow;
  uint32_t rotation;
};
inline constexpr std::array<HostFlowOfWord, 5> kHostFlowOfWord = {{
    {FlowHorizontal, FlowUpright},
    {FlowVertical, FlowRotated},
    {FlowVerticalBackward, FlowUpright},
    {FlowVertical, FlowUpright},
    {FlowHorizontal, FlowRotated},
}};
