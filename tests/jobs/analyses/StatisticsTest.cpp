/*
 * Builds a small company by hand, runs the statistics by site and by customer over March 2026 and
 * compares the rows read back with figures computed beforehand. SetUp writes the estimates,
 * consumption and labour; the customer test then adds its own invoices. run() covers the whole
 * path: it creates the work table, has statistiques() fill it, then reads it through the query
 * built by statistiquesSelect(), giving one string per row. The real cost of 173 is expected in
 * both tests, so a change to a SetUp row can move figures in each of them.
 */
#include "jobs/analyses/Statistics.h"

#include "core/tables/WorkstationTables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "support/SchemaCompany.h"

#include <QDateTime>

namespace {

using analyses::StatisticsRequest;

// Site S1 from estimates D1 (euros) and D2 (francs) for customer C1, with
// consumption on a sub-tranche, equipment, an unreferenced supply and a
// day of labour in March 2026; site S2 plans and consumes nothing.
class StatisticsTest : public SchemaCompanyTest {
protected:
    // The last two tables are the ones run() names when it asks for a work table; the others hold
    // the company's own data.
    StatisticsTest()
        : SchemaCompanyTest({"ElementArt", "Client", "Suivi", "SuiviTranche", "SuiviConsoHisto", "SuiviMo",
                             "SuiviMOHisto", "Devis", "Facture", "SysStatCht", "SysStatCli"})
    {
    }
    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        add("ElementArt", {{"Code", "BETON"}, {"Type", "F"}});
        add("ElementArt", {{"Code", "ECHAF"}, {"Type", "A"}});
        for (const char* c : {"C1", "C2", "C_"})
            add("Client", {{"Code", c}});
        // A tab follows each estimate code that counts. D9 has none behind it, so its 1000 must
        // stay out of the totals.
        add("Suivi", {{"Code", "S1"}, {"CodeClient", "C1"}, {"TypeSupport", "D"}, {"Support", "D1\tD2\tD9"}});
        add("Suivi", {{"Code", "S2"}, {"CodeClient", "C9"}, {"TypeSupport", "X"}});
        document("Devis", "D1", true, 100, 120, 200);
        // At 6.55957 francs to the euro these amounts become 10, 20 and 100. Added to D1 they give
        // the 110, 140 and 300 expected for S1.
        document("Devis", "D2", false, 65.5957, 131.1914, 655.957);
        document("Devis", "D9", true, 1000, 1000, 1000); // after the last tab
        add("SuiviTranche", {{"CodeSuivi", "S1"}, {"Nom", "Mur"}, {"Niveau", 2}, {"TranchePere", 0}});
        // The highest code is that of the tranche just added, so this has to be read before
        // another one is inserted.
        const int sub = value(QStringLiteral("SELECT Max(Code) FROM SuiviTranche")).toInt();
        consumed(sub, "BETON", 2, 10, 20, QDate(2026, 3, 2)); // 20.00, 24.00
        consumed(0, "ECHAF", 1, 50, 10, QDate(2026, 3, 31)); // 50.00, 55.00
        // With no overheads it adds 5 to outlay and cost alike: supplies reach 24 + 5 = 29, while
        // ECHAF, of type A, goes to the equipment columns with 55.
        consumed(0, "(1)", 1, 5, 0, QDate(2026, 3, 1));
        consumed(0, "BETON", 100, 10, 0, QDate(2026, 4, 1)); // after the period
        add("SuiviMo", {{"CodeSuivi", "S1"}, {"CodeSalarie", 1}, {"Date", day(QDate(2026, 3, 5))}, {"Tranche", 0}});
        const QVariant histo = value(QStringLiteral("SELECT Max(CodeHisto) FROM SuiviMo"));
        // 4 x 20 here and 1 x 9 below make 89 of labour. The real cost is then 29 + 89 + 55 = 173,
        // and 300 - 173 leaves the margin of 127.
        add("SuiviMOHisto", {{"CodeHisto", histo}, {"CodeRub", "[HN]"}, {"Quantite", 4}, {"Valeur", 20}});
        add("SuiviMOHisto", {{"CodeHisto", histo}, {"CodeRub", "PANIER"}, {"Quantite", 1}, {"Valeur", 9}});
    }
    // Given a valid date and an invalid time, Qt sets midnight.
    static QDateTime day(const QDate& d) { return QDateTime(d, QTime()); }
    void document(const char* table, const char* code, bool euro, double deb, double pr, double htNet,
                  const QVariantMap& more = {})
    {
        QVariantMap row{{"Code", code},     {"DossierEuro", euro}, {"CalculEuro", euro},   {"TotalDeb", deb},
                        {"TotalPR", pr},    {"TotalHTNet", htNet}, {"Date", day(QDate(2026, 3, 10))}};
        // Inserting a map overwrites keys already present, so a caller can replace a default as
        // well as add a column.
        row.insert(more);
        add(QString::fromLatin1(table), row);
    }
    void consumed(int tranche, const char* code, double q, double prix, double fg, const QDate& date)
    {
        add("SuiviConsoHisto", {{"CodeSuivi", "S1"}, {"Tranche", tranche}, {"CodeElem", code}, {"Date", day(date)},
                                {"Quantite", q}, {"Prix", prix}, {"Fg", fg}});
    }
    // Column names are split at commas and trimmed, so callers may put blanks after the commas.
    // Rows keep the order the query gives them.
    QStringList run(bool parChantier, const QString& columns, const QString& classement = QStringLiteral("1"))
    {
        QString table;
        EXPECT_TRUE(CreeTableTemporaire(*base, parChantier ? QStringLiteral("SysStatCht") : QStringLiteral("SysStatCli"),
                                        table));
        StatisticsRequest r;
        r.parChantier = parChantier;
        // The bounds are passed in reverse: statistiques() has to put them in order, and the rows
        // dated the 1st and the 31st must both count.
        r.debut = QDate(2026, 3, 31);
        r.fin = QDate(2026, 3, 1);
        analyses::statistiques(*base, table, r);
        QStringList out;
        auto rs = base->OpenRecordset(analyses::statistiquesSelect(table, parChantier, classement), dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList row;
            for (const QString& c : columns.split(QLatin1Char(',')))
                row << rs->Fields(c.trimmed()).Value().toString();
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }
};

TEST_F(StatisticsTest, SitesMatchTheFiguresWorkedOutByHand)
{
    const QString columns = QStringLiteral("CodeSuivi, DebPrev, PrPrev, TotalHT, DebRea, PrFRea, PrMoRea, PrMatRea,"
                                           " FgFRea, FgMatRea, PrRea, MargePrev, MargeRea");
    // The sub-tranche's supplies count once; the franc estimate is divided
    // by the rate; D9 stands after the last tab.
    EXPECT_EQ(run(true, columns), (QStringList{"S1|110|140|300|75|29|89|55|4|5|173|160|127",
                                               "S2|0|0|0|0|0|0|0|0|0|0|0|0"}));
    EXPECT_EQ(run(true, QStringLiteral("CodeSuivi"), QStringLiteral("5")), (QStringList{"S2", "S1"}))
        << "ascending margins";
}

// F2 continues F1 and its cost already includes F1's, so C1 plans 250 - 10 = 240, without the 100
// of F1. Sales do add up: 1000 + 1500 - 50 = 2450. The credit note is one of the three documents
// counted.
TEST_F(StatisticsTest, CustomersCountProgressChainsOnceAndCreditNotesNegative)
{
    document("Facture", "F1", true, 80, 100, 1000, {{"CodeClient", "C1"}, {"facsuiv", "F2"}});
    document("Facture", "F2", true, 200, 250, 1500, {{"CodeClient", "C1"}, {"FacPrec", "F1"}});
    document("Facture", "A1", true, 8, 10, 50, {{"CodeClient", "C1"}, {"Avoir", true}});
    document("Facture", "A2", true, 20, 30, 100, {{"CodeClient", "C2"}, {"Avoir", true}});
    const QString columns = QStringLiteral("CodeClient, NbFac, PrPrev, PrRea, TotalHT, MargePrev, MargeRea");
    // C_ has no document and must stay at zero: read as a LIKE pattern in standard SQL, its
    // underscore would also take in C1 and C2.
    EXPECT_EQ(run(false, columns, QStringLiteral("6")),
              (QStringList{"C2|1|-30|0|-100|-70|-100", "C_|0|0|0|0|0|0", "C1|3|240|173|2450|2210|2277"}));
}

} // namespace
