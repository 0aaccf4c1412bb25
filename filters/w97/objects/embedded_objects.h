// Embedded objects: the storage of an object in "ObjectPool", with its picture information and
// the presentation that shows it.
#pragma once

#include <cstdint>

#include "w97filter/records.h"

struct W97Proc;

// Reads the object's size, scale, crops and borders into the current story's picture
// information, describes its presentation as the record's picture data (wType and idGraphic),
// marks the record as an object, and returns the description of the object's storage.
uint32_t PHGatherOLEPictureInformation(SOGraphicDesc* record, W97Proc* proc);
