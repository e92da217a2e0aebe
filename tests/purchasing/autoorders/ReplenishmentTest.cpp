/*
 * Runs the stock replenishment through its real functions: each test seeds articles, has the
 * orders worked out, and checks rows, totals and codes. Most tests go through supply(), then
 * PrepareReappro, which fills the work tables named in `tables`, and read them back with planned()
 * or the recap amount. CreeCommandesReappro turns those same work tables into supplier orders, so
 * a test must prepare before it creates. One test leaves the work tables aside and calls
 * CreeCommande with a line of its own.
 */
#include "library/LibraryFixture.h"

#include "company/vat/ListeTva.h"
#include "purchasing/autoorders/OrderWriting.h"
#include "purchasing/autoorders/Reappro.h"

namespace {

using purchasing::FiltresCommande;

// Supplies with their stock and main tariff; VAT code 2 at 20 %.
class ReplenishmentTest : public LibraryTest {
protected:
    ReplenishmentTest() : LibraryTest({"ElementPrixAchat", "Fournisseur", "CmdFou", "CmdFouLigne"}) {}
    void SetUp() override
    {
        LibraryTest::SetUp();
        // Set through a call that takes no database, so TearDown has to put a plain list back, or
        // the 20 % rate would reach the tests that follow.
        setListeTva(QStringLiteral("&0 - Aucun;&1 - 5,50 %;&2 - 20,00 %;#F"));
        // The company address becomes the delivery address of a created order: VilleLivr is later
        // expected to be Nantes.
        base->Execute("UPDATE DefSte SET Adr = '3 rue des Forges', CP = '44000', Ville = 'Nantes'");
        tables = purchasing::tablesReappro("01");
    }
    void TearDown() override
    {
        setListeTva(QStringLiteral("&0 - Aucun;#F"));
        LibraryTest::TearDown();
    }
    // Stock is appro less conso. The tariff row is stored under NumPA 1 whatever `numPA` says, so
    // passing 0 gives an article whose main tariff has no row. The net price follows from the
    // other two: 10 less 20 % is 8.
    void supply(const QString& code, double appro, double conso, double seuil, double normale,
                const QString& fournisseur = "POINTP", const QString& famille = "", int numPA = 1)
    {
        // The line break in the label is there to come out as a space on the order line, "A en
        // sac".
        add("ElementArt", {{"Code", code}, {"Type", "F"}, {"NumPA", numPA}, {"Famille", famille},
                           {"libellestd", code + "\r\nen sac"}, {"Unite", "U"}, {"CodeTva", 2}});
        add("ElementStock", {{"CodeElem", code}, {"QttAppro", appro}, {"QttConso", conso}, {"SeuilSecu", seuil},
                             {"QteNormale", normale}});
        add("ElementPrixAchat", {{"CodeElem", code}, {"NumPA", 1}, {"CodeFour", fournisseur}, {"PAPublic", 10.0},
                                 {"RemiseFour", 20.0}, {"PaNet", 8.0}});
    }
    // Article and quantity of each line to order.
    QStringList planned()
    {
        // Reads the fixture's own tables, so what another workstation prepared does not show.
        // Sorting by article keeps the expected lists independent of the order of insertion.
        QStringList rows;
        auto rs = base->OpenRecordset(
            QStringLiteral("SELECT CodeFour, CodeElem, Qte FROM [%1] ORDER BY CodeElem").arg(tables.lignes),
            dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            rows << rs->Fields(0).Value().toString() + " " + rs->Fields(1).Value().toString() + " "
                        + QString::number(rs->Fields(2).Value().toDouble());
        return rows;
    }

    purchasing::OrderWorkTables tables;
};

TEST_F(ReplenishmentTest, OrdersWhatFellUnderTheThresholdBackToTheNormalLevel)
{
    supply("A-SOUS", 10, 7, 5, 20);      // stock 3: 17
    supply("B-EGAL", 10, 5, 5, 20);      // at the threshold: nothing
    supply("C-NEGATIF", 0, 2, 5, 10);    // stock -2: 12
    supply("D-SANSTARIF", 0, 0, 5, 10, "POINTP", "", 0);
    supply("E-SANSFOUR", 0, 0, 5, 10, "");
    supply("F-PLEIN", 4, 0, 5, 3);       // normal level under the stock: nothing
    // The result counts orders, one per supplier, not lines: both lines below belong to POINTP.
    EXPECT_EQ(purchasing::PrepareReappro(*base, tables, {}), 1);
    EXPECT_EQ(planned(), QStringList({"POINTP A-SOUS 17", "POINTP C-NEGATIF 12"}));
    // 17 + 12 units at the net price of 8, so 232.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT MontantHT FROM [%1]").arg(tables.recap)).toDouble(), 29 * 8);
}

TEST_F(ReplenishmentTest, FiltersOnSuppliersAndFamilies)
{
    supply("A", 0, 0, 5, 10, "POINTP", "CIMENT");
    supply("B", 0, 0, 5, 10, "POINTP", "");
    supply("C", 0, 0, 5, 10, "CEDEO", "PLOMB");
    // B has no family and drops out as soon as families are filtered, although its stock is just
    // as low.
    EXPECT_EQ(purchasing::PrepareReappro(*base, tables, {QString(), purchasing::filtreCodes({"CIMENT", "PLOMB"})}), 2);
    EXPECT_EQ(planned(), QStringList({"POINTP A 10", "CEDEO C 10"}));
    // Preparing again replaces the earlier rows: A was planned by the first run and must be gone.
    EXPECT_EQ(purchasing::PrepareReappro(*base, tables, {"[CEDEO]", QString()}), 1);
    EXPECT_EQ(planned(), QStringList({"CEDEO C 10"}));
}

TEST_F(ReplenishmentTest, EachWorkstationFillsItsOwnTables)
{
    supply("A", 0, 0, 5, 10);
    const purchasing::OrderWorkTables other = purchasing::tablesReappro("02");
    EXPECT_EQ(other.lignes, "TmpApproLigne02");
    EXPECT_EQ(purchasing::PrepareReappro(*base, tables, {}), 1);
    // No supply belongs to AUTRE, hence 0; emptying the tables of 02 must not touch the row
    // already planned for 01.
    EXPECT_EQ(purchasing::PrepareReappro(*base, other, {"[AUTRE]", QString()}), 0);
    EXPECT_EQ(planned(), QStringList({"POINTP A 10"}));
}

TEST_F(ReplenishmentTest, OneOrderPerSupplierWithTheTariffAndTotals)
{
    supply("A", 0, 0, 5, 10, "CEDEO");
    supply("B", 0, 0, 5, 5, "POINTP");
    // The highest existing code sets the numbering: after CF000009 come CF000010 and CF000011.
    add("CmdFou", {{"Code", "CF000009"}, {"CodeFou", "X"}});
    ASSERT_EQ(purchasing::PrepareReappro(*base, tables, {}), 2);
    // Codes follow the supplier order, so CF000010 is the CEDEO order that the queries below read.
    const QStringList codes = purchasing::CreeCommandesReappro(*base, tables);
    EXPECT_EQ(codes, QStringList({"CF000010", "CF000011"}));
    EXPECT_EQ(purchasing::MessageCommandesGenerees(2, 2, codes.first(), codes.last()),
              "i#2 / 2 commandes générées.@@Première commande : CF000010@Dernière commande : CF000011");
    const QString line = "SELECT %1 FROM CmdFouLigne WHERE Code = 'CF000010'";
    EXPECT_EQ(value(line.arg("TypeLig")).toString(), "F");
    EXPECT_EQ(value(line.arg("Libelle")).toString(), "A en sac");
    EXPECT_DOUBLE_EQ(value(line.arg("Qte")).toDouble(), 10);
    // PA keeps the price before discount; the 20 % stands apart in Remise and the result in PaNet.
    EXPECT_DOUBLE_EQ(value(line.arg("PA")).toDouble(), 10);
    EXPECT_DOUBLE_EQ(value(line.arg("Remise")).toDouble(), 20);
    EXPECT_DOUBLE_EQ(value(line.arg("PaNet")).toDouble(), 8);
    EXPECT_EQ(value(line.arg("NumLig")).toInt(), 1);
    EXPECT_EQ(value(line.arg("ID")).toInt(), 1);
    const QString order = "SELECT %1 FROM CmdFou WHERE Code = 'CF000010'";
    EXPECT_EQ(value(order.arg("CodeFou")).toString(), "CEDEO");
    EXPECT_EQ(value(order.arg("VilleLivr")).toString(), "Nantes");
    // 10 units at 8 make 80; VAT code 2 adds 20 %, 16, for 96 in all.
    EXPECT_DOUBLE_EQ(value(order.arg("TotalHT")).toDouble(), 80);
    EXPECT_DOUBLE_EQ(value(order.arg("TotalTVA")).toDouble(), 16);
    EXPECT_DOUBLE_EQ(value(order.arg("TotalTTC")).toDouble(), 96);
    EXPECT_DOUBLE_EQ(value(order.arg("NetAPayer")).toDouble(), 96);
    EXPECT_EQ(value("SELECT COUNT(*) FROM CmdFou WHERE CodeFou = 'POINTP'").toInt(), 1);
}

TEST_F(ReplenishmentTest, WithoutANextCodeTheOrderTakesAFreeAutoCodeOfEightCharacters)
{
    // CDEZ has no number to count up from and AUTO0001 is taken, so the first free code is
    // AUTO0002.
    add("CmdFou", {{"Code", "CDEZ"}, {"CodeFou", "X"}});
    add("CmdFou", {{"Code", "AUTO0001"}, {"CodeFou", "X"}});
    // The same counter goes to both calls, and the two orders must still get different codes.
    int compteur = 0;
    purchasing::LigneACommander l;
    l.qte = 1;
    l.paNet = 5;
    const QString first = purchasing::CreeCommande(*base, "POINTP", {l}, compteur);
    const QString second = purchasing::CreeCommande(*base, "POINTP", {l}, compteur);
    EXPECT_EQ(first, "AUTO0002");
    EXPECT_EQ(second, "AUTO0003");
    EXPECT_EQ(value("SELECT COUNT(*) FROM CmdFouLigne WHERE Code = 'AUTO0003'").toInt(), 1);
}

TEST_F(ReplenishmentTest, TheListShowsTheTotalOfTheOrder)
{
    supply("A", 0, 0, 5, 1.125); // 1.13 ordered at 8: 9.04, where 1.125 × 8 gives 9.00
    ASSERT_EQ(purchasing::PrepareReappro(*base, tables, {}), 1);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT MontantHT FROM [%1]").arg(tables.recap)).toDouble(), 9.04);
    const QStringList codes = purchasing::CreeCommandesReappro(*base, tables);
    ASSERT_EQ(codes.size(), 1);
    // The order must round the quantity before multiplying, as the recap does, or the list and the
    // order would show different totals.
    EXPECT_DOUBLE_EQ(value("SELECT TotalHT FROM CmdFou WHERE Code = '" + codes.at(0) + "'").toDouble(), 9.04);
}

} // namespace
