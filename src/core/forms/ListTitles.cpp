/*
 * Paints column titles above a list by asking the list's style where item text begins and adding
 * the list's own tab stops. Positions are worked out at each paint, so they follow the list's font
 * and style. The list is not owned and must outlive this widget.
 */
#include "core/forms/ListTitles.h"

#include "core/forms/ListTabStops.h"

#include <QListWidget>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>

ListTitles::ListTitles(QListWidget* list, const QStringList& titles, QWidget* parent)
    : QWidget(parent), list_(list), titles_(titles)
{
    setObjectName(QStringLiteral("ListTitles"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(titles.join(QLatin1Char(' ')));
}

QSize ListTitles::sizeHint() const
{
    const QFontMetrics metrics(font());
    const QList<int> stops = listTabStopPixels(list_);
    // The last stop is where the final column starts: with one stop at 94, the width is 94 plus
    // that of title 1 plus 8.
    const int last = stops.isEmpty() ? 0 : stops.last();
    return {last + metrics.horizontalAdvance(titles_.value(int(stops.size()))) + 8, metrics.height() + 4};
}

int ListTitles::columnLeft(int column) const
{
    // The text area of an item as the list's delegate gets it from the style.
    QStyleOptionViewItem option;
    option.initFrom(list_->viewport());
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = titles_.value(0);
    const QListWidgetItem* first = list_->count() > 0 ? list_->item(0) : nullptr;
    // An empty list has no item to measure, so a row as wide as the viewport stands in.
    option.rect = first ? list_->visualItemRect(first) : QRect(0, 0, list_->viewport()->width(), fontMetrics().height());
    QStyle* style = list_->style();
    const int text = style->subElementRect(QStyle::SE_ItemViewItemText, &option, list_).left();
    const int stop = column == 0 ? 0 : listTabStopPixels(list_).value(column - 1);
    // Goes through global coordinates, as the list need not be a relative of this widget.
    return mapFromGlobal(list_->viewport()->mapToGlobal(QPoint(text + stop, 0))).x();
}

void ListTitles::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    for (int i = 0; i < titles_.size(); ++i) {
        const int left = columnLeft(i);
        painter.drawText(QRect(left, 0, width() - left, height()), Qt::AlignLeft | Qt::AlignBottom, titles_.at(i));
    }
}
