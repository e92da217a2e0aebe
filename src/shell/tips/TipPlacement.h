#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace tips {

// Room between the pointer and the tooltip, above or below it.
inline constexpr int kPointerGap = 16;

// Where the tooltip of `text` goes for a pointer at `pointer` on a screen
// of `screen` (all in screen pixels): centred under the pointer, starting
// just right of it near the left edge, ending at the edge near the right
// one, above the pointer near the bottom. With `fixed`, `current` keeps its
// place and only takes the text's width. The height is `current`'s.
QRect placeTip(const QPoint& pointer, const QSize& text, const QRect& screen, const QRect& current, bool fixed);

} // namespace tips
