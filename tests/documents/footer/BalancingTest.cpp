/*
 * Checks the balancing of an invoice chain: the origin's total less this invoice and the previous
 * ones. In francs 400.13 - 300 - 100 = 0.13, in euros 61 - 45.73 - 15.24 = 0.03. The sign picks
 * the wording, and the amount is printed without it.
 */
#include "documents/footer/Balancing.h"

#include <gtest/gtest.h>

namespace {

TEST(BalancingTest, TheDifferenceOfTheChainAgainstItsOriginSaysWhatToAddOrDeduct)
{
    FooterFigures f;
    f.htDevis = {400.13, 61};
    f.totalHT = {300, 45.73};
    f.precedent = {100, 15.24};
    EXPECT_NEAR(balancingDifference(f, false, 2), 0.13, 1e-9);
    EXPECT_NEAR(balancingDifference(f, true, 2), 0.03, 1e-9);
    EXPECT_TRUE(balancingMessage(0.13, QStringLiteral("FrF"), 2).contains(QStringLiteral("d'ajouter@0,13 FrF à cette facture.")));
    EXPECT_TRUE(balancingMessage(-0.13, QStringLiteral("FrF"), 2).contains(QStringLiteral("de déduire@0,13 FrF de cette facture.")));
    const QString done = balancingMessage(0, QStringLiteral("FrF"), 2);
    EXPECT_TRUE(done.startsWith(QStringLiteral("i#")));
    EXPECT_TRUE(done.endsWith(QStringLiteral("@@Cette facture est déjà soldée.")));
}

} // namespace
