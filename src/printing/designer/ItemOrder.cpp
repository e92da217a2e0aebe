/*
 * Changes the drawing order by splitting the item list in two and joining the halves again. Item
 * numbers are list positions, so every number held before a move may be stale after it; the
 * returned ones replace the selection's.
 */
#include "printing/designer/ItemOrder.h"

namespace printing::designer {

namespace {

// The items numbered moved, in item order, before or after the others;
// their new numbers in the order they were given.
QList<int> regroup(Layout& layout, const QList<int>& items, bool toFront)
{
    QList<LayoutItem> moved;
    QList<LayoutItem> others;
    QList<int> movedFrom;
    for (qsizetype i = 0; i < layout.items.size(); ++i) {
        if (items.contains(int(i))) {
            moved << layout.items[i];
            movedFrom << int(i);
        } else {
            others << layout.items[i];
        }
    }
    if (moved.isEmpty())
        return {};
    const int first = toFront ? int(others.size()) : 0;
    layout.items = toFront ? others + moved : moved + others;
    QList<int> numbers;
    // With five items, bringing {3, 1} to the front puts old 1 at 3 and old 3 at 4, and returns
    // {4, 3}. Repeated or unknown numbers are dropped.
    for (const int i : items)
        if (movedFrom.contains(i) && !numbers.contains(first + int(movedFrom.indexOf(i))))
            numbers << first + int(movedFrom.indexOf(i));
    return numbers;
}

} // namespace

QList<int> bringToFront(Layout& layout, const QList<int>& items) { return regroup(layout, items, true); }

QList<int> sendToBack(Layout& layout, const QList<int>& items) { return regroup(layout, items, false); }

QList<int> allItems(const Layout& layout)
{
    QList<int> all;
    for (int i = 0; i < layout.items.size(); ++i)
        all << i;
    return all;
}

} // namespace printing::designer
