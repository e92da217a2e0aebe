/*
 * Exercises the consumption analysis on a small database: a fixture plans two elements, each test
 * inserts consumption rows, and the results are compared as text. Every database check goes
 * through run(), which creates a work table, has analyseConsumption fill it, then reads back the
 * requested columns in a fixed order. The criteria choose between the plain and the history
 * analysis, and with it the work table and the sort order. One last test checks label indentation
 * without any database.
 */
#include "jobs/analyses/ConsumptionAnalysis.h"
#include "jobs/followup/ConsumptionFixture.h"

#include "core/tables/WorkstationTables.h"

#include <QStringList>

namespace {

using analyses::ConsumptionCriteria;

// Site "CH1": BETON planned 8 at 12 on "Gros oeuvre", ECHAF planned 2 at 50
// on "Mur" below it; the consumption of each test added to it.
class ConsumptionAnalysisTest : public ConsumptionTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first: the tables and plans below need its database and its two
        // tranches. run() later names these two work tables to CreeTableTemporaire.
        ConsumptionTest::SetUp();
        for (const char* t : {"SysAnaConso", "SysAnaConsoHisto"})
            schema::createTable(*base, *schema::companyDatabase().table(QString::fromLatin1(t)));
        // The plans are worth 8 x 12 = 96 and 2 x 50 = 100, the MontantPrev values expected below.
        planned(grosOeuvre, QStringLiteral("BETON"), 8, 12);
        planned(mur, QStringLiteral("ECHAF"), 2, 50);
    }
    // Inserts one consumption row as given, with no check that the tranche or the site exists;
    // some tests rely on that. At the default price of 12, a quantity of 3 amounts to 36.
    void history(int tranche, const char* code, const QDate& date, double q, double prix = 12, int info = 0,
                 const char* site = "CH1")
    {
        add("SuiviConsoHisto", {{"CodeSuivi", site}, {"Tranche", tranche}, {"CodeElem", code}, {"Date", date},
                                {"Quantite", q}, {"Prix", prix}, {"CodeInfo", info}});
    }
    // Runs the analysis; the work table's rows, one text per row.
    QStringList run(ConsumptionCriteria c, const QString& columns)
    {
        // The criteria are a copy, so this default site does not leak into the caller's object,
        // which some tests reuse for several runs.
        if (c.sites.isEmpty())
            c.sites << QStringLiteral("CH1");
        QString table;
        EXPECT_TRUE(CreeTableTemporaire(*base, c.type == u'H' ? QStringLiteral("SysAnaConsoHisto")
                                                               : QStringLiteral("SysAnaConso"),
                                        table));
        analyses::analyseConsumption(*base, table, c);
        QStringList out;
        // Rows are compared as ordered lists, so the sort is part of the expected result. History
        // rows sort by date before tranche.
        const QString order = c.type == u'H' ? QStringLiteral(" ORDER BY CodeSuivi, Date, CodeTranche, CodeElem")
                                             : QStringLiteral(" ORDER BY CodeSuivi, CodeTranche, CodeElem");
        auto rs = base->OpenRecordset(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + table + order,
                                      dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            // A null field becomes an empty text while a zero stays "0", which is how a heading
            // row differs from an element with nothing consumed.
            QStringList row;
            for (int i = 0; i < rs->Fields().Count(); ++i)
                row << rs->Fields(i).Value().toString();
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }
    // Criteria for January 2000. The type keeps its default, which run() takes as the plain
    // analysis since it is not 'H'.
    static ConsumptionCriteria global(QChar option, QChar niveau = u'N')
    {
        ConsumptionCriteria c;
        c.debut = QDate(2000, 1, 1);
        c.fin = QDate(2000, 1, 31);
        c.option = option;
        c.niveau = niveau;
        return c;
    }
};

TEST_F(ConsumptionAnalysisTest, GlobalListsConsumedElementsAndWithFacultativesThePlannedOnesToo)
{
    history(grosOeuvre, "BETON", QDate(2000, 1, 5), 3);
    history(grosOeuvre, "BETON", QDate(1999, 12, 31), 100); // before the period
    // Were the site matched as a pattern, these 50 would join the 3 of CH1 and give 53.
    history(grosOeuvre, "BETON", QDate(2000, 1, 6), 50, 12, 0, "CH1*");
    const QString columns = QStringLiteral("CodeTranche, NomTranche, CodeElem, CodeAAfficher, TypeElem, QuantiteRea,"
                                           " MontantRea, QuantitePrev, MontantPrev");
    // Option 'O' leaves out ECHAF, planned but not consumed; 'F' below adds it with zero actuals.
    // BETON shows 3 x 12 = 36 against 8 x 12 = 96.
    EXPECT_EQ(run(global(u'O'), columns),
              QStringList{"0|Consommations globales|BETON|BETON|F|3|36|8|96"});
    EXPECT_EQ(run(global(u'F'), columns),
              (QStringList{"0|Consommations globales|BETON|BETON|F|3|36|8|96",
                           "0|Consommations globales|ECHAF|ECHAF|A|0|0|2|100"}));
    // A site code is a code, not a pattern: "CH1*" is not CH1.
    ConsumptionCriteria other = global(u'O');
    other.sites << QStringLiteral("CH1*");
    EXPECT_EQ(run(other, QStringLiteral("CodeSuivi, CodeElem, QuantiteRea")), QStringList{"CH1*|BETON|50"});
}

TEST_F(ConsumptionAnalysisTest, GroupingClimbsToTheLevelAndHeadsWithTheAncestors)
{
    history(mur, "ECHAF", QDate(2000, 1, 10), 1, 50);
    history(9999, "BETON", QDate(2000, 1, 10), 4); // its tranche is gone
    const QString columns = QStringLiteral("CodeTranche, NomTranche, Niveau, CodeElem, QuantiteRea");
    const QString g = QString::number(grosOeuvre);
    const QString m = QString::number(mur);
    // At level 'N' everything falls on tranche 0, so even the 4 of the lost tranche 9999 are
    // counted.
    EXPECT_EQ(run(global(u'O', u'N'), columns),
              (QStringList{"0|Consommations globales|1|BETON|4", "0|Consommations globales|1|ECHAF|1"}));
    // At level 'T' the ECHAF of "Mur" climbs to "Gros oeuvre". BETON drops out, as its tranche
    // 9999 has no ancestor to climb to.
    EXPECT_EQ(run(global(u'O', u'T'), columns), QStringList{g + "|Gros oeuvre|1|ECHAF|1"});
    // At level 'O' "Mur" keeps its own row, headed by a "Gros oeuvre" row whose element and
    // quantity are empty.
    EXPECT_EQ(run(global(u'O', u'O'), columns),
              (QStringList{g + "|Gros oeuvre|1||", m + "|Mur|3|ECHAF|1"}));
    ConsumptionCriteria chosen = global(u'O', u'O');
    // Choosing a parent does not bring in its sub-tranches at this level; the only consumption
    // found is on "Mur", so not even a heading remains.
    chosen.tranches << grosOeuvre;
    EXPECT_TRUE(run(chosen, columns).isEmpty()) << "Mur was not chosen";
}

TEST_F(ConsumptionAnalysisTest, HistoryPeriodsCountTheirBoundsAndReadInFrench)
{
    history(grosOeuvre, "BETON", QDate(2000, 1, 3), 1);  // Monday, the start date
    history(grosOeuvre, "BETON", QDate(2000, 1, 9), 2);  // Sunday, the end date
    history(grosOeuvre, "BETON", QDate(2000, 1, 10), 4); // the next week
    history(grosOeuvre, "BETON", QDate(2000, 1, 31), 8); // the end of the month
    ConsumptionCriteria c;
    c.type = u'H';
    c.debut = QDate(2000, 1, 9); // given the wrong way round
    c.fin = QDate(2000, 1, 3);
    const QString columns = QStringLiteral("DateAAfficher, CodeElem, Quantite, Montant");
    // Quantities 1, 2, 4 and 8 make each total show which days were counted. Days and weeks stop
    // at 9 January: 1 + 2 = 3, or 36. The month widens the range to all of January: 1 + 2 + 4 + 8
    // = 15, or 180.
    const struct {
        char16_t option;
        QStringList rows;
    } cases[] = {
        {u'J', {"03 janvier 2000|BETON|1|12", "09 janvier 2000|BETON|2|24"}},
        {u'S', {"Du 03 janvier 2000 Au 09 janvier 2000|BETON|3|36"}},
        {u'M', {"Pour janvier 2000|BETON|15|180"}},
    };
    for (const auto& k : cases) {
        c.option = QChar(k.option);
        EXPECT_EQ(run(c, columns), k.rows) << char(k.option);
    }
    // The end moves to the last day of its month, here 29 February as 2000 is a leap year.
    EXPECT_EQ(analyses::historyBounds(QDate(2000, 1, 5), QDate(2000, 2, 2), u'M').fin, QDate(2000, 2, 29));
}

TEST_F(ConsumptionAnalysisTest, InformationFilterIgnoresCaseAndTheEnteredTrailingBlanksOnly)
{
    add("SuiviConsoInfo", {{"Info", "Livraison"}});
    add("SuiviConsoInfo", {{"Info", "Livraison  "}});
    // The two texts differ only by trailing blanks, so the codes are told apart by insertion
    // order: the first row has the lower one.
    const int exact = value(QStringLiteral("SELECT Min(CodeInfo) FROM SuiviConsoInfo")).toInt();
    const int blanks = value(QStringLiteral("SELECT Max(CodeInfo) FROM SuiviConsoInfo")).toInt();
    history(grosOeuvre, "BETON", QDate(2000, 1, 5), 1, 12, exact);
    history(grosOeuvre, "BETON", QDate(2000, 1, 6), 2, 12, blanks);
    history(grosOeuvre, "BETON", QDate(2000, 1, 7), 4, 12, 0);
    // Quantities 1, 2 and 4 identify the rows kept. Blanks typed at the end are dropped but stored
    // ones count, so "LIVRAISON   " finds only the first text. An empty filter keeps all three, 1
    // + 2 + 4 = 7, and a leading blank matches nothing.
    const struct {
        const char* typed;
        const char* quantity;
    } cases[] = {{"LIVRAISON   ", "1"}, {"livraison", "1"}, {"", "7"}, {" livraison", ""}};
    for (const auto& k : cases) {
        ConsumptionCriteria c = global(u'O');
        c.info = QString::fromLatin1(k.typed);
        const QStringList rows = run(c, QStringLiteral("QuantiteRea"));
        // value(0) gives an empty text when there is no row, which is what the last case expects.
        EXPECT_EQ(rows.value(0), QString::fromLatin1(k.quantity)) << k.typed;
    }
}

TEST(ConsumptionAnalysisLabelTest, IndentsByLevel)
{
    // Two blanks per level, on top of two for level 0.
    EXPECT_EQ(analyses::indentedLabel(QStringLiteral("Mur"), 1), QStringLiteral("    Mur"));
    EXPECT_EQ(analyses::indentedLabel(QStringLiteral("Mur"), 0), QStringLiteral("  Mur"));
}

} // namespace
