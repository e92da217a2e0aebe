/*
 * Builds the SQL text that groups the work table into printed rows. The options act in three
 * places: the analysis adds grouping columns and leads the order, the checked kinds and the
 * subcontracting choice filter the rows, and the ranking picks label or code as the last sort key.
 * Nothing is executed here.
 */
#include "estimate_tools/consumption/ForecastQuery.h"

#include <QStringList>

namespace consumption {

namespace {

// The average is 0 where the quantities cancel out; the type and the flag
// come along for the print requests that ask for them.
const QString kSelect = QStringLiteral(
    "SELECT Code, Libelle, Unite, SsTrait, SUM(Qtt) AS SumQtt, SUM(DebourseTot) AS SumTot,"
    " IIf(SUM(Qtt) = 0, 0, SUM(DebourseTot) / SUM(Qtt)) AS AvgDeb, MIN(Type) AS Type,"
    " MIN(FlagSsTrait) AS FlagSsTrait");

// Starts with a comma because it is appended to a column list. NivTr keeps apart rows of one
// section number that lie at different levels.
QString groupColumns(const ForecastOptions& o)
{
    if (o.parTranche())
        return QStringLiteral(", NumTranche, NivTr");
    if (o.parOuvrage())
        return QStringLiteral(", NumTranche, NumOuvrage");
    return QString();
}

QString typeCondition(const ForecastOptions& o)
{
    // Labour or equipment checked alone gets a LIKE on its one letter; other choices go into an IN
    // list. Supplies and labour give Type IN ("F", " ", "M").
    const int checked = int(o.fournitures) + int(o.mainOeuvre) + int(o.materiel);
    if (checked == 1 && o.mainOeuvre)
        return QStringLiteral("Type LIKE \"M\"");
    if (checked == 1 && o.materiel)
        return QStringLiteral("Type LIKE \"A\"");
    QStringList values;
    if (o.fournitures)
        values << QStringLiteral("\"F\", \" \"");
    if (o.mainOeuvre)
        values << QStringLiteral("\"M\"");
    if (o.materiel)
        values << QStringLiteral("\"A\"");
    return QStringLiteral("Type IN (") + values.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString whereClause(const ForecastOptions& o)
{
    QStringList conditions{typeCondition(o)};
    if (!o.sousTraitance)
        conditions << QStringLiteral("FlagSsTrait = 0");
    // Articles outside any work have NivOuv 0 and no work to be listed under.
    if (o.parOuvrage())
        conditions << QStringLiteral("NivOuv = 1");
    return QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND "));
}

// The group columns lead, so that the rows of one group follow each other and its subtotal can be
// gathered in a single pass.
QString orderClause(const ForecastOptions& o)
{
    QString order = QStringLiteral("ORDER BY ");
    if (o.parTranche())
        order += QStringLiteral("NumTranche, ");
    else if (o.parOuvrage())
        order += QStringLiteral("NumTranche, NumOuvrage, ");
    else if (o.parFournisseur())
        order += QStringLiteral("SsTrait, ");
    return order + (o.classement == u'D' ? QStringLiteral("Libelle") : QStringLiteral("Code"));
}

} // namespace

QString forecastQuery(const ForecastOptions& o, const QString& table)
{
    // The same text ends both SELECT and GROUP BY, because a selected column that is not
    // aggregated has to be grouped on.
    const QString groups = groupColumns(o);
    return QStringList{kSelect + groups, QStringLiteral("FROM ") + table, whereClause(o),
                       QStringLiteral("GROUP BY Code, Libelle, Unite, SsTrait") + groups, orderClause(o)}
        .join(QLatin1Char(' '));
}

} // namespace consumption
