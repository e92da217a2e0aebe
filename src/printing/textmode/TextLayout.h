#pragma once

#include "printing/layouts/Layout.h"
#include "printing/textmode/TextFrames.h"
#include "printing/textmode/TextSequences.h"

#include <QList>

// A layout converted to character cells for the text-mode printer: each
// data item's column, line and width in characters, each block's first
// line and height in lines, and the frames on a grid of cells.
namespace printing {

struct TextPlace {
    int column = 0;
    int line = 0;
    int width = 0;
    int lines = 1;
};

struct TextPageSize {
    int width = 0;              // layout units
    int printableHeight = 0;
    int leftMargin = 0;
    int topMargin = 0;
};

class TextLayout {
public:
    // False when the layout cannot be converted.
    bool convert(const Layout& layout, const TextSequences& sequences, const TextPageSize& page);

    double cellWidth() const { return cellWidth_; }
    double cellHeight() const { return cellHeight_; }
    int columns(double units) const;
    int lines(double units) const;
    const TextPlace& item(int index) const { return items_[index]; }
    int blockLine(int block) const { return blockLines_[block].first; }
    int blockHeight(int block) const { return blockLines_[block].second; }
    const FrameGrid& grid() const { return grid_; }
    int pageColumns() const { return pageColumns_; }
    int pageLines() const { return pageLines_; }
    int marginColumns() const { return marginColumns_; }
    int marginLines() const { return marginLines_; }

private:
    double cellWidth_ = 1;
    double cellHeight_ = 1;
    QList<TextPlace> items_;
    QList<std::pair<int, int>> blockLines_;
    FrameGrid grid_;
    int pageColumns_ = 0;
    int pageLines_ = 0;
    int marginColumns_ = 0;
    int marginLines_ = 0;
};

} // namespace printing
