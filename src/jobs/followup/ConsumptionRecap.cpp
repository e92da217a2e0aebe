/*
 * Sums what was planned and what was consumed for one article, keeping the rows whose tranche
 * belongs to the current one. Three reads feed one result: planned rows give quantity and amount,
 * the consumption totals give the quantity consumed, and the history gives its amount. The gap is
 * worked out last, from the finished sums.
 */
#include "jobs/followup/ConsumptionRecap.h"

#include "jobs/followup/TrancheTree.h"

#include "core/format/Arrondit.h"
#include "core/settings/DocumentSettings.h"
#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"

namespace followup {

double gapPercent(double prevu, double consomme)
{
    // Guards the division below. With 80 planned and 100 consumed the result is (80 - 100) * 100 /
    // 80 = -25: negative means more consumed than planned.
    if (prevu == 0)
        return consomme == 0 ? 0 : -100;
    return (prevu - consomme) * 100 / prevu;
}

ConsumptionRecap recapArticle(dao::Database& db, const QString& suivi, const TrancheTree& tree, int current,
                              const QString& code)
{
    ConsumptionRecap r;
    const int amounts = documentSettings().DecPTot;
    const QVariantList p{suivi, code};
    const QString where = QStringLiteral(" WHERE CodeSuivi = [pSuivi] AND CodeElem = [pElem]");
    const QString parameters = QStringLiteral("PARAMETERS [pSuivi] Text, [pElem] Text; ");
    dao::ReadRows(db, parameters + QStringLiteral("SELECT Tranche, Quantite, Prix FROM SuiviConsoPrev") + where,
                  [&](const dao::RowReader& row) {
                      // The tranche filter runs here and not in the SQL, because belonging is
                      // decided by the tree in memory.
                      if (!tree.belongsTo(row.Int(0), current))
                          return;
                      r.qtePrev += row.Double(1);
                      // Rounded row by row, before the sum.
                      r.montantPrev += Arrondit(row.Double(1) * row.Double(2), amounts);
                  },
                  p);
    dao::ReadRows(db, parameters + QStringLiteral("SELECT Tranche, Quantite FROM SuiviConso") + where,
                  [&](const dao::RowReader& row) {
                      if (tree.belongsTo(row.Int(0), current))
                          r.qteCons += row.Double(1);
                  },
                  p);
    // The amount consumed comes from the history because each of its rows carries its own price.
    dao::ReadRows(db, parameters + QStringLiteral("SELECT Tranche, Quantite, Prix FROM SuiviConsoHisto") + where,
                  [&](const dao::RowReader& row) {
                      if (tree.belongsTo(row.Int(0), current))
                          r.montantCons += row.Double(1) * row.Double(2);
                  },
                  p);
    r.ecart = r.qtePrev - r.qteCons;
    r.ecartPct = gapPercent(r.qtePrev, r.qteCons);
    return r;
}

} // namespace followup
