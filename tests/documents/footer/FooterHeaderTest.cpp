/*
 * Checks how readFooterHeader follows FacPrec from an invoice back through its predecessors. From
 * F3 it passes F2 and ends at F1, which becomes the source, while the direct predecessor F2
 * becomes the previous invoice. An unknown code gives an empty result.
 */
#include "documents/engine/CompanyFixture.h"
#include "documents/footer/FooterHeader.h"

namespace {

class FooterHeaderTest : public CompanyFixture {};

TEST_F(FooterHeaderTest, AChainOfPreviousInvoicesLeadsBackToTheFirstOne)
{
    addHeader(QStringLiteral("Facture"), QStringLiteral("F1"), {{"NumOrdre", 1}, {"CalculEuro", true}, {"TotalPv", 500.0}});
    addHeader(QStringLiteral("Facture"), QStringLiteral("F2"), {{"NumOrdre", 2}, {"FacPrec", "F1"}, {"TotalPv", 900.0}, {"TotalHT", 300.0}});
    addHeader(QStringLiteral("Facture"), QStringLiteral("F3"), {{"NumOrdre", 3}, {"FacPrec", "F2"}, {"TotalPv", 1200.0}});
    const auto h = readFooterHeader(*db, QStringLiteral("FACCLI"), QStringLiteral("F3"));
    ASSERT_TRUE(h);
    ASSERT_TRUE(h->source);
    EXPECT_TRUE(h->source->calculEuro);
    // 500 belongs to F1. Stopping one step early would give the 900 of F2.
    EXPECT_EQ(h->source->totalPv, 500);
    EXPECT_TRUE(h->balancingOffered()) << "F3 is kept in francs";
    ASSERT_TRUE(h->previous);
    EXPECT_EQ(h->previous->TotalHT, 300) << "the previous invoice is the one deducted";
    EXPECT_FALSE(readFooterHeader(*db, QStringLiteral("FACCLI"), QStringLiteral("F4")));
}

// F2 and F3 name each other, so a walk without a stop would not return. The header is still read
// and still counts as a progress chain.
TEST_F(FooterHeaderTest, AChainThatLoopsBackStops)
{
    addHeader(QStringLiteral("Facture"), QStringLiteral("F2"), {{"NumOrdre", 2}, {"FacPrec", "F3"}, {"TotalPv", 900.0}});
    addHeader(QStringLiteral("Facture"), QStringLiteral("F3"), {{"NumOrdre", 3}, {"FacPrec", "F2"}, {"TotalPv", 1200.0}});
    const auto h = readFooterHeader(*db, QStringLiteral("FACCLI"), QStringLiteral("F3"));
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->progressChain());
}

} // namespace
