// Word's shading patterns (ipat of a SHD80) as the host's pattern kinds and shade densities.
#pragma once

#include <array>
#include <cstdint>

#include "w97filter/formatting.h"

struct ShadingPattern {
  uint16_t shade;  // 0 to 255, for the plain shades
  uint16_t kind;   // the host's pattern kind; ShadingPlain is a plain shade
};

inline constexpr std::array<ShadingPattern, 64> shdPatternTable = {{
    {0, ShadingPlain},
    {255, ShadingPlain},  // clear, solid
    {13, ShadingPlain},
    {25, ShadingPlain},
    {51, ShadingPlain},
    {64, ShadingPlain},  // 5 to 25 percent
    {77, ShadingPlain},
    {102, ShadingPlain},
    {128, ShadingPlain},
    {153, ShadingPlain},  // 30 to 60
    {179, ShadingPlain},
    {192, ShadingPlain},
    {204, ShadingPlain},
    {230, ShadingPlain},  // 70 to 90
    {0, ShadingDarkHorizontal},
    {0, ShadingDarkVertical},
    {0, ShadingDarkForwardDiagonal},
    {0, ShadingDarkBackwardDiagonal},
    {0, ShadingDarkCross},
    {0, ShadingDarkDiagonalCross},  // dark hatchings
    {0, ShadingLightHorizontal},
    {0, ShadingLightVertical},
    {0, ShadingLightForwardDiagonal},
    {0, ShadingLightBackwardDiagonal},
    {0, ShadingLightCross},
    {0, ShadingLightDiagonalCross},  // light hatchings
    {0, ShadingNone},
    {0, ShadingNone},
    {0, ShadingNone},
    {0, ShadingNone},
    {0, ShadingNone},
    {0, ShadingNone},
    {0, ShadingNone},
    {0, ShadingNone},
    {0, ShadingNone},  // 26 to 34
    {6, ShadingPlain},
    {19, ShadingPlain},
    {32, ShadingPlain},
    {38, ShadingPlain},  // 2.5 percent on
    {45, ShadingPlain},
    {57, ShadingPlain},
    {70, ShadingPlain},
    {83, ShadingPlain},
    {89, ShadingPlain},
    {96, ShadingPlain},
    {108, ShadingPlain},
    {115, ShadingPlain},
    {121, ShadingPlain},
    {133, ShadingPlain},
    {140, ShadingPlain},
    {147, ShadingPlain},
    {159, ShadingPlain},
    {166, ShadingPlain},
    {172, ShadingPlain},
    {185, ShadingPlain},
    {198, ShadingPlain},
    {210, ShadingPlain},
    {217, ShadingPlain},
    {223, ShadingPlain},
    {236, ShadingPlain},
    {242, ShadingPlain},
    {249, ShadingPlain},
    {247, ShadingPlain},  // to 97 percent
    {0, ShadingNone},
}};
