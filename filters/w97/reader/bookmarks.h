// Bookmarks: the starts and ends met at the current position, as tagged runs.
#pragma once

struct W97Proc;

void BookmarkHandle(W97Proc* proc);
// The bookmarks begun inside the open frame end with it, innermost first, wherever their own
// ends lie: a host's frame holds its bookmarks whole.
void CloseFrameBookmarks(W97Proc* proc);
