/*
 * Puts a block on the page in two stages. printName decides on page breaks and position, then
 * printDirect gathers the values, sends them to the spool or the output's driver and moves the
 * line and column on. A text too long for its item leaves its remainder in rest_ and its block in
 * continuingBlock_, which makes printName print the block again until nothing is left.
 */
#include "printing/engine/EditionProgress.h"
#include "printing/engine/PageDevice.h"
#include "printing/engine/PrintEngine.h"
#include "printing/layouts/LayoutBlock.h"

#include <algorithm>

// A block placed on the page: where it goes, the values it prints, what
// goes on below it, and where it is sent.
namespace printing {

void PrintEngine::printName(int b)
{
    // Done before any test, so even a hidden or unknown block brings the aggregates up to date,
    // and a stop raised meanwhile is seen at once.
    updateAggregates();
    if (stop_ || b < 0 || b >= layout_.blocks.size())
        return;
    const LayoutBlock& block = layout_.blocks[b];
    if (block.hidden)
        return;
    if (block.breakBefore)
        FinPage();
    bool more = false;
    do {
        const bool fits = line_ + block.height <= usableBottom_;
        if (!pageStarted_ || (!fits && printedSinceHeader_ && !inPageHeader_)) {
            FinPage();
            NouvellePage();
            if (stop_)
                return;
        }
        if (block.atBottom) {
            if (deferBottoms_) {
                Deferred d;
                d.block = b;
                // The values are taken now and the drawing is left for later, as the data may have
                // moved on by then.
                printDirect(b, &d);
                deferred_ << d;
                return;
            }
            // A block 60 high with the bottom at 1000 starts at 940, so that it ends exactly
            // there.
            fillEmptyTo(usableBottom_ - block.height);
        }
        printDirect(b);
        // The progress window's interruption is seen between two blocks.
        if (EditionProgress* progress = editionProgress())
            progress->poll();
        // The rest of a cut text goes on in the block printed again below,
        // on the next page once the page has no room for it.
        more = continuingBlock_ == b;
    } while (more && !stop_);
    // Read before the flags go back, so that a temporary break after the block still applies to
    // this printing.
    const bool breakAfter = block.breakAfter;
    if (const auto saved = restoreAfterPrint_.constFind(b); saved != restoreAfterPrint_.constEnd()) {
        const LayoutBlock& before = *saved;
        LayoutBlock& now = layout_.blocks[b];
        now.hidden = before.hidden;
        now.breakBefore = before.breakBefore;
        now.breakAfter = before.breakAfter;
        now.atBottom = before.atBottom;
        restoreAfterPrint_.remove(b);
    }
    if (breakAfter)
        FinPage();
}

void PrintEngine::printDirect(int b, Deferred* defer, const QStringList* stored)
{
    if (stop_)
        return;
    nothingPrinted_ = false;
    // Header blocks do not count as content, or a page holding only its header would be broken
    // again.
    if (!inPageHeader_)
        printedSinceHeader_ = true;
    LayoutBlock& block = layout_.blocks[b];
    const Block& content = blocks_[b];
    const QPoint origin(device().leftMargin() + column_, device().topMargin() + line_);
    const bool again = continuingBlock_ == b;

    QStringList values;
    bool continues = false;
    if (stored) {
        values = *stored;
    } else {
        QList<int> lastParts;
        for (int i : content.items) {
            const LayoutItem& item = layout_.items[i];
            if (!carriesValue(item))
                continue;
            // An item printed with the last part gets an empty slot for now, which keeps the later
            // values at their places.
            if (item.valueFlags & kWithLastPart) {
                lastParts << int(values.size());
                values << QString();
                continue;
            }
            QString value;
            if (item.valueFlags & kContinues) {
                // A block printed again takes up the remainder; computing the value anew would
                // restart the text from its beginning.
                const QString text = again ? rest_.value(i) : (block.empty ? QString() : blockValue(i));
                auto [part, rest] = cutOnce(i, text);
                value = part;
                if (!rest.isEmpty()) {
                    rest_[i] = rest;
                    continues = true;
                } else {
                    rest_.remove(i);
                }
            } else {
                value = block.empty ? QString() : blockValue(i);
            }
            values << value;
            if (stop_)
                return;
        }
        if (!continues) {
            // This pass must count the same items as the first, as n is the slot each of them took
            // there.
            int n = 0;
            for (int i : content.items) {
                const LayoutItem& item = layout_.items[i];
                if (!carriesValue(item))
                    continue;
                if (item.valueFlags & kWithLastPart)
                    values[n] = block.empty ? QString() : blockValue(i);
                ++n;
            }
        }
    }

    for (int i : content.items) {
        // Item rectangles are in layout coordinates: with the block's top at 300 and the origin at
        // 500, an item at 310 lands at 510. The box grows with them, but at top and bottom no
        // further than the block itself.
        const QRect r = layout_.items[i].rect.translated(origin.x(), origin.y() - block.top);
        box_[0] = std::min(box_[0], r.left());
        box_[1] = std::min(box_[1], std::max(r.top(), origin.y()));
        box_[2] = std::max(box_[2], r.right());
        box_[3] = std::max(box_[3], std::min(r.bottom(), origin.y() + block.height));
    }

    // A deferred block neither is sent nor moves the position; its values can come back later as
    // `stored`.
    if (defer) {
        defer->values = values;
        return;
    }
    if (recording())
        spool_.appendBlock(b, line_, values);
    else if (usesDriver())
        engineServices().drivers.value(output_)->drawBlock(*this, b, origin, values);

    // Without labels, on a page 700 wide with columns of 350, the first block moves to column 350
    // and the second then wraps to 0. Only the wrap moves the line down, at most to the usable
    // bottom.
    column_ += columnWidth_ + (layout_.labels ? layout_.labelGapAcross : 0);
    if (column_ + columnWidth_ > pageWidth_) {
        column_ = 0;
        line_ = std::min(line_ + block.height + (layout_.labels ? layout_.labelGapDown : 0), usableBottom_);
    }
    lastBlock_ = b;
    // The empty state serves one printing, after which the block shows its values again.
    block.empty = false;
    continuing_ = continues;
    if (continues)
        continuingBlock_ = b;
    else if (continuingBlock_ == b)
        continuingBlock_ = -1;
}

} // namespace printing
