#include "jobs/analyses/ProfitabilityAnalysis.h"

#include "core/tables/WorkstationTables.h"
#include "library/LibraryFixture.h"

#include <QHash>
#include <QStringList>

namespace {

using analyses::ProfitabilityCriteria;

// Site "CH1" from estimate D1: "Gros oeuvre" (level 1) holding "Mur"
// (level 2), the subcontracted "Toiture" from estimate D2 and "Vide",
// which plans nothing; its consumption and labour on these tranches and on
// none. Site "CH1*" consumes too: a code that reads like a pattern.
class ProfitabilityAnalysisTest : public LibraryTest {
protected:
    ProfitabilityAnalysisTest()
        : LibraryTest({"Suivi", "SuiviTranche", "SuiviConsoHisto", "SuiviMo", "SuiviMOHisto", "Facture",
                       "FactureLigne", "SysAnaRenta"})
    {
    }
    void SetUp() override
    {
        LibraryTest::SetUp();
        add("Suivi", {{"Code", "CH1"}, {"TypeSupport", "D"}});
        add("Suivi", {{"Code", "CH1*"}, {"TypeSupport", "D"}});
        article("BETON", "F", 10, 12, 15);
        article("ECHAF", "A", 5, 5, 8);
        grosOeuvre = tranche("Gros oeuvre", 1, 0, "D1", 10, 1,
                             {{"PrevDebFour", 100}, {"PrevPrFour", 120}, {"PrevPvFour", 150}, {"PrevDebMO", 200},
                              {"PrevPrMO", 240}, {"PrevPvMO", 300}, {"PrevTpsMO", 10}});
        mur = tranche("Mur", 2, grosOeuvre, "D1", 11, 2, {{"PrevDebFour", 40}, {"PrevPrFour", 48}});
        toiture = tranche("Toiture", 1, 0, "D2", 20, 3, {{"PrevDebFourSsTrait", 500}, {"PrevPrFourSsTrait", 550}},
                          true);
        vide = tranche("Vide", 1, 0, "D1", 30, 4, {});
        consumed("CH1", mur, "BETON", 2, 10, 20);      // 20.00 direct, 24.00 cost
        consumed("CH1", toiture, "BETON", 1, 100, 10); // 100.00 and 110.00, subcontracted
        consumed("CH1", 0, "ECHAF", 3, 5, 0);          // equipment on no tranche
        consumed("CH1*", 0, "BETON", 100, 10, 0);
        // The labour engine keeps on tranche 0 what no tranche takes: 8 hours
        // of the day, 3 of them split to "Gros oeuvre".
        worked(0, {{"[HN]", 5, 20}});
        worked(grosOeuvre, {{"[HN]", 3, 20}, {"PANIER", 1, 9}});
    }

    int tranche(const QString& nom, int niveau, int pere, const char* support, int numBuf, int ordre,
                const QVariantMap& prev, bool ssTraitee = false)
    {
        QVariantMap row = prev;
        row.insert({{"CodeSuivi", "CH1"}, {"Nom", nom}, {"Niveau", niveau}, {"TranchePere", pere},
                    {"CodeSupport", support}, {"IdNumBuf", numBuf}, {"Ordre", ordre}, {"SsTraitee", ssTraitee}});
        add("SuiviTranche", row);
        return value(QStringLiteral("SELECT Code FROM SuiviTranche WHERE Nom = '%1'").arg(nom)).toInt();
    }
    void consumed(const char* site, int tranche, const char* code, double q, double prix, double fg)
    {
        add("SuiviConsoHisto", {{"CodeSuivi", site}, {"Tranche", tranche}, {"CodeElem", code},
                                {"Date", QDate(2026, 3, 2)}, {"Quantite", q}, {"Prix", prix}, {"Fg", fg}});
    }
    struct Hours {
        const char* rub;
        double quantite;
        double valeur;
    };
    void worked(int tranche, std::initializer_list<Hours> hours)
    {
        add("SuiviMo", {{"CodeSuivi", "CH1"}, {"CodeSalarie", 1}, {"Date", QDate(2026, 3, 2)}, {"Tranche", tranche}});
        const QVariant histo = value(QStringLiteral("SELECT Max(CodeHisto) FROM SuiviMo"));
        for (const Hours& h : hours)
            add("SuiviMOHisto", {{"CodeHisto", histo}, {"CodeRub", h.rub}, {"Quantite", h.quantite},
                                 {"Valeur", h.valeur}});
    }

    // The rows of CH1, in print order, as "tranche name|Ordre|columns...".
    QStringList run(ProfitabilityCriteria c, const QString& columns, const QString& site = QStringLiteral("CH1"))
    {
        EXPECT_TRUE(CreeTableTemporaire(*base, QStringLiteral("SysAnaRenta"), table));
        analyses::analyseRentabilite(*base, table, c);
        QStringList out;
        auto rs = base->OpenRecordset(QStringLiteral("SELECT NomTranche, Ordre, ") + columns + QStringLiteral(" FROM ")
                                          + table + QStringLiteral(" WHERE CodeSuivi = '") + site
                                          + QStringLiteral("' ORDER BY IIf(Ordre Is Null, 0, Ordre)"),
                                      dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList row;
            for (int i = 0; i < rs->Fields().Count(); ++i)
                row << rs->Fields(i).Value().toString();
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }
    static ProfitabilityCriteria criteria(QChar type, QChar avancement = u'C', double pourcentage = 0)
    {
        ProfitabilityCriteria c;
        c.type = type;
        c.avancement = avancement;
        c.percentage = pourcentage;
        return c;
    }

    QString table;
    int grosOeuvre = 0;
    int mur = 0;
    int toiture = 0;
    int vide = 0;
};

const QString kTotals = QStringLiteral("TotPrevDeb, TotPrevPr, TotRealDeb, TotRealPr, TotRealTpsMO, TotRealTps");

TEST_F(ProfitabilityAnalysisTest, TrancheRunWritesEachTrancheTheGlobalConsumptionAndTheRecap)
{
    const QString columns = QStringLiteral("AvtTranche, PrevDebFour, PrevDebFourSsTrait, PrevTpsMO, RealDebFour,"
                                           " RealPrFour, RealPrFourSsTrait, RealDebMat, RealTpsMat, RealPrMO,"
                                           " RealTpsMO, ")
                            + kTotals;
    // "Mur" is below the tranche level: its supplies climb to "Gros oeuvre".
    // "Vide" plans nothing and consumed nothing but keeps its row. The
    // labour split counts once: 5 hours on no tranche, 3 on the tranche.
    EXPECT_EQ(run(criteria(u'T'), columns),
              (QStringList{"Consommations globales||0|0|0|0|0|0|0|15|3|100|5|0|0|115|115|5|8",
                           "Gros oeuvre|1|100|100|0|10|20|24|0|0|0|69|3|300|360|89|93|3|3",
                           "Toiture|2|100|0|500|0|0|0|110|0|0|0|0|500|550|100|110|0|0",
                           "Vide|3|100|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0",
                           "Récapitulatif|4|0|100|500|10|20|24|110|15|3|169|8|800|910|304|318|8|11"}));
    // The pattern-like site keeps its own consumption.
    EXPECT_EQ(run(criteria(u'T'), QStringLiteral("TotRealDeb"), QStringLiteral("CH1*")),
              (QStringList{"Consommations globales||1000", "Récapitulatif|5|1000"}));
}

TEST_F(ProfitabilityAnalysisTest, GlobalRunWritesOnlyTheRecapsAndDeeperTypesReachLowerLevels)
{
    EXPECT_EQ(run(criteria(u'G'), kTotals), QStringList{"Récapitulatif|1|800|910|304|318|8|11"});
    EXPECT_EQ(run(criteria(u'G'), kTotals, QStringLiteral("CH1*")), QStringList{"Récapitulatif|2|0|0|1000|1000|0|0"});
    // Sub-tranches get their own rows; the recap still counts levels 0 and 1
    // only, so "Mur" is not counted twice.
    const QStringList rows = run(criteria(u'S'), QStringLiteral("PrevDebFour, RealDebFour"));
    EXPECT_EQ(rows.size(), 6);
    EXPECT_TRUE(rows.contains(QStringLiteral("Mur|2|40|20")));
    EXPECT_TRUE(rows.contains(QStringLiteral("Gros oeuvre|1|100|20")));
    EXPECT_EQ(rows.last(), QStringLiteral("Récapitulatif|5|100|20"));
}

// Each site's rows are written as it is done: a chosen code with no site
// between two sites neither repeats the rows before it nor breaks the
// numbering, and the count is of the rows written.
TEST_F(ProfitabilityAnalysisTest, ASiteCodeWithNoSiteAmongTheChosenOnesWritesNothing)
{
    ProfitabilityCriteria c = criteria(u'G');
    c.sites << QStringLiteral("CH1") << QStringLiteral("CH9") << QStringLiteral("CH1*");
    ASSERT_TRUE(CreeTableTemporaire(*base, QStringLiteral("SysAnaRenta"), table));
    EXPECT_EQ(analyses::analyseRentabilite(*base, table, c), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT Count(*) FROM ") + table).toInt(), 2);
    EXPECT_EQ(run(c, kTotals), QStringList{"Récapitulatif|1|800|910|304|318|8|11"});
    EXPECT_EQ(run(c, kTotals, QStringLiteral("CH1*")), QStringList{"Récapitulatif|2|0|0|1000|1000|0|0"});
}

TEST_F(ProfitabilityAnalysisTest, ProgressFactorComesFromTheLastInvoiceOfTheChain)
{
    add("Facture", {{"Code", "F1"}, {"DevOrig", "D1"}, {"facsuiv", "F2"}});
    add("Facture", {{"Code", "F2"}, {"DevOrig", "D1"}, {"FacPrec", "F1"}});
    add("FactureLigne", {{"Code", "F1"}, {"NumLig", 1}, {"NumBuf", 10}, {"Avt", 30}});
    add("FactureLigne", {{"Code", "F2"}, {"NumLig", 1}, {"NumBuf", 10}, {"Avt", 60}});
    const QString columns = QStringLiteral("AvtTranche, PrevDebFour, PrevDebFourSsTrait, RealDebFourSsTrait");
    const struct {
        char16_t avancement;
        double pourcentage;
        QStringList rows;
    } cases[] = {
        // "Toiture" comes from D2, never invoiced: none of its plan, all of
        // its actuals. "Vide" has no invoice line.
        {u'F', 0, {"Consommations globales||0|0|0|0", "Gros oeuvre|1|60|60|0|0", "Toiture|2|0|0|0|100",
                    "Vide|3|0|0|0|0", "Récapitulatif|4|0|60|0|100"}},
        {u'S', 50, {"Consommations globales||0|0|0|0", "Gros oeuvre|1|50|50|0|0", "Toiture|2|50|0|250|100",
                     "Vide|3|50|0|0|0", "Récapitulatif|4|0|50|250|100"}},
    };
    for (const auto& k : cases)
        EXPECT_EQ(run(criteria(u'T', QChar(k.avancement), k.pourcentage), columns), k.rows) << char(k.avancement);
}

// A site built from a progress invoice is invoiced as far as the last
// invoice of its chain, as a site built from an estimate is.
TEST_F(ProfitabilityAnalysisTest, AnInvoiceSiteTakesTheProgressOfTheLastInvoiceOfItsChain)
{
    base->Execute("UPDATE Suivi SET TypeSupport = 'F' WHERE Code = 'CH1'");
    add("Facture", {{"Code", "D1"}, {"facsuiv", "F2"}});
    add("Facture", {{"Code", "F2"}, {"FacPrec", "D1"}});
    add("FactureLigne", {{"Code", "D1"}, {"NumLig", 1}, {"NumBuf", 10}, {"Avt", 30}});
    add("FactureLigne", {{"Code", "F2"}, {"NumLig", 1}, {"NumBuf", 10}, {"Avt", 60}});
    const QStringList rows = run(criteria(u'T', u'F'), QStringLiteral("AvtTranche, PrevDebFour"));
    EXPECT_TRUE(rows.contains(QStringLiteral("Gros oeuvre|1|60|60"))) << rows.join(' ').toStdString();
    EXPECT_EQ(rows.last(), QStringLiteral("Récapitulatif|4|0|60"));
}

TEST_F(ProfitabilityAnalysisTest, ChosenTranchesSetTheirPlansAgainstTheirOwnActuals)
{
    ProfitabilityCriteria c = criteria(u'T');
    c.sites << QStringLiteral("CH1");
    c.tranches << toiture;
    EXPECT_EQ(run(c, QStringLiteral("PrevDebFourSsTrait, ") + kTotals),
              (QStringList{"Toiture|1|500|500|550|100|110|0|0", "Récapitulatif|2|500|500|550|100|110|0|0"}));
    c.type = u'G';
    EXPECT_EQ(run(c, kTotals), QStringList{"Récapitulatif|1|500|550|100|110|0|0"});
}

// "Gros oeuvre" plans what "Mur" plans as well: chosen together, the recap
// counts it once, and so do the actuals of "Mur".
TEST_F(ProfitabilityAnalysisTest, ATrancheChosenWithItsSubTrancheCountsOnce)
{
    ProfitabilityCriteria c = criteria(u'S');
    c.sites << QStringLiteral("CH1");
    c.tranches << grosOeuvre << mur;
    EXPECT_EQ(run(c, QStringLiteral("PrevDebFour, TotPrevDeb, RealDebFour")),
              (QStringList{"Gros oeuvre|1|100|300|20", "Mur|2|40|40|20", "Récapitulatif|3|100|300|20"}));
    c.type = u'G';
    EXPECT_EQ(run(c, QStringLiteral("PrevDebFour, TotPrevDeb, RealDebFour")),
              QStringList{"Récapitulatif|1|100|300|20"});
}

TEST_F(ProfitabilityAnalysisTest, MarginsAndGapsOfARow)
{
    const QHash<QString, double> row{{"PrevDebFour", 100},   {"PrevPrFour", 120},    {"RealPrFour", 90},
                                     {"RealDebFour", 80},    {"TotPrevDebFour", 30}, {"TotPrevPrFour", 100},
                                     {"TotRealPrFour", 110}, {"TotPrevPr", 400},     {"TotRealPr", 300},
                                     {"TotPrevDeb", 350},    {"TotRealDeb", 250}};
    const auto field = [&](const QString& name) { return row.value(name); };
    const struct {
        int numero;
        double expected;
    } cases[] = {
        {1, 20},         {2, 0},      {48, 70},   {59, 233.3333}, {60, 0}, // a zero divisor gives 0
        {7, 50},         {8, 10},     {12, 50},   {13, 30},       {14, 25},
        {16, 0},         {53, -10},   {54, -10},  {25, 100},      {26, 25},
    };
    for (const auto& k : cases)
        EXPECT_DOUBLE_EQ(analyses::valeurRentabilite(field, k.numero).toDouble(), k.expected) << k.numero;
    EXPECT_FALSE(analyses::valeurRentabilite(field, 99).isValid());
}

} // namespace
