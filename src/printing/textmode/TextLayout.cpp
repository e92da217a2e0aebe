/*
 * Turns a layout in pixels into character cells, with the cell size taken from the lines per inch
 * and the normal font's characters per inch. Calling convert comes first, as the other methods
 * read what it stored. Items keep their index from the layout, while frames and lines go to the
 * grid.
 */
#include "printing/textmode/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace printing {

namespace {

// Layout units are screen pixels.
constexpr double kScreenDpi = 96;

} // namespace

int TextLayout::columns(double units) const { return int(std::lround(units / cellWidth_)); }
int TextLayout::lines(double units) const { return int(std::lround(units / cellHeight_)); }

bool TextLayout::convert(const Layout& layout, const TextSequences& s, const TextPageSize& page)
{
    // Written as a negation so that a value that is not a number is refused too, before the
    // divisions below.
    if (!(s.linesPerInch > 0) || !(s.charsPerInch[1] > 0))
        return false;
    // At 6 lines per inch a cell is 96 / 6 = 16 units high; at 10 characters per inch it is 9.6
    // wide.
    cellHeight_ = kScreenDpi / s.linesPerInch;
    cellWidth_ = kScreenDpi / s.charsPerInch[1];
    // One place for each layout item, so indexes match; items that hold no data keep the default
    // place.
    items_ = QList<TextPlace>(layout.items.size());
    grid_ = FrameGrid();
    for (qsizetype i = 0; i < layout.items.size(); ++i) {
        const LayoutItem& item = layout.items[i];
        const QRect& r = item.rect;
        if (isDataItem(item.kind)) {
            TextPlace& p = items_[i];
            p.column = columns(r.left());
            p.line = lines(r.top());
            p.width = std::max(1, columns(r.width()));
            p.lines = r.height() < 1.5 * cellHeight_ ? 1 : std::max(1, lines(r.height()));
        } else if (item.kind == kItemFrame) {
            grid_.addFrame(lines(r.top()), columns(r.left()), lines(r.bottom()), columns(r.right()));
        } else if (item.kind == kItemLine) {
            // The longer side gives the direction; absolute values allow for a line drawn
            // backwards.
            if (std::abs(r.width()) >= std::abs(r.height()))
                grid_.addHorizontal(lines(r.top()), columns(r.left()), columns(r.right()));
            else
                grid_.addVertical(columns(r.left()), lines(r.top()), lines(r.bottom()));
        }
    }
    blockLines_.clear();
    for (const LayoutBlock& b : layout.blocks)
        blockLines_.append({lines(b.top), lines(b.top + b.height) - lines(b.top)});
    pageColumns_ = columns(page.width);
    // Rounded down, since a part of a line cannot be printed; a page length set in the sequences
    // can only lower it.
    pageLines_ = int(std::floor(page.printableHeight / cellHeight_));
    if (s.linesPerPage > 0)
        pageLines_ = std::min(pageLines_, s.linesPerPage);
    marginColumns_ = columns(page.leftMargin);
    marginLines_ = lines(page.topMargin);
    return pageColumns_ > 0 && pageLines_ > 0;
}

} // namespace printing
