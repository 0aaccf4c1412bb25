// The host's text-flow words (AttrTextFlow), shared by paragraph frames, text boxes and sections.
#pragma once

#include <array>
#include <cstdint>

enum HostTextFlow : uint32_t {
  FlowVerticalBackward = 24,
  FlowVertical = 36,
  FlowHorizontal = 65,
  FlowBackward = 66,
};

// The rotation of the characters, in degrees.
inline constexpr uint32_t kFlowUpright = 0;
inline constexpr uint32_t kFlowRotated = 90;

// Word's text-flow codes, a section's wTextFlow and a text box's txflTextFlow alike, as the host's
// flow and rotation of the characters; a code beyond them has no host flow and sends nothing.
struct HostFlowOfWord {
  uint32_t flow;
  uint32_t rotation;
};
inline constexpr std::array<HostFlowOfWord, 5> kHostFlowOfWord = {{
    {FlowHorizontal, kFlowUpright},
    {FlowVertical, kFlowRotated},
    {FlowVerticalBackward, kFlowUpright},
    {FlowVertical, kFlowUpright},
    {FlowHorizontal, kFlowRotated},
}};

// The c of AttrTextFlow: what the flow applies to.
enum HostTextFlowScope : uint32_t {
  FlowOfFrame = 1,  // a paragraph frame or a text box
  FlowOfSection = 2,
};
