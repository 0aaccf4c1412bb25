// Inline pictures of the drawing layer: a picture header whose data is the drawing records of one
// shape, followed by the picture store entry that holds its picture.
#pragma once

#include <cstdint>

#include "base/stream_window.h"

struct W97Proc;

// Collects the shape's crops, fill, alternative text and file name into the current story's
// picture information and describes where its picture's bytes lie in "Data", or hands a WordArt
// shape to the drawing support filter. Returns the description id, 0 when nothing is described;
// filterId receives the FilterId the picture came with.
uint32_t CreateEscherLocator(StreamWindow shape, uint16_t* filterId, W97Proc* proc);
