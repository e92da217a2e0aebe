/*
 * Draws list entries as columns split at tabs, with stops given in dialog units. The stops are
 * stored as a property on the list itself, and the delegate converts them to pixels at each paint,
 * so they follow a change of font.
 */
#include "core/forms/ListTabStops.h"

#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

const char* const kStopsProperty = "tabStopsDlu";

class TabStopDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // The style draws background, selection and focus without text; the columns are drawn over
        // them below.
        opt.text.clear();
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        const auto* list = qobject_cast<const QListWidget*>(widget);
        const QList<int> stops = list ? listTabStopPixels(list) : QList<int>();
        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
        painter->save();
        painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                             : QPalette::Text));
        const QStringList parts = text.split(QLatin1Char('\t'));
        int x = 0;
        const QFontMetrics metrics(opt.font);
        for (int i = 0; i < parts.size(); ++i) {
            if (i > 0) {
                // Column i starts at stop i - 1. A missing stop gives -1, which fails the test
                // below like a stop already passed. With a stop at 94, a first column 50 wide puts
                // the next at 94; one 120 wide puts it at 120 plus a space.
                int next = stops.value(i - 1, -1);
                if (next <= x)
                    next = x + metrics.horizontalAdvance(QLatin1Char(' '));
                x = next;
            }
            QRect cell = area.adjusted(x, 0, 0, 0);
            painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, parts[i]);
            x += metrics.horizontalAdvance(parts[i]);
        }
        painter->restore();
    }
};

} // namespace

void setListTabStops(QListWidget* list, const QList<int>& dialogUnits)
{
    if (!list)
        return;
    QVariantList stops;
    for (int stop : dialogUnits)
        stops << stop;
    list->setProperty(kStopsProperty, stops);
    // The delegate is set once and owned by the list; later calls only replace the property it
    // reads.
    if (!dynamic_cast<TabStopDelegate*>(list->itemDelegate()))
        list->setItemDelegate(new TabStopDelegate(list));
    list->viewport()->update();
}

QList<int> listTabStopPixels(const QListWidget* list)
{
    QList<int> pixels;
    if (!list)
        return pixels;
    const int average = QFontMetrics(list->font()).averageCharWidth();
    const QVariantList stops = list->property(kStopsProperty).toList();
    // Multiplied before dividing to keep precision: 63 units at an average width of 6 give 378 /
    // 4, so 94 pixels.
    for (const QVariant& stop : stops)
        pixels << stop.toInt() * average / 4;
    return pixels;
}
