/*
 * Converts a column layout between its stored text, with widths in percent, and the pixel widths
 * of a grid. Parsing fills numbers, skip flags and percents but leaves pixel widths at zero;
 * layoutWidths then turns the percents into pixels. Formatting derives the percents again from the
 * pixels, falling back on the stored ones when the widths add up to zero. refitWidths makes the
 * trip both ways after pixel widths have changed.
 */
#include "documents/editor/ColumnLayout.h"

#include <QRegularExpression>

#include <cmath>

namespace body {

namespace {

int minimumOf(const DisplayedColumn& c) { return minimumWidth(c); }

} // namespace

bool parseLayout(const QString& text, int columnCount, ColumnLayout& layout)
{
    const QStringList parts = text.split(QLatin1Char(';'));
    if (parts.size() < 3)
        return false;
    bool ok = false;
    const int count = parts.at(1).trimmed().toInt(&ok);
    // The name and the count take two parts, so count entries need count + 2; further parts, such
    // as the empty one after a final semicolon, are ignored.
    if (!ok || count < 1 || count > kMaxDisplayedColumns || parts.size() < count + 2)
        return false;
    static const QRegularExpression entry(QStringLiteral("^\\s*(\\d+)P([01])T(\\d+(?:[,.]\\d+)?)\\s*$"));
    // Filled apart and moved out only at the end, so damaged text leaves the caller's layout as it
    // was. On success the whole layout is replaced, which puts numero and progressAdded back to
    // their defaults.
    ColumnLayout lu;
    lu.name = parts.at(0);
    for (int i = 0; i < count; ++i) {
        const QRegularExpressionMatch m = entry.match(parts.at(i + 2));
        if (!m.hasMatch())
            return false;
        DisplayedColumn c;
        c.numero = m.captured(1).toInt();
        if (c.numero < 1 || c.numero > columnCount)
            return false;
        for (const DisplayedColumn& vu : lu.columns)
            if (vu.numero == c.numero)
                return false;
        c.skipped = m.captured(2) == QLatin1String("1");
        c.percent = m.captured(3).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        lu.columns.push_back(c);
    }
    layout = std::move(lu);
    return true;
}

void swapCurrencyColumns(ColumnLayout& layout)
{
    for (DisplayedColumn& c : layout.columns) {
        switch (c.numero) {
        case 10: c.numero = 11; break;
        case 11: c.numero = 10; break;
        case 12: c.numero = 13; break;
        case 13: c.numero = 12; break;
        case 15: c.numero = 16; break;
        case 16: c.numero = 15; break;
        default: break;
        }
    }
}

QString percentText(double percent)
{
    // Single precision, as the settings have always held them.
    QString t = QString::number(double(float(percent)), 'f', 6);
    const int entiers = int(t.indexOf(QLatin1Char('.')));
    // Digits before the point, a leading zero included, are taken off seven: 7.208388 keeps six
    // decimals, while 50 is written "50.00000" and then trimmed to "50".
    t = QString::number(double(float(percent)), 'f', std::max(0, 7 - std::max(1, entiers)));
    // Without a point, trailing zeros belong to the number itself and must stay.
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString layoutName(const QString& typed)
{
    // A ";" would end the name early and make the text unreadable.
    QString name = typed;
    return name.replace(QLatin1Char(';'), QLatin1Char(',')).trimmed();
}

QString formatLayout(const ColumnLayout& layout, bool calculEuro)
{
    // Works on a copy, so the swap of currency numbers does not reach the caller's layout.
    ColumnLayout l = layout;
    if (calculEuro)
        swapCurrencyColumns(l);
    int total = 0;
    for (const DisplayedColumn& c : l.columns)
        total += c.width;
    QString text = layoutName(l.name) + QLatin1Char(';') + QString::number(l.columns.size()) + QLatin1Char(';');
    for (const DisplayedColumn& c : l.columns) {
        const double percent = total > 0 ? 100.0 * c.width / total : c.percent;
        text += QLatin1Char(' ') + QString::number(c.numero) + (c.skipped ? QLatin1String("P1T") : QLatin1String("P0T"))
                + percentText(percent) + QLatin1Char(';');
    }
    return text;
}

void layoutWidths(ColumnLayout& layout, int gridWidth)
{
    auto& cols = layout.columns;
    if (cols.empty())
        return;
    int used = 0;
    for (std::size_t i = 0; i + 1 < cols.size(); ++i) {
        cols[i].width = std::max(minimumOf(cols[i]), int(std::lround(gridWidth * cols[i].percent / 100)));
        used += cols[i].width;
    }
    DisplayedColumn& last = cols.back();
    last.width = gridWidth - used;
    int missing = minimumOf(last) - last.width;
    // Borrows from right to left. On a grid of 300 with percents 50, 45 and 5 and minimums of 35,
    // the widths start as 150, 135 and 15; the second column gives 20, ending at 150, 115 and 35.
    for (std::size_t i = cols.size() - 1; missing > 0 && i-- > 0;) {
        const int spare = std::max(0, cols[i].width - minimumOf(cols[i]));
        const int taken = std::min(spare, missing);
        cols[i].width -= taken;
        last.width += taken;
        missing -= taken;
    }
    // When the neighbours cannot spare enough, the last column still gets its minimum and the
    // total exceeds the grid.
    last.width = std::max(last.width, minimumOf(last));
}

void refitWidths(ColumnLayout& layout, int gridWidth)
{
    if (gridWidth <= 0)
        return;
    for (DisplayedColumn& c : layout.columns)
        c.percent = 100.0 * c.width / gridWidth;
    layoutWidths(layout, gridWidth);
    int total = 0;
    for (const DisplayedColumn& c : layout.columns)
        total += c.width;
    // Taken from the real total rather than the grid width, so the percents agree with those
    // formatLayout writes.
    for (DisplayedColumn& c : layout.columns)
        c.percent = total > 0 ? 100.0 * c.width / total : c.percent;
}

} // namespace body
