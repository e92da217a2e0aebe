#pragma once

#include "printing/layouts/Layout.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// An image item of the images panel: its picture's own size, carried by
// the pointer until a click places it.
namespace printing::designer {

// The canvas's tool while an image follows the pointer.
inline constexpr int kToolImage = 400;

// An image of `size` showing `picture`, placed at `at`.
LayoutItem newImage(const QString& picture, QSize size, QPoint at, const QRect& canvas);

// `rect` with its top left at `at`, kept within `canvas` (a picture larger
// than the canvas keeps the canvas's top left).
QRect placedAt(const QRect& rect, QPoint at, const QRect& canvas);

} // namespace printing::designer
