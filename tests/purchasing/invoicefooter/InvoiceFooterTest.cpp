/*
 * Checks the footer of a supplier invoice, first as plain arithmetic, then against stored
 * invoices. ChiffresPied ties together the amount with tax, the discount rate, the discount amount
 * and the net, so a change to one recomputes the others. PiedFactureFournisseur adds the payment
 * schedule, which is spread again whenever the net changes. On validation it checks that schedule
 * against the net, hands the figures back to the invoice through a callback, and writes the
 * schedule only if that succeeds.
 */
#include "purchasing/invoices/InvoiceFixture.h"

#include "company/settings/DecimalSettings.h"
#include "core/format/Arrondit.h"
#include "core/settings/DocumentSettings.h"
#include "core/format/Numbers.h"
#include "purchasing/invoicefooter/PiedFactureFournisseur.h"

using namespace purchasing;

namespace {

ChiffresPied figures(double ht, double tva, double taux = 0)
{
    ChiffresPied c;
    c.HT = ht;
    c.TVA = tva;
    c.TTC = ht + tva;
    // Setting the rate last is what fills the discount and the net, since both depend on the
    // amount with tax set just above.
    changeTauxEscompte(c, taux, 2);
    return c;
}

// The amount may be left at 0, because spreading the net computes it from the percentage.
LigneEcheance dueDate(double pourcentage, double montant = 0)
{
    LigneEcheance e;
    e.DateEcheance = QDate(2025, 3, 1);
    e.Pourcentage = pourcentage;
    e.Montant = montant;
    e.ModeP = QStringLiteral("C");
    return e;
}

} // namespace

TEST(InvoiceFooterSupplierFooterFiguresTest, TheAmountWithTaxMayMoveOneUnitAroundTheComputedVat)
{
    // The computed amount with tax is 1000 + 196 = 1196, and one unit either way gives 1195 to
    // 1197. With a VAT of 0.5 the low end would be 999.5, so it is raised to 1000.
    const PlageTTC plage = plageMontantTTC(1000, 196, 2);
    EXPECT_DOUBLE_EQ(plage.bas, 1195.0);
    EXPECT_DOUBLE_EQ(plage.haut, 1197.0);
    EXPECT_EQ(refusMontantTTC(196, plage, 2),
              QStringLiteral("!#Le montant de TVA calculé est de ") + FormateNombre(196.0, 2)
                  + QStringLiteral(" F.@@Le montant TTC doit être compris entre@") + FormateNombre(1195.0, 2)
                  + QStringLiteral(" F. et ") + FormateNombre(1197.0, 2) + QStringLiteral(" F."));
    // The low end never goes below the amount before tax.
    EXPECT_DOUBLE_EQ(plageMontantTTC(1000, 0.5, 2).bas, 1000.0);

    struct Case {
        double ttc;
        bool accepted;
    };
    // Both sides of each bound are tried: 1197.00 is still accepted, 1194.99 is refused by a
    // single cent, and 999 is even below the amount before tax.
    for (const Case& k : {Case{1195.50, true}, Case{1197.00, true}, Case{1197.50, false}, Case{1194.99, false},
                          Case{999.0, false}}) {
        SCOPED_TRACE(k.ttc);
        ChiffresPied c = figures(1000, 196, 2);
        // A copy taken beforehand shows that a refused amount leaves the figures as they were, not
        // half changed.
        const ChiffresPied avant = c;
        EXPECT_EQ(changeMontantTTC(c, k.ttc, 196, 2), k.accepted);
        if (k.accepted) {
            // The amount before tax is fixed, so the whole difference goes to the VAT: 1195.50
            // gives a VAT of 195.50, a discount of 23.91 and a net of 1171.59.
            EXPECT_DOUBLE_EQ(c.TVA, k.ttc - 1000);
            // The discount follows the rate on the new amount with tax.
            EXPECT_DOUBLE_EQ(c.Escompte, Arrondit(k.ttc * 0.02, 2));
            EXPECT_DOUBLE_EQ(c.Net, Arrondit(k.ttc - c.Escompte, 2));
        } else {
            EXPECT_DOUBLE_EQ(c.TTC, avant.TTC);
            EXPECT_DOUBLE_EQ(c.TVA, avant.TVA);
            EXPECT_DOUBLE_EQ(c.Net, avant.Net);
        }
    }
}

TEST(InvoiceFooterSupplierFooterFiguresTest, DiscountRateAmountAndNetHoldEachOtherWithinBounds)
{
    ChiffresPied c = figures(1000, 196);
    changeTauxEscompte(c, 2, 2);
    // 2 % of 1196 is 23.92, which leaves 1172.08.
    EXPECT_DOUBLE_EQ(c.Escompte, 23.92);
    EXPECT_DOUBLE_EQ(c.Net, 1172.08);

    // A typed amount is kept and gives its rate.
    changeMontantEscompte(c, 100, 2);
    EXPECT_DOUBLE_EQ(c.Net, 1096);
    // 100 / 1196 is 8.361 %, rounded to 8.36. Working the discount out again from that rate would
    // give 99.99, so the typed 100 has to be kept as it is.
    EXPECT_DOUBLE_EQ(c.Taux, 8.36);
    EXPECT_DOUBLE_EQ(c.Escompte, 100);

    // Above the amount with tax: 99.99 % and the amounts from that rate.
    changeMontantEscompte(c, 5000, 2);
    EXPECT_DOUBLE_EQ(c.Taux, 99.99);
    // 99.99 % of 1196 is 1195.8804, rounded to 1195.88, which leaves a net of 0.12.
    EXPECT_DOUBLE_EQ(c.Escompte, 1195.88);
    EXPECT_DOUBLE_EQ(c.Net, 0.12);

    // A net above it: no discount.
    changeNet(c, 1500, 2);
    EXPECT_DOUBLE_EQ(c.Taux, 0);
    EXPECT_DOUBLE_EQ(c.Escompte, 0);
    EXPECT_DOUBLE_EQ(c.Net, 1196);

    // A rate typed out of bounds is held within them.
    changeTauxEscompte(c, 120, 2);
    EXPECT_DOUBLE_EQ(c.Taux, 99.99);

    // Nothing with tax: amount and net are 0, the rate stays.
    ChiffresPied zero = figures(0, 0, 3);
    // No rate can be worked out from an amount with tax of 0, so the earlier 3 % is kept and the
    // typed 10 is dropped.
    changeMontantEscompte(zero, 10, 2);
    EXPECT_DOUBLE_EQ(zero.Escompte, 0);
    EXPECT_DOUBLE_EQ(zero.Net, 0);
    EXPECT_DOUBLE_EQ(zero.Taux, 3);
    changeNet(zero, 10, 2);
    EXPECT_DOUBLE_EQ(zero.Escompte, 0);
    EXPECT_DOUBLE_EQ(zero.Net, 0);
    EXPECT_DOUBLE_EQ(zero.Taux, 3);
}

class InvoiceFooterSupplierFooterTest : public InvoiceTest {
protected:
    // Invoice `code` stored with one line of 100.00 before tax (120.00 with tax).
    void stored(const QString& code, bool avoir = false)
    {
        newInvoice(code);
        facture->entete.Avoir = avoir;
        ASSERT_TRUE(facture->ValideCellule(0, ColonneFacture::Quantite, 10));
        ASSERT_EQ(facture->Enregistre(), EnregistrementFacture::Enregistre);
    }
    std::unique_ptr<PiedFactureFournisseur> footer()
    {
        // Built from the invoice's present header and totals, so a test that saves or changes the
        // header has to ask for a new footer to see the result.
        return std::make_unique<PiedFactureFournisseur>(*base, facture->entete, facture->totaux, facture->lectureSeule);
    }
    std::function<bool(const PiedFactureFour&)> handBack()
    {
        // The counter tells whether validation got as far as the invoice, which is how a refusal
        // made before any writing is recognised.
        return [this](const PiedFactureFour& p) {
            ++handedBack;
            return facture->FromPied(p);
        };
    }
    int handedBack = 0;
};

TEST_F(InvoiceFooterSupplierFooterTest, EveryChangeOfTheNetSpreadsTheScheduleAgain)
{
    stored(QStringLiteral("F1"));
    auto pied = footer();
    pied->echeances = {dueDate(100.0 / 3), dueDate(100.0 / 3), dueDate(100.0 / 3)};
    // Three equal shares of 100 round to 33.33 each, or 99.99 in all. One due date has to carry
    // the missing cent for the schedule to equal the net.
    pied->setNet(100);
    EXPECT_DOUBLE_EQ(pied->totalEcheances(), 100.0);
    EXPECT_TRUE(pied->echeancierEgalNet());
    int centimes = 0;
    for (const LigneEcheance& e : pied->echeances)
        centimes += int(std::lround(e.Montant * 100));
    // Adding up whole cents makes the comparison exact, with no floating-point remainder hiding a
    // lost cent.
    EXPECT_EQ(centimes, 10000);

    // The discount amount changes the net too: the schedule follows it.
    pied->setMontantEscompte(20);
    EXPECT_DOUBLE_EQ(pied->chiffres.Net, 100);
    EXPECT_TRUE(pied->echeancierEgalNet());
    pied->setTauxEscompte(10);
    // 10 % of the 120 with tax is 12, hence a net of 108.
    EXPECT_DOUBLE_EQ(pied->chiffres.Net, 108);
    EXPECT_TRUE(pied->echeancierEgalNet());
    ASSERT_TRUE(pied->setMontantTTC(120.5));
    EXPECT_TRUE(pied->echeancierEgalNet());
}

// A company in francs without decimals on its amounts, and an invoice in
// each currency: the euro one keeps its cents.
TEST_F(InvoiceFooterSupplierFooterTest, AmountsRoundInTheInvoicesOwnCurrency)
{
    stored(QStringLiteral("F1"));
    documentSettings().DossierEuro = false;
    const DecimalSettings before = decimalSettings();
    // Only the decimals of totals change, to 0; those of quantities and unit prices are passed
    // back as they were.
    setDecimalSettings(before.quantityDecimals, before.unitPriceDecimals, 0);
    struct Case {
        bool euro;
        int decimales;
        double escompte, net;
    } cases[] = {{true, 2, 3.62, 116.38}, {false, 0, 4, 116}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.euro);
        // The header decides the currency, so the footer is built after this change. 3.02 % of 120
        // is 3.624: 3.62 with two decimals, 4 with none, leaving 116.38 or 116.
        facture->entete.CalculEuro = c.euro;
        auto pied = footer();
        EXPECT_EQ(pied->decimales(), c.decimales);
        pied->setTauxEscompte(3.02);
        EXPECT_DOUBLE_EQ(pied->chiffres.Escompte, c.escompte);
        EXPECT_DOUBLE_EQ(pied->chiffres.Net, c.net);
    }
    // These settings are shared between tests, so the previous ones are put back.
    setDecimalSettings(before.quantityDecimals, before.unitPriceDecimals, before.total);
}

TEST_F(InvoiceFooterSupplierFooterTest, AScheduleOffTheNetIsRefusedAndNothingIsWritten)
{
    stored(QStringLiteral("F1"));
    auto pied = footer();
    pied->litEcheances();
    ASSERT_EQ(pied->echeances.size(), 1);
    // Saving the invoice gave it a single due date of 120. One cent less is enough for a refusal.
    pied->echeances[0].Montant = Arrondit(pied->chiffres.Net - 0.01, 2);
    EXPECT_EQ(pied->valide(true, handBack()), PiedFactureFournisseur::Validation::EcheancierFaux);
    // The refusal comes before the hand-back, so neither the invoice nor its stored schedule has
    // changed.
    EXPECT_EQ(handedBack, 0);
    EXPECT_NEAR(value("SELECT MontantEcheance FROM FinancEcheancier WHERE NumeroDoc = 'F1'").toDouble(), 120, 1e-9);
    EXPECT_EQ(refusEcheancier(120, true, 2),
              QStringLiteral("!#Le montant total des échéances doit correspondre@au montant Net du document : ")
                  + FormateNombre(120.0, 2) + QStringLiteral(" Eur.@@Utiliser le bouton Solde (F5) pour solder le montant restant."));
}

TEST_F(InvoiceFooterSupplierFooterTest, ValidatingWritesTheScheduleAndTheFooterTogether)
{
    stored(QStringLiteral("F1"));
    auto pied = footer();
    pied->litEcheances();
    pied->setNet(114);  // 5 % discount
    pied->echeances = {dueDate(50), dueDate(25), dueDate(25)};
    // Replacing the list sets only percentages; this call turns them into amounts: 57, 28.50 and
    // 28.50 out of 114.
    pied->repartit();
    ASSERT_EQ(pied->valide(true, handBack()), PiedFactureFournisseur::Validation::Validee);
    EXPECT_EQ(handedBack, 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FinancEcheancier WHERE TypeDoc = 'FF' AND NumeroDoc = 'F1'"), 3);
    EXPECT_NEAR(value("SELECT SUM(MontantEcheance) FROM FinancEcheancier WHERE NumeroDoc = 'F1'").toDouble(), 114, 1e-9);
    EXPECT_NEAR(value("SELECT TotalNet FROM FactureFour WHERE Code = 'F1'").toDouble(), 114, 1e-9);
    EXPECT_NEAR(value("SELECT Escompte FROM FactureFour WHERE Code = 'F1'").toDouble(), 5, 1e-9);
    // The supplier's balance must count the invoice at its new net of 114 and not at the 120 of
    // its first save.
    EXPECT_NEAR(solde(), 1114, 1e-9);

    // The footer's own totals are written, the adjusted VAT among them.
    pied = footer();
    pied->litEcheances();
    // The computed VAT is 20, so 120.5 lies within the one unit allowed and brings the VAT to
    // 20.5.
    ASSERT_TRUE(pied->setMontantTTC(120.5));
    ASSERT_EQ(pied->valide(true, handBack()), PiedFactureFournisseur::Validation::Validee);
    EXPECT_NEAR(value("SELECT TotalTVA FROM FactureFour WHERE Code = 'F1'").toDouble(), 20.5, 1e-9);

    // A hand-back that fails writes no schedule either.
    pied = footer();
    pied->litEcheances();
    pied->echeances = {dueDate(100)};
    pied->repartit();
    EXPECT_EQ(pied->valide(true, [](const PiedFactureFour&) { return false; }),
              PiedFactureFournisseur::Validation::Echec);
    // The single due date offered would have replaced the three stored ones; finding three shows
    // that the schedule was left alone.
    EXPECT_EQ(count("SELECT COUNT(*) FROM FinancEcheancier WHERE NumeroDoc = 'F1'"), 3);
}

TEST_F(InvoiceFooterSupplierFooterTest, ACreditNoteKeepsTheDueDateItsSaveGaveIt)
{
    stored(QStringLiteral("A1"), true);
    // A credit note's schedule is stored under type AF, where an invoice uses FF.
    const QDate date = value("SELECT DateEcheance FROM FinancEcheancier WHERE TypeDoc = 'AF' AND NumeroDoc = 'A1'").toDate();
    ASSERT_TRUE(date.isValid());
    auto pied = footer();
    pied->litEcheances();
    EXPECT_TRUE(pied->echeances.isEmpty());
    EXPECT_FALSE(pied->modifiable());
    // An empty schedule would not add up to the net, yet validation succeeds: for a credit note it
    // is neither compared nor written, and only the figures are handed back.
    ASSERT_EQ(pied->valide(true, handBack()), PiedFactureFournisseur::Validation::Validee);
    EXPECT_EQ(handedBack, 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FinancEcheancier WHERE TypeDoc = 'AF' AND NumeroDoc = 'A1'"), 1);
    EXPECT_EQ(value("SELECT DateEcheance FROM FinancEcheancier WHERE NumeroDoc = 'A1'").toDate(), date);

    // A schedule panel that is off writes nothing either.
    stored(QStringLiteral("F2"));
    pied = footer();
    pied->echeances.clear();
    // With false, the emptied list is neither checked nor saved, so the due date written when the
    // invoice was stored remains.
    ASSERT_EQ(pied->valide(false, handBack()), PiedFactureFournisseur::Validation::Validee);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FinancEcheancier WHERE NumeroDoc = 'F2'"), 1);
}

TEST_F(InvoiceFooterSupplierFooterTest, NewPaymentTermsGiveTheirSchedule)
{
    // Each row is one due date with its share in Pour and its days in Nj. The shares 30, 30 and 40
    // of a net of 120 give 36, 36 and 48.
    add("FinancModeRegLig", {{"Code", "3X"}, {"Lig", 1}, {"Pour", 30.0}, {"Typep", "N"}, {"Nj", 30}, {"ModeP", "V"}});
    add("FinancModeRegLig", {{"Code", "3X"}, {"Lig", 2}, {"Pour", 30.0}, {"Typep", "N"}, {"Nj", 60}, {"ModeP", "V"}});
    add("FinancModeRegLig", {{"Code", "3X"}, {"Lig", 3}, {"Pour", 40.0}, {"Typep", "N"}, {"Nj", 90}, {"ModeP", "V"}});
    stored(QStringLiteral("F1"));
    auto pied = footer();
    ASSERT_TRUE(pied->changeModeReg(QStringLiteral("3X")));
    ASSERT_EQ(pied->echeances.size(), 3);
    EXPECT_DOUBLE_EQ(pied->echeances[0].Montant, 36);
    EXPECT_DOUBLE_EQ(pied->echeances[2].Montant, 48);
    // 16 March 2025 is 60 days after 15 January 2025, so the dates count from the invoice and not
    // from today.
    EXPECT_EQ(pied->echeances[1].DateEcheance, QDate(2025, 3, 16));
    EXPECT_TRUE(pied->echeancierEgalNet());

    // Broken terms keep the schedule shown and say why.
    add("FinancModeRegLig", {{"Code", "BAD"}, {"Lig", 1}, {"Pour", 100.0}, {"Typep", "Z"}, {"Nj", 30}, {"ModeP", "V"}});
    QString erreur;
    // Z is not a known kind of term. The change is refused as a whole, so the three due dates from
    // 3X remain.
    EXPECT_FALSE(pied->changeModeReg(QStringLiteral("BAD"), &erreur));
    EXPECT_FALSE(erreur.isEmpty());
    EXPECT_EQ(pied->echeances.size(), 3);
}
