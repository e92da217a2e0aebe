/*
 * Changes the alignment, ink or fill of items. The functions that work on a selection pass through
 * one helper, which filters by number and kind and reports whether anything really changed. They
 * receive only the layout, so the undo snapshot and the modified mark are up to the caller.
 */
#include "printing/designer/ItemDressing.h"

#include <algorithm>

namespace printing::designer {

namespace {

bool dress(Layout& layout, const QList<int>& selection, bool (*takes)(int kind),
           const std::function<void(LayoutItem&)>& change)
{
    bool changed = false;
    for (const int i : selection) {
        if (i < 0 || i >= layout.items.size() || !takes(layout.items[i].kind))
            continue;
        // The change runs on a copy, so an item that already had the value compares equal and is
        // not reported.
        LayoutItem dressed = layout.items[i];
        change(dressed);
        if (dressed == layout.items[i])
            continue;
        layout.items[i] = dressed;
        changed = true;
    }
    return changed;
}

bool dataItem(int kind) { return isDataItem(kind); }
bool inked(int kind) { return kind != kItemImage; }
bool filled(int kind) { return kind == kItemFrame || isDataItem(kind); }

} // namespace

int clampFontSize(int size) { return std::clamp(size, kSmallestFontSize, kLargestFontSize); }

int textAlignment(const LayoutItem& item) { return item.displayFlags & 3; }

void setTextAlignment(LayoutItem& item, int alignment)
{
    // Only the two low bits are replaced, the ones textAlignment reads; the other flags stay.
    item.displayFlags = (item.displayFlags & ~3) | (alignment & 3) | kAlignSingleLine;
}

bool dressDataItems(Layout& layout, const QList<int>& selection, const std::function<void(LayoutItem&)>& change)
{
    return dress(layout, selection, dataItem, change);
}

bool setInk(Layout& layout, const QList<int>& selection, qint32 colour)
{
    return dress(layout, selection, inked, [colour](LayoutItem& i) { i.lineColour = colour; });
}

bool setFill(Layout& layout, const QList<int>& selection, qint32 colour)
{
    return dress(layout, selection, filled, [colour](LayoutItem& i) { i.fill = colour; });
}

} // namespace printing::designer
