/*
 * Checks how estimate lines become supplier orders. PrepareCommandesAuto() gathers the lines into
 * work tables and returns how many suppliers have something to order; CreeCommandesAuto() turns
 * those tables into CmdFou and CmdFouLigne rows and returns the new codes. Tests write estimates
 * with estimate() and line(), then read the planned lines, the recap amounts or the orders
 * themselves. The order of the line() calls matters, because a section or work line governs the
 * lines that follow it.
 */
#include "library/LibraryFixture.h"

#include "company/vat/ListeTva.h"
#include "purchasing/autoorders/CommandesAuto.h"

namespace {

// Estimates whose lines name their supplier; VAT code 2 at 20 %.
class AutomaticOrdersTest : public LibraryTest {
protected:
    AutomaticOrdersTest()
        : LibraryTest({"ElementPrixAchat", "Fournisseur", "CmdFou", "CmdFouLigne", "Devis", "DevisLigne"})
    {
    }
    void SetUp() override
    {
        LibraryTest::SetUp();
        setListeTva(QStringLiteral("&0 - Aucun;&1 - 5,50 %;&2 - 20,00 %;#F"));
        tables = purchasing::tablesCommandesAuto("01");
        // CIMENT has a family and TUBE none, a difference the family filter test depends on. Both
        // carry VAT code 2.
        add("ElementArt", {{"Code", "CIMENT"}, {"Type", "F"}, {"Famille", "MACON"}, {"libellestd", "Ciment gris"},
                           {"Unite", "SAC"}, {"CodeTva", 2}});
        add("ElementArt", {{"Code", "TUBE"}, {"Type", "F"}, {"libellestd", "Tube"}, {"Unite", "M"}, {"CodeTva", 2}});
    }
    void TearDown() override
    {
        // The VAT list is set outside the fixture, so a list with code 0 alone is put back here.
        setListeTva(QStringLiteral("&0 - Aucun;#F"));
        LibraryTest::TearDown();
    }
    void estimate(const QString& code)
    {
        add("Devis", {{"Code", code}, {"Date", QDate(2026, 3, 1)}});
        // Line numbers restart with each estimate. The lines of one estimate must therefore be
        // added before the next is created, or their numbers would start again from 1.
        numero = 0;
    }
    // A line of the last estimate.
    void line(const QString& devis, const QString& type, double qte, const QVariantMap& more = {})
    {
        QVariantMap row{{"Code", devis}, {"NumLig", ++numero}, {"Type", type}, {"Qte", qte}};
        // Values in `more` replace those set above when the key is the same.
        row.insert(more);
        add("DevisLigne", row);
    }
    QStringList planned()
    {
        QStringList rows;
        // Sorting by supplier, article and cost fixes the order the tests compare. A line without
        // an article prints an empty code, which leaves two spaces, as in "CEDEO  4 @1".
        auto rs = base->OpenRecordset(
            QStringLiteral("SELECT CodeFour, CodeElem, Qte, PA FROM [%1] ORDER BY CodeFour, CodeElem, PA")
                .arg(tables.lignes),
            dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            rows << QStringLiteral("%1 %2 %3 @%4")
                        .arg(rs->Fields(0).Value().toString(), rs->Fields(1).Value().toString())
                        .arg(rs->Fields(2).Value().toDouble())
                        .arg(rs->Fields(3).Value().toDouble());
        return rows;
    }

    purchasing::OrderWorkTables tables;
    int numero = 0;
};

TEST_F(AutomaticOrdersTest, QuantitiesAreMultipliedThroughSectionsAndWorks)
{
    estimate("D1");
    line("D1", "T", 1, {{"NivTr", 1}});
    // The work's quantity multiplies the lines inside it: 1 section × 3 works × 2 bags gives 6
    // CIMENT. NivOuv 0 leaves the work, so TUBE is multiplied by the section alone: 1 × 4 = 4.
    line("D1", "O", 3, {{"NivTr", 1}});
    line("D1", "F", 2, {{"NivOuv", 1}, {"CodeElem", "CIMENT"}, {"FourSsTrait", "POINTP"}, {"Deb", 5.0}});
    // Out of the work again: the section alone.
    line("D1", "F", 4, {{"NivOuv", 0}, {"CodeElem", "TUBE"}, {"FourSsTrait", "POINTP"}, {"Deb", 2.0}});
    line("D1", "F", 9, {{"CodeElem", "TUBE"}, {"Deb", 2.0}}); // no supplier
    EXPECT_EQ(purchasing::PrepareCommandesAuto(*base, tables, {"D1"}, {}), 1);
    EXPECT_EQ(planned(), QStringList({"POINTP CIMENT 6 @5", "POINTP TUBE 4 @2"}));
    // 6 × 5 + 4 × 2 = 38; the 9 TUBE without a supplier count for nothing.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT MontantHT FROM [%1]").arg(tables.recap)).toDouble(), 38);
}

TEST_F(AutomaticOrdersTest, TheSameArticleAndCostAddUpAcrossDocuments)
{
    for (const QString& d : {QStringLiteral("D1"), QStringLiteral("D2")}) {
        estimate(d);
        line(d, "F", 2, {{"CodeElem", "CIMENT"}, {"FourSsTrait", "POINTP"}, {"Deb", 5.0}});
    }
    // The same article at another cost stays a line of its own, while the two lines at 5 merge
    // into 2 + 2 = 4. Both lines go to one supplier, hence the result 1.
    line("D2", "F", 1, {{"CodeElem", "CIMENT"}, {"FourSsTrait", "POINTP"}, {"Deb", 6.0}});
    EXPECT_EQ(purchasing::PrepareCommandesAuto(*base, tables, {"D1", "D2"}, {}), 1);
    EXPECT_EQ(planned(), QStringList({"POINTP CIMENT 4 @5", "POINTP CIMENT 1 @6"}));
}

TEST_F(AutomaticOrdersTest, VariantsSubcontractingAndFiltersLeaveLinesOut)
{
    estimate("D1");
    // A variant section takes its lines out of the order. The quantities 1, 2, 3 and 4 differ so
    // that the expected rows show which line survived.
    line("D1", "T", 1, {{"NivTr", 1}, {"Variante", true}});
    line("D1", "F", 1, {{"CodeElem", "CIMENT"}, {"FourSsTrait", "POINTP"}, {"Deb", 5.0}});
    // This section has a subcontractor. Its CIMENT line is planned with the default options and
    // left out once sousTraitance is false.
    line("D1", "T", 1, {{"NivTr", 1}, {"FourSsTrait", "SOUSTR"}});
    line("D1", "F", 2, {{"CodeElem", "CIMENT"}, {"FourSsTrait", "POINTP"}, {"Deb", 5.0}});
    // A plain section at the same level ends the subcontracted one, so the lines after it are
    // ordered under both settings.
    line("D1", "T", 1, {{"NivTr", 1}});
    line("D1", "F", 3, {{"CodeElem", "TUBE"}, {"FourSsTrait", "CEDEO"}, {"Deb", 2.0}});
    line("D1", " ", 4, {{"Libelle", "Joint\r\nspécial"}, {"FourSsTrait", "CEDEO"}, {"Deb", 1.0}});
    purchasing::OptionsCommandesAuto o;
    EXPECT_EQ(purchasing::PrepareCommandesAuto(*base, tables, {"D1"}, o), 2);
    EXPECT_EQ(planned(), QStringList({"CEDEO  4 @1", "CEDEO TUBE 3 @2", "POINTP CIMENT 2 @5"}));
    o.sousTraitance = false;
    // Preparing again on the same tables replaces the earlier plan; quantities would otherwise add
    // up from one call to the next.
    purchasing::PrepareCommandesAuto(*base, tables, {"D1"}, o);
    EXPECT_EQ(planned(), QStringList({"CEDEO  4 @1", "CEDEO TUBE 3 @2"}));
    o.sousTraitance = true;
    o.filtres.familles = "[MACON]";   // TUBE has no family; the free line has no article
    purchasing::PrepareCommandesAuto(*base, tables, {"D1"}, o);
    EXPECT_EQ(planned(), QStringList({"CEDEO  4 @1", "POINTP CIMENT 2 @5"}));
    // Assigning both filters also clears the family filter, so TUBE comes back. "[CEDEO]" keeps
    // that supplier's lines.
    o.filtres = {"[CEDEO]", QString()};
    purchasing::PrepareCommandesAuto(*base, tables, {"D1"}, o);
    EXPECT_EQ(planned(), QStringList({"CEDEO  4 @1", "CEDEO TUBE 3 @2"}));
}

TEST_F(AutomaticOrdersTest, OrdersTakeTheTariffWhoseNetIsTheCost)
{
    // 6.25 less 20 % is 5, the cost on the estimate, so the order takes this public price and
    // discount.
    add("ElementPrixAchat", {{"CodeElem", "CIMENT"}, {"NumPA", 1}, {"CodeFour", "POINTP"}, {"PAPublic", 6.25},
                             {"RemiseFour", 20.0}, {"PaNet", 5.0}});
    // 3 less 10 % is 2.7, not the estimate's cost of 2. The tariff is passed over, and the order
    // line gets 2 as its price with no discount.
    add("ElementPrixAchat", {{"CodeElem", "TUBE"}, {"NumPA", 1}, {"CodeFour", "POINTP"}, {"PAPublic", 3.0},
                             {"RemiseFour", 10.0}, {"PaNet", 2.7}});
    estimate("D1");
    line("D1", "F", 2, {{"CodeElem", "CIMENT"}, {"FourSsTrait", "POINTP"}, {"Deb", 5.0}});
    line("D1", "F", 1, {{"CodeElem", "TUBE"}, {"FourSsTrait", "POINTP"}, {"Deb", 2.0}});
    line("D1", " ", 1, {{"Libelle", "Port"}, {"FourSsTrait", "CEDEO"}, {"Deb", 15.0}});
    ASSERT_EQ(purchasing::PrepareCommandesAuto(*base, tables, {"D1"}, {}), 2);
    const QStringList codes = purchasing::CreeCommandesAuto(*base, tables);
    ASSERT_EQ(codes.size(), 2);
    // The first code is CEDEO's and the second POINTP's. The free line has no article, so it is
    // recognised by type "N" and keeps its own label.
    const QString cedeo = "SELECT %1 FROM CmdFouLigne WHERE Code = '" + codes.at(0) + "'";
    EXPECT_EQ(value(cedeo.arg("TypeLig")).toString(), "N");
    EXPECT_EQ(value(cedeo.arg("Libelle")).toString(), "Port");
    const QString sql = "SELECT %1 FROM CmdFouLigne WHERE Code = '" + codes.at(1) + "' AND CodeElem = '%2'";
    EXPECT_DOUBLE_EQ(value(sql.arg("PA", "CIMENT")).toDouble(), 6.25);
    EXPECT_DOUBLE_EQ(value(sql.arg("Remise", "CIMENT")).toDouble(), 20);
    EXPECT_DOUBLE_EQ(value(sql.arg("PaNet", "CIMENT")).toDouble(), 5);
    EXPECT_EQ(value(sql.arg("Libelle", "CIMENT")).toString(), "Ciment gris");
    EXPECT_DOUBLE_EQ(value(sql.arg("PA", "TUBE")).toDouble(), 2);
    EXPECT_DOUBLE_EQ(value(sql.arg("Remise", "TUBE")).toDouble(), 0);
    // 2 × 5 + 1 × 2 = 12 before tax, and 12 × 1.20 = 14.40 with VAT code 2 at 20 %.
    EXPECT_DOUBLE_EQ(value("SELECT TotalHT FROM CmdFou WHERE Code = '" + codes.at(1) + "'").toDouble(), 12);
    EXPECT_DOUBLE_EQ(value("SELECT TotalTTC FROM CmdFou WHERE Code = '" + codes.at(1) + "'").toDouble(), 14.4);
}

// Tariffs hold their prices in the company's currency (imports and the
// company's move to the euro convert them on the way in), so only the
// document's cost is brought into that currency before the two are compared:
// converting the tariff as well would miss every tariff of a company whose
// documents are in the other currency.
TEST_F(AutomaticOrdersTest, ACostInTheOtherCurrencyIsComparedInTheCompanysOne)
{
    base->Execute(QStringLiteral("UPDATE DefSte SET DossierEuro = True"));
    // The update goes straight to the table, so the parameters are loaded again before the code
    // under test uses them.
    ChargeParametresSociete();
    ASSERT_DOUBLE_EQ(companyParameters().TauxEuro, 6.55957);
    add("ElementPrixAchat", {{"CodeElem", "CIMENT"}, {"NumPA", 1}, {"CodeFour", "POINTP"}, {"PAPublic", 6.25},
                             {"RemiseFour", 20.0}, {"PaNet", 5.0}});
    estimate("D1"); // in francs: 32.80 F is 5.00 EUR
    // 32.8 / 6.55957 is 5.0003, planned as 5, which equals the tariff's PaNet. Left in francs, the
    // cost would match no tariff.
    line("D1", "F", 2, {{"CodeElem", "CIMENT"}, {"FourSsTrait", "POINTP"}, {"Deb", 32.8}});
    ASSERT_EQ(purchasing::PrepareCommandesAuto(*base, tables, {"D1"}, {}), 1);
    EXPECT_EQ(planned(), QStringList({"POINTP CIMENT 2 @5"}));
    const QStringList codes = purchasing::CreeCommandesAuto(*base, tables);
    ASSERT_EQ(codes.size(), 1);
    const QString sql = "SELECT %1 FROM CmdFouLigne WHERE Code = '" + codes.at(0) + "'";
    EXPECT_DOUBLE_EQ(value(sql.arg("PA")).toDouble(), 6.25);
    EXPECT_DOUBLE_EQ(value(sql.arg("Remise")).toDouble(), 20);
    EXPECT_DOUBLE_EQ(value(sql.arg("PaNet")).toDouble(), 5);
    // The order is kept in the company's currency although its estimate was in francs: 2 × 5 = 10.
    EXPECT_TRUE(value("SELECT CalculEuro FROM CmdFou WHERE Code = '" + codes.at(0) + "'").toBool());
    EXPECT_DOUBLE_EQ(value("SELECT TotalHT FROM CmdFou WHERE Code = '" + codes.at(0) + "'").toDouble(), 10);
}

// The list shows what each order will total: the order rounds each line's
// quantity, merged across documents, before its amount is rounded.
TEST_F(AutomaticOrdersTest, TheListShowsTheTotalOfTheOrder)
{
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> lignes; // quantity, cost of CIMENT lines, one estimate each
        double totalHT;
    };
    // In the first case 1.004 + 1.004 = 2.008 rounds to 2.01, and 2.01 × 3.33 = 6.6933 gives 6.69.
    // In the second, 0.125 rounds up to 0.13, and 1.3013 gives 1.30. The third has two costs, so
    // its lines don't merge: each quantity is rounded by itself and the amounts are added.
    const std::vector<Case> cases{
        // 3.34 + 3.34 line by line; 2.01 × 3.33 ordered
        {"merged quantities", {{1.004, 3.33}, {1.004, 3.33}}, 6.69},
        // 1.25125 before the quantity is rounded; 0.13 × 10.01 ordered
        {"rounded quantity", {{0.125, 10.01}}, 1.30},
        // 3.34 + 1.25 line by line; 1.00 × 3.33 + 0.13 × 10.01 ordered
        {"two costs, two lines", {{1.004, 3.33}, {0.125, 10.01}}, 3.33 + 1.30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The estimates are cleared because the codes D1 and D2 are used again in the next case.
        // Orders of earlier cases stay, so the total is read by the code just returned.
        base->Execute("DELETE FROM DevisLigne");
        base->Execute("DELETE FROM Devis");
        QStringList devis;
        for (const auto& [qte, cout] : c.lignes) {
            devis << "D" + QString::number(devis.size() + 1);
            estimate(devis.back());
            line(devis.back(), "F", qte, {{"CodeElem", "CIMENT"}, {"FourSsTrait", "POINTP"}, {"Deb", cout}});
        }
        ASSERT_EQ(purchasing::PrepareCommandesAuto(*base, tables, devis, {}), 1);
        // The amount shown in the list and the total of the order created below are held to the
        // same figure, so the two calculations can't drift apart unnoticed.
        EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT MontantHT FROM [%1]").arg(tables.recap)).toDouble(),
                         c.totalHT);
        const QStringList codes = purchasing::CreeCommandesAuto(*base, tables);
        ASSERT_EQ(codes.size(), 1);
        EXPECT_DOUBLE_EQ(value("SELECT TotalHT FROM CmdFou WHERE Code = '" + codes.at(0) + "'").toDouble(),
                         c.totalHT);
    }
}

} // namespace
