/*
 * Keeps a supplier order's invoiced quantities and its invoicing state up to date.
 * ReporteQuantiteFacturee changes one line's `QteFac`; MajEtatFacturation has
 * EtatFacturationCommande work out the state from those stored quantities and writes it to the
 * order. The quantities therefore have to be reported before the state is updated.
 */
#include "purchasing/invoices/FacturationCommande.h"

#include "core/format/SqlText.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <algorithm>

namespace purchasing {

bool ReporteQuantiteFacturee(dao::Database& base, const QString& codeCommande, qint32 id, double quantite)
{
    // Nothing to report counts as success, so a line that was not taken from an order passes
    // through.
    if (codeCommande.isEmpty() || id == 0 || quantite == 0)
        return true;
    auto rs = base.OpenTable(QStringLiteral("CmdFouLigne"), QStringLiteral("CodeId"), QStringLiteral("="),
                             {codeCommande, id});
    if (rs->NoMatch())
        return true;
    const double facturee = rs->Fields(QStringLiteral("QteFac")).Value().toDouble();
    rs->Edit();
    // Giving back more than was invoiced stops at 0: 5 with -8 gives 0, not -3.
    rs->Fields(QStringLiteral("QteFac")).SetValue(std::max(0.0, facturee + quantite));
    return EnregistreModif(rs.get()) == 0;
}

QString EtatFacturationCommande(dao::Database& base, const QString& codeCommande)
{
    auto rs = base.OpenRecordset(
        QStringLiteral("SELECT TypeLig, Qte, QteLivr, QteFac FROM CmdFouLigne WHERE Code = %1 ORDER BY ID")
            .arg(sqlText(codeCommande)),
        dao::dbOpenSnapshot);
    // `aucune` says that a line with nothing invoiced was met, `toutes` a fully invoiced one; both
    // together mean "P". Ordered 10, delivered 12 and invoiced 10 is also "P", as the reference is
    // 12.
    bool aucune = false;
    bool toutes = false;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString type = rs->Fields(0).Value().toString();
        const double reference = std::max(rs->Fields(1).Value().toDouble(), rs->Fields(2).Value().toDouble());
        // Such lines can never be invoiced: counting them would keep the order from "T".
        if (type.isEmpty() || type == QLatin1String("I") || reference <= 0)
            continue;
        const double facturee = rs->Fields(3).Value().toDouble();
        if (facturee == 0)
            aucune = true;
        else if (facturee >= reference)
            toutes = true;
        else
            return QStringLiteral("P");
        if (aucune && toutes)
            return QStringLiteral("P");
    }
    return toutes ? QStringLiteral("T") : QString();
}

bool MajEtatFacturation(dao::Database& base, const QString& codeCommande)
{
    if (codeCommande.isEmpty())
        return true;
    const QString etat = EtatFacturationCommande(base, codeCommande);
    auto rs = base.OpenTable(QStringLiteral("CmdFou"), QStringLiteral("Code"), QStringLiteral("="), {codeCommande});
    // A null flag reads as empty text and matches the state "", so it is not rewritten.
    if (rs->NoMatch() || rs->Fields(QStringLiteral("FlagDejaFacturee")).Value().toString() == etat)
        return true;
    rs->Edit();
    rs->Fields(QStringLiteral("FlagDejaFacturee")).SetValue(etat);
    return EnregistreModif(rs.get()) == 0;
}

} // namespace purchasing
