/*
 * Builds new items from pointer positions or data entries, and applies typed text to existing
 * ones. The builders only return a LayoutItem; addItem then puts it in the list, with its snapshot
 * and selection. Zone text is edited in place, without a call to takeSnapshot here.
 */
#include "printing/designer/ItemCreation.h"

#include "printing/designer/FormulaEdit.h"
#include "printing/designer/ItemTexts.h"

#include <QRegularExpression>

#include <algorithm>

namespace printing::designer {

namespace {

// `r` moved inside `canvas` as far as it fits, then cut at its right and
// lower edges.
QRect heldWithin(QRect r, const QRect& canvas)
{
    // Only the left edge is held here, so a rectangle near the right side is cut below: on a
    // canvas ending at 499, a zone 100 wide at 450 keeps 50 units. The inner max keeps the upper
    // bound from falling under the lower one, which std::clamp does not allow.
    r.moveLeft(std::clamp(r.left(), canvas.left(), std::max(canvas.left(), canvas.right())));
    r.moveTop(std::clamp(r.top(), canvas.top(), std::max(canvas.top(), canvas.bottom() - r.height() + 1)));
    r.setRight(std::max(r.left(), std::min(r.right(), canvas.right())));
    r.setBottom(std::max(r.top(), std::min(r.bottom(), canvas.bottom())));
    return r;
}

// The number a format starts with, as the engine reads a width.
int formatWidth(const QString& format)
{
    // "12.3" gives 12; a format without leading digits, or with a number too large for an int,
    // gives 0, and fieldSample then uses its default width.
    static const QRegularExpression leading(QStringLiteral("^\\s*(\\d+)"));
    const QRegularExpressionMatch m = leading.match(format);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace

bool hasRoomForItem(const Layout& layout) { return layout.items.size() < kItemSlots; }

QRect spannedRect(QPoint a, QPoint b)
{
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

LayoutItem newTextZone(int kind, QPoint pointer, const QRect& canvas)
{
    LayoutItem item;
    item.kind = kind;
    item.rect = heldWithin(QRect(pointer.x(), pointer.y() - kNewZoneRise, kNewZoneWidth, kNewItemHeight), canvas);
    return item;
}

LayoutItem newShape(int kind, QPoint from, QPoint to)
{
    LayoutItem item;
    item.kind = kind;
    item.lineWidth = 1;
    item.fill = -1;
    // A line may keep its right end left of its left one: from (50,10) to (20,40) stays left 50,
    // right 20, which preserves its slope. Only a frame is normalised.
    if (kind == kItemFrame)
        item.rect = spannedRect(from, to);
    else
        item.rect = from.y() <= to.y() ? QRect(from, to) : QRect(to, from);
    return item;
}

QString fieldSample(const DataEntry& entry)
{
    if (entry.type == QLatin1Char('I'))
        return QStringLiteral("< IMAGE >");
    int width = formatWidth(entry.format);
    if (width <= 0)
        width = kUnsizedFieldCharacters;
    return QString(width, entry.type == QLatin1Char('N') ? QLatin1Char('9') : QLatin1Char('a'));
}

LayoutItem newField(const DataEntry& entry, QPoint at, const QRect& canvas, int statistic, const TextMeasure& measure)
{
    LayoutItem item;
    item.kind = entry.kind;
    item.valueFlags = statistic;
    item.text = TexteStat(entry.name, statistic);
    item.format = entry.format;
    item.heading = entry.heading;
    // An object field needs both the object and the field name; a formula needs only its
    // expression.
    if (entry.kind == kItemObjectField) {
        item.name = entry.object;
        item.expression = entry.name;
    } else if (entry.kind == kItemFormula) {
        item.expression = entry.name;
    }
    const int align = entry.type == QLatin1Char('N') ? kAlignRight : entry.type == QLatin1Char('I') ? kAlignCentre : 0;
    item.displayFlags = align | kAlignSingleLine;
    // The measure reads the font from the item itself. With an empty measure the width is the
    // margin alone, 5 units.
    const int width = (measure ? measure(item, fieldSample(entry)) : 0) + kFieldMargin;
    item.rect = heldWithin(QRect(at.x(), at.y(), width, kNewItemHeight), canvas);
    return item;
}

int addItem(DesignerState& state, const LayoutItem& item)
{
    // Tested before the snapshot, so a refused item leaves the undo state as it was.
    if (!hasRoomForItem(state.layout))
        return -1;
    takeSnapshot(state);
    state.layout.items << item;
    state.selection = {int(state.layout.items.size() - 1)};
    state.modified = true;
    return state.selection.first();
}

ZoneTextChange applyZoneText(DesignerState& state, int index, const QString& text)
{
    if (index < 0 || index >= state.layout.items.size())
        return ZoneTextChange::None;
    static const QRegularExpression trailingBreaks(QStringLiteral("[\\r\\n]+$"));
    const QString kept = QString(text).remove(trailingBreaks);
    // Blanks alone count as empty, but blanks around real text are kept.
    if (kept.trimmed().isEmpty()) {
        deleteItem(state, index);
        state.modified = true;
        return ZoneTextChange::Deleted;
    }
    LayoutItem& item = state.layout.items[index];
    // Compared after the widening, so a zone that only grew to the minimum width still counts as
    // Replaced.
    const QRect before = item.rect;
    if (item.rect.width() < kMinZoneWidth)
        item.rect.setWidth(kMinZoneWidth);
    if (item.text == kept && item.rect == before)
        return ZoneTextChange::None;
    item.text = kept;
    state.modified = true;
    return ZoneTextChange::Replaced;
}

void markMultiLine(QList<LayoutItem>& items, const LineMeasure& lineHeight)
{
    for (LayoutItem& item : items) {
        if (item.kind != kItemText && item.kind != kItemHeading)
            continue;
        // With a line height of 10, a zone 15 high gets the flag and one 14 high loses it.
        if (item.rect.height() >= 1.5 * lineHeight(item))
            item.displayFlags |= kMultiLine;
        else
            item.displayFlags &= ~kMultiLine;
    }
}

} // namespace printing::designer
