#pragma once

namespace body {

// Ctrl+C, Ctrl+X and Ctrl+V: the selected lines copied or cut into the
// line clipboard shared by every body, and pasted before the current line.
// Ctrl+C without a selection, and Ctrl+X without one or on a read-only
// document, empty the clipboard.
void installClipboardActions();

} // namespace body
