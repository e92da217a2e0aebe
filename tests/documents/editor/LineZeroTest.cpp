/*
 * Checks that lineZero(), which condenses the lines before the first section into one record, can
 * be put in front of a document without moving its totals. The same lines go through
 * TotaliseDocument() twice, without and with that record, and the results are compared field by
 * field; the record's own sums are checked against worked figures.
 */
#include "documents/engine/LineBuilders.h"

#include "documents/editor/LineZero.h"
#include "documents/engine/TotaliseDocument.h"

#include <gtest/gtest.h>

using namespace body;

namespace {

// Line 0 carries the lines before the first section: the engine must come to
// the same totals with it in front of the lines as without it.
TEST(LineZeroTest, StoredInFrontItLeavesTheDocumentTotalsAsTheyWere)
{
    std::vector<LigneDocument> lignes;
    LigneDocument ouvrage = ligne(QLatin1Char('O'), 3, 50, 61.5, 77.004, 77.004, 1, 1);
    ouvrage.Temps = 1.5;
    ouvrage.Prix.PvNetEuro = 11.74;
    lignes.push_back(ouvrage);
    // A component under the work above: counting its 2 × 8 would add 16 to a sum that already has
    // the work in it.
    lignes.push_back(ligne(QLatin1Char('F'), 2, 5, 6, 8, 8, 1, 1));
    LigneDocument option = ligne(QLatin1Char(' '), 1, 80, 90, 100, 100, 2);
    option.Drapeaux.Variante = true;
    lignes.push_back(option);
    for (const LigneDocument& l : referenceEstimate())
        lignes.push_back(l);

    CalculationContext contexte;
    contexte.Taux = {0, 20, 5.5, 0, 0, 0};
    TotauxDocument sans;
    TotaliseDocument(lignes, contexte, sans);

    const LigneDocument zero = lineZero(lignes, QStringLiteral("L=2"), QStringLiteral("2"), 2);
    std::vector<LigneDocument> avec{zero};
    avec.insert(avec.end(), lignes.begin(), lignes.end());
    TotauxDocument total;
    TotaliseDocument(avec, contexte, total);

    EXPECT_EQ(zero.Type, QLatin1Char('T'));
    EXPECT_EQ(zero.IdTranche, QStringLiteral("00"));
    EXPECT_EQ(zero.Qte, 1);
    EXPECT_EQ(zero.FormuleMetre, QStringLiteral("L=2"));
    // 3 × 77.004 is 231.012 and counts as 231.01. In the same way 3 × 11.74 gives 35.22 for the
    // euro sum, and 3 × 1.5 gives 4.5 for Temps.
    EXPECT_DOUBLE_EQ(zero.Prix.PvNet, 231.01 + 30) << "the work and the free line, not the component or the option";
    EXPECT_DOUBLE_EQ(zero.Prix.PvNetEuro, 35.22);
    EXPECT_DOUBLE_EQ(zero.Temps, 4.5);
    EXPECT_DOUBLE_EQ(total.TotalDeb, sans.TotalDeb);
    EXPECT_DOUBLE_EQ(total.TotalPR, sans.TotalPR);
    EXPECT_DOUBLE_EQ(total.TotalPv, sans.TotalPv);
    EXPECT_DOUBLE_EQ(total.TotalHT, sans.TotalHT);
    EXPECT_DOUBLE_EQ(total.TotalHTEuro, sans.TotalHTEuro);
    EXPECT_DOUBLE_EQ(total.Variante, sans.Variante);
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(total.HT[static_cast<std::size_t>(i)], sans.HT[static_cast<std::size_t>(i)]) << "code " << i;
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(total.Temps[static_cast<std::size_t>(i)], sans.Temps[static_cast<std::size_t>(i)]);
}

} // namespace
