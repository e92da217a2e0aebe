#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>

// The body of an estimate or invoice as `pdftotext -layout` reads it back:
// the rows from the column titles ("Désignation ... Montant HT") to the first
// row that starts with one of `stops` (the footer lines, "Base HT").
inline QStringList printedBodyRows(QString text, const QStringList& stops)
{
    text.replace(QChar(0x00A0), QLatin1Char(' ')).replace(QChar(0x202F), QLatin1Char(' '));
    QStringList rows;
    bool inBody = false;
    for (const QString& row : text.split(QLatin1Char('\n'))) {
        const QString t = row.trimmed();
        if (t.startsWith(QString::fromUtf8("Désignation"))) {
            inBody = true; // again on each page
            continue;
        }
        if (!inBody || t.isEmpty())
            continue;
        for (const QString& stop : stops)
            if (t.startsWith(stop))
                return rows;
        rows << t;
    }
    return rows;
}

// The amount a body row ends with ("1 234,56"), or nothing.
inline std::optional<double> rowAmount(const QString& row)
{
    static const QRegularExpression amount(QStringLiteral("(?:^|\\s)(-?\\d{1,3}(?: \\d{3})*,\\d\\d)$"));
    const QRegularExpressionMatch m = amount.match(row);
    if (!m.hasMatch())
        return std::nullopt;
    QString n = m.captured(1);
    n.remove(QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char('.'));
    return n.toDouble();
}

// The sum of the amounts that rows of lines print in the amount column:
// subtotals are not lines.
inline double lineAmountsSum(const QStringList& rows)
{
    double sum = 0;
    for (const QString& row : rows)
        if (!row.startsWith(QStringLiteral("Sous-total")))
            sum += rowAmount(row).value_or(0);
    return sum;
}
