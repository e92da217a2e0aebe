/*
 * Lists the supplier-order shares of a site, then turns the chosen ones into pending consumption.
 * Each share is matched to a consumption line by article, or by label when it has none, and a line
 * is created if nothing matches. The line, its pending entry and the share's consumed mark are
 * then updated together in memory, so a second call finds nothing left to take.
 */
#include "jobs/followup/SiteOrders.h"

#include "jobs/followup/ConsumptionSite.h"
#include "jobs/followup/CurrencyFactor.h"
#include "jobs/followup/PendingEntries.h"

#include "core/format/Arrondit.h"
#include "core/settings/DocumentSettings.h"
#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"

namespace followup {

namespace {

// A line without article matches on its label cut to 50 characters, and only among references
// starting with "(", so it cannot land on an article that happens to have the same label. The
// pointer is null when nothing matches and holds only until `lines` grows.
ConsumptionLine* findLine(QVector<ConsumptionLine>& lines, const SiteOrderLine& o)
{
    for (ConsumptionLine& l : lines)
        if (o.codeElem.isEmpty() ? (l.ref.startsWith(QLatin1Char('(')) && l.lib == o.libelle.left(50))
                                 : l.ref == o.codeElem)
            return &l;
    return nullptr;
}

ConsumptionLine& newLine(dao::Database& db, const QString& suivi, QVector<ConsumptionLine>& lines,
                         const SiteOrderLine& o, double prix)
{
    ConsumptionLine l;
    l.unite = o.unite;
    l.prix = prix;
    if (o.codeElem.isEmpty()) {
        // The same cut as in findLine(), or a later order line with this label would not find the
        // line again.
        l.lib = o.libelle.left(50);
        l.ref = newUnreferencedSupply(db, suivi, l.lib, l.unite, prix);
    } else {
        const ReferenceChoice c = chooseReference(db, suivi, o.codeElem);
        l.ref = o.codeElem;
        l.lib = c.lib.isEmpty() ? o.libelle : c.lib;
        l.fg = c.fg;
        // The order's unit wins; the reference's fills in only when the order gives none.
        if (l.unite.isEmpty())
            l.unite = c.unite;
    }
    lines.append(l);
    return lines.last();
}

} // namespace

QVector<SiteOrderLine> siteOrderLines(dao::Database& db, const QString& suivi)
{
    QVector<SiteOrderLine> found;
    dao::ReadRows(
        db,
        QStringLiteral("PARAMETERS [pSuivi] Text; SELECT CmdFouLigne.Code, CmdFouLigne.ID, CmdFouLigne.NumLig,"
                       " CmdFouLigne.CodeElem, CmdFouLigne.Libelle, CmdFouLigne.Unite, CmdFouLigne.PaNet,"
                       " CmdFou.CalculEuro, CmdFouSuiv.Qte, CmdFouSuiv.QteConso"
                       " FROM CmdFouSuiv INNER JOIN (CmdFouLigne INNER JOIN CmdFou ON CmdFouLigne.Code = CmdFou.Code)"
                       " ON (CmdFouSuiv.Code = CmdFouLigne.Code AND CmdFouSuiv.ID = CmdFouLigne.ID)"
                       " WHERE CmdFouSuiv.CodeSuivi = [pSuivi] AND CmdFouLigne.TypeLig <> 'I'"
                       " AND CmdFouLigne.TypeLig <> '' ORDER BY CmdFouLigne.Code, CmdFouLigne.NumLig"),
        [&](const dao::RowReader& row) {
            // Fields are filled by position, so the SELECT, these reads and SiteOrderLine must
            // keep one order. Trimming makes a blank article code count as none.
            found.append({row.Text(0), row.Int(1), row.Int(2), row.Text(3).trimmed(), row.Text(4), row.Text(5),
                          row.Double(6), row.Bool(7), row.Double(8), row.Double(9)});
        },
        {suivi});
    return found;
}

int integreCommandes(dao::Database& db, const QString& suivi, const QVector<SiteOrderLine>& chosen,
                     QVector<ConsumptionLine>& lines, PendingEntries& pending, int current)
{
    int taken = 0;
    for (const SiteOrderLine& o : chosen) {
        const PendingShare* share = pending.share(o.commande, o.id);
        // A pending share overrides the stored figure. For a share of 10 with 4 stored as
        // consumed, 6 remain; once taken, the pending mark says 10 and 0 remain.
        const double remaining = o.qte - (share ? share->qteConso : o.qteConso);
        if (remaining <= 0)
            continue;
        const double prix = Arrondit(o.paNet * currencyFactor(o.calculEuro), documentSettings().DecPU);
        ConsumptionLine* found = findLine(lines, o);
        ConsumptionLine& l = found ? *found : newLine(db, suivi, lines, o, prix);
        // Position 0 means the line has no pending entry yet.
        const double before = l.position > 0 ? pending.entry(l.position).quantite : 0;
        const double total = before + remaining;
        // The price becomes the average weighted by quantity: 4 pending at 10 and 6 at 15 give (40
        // + 90) / 10 = 13. A new line already has the order's price, and the test on total avoids
        // a division by zero.
        if (found && total != 0)
            l.prix = Arrondit((before * l.prix + remaining * prix) / total, documentSettings().DecPU);
        l.qteSais += remaining;
        // The entry is overwritten, hence the total rather than what remains. The position
        // returned is kept so that the next share of the same article adds to this entry.
        l.position = pending.AffecteTabRepart(total, l.position, current, l.ref, l.prix, l.fg);
        pending.takeShare({o.commande, o.id, o.qte});
        ++taken;
    }
    return taken;
}

} // namespace followup
