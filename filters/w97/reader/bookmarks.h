// Bookmarks: the starts and ends met at the current position, as tagged runs.
#pragma once

struct W97Proc;

void BookmarkHandle(W97Proc* proc);
