/*
 * Works out where an alignment operation would put the selected items, then moves them.
 * referenceItem gives the index alignItems takes as its reference, and alignRefusal tells whether
 * a button may run, which alignItems doesn't ask itself. alignItems computes all target rectangles
 * before writing one, and drops those mayLand refuses. Rectangles may run backwards, as for a
 * sloping line, so edges are read through the small helpers rather than from left() or top()
 * directly.
 */
#include "printing/designer/ItemAlignment.h"

#include "printing/designer/ItemClipboard.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace printing::designer {

namespace {

// Edges whatever the direction a line runs in.
int leftOf(const QRect& r) { return std::min(r.left(), r.right()); }
int rightOf(const QRect& r) { return std::max(r.left(), r.right()); }
int topOf(const QRect& r) { return std::min(r.top(), r.bottom()); }
int bottomOf(const QRect& r) { return std::max(r.top(), r.bottom()); }
// The distance between the edges, one less than QRect's width(), in the measure setSpanAcross
// takes.
int spanAcross(const QRect& r) { return std::abs(r.right() - r.left()); }
int spanDown(const QRect& r) { return std::abs(r.bottom() - r.top()); }

// The far end keeps its side of the near one, so a line keeps its slope.
void setSpanAcross(QRect& r, int span) { r.setRight(r.left() + (r.right() < r.left() ? -span : span)); }
// A line from top 50 to bottom 20 given a span of 60 ends at -10, still running upwards.
void setSpanDown(QRect& r, int span) { r.setBottom(r.top() + (r.bottom() < r.top() ? -span : span)); }

// Only an object field whose list the analysis knows is held back: the top of its new rectangle
// must fall in a block that list prints with, and a place outside the blocks is refused.
bool mayLand(const Layout& layout, const LayoutItem& item, const QRect& rect, const ScriptAnalysis* analysis)
{
    if (!analysis || item.kind != kItemObjectField)
        return true;
    const ScriptObject* object = findObject(*analysis, item.name);
    if (!object)
        return true;
    const int block = blockHolding(layout, topOf(rect));
    if (block < 0)
        return false;
    return object->blocks.contains(layout.blocks[block].name, Qt::CaseInsensitive);
}

QRect moved(const QRect& r, int dx, int dy) { return r.translated(dx, dy); }

// The selection's items other than the reference, by their edge.
QList<int> othersBy(const Layout& layout, const QList<int>& selection, int reference, bool across)
{
    QList<int> others;
    for (const int i : selection)
        if (i != reference && i >= 0 && i < layout.items.size())
            others << i;
    // Spacing chains the items in this order; those with equal edges stay in selection order.
    std::stable_sort(others.begin(), others.end(), [&](int a, int b) {
        const QRect& ra = layout.items[a].rect;
        const QRect& rb = layout.items[b].rect;
        return across ? leftOf(ra) < leftOf(rb) : topOf(ra) < topOf(rb);
    });
    return others;
}

QRect box(const Layout& layout, const QList<int>& items)
{
    int l = INT_MAX, t = INT_MAX, r = INT_MIN, b = INT_MIN;
    for (const int i : items) {
        const QRect& rect = layout.items[i].rect;
        l = std::min(l, leftOf(rect));
        t = std::min(t, topOf(rect));
        r = std::max(r, rightOf(rect));
        b = std::max(b, bottomOf(rect));
    }
    return QRect(QPoint(l, t), QPoint(r, b));
}

} // namespace

const QStringList& alignTooltips()
{
    // The position is the AlignButton value, so the texts must stay in the order of the enum.
    static const QStringList tips = {
        QStringLiteral("Alignement à gauche"),
        QStringLiteral("Alignement à droite"),
        QStringLiteral("Alignement en haut"),
        QStringLiteral("Alignement en bas"),
        QStringLiteral("\"Alignement sur la ligne d'écriture"),
        QStringLiteral("Espacement vertical"),
        QStringLiteral("Espacement horizontal"),
        QStringLiteral("Modification taille"),
        QStringLiteral("Modification hauteur"),
        QStringLiteral("Modification largeur"),
        QStringLiteral("Centrage en hauteur et largeur"),
        QStringLiteral("Centrage en hauteur"),
        QStringLiteral("Centrage en largeur"),
    };
    return tips;
}

QString alignRefusal(int button, qsizetype count)
{
    if (count <= 0)
        return QStringLiteral("!#Sélectionnez d'abord les éléments à aligner.");
    // Buttons 0 to 9 need a second item beside the reference; centring, 10 to 12, works with one.
    if (count == 1 && button <= kSameWidth)
        return QStringLiteral("!#Sélectionnez au moins 2 éléments.");
    return {};
}

int referenceItem(const Layout& layout, const QList<int>& selection, bool byFrame)
{
    int best = -1;
    for (const int i : selection) {
        if (i < 0 || i >= layout.items.size())
            continue;
        if (!byFrame)
            return i;
        const QRect& r = layout.items[i].rect;
        // Items at left 10, top 40 and left 30, top 15 sum to 50 and 45, so the second wins; on a
        // tie the earlier in the selection stays.
        if (best < 0 || leftOf(r) + topOf(r) < leftOf(layout.items[best].rect) + topOf(layout.items[best].rect))
            best = i;
    }
    return best;
}

bool alignItems(Layout& layout, const QList<int>& selection, int reference, int button, const AlignContext& context)
{
    if (reference < 0 || reference >= layout.items.size())
        return false;
    const QRect ref = layout.items[reference].rect;
    // mayLand is asked about this copy, so items already moved can't influence the answer for
    // later ones.
    const Layout before = layout;
    QList<QRect> target;
    QList<int> items;
    const auto place = [&](int i, const QRect& r) {
        items << i;
        target << r;
    };
    const bool across = button == kSpaceHorizontally;
    const QList<int> others = othersBy(layout, selection, reference, across);
    switch (button) {
    case kAlignLeftEdges:
    case kAlignRightEdges:
    case kAlignTopEdges:
    case kAlignBottomEdges:
    case kAlignBaseLine:
        for (const int i : others) {
            const QRect& r = layout.items[i].rect;
            int dx = 0, dy = 0;
            if (button == kAlignLeftEdges)
                dx = leftOf(ref) - leftOf(r);
            else if (button == kAlignRightEdges)
                dx = rightOf(ref) - rightOf(r);
            else if (button == kAlignTopEdges)
                dy = topOf(ref) - topOf(r);
            else if (button == kAlignBottomEdges)
                dy = bottomOf(ref) - bottomOf(r);
            else if (context.baseLine)
                dy = topOf(ref) + context.baseLine(layout.items[reference]) - topOf(r)
                    - context.baseLine(layout.items[i]);
            place(i, moved(r, dx, dy));
        }
        break;
    case kSpaceVertically:
    case kSpaceHorizontally: {
        // With a reference bottom of 40 and a gap of 10, an item from 70 to 90 moves to 50 to 70,
        // and the next starts at 80. Items that lay before the reference are placed after it too.
        int next = (across ? rightOf(ref) : bottomOf(ref)) + context.gap;
        for (const int i : others) {
            const QRect& r = layout.items[i].rect;
            const QRect m = across ? moved(r, next - leftOf(r), 0) : moved(r, 0, next - topOf(r));
            place(i, m);
            next = (across ? rightOf(m) : bottomOf(m)) + context.gap;
        }
        break;
    }
    case kSameSize:
    case kSameHeight:
    case kSameWidth:
        for (const int i : others) {
            QRect r = layout.items[i].rect;
            // The left and top stay fixed; only the far ends move to take over the reference's
            // spans.
            if (button != kSameHeight)
                setSpanAcross(r, spanAcross(ref));
            if (button != kSameWidth)
                setSpanDown(r, spanDown(ref));
            place(i, r);
        }
        break;
    case kCentreBoth:
    case kCentreVertically:
    case kCentreHorizontally: {
        QList<int> all;
        for (const int i : selection)
            if (i >= 0 && i < layout.items.size())
                all << i;
        const QRect b = box(layout, all);
        const QRect& c = context.canvas;
        // One offset serves the whole selection, reference included, so the items keep their
        // places relative to each other. A canvas at 0 of width 800 and a box at 100 of width 200
        // give dx 200.
        const int dx = button == kCentreVertically ? 0 : c.left() + (c.width() - b.width()) / 2 - b.left();
        const int dy = button == kCentreHorizontally ? 0 : c.top() + (c.height() - b.height()) / 2 - b.top();
        for (const int i : all)
            place(i, moved(layout.items[i].rect, dx, dy));
        break;
    }
    default:
        return false;
    }
    bool changed = false;
    for (qsizetype n = 0; n < items.size(); ++n) {
        LayoutItem& item = layout.items[items[n]];
        // Items are refused one by one while the others still move; in a spacing run, the place
        // worked out for a refused item is left free.
        if (item.rect == target[n] || !mayLand(before, item, target[n], context.analysis))
            continue;
        item.rect = target[n];
        changed = true;
    }
    return changed;
}

} // namespace printing::designer
