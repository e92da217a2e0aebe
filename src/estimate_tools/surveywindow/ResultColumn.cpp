/*
 * Paints one column of right-aligned result cells; setCells stores a copy and update only
 * schedules the painting, so paintEvent works from what was stored last.
 */
#include "estimate_tools/surveywindow/ResultColumn.h"

#include <QPainter>

ResultColumn::ResultColumn(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(false);
}

void ResultColumn::setCells(const QList<surveyentry::ResultCell>& cells, int top, int lineHeight)
{
    cells_ = cells;
    top_ = top;
    // At least 1, so a zero or negative height cannot stack the rows or run them upward.
    lineHeight_ = qMax(1, lineHeight);
    update();
}

void ResultColumn::paintEvent(QPaintEvent*)
{
    using surveyentry::Ink;
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const QFont plain = font();
    QFont bold = plain;
    bold.setBold(true);
    for (int i = 0; i < cells_.size(); ++i) {
        const surveyentry::ResultCell& c = cells_[i];
        // An empty cell still takes up its row, since the position comes from i: with top 4 and
        // height 18, cell 2 starts at 40.
        if (c.text.isEmpty())
            continue;
        p.setFont(c.ink == Ink::BoldBlack ? bold : plain);
        p.setPen(c.ink == Ink::Red ? QColor(Qt::red) : c.ink == Ink::Grey ? QColor(Qt::gray) : QColor(Qt::black));
        const QRect line(2, top_ + i * lineHeight_, width() - 5, lineHeight_);
        p.drawText(line, Qt::AlignRight | Qt::AlignVCenter, c.text);
    }
}
