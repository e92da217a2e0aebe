#pragma once

namespace body {

class LineStore;

// F9: an empty line before line `ligne`, free or continuing the
// designation it is slipped into. Refused (0) below the last line.
// Returns the new line.
int InsereLigne(LineStore& store, int ligne);

// Shift+F9: a continuation line under the visible line above `ligne`
// ("Ö" under a work, "ö" under a sub-work, "E" otherwise) with that line's
// work level and flags. Refused (0) with no line above, or when it is a
// section heading or a subtotal. Returns the new line.
int InsereSuite(LineStore& store, int ligne);

} // namespace body
