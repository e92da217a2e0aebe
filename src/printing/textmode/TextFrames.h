#pragma once

#include <QHash>
#include <QPoint>

// Frames and lines of a layout on a grid of character cells: each cell
// keeps the directions in which a line leaves it, so crossing and touching
// lines join.
namespace printing {

inline constexpr int kCellDown = 1;
inline constexpr int kCellRight = 2;
inline constexpr int kCellUp = 4;
inline constexpr int kCellLeft = 8;

// The character of a mask 1 to 15: code page 437 box drawing, or "-" and
// "|"; a space for 0.
char frameCharacter(int mask, bool boxDrawing);

class FrameGrid {
public:
    void addFrame(int firstLine, int firstColumn, int lastLine, int lastColumn);
    void addHorizontal(int line, int firstColumn, int lastColumn);
    void addVertical(int column, int firstLine, int lastLine);
    int mask(int line, int column) const { return cells_.value(QPoint(column, line)); }
    const QHash<QPoint, int>& cells() const { return cells_; }

private:
    void mark(int line, int column, int bits) { cells_[QPoint(column, line)] |= bits; }
    QHash<QPoint, int> cells_;
};

} // namespace printing
