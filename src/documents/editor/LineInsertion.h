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

// Ctrl+F9: a free line before line `ligne`, inside the work of the line
// above it: at that line's level, one more than the current line's when
// the current line stands outside that work, the work's level before a
// work of the same level. Refused (0) in display modes 3 and 4, with no
// line above, under a section heading and on a continuation line.
int InsereDansOuvrage(LineStore& store, int ligne);

} // namespace body
