/*
 * Lists the statistics on offer, decides which data entries may take one, and puts the chosen one
 * on an item. The choice lives in two places, bits of `valueFlags` and a wrapping around the text,
 * and applyStatistic changes both together. The old wrapping is removed first, so choices replace
 * each other instead of piling up.
 */
#include "printing/designer/Statistics.h"

#include "printing/designer/ItemTexts.h"

#include <QRegularExpression>

namespace printing::designer {

namespace {

// The name inside a statistic's wrapping.
QString bareName(const QString& text, int valueFlags)
{
    static const QRegularExpression wrapped(QStringLiteral("^(Som|Cum|Nbr|Moy|Min|Max)\\((.*)\\)$"));
    // Without a statistic bit the text is left alone, so a field really named "Min(x)" keeps its
    // name.
    if (!(valueFlags & kStatistics))
        return text;
    const QRegularExpressionMatch m = wrapped.match(text);
    return m.hasMatch() ? m.captured(2) : text;
}

} // namespace

const QList<std::pair<int, QString>>& statisticChoices()
{
    static const QList<std::pair<int, QString>> choices = {
        {0, QStringLiteral("Aucune")},   {4, QStringLiteral("Somme")},    {8, QStringLiteral("Cumul")},
        {16, QStringLiteral("Nombre")},  {32, QStringLiteral("Moyenne")}, {64, QStringLiteral("Minimum")},
        {128, QStringLiteral("Maximum")},
    };
    return choices;
}

bool statisticAllowed(const DataEntry& entry, const ScriptAnalysis& analysis, const QList<Heading>& headings)
{
    if (entry.type != QLatin1Char('N'))
        return false;
    if (entry.kind == kItemObjectField)
        return true;
    if (entry.kind != kItemHeading)
        return false;
    for (const Heading& h : headings) {
        if (h.number != entry.heading)
            continue;
        // Only the part before the first ";" counts: "Lignes;Articles" is matched as "Lignes". An
        // empty name is refused below, or it would match lists that have no table.
        const QString table = h.table.section(QLatin1Char(';'), 0, 0).trimmed();
        for (const ScriptObject& o : analysis.objects)
            if (!table.isEmpty() && o.table.compare(table, Qt::CaseInsensitive) == 0)
                return true;
    }
    return false;
}

bool applyStatistic(LayoutItem& item, int flag)
{
    if (item.kind != kItemHeading && item.kind != kItemObjectField)
        return false;
    // Must come before the flags change, because bareName relies on the old ones. "Som(Prix)" with
    // bit 4 set, given 8, is reduced to "Prix", then 4 is cleared and 8 set.
    const QString name = bareName(item.text, item.valueFlags);
    item.valueFlags = (item.valueFlags & ~kStatistics) | (flag & kStatistics);
    item.text = TexteStat(name, item.valueFlags);
    return true;
}

} // namespace printing::designer
