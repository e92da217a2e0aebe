/*
 * Computes a dashboard's totals of estimates and invoices over a period, in the company's
 * currency. Estimates are converted and summed by the database, one entry per state. Invoices are
 * read one by one, converted and rounded, and an invoice that follows another in a chain is
 * reduced to what it adds before being summed. Credit notes are totalled apart from the other
 * invoices.
 */
#include "jobs/analyses/Dashboard.h"

#include "core/format/Arrondit.h"
#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"

#include <QDateTime>
#include <QHash>

namespace analyses {

// The sign applies to the amounts only; the count is always added.
void DashboardSums::add(const DashboardSums& o, double sign)
{
    count += o.count;
    deb += sign * o.deb;
    pr += sign * o.pr;
    pv += sign * o.pv;
    ht += sign * o.ht;
    htNet += sign * o.htNet;
    tva += sign * o.tva;
    ttc += sign * o.ttc;
}

// Margins as percentages of the sale: ht over deb, ht over pr, and htNet over pr. A sale of 200
// against a cost of 150 gives 25; a zero sale gives 0, which avoids the division.
std::array<double, 3> DashboardSums::margins() const
{
    const auto percent = [](double base, double cost) { return base == 0 ? 0.0 : (base - cost) / base * 100; };
    return {percent(ht, deb), percent(ht, pr), percent(htNet, pr)};
}

DashboardFigures dashboardFigures(dao::Database& db, QDate debut, QDate fin, const DashboardCurrency& monnaie)
{
    if (debut > fin)
        std::swap(debut, fin);
    // The end is the midnight after the last day, excluded by the queries, so that day counts
    // whole.
    const QVariantList period{QDateTime(debut, QTime()), QDateTime(fin.addDays(1), QTime())};
    DashboardFigures figures;

    // A document kept in the other currency is converted; the rate is a
    // bound number, never text in the regional format.
    const QString toCompany = monnaie.euro ? QStringLiteral(" / IIf(%1, 1, [pTaux])")
                                           : QStringLiteral(" * IIf(%1, [pTaux], 1)");
    // The conversion is applied to each document before the sum, since one state can mix both
    // currencies. With a rate of 2, a document of 100 not in euros counts as 50 for a company in
    // euros.
    QString sql = QStringLiteral("PARAMETERS [pTaux] Double, [pDebut] DateTime, [pFin] DateTime;"
                                 " SELECT Count(*) AS Nombre, Etat");
    // Costs follow the DossierEuro flag and sale amounts CalculEuro. The order here fixes the
    // column numbers read below, from 2 on, and must match the order of the sums' members.
    const struct {
        const char* field;
        const char* flag;
    } sums[] = {{"TotalDeb", "DossierEuro"}, {"TotalPR", "DossierEuro"}, {"TotalPv", "CalculEuro"},
                {"TotalHT", "CalculEuro"},   {"TotalHTNet", "CalculEuro"}, {"TotalTVA", "CalculEuro"},
                {"TotalTTC", "CalculEuro"}};
    for (const auto& s : sums)
        sql += QStringLiteral(", Sum(") + QLatin1String(s.field) + toCompany.arg(QLatin1String(s.flag))
               + QStringLiteral(")");
    sql += QStringLiteral(" FROM Devis WHERE Date >= [pDebut] AND Date < [pFin] GROUP BY Etat ORDER BY Etat");
    dao::ReadRows(db, sql,
                  [&](const dao::RowReader& r) {
                      DashboardEstimates e;
                      e.state = r.Text(1);
                      e.sums = {r.Int(0),    r.Double(2), r.Double(3), r.Double(4),
                                r.Double(5), r.Double(6), r.Double(7), r.Double(8)};
                      figures.devis << e;
                  },
                  QVariantList{monnaie.rate} + period);

    const int dec = monnaie.decimals;
    // The same conversion as in the estimates' query, as a multiplier: 1 when document and company
    // share a currency.
    const auto factor = [&](bool documentEuro) {
        if (documentEuro == monnaie.euro)
            return 1.0;
        return monnaie.euro ? 1 / monnaie.rate : monnaie.rate;
    };
    struct Invoice {
        QString facPrec;
        bool avoir = false;
        double costFactor = 1;
        double saleFactor = 1;
        double deb = 0, pr = 0, pv = 0, ht = 0, htNet = 0, tva = 0, ttc = 0;
    };
    QList<Invoice> invoices;
    // The previous invoice of a chain may lie before the period.
    QHash<QString, double> previousHT;
    // The join to the previous invoice has no date condition of its own, so its total is found
    // even outside the period. It is a left join, as a first invoice has none and must still be
    // read.
    dao::ReadRows(db,
                  QStringLiteral("PARAMETERS [pDebut] DateTime, [pFin] DateTime; SELECT F.FacPrec, F.Avoir,"
                                 " F.DossierEuro, F.CalculEuro, F.TotalDeb, F.TotalPR, F.TotalPv, F.TotalHT,"
                                 " F.TotalHTNet, F.TotalTVA, F.TotalTTC, P.Code, P.TotalHT FROM Facture AS F"
                                 " LEFT JOIN Facture AS P ON P.Code = F.FacPrec"
                                 " WHERE F.Date >= [pDebut] AND F.Date < [pFin]"),
                  [&](const dao::RowReader& r) {
                      Invoice i;
                      i.facPrec = r.Text(0).trimmed();
                      i.avoir = r.Value(1).toBool();
                      i.costFactor = factor(r.Value(2).toBool());
                      i.saleFactor = factor(r.Value(3).toBool());
                      // Each amount is rounded per invoice, so the totals add up rounded figures.
                      i.deb = Arrondit(r.Double(4) * i.costFactor, dec);
                      i.pr = Arrondit(r.Double(5) * i.costFactor, dec);
                      i.pv = Arrondit(r.Double(6) * i.saleFactor, dec);
                      i.ht = Arrondit(r.Double(7) * i.saleFactor, dec);
                      i.htNet = Arrondit(r.Double(8) * i.saleFactor, dec);
                      i.tva = Arrondit(r.Double(9) * i.saleFactor, dec);
                      i.ttc = Arrondit(r.Double(10) * i.saleFactor, dec);
                      // A null code means the join found no such invoice; no total is then kept
                      // and the invoice counts in full.
                      if (!i.facPrec.isEmpty() && !r.Value(11).isNull())
                          previousHT.insert(i.facPrec, r.Double(12));
                      invoices << i;
                  },
                  period);
    for (Invoice& i : invoices) {
        // Credit notes are never reduced, and a zero ht is passed over because the ratio divides
        // by it.
        if (!i.avoir && previousHT.contains(i.facPrec) && i.ht != 0) {
            const double p = Arrondit(previousHT.value(i.facPrec) * i.saleFactor, dec);
            // The share of the invoice that is new. With ht at 1000 and 600 on the previous
            // invoice, the ratio is 0.4: ht becomes 400 and a cost of 500 becomes 200. The amounts
            // htNet, tva and ttc are not scaled.
            const double ratio = (i.ht - p) / i.ht;
            i.deb = Arrondit(i.deb * ratio, dec);
            i.pr = Arrondit(i.pr * ratio, dec);
            i.pv = Arrondit(i.pv * ratio, dec);
            i.ht = Arrondit(i.ht * ratio, dec);
        }
        // Slot 1 holds credit notes, slot 0 the other invoices.
        figures.factures[i.avoir ? 1 : 0].add({1, i.deb, i.pr, i.pv, i.ht, i.htNet, i.tva, i.ttc});
    }
    return figures;
}

} // namespace analyses
