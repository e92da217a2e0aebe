/*
 * Finds the item under a point and carries the formula editor's result into the layout. Indices
 * are positions in layout.items, which the selection uses too, so a deletion must renumber it.
 */
#include "printing/designer/FormulaEdit.h"

#include <QRegularExpression>

namespace printing::designer {

namespace {

bool onFrameBorder(const QRect& r, QPoint p)
{
    // At mid height of a frame from x 100 to 200, 95 to 104 and 196 to 205 hit and the middle
    // doesn't, which lets items inside it be picked. A frame too small for a valid inner rectangle
    // is hit throughout.
    const QRect outer = r.adjusted(-kFrameHitBand, -kFrameHitBand, kFrameHitBand, kFrameHitBand);
    const QRect inner = r.adjusted(kFrameHitBand, kFrameHitBand, -kFrameHitBand, -kFrameHitBand);
    return outer.contains(p) && !(inner.isValid() && inner.contains(p));
}

} // namespace

int hitItem(const Layout& layout, QPoint point)
{
    for (qsizetype i = layout.items.size() - 1; i >= 0; --i) {
        const LayoutItem& item = layout.items[i];
        const QRect r = item.rect.normalized();
        const bool hit = item.kind == kItemFrame ? onFrameBorder(r, point) : r.contains(point);
        if (hit)
            return int(i);
    }
    return -1;
}

void deleteItem(DesignerState& state, int index)
{
    if (index < 0 || index >= state.layout.items.size())
        return;
    state.layout.items.removeAt(index);
    // Deleting item 3 from a selection of 1, 3, 5 leaves 1, 4.
    QList<int> kept;
    for (const int s : std::as_const(state.selection))
        if (s != index)
            kept << (s > index ? s - 1 : s);
    state.selection = kept;
}

FormulaChange applyFormula(DesignerState& state, int index, const QString& text)
{
    if (index < 0 || index >= state.layout.items.size() || state.layout.items[index].kind != kItemFormula)
        return FormulaChange::None;
    static const QRegularExpression trailingBreaks(QStringLiteral("[\\r\\n]+$"));
    // Only line breaks at the end go; spaces stay in the expression, though a text of nothing but
    // blanks deletes the item.
    const QString expression = QString(text).remove(trailingBreaks);
    if (expression.trimmed().isEmpty()) {
        deleteItem(state, index);
        state.modified = true;
        return FormulaChange::Deleted;
    }
    LayoutItem& item = state.layout.items[index];
    if (item.expression == expression)
        return FormulaChange::None;
    item.expression = expression;
    state.modified = true;
    return FormulaChange::Replaced;
}

} // namespace printing::designer
