/*
 * Checks the figures shown at the foot of an estimate or invoice against hand-worked amounts and
 * against what a save stores. A test writes its rows first, opens the body on them with openBody,
 * then asks for the totals through MajCoeffActua or CalculeInfosPied. Where it goes on to save,
 * the totals that come back must match those shown before, so footer and engine cannot drift
 * apart. The fixture's document is worth 182.50 net, 140 at VAT code 1 and 42.50 at code 2, and
 * the expected numbers build on that.
 */
#include "FooterBodyFixture.h"

#include "documents/editor/PriceUpdate.h"

using namespace body;

namespace {

class FooterInformationTest : public FooterBodyFixture {};

// The fixture's invoice, of `net`, deducting a previous one of 50 (30 at
// code 1, 20 at code 2).
void expectPreviousOf50Deducted(const TotauxDocument& t, double net)
{
    // HTBase goes by VAT code: 140 - 30 = 110 and 42.50 - 20 = 22.50, which add up to the 132.50
    // left of a net of 182.50.
    EXPECT_NEAR(t.HTPrec, 50, 1e-9);
    EXPECT_NEAR(t.NetBase, net - 50, 1e-9);
    EXPECT_NEAR(t.HTBase[1], 140 - 30, 1e-9);
    EXPECT_NEAR(t.HTBase[2], 42.5 - 20, 1e-9);
}

TEST_F(FooterInformationTest, LinesBeforeTheFirstSectionCountAfterAnActualisationAndTheSaveStoresTheSameFigures)
{
    document(QStringLiteral("Devis"), QStringLiteral("DevisLigne"), QStringLiteral("D1"));
    const auto corps = openBody(QStringLiteral("DEVCLI"), QStringLiteral("D1"));

    // The coefficient 1.1 turns the fixture's unit prices of 50, 10, 12.50 and 5 into 55, 11,
    // 13.75 and 5.50, so 182.50 becomes 200.75.
    const TotauxDocument infos = MajCoeffActua(*corps, {}, 1.1, 0, 0, false).infos;

    // 2 x 55 before the section, 4 x 11 + 3 x 13.75 + 5.50 in it.
    EXPECT_NEAR(infos.TotalHT, 200.75, 1e-9);
    EXPECT_NEAR(infos.HT[1], 110 + 44, 1e-9);
    EXPECT_NEAR(infos.HT[2], 41.25 + 5.5, 1e-9);
    EXPECT_NEAR(infos.TotalPv, kNet, 1e-9) << "the total before the price update";
    EXPECT_NEAR(infos.TotalDeb, kNet / 2, 1e-9);
    EXPECT_NEAR(infos.Actua, 10, 1e-9);
    // VAT is rounded per code: 154 at 20 % gives 30.80, and 46.75 at 5.5 % gives 2.57125, kept as
    // 2.57.
    EXPECT_NEAR(infos.TvaReelle, 30.8 + 2.57, 1e-9);
    EXPECT_TRUE(corps->modified()) << "the lines are written at the next save";

    const TotauxDocument enregistrees = save(*corps);
    expectSameFigures(infos, enregistrees);
    // Read back from the row itself, since equal return values alone would not show that the
    // totals reached the table.
    EXPECT_NEAR(stored(QStringLiteral("Devis"), QStringLiteral("D1"), QStringLiteral("TotalHT")), infos.TotalHT, 1e-9);
    EXPECT_NEAR(stored(QStringLiteral("Devis"), QStringLiteral("D1"), QStringLiteral("TotalTTC")), infos.TotalTTC, 1e-9);
}

TEST_F(FooterInformationTest, AKeptTotalIncludingVatStandsWhileItsVatLiesWithinFiveCentsOfTheComputedOne)
{
    document(QStringLiteral("Devis"), QStringLiteral("DevisLigne"), QStringLiteral("D1"));
    const auto corps = openBody(QStringLiteral("DEVCLI"), QStringLiteral("D1"));
    const TotauxDocument calcule = CalculeInfosPied(*corps, {}, 1, false, false);
    ASSERT_NEAR(calcule.TvaReelle, 28 + 2.34, 1e-9);
    TotauxDocument retenue = calcule;
    // A VAT of 30.36 next to a computed 30.34 is how a kept total shows in the current figures
    // when no flag is passed.
    retenue.TotalTVA = calcule.TvaReelle + 0.02;

    // The limit of five cents is inclusive: a gap of 0.05 is kept, while 0.06 and -0.06 fall back
    // to the computed VAT. With the flag at false even 0.04 is dropped.
    const struct Case {
        double ecart;
        std::optional<bool> garde;
        const TotauxDocument* actuelles;
        bool gardee;
    } cases[] = {
        {0.04, true, &calcule, true},
        {-0.04, true, &calcule, true},
        {0.05, true, &calcule, true},
        {0.06, true, &calcule, false},
        {-0.06, true, &calcule, false},
        {0.04, false, &calcule, false},
        // Without the flag, a VAT retained apart from the computed one keeps it.
        {0.04, std::nullopt, &retenue, true},
        {0.04, std::nullopt, &calcule, false},
    };
    for (const Case& c : cases) {
        TotauxDocument pied;
        pied.TotalTTC = Arrondit(calcule.TotalHTNet + calcule.TvaReelle + c.ecart, 2);
        pied.TotalTTCEuro = Arrondit(pied.TotalTTC / 6.55957, 2);
        // The kept total reaches the calculation through the body's footer; the figures passed as
        // second argument still carry the earlier total.
        corps->takeFooterInformation(pied);

        const TotauxDocument t = CalculeInfosPied(*corps, *c.actuelles, 1, false, c.garde);

        SCOPED_TRACE(c.ecart);
        EXPECT_NEAR(t.TvaReelle, calcule.TvaReelle, 1e-9);
        if (c.gardee) {
            EXPECT_NEAR(t.TotalTVA, calcule.TvaReelle + c.ecart, 1e-9);
            EXPECT_NEAR(t.TotalTTC, pied.TotalTTC, 1e-9);
            EXPECT_NEAR(t.TVA[1] + t.TVA[2], t.TotalTVA, 1e-9) << "the VAT by code follows the kept VAT";
        } else {
            EXPECT_NEAR(t.TotalTVA, calcule.TvaReelle, 1e-9);
            EXPECT_NEAR(t.TotalTTC, calcule.TotalHTNet + calcule.TvaReelle, 1e-9);
        }
    }
}

TEST_F(FooterInformationTest, AProgressInvoiceDeductsThePreviousOneAndValuesItsFooterLinesAsTheEngineDoes)
{
    add(QStringLiteral("Facture"), {{"Code", "F0"}, {"TotalHT", 50.0}, {"HT1", 30.0}, {"HT2", 20.0}, {"CalculEuro", false}});
    document(QStringLiteral("Facture"), QStringLiteral("FactureLigne"), QStringLiteral("F1"), false,
             {{"FacPrec", "F0"}, {"CodeClient", "DUPONT"}});
    // ChoixPC decides which side of a footer line is given: here the percentage, from which the
    // amount follows, and in the next line the amount, from which the percentage follows.
    add(QStringLiteral("FacturePoste"),
        {{"Code", "F1"}, {"NumLig", 1}, {"ChoixPC", true}, {"PourCent", 10.0}, {"Libelle", "Frais"}});
    add(QStringLiteral("FacturePoste"),
        {{"Code", "F1"}, {"NumLig", 2}, {"ChoixPC", false}, {"Montant", -20.0}, {"Libelle", "Remise"}});
    const auto corps = openBody(QStringLiteral("FACCLI"), QStringLiteral("F1"));

    const TotauxDocument infos = MajCoeffActua(*corps, {}, 1, 0, 0, false).infos;

    expectPreviousOf50Deducted(infos, kNet);
    ASSERT_EQ(infos.NbPostes, 2);
    EXPECT_NEAR(infos.Postes[0].Montant, 13.25, 1e-9) << "10 % of the base";
    // -20 / 132.50 gives -15.0943 %, and the net comes to 125.75.
    EXPECT_NEAR(infos.Postes[1].PourCent, Arrondit(-20 / 132.5 * 100, 4), 1e-9);
    EXPECT_NEAR(infos.TotalHTNet, 132.5 + 13.25 - 20, 1e-9);

    expectSameFigures(infos, save(*corps));
}

// An older version stored the previous invoice's code with trailing blanks:
// still the invoice before, not the one whose code merely starts alike.
TEST_F(FooterInformationTest, APreviousInvoiceStoredWithTrailingBlanksIsDeductedToo)
{
    add(QStringLiteral("Facture"), {{"Code", "F0 "}, {"TotalHT", 50.0}, {"HT1", 30.0}, {"HT2", 20.0}, {"CalculEuro", false}});
    // A decoy: matching on the start of the code could pick this row and deduct 90 instead of 50.
    add(QStringLiteral("Facture"), {{"Code", "F00"}, {"TotalHT", 90.0}, {"HT1", 90.0}, {"CalculEuro", false}});
    document(QStringLiteral("Facture"), QStringLiteral("FactureLigne"), QStringLiteral("F1"), false,
             {{"FacPrec", "F0 "}, {"CodeClient", "DUPONT"}});
    const auto corps = openBody(QStringLiteral("FACCLI"), QStringLiteral("F1"));

    const TotauxDocument infos = MajCoeffActua(*corps, {}, 1, 0, 0, false).infos;

    expectPreviousOf50Deducted(infos, kNet);
    const TotauxDocument saved = save(*corps);
    EXPECT_NEAR(saved.HTPrec, 50, 1e-9) << "the save deducts it as the footer shows";
    expectSameFigures(infos, saved);
}

TEST_F(FooterInformationTest, AMissingPreviousInvoiceDeductsNothing)
{
    // No invoice F9 is stored, so the whole 182.50 stays as the base.
    document(QStringLiteral("Facture"), QStringLiteral("FactureLigne"), QStringLiteral("F1"), false,
             {{"FacPrec", "F9"}});
    const auto corps = openBody(QStringLiteral("FACCLI"), QStringLiteral("F1"));
    const TotauxDocument infos = CalculeInfosPied(*corps, {}, 1, true, false);
    EXPECT_EQ(infos.HTPrec, 0);
    EXPECT_NEAR(infos.NetBase, kNet, 1e-9);
}

} // namespace
