#pragma once

namespace body {

class BodyDocument;

// Copies lines `premiere` to `derniere` of the body into the shared line
// clipboard, which is emptied first and takes the document's euro flag.
// Each head takes its whole designation; a continuation line selected
// without its head becomes a free line with its own text; in display modes
// 3 and 4 a section heading, work or sub-work brings its hidden block.
// Returns the number of records copied.
int ClipCopier(const BodyDocument& doc, int premiere, int derniere);

} // namespace body
