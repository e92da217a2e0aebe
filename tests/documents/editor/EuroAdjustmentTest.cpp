/*
 * Checks MajRegulEuro, which absorbs a conversion difference into an invoice through one
 * adjustment line under its own section. The first call adds the section and the line; later calls
 * find that line, even after a save and a reopening, and add their difference to what it holds.
 * The tests compare the net total before and after a call, since it must move by exactly the
 * difference passed. The VAT list and the line clipboard are shared state, which the fixture sets
 * up and puts back around a test.
 */
#include "FooterBodyFixture.h"

#include "company/vat/ListeTva.h"
#include "documents/editor/DesignationEdit.h"
#include "documents/editor/EuroAdjustment.h"
#include "documents/engine/PressePapierLignes.h"

using namespace body;

namespace {

// Long enough to be cut over several display lines, which is why the test compares it through
// designationText and not with the line's own text.
const QString kLigne = QStringLiteral("Régularisation sur conversion en Euro de l'affaire établie en Francs");

class EuroAdjustmentTest : public FooterBodyFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first; the VAT list is then in place before code 2 is made the
        // default that the new line must take.
        FooterBodyFixture::SetUp();
        setListeTva(QStringLiteral("&0 - Aucun;&1 - 20.00 %;&2 - 5.50 %;#F"));
        EcritTvaDefaut(2);
    }
    void TearDown() override
    {
        // The clipboard outlives the test, so lines left in it would reach the next one; the VAT
        // list is cut back to its single entry for the same reason.
        PressePapierLignes().clear();
        setListeTva(QStringLiteral("&0 - Aucun;#F"));
        FooterBodyFixture::TearDown();
    }

    // The lines that head a section "Solde de facturation".
    static int balanceSections(const LineStore& s)
    {
        int n = 0;
        for (int i = 1; i <= s.count(); ++i)
            n += s.line(i).Type == kSection && s.line(i).Libelle == QLatin1String("Solde de facturation");
        return n;
    }
};

TEST_F(EuroAdjustmentTest, ANegativeDifferenceAddsASectionAndALineOfQuantityMinusOne)
{
    document(QStringLiteral("Facture"), QStringLiteral("FactureLigne"), QStringLiteral("F1"));
    const auto corps = openBody(QStringLiteral("FACCLI"), QStringLiteral("F1"));
    const double avant = net(*corps);

    // The result is the number of the adjustment line; its section heading is the line just
    // before, hence the check that n is above 1.
    const int n = MajRegulEuro(*corps, -12.34);

    ASSERT_GT(n, 1);
    const LineStore& s = corps->store();
    EXPECT_EQ(s.line(n - 1).Type, kSection);
    EXPECT_EQ(s.line(n - 1).Libelle, QStringLiteral("Solde de facturation"));
    EXPECT_EQ(s.line(n - 1).NivTr, 1);
    const LigneDocument& l = s.line(n);
    EXPECT_EQ(l.Type, u' ');
    EXPECT_EQ(l.IdTranche, s.line(n - 1).IdTranche);
    EXPECT_EQ(designationText(s, n), kLigne);
    // The sign is carried by the quantity and the price stays positive: -12.34 is stored as -1 x
    // 12.34. The cost equals the price, so the line adds no margin.
    EXPECT_EQ(l.Qte, -1);
    EXPECT_NEAR(l.Prix.PvNet, 12.34, 1e-9);
    EXPECT_NEAR(l.Prix.Deb, 12.34, 1e-9);
    EXPECT_EQ(l.Compte, QStringLiteral("75800000"));
    EXPECT_EQ(l.Tva, 2) << "the company's default code";
    EXPECT_EQ(l.Avt, 100);
    EXPECT_TRUE(l.Unite.isEmpty());
    EXPECT_NEAR(net(*corps), avant - 12.34, 1e-9);
    EXPECT_TRUE(corps->modified());

    save(*corps);
    // The engine works from the stored lines, so this shows that the adjustment survives the save
    // and counts in the total written to the header.
    EXPECT_NEAR(stored(QStringLiteral("Facture"), QStringLiteral("F1"), QStringLiteral("TotalHT")), avant - 12.34, 1e-9);
    EXPECT_EQ(value("SELECT Compte FROM FactureLigne WHERE Code = 'F1' AND Qte = -1").toString(),
              QStringLiteral("75800000"));
}

TEST_F(EuroAdjustmentTest, AnotherDifferenceUpdatesTheSameLineAndTheNetTotalMovesByItEachTime)
{
    document(QStringLiteral("Facture"), QStringLiteral("FactureLigne"), QStringLiteral("F1"));
    const auto corps = openBody(QStringLiteral("FACCLI"), QStringLiteral("F1"));
    double attendu = net(*corps);
    const int premiere = MajRegulEuro(*corps, -12.34);
    attendu -= 12.34;
    const int lignes = corps->store().count();

    const struct Step {
        double ecart;
        double qte;
        double montant;
    } steps[] = {{5, -1, 7.34}, {10.01, 1, 2.67}, {-2.67, 1, 0}, {0.5, 1, 0.5}};
    for (const Step& st : steps) {
        SCOPED_TRACE(st.ecart);
        // The same line number comes back even from the step that follows a zero amount: an empty
        // adjustment line is kept and used again.
        EXPECT_EQ(MajRegulEuro(*corps, st.ecart), premiere);
        attendu += st.ecart;
        const LigneDocument& l = corps->store().line(premiere);
        EXPECT_EQ(l.Qte, st.qte);
        EXPECT_NEAR(l.Prix.PvNet, st.montant, 1e-9);
        EXPECT_NEAR(l.Prix.Deb, st.montant, 1e-9);
        EXPECT_NEAR(net(*corps), attendu, 1e-9);
    }
    EXPECT_EQ(corps->store().count(), lignes) << "no line added";
    EXPECT_EQ(balanceSections(corps->store()), 1);
}

TEST_F(EuroAdjustmentTest, TheLineIsFoundAgainAfterASaveAndAReopening)
{
    document(QStringLiteral("Facture"), QStringLiteral("FactureLigne"), QStringLiteral("F1"));
    {
        const auto corps = openBody(QStringLiteral("FACCLI"), QStringLiteral("F1"));
        MajRegulEuro(*corps, 3);
        save(*corps);
    }
    const auto corps = openBody(QStringLiteral("FACCLI"), QStringLiteral("F1"));
    // Read after reopening, so it already holds the 3 of the first call and the expected move is 2
    // alone.
    const double avant = net(*corps);
    const int lignes = corps->store().count();
    MajRegulEuro(*corps, 2);
    EXPECT_EQ(corps->store().count(), lignes);
    EXPECT_EQ(balanceSections(corps->store()), 1);
    EXPECT_NEAR(net(*corps), avant + 2, 1e-9);
}

TEST_F(EuroAdjustmentTest, AnEuroInvoiceMovesByTheDifferenceInEurosItsFrancsByTheRate)
{
    document(QStringLiteral("Facture"), QStringLiteral("FactureLigne"), QStringLiteral("F1"), true);
    const auto corps = openBody(QStringLiteral("FACCLI"), QStringLiteral("F1"), true);
    const double avant = net(*corps);

    const int n = MajRegulEuro(*corps, 1.23);

    EXPECT_NEAR(net(*corps), avant + 1.23, 1e-9);
    const LigneDocument& l = corps->store().line(n);
    EXPECT_EQ(l.Qte, 1);
    EXPECT_NEAR(l.Prix.PvNetEuro, 1.23, 1e-9);
    // The franc price is derived from the euro one and rounded to two decimals: 1.23 x 6.55957 =
    // 8.068..., so 8.07.
    EXPECT_NEAR(l.Prix.PvNet, Arrondit(1.23 * 6.55957, 2), 1e-9);
    EXPECT_NEAR(l.Prix.Deb, 1.23, 1e-9) << "the cost in the kept currency";
}

TEST_F(EuroAdjustmentTest, TheSharedLineClipboardKeepsTheUsersLines)
{
    document(QStringLiteral("Facture"), QStringLiteral("FactureLigne"), QStringLiteral("F1"));
    const auto corps = openBody(QStringLiteral("FACCLI"), QStringLiteral("F1"));
    LineClipboard& presse = PressePapierLignes();
    presse.lignes = {corps->store().line(3), corps->store().line(7), corps->store().line(8)};
    // The flag is set against the currency of this franc document, so a call that left its own
    // currency in the clipboard would be noticed.
    presse.euro = true;
    // A copy, because presse refers to the shared clipboard itself and would otherwise be compared
    // with its own later content.
    const std::vector<LigneDocument> avant = presse.lignes;

    // The first call inserts the section and line, the second updates them; both paths must leave
    // the clipboard as it was.
    MajRegulEuro(*corps, -4);
    MajRegulEuro(*corps, 1);

    ASSERT_EQ(presse.lignes.size(), avant.size());
    for (std::size_t i = 0; i < avant.size(); ++i) {
        EXPECT_EQ(presse.lignes[i].NumBuf, avant[i].NumBuf);
        EXPECT_EQ(presse.lignes[i].Libelle, avant[i].Libelle);
    }
    EXPECT_TRUE(presse.euro);
}

} // namespace
