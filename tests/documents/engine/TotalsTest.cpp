/*
 * Builds small documents, totals them in two steps and compares the results with sums worked out
 * by hand. TotaliseDocument fills a TotauxDocument from the lines; applyFooterAndVat then works on
 * that same object, bringing in footer lines, a previous invoice and VAT, so the two calls must
 * come in that order. TotaliseBloc is also tried alone, on a work, on a section and on a whole
 * list. HT, HTNet and TVA are indexed by VAT code, while Deb, DebSsTrait and Temps are indexed by
 * type of cost.
 */
#include "AmountTolerance.h"
#include "LineBuilders.h"

#include "documents/engine/FooterVat.h"
#include "documents/engine/TotaliseDocument.h"

#include <gtest/gtest.h>

namespace {

CalculationContext francsContext()
{
    CalculationContext c;
    // Rates are indexed by VAT code: code 1 is 20 %, code 2 is 5.5 %, the others 0. The VAT
    // amounts expected below rest on them.
    c.Taux = {0, 20, 5.5, 0, 0, 0};
    c.settings.DecPTot = 2;
    c.settings.TauxEuro = 6.55957;
    return c;
}

using docenginetest::cent;

} // namespace

TEST(TotalsTotaliseBlocTest, SumsAWorkWithItsSubWorkAndKeepsItsOwnPrice)
{
    const auto lignes = referenceEstimate();
    TotauxBloc ouvrage;
    const int derniere = TotaliseBloc(lignes, 2, francsContext(), ouvrage);
    EXPECT_EQ(derniere, 6);
    // The figures of a work are for one unit, and Qte is reported beside them: 61 + 16 = 77 is the
    // price of one. The section below counts it three times, 3 x 61 = 183 under code 1.
    EXPECT_EQ(ouvrage.Qte, 3);
    EXPECT_NEAR(ouvrage.PvNetU, 77, cent);
    EXPECT_NEAR(ouvrage.Deb[0], 10, cent);  // 2 x 5.00
    EXPECT_NEAR(ouvrage.Deb[1], 30, cent);  // 1.5 x 20.00
    EXPECT_NEAR(ouvrage.Deb[2], 10, cent);  // the sub-work's 4 x 2.50
    EXPECT_NEAR(ouvrage.HT[1], 61, cent);
    EXPECT_NEAR(ouvrage.HT[2], 16, cent);
    EXPECT_NEAR(ouvrage.Temps[1], 1.5, cent);
    EXPECT_NEAR(ouvrage.Temps[2], 2, cent);

    TotauxBloc section;
    // The section opens at index 1 and contains the work at index 2, so its block ends later, at 9
    // instead of 6.
    EXPECT_EQ(TotaliseBloc(lignes, 1, francsContext(), section), 9);
    EXPECT_NEAR(section.HT[1], 183, cent);
    EXPECT_NEAR(section.HT[2], 138, cent);
    EXPECT_NEAR(section.DebSsTrait[0], 0, cent) << "a supply's supplier is no subcontractor";
    EXPECT_NEAR(section.Variante, 120, cent); // the option, VAT included
    // PvU stands 10 above the net, which is 183 + 138 = 321. The same 10 separates TotalPv from
    // TotalHT for the whole document.
    EXPECT_NEAR(section.PvU, 331, cent);
}

TEST(TotalsTotaliseBlocTest, OptionBlockAddsOnlyItsPriceIncludingVat)
{
    std::vector<LigneDocument> l;
    l.push_back(section(0, 0, 50, 50));
    LigneDocument option = ligne(QLatin1Char('O'), 2, 0, 0, 40, 40, 2, 1);
    // Only the work is flagged here. Its component has the same price of 40 under code 2 and is
    // not flagged, so HT[2] = 0 shows that the exclusion reaches the whole block. What remains is
    // the plain line, 5 x 10 = 50 under code 1.
    option.Drapeaux.Variante = true;
    l.push_back(option);
    l.push_back(ligne(QLatin1Char('F'), 1, 0, 0, 40, 40, 2, 1));
    l.push_back(ligne(QLatin1Char('F'), 5, 0, 0, 10, 10, 1));
    TotauxBloc s;
    TotaliseBloc(l, 0, francsContext(), s);
    EXPECT_NEAR(s.HT[1], 50, cent);
    EXPECT_NEAR(s.HT[2], 0, cent);
    EXPECT_NEAR(s.Variante, 84.40, cent); // 2 x 40.00 x 1.055
}

TEST(TotalsTotaliseBlocTest, WorkWithoutPricedComponentsKeepsItsOwnVatCode)
{
    std::vector<LigneDocument> l;
    l.push_back(ligne(QLatin1Char('O'), 1, 0, 0, 250, 250, 2, 1));
    l.push_back(ligne(QLatin1Char('F'), 0, 0, 0, 0, 0, 0, 1));
    TotauxBloc racine;
    // The only component has no price and VAT code 0, so it gives nothing to spread the work's 250
    // over. The amount must fall under the work's own code 2, not under code 0. kRootBlock totals
    // the whole list as one block.
    TotaliseBloc(l, kRootBlock, francsContext(), racine);
    EXPECT_NEAR(racine.HT[2], 250, cent);
    EXPECT_NEAR(racine.HT[0], 0, cent);
}

TEST(TotalsTotaliseDocumentTest, CountsSectionsAndTheLinesBeforeTheFirstOne)
{
    TotauxDocument t;
    TotaliseDocument(referenceEstimate(), francsContext(), t);
    // The section brings 321 net and the lines before it another 30. That is why HT[1] is 213 here
    // and 183 for the section alone.
    EXPECT_NEAR(t.TotalHT, 351, cent);
    EXPECT_NEAR(t.TotalPv, 361, cent);
    EXPECT_NEAR(t.TotalDeb, 240, cent);
    EXPECT_NEAR(t.TotalPR, 288.5, cent);
    EXPECT_NEAR(t.HT[1], 213, cent);
    EXPECT_NEAR(t.HT[2], 138, cent);
    EXPECT_NEAR(t.Deb[0] + t.Deb[1] + t.Deb[2], t.TotalDeb, cent);
    EXPECT_NEAR(t.Deb[0], 120, cent);
    EXPECT_NEAR(t.DebSsTrait[0], 0, cent) << "a supply's supplier is no subcontractor";
    EXPECT_NEAR(t.Variante, 120, cent);
    // The work holds 1.5 of labour per unit and is counted three times: 3 x 1.5 = 4.5.
    EXPECT_NEAR(t.TempsTotal, 4.5, cent); // equipment time left out
}

// The supplier or subcontractor column makes subcontracting on a section,
// a work, labour or equipment; on a supply or a free line it names the
// supplier, and the supply is bought, not subcontracted.
TEST(TotalsTotaliseDocumentTest, OnlyASubcontractorMakesSubcontracting)
{
    // A code on the heading makes even a supply subcontracted, while the line's own code counts
    // for labour ('M') and equipment ('A') but not for 'F' or ' '. When both carry a code, as in
    // {'S', 'M'}, the cost is still counted once: 30, not 60.
    const struct {
        char section;   // the code on the section heading ('-' none)
        char line;      // the line's type
        double attendu; // subcontracted cost of the line's type
    } cases[] = {{'-', 'F', 0}, {'-', ' ', 0}, {'-', 'M', 30}, {'-', 'A', 30}, {'S', 'F', 30}, {'S', 'M', 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.section) + c.line);
        LigneDocument tete = section(30, 30, 40, 40);
        if (c.section == 'S')
            tete.FourSsTrait = QStringLiteral("STRAIT01");
        // Three units at 10 of cost and 40/3 of price make 30 and 40, the figures given to the
        // heading, so both levels agree.
        LigneDocument l = ligne(QLatin1Char(c.line), 3, 10, 10, 40.0 / 3, 40.0 / 3, 1);
        l.FourSsTrait = QStringLiteral("FOUR01");
        tete.IdTranche = l.IdTranche = QStringLiteral("01");
        TotauxDocument t;
        const std::vector<LigneDocument> lignes{tete, l};
        TotaliseDocument(lignes, francsContext(), t);
        const int type = c.line == 'M' ? 1 : c.line == 'A' ? 2 : 0;
        EXPECT_NEAR(t.DebSsTrait[std::size_t(type)], c.attendu, cent);
    }
}

TEST(TotalsTotaliseDocumentTest, LineBeforeAnySectionReachesTheTotals)
{
    // 4 x 12.50 = 50 under code 1, and 60 with 20 % VAT. The footer is empty, so the net equals
    // the total.
    std::vector<LigneDocument> l{ligne(QLatin1Char(' '), 4, 0, 0, 12.5, 12.5, 1)};
    TotauxDocument t;
    TotaliseDocument(l, francsContext(), t);
    FooterInput in;
    applyFooterAndVat(t, in, francsContext());
    EXPECT_NEAR(t.TotalHT, 50, cent);
    EXPECT_NEAR(t.TotalHTNet, t.TotalHT, cent);
    EXPECT_NEAR(t.TotalTTC, 60, cent);
}

TEST(TotalsTotaliseDocumentTest, EmptyDocumentGivesZeroEverywhere)
{
    TotauxDocument t;
    TotaliseDocument({}, francsContext(), t);
    FooterInput in;
    // The fields are: percentage or not, amount in francs, amount in euros, percentage, label.
    // This fixed amount comes with 12 % already stored, which cannot be worked out again from a
    // base of 0. The 30 still enters the net, while 10 % of nothing stays 0.
    in.footerLines.push_back({false, 30, 0, 12, QStringLiteral("Port")});
    in.footerLines.push_back({true, 0, 0, -10, QStringLiteral("Remise")});
    applyFooterAndVat(t, in, francsContext());
    EXPECT_EQ(t.TotalHT, 0);
    EXPECT_EQ(t.Postes[0].PourCent, 12); // an empty base leaves the stored percentage
    EXPECT_EQ(t.Postes[1].Montant, 0);
    EXPECT_NEAR(t.TotalHTNet, 30, cent);
}

// Each call to calcule starts again from the reference estimate: 351 net, split into 213 under
// code 1 and 138 under code 2.
class TotalsFooterAndVatTest : public ::testing::Test {
protected:
    TotauxDocument calcule(FooterInput in)
    {
        TotauxDocument t;
        TotaliseDocument(referenceEstimate(), francsContext(), t);
        applyFooterAndVat(t, in, francsContext());
        return t;
    }
    // A 10 % discount, a fixed discount of 20 and a fixed surcharge of 50: 351 - 35.10 - 20 + 50 =
    // 345.90.
    static FooterInput discountsAndCarriage()
    {
        FooterInput in;
        in.footerLines.push_back({true, 0, 0, -10, QStringLiteral("Remise 10 %")});
        in.footerLines.push_back({false, -20, 0, 0, QStringLiteral("Remise")});
        in.footerLines.push_back({false, 50, 0, 0, QStringLiteral("Déplacement")});
        return in;
    }
};

TEST_F(TotalsFooterAndVatTest, NoFooterLineLeavesTheNetAsItIs)
{
    const TotauxDocument t = calcule(FooterInput());
    EXPECT_NEAR(t.TotalHTNet, 351, cent);
    EXPECT_NEAR(t.TVA[1], 42.60, cent);  // 213 x 20 %
    EXPECT_NEAR(t.TVA[2], 7.59, cent);   // 138 x 5.5 % = 7.59
    EXPECT_NEAR(t.TotalTTC, 401.19, cent);
    EXPECT_NEAR(t.TotalTVA, t.TvaReelle, cent);
}

TEST_F(TotalsFooterAndVatTest, DiscountsAndSurchargeSpreadOverVatCodes)
{
    const TotauxDocument t = calcule(discountsAndCarriage());
    EXPECT_EQ(t.NbPostes, 3);
    EXPECT_NEAR(t.Postes[0].Montant, -35.10, cent);
    // The fixed 20 becomes a share of the total before the first discount: 20 / 351 = 5.698 %,
    // where 20 / 315.90 would give 6.331 %. The unrounded quotient is off by about 5.7e-6, so this
    // tolerance also checks that the percentage is rounded.
    EXPECT_NEAR(t.Postes[1].PourCent, -5.698, 1e-6);
    EXPECT_NEAR(t.Postes[1].MontantEuro, -3.05, cent); // 20 / 6.55957
    // 10 %: 213 -> 191.70, 138 -> 124.20; 20.00 at 5.698 %: -12.14 and -7.86;
    // the surcharge goes whole to the larger base, code 1.
    EXPECT_NEAR(t.HTNet[1], 229.56, cent);
    EXPECT_NEAR(t.HTNet[2], 116.34, cent);
    EXPECT_NEAR(t.TotalHTNet, 345.90, cent);
    // VAT is taken on what the footer leaves under each code: 229.56 x 20 % and 116.34 x 5.5 %.
    EXPECT_NEAR(t.TVA[1], 45.91, cent);
    EXPECT_NEAR(t.TVA[2], 6.40, cent);
    EXPECT_NEAR(t.TvaReelle, 52.31, cent);
    EXPECT_NEAR(t.TotalTTC, 398.21, cent);
}

TEST_F(TotalsFooterAndVatTest, SurchargeOnEqualBasesGoesToTheFirstCode)
{
    std::vector<LigneDocument> l{ligne(QLatin1Char(' '), 1, 0, 0, 100, 100, 1),
                                 ligne(QLatin1Char(' '), 1, 0, 0, 100, 100, 2)};
    TotauxDocument t;
    TotaliseDocument(l, francsContext(), t);
    FooterInput in;
    in.footerLines.push_back({false, 50, 0, 0, QStringLiteral("Port")});
    applyFooterAndVat(t, in, francsContext());
    // Neither base is the larger, so the whole 50 goes to code 1; it is not split.
    EXPECT_NEAR(t.HTNet[1], 150, cent);
    EXPECT_NEAR(t.HTNet[2], 100, cent);
}

TEST_F(TotalsFooterAndVatTest, ForcedTotalIsKeptWithinFiveCents)
{
    // The computed total is 398.21. 398.24 and 398.26 lie within 0.05 of it and are kept, the gap
    // going into the VAT: 52.31 + 0.03 = 52.34. 398.27 and 398.15 are 0.06 away, one on either
    // side, so the computed total comes back.
    struct Cas {
        double ttc;
        double tva;
        double ttcFinal;
    } cas[] = {{398.24, 52.34, 398.24}, {398.26, 52.36, 398.26}, {398.27, 52.31, 398.21}, {398.15, 52.31, 398.21}};
    for (const Cas& c : cas) {
        FooterInput in = discountsAndCarriage();
        in.deferredVat = true;
        in.forcedTotalInclVat = c.ttc;
        const TotauxDocument t = calcule(in);
        EXPECT_NEAR(t.TotalTVA, c.tva, cent) << c.ttc;
        // TvaReelle stays at the computed VAT even when TotalTVA takes up the gap. The amounts by
        // code follow TotalTVA, so their sum must agree with it.
        EXPECT_NEAR(t.TvaReelle, 52.31, cent);
        EXPECT_NEAR(t.TotalTTC, c.ttcFinal, cent);
        EXPECT_NEAR(t.TVA[1] + t.TVA[2], t.TotalTVA, cent);
    }
}

TEST_F(TotalsFooterAndVatTest, ProgressInvoiceDeductsThePreviousOne)
{
    std::vector<LigneDocument> l{ligne(QLatin1Char(' '), 1, 0, 0, 1500, 1500, 1)};
    TotauxDocument t;
    TotaliseDocument(l, francsContext(), t);
    FooterInput in;
    PreviousInvoice p;
    // The previous invoice comes off the net only: 1500 - 1000 = 500, taxed at 20 % = 100. TotalHT
    // and HT keep the full 1500.
    p.TotalHT = 1000;
    p.HT[1] = 1000;
    in.previous = p;
    applyFooterAndVat(t, in, francsContext());
    EXPECT_NEAR(t.TotalHT, 1500, cent);
    EXPECT_NEAR(t.HT[1], 1500, cent);
    EXPECT_NEAR(t.TotalHTNet, 500, cent);
    EXPECT_NEAR(t.TVA[1], 100, cent);
}

TEST_F(TotalsFooterAndVatTest, EuroDocumentDerivesFrancsFromItsOwnAmounts)
{
    std::vector<LigneDocument> l{ligne(QLatin1Char(' '), 1, 0, 0, 655.96, 655.96, 1)};
    l[0].Prix.PvEuro = 100;
    l[0].Prix.PvNetEuro = 100;
    TotauxDocument t;
    TotaliseDocument(l, francsContext(), t);
    FooterInput in;
    in.CalculEuro = true;
    // In a euro document the euro amount leads and the franc one is derived: -10 x 6.55957 =
    // -65.60. The net is 100, less 10 of discount and 10 of previous invoice, so 80, or 96 with
    // VAT.
    in.footerLines.push_back({false, 0, -10, 0, QStringLiteral("Remise")});
    PreviousInvoice p;
    // The previous invoice was made in francs, so its 65.60 must be divided by the rate before it
    // is taken from a euro net.
    p.CalculEuro = false;
    p.TotalHT = 65.60; // 10.00 euros
    p.HT[1] = 65.60;
    in.previous = p;
    applyFooterAndVat(t, in, francsContext());
    EXPECT_NEAR(t.HTPrecEuro, 10, cent);
    EXPECT_NEAR(t.Postes[0].Montant, -65.60, cent);
    EXPECT_NEAR(t.TotalHTNetEuro, 80, cent);
    EXPECT_NEAR(t.TotalTTCEuro, 96, cent);
}
