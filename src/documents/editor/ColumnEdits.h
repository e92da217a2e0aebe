#pragma once

#include "documents/editor/ColumnLayout.h"

// Changes of the displayed columns made with the mouse and the column
// menu. Each works on pixel widths; the window fits them to the grid after.
namespace body {

enum class AddColumn { Added, AlreadyShown, Full };

// Puts column `numero` after `position` (-1: first), not skipped, `width` wide.
AddColumn addColumn(ColumnLayout& layout, int position, int numero, int width);
// Takes the column at `position` off; the last one stays.
bool removeColumn(ColumnLayout& layout, int position);
// Moves the column at `from` so that it stands at `to`.
bool moveColumn(ColumnLayout& layout, int from, int to);
// The border after `position` moves so that its column is `width` wide;
// the column on its right gives or takes the difference, each kept above
// its minimum. False when nothing changed.
bool resizeBorder(ColumnLayout& layout, int position, int width);
// Whether column `numero` is displayed.
bool isDisplayed(const ColumnLayout& layout, int numero);

} // namespace body
