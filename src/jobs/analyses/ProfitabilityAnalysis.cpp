/*
 * Compares planned and actual costs of building sites, tranche by tranche, in a work table, and
 * derives margins and gaps from its columns. analyseRentabilite takes the sites one at a time:
 * Analysis loads the tranche tree, creates rows from the plan, then adds supplies, equipment and
 * labour to those rows and their recap, and RowSink appends the result in batches. The plan must
 * come first because actual amounts are added to the tranche rows it created. Amounts are held by
 * position in the list of amountNames, which also sets the column order of the writer.
 * valeurRentabilite works apart from this run, on whatever field reader it is given.
 */
#include "jobs/analyses/ProfitabilityAnalysis.h"

#include "company/settings/DecimalSettings.h"
#include "core/format/Arrondit.h"
#include "platform/dao/Database.h"
#include "platform/dao/OnePassCache.h"
#include "platform/dao/RowReader.h"
#include "platform/dao/RowWriter.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"

#include <QHash>
#include <QSet>

#include <array>
#include <optional>
#include <vector>

namespace analyses {

// Named: the unity build puts this file beside the other analyses.
namespace rentabilite {

// The work table's amount columns, in one list so a row is an array.
const QStringList& amountNames()
{
    static const QStringList names = [] {
        QStringList n;
        for (const char* f : {"Four", "MO", "Mat"}) {
            const QString family = QLatin1String(f);
            QStringList measures{QStringLiteral("Deb"), QStringLiteral("Pr"), QStringLiteral("Pv")};
            // Supplies have no time measure, so this family yields 9 names where the two others
            // yield 12.
            if (family != QLatin1String("Four"))
                measures << QStringLiteral("Tps");
            for (const QString& m : measures)
                n << QStringLiteral("Prev") + m + family << QStringLiteral("Prev") + m + family + QStringLiteral("SsTrait")
                  << QStringLiteral("TotPrev") + m + family;
        }
        for (const char* m : {"Deb", "Pr", "Pv", "Tps"})
            n << QStringLiteral("TotPrev") + QLatin1String(m);
        for (const char* name :
             {"RealDebFour", "RealPrFour", "RealDebFourSsTrait", "RealPrFourSsTrait", "TotRealDebFour",
              "TotRealPrFour", "RealDebMat", "RealPrMat", "RealTpsMat", "RealDebMatSsTrait", "RealPrMatSsTrait",
              "RealTpsMatSsTrait", "TotRealDebMat", "TotRealPrMat", "TotRealTpsMat", "RealPrMO", "RealTpsMO",
              "RealPrMOSsTrait", "RealTpsMOSsTrait", "TotRealPrMO", "TotRealTpsMO", "TotRealDeb", "TotRealPr",
              "TotRealTps"})
            n << QLatin1String(name);
        return n;
    }();
    return names;
}

// Gives -1 for a name outside the list. Callers use the result as an index without testing it, so
// a new column has to be added to amountNames before it is looked up.
int at(const QString& name)
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        for (int i = 0; i < amountNames().size(); ++i)
            h.insert(amountNames()[i], i);
        return h;
    }();
    return index.value(name, -1);
}

int at(const char* name)
{
    return at(QString::fromLatin1(name));
}

// One planned measure of one family: where the tranche holds it and where
// the work row adds it.
struct PlannedColumn {
    int own;      // Prev<m><f>
    int sub;      // Prev<m><f>SsTrait
    int total;    // TotPrev<m><f>
    int grand;    // TotPrev<m>
    int tranche;  // index of <own> in the tranche's read, its SsTrait twin next
};

// Describes the 11 planned measures once, for both the SQL of readTranches and the sums of
// addPlanned. The families and measures must match those in amountNames, or at() finds no index.
// For PrevDebMO the entry is own 9, sub 10, total 11, grand 33 and tranche 6.
const std::vector<PlannedColumn>& plannedColumns()
{
    static const std::vector<PlannedColumn> columns = [] {
        std::vector<PlannedColumn> c;
        int read = 0;
        for (const char* f : {"Four", "MO", "Mat"}) {
            const QString family = QLatin1String(f);
            QStringList measures{QStringLiteral("Deb"), QStringLiteral("Pr"), QStringLiteral("Pv")};
            if (family != QLatin1String("Four"))
                measures << QStringLiteral("Tps");
            for (const QString& m : measures) {
                const QString own = QStringLiteral("Prev") + m + family;
                c.push_back({at(own), at(own + QStringLiteral("SsTrait")), at(QStringLiteral("TotPrev") + m + family),
                             at(QStringLiteral("TotPrev") + m), read});
                // Two values are read per measure, own then subcontracted, so the read index
                // advances by 2 while the row indexes follow the longer list.
                read += 2;
            }
        }
        return c;
    }();
    return columns;
}

using Amounts = std::vector<double>;

// A tranche as stored for the site. A pere of 0 ends the climb to the parents; support and numBuf
// lead to the invoice line that tells its progress.
struct Tranche {
    QString nom;
    int niveau = 0;
    int pere = 0;
    bool ssTraitee = false;
    QString support;
    int numBuf = 0;
    Amounts prev; // in plannedColumns() read order, own then subcontracted
};

// One row of the work table. v has one slot per entry of amountNames, starting at zero.
struct WorkRow {
    QString site;
    int tranche = 0;
    QString nom;
    double avt = 0;
    int ordre = 0; // 0: none
    Amounts v;
};

// Holds the state of the site being analysed and, across sites, the running order number and the
// element types already looked up. It keeps references to the database and the criteria, so both
// must outlive it.
class Analysis {
public:
    Analysis(dao::Database& db, const ProfitabilityCriteria& c) : db_(db), c_(c)
    {
        global_ = c.type == u'G';
        // The deepest tranche level that gets a row when no tranche is selected: 2 for 'S', 3 for
        // 'O', 1 otherwise.
        maxLevel_ = c.type == u'S' ? 2 : c.type == u'O' ? 3 : 1;
        selection_ = QSet<int>(c.tranches.cbegin(), c.tranches.cend());
        decPU_ = decimalSettings().unitPriceDecimals;
        decTot_ = decimalSettings().total;
    }

    // Replaces the rows of the previous site, which therefore must be written before the next
    // call. A code missing from Suivi leaves no rows.
    void site(const QString& code)
    {
        rows_.clear();
        QString typeSupport;
        bool exists = false;
        dao::ReadRows(db_, QStringLiteral("PARAMETERS [pSuivi] Text; SELECT TypeSupport FROM Suivi WHERE Code = [pSuivi]"),
                      [&](const dao::RowReader& r) {
                          exists = true;
                          typeSupport = r.Text(0);
                      },
                      {code});
        if (!exists)
            return;
        site_ = code;
        fromEstimate_ = typeSupport == QLatin1String("D");
        siteRows_.clear();
        recap_ = -1;
        // The order matters: planned needs the tranche tree, and spread, used by the last two
        // steps, finds tranche rows that planned has created.
        readTranches();
        planned();
        consumption();
        labour();
        // The recap is created early but numbered last, so that its order number follows those of
        // all the site's tranches. The counter is not reset between sites.
        if (recap_ >= 0)
            rows_[recap_].ordre = ++ordre_;
    }

    // The rows of the last site analysed, in the order they are written.
    const std::vector<WorkRow>& rows() const { return rows_; }

private:
    // Loads the tranches by code for climbing the tree. order_ keeps the sequence of the query
    // besides, since a hash has none.
    void readTranches()
    {
        tranches_.clear();
        order_.clear();
        QString sql = QStringLiteral("PARAMETERS [pSuivi] Text; SELECT Code, Nom, Niveau, TranchePere, SsTraitee,"
                                     " CodeSupport, IdNumBuf");
        // Appends the own and subcontracted columns in plannedColumns order, after the 7 fixed
        // ones; the reading loop relies on this when it takes value i from field 7 + i.
        for (const PlannedColumn& p : plannedColumns())
            sql += QStringLiteral(", ") + amountNames()[p.own] + QStringLiteral(", ") + amountNames()[p.sub];
        sql += QStringLiteral(" FROM SuiviTranche WHERE CodeSuivi = [pSuivi] ORDER BY Ordre, Code");
        const int count = int(plannedColumns().size()) * 2;
        dao::ReadRows(db_, sql,
                      [&](const dao::RowReader& r) {
                          Tranche t;
                          t.nom = r.Text(1);
                          t.niveau = r.Int(2);
                          t.pere = r.Int(3);
                          t.ssTraitee = r.Value(4).toBool();
                          t.support = r.Text(5);
                          t.numBuf = r.Int(6);
                          t.prev.resize(count);
                          for (int i = 0; i < count; ++i)
                              t.prev[i] = r.Double(7 + i);
                          tranches_.insert(r.Int(0), t);
                          order_ << r.Int(0);
                      },
                      {site_});
    }

    // Finds or creates the site's row for a tranche; name, percentage and numbering count just on
    // creation. It returns an index rather than a reference because a later push_back may move the
    // rows in memory.
    int row(int tranche, const QString& nom, double avt, bool numbered)
    {
        const auto found = siteRows_.constFind(tranche);
        if (found != siteRows_.cend())
            return *found;
        WorkRow w;
        w.site = site_;
        w.tranche = tranche;
        w.nom = nom;
        w.avt = avt;
        w.ordre = numbered ? ++ordre_ : 0;
        w.v.assign(amountNames().size(), 0.0);
        rows_.push_back(std::move(w));
        const int index = int(rows_.size()) - 1;
        siteRows_.insert(tranche, index);
        return index;
    }

    // The recap is filed under tranche -1, apart from 0, which stands for consumption without a
    // tranche. It is made on first use, so a site with nothing to sum up has none.
    int recap()
    {
        if (recap_ < 0)
            recap_ = row(-1, QStringLiteral("Récapitulatif"), 0, false);
        return recap_;
    }

    // The invoice whose lines give the progress of a support's tranches:
    // the last of the progress chain that starts at the estimate's invoice,
    // or at the invoice itself. A site built from an early progress invoice
    // is invoiced as far as its latest one.
    QString invoiceOf(const QString& support)
    {
        QString invoice;
        if (fromEstimate_)
            dao::ReadRows(db_,
                          QStringLiteral("PARAMETERS [pDevis] Text; SELECT Code FROM Facture WHERE DevOrig = [pDevis]"
                                         " ORDER BY IIf(FacPrec = '' OR FacPrec Is Null, 0, 1), Code"),
                          [&](const dao::RowReader& r) {
                              // The sort puts invoices without a predecessor first, so keeping the
                              // first row read picks the start of the chain.
                              if (invoice.isEmpty())
                                  invoice = r.Text(0);
                          },
                          {support});
        else
            dao::ReadRows(db_, QStringLiteral("PARAMETERS [pFac] Text; SELECT Code FROM Facture WHERE Code = [pFac]"),
                          [&](const dao::RowReader& r) { invoice = r.Text(0); }, {support});
        QSet<QString> seen;
        // Follows facsuiv to the end: from A, with A to B and B to C, the result is C. The seen
        // set ends the walk if the links form a loop, and a link to an invoice that does not exist
        // stops at the current one.
        while (!invoice.isEmpty() && !seen.contains(invoice)) {
            seen.insert(invoice);
            QString next;
            dao::ReadRows(db_,
                          QStringLiteral("PARAMETERS [pFac] Text; SELECT F2.Code FROM Facture AS F1 INNER JOIN"
                                         " Facture AS F2 ON F2.Code = F1.facsuiv WHERE F1.Code = [pFac]"),
                          [&](const dao::RowReader& r) { next = r.Text(0); }, {invoice});
            if (next.isEmpty())
                break;
            invoice = next;
        }
        return invoice;
    }

    // Keeps the progress lines of the latest support, so consecutive tranches of one support share
    // a single read. A support without an invoice, or a line number the invoice lacks, counts as 0
    // percent.
    double invoicedPercent(const Tranche& t)
    {
        // An unset support_ differs from every string, even an empty one, so the first tranche of
        // a site triggers a read.
        if (support_ != t.support) {
            support_ = t.support;
            progress_.clear();
            const QString invoice = invoiceOf(t.support);
            if (!invoice.isEmpty())
                dao::ReadRows(db_,
                              QStringLiteral("PARAMETERS [pFac] Text; SELECT NumBuf, Avt FROM FactureLigne"
                                             " WHERE Code = [pFac]"),
                              [&](const dao::RowReader& r) { progress_.insert(r.Int(0), r.Double(1)); }, {invoice});
        }
        return progress_.value(t.numBuf, 0.0);
    }

    // Adds a tranche's plan, scaled by its progress. At factor 0.5, a PrevDebMO of 200 and a
    // subcontracted part of 100 add 100 and 50, bring TotPrevDebMO to 150 on a new row and add 150
    // to TotPrevDeb.
    static void addPlanned(WorkRow& w, const Tranche& t, double factor)
    {
        for (const PlannedColumn& p : plannedColumns()) {
            const double own = t.prev[p.tranche] * factor;
            const double sub = t.prev[p.tranche + 1] * factor;
            w.v[p.own] += own;
            w.v[p.sub] += sub;
            // The family total is recomputed from the two accumulated parts, whereas the grand
            // total below collects several families and has to be added to.
            w.v[p.total] = w.v[p.own] + w.v[p.sub];
            w.v[p.grand] += own + sub;
        }
    }

    // A chosen tranche under another chosen one: the parent's plan holds it.
    bool underChosenTranche(int code) const
    {
        QSet<int> seen;
        // Starts at the parent, so the tranche itself being chosen does not count. The climb ends
        // at a parent of 0, at an unknown code or on meeting a parent twice.
        for (auto t = tranches_.constFind(code); t != tranches_.cend() && t->pere != 0 && !seen.contains(t->pere);
             t = tranches_.constFind(t->pere)) {
            if (selection_.contains(t->pere))
                return true;
            seen.insert(t->pere);
        }
        return false;
    }

    // Creates the tranche rows and sums the plan, in the stored order of the tranches, which also
    // gives the rows their order numbers.
    void planned()
    {
        // The same support code may mean an estimate for one site and an invoice for the next, so
        // progress kept from the previous site must not be reused.
        support_.reset();
        for (int code : std::as_const(order_)) {
            const Tranche& t = tranches_[code];
            // Without a selection the level decides; with one, level 0 tranches are kept along
            // with the chosen ones.
            const bool taken = selection_.isEmpty() ? t.niveau <= maxLevel_
                                                    : (t.niveau == 0 || selection_.contains(code));
            if (!taken)
                continue;
            // Plans count in full unless the criteria ask for a fixed percentage ('S') or the
            // invoiced progress ('F').
            double percent = 100;
            if (c_.avancement == u'S')
                percent = c_.percentage;
            else if (c_.avancement == u'F') {
                percent = invoicedPercent(t);
            }
            const double factor = percent / 100;
            if (!global_)
                addPlanned(rows_[row(code, t.nom, percent, true)], t, factor);
            // Keeps the recap from counting a plan twice, since a parent's plan holds its
            // children's. Without a selection just levels 0 and 1 are added; with tranches 10 and
            // 12 chosen and 12 under 10, only 10 is.
            if (selection_.isEmpty() ? t.niveau <= 1 : !underChosenTranche(code))
                addPlanned(rows_[recap()], t, factor);
        }
    }

    // Tranche 0 or an unknown code counts as the company's own work.
    bool subcontracted(int tranche) const
    {
        const auto t = tranches_.constFind(tranche);
        return t != tranches_.cend() && t->ssTraitee;
    }

    // The rows an actual amount of `tranche` goes to: up the tranche tree
    // unless global, then the recap. With a tranche selection the recap
    // only takes what reached a chosen tranche, so that it sets the chosen
    // tranches' plans against their own actuals.
    template <typename Add>
    void spread(int tranche, Add add)
    {
        bool chosen = selection_.isEmpty();
        if (!global_) {
            int code = tranche;
            for (;;) {
                // Reached just when the amount itself carries tranche 0, because the climb stops
                // at a tranche whose parent is 0. With a selection such an amount goes nowhere,
                // the recap included.
                if (code == 0) {
                    if (selection_.isEmpty())
                        add(rows_[row(0, QStringLiteral("Consommations globales"), 0, false)]);
                    break;
                }
                const auto r = siteRows_.constFind(code);
                // A level too deep for the analysis, or one that is not selected, has no row; its
                // amount still climbs to the ancestors that have one.
                if (r != siteRows_.cend()) {
                    add(rows_[*r]);
                    chosen = chosen || selection_.contains(code);
                }
                const auto t = tranches_.constFind(code);
                if (t == tranches_.cend() || t->pere == 0)
                    break;
                code = t->pere;
            }
        } else if (!selection_.isEmpty()) {
            // A global analysis has no tranche rows to fill, so this climb merely finds out
            // whether the amount lies in or under a chosen tranche.
            for (int code = tranche; code != 0 && !chosen;) {
                chosen = selection_.contains(code);
                const auto t = tranches_.constFind(code);
                if (t == tranches_.cend())
                    break;
                code = t->pere;
            }
        }
        if (chosen)
            add(rows_[recap()]);
    }

    // Looks up each element once per run, as the same ones recur across tranches and sites. An
    // element absent from ElementArt counts as "F", a supply.
    QString elementType(const QString& code)
    {
        const auto found = types_.constFind(code);
        if (found != types_.cend())
            return *found;
        QString type = QStringLiteral("F");
        dao::ReadRows(db_, QStringLiteral("PARAMETERS [pCode] Text; SELECT Type FROM ElementArt WHERE Code = [pCode]"),
                      [&](const dao::RowReader& r) { type = r.Text(0); }, {code});
        types_.insert(code, type);
        return type;
    }

    // Adds consumed elements at direct cost and at cost price. Type "F" goes to the supply
    // columns; other types go to the Mat columns, where the quantity also counts as time.
    void consumption()
    {
        // Laid out as own pair, subcontracted pair, family totals, grand totals, so that the
        // subcontracted flag shifts the index by 2. The indexes do not depend on the site and are
        // resolved once.
        static const std::array<int, 8> four = {at("RealDebFour"), at("RealPrFour"), at("RealDebFourSsTrait"),
                                                at("RealPrFourSsTrait"), at("TotRealDebFour"), at("TotRealPrFour"),
                                                at("TotRealDeb"), at("TotRealPr")};
        // The same layout with a third slot for time, hence a shift of 3 for subcontracted work;
        // slots 9 to 11 are the grand totals.
        static const std::array<int, 12> mat = {
            at("RealDebMat"), at("RealPrMat"), at("RealTpsMat"), at("RealDebMatSsTrait"), at("RealPrMatSsTrait"),
            at("RealTpsMatSsTrait"), at("TotRealDebMat"), at("TotRealPrMat"), at("TotRealTpsMat"),
            at("TotRealTps"), at("TotRealDeb"), at("TotRealPr")};
        dao::ReadRows(
            db_,
            QStringLiteral("PARAMETERS [pSuivi] Text; SELECT Tranche, CodeElem, Quantite, Prix, Fg FROM SuiviConsoHisto"
                           " WHERE CodeSuivi = [pSuivi] ORDER BY Tranche, CodeElem"),
            [&](const dao::RowReader& r) {
                const int tranche = r.Int(0);
                const bool sub = subcontracted(tranche);
                const bool supply = elementType(r.Text(1)) == QLatin1String("F");
                const double q = r.Double(2);
                const double p = r.Double(3);
                // The unit cost is rounded before it is multiplied. With 2 decimals, a price of
                // 10, an Fg of 15 and a quantity of 3 give a unit of 11.50, a direct cost of 30
                // and a cost price of 34.50.
                const double unit = Arrondit(p * (1 + r.Double(4) / 100), decPU_);
                const double d = Arrondit(p * q, decTot_);
                const double c = Arrondit(unit * q, decTot_);
                spread(tranche, [&](WorkRow& w) {
                    if (supply) {
                        w.v[four[sub ? 2 : 0]] += d;
                        w.v[four[sub ? 3 : 1]] += c;
                        w.v[four[4]] += d;
                        w.v[four[5]] += c;
                        w.v[four[6]] += d;
                        w.v[four[7]] += c;
                    } else {
                        w.v[mat[sub ? 3 : 0]] += d;
                        w.v[mat[sub ? 4 : 1]] += c;
                        w.v[mat[sub ? 5 : 2]] += q;
                        w.v[mat[6]] += d;
                        w.v[mat[7]] += c;
                        w.v[mat[8]] += q;
                        w.v[mat[9]] += q;
                        w.v[mat[10]] += d;
                        w.v[mat[11]] += c;
                    }
                });
            },
            {site_});
    }

    // Every SuiviMo row counts once: the labour engine keeps on tranche 0
    // only what no tranche takes, so adding the rows never doubles a split.
    void labour()
    {
        // There is no direct cost column for labour alone, so the amount goes to the grand direct
        // cost and the grand cost price alike and leaves their difference unchanged.
        static const std::array<int, 9> mo = {at("RealPrMO"),   at("RealTpsMO"),    at("RealPrMOSsTrait"),
                                              at("RealTpsMOSsTrait"), at("TotRealPrMO"), at("TotRealDeb"),
                                              at("TotRealPr"),  at("TotRealTpsMO"), at("TotRealTps")};
        int histo = 0;
        int tranche = 0;
        double amount = 0;
        double hours = 0;
        bool any = false;
        // Posts the entry gathered so far. It is skipped when neither its amount nor its hours are
        // above 0, a test made on the whole entry and not on its lines.
        const auto flush = [&] {
            if (!any || (amount <= 0 && hours <= 0))
                return;
            const bool sub = subcontracted(tranche);
            spread(tranche, [&](WorkRow& w) {
                w.v[mo[sub ? 2 : 0]] += amount;
                w.v[mo[sub ? 3 : 1]] += hours;
                w.v[mo[4]] += amount;
                w.v[mo[5]] += amount;
                w.v[mo[6]] += amount;
                w.v[mo[7]] += hours;
                w.v[mo[8]] += hours;
            });
        };
        dao::ReadRows(db_,
                      QStringLiteral("PARAMETERS [pSuivi] Text; SELECT M.CodeHisto, M.Tranche, H.CodeRub, H.Quantite,"
                                     " H.Valeur FROM SuiviMo AS M INNER JOIN SuiviMOHisto AS H"
                                     " ON H.CodeHisto = M.CodeHisto WHERE M.CodeSuivi = [pSuivi] ORDER BY M.CodeHisto"),
                      [&](const dao::RowReader& r) {
                          // The query sorts by CodeHisto, so a change of code closes the previous
                          // entry. The any flag marks the first line, whose code could otherwise
                          // equal the initial 0.
                          if (!any || r.Int(0) != histo) {
                              flush();
                              any = true;
                              histo = r.Int(0);
                              tranche = r.Int(1);
                              amount = 0;
                              hours = 0;
                          }
                          const double q = r.Double(3);
                          amount += q * r.Double(4);
                          const QString rub = r.Text(2).trimmed().toUpper();
                          // Other rubrics add their value but no hours: 7 of [HN] at 20 and 1 of
                          // another rubric at 12 make an amount of 152 and 7 hours.
                          if (rub == QLatin1String("[HN]") || rub == QLatin1String("[HI]"))
                              hours += q;
                      },
                      {site_});
        // No change of code follows the last entry, so it has to be posted here.
        flush();
    }

    dao::Database& db_;
    const ProfitabilityCriteria& c_;
    bool global_ = true;
    int maxLevel_ = 1;
    QSet<int> selection_;
    int decPU_ = 2;
    int decTot_ = 2;
    int ordre_ = 0;
    QString site_;
    bool fromEstimate_ = false;
    QHash<int, Tranche> tranches_;
    QList<int> order_;
    // Maps a tranche code to its index in rows_, with -1 for the recap and 0 for consumption
    // without a tranche.
    QHash<int, int> siteRows_;
    int recap_ = -1;
    std::optional<QString> support_;
    QHash<int, double> progress_;
    QHash<QString, QString> types_;
    std::vector<WorkRow> rows_;
};

// The rows go to the work table as each site is done, a batch per
// transaction: no run holds the rows of every site, nor keeps the company's
// write lock while it reads.
class RowSink {
public:
    RowSink(dao::Database& db, const QString& table) : db_(db), writer_(db, table, columns()) {}

    void write(const std::vector<WorkRow>& rows)
    {
        if (rows.empty())
            return;
        if (!transaction_)
            transaction_.emplace(db_);
        for (const WorkRow& w : rows) {
            writer_.SetText(0, w.site);
            writer_.SetInt(1, w.tranche);
            writer_.SetText(2, w.nom);
            writer_.SetDouble(3, w.avt);
            // Rows without a number leave the Ordre column unset instead of writing 0.
            if (w.ordre > 0)
                writer_.SetInt(4, w.ordre);
            for (size_t i = 0; i < w.v.size(); ++i)
                writer_.SetDouble(kAmounts + int(i), w.v[i]);
            writer_.Append();
        }
        written_ += int(rows.size());
        pending_ += int(rows.size());
        // Tested after a whole site, so a site is never split between batches: 19,990 pending rows
        // and a site of 30 are committed together as 20,020.
        if (pending_ >= kBatch)
            commit();
    }

    // Does nothing harmful when no transaction is open, as after a run without rows. The next
    // write opens a new one.
    void commit()
    {
        if (transaction_)
            transaction_->Commit();
        transaction_.reset();
        pending_ = 0;
    }

    int written() const { return written_; }

private:
    // Has to equal the number of columns listed ahead of amountNames() in columns().
    static constexpr int kAmounts = 5; // the amounts follow the row's own columns
    static constexpr int kBatch = 20000;

    static QStringList columns()
    {
        return QStringList{QStringLiteral("CodeSuivi"), QStringLiteral("CodeTranche"), QStringLiteral("NomTranche"),
                           QStringLiteral("AvtTranche"), QStringLiteral("Ordre")}
               + amountNames();
    }

    dao::Database& db_;
    dao::RowWriter writer_;
    std::optional<dao::Transaction> transaction_;
    int pending_ = 0;
    int written_ = 0;
};

// A zero base gives 0 instead of a division by zero. Rounding keeps 4 decimals, so 1 out of 3
// gives 33.3333.
double percentOf(double part, double whole, bool rounded)
{
    if (whole == 0)
        return 0;
    const double p = part * 100 / whole;
    return rounded ? Arrondit(p, 4) : p;
}

} // namespace rentabilite

int analyseRentabilite(dao::Database& db, const QString& table, const ProfitabilityCriteria& criteria)
{
    // Each site's rows are read once: two thousand sites need no more
    // memory than two hundred.
    dao::OnePassCache cache(db);
    // A copy, because an empty list in the criteria means all sites and is filled here.
    QStringList sites = criteria.sites;
    if (sites.isEmpty())
        dao::ReadRows(db, QStringLiteral("SELECT Code FROM Suivi ORDER BY Code"),
                      [&](const dao::RowReader& r) { sites << r.Text(0); });
    rentabilite::Analysis analysis(db, criteria);
    rentabilite::RowSink sink(db, table);
    for (const QString& site : std::as_const(sites)) {
        analysis.site(site);
        sink.write(analysis.rows());
    }
    sink.commit();
    return sink.written();
}

// Computes a derived figure from its number, reading the columns it needs by name through field.
// An unknown number yields an invalid QVariant, not 0.
QVariant valeurRentabilite(const std::function<double(const QString&)>& field, int numero)
{
    const auto f = [&](const char* name) { return field(QLatin1String(name)); };
    // A margin: cost price less direct cost.
    const auto margin = [&](const char* kind, const char* scope, bool total) {
        const QString k = QLatin1String(kind);
        const QString s = QLatin1String(scope);
        const QString pre = QLatin1String(total ? "Tot" : "");
        return field(pre + k + QStringLiteral("Pr") + s) - field(pre + k + QStringLiteral("Deb") + s);
    };
    // A gap: planned cost price less actual cost price, or its percentage.
    const auto gap = [&](const QString& scope, bool percent) {
        const double planned = field(QStringLiteral("Prev") + scope);
        const double g = planned - field(QStringLiteral("Real") + scope);
        return percent ? rentabilite::percentOf(g, planned, false) : g;
    };
    switch (numero) {
    case 1: return margin("Prev", "Four", false);
    case 2: return margin("Prev", "FourSsTrait", false);
    case 48: return margin("Prev", "Four", true);
    // Margin percentages are taken of the direct cost and rounded, unlike the gap percentages
    // further down.
    case 59: return rentabilite::percentOf(margin("Prev", "Four", true), f("TotPrevDebFour"), true);
    case 3: return margin("Prev", "MO", false);
    case 4: return margin("Prev", "MOSsTrait", false);
    case 49: return margin("Prev", "MO", true);
    case 60: return rentabilite::percentOf(margin("Prev", "MO", true), f("TotPrevDebMO"), true);
    case 5: return margin("Prev", "Mat", false);
    case 6: return margin("Prev", "MatSsTrait", false);
    case 50: return margin("Prev", "Mat", true);
    case 61: return rentabilite::percentOf(margin("Prev", "Mat", true), f("TotPrevDebMat"), true);
    case 7: return f("TotPrevPr") - f("TotPrevDeb");
    // The actual margins cover Four and Mat but not MO, for which the work table has no actual
    // direct cost column.
    case 8: return margin("Real", "Four", false);
    case 9: return margin("Real", "FourSsTrait", false);
    case 51: return margin("Real", "Four", true);
    case 62: return rentabilite::percentOf(margin("Real", "Four", true), f("TotRealDebFour"), true);
    case 10: return margin("Real", "Mat", false);
    case 11: return margin("Real", "MatSsTrait", false);
    case 52: return margin("Real", "Mat", true);
    case 63: return rentabilite::percentOf(margin("Real", "Mat", true), f("TotRealDebMat"), true);
    case 12: return f("TotRealPr") - f("TotRealDeb");
    case 13: return gap(QStringLiteral("PrFour"), false);
    case 14: return gap(QStringLiteral("PrFour"), true);
    case 15: return gap(QStringLiteral("PrFourSsTrait"), false);
    case 16: return gap(QStringLiteral("PrFourSsTrait"), true);
    case 17: return gap(QStringLiteral("PrMO"), false);
    case 18: return gap(QStringLiteral("PrMO"), true);
    case 19: return gap(QStringLiteral("PrMOSsTrait"), false);
    case 20: return gap(QStringLiteral("PrMOSsTrait"), true);
    case 21: return gap(QStringLiteral("PrMat"), false);
    case 22: return gap(QStringLiteral("PrMat"), true);
    case 23: return gap(QStringLiteral("PrMatSsTrait"), false);
    case 24: return gap(QStringLiteral("PrMatSsTrait"), true);
    case 25: return f("TotPrevPr") - f("TotRealPr");
    case 26: return rentabilite::percentOf(f("TotPrevPr") - f("TotRealPr"), f("TotPrevPr"), false);
    default: break;
    }
    // The totals' gaps: planned total cost price against the actual one.
    const struct {
        int value;
        int percent;
        const char* family;
    } totals[] = {{53, 54, "Four"}, {55, 56, "MO"}, {57, 58, "Mat"}};
    // Each entry pairs the number of a gap with that of its percentage. With a planned total of
    // 200 for Four and an actual one of 250, 53 gives -50 and 54 gives -25.
    for (const auto& t : totals) {
        if (numero != t.value && numero != t.percent)
            continue;
        const double planned = field(QStringLiteral("TotPrevPr") + QLatin1String(t.family));
        const double g = planned - field(QStringLiteral("TotRealPr") + QLatin1String(t.family));
        return numero == t.percent ? rentabilite::percentOf(g, planned, false) : g;
    }
    return QVariant();
}

} // namespace analyses
