#include "PricedBody.h"

#include "documents/editor/SectionFigures.h"
#include "documents/editor/SubtotalFigures.h"

#include <functional>

using namespace body;

namespace {

// The body after a change made through the difference, next to the same
// body summed afresh.
class Difference : public PricedBody {
public:
    // Line n takes `change` and the difference goes up.
    bool change(int n, const std::function<void(LigneDocument&)>& change)
    {
        const LigneDocument avant = store.line(n);
        change(store.at(n));
        return MajTranchesParDifference(store, n, avant, s);
    }
    void expectAsFreshSummation() const
    {
        LineStore frais = store;
        MajTranchesEtSousTotaux(frais, s);
        for (int i = 1; i <= store.count(); ++i) {
            const LigneDocument& a = store.line(i);
            if (!isSectionOrSubtotal(a.Type))
                continue;
            const LigneDocument& b = frais.line(i);
            const LinePrices& p = a.Prix;
            const LinePrices& q = b.Prix;
            const double ici[] = {p.Deb, p.Pr, p.Pv, p.PvEuro, p.PvNet, p.PvNetEuro, p.Fg, p.Ben, p.coef, a.Temps, a.Avt};
            const double la[] = {q.Deb, q.Pr, q.Pv, q.PvEuro, q.PvNet, q.PvNetEuro, q.Fg, q.Ben, q.coef, b.Temps, b.Avt};
            for (std::size_t k = 0; k < std::size(ici); ++k)
                EXPECT_NEAR(ici[k], la[k], 1e-9) << "line " << i << ", figure " << k;
        }
        expectFreshSums(store);
    }
};

} // namespace

TEST(SectionFiguresTest, ALineChangeReachesItsSubSectionSectionAndSubtotal)
{
    Difference b;
    ASSERT_TRUE(b.change(10, [](LigneDocument& l) {
        l.Qte = 5;
        PricedBody::price(l, 8);
    }));
    EXPECT_DOUBLE_EQ(b.at(4).Prix.Pv, 6.6 + 29.04 + 5 * 10.56);
    EXPECT_DOUBLE_EQ(b.at(11).Prix.Pv, b.at(4).Prix.Pv);
    EXPECT_DOUBLE_EQ(b.at(1).Prix.Pv, 13.2 + 52.8 + b.at(4).Prix.Pv);
    EXPECT_DOUBLE_EQ(b.at(12).Prix.Pv, 132) << "the next section is not touched";
    b.expectAsFreshSummation();

    // A labour line of the section itself: time as well, no subtotal.
    ASSERT_TRUE(b.change(3, [](LigneDocument& l) {
        l.Qte = 3.5;
        l.Temps = 1.25;
    }));
    EXPECT_DOUBLE_EQ(b.at(1).Temps, 4.38 + 4);
    b.expectAsFreshSummation();
}

TEST(SectionFiguresTest, ALineMadeNotIncludedLeavesTheFiguresAndComesBack)
{
    Difference b;
    ASSERT_TRUE(b.change(5, [](LigneDocument& l) { l.Drapeaux.Variante = true; }));
    EXPECT_DOUBLE_EQ(b.at(11).Prix.Pv, 63.36 - 6.6);
    EXPECT_DOUBLE_EQ(b.at(1).Prix.Pv, 129.36 - 6.6);
    b.expectAsFreshSummation();
    // A price change of a line that does not count changes nothing.
    ASSERT_TRUE(b.change(5, [](LigneDocument& l) { PricedBody::price(l, 50); }));
    EXPECT_DOUBLE_EQ(b.at(1).Prix.Pv, 129.36 - 6.6);
    ASSERT_TRUE(b.change(5, [](LigneDocument& l) { l.Drapeaux.Variante = false; }));
    EXPECT_DOUBLE_EQ(b.at(1).Prix.Pv, 129.36 - 6.6 + 66);
    b.expectAsFreshSummation();
}

TEST(SectionFiguresTest, AWorkAndASubSectionPassOnTheirOwnChange)
{
    Difference b;
    // The work recomputed from a changed component, as cell entry does.
    ASSERT_TRUE(b.change(7, [&](LigneDocument&) {
        PricedBody::price(b.store.at(8), 6);
        recalculeBloc(b.store, 7, {}, b.s);
    }));
    EXPECT_DOUBLE_EQ(b.at(7).Prix.Pv, 7.92 + 10.56);
    b.expectAsFreshSummation();

    // A sub-section's heading counts once in its section.
    ASSERT_TRUE(b.change(4, [&](LigneDocument&) {
        b.store.at(10).Qte = 1;
        recalculeBloc(b.store, 4, {}, b.s);
    }));
    // The subtotal takes the line's own change, not the heading's.
    RecalculeSousTotaux(b.store, b.s.decPTot);
    b.expectAsFreshSummation();
}

TEST(SectionFiguresTest, AChangedVatCodeAsksForAFreshSummation)
{
    Difference b;
    const LinePrices avant = b.at(1).Prix;
    EXPECT_FALSE(b.change(2, [](LigneDocument& l) {
        l.Tva = 2;
        l.Qte = 4;
    }));
    EXPECT_DOUBLE_EQ(b.at(1).Prix.Pv, avant.Pv);
}

TEST(SectionFiguresTest, OnAnInvoiceTheHeadingsFollowTheirProgress)
{
    Difference b;
    b.s.facture = true;
    b.store.at(1).QteOrig = 1;
    b.store.at(1).PvOrig = 258.72; // twice the section's price
    b.store.at(4).QteOrig = 0;
    MajTranchesEtSousTotaux(b.store, b.s);
    ASSERT_TRUE(b.change(2, [](LigneDocument& l) { l.Qte = 2; }));
    EXPECT_DOUBLE_EQ(b.at(1).Avt, Arrondit((129.36 + 13.2) / 258.72 * 100, 2));
    ASSERT_TRUE(b.change(10, [](LigneDocument& l) { l.Qte = 4; }));
    EXPECT_DOUBLE_EQ(b.at(4).Avt, 100) << "no original amount";
    b.expectAsFreshSummation();
}
