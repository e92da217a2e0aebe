/*
 * Declares a wide work table whose figure columns are mostly named by combining a prefix, a
 * measure, a family and a suffix. A small lambda adds each figure and picks its format from its
 * name. Planned columns come from nested loops, the actual ones from a written list, and site and
 * tranche together form the key.
 */
#include "schema/Table.h"

#include <QStringList>

namespace schema::company {

// The profitability analysis work table, copied per workstation: per site
// and tranche the planned figures against the actual ones, by family
// (supplies, labour, equipment), in-house and subcontracted.
TableDecl SysAnaRenta()
{
    TableDecl t(QStringLiteral("SysAnaRenta"));
    t.text("CodeSuivi", 8).zeroLength().caption("Chantier");
    t.longInt("CodeTranche").caption("Tranche");
    t.text("NomTranche", 50).zeroLength().caption("Nom de la tranche");
    t.real("AvtTranche").caption("Avancement").format("{2}");
    t.longInt("Ordre").caption("Ordre");
    // The name alone decides the format: "PrevTpsMO" holds "Tps" and gets "{2}", "PrevDebMO" gets
    // "{T}". The test is case-sensitive.
    const auto amount = [&](const QString& name) {
        t.real(name).format(name.contains(QLatin1String("Tps")) ? "{2}" : "{T}");
    };
    const char* const families[] = {"Four", "MO", "Mat"};
    for (const char* f : families) {
        const QString family = QLatin1String(f);
        // Supplies have no time, so "Four" gives 3 measures x 3 columns = 9, while "MO" and "Mat"
        // give 4 x 3 = 12 each.
        const bool timed = family != QLatin1String("Four");
        QStringList measures{QStringLiteral("Deb"), QStringLiteral("Pr"), QStringLiteral("Pv")};
        if (timed)
            measures << QStringLiteral("Tps");
        for (const QString& m : measures) {
            amount(QStringLiteral("Prev") + m + family);
            amount(QStringLiteral("Prev") + m + family + QStringLiteral("SsTrait"));
            amount(QStringLiteral("TotPrev") + m + family);
        }
    }
    // Totals over the families, one per measure; the time total has no supplies column behind it.
    for (const char* m : {"Deb", "Pr", "Pv", "Tps"})
        amount(QStringLiteral("TotPrev") + QLatin1String(m));
    // Written out because the actual figures do not fill the same grid: none has a "Pv" measure,
    // and labour has no "Deb" column.
    for (const char* name :
         {"RealDebFour", "RealPrFour", "RealDebFourSsTrait", "RealPrFourSsTrait", "TotRealDebFour", "TotRealPrFour",
          "RealDebMat", "RealPrMat", "RealTpsMat", "RealDebMatSsTrait", "RealPrMatSsTrait", "RealTpsMatSsTrait",
          "TotRealDebMat", "TotRealPrMat", "TotRealTpsMat", "RealPrMO", "RealTpsMO", "RealPrMOSsTrait",
          "RealTpsMOSsTrait", "TotRealPrMO", "TotRealTpsMO", "TotRealDeb", "TotRealPr", "TotRealTps"})
        amount(QLatin1String(name));
    t.primaryKey("CodeSuivi;CodeTranche", "Code");
    return t;
}

} // namespace schema::company
