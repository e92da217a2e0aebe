/*
 * Checks the toggles that mark lines as not printed, not included, followed by a page break or
 * ended by a hard line break. The first two act on a block found by flagHead and flagBlockEnd, and
 * refuse a line that has its flag from a section or work above. Totals and numbers must follow in
 * the same call, so the tests compare headings with a fresh engine summation and with the expected
 * numbers. Prices in the hand-built bodies are 1.32 times the cost: 10 gives 13.20.
 */
#include "BodyFixture.h"
#include "PricedLines.h"

#include "documents/editor/DesignationEdit.h"
#include "documents/editor/FlagToggles.h"
#include "documents/editor/LineNumbering.h"
#include "documents/editor/SectionInsertion.h"
#include "documents/engine/TotaliseBloc.h"

using namespace body;

namespace {

// Priced lines with the flag toggles and what they are checked against.
class Priced : public PricedLines {
public:
    bool toggle(int n, BlockFlag f, bool numerotation = true)
    {
        return BasculeDrapeau(store, n, f, numerotation, s);
    }
    // Gives one character per line, x where the flag is set, so a pattern such as "..xxxxx..."
    // shows the exact reach of a toggle. NotIncluded is read from the Variante field.
    QString flags(BlockFlag f) const
    {
        QString t;
        for (int i = 1; i <= store.count(); ++i)
            t += (f == BlockFlag::NotPrinted ? at(i).Drapeaux.NonEdit : at(i).Drapeaux.Variante) ? u'x' : u'.';
        return t;
    }
    // Lines without a number leave an empty place between the bars, so positions still match line
    // numbers.
    QString numbers() const
    {
        QStringList n;
        for (int i = 1; i <= store.count(); ++i)
            n << at(i).Numerotation;
        return n.join(QLatin1Char('|'));
    }
    // What the document engine sums for the block at line n (0: the whole
    // document), all element types together.
    std::pair<double, double> engineSum(int n) const
    {
        TotauxBloc t;
        CalculationContext c;
        // Lines are numbered from 1 here while the engine takes an index from 0, hence n - 1. The
        // document as a whole has no heading line and needs kRootBlock.
        TotaliseBloc(store.lines(), n == 0 ? kRootBlock : n - 1, c, t);
        return {t.Deb[0] + t.Deb[1] + t.Deb[2], t.Pv[0] + t.Pv[1] + t.Pv[2]};
    }
    // The heading at line n shows what a fresh summation of its lines gives.
    void expectFreshSum(int n) const
    {
        const auto [deb, pv] = engineSum(n);
        EXPECT_NEAR(at(n).Prix.Deb, deb, 1e-9) << n;
        EXPECT_NEAR(at(n).Prix.Pv, pv, 1e-9) << n;
    }
};

// Section 1 over 10, 2 x 20 and 5 closed by a subtotal, then 100:
// 13.20 + 52.80 + 6.60 = 72.60 of sales in the subtotal.
//  1 T   2 F   3 F   4 M   5 S   6 F
Priced sectionWithSubtotal()
{
    Priced b;
    b.add(u'F', 1, 10);
    b.add(u'F', 2, 20);
    b.add(u'M', 1, 5);
    b.add(u'F', 1, 100);
    EXPECT_EQ(InsereTranche(b.store, 1, 1, b.s), 1);
    EXPECT_EQ(InsereSousTotal(b.store, 5, b.s), 5);
    return b;
}

} // namespace

TEST(FlagTogglesBlockTest, IsTheHeadWithItsContinuationsItsWorkOrItsSection)
{
    const LineStore s = smallBody();
    struct Case {
        int ligne, tete, fin;
    } cases[] = {{1, 1, 1},  {2, 2, 8}, {3, 3, 7}, {4, 3, 7}, {5, 5, 5},
                 {6, 6, 7},  {8, 8, 8}, {9, 9, 10}, {10, 10, 10}};
    for (const Case& c : cases) {
        EXPECT_EQ(flagHead(s, c.ligne), c.tete) << c.ligne;
        EXPECT_EQ(flagBlockEnd(s, flagHead(s, c.ligne)), c.fin) << c.ligne;
    }
}

TEST(FlagTogglesBasculeDrapeauTest, ALineUnderANotPrintedSectionOrWorkCannotBePrintedOnItsOwn)
{
    Priced b;
    b.store = smallBody();
    b.store.at(9).Drapeaux = LineFlags{};

    ASSERT_TRUE(b.toggle(2, BlockFlag::NotPrinted));
    EXPECT_EQ(b.flags(BlockFlag::NotPrinted), QStringLiteral(".xxxxxxx.."));
    for (int n : {3, 4, 5, 6, 7, 8})
        EXPECT_FALSE(b.toggle(n, BlockFlag::NotPrinted)) << n;
    // A refusal must leave the flags untouched, for the line asked for as well as for its
    // neighbours.
    EXPECT_EQ(b.flags(BlockFlag::NotPrinted), QStringLiteral(".xxxxxxx.."));
    ASSERT_TRUE(b.toggle(2, BlockFlag::NotPrinted));
    EXPECT_EQ(b.flags(BlockFlag::NotPrinted), QStringLiteral(".........."));

    // From the work's text: the work, its text, its supply and its sub-work.
    ASSERT_TRUE(b.toggle(4, BlockFlag::NotPrinted));
    EXPECT_EQ(b.flags(BlockFlag::NotPrinted), QStringLiteral("..xxxxx..."));
    EXPECT_FALSE(b.toggle(7, BlockFlag::NotPrinted)) << "the sub-work keeps it, under its work";
    EXPECT_FALSE(b.toggle(6, BlockFlag::NotPrinted));
    ASSERT_TRUE(b.toggle(3, BlockFlag::NotPrinted));

    // A sub-work alone, then its component under it.
    ASSERT_TRUE(b.toggle(6, BlockFlag::NotPrinted));
    EXPECT_EQ(b.flags(BlockFlag::NotPrinted), QStringLiteral(".....xx..."));
    EXPECT_FALSE(b.toggle(7, BlockFlag::NotPrinted));
    ASSERT_TRUE(b.toggle(5, BlockFlag::NotPrinted)) << "the supply beside it is the work's";
    // Takes the flag off the supply again; the sub-work keeps its own.
    ASSERT_TRUE(b.toggle(5, BlockFlag::NotPrinted));
    b.store.checkInvariants();
}

TEST(FlagTogglesBasculeDrapeauTest, ASubSectionUnderAFlaggedSectionKeepsTheFlag)
{
    Priced b;
    b.add(u'F', 1, 10);
    b.add(u'F', 1, 20);
    ASSERT_EQ(InsereTranche(b.store, 1, 1, b.s), 1);
    ASSERT_EQ(InsereTranche(b.store, 3, 2, b.s), 3);
    ASSERT_TRUE(b.toggle(1, BlockFlag::NotIncluded));
    EXPECT_EQ(b.flags(BlockFlag::NotIncluded), QStringLiteral("xxxx"));
    EXPECT_FALSE(b.toggle(3, BlockFlag::NotIncluded));
    EXPECT_FALSE(b.toggle(4, BlockFlag::NotIncluded));
    // The section must give up the flag first: while it holds it, the sub-section's own toggle is
    // refused, as just checked.
    ASSERT_TRUE(b.toggle(1, BlockFlag::NotIncluded));
    ASSERT_TRUE(b.toggle(3, BlockFlag::NotIncluded)) << "the section above no longer has it";
    EXPECT_EQ(b.flags(BlockFlag::NotIncluded), QStringLiteral("..xx"));
    EXPECT_DOUBLE_EQ(b.at(1).Prix.Pv, 13.2) << "the not included sub-section leaves its section";
    EXPECT_DOUBLE_EQ(b.at(3).Prix.Pv, 26.4) << "and still sums its own lines";
    b.store.checkInvariants();
}

TEST(FlagTogglesBasculeDrapeauTest, ALineMadeNotIncludedLeavesItsSubtotalSectionAndDocument)
{
    Priced b = sectionWithSubtotal();
    ASSERT_DOUBLE_EQ(b.at(5).Prix.Pv, 72.6);
    ASSERT_DOUBLE_EQ(b.at(1).Prix.Pv, 204.6);

    ASSERT_TRUE(b.toggle(3, BlockFlag::NotIncluded));
    EXPECT_EQ(b.flags(BlockFlag::NotIncluded), QStringLiteral("..x..."));
    // The line of 2 x 20 takes 52.80 with it: 72.60 - 52.80 = 19.80 in the subtotal, and the costs
    // left are 10 + 5 = 15. The section drops by the same amount, from 204.60 to 151.80.
    EXPECT_DOUBLE_EQ(b.at(5).Prix.Pv, 19.8);
    EXPECT_DOUBLE_EQ(b.at(5).Prix.Deb, 15);
    EXPECT_DOUBLE_EQ(b.at(1).Prix.Pv, 151.8);
    // The heading is updated by the toggle; summing its lines afresh catches a heading that has
    // drifted from them.
    b.expectFreshSum(1);
    EXPECT_DOUBLE_EQ(b.engineSum(0).second, 151.8);

    ASSERT_TRUE(b.toggle(3, BlockFlag::NotIncluded));
    EXPECT_DOUBLE_EQ(b.at(5).Prix.Pv, 72.6);
    EXPECT_DOUBLE_EQ(b.at(1).Prix.Pv, 204.6);
    b.expectFreshSum(1);

    // The whole section: its lines go with it, and it leaves the document.
    ASSERT_TRUE(b.toggle(1, BlockFlag::NotIncluded));
    EXPECT_EQ(b.flags(BlockFlag::NotIncluded), QStringLiteral("xxxxxx"));
    EXPECT_DOUBLE_EQ(b.at(5).Prix.Pv, 72.6) << "the subtotal takes its section's flag";
    // Lines flagged together with their section still count inside it, so its heading keeps
    // 204.60. Seen from the document, which has no flag, the section is left out and the sum is 0.
    EXPECT_DOUBLE_EQ(b.at(1).Prix.Pv, 204.6);
    EXPECT_DOUBLE_EQ(b.engineSum(0).second, 0);
    EXPECT_FALSE(b.toggle(3, BlockFlag::NotIncluded));
    EXPECT_FALSE(b.toggle(5, BlockFlag::NotIncluded)) << "a subtotal's flag is its section's";
    b.store.checkInvariants();
}

TEST(FlagTogglesBasculeDrapeauTest, AComponentMadeNotIncludedLeavesItsWork)
{
    Priced b;
    b.add(kWork, 2, 0, 1);
    b.add(u'F', 2, 10, 1);
    b.add(u'M', 1, 5, 1);
    b.add(u'F', 1, 100);
    // The work was added at cost 0; this gives it its price from its components: 26.40 + 6.60 = 33
    // for one unit. With a quantity of 2 it brings 66 to the document, beside the 132 of the last
    // line.
    MajTranchesEtSousTotaux(b.store, b.s);
    ASSERT_DOUBLE_EQ(b.at(1).Prix.Pv, 33);
    ASSERT_DOUBLE_EQ(b.engineSum(0).second, 66 + 132);

    ASSERT_TRUE(b.toggle(3, BlockFlag::NotIncluded));
    // The labour's 6.60 leaves the unit price of the work, and the document loses it twice: 2 x
    // 26.40 = 52.80.
    EXPECT_DOUBLE_EQ(b.at(1).Prix.Pv, 26.4);
    EXPECT_DOUBLE_EQ(b.engineSum(0).second, 52.8 + 132);
    // The block takes the new state of its head; lines are not inverted one by one, or the labour,
    // already flagged, would come back. As it now shares the work's flag it counts in the work
    // again, which returns to 33.
    ASSERT_TRUE(b.toggle(1, BlockFlag::NotIncluded)) << "the work takes it with its contents";
    EXPECT_EQ(b.flags(BlockFlag::NotIncluded), QStringLiteral("xxx."));
    EXPECT_DOUBLE_EQ(b.at(1).Prix.Pv, 33);
    EXPECT_DOUBLE_EQ(b.engineSum(0).second, 132);
    b.store.checkInvariants();
}

TEST(FlagTogglesBasculeDrapeauTest, OnAnInvoiceANotIncludedLineLosesItsProgress)
{
    Priced b;
    // Makes the settings those of an invoice; the toggle then resets the progress of 40 to 0.
    b.s.facture = true;
    b.add(u'F', 1, 10);
    b.store.at(1).Avt = 40;
    ASSERT_TRUE(b.toggle(1, BlockFlag::NotIncluded));
    EXPECT_EQ(b.at(1).Avt, 0);
}

TEST(FlagTogglesBasculeDrapeauTest, ALineMadeNotPrintedLosesItsNumberAndTheNextAreRenumbered)
{
    Priced b;
    b.add(u'F', 1, 10);
    b.add(kWork, 1, 0, 1);
    b.add(u'F', 1, 10, 1);
    b.add(u'F', 1, 20);
    ASSERT_EQ(InsereTranche(b.store, 1, 1, b.s), 1);
    RenumeroteLignes(b.store, 1, 1);
    ASSERT_EQ(b.numbers(), QStringLiteral("1|1.1|1.2||1.3"));

    ASSERT_TRUE(b.toggle(3, BlockFlag::NotPrinted));
    // The work gives up 1.2 and the line after it moves from 1.3 to 1.2, so the printed numbers
    // have no gap.
    EXPECT_EQ(b.numbers(), QStringLiteral("1|1.1|||1.2"));
    EXPECT_FALSE(b.toggle(4, BlockFlag::NotPrinted));
    ASSERT_TRUE(b.toggle(3, BlockFlag::NotPrinted));
    EXPECT_EQ(b.numbers(), QStringLiteral("1|1.1|1.2||1.3"));

    ASSERT_TRUE(b.toggle(1, BlockFlag::NotPrinted));
    // Four bars and nothing between them: the section and its four lines have lost their numbers.
    // Printing the section again brings back the same numbering.
    EXPECT_EQ(b.numbers(), QStringLiteral("||||"));
    ASSERT_TRUE(b.toggle(1, BlockFlag::NotPrinted));
    EXPECT_EQ(b.numbers(), QStringLiteral("1|1.1|1.2||1.3"));

    // Numbering off: the numbers stay as they are.
    ASSERT_TRUE(b.toggle(2, BlockFlag::NotPrinted, false));
    EXPECT_EQ(b.numbers(), QStringLiteral("1|1.1|1.2||1.3"));
    b.store.checkInvariants();
}

TEST(FlagTogglesBasculeSautPageTest, TogglesExceptOnAContinuationLine)
{
    LineStore s = smallBody();
    // Collects the messages shown, so the test can check that an accepted toggle says nothing and
    // that a refused one explains itself.
    MessageRecorder told;
    ASSERT_TRUE(BasculeSautPage(s, 3));
    EXPECT_TRUE(s.line(3).Drapeaux.SautPage);
    ASSERT_TRUE(BasculeSautPage(s, 3));
    EXPECT_FALSE(s.line(3).Drapeaux.SautPage);
    EXPECT_TRUE(told.texts.isEmpty());

    EXPECT_FALSE(BasculeSautPage(s, 4));
    EXPECT_FALSE(s.line(4).Drapeaux.SautPage);
    EXPECT_EQ(told.texts, QStringList{"L'insertion d'un saut de page n'est pas\nautorisé à l'intérieur d'un libellé."});
    EXPECT_EQ(told.titles, QStringList{"Insertion d'un saut de page"});
}

namespace {

class FlagTogglesSautLigneTest : public BodyFixture {
protected:
    // Adds "/" to a piece that ends with a hard break, which tells it apart from one cut at the
    // column width.
    QStringList pieces(const LineStore& s) const
    {
        QStringList p;
        for (int i = 1; i <= s.count(); ++i)
            p << QString(s.line(i).Type) + QLatin1Char(':') + s.line(i).Libelle
                    + (s.line(i).Drapeaux.SautLigne ? QStringLiteral("/") : QString());
        return p;
    }
};

} // namespace

TEST_F(FlagTogglesSautLigneTest, AHardBreakTakenOffOrPutOnReflowsTheDesignation)
{
    add(QStringLiteral("Devis"), {{"Code", "D1"}, {"DossierEuro", false}});
    LigneDocument article = line(u'F', 1, QStringLiteral("Parpaing creux de 20 cm\r\nhourdé au mortier"));
    addLines(QStringLiteral("DevisLigne"), QStringLiteral("D1"), {article, line(u'F', 2, QStringLiteral("Suite"))});
    const auto corps = open(QStringLiteral("DEVCLI"), QStringLiteral("D1"));
    LineStore& s = corps->store();
    ASSERT_EQ(pieces(s), (QStringList{"F:Parpaing creux de ", "E:20 cm/", "E:hourdé au mortier", "F:Suite"}))
        << pieces(s).join(QLatin1Char('|')).toStdString();

    // Called on a continuation, it returns the head line of the designation. The break is replaced
    // by a blank, since "20 cm" and "hourdé" would run together otherwise, and the text is cut
    // again from there.
    EXPECT_EQ(BasculeSautLigne(*corps, 2), 1);
    EXPECT_EQ(pieces(s), (QStringList{"F:Parpaing creux de ", "E:20 cm hourdé au ", "E:mortier", "F:Suite"}))
        << pieces(s).join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(corps->modified());

    EXPECT_EQ(BasculeSautLigne(*corps, 1), 1);
    // A hard break now ends the first piece, so the blank that closed it is dropped; the pieces
    // after it are cut as before.
    EXPECT_EQ(pieces(s), (QStringList{"F:Parpaing creux de/", "E:20 cm hourdé au ", "E:mortier", "F:Suite"}))
        << pieces(s).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(designationText(s, 1), QStringLiteral("Parpaing creux de\r\n20 cm hourdé au mortier"));
    s.checkInvariants();
}
