// Bookmarks: the starts and ends met at the current position, as tagged runs.
#pragma once

struct W97Proc;
struct W97Story;

void BookmarkHandle(W97Proc* proc);
// The bookmarks begun inside the open frame end with it, innermost first, wherever their own
// ends lie: a host's frame holds its bookmarks whole.
void CloseFrameBookmarks(W97Proc* proc);
// A bookmark may end after the main text's last paragraph mark, at the text's end, a position the
// reader never stands at: the bookmarks still open end with the text, so that every begin tag the
// host was given is closed before the document ends.
void CloseBookmarksAtTextEnd(W97Proc* proc);

// Ends the story's open hyperlink run. A bookmark that ends while a hyperlink begun inside it is
// open ends the hyperlink first, and so does the field machinery at the hyperlink's field end.
void CloseHyperlinkRun(W97Story* story, W97Proc* proc);
