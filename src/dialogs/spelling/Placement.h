#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace spelling {

// Where the checking dialog goes beside the checked field: centred in the
// first of the areas above it, to its right, below it and to its left that
// holds it whole; centred on the screen when none does.
QPoint placeBesideControl(const QRect& control, const QSize& dialog, const QRect& screen);

} // namespace spelling
