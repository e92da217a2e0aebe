/*
 * Checks where four wholesalers get their cost from when a line offers more than one way: a
 * discount entered for its family, the net price it carries, a default discount or a coefficient.
 * Each test writes a file, runs the import and compares the article with its supplier price row. A
 * discount entered by the user wins over what the line says, and the figures are picked so that
 * each source gives a different cost.
 */
#include "TariffFixture.h"
#include "TariffLine.h"

using namespace wholesalers;

namespace {

class FormatsMiddleTest : public TariffTest {};

TEST_F(FormatsMiddleTest, RouthiauFileBearsTheAccountNumberAndItsNetPrice)
{
    // The file is looked for under the account number; the setting is in lower case and the file
    // in upper case, so the match must ignore case.
    EcritParametreDossier(QStringLiteral("Grossistes"), QStringLiteral("Compte Routhiau"), QStringLiteral("ab123"));
    // Prices are in hundredths: 12.50 public and 10.00 net, from which the discount of 20 % is
    // worked out.
    const QString line = TariffLine().put(20, "R1").put(33, "Robinet").put(73, "PC").num(75, 7, 1250).num(82, 7, 1000)
                             .put(90, "12").put(153, "Robinetterie");
    // Here the net price is 10, half of the public 20, while the family's 30 % gives 14. The
    // dearer figure is the one expected.
    const QString other = TariffLine().put(20, "R2").put(33, "Vanne").put(73, "PC").num(75, 7, 2000).num(82, 7, 1000)
                              .put(90, "34").put(153, "Vannes");
    file(QStringLiteral("AB123"), {line, other});
    discount(QStringLiteral("Routhiau"), QStringLiteral("34"), 30);
    run(Routhiau);
    EXPECT_TRUE(ran);
    EXPECT_EQ(ecrits, 2);
    // No discount family: the line's net price and the discount it gives.
    EXPECT_DOUBLE_EQ(article("R1", "PA").toDouble(), 10);
    EXPECT_DOUBLE_EQ(priceRow("R1", "PAPublic").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(priceRow("R1", "RemiseFour").toDouble(), 20);
    EXPECT_EQ(article("R1", "Unite").toString(), "PC");
    // A discount family wins over the line's net price.
    EXPECT_DOUBLE_EQ(article("R2", "PA").toDouble(), 14);
    const QString famille = article("R1", "Famille").toString();
    EXPECT_TRUE(famille.startsWith("ROUTHIAU.12")) << famille.toStdString();
    EXPECT_EQ(value("SELECT Libelle FROM FamilleArticle WHERE Code = '" + famille + "'").toString(), "Robinetterie");
}

TEST_F(FormatsMiddleTest, OrvifTakesItsNetPriceWhenNoDiscount)
{
    file(QStringLiteral("TARORVIF.TXT"),
         {TariffLine(129).put(31, "OV1").put(46, "Siphon").put(96, "PCE").put(99, "12.50").put(121, "10.00")});
    run(Orvif);
    EXPECT_TRUE(ran);
    EXPECT_DOUBLE_EQ(article("OV1", "PA").toDouble(), 10);
    EXPECT_DOUBLE_EQ(priceRow("OV1", "RemiseFour").toDouble(), 20);
    EXPECT_EQ(article("OV1", "Unite").toString(), "PC");
    // The line gives no family, so the article is filed under the wholesaler's own.
    EXPECT_EQ(article("OV1", "Famille").toString(), "ORVIF.");

    // With the default discount, the net price follows it.
    base->Execute("DELETE FROM ElementArt");
    base->Execute("DELETE FROM ElementPrixAchat");
    // 12.50 less 10 % is 11.25, so a default discount also overrides the line's net price of 10.
    reglages.remiseDefaut = 10;
    run(Orvif);
    EXPECT_DOUBLE_EQ(article("OV1", "PA").toDouble(), 11.25);
}

TEST_F(FormatsMiddleTest, ToutElectricQuotedFieldsGiveTheSameValues)
{
    // The discount is found under the family as the file spells it, with its space, whereas the
    // stored family code has an underscore and the label keeps the space.
    discount(QStringLiteral("TOUTELEC"), QStringLiteral("CAB LE"), 10);
    // The same values in both forms. Without quotes the last field runs to the end of the line, so
    // "REF;9" keeps its semicolon; with quotes, the semicolon inside them is no separator.
    for (const QString& line : {QStringLiteral("SCT1;12.50;CAB LE;x;Câble;REF;9"),
                                QStringLiteral("\"SCT1\";\"12.50\";\"CAB LE\";\"x\";\"Câble\";\"REF;9\"")}) {
        SCOPED_TRACE(line.toStdString());
        // The second form has to create the article itself, or the values left by the first would
        // pass the checks.
        base->Execute("DELETE FROM ElementArt");
        base->Execute("DELETE FROM ElementPrixAchat");
        file(QStringLiteral("tarifsct.txt"), {line});
        run(ToutElectric);
        EXPECT_TRUE(ran);
        EXPECT_EQ(article("SCT1", "libellestd").toString(), QStringLiteral("Câble"));
        EXPECT_DOUBLE_EQ(article("SCT1", "PA").toDouble(), 11.25);
        EXPECT_EQ(priceRow("SCT1", "RefElemFour").toString(), QStringLiteral("REF;9"));
        EXPECT_EQ(article("SCT1", "Famille").toString(), QStringLiteral("SCT.CAB_LE."));
        EXPECT_EQ(value("SELECT Libelle FROM FamilleArticle WHERE Code = 'SCT.CAB_LE.'").toString(),
                  QStringLiteral("CAB LE"));
    }
}

TEST_F(FormatsMiddleTest, BellionDiscountFromItsFamilyOrItsCoefficient)
{
    discount(QStringLiteral("BELLION."), QStringLiteral("123"), 25);
    // Both lines have a price of 100 and a coefficient of 0.6. Family 123 has a discount, so B1
    // costs 75 and its coefficient is ignored.
    file(QStringLiteral("tarif.txt"),
         {TariffLine(85).put(1, "B1").put(8, "Radiateur").put(41, "1").put(42, "P").put(44, "123").put(52, "100")
              .put(80, "0.6"),
          TariffLine(85).put(1, "B2").put(8, "Vanne").put(41, "1").put(42, "U").put(44, "999").put(52, "100")
              .put(80, "0.6")});
    run(Bellion);
    EXPECT_TRUE(ran);
    EXPECT_DOUBLE_EQ(article("B1", "PA").toDouble(), 75);
    EXPECT_EQ(article("B1", "Unite").toString(), "P");
    EXPECT_EQ(article("B1", "Famille").toString(), "BELLION.123.");
    // "999" is no family: with no default discount, the coefficient 0.6 gives 40 %.
    EXPECT_DOUBLE_EQ(article("B2", "PA").toDouble(), 60);
    // A family code without a discount makes no family of its own; the article goes to the
    // wholesaler's.
    EXPECT_EQ(article("B2", "Famille").toString(), "BELLION.");
}

} // namespace
