#include "documents/editor/ColumnLayout.h"

#include "core/messages/AfficheMessage.h"
#include "core/settings/Parametres.h"
#include "documents/editor/BodyColumns.h"
#include "documents/editor/BodySettings.h"

#include <QRegularExpression>

#include <cmath>

namespace body {

namespace {

int minimumOf(const DisplayedColumn& c)
{
    return c.numero == kDesignationColumn ? kMinDesignationWidth : kMinColumnWidth;
}

} // namespace

bool parseLayout(const QString& text, int columnCount, ColumnLayout& layout)
{
    const QStringList parts = text.split(QLatin1Char(';'));
    if (parts.size() < 3)
        return false;
    bool ok = false;
    const int count = parts.at(1).trimmed().toInt(&ok);
    if (!ok || count < 1 || count > kMaxDisplayedColumns || parts.size() < count + 2)
        return false;
    static const QRegularExpression entry(QStringLiteral("^\\s*(\\d+)P([01])T(\\d+(?:[,.]\\d+)?)\\s*$"));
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
    for (std::size_t i = cols.size() - 1; missing > 0 && i-- > 0;) {
        const int spare = std::max(0, cols[i].width - minimumOf(cols[i]));
        const int taken = std::min(spare, missing);
        cols[i].width -= taken;
        last.width += taken;
        missing -= taken;
    }
    last.width = std::max(last.width, minimumOf(last));
}

ColumnLayout readDefaultLayout(bool devis, bool calculEuro, int columnCount)
{
    const QString section = stationSection();
    const QString prefix = settingsPrefix(devis);
    const QString numero = LitParametre(section, prefix + QStringLiteral("Colonnage Défaut"));
    const QString texte = LitParametre(section, prefix + QStringLiteral("Colonnage ") + (numero.isEmpty() ? QStringLiteral("0") : numero.trimmed()));
    ColumnLayout layout;
    if (!parseLayout(texte, columnCount, layout)) {
        AfficheMessage(QStringLiteral("!#Ce colonnage n'existe pas ou n'est pas correct !@Application du colonnage standard ..."),
                       QStringLiteral("Colonnage"));
        parseLayout(kStandardLayout, columnCount, layout);
        EcritParametre(section, prefix + QStringLiteral("Colonnage Défaut"), QStringLiteral("0"));
    }
    if (calculEuro)
        swapCurrencyColumns(layout);
    return layout;
}

} // namespace body
