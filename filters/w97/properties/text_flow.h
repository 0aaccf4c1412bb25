// The host's text-flow words (AttrTextFlow), shared by paragraph frames, text boxes and sections.
#pragma once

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

// The c of AttrTextFlow: what the flow applies to.
enum HostTextFlowScope : uint32_t {
  FlowOfFrame = 1,  // a paragraph frame or a text box
  FlowOfSection = 2,
};
