/*
 * Compares planned and actual amounts for job sites or customers over a period and writes one row
 * per code to a work table. statistiques orders the dates, fills in the codes if none were given,
 * and has one Gatherer compute every row in memory before writing them in a transaction. Planned
 * amounts come from estimates or invoices, actual ones from site history, which site and customer
 * both read through actuals. statistiquesSelect gives the sorted query over such a table.
 */
#include "jobs/analyses/Statistics.h"

#include "core/format/Arrondit.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/RowReader.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

namespace analyses {

// Named: the unity build puts this file beside the other analyses.
namespace statistics {

// Running totals of what one or more sites consumed. deb must stay equal to debF + debMat, and pr
// to prF + prMat + prMo, so an amount added to a part goes into its total too.
struct Actuals {
    double debF = 0;
    double debMat = 0;
    double prF = 0;
    double prMat = 0;
    double prMo = 0;
    double deb = 0;
    double pr = 0;
};

// Works out the rows of one run. It keeps a reference to the request, which must outlive it, and
// fixes the period when built, so the dates must already be in order.
class Gatherer {
public:
    Gatherer(dao::Database& db, const StatisticsRequest& r) : db_(db), r_(r)
    {
        // The end bound is midnight after the last day, tested with a strict <, so rows with a
        // time on that day still count: fin 31 January gives 1 February 00:00.
        period_ = {QDateTime(r.debut, QTime()), QDateTime(r.fin.addDays(1), QTime())};
    }

    // Multiplier from a document's currency to the requested one. At rate 2, 100 becomes 50 when
    // going to euro and 200 when coming from it. The rate must not be zero.
    double factor(bool documentEuro) const
    {
        if (documentEuro == r_.monnaie.euro)
            return 1.0;
        return r_.monnaie.euro ? 1 / r_.monnaie.rate : r_.monnaie.rate;
    }
    double round(double v) const { return Arrondit(v, r_.monnaie.decimals); }

    // Every history row of the site in the period counts once, whatever
    // the depth of the tranche it was booked on: the consumption follow-up
    // books split quantities on sub-tranches only.
    void actuals(const QString& site, Actuals& a)
    {
        // Both queries add to what a already holds: site starts from zero totals, while customer
        // passes the same ones for each of its sites.
        dao::ReadRows(db_,
                      QStringLiteral("PARAMETERS [pSuivi] Text, [pDebut] DateTime, [pFin] DateTime; SELECT CodeElem,"
                                     " Quantite, Prix, Fg FROM SuiviConsoHisto WHERE CodeSuivi = [pSuivi]"
                                     " AND Date >= [pDebut] AND Date < [pFin]"),
                      [&](const dao::RowReader& row) {
                          const double q = row.Double(1);
                          const double p = row.Double(2);
                          // The percentage goes on the unit price, which is rounded before the
                          // quantity multiplies it. With two decimals, price 1.23, Fg 10 and
                          // quantity 100 give 1.353, then 1.35, then 135.00, against 123.00
                          // without Fg.
                          const double unit = Arrondit(p * (1 + row.Double(3) / 100), r_.unitPriceDecimals);
                          const double d = round(p * q);
                          const double c = round(unit * q);
                          a.deb += d;
                          a.pr += c;
                          if (type(row.Text(0)) == QLatin1String("A")) {
                              a.debMat += d;
                              a.prMat += c;
                          } else {
                              a.debF += d;
                              a.prF += c;
                          }
                      },
                      QVariantList{site} + period_);
        // These amounts go into prMo and pr but not deb, and are not rounded here. The period is
        // tested on the SuiviMo date.
        dao::ReadRows(db_,
                      QStringLiteral("PARAMETERS [pSuivi] Text, [pDebut] DateTime, [pFin] DateTime; SELECT"
                                     " Sum(H.Quantite * H.Valeur) FROM SuiviMo AS M INNER JOIN SuiviMOHisto AS H"
                                     " ON H.CodeHisto = M.CodeHisto WHERE M.CodeSuivi = [pSuivi]"
                                     " AND M.Date >= [pDebut] AND M.Date < [pFin]"),
                      [&](const dao::RowReader& row) {
                          a.prMo += row.Double(0);
                          a.pr += row.Double(0);
                      },
                      QVariantList{site} + period_);
    }

    // The planned side takes the listed documents whole, whatever their date; the period limits
    // only the actual side. A site without a supporting document gets zero planned amounts.
    void site(const QString& code, QVariantMap& out)
    {
        QString typeSupport;
        QString support;
        dao::ReadRows(db_,
                      QStringLiteral("PARAMETERS [pSuivi] Text; SELECT TypeSupport, Support FROM Suivi"
                                     " WHERE Code = [pSuivi]"),
                      [&](const dao::RowReader& row) {
                          typeSupport = row.Text(0);
                          support = row.Text(1);
                      },
                      {code});
        double debPrev = 0, prPrev = 0, totalHT = 0;
        const QString table = typeSupport == QLatin1String("D")   ? QStringLiteral("Devis")
                              : typeSupport == QLatin1String("F") ? QStringLiteral("Facture")
                                                                  : QString();
        // D1, tab, D2, tab splits into D1, D2 and an empty part, which is dropped. Even an empty
        // text gives one part, so removeLast has something to remove.
        QStringList codes = support.split(QLatin1Char('\t'));
        codes.removeLast(); // what no tab follows
        for (const QString& document : std::as_const(codes)) {
            if (table.isEmpty() || document.trimmed().isEmpty())
                continue;
            dao::ReadRows(db_,
                          QStringLiteral("PARAMETERS [pCode] Text; SELECT DossierEuro, CalculEuro, TotalDeb, TotalPR,"
                                         " TotalHTNet FROM ") + table + QStringLiteral(" WHERE Code = [pCode]"),
                          [&](const dao::RowReader& row) {
                              // Costs and sale price carry separate currency flags, so one
                              // document can need two factors. A factor of exactly 1 keeps the
                              // stored total unrounded.
                              const double cost = factor(row.Value(0).toBool());
                              const double sale = factor(row.Value(1).toBool());
                              debPrev += cost == 1 ? row.Double(2) : round(row.Double(2) * cost);
                              prPrev += cost == 1 ? row.Double(3) : round(row.Double(3) * cost);
                              totalHT += sale == 1 ? row.Double(4) : round(row.Double(4) * sale);
                          },
                          {document.trimmed()});
        }
        Actuals a;
        actuals(code, a);
        // The keys must be column names of the work table, as statistiques writes by name.
        // Differences are rounded again because subtracting doubles can leave stray decimals.
        out = {{"CodeSuivi", code},
               {"DebPrev", debPrev},
               {"PrPrev", prPrev},
               {"TotalHT", totalHT},
               {"DebRea", a.deb},
               {"PrFRea", a.prF},
               {"PrMoRea", a.prMo},
               {"PrMatRea", a.prMat},
               {"FgFRea", round(a.prF - a.debF)},
               {"FgMatRea", round(a.prMat - a.debMat)},
               {"PrRea", a.pr},
               {"MargePrev", round(totalHT - prPrev)},
               {"MargeRea", round(totalHT - a.pr)}};
    }

    void customer(const QString& code, QVariantMap& out)
    {
        struct Invoice {
            QString code;
            QString suivante;
            double sign = 1;
            double deb = 0, pr = 0, htNet = 0;
        };
        QList<Invoice> invoices;
        QSet<QString> inPeriod;
        dao::ReadRows(db_,
                      QStringLiteral("PARAMETERS [pClient] Text, [pDebut] DateTime, [pFin] DateTime; SELECT Code,"
                                     " facsuiv, Avoir, DossierEuro, CalculEuro, TotalPR, TotalHTNet FROM Facture"
                                     " WHERE CodeClient = [pClient] AND Date >= [pDebut] AND Date < [pFin]"),
                      [&](const dao::RowReader& row) {
                          Invoice i;
                          i.code = row.Text(0);
                          i.suivante = row.Text(1).trimmed();
                          // A credit note counts negatively in cost and sales: an invoice of 1000
                          // and a credit note of 200 give 800.
                          i.sign = row.Value(2).toBool() ? -1 : 1;
                          const double cost = factor(row.Value(3).toBool());
                          const double sale = factor(row.Value(4).toBool());
                          i.pr = cost == 1 ? row.Double(5) : round(row.Double(5) * cost);
                          i.htNet = sale == 1 ? row.Double(6) : round(row.Double(6) * sale);
                          inPeriod.insert(i.code);
                          invoices << i;
                      },
                      QVariantList{code} + period_);
        double prPrev = 0, totalHT = 0;
        // A second pass, because inPeriod must be complete before it is consulted. If A leads to B
        // and B to C, with C outside the period, A's cost is skipped and B's kept, while the sales
        // of both are added.
        for (const Invoice& i : std::as_const(invoices)) {
            // Within a progress chain only the last invoice of the period
            // carries the costs.
            if (i.suivante.isEmpty() || !inPeriod.contains(i.suivante))
                prPrev += i.sign * i.pr;
            totalHT += i.sign * i.htNet;
        }
        Actuals a;
        QStringList sites;
        dao::ReadRows(db_, QStringLiteral("PARAMETERS [pClient] Text; SELECT Code FROM Suivi WHERE CodeClient = [pClient]"),
                      [&](const dao::RowReader& row) { sites << row.Text(0); }, {code});
        for (const QString& s : std::as_const(sites))
            actuals(s, a);
        out = {{"CodeClient", code},
               {"NbFac", int(invoices.size())},
               {"PrPrev", prPrev},
               {"PrRea", a.pr},
               {"TotalHT", totalHT},
               {"MargePrev", round(totalHT - prPrev)},
               {"MargeRea", round(totalHT - a.pr)}};
    }

private:
    // Gives F for a blank code, one starting with a parenthesis or one absent from ElementArt.
    // Looked-up answers, the default included, stay in types_ for the whole run, so a code met on
    // several sites is queried once.
    QString type(const QString& code)
    {
        if (code.trimmed().isEmpty() || code.startsWith(QLatin1Char('(')))
            return QStringLiteral("F");
        const auto found = types_.constFind(code);
        if (found != types_.cend())
            return *found;
        QString t = QStringLiteral("F");
        dao::ReadRows(db_, QStringLiteral("PARAMETERS [pCode] Text; SELECT Type FROM ElementArt WHERE Code = [pCode]"),
                      [&](const dao::RowReader& row) { t = row.Text(0); }, {code});
        types_.insert(code, t);
        return t;
    }

    dao::Database& db_;
    const StatisticsRequest& r_;
    QVariantList period_;
    QHash<QString, QString> types_;
};

} // namespace statistics

// Takes the request by value because it changes the dates and codes in its own copy. Rows are only
// appended: the table must come empty, and a code listed twice gives two rows.
int statistiques(dao::Database& db, const QString& table, StatisticsRequest request)
{
    if (request.debut > request.fin)
        std::swap(request.debut, request.fin);
    if (request.codes.isEmpty())
        dao::ReadRows(db,
                      request.parChantier ? QStringLiteral("SELECT Code FROM Suivi ORDER BY Code")
                                          : QStringLiteral("SELECT Code FROM Client ORDER BY Code"),
                      [&](const dao::RowReader& r) { request.codes << r.Text(0); });
    statistics::Gatherer gatherer(db, request);
    QList<QVariantMap> rows;
    for (const QString& code : std::as_const(request.codes)) {
        QVariantMap row;
        request.parChantier ? gatherer.site(code, row) : gatherer.customer(code, row);
        rows << row;
    }
    // Opened once every figure is ready, so the reads stay outside it and a failure while
    // computing leaves the table untouched.
    dao::Transaction transaction(db);
    auto rs = db.OpenRecordset(table, dao::dbOpenTable);
    for (const QVariantMap& row : std::as_const(rows)) {
        rs->AddNew();
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            rs->Fields(it.key()).SetValue(it.value());
        rs->Update();
    }
    transaction.Commit();
    return int(rows.size());
}

QString statistiquesSelect(const QString& table, bool parChantier, const QString& classement)
{
    static const QStringList sites{QStringLiteral("CodeSuivi"), QStringLiteral("DebRea"), QStringLiteral("PrRea"),
                                   QStringLiteral("TotalHT"), QStringLiteral("MargeRea")};
    static const QStringList customers{QStringLiteral("CodeClient"), QStringLiteral("TotalHT"),
                                       QStringLiteral("PrPrev"),     QStringLiteral("PrRea"),
                                       QStringLiteral("MargePrev"),  QStringLiteral("MargeRea")};
    const QStringList& columns = parChantier ? sites : customers;
    // Columns count from 1: "4" sorts sites on TotalHT and customers on PrRea. Text that is not a
    // number becomes 0 and, like a number beyond the list, falls back to the code column.
    const int n = classement.trimmed().toInt();
    const QString column = n >= 1 && n <= columns.size() ? columns[n - 1] : columns[0];
    return QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY ") + column;
}

} // namespace analyses
