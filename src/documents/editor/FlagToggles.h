#pragma once

#include "documents/editor/RecalculeBloc.h"

namespace body {

class BodyDocument;
class LineStore;

// Ctrl+P: the page break before line `ligne` is set or taken off. Refused,
// with its message, on a continuation line. True when it toggled.
bool BasculeSautPage(LineStore& store, int ligne);

enum class BlockFlag { NotPrinted, NotIncluded };

// The line that takes a block flag for line `ligne` (a continuation line's
// head), and the last line of its block: a section's lines up to the next
// heading at its level or above, a work's contents, a line's continuation
// lines.
int flagHead(const LineStore& store, int ligne);
int flagBlockEnd(const LineStore& store, int tete);

// Whether a section heading or a work around line `ligne` carries the flag:
// the line then cannot lose it on its own.
bool flagImposed(const LineStore& store, int ligne, BlockFlag flag);

// Ctrl+E and Ctrl+N: the flag of the head of line `ligne` toggles and goes
// to every line of its block. A line made not printed loses its number when
// `numerotation` is on, and the numbers that follow are given again. The
// works, sections and subtotals are recomputed. Refused (false) when the
// flag would go back to false under a heading or a work that keeps it, and
// for not included on a subtotal, which takes its section's.
bool BasculeDrapeau(LineStore& store, int ligne, BlockFlag flag, bool numerotation, const RecalculSettings& s);

// Ctrl+L: the hard line break after display line `ligne` toggles and its
// designation is cut again, so that the following pieces re-flow. Returns
// the head of the designation.
int BasculeSautLigne(BodyDocument& doc, int ligne);

} // namespace body
