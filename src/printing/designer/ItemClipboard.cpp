/*
 * Copies items out of a layout and pastes them into another by block name. Copying turns each
 * rectangle into an offset from the top of its block, and pasting adds the top of the block found
 * in the target. Neither function takes an undo snapshot or touches a selection; the paste result
 * gives the new numbers.
 */
#include "printing/designer/ItemClipboard.h"

#include <algorithm>

namespace printing::designer {

int blockHolding(const Layout& layout, int y)
{
    for (qsizetype i = 0; i < layout.blocks.size(); ++i)
        if (y >= layout.blocks[i].top && y < layout.blocks[i].bottom())
            return int(i);
    return -1;
}

bool hasImages(const Layout& layout, const QList<int>& items)
{
    for (const int i : items)
        if (i >= 0 && i < layout.items.size() && layout.items[i].kind == kItemImage)
            return true;
    return false;
}

QList<ClipItem> copyItems(const Layout& layout, const QList<int>& items)
{
    QList<int> ordered = items;
    std::sort(ordered.begin(), ordered.end());
    QList<ClipItem> out;
    for (const int i : std::as_const(ordered)) {
        if (i < 0 || i >= layout.items.size())
            continue;
        ClipItem c;
        c.item = layout.items[i];
        // An item at 130 in a block starting at 100 is kept at 30, and pastes at 230 into a block
        // starting at 200. Outside every block the name stays empty, so pasting counts the item
        // under missingBlock.
        const int block = blockHolding(layout, c.item.rect.normalized().top());
        if (block >= 0) {
            c.block = layout.blocks[block].name;
            c.item.rect.translate(0, -layout.blocks[block].top);
        }
        c.item.selected = false;
        if (c.item.kind == kItemImage) {
            c.item.imageFile.clear();
            c.item.picture = {};
        }
        out << c;
    }
    return out;
}

PasteResult pasteItems(Layout& layout, const QList<ClipItem>& clip, int capacity)
{
    PasteResult result;
    for (const ClipItem& c : clip) {
        const LayoutBlock* block = nullptr;
        // Without a break, the last block of that name wins.
        for (const LayoutBlock& b : std::as_const(layout.blocks))
            if (!c.block.isEmpty() && b.name.compare(c.block, Qt::CaseInsensitive) == 0)
                block = &b;
        if (!block) {
            ++result.missingBlock;
            continue;
        }
        if (layout.items.size() >= capacity) {
            ++result.noRoom;
            continue;
        }
        LayoutItem item = c.item;
        item.rect.translate(0, block->top);
        result.pasted << int(layout.items.size());
        layout.items << item;
    }
    return result;
}

} // namespace printing::designer
