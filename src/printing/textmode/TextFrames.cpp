/*
 * Draws lines on a grid by adding direction bits to cells, then turns a cell's bits into one
 * character. Since bits are added to those already there, lines may come in any order and still
 * join where they meet.
 */
#include "printing/textmode/TextFrames.h"

#include <algorithm>

namespace printing {

char frameCharacter(int mask, bool boxDrawing)
{
    static const unsigned char box[15] = {0xB3, 0xC4, 0xDA, 0xB3, 0xB3, 0xC0, 0xC3, 0xC4,
                                          0xBF, 0xC4, 0xC2, 0xD9, 0xB4, 0xC1, 0xC5};
    static const char plain[] = "|--||-|-----|--";
    // Both tables hold masks 1 to 15 at positions 0 to 14, hence the test before the index.
    if (mask < 1 || mask > 15)
        return ' ';
    return boxDrawing ? char(box[mask - 1]) : plain[mask - 1];
}

void FrameGrid::addHorizontal(int line, int first, int last)
{
    if (first > last)
        std::swap(first, last);
    // End cells point inward and the others both ways. From column 2 to 4 the masks are 2, 10 and
    // 8.
    for (int c = first; c <= last; ++c) {
        int bits = 0;
        if (c < last)
            bits |= kCellRight;
        if (c > first)
            bits |= kCellLeft;
        // A line of one cell still shows.
        mark(line, c, bits ? bits : kCellRight | kCellLeft);
    }
}

void FrameGrid::addVertical(int column, int first, int last)
{
    if (first > last)
        std::swap(first, last);
    for (int l = first; l <= last; ++l) {
        int bits = 0;
        if (l < last)
            bits |= kCellDown;
        if (l > first)
            bits |= kCellUp;
        mark(l, column, bits ? bits : kCellUp | kCellDown);
    }
}

// The four sides share their corner cells: at the top left, right (2) and down (1) add up to 3, a
// corner.
void FrameGrid::addFrame(int firstLine, int firstColumn, int lastLine, int lastColumn)
{
    addHorizontal(firstLine, firstColumn, lastColumn);
    addHorizontal(lastLine, firstColumn, lastColumn);
    addVertical(firstColumn, firstLine, lastLine);
    addVertical(lastColumn, firstLine, lastLine);
}

} // namespace printing
