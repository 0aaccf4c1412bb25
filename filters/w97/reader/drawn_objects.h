// Drawn objects placed at their anchors, inline or in frames of their own.
#pragma once

struct W97Proc;

// Places the drawn object of the current anchor.
void PlaceDrawnObject(W97Proc* proc);
