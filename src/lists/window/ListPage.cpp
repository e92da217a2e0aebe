#include "lists/window/ListPage.h"

#include "lists/engine/ListEngine.h"
#include "printing/Edition.h"
#include "core/format/FieldValues.h"

#include <QMouseEvent>
#include <QPainter>

namespace lists {

namespace {
const QColor kMarked(0xFF, 0xFF, 0xC0);   // light yellow
const QColor kGrid(0xC0, 0xC0, 0xC0);
} // namespace

ListPage::ListPage(ListEngine& engine, QWidget* parent) : QWidget(parent), engine_(engine)
{
    setObjectName(QStringLiteral("pic"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int ListPage::lineHeight() const
{
    const int lines = qBound(1, engine_.view().linesPerRecord, 20);
    return fontMetrics().height() * lines + (lines > 1 ? 1 : 0);
}

int ListPage::headerHeight() const
{
    return fontMetrics().height() + 4;
}

int ListPage::linesFitting() const
{
    int n = (height() - headerHeight()) / lineHeight() - 1;
    if (showTotals)
        --n;
    return qMax(1, n);
}

int ListPage::lineAt(int y) const
{
    if (y < headerHeight())
        return -1;
    return (y - headerHeight()) / lineHeight();
}

void ListPage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const int header = headerHeight();
    const int lh = lineHeight();
    const double scale = engine_.scale > 0 ? engine_.scale : 1.0;
    const auto& columns = engine_.columns();
    int x = -scrollX;
    p.fillRect(0, 0, width(), header, QColor(0xC0, 0xC0, 0xC0));
    QList<QPair<int, int>> spans;
    for (int c = 0; c < columns.size(); ++c) {
        const int w = int(columns[c].width * scale);
        spans << qMakePair(x, w);
        if (w > 0) {
            p.setPen(c == searchColumn ? Qt::white : Qt::black);
            p.drawText(QRect(x + 4, 0, w - 8, header), Qt::AlignVCenter | (columns[c].rightAligned ? Qt::AlignRight : Qt::AlignLeft),
                       columns[c].title);
            p.setPen(kGrid);
            p.drawLine(x + w, 0, x + w, height());
        }
        x += w + (w > 0 ? 1 : 0);
    }
    const auto& page = engine_.page();
    for (int line = 0; line < page.size(); ++line) {
        const PageLine& l = page[line];
        if (l.bookmark.isEmpty())
            continue;
        const int y = header + line * lh;
        if (engine_.isMarked(l.bookmark))
            p.fillRect(0, y, width(), lh, kMarked);
        const int colour = lineColour(engine_.colourRules(), l.values);
        p.setPen(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
        for (int c = 0; c < columns.size() && c < l.values.size(); ++c) {
            if (spans[c].second <= 0)
                continue;
            QString text = FormateValeurEdition(l.values[c], columns[c].format);
            text.replace(QStringLiteral("\r\n"), QStringLiteral("  ")).replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\t'), QLatin1Char(' '));
            p.drawText(QRect(spans[c].first + 4, y, spans[c].second - 8, lh),
                       Qt::AlignVCenter | (columns[c].rightAligned ? Qt::AlignRight : Qt::AlignLeft), text);
        }
        if (line == engine_.currentLine()) {
            p.setPen(Qt::black);
            p.drawRect(0, y, width() - 1, lh - 1);
        }
    }
    if (showTotals) {
        const int y = height() - lh - 2;
        p.setPen(Qt::blue);
        p.drawLine(0, y, width(), y);
        p.setPen(Qt::black);
        for (int c = 0; c < columns.size(); ++c)
            if (columns[c].summable && columns[c].totalled && spans[c].second > 0)
                p.drawText(QRect(spans[c].first + 4, y + 1, spans[c].second - 8, lh), Qt::AlignVCenter | Qt::AlignRight,
                           FormateValeurEdition(columns[c].total, columns[c].format));
    }
}

void ListPage::mousePressEvent(QMouseEvent* e)
{
    const int line = lineAt(int(e->position().y()));
    if (line >= 0)
        emit lineClicked(line, e->modifiers());
    setFocus();
}

void ListPage::mouseDoubleClickEvent(QMouseEvent* e)
{
    const int line = lineAt(int(e->position().y()));
    if (line >= 0)
        emit lineDoubleClicked(line);
}

} // namespace lists
