/*
 * Reads and sets the options kept in an item's pen width and value flags, and in a block's
 * booleans. The item setters share one helper that edits a copy and stores it only when it
 * differs, while the menu ticks are read back from a single item. No snapshot is taken here.
 */
#include "printing/designer/ItemOptions.h"

#include <functional>

namespace printing::designer {

namespace {

// Applies `change` to each selected item of the kinds `accepts` takes.
bool forSelected(Layout& layout, const QList<int>& selection, const std::function<bool(const LayoutItem&)>& accepts,
                 const std::function<void(LayoutItem&)>& change)
{
    bool changed = false;
    for (const int i : selection) {
        // The range is tested first, since `accepts` reads the item.
        if (i < 0 || i >= layout.items.size() || !accepts(layout.items[i]))
            continue;
        LayoutItem after = layout.items[i];
        change(after);
        if (after != layout.items[i]) {
            layout.items[i] = after;
            changed = true;
        }
    }
    return changed;
}

bool drawn(const LayoutItem& i) { return i.kind == kItemLine || i.kind == kItemFrame; }

} // namespace

OptionTicks optionTicks(const Layout& layout, const QList<int>& selection)
{
    OptionTicks t;
    // The first number in selection order counts, not the lowest. If it is out of range, all ticks
    // stay off, even when later numbers are valid.
    if (selection.isEmpty() || selection.first() < 0 || selection.first() >= layout.items.size())
        return t;
    const LayoutItem& i = layout.items[selection.first()];
    // Only a width of exactly 2 ticks the option; a width of 3 shows none, and switching the
    // option off brings it to 1.
    t.doubleLine = drawn(i) && i.lineWidth == 2;
    // valueFlags also carries the overflow and statistic bits of data items, so the kind is tested
    // before the bit.
    t.roundedCorners = i.kind == kItemFrame && (i.valueFlags & kRoundedCorners);
    if (isDataItem(i.kind))
        t.overflow = (i.valueFlags & kContinues) ? Overflow::Continue
                     : (i.valueFlags & kWithLastPart) ? Overflow::BlockBottom
                                                       : Overflow::None;
    return t;
}

bool setDoubleLine(Layout& layout, const QList<int>& selection, bool on)
{
    return forSelected(layout, selection, drawn, [on](LayoutItem& i) { i.lineWidth = on ? 2 : 1; });
}

bool setRoundedCorners(Layout& layout, const QList<int>& selection, bool on)
{
    return forSelected(
        layout, selection, [](const LayoutItem& i) { return i.kind == kItemFrame; },
        [on](LayoutItem& i) { i.valueFlags = on ? i.valueFlags | kRoundedCorners : i.valueFlags & ~kRoundedCorners; });
}

bool setOverflow(Layout& layout, const QList<int>& selection, Overflow overflow)
{
    return forSelected(
        layout, selection, [](const LayoutItem& i) { return isDataItem(i.kind); },
        [overflow](LayoutItem& i) {
            // Both bits are cleared first, so going from Continue to BlockBottom never leaves the
            // two together; None needs nothing more.
            i.valueFlags &= ~(kContinues | kWithLastPart);
            if (overflow == Overflow::Continue)
                i.valueFlags |= kContinues;
            else if (overflow == Overflow::BlockBottom)
                i.valueFlags |= kWithLastPart;
        });
}

bool blockFlag(const LayoutBlock& block, BlockFlag flag)
{
    switch (flag) {
    case BlockFlag::NotPrinted:
        return block.hidden;
    case BlockFlag::BreakBefore:
        return block.breakBefore;
    case BlockFlag::BreakAfter:
        return block.breakAfter;
    case BlockFlag::AtBottom:
        return block.atBottom;
    }
    // Reached only by a value outside the enumerators. The switch has no default, so compilers can
    // warn when a flag is added without a case.
    return false;
}

void setBlockFlag(LayoutBlock& block, BlockFlag flag, bool on)
{
    switch (flag) {
    case BlockFlag::NotPrinted:
        block.hidden = on;
        break;
    case BlockFlag::BreakBefore:
        block.breakBefore = on;
        break;
    case BlockFlag::BreakAfter:
        block.breakAfter = on;
        break;
    case BlockFlag::AtBottom:
        block.atBottom = on;
        break;
    }
}

} // namespace printing::designer
