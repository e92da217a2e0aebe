/*
 * Checks three wholesalers whose discount or price is chosen among several candidates. Malrieu's
 * files are split by "|" and may come with a file of customer conditions, which the test switches
 * on and then off to see the discount change source. Barbot and LeGoff use fixed columns and share
 * one test and one folder, each import picking up its own file. The expected costs differ for each
 * possible source, so a wrong choice shows in the figure.
 */
#include "TariffFixture.h"
#include "TariffLine.h"

using namespace wholesalers;

namespace {

class FormatsLateTest : public TariffTest {};

TEST_F(FormatsLateTest, MalrieuReferenceConditionWinsOverTheFamilyOne)
{
    EcritParametreDossier(QStringLiteral("Grossistes"), QStringLiteral("Condit Malrieu"), QStringLiteral("Oui"));
    EcritParametreDossier(QStringLiteral("Grossistes"), QStringLiteral("Client Malrieu"), QStringLiteral("C1"));
    // A condition gives the customer first, then either a family and sub-family or a reference,
    // then the percentage. M1 fits both conditions of C1, 30 by family and 40 by reference; M2
    // fits the family one and a condition of C2, which must not count.
    file(QStringLiteral("Condit.dat"), {QStringLiteral("C1|ELEC|CAB|||30|01/01/2026"),
                                        QStringLiteral("C1||||M1|40|01/01/2026"),
                                        QStringLiteral("C2||||M2|50|01/01/2026")});
    // The three complete lines have a price of 100 and a discount of 10, so the cost tells which
    // discount was used: 60 for the reference, 70 for the family, 90 for the line's own.
    file(QStringLiteral("Tarif.dat"), {QStringLiteral("M1|Câble|rigide|CABLE|M|ELEC|CAB||100|10||01/01/2026"),
                                       QStringLiteral("M2|Gaine||GAINE|M|ELEC|CAB||100|10||01/01/2026"),
                                       QStringLiteral("M3|Prise||PRISE|U|APPA|||100|10||01/01/2026"),
                                       // Cut inside its price.
                                       QStringLiteral("M4|Prise||PRISE|U|APPA|||10")});
    run(Malrieu);
    EXPECT_TRUE(ran);
    // The cut fourth line is left out of the count and named in the report; it does not stop the
    // import.
    EXPECT_EQ(ecrits, 3);
    EXPECT_TRUE(coded().endsWith(QStringLiteral("Tarif.dat ligne 4 (ligne incomplète)."))) << coded().toStdString();
    EXPECT_DOUBLE_EQ(article("M1", "PA").toDouble(), 60) << "its own condition";
    EXPECT_DOUBLE_EQ(article("M2", "PA").toDouble(), 70) << "its family's; another customer's is not read";
    EXPECT_DOUBLE_EQ(article("M3", "PA").toDouble(), 90) << "no condition: the line's discount";
    EXPECT_EQ(article("M1", "libellestd").toString(), QStringLiteral("Câble\r\nrigide"));
    EXPECT_EQ(article("M1", "Unite").toString(), QStringLiteral("M"));
    EXPECT_EQ(article("M1", "Famille").toString(), QStringLiteral("MALRIEU.ELEC.CAB"));
    EXPECT_EQ(value("SELECT Libelle FROM FamilleArticle WHERE Code = 'MALRIEU.ELEC.CAB'").toString(),
              QStringLiteral("Famille Malrieu"));

    // Without the conditions, the discount families of the wholesaler.
    EcritParametreDossier(QStringLiteral("Grossistes"), QStringLiteral("Condit Malrieu"), QStringLiteral("Non"));
    // Cleared so that the second run creates the articles anew and M2's cost of 70 can't linger.
    base->Execute("DELETE FROM ElementArt");
    base->Execute("DELETE FROM ElementPrixAchat");
    // Entered for "ELEC" alone, yet it applies to M2 in sub-family CAB: 100 less 25 % is 75, and
    // the line's own 10 % gives way.
    discount(QStringLiteral("Malrieu"), QStringLiteral("ELEC"), 25);
    run(Malrieu);
    EXPECT_DOUBLE_EQ(article("M2", "PA").toDouble(), 75);
}

TEST_F(FormatsLateTest, BarbotFamilyAtTheFirstLevelAndLeGoffPriceOfTheCompanyCurrency)
{
    discount(QStringLiteral("BARBOT."), QStringLiteral("CU"), 20);
    file(QStringLiteral("ZUV_BARB.TXT"),
         {TariffLine().put(1, "BA1").put(17, "Coude").put(47, "CU").put(51, "PC").put(63, "10.00")});
    run(Barbot);
    EXPECT_TRUE(ran);
    EXPECT_DOUBLE_EQ(article("BA1", "PA").toDouble(), 8);
    EXPECT_EQ(article("BA1", "Unite").toString(), QStringLiteral("PC"));
    // Barbot's family starts with the code of the line, with no wholesaler prefix before it, which
    // is why its level is 1.
    const QString famille = article("BA1", "Famille").toString();
    EXPECT_TRUE(famille.startsWith(QStringLiteral("CU"))) << famille.toStdString();
    EXPECT_EQ(value("SELECT Niveau FROM FamilleArticle WHERE Code = '" + famille + "'").toInt(), 1);

    // The line holds two prices in hundredths, 500 at column 70 and 120 at column 92. The second
    // must be taken: 120 less the 10 % of "R1" is 108.
    discount(QStringLiteral("LEGOFF."), QStringLiteral("R1"), 10);
    file(QStringLiteral("ARTI."), {TariffLine().put(1, "LG1").put(15, "FAB1").put(29, "Radiateur").num(70, 10, 50000)
                                       .put(83, "R1").put(87, "2").num(92, 10, 12000).put(103, "AB")});
    run(LeGoff);
    EXPECT_TRUE(ran);
    EXPECT_DOUBLE_EQ(priceRow("LG1", "PAPublic").toDouble(), 120) << "the euro price, unconverted";
    EXPECT_DOUBLE_EQ(article("LG1", "PA").toDouble(), 108);
    EXPECT_EQ(priceRow("LG1", "RefElemFour").toString(), QStringLiteral("FAB1"));
    // This word stands nowhere in the line; the import supplies it.
    EXPECT_EQ(article("LG1", "MotCle").toString(), QStringLiteral("Sanitaire"));
    EXPECT_EQ(article("LG1", "Famille").toString(), QStringLiteral("LEGOFF.AB."));
}

} // namespace
