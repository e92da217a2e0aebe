/*
 * Follows the price update done by hand, one article at a time. A PriceUpdateWalk is built with a
 * change, a supplier and a scope; premier must find an article before the others are useful,
 * suivant and precedent move, and valide writes the article on display. Each move reloads the
 * public fields, with the stored prices in saisie.actuel and the proposed ones in saisie.nouveau.
 * Moving writes nothing, so the tests compare the display with the tables before and after valide.
 */
#include "library/priceupdate/PriceUpdateWalk.h"

#include "library/pricechanges/PriceChange.h"
#include "library/LibraryFixture.h"
#include "support/MessageRecorder.h"

namespace {

using pricechange_tests::change;

// A default scope names no article and no selection, which means every article.
PorteeTarifs all()
{
    return {};
}

PorteeTarifs selection(const QVariantList& keys)
{
    PorteeTarifs p;
    // Set even when keys is empty: an empty selection shows nothing, while leaving this false
    // would mean the whole table.
    p.selection = true;
    p.cles = keys;
    return p;
}

class PriceUpdateWalkTest : public LibraryTest {
protected:
    PriceUpdateWalkTest() : LibraryTest({"ElementPrixAchat", "Fournisseur"}) {}

    // PA 10, Fg 20, Ben 25, coef 1.5, Pv 15.
    void priced(const QString& code, const QString& type = "F", int numPA = 0)
    {
        add("ElementArt", {{"Code", code}, {"Type", type}, {"libellestd", "Libellé " + code}, {"PA", 10.0},
                           {"Fg", 20.0}, {"Pr", 12.0}, {"Ben", 25.0}, {"coef", 1.5}, {"Pv", 15.0}, {"NumPA", numPA}});
    }
    void row(const QString& code, int numPA, const QString& four, double pub, double remise)
    {
        add("ElementPrixAchat", {{"CodeElem", code}, {"NumPA", numPA}, {"CodeFour", four}, {"PAPublic", pub},
                                 {"RemiseFour", remise}, {"PaNet", pub * (1 - remise / 100)}});
    }
    double rowField(const QString& code, int numPA, const QString& name)
    {
        return value(QStringLiteral("SELECT %1 FROM ElementPrixAchat WHERE CodeElem = '%2' AND NumPA = %3")
                         .arg(name, code)
                         .arg(numPA))
            .toDouble();
    }
    // Counts the articles stamped by a write. A supplier row changed on its own does not show
    // here.
    int written() { return value("SELECT COUNT(*) FROM ElementArt WHERE MotifMAJ = 'Tarifs articles'").toInt(); }
};

} // namespace

TEST_F(PriceUpdateWalkTest, DefaultRowIsShownAndWrittenWithTheArticle)
{
    priced("SABLE", "F", 1);
    row("SABLE", 1, "LAFARG", 100, 10);
    add("Fournisseur", {{"Code", "LAFARG"}, {"Nom", "Lafarge"}});
    work("MUR");
    line("MUR", 1, "SABLE", 2);
    PriceUpdateWalk p(*base, change('P', 10, false), {}, all());
    ASSERT_TRUE(p.premier());
    EXPECT_EQ(p.code, "SABLE");
    EXPECT_EQ(p.libelle, "Libellé SABLE");
    EXPECT_EQ(p.codeFour, "LAFARG");
    EXPECT_EQ(p.nomFour, "Lafarge");
    EXPECT_TRUE(p.publicModifiable);
    // The display starts from the default row's net of 90, not from the article's stored PA of 10.
    // Then 110 less 10% is 99, 99 x 1.2 = 118.8 and 118.8 x 1.25 = 148.5.
    EXPECT_DOUBLE_EQ(p.saisie.actuel.PaNet, 90);
    EXPECT_DOUBLE_EQ(p.saisie.nouveau.PAPublic, 110);
    EXPECT_DOUBLE_EQ(p.saisie.nouveau.PaNet, 99);
    EXPECT_DOUBLE_EQ(p.saisie.nouveau.Pr, 118.8);
    EXPECT_DOUBLE_EQ(p.saisie.nouveau.Pv, 148.5);
    // Writes both the supplier row and the article, as the checks on the two tables show.
    ASSERT_TRUE(p.valide());
    EXPECT_DOUBLE_EQ(field("ElementArt", "SABLE", "PA"), 99);
    EXPECT_DOUBLE_EQ(field("ElementArt", "SABLE", "Pr"), 118.8);
    EXPECT_DOUBLE_EQ(field("ElementArt", "SABLE", "coef"), 1.5);
    EXPECT_DOUBLE_EQ(field("ElementArt", "SABLE", "Pv"), 148.5);
    EXPECT_DOUBLE_EQ(rowField("SABLE", 1, "PAPublic"), 110);
    EXPECT_DOUBLE_EQ(rowField("SABLE", 1, "PaNet"), 99);
    EXPECT_EQ(written(), 1);
    // Queued for the next run of the queue, not priced here.
    EXPECT_EQ(queued(), QStringList{"MUR"});
}

TEST_F(PriceUpdateWalkTest, WrittenValuesAreRoundedToTheirFieldsDecimals)
{
    priced("SABLE");
    PriceUpdateWalk p(*base, change('P', 10, true), {}, all());
    ASSERT_TRUE(p.premier());
    ASSERT_TRUE(p.valide());
    EXPECT_DOUBLE_EQ(field("ElementArt", "SABLE", "PA"), 11);
    EXPECT_DOUBLE_EQ(field("ElementArt", "SABLE", "Pr"), 13.2);
    EXPECT_DOUBLE_EQ(field("ElementArt", "SABLE", "Pv"), 15);
    // 15 / 13.2 - 1 is 13.636363...%, and the coefficient 15 / 11 is 1.36363636.... The close
    // comparison holds because the stored values are cut to four and six decimals.
    EXPECT_DOUBLE_EQ(field("ElementArt", "SABLE", "Ben"), 13.6364);
    EXPECT_DOUBLE_EQ(field("ElementArt", "SABLE", "coef"), 1.363636);
}

TEST_F(PriceUpdateWalkTest, MovingNeverWritesAndStopsAtEitherEnd)
{
    priced("A");
    priced("B");
    priced("C");
    PriceUpdateWalk p(*base, change('P', 10, false), {}, all());
    ASSERT_TRUE(p.premier());
    // A move that finds nothing returns false and leaves the display where it was, here on A and
    // further down on C.
    EXPECT_FALSE(p.precedent());
    EXPECT_EQ(p.code, "A");
    ASSERT_TRUE(p.suivant());
    ASSERT_TRUE(p.suivant());
    EXPECT_EQ(p.code, "C");
    EXPECT_FALSE(p.suivant());
    EXPECT_EQ(p.code, "C");
    // Each article is computed from its own stored 10; passing over A and B has not added up their
    // increases.
    EXPECT_DOUBLE_EQ(p.saisie.nouveau.PaNet, 11);
    ASSERT_TRUE(p.precedent());
    EXPECT_EQ(p.code, "B");
    EXPECT_EQ(written(), 0);
    // The article shown after a move that found none is still the one written.
    ASSERT_TRUE(p.precedent());
    EXPECT_FALSE(p.precedent());
    ASSERT_TRUE(p.valide());
    EXPECT_DOUBLE_EQ(field("ElementArt", "A", "PA"), 11);
    EXPECT_EQ(written(), 1);
}

TEST_F(PriceUpdateWalkTest, DiscountPassesOverLabourAndEquipment)
{
    priced("A", "M");
    priced("B", "F");
    priced("C", "A");
    priced("D", "F");
    PriceUpdateWalk p(*base, change('R', 10, false), {}, all());
    ASSERT_TRUE(p.premier());
    EXPECT_EQ(p.code, "B");
    ASSERT_TRUE(p.suivant());
    EXPECT_EQ(p.code, "D");
    EXPECT_FALSE(p.suivant());
    // Going back skips C by the same rule as going forward, so both directions show the same
    // articles.
    ASSERT_TRUE(p.precedent());
    EXPECT_EQ(p.code, "B");
}

TEST_F(PriceUpdateWalkTest, NoArticleToShow)
{
    priced("A", "M");
    // Three ways to have nothing to show: a discount with labour alone, a supplier without any
    // row, and an empty selection. None of them is an error beyond premier returning false.
    EXPECT_FALSE(PriceUpdateWalk(*base, change('R', 10, false), {}, all()).premier());
    EXPECT_FALSE(PriceUpdateWalk(*base, change('P', 10, false), "NULPART", all()).premier());
    EXPECT_FALSE(PriceUpdateWalk(*base, change('P', 10, false), {}, selection({})).premier());
}

TEST_F(PriceUpdateWalkTest, GivenSupplierRows)
{
    add("Fournisseur", {{"Code", "POINT"}, {"Nom", "Point P"}});
    priced("A", "F", 1);
    row("A", 1, "POINT", 100, 10);  // its default row
    priced("B", "F", 1);
    row("B", 1, "AUTRE", 50, 0);  // no row of POINT: passed over
    priced("C", "F", 1);
    row("C", 1, "AUTRE", 50, 0);
    row("C", 2, "POINT", 200, 0);  // not its default row
    priced("D");
    row("D", 1, "POINT", 20, 0);  // no default row at all
    PriceUpdateWalk p(*base, change('P', 10, false), "POINT", all());
    ASSERT_TRUE(p.premier());
    EXPECT_EQ(p.code, "A");
    // False because POINT's row is A's default one, so valide will write the article too. On C the
    // flag is true and valide stops at the row.
    EXPECT_FALSE(p.nonEcrit);
    EXPECT_EQ(p.nomFour, "Point P");
    ASSERT_TRUE(p.valide());
    ASSERT_TRUE(p.suivant());
    EXPECT_EQ(p.code, "C");
    EXPECT_TRUE(p.nonEcrit);
    // Shown from the row: its net price through the article's rates.
    EXPECT_DOUBLE_EQ(p.saisie.actuel.Pr, 240);
    EXPECT_DOUBLE_EQ(p.saisie.actuel.Pv, 300);
    ASSERT_TRUE(p.valide());
    ASSERT_TRUE(p.suivant());
    EXPECT_EQ(p.code, "D");
    ASSERT_TRUE(p.valide());

    EXPECT_DOUBLE_EQ(field("ElementArt", "A", "PA"), 99);
    EXPECT_DOUBLE_EQ(rowField("A", 1, "PaNet"), 99);
    EXPECT_DOUBLE_EQ(rowField("B", 1, "PaNet"), 50);
    EXPECT_DOUBLE_EQ(rowField("C", 2, "PAPublic"), 220);
    EXPECT_DOUBLE_EQ(rowField("C", 2, "PaNet"), 220);
    EXPECT_DOUBLE_EQ(rowField("C", 1, "PaNet"), 50);
    EXPECT_DOUBLE_EQ(field("ElementArt", "C", "PA"), 10);
    EXPECT_DOUBLE_EQ(field("ElementArt", "C", "Pv"), 15);
    EXPECT_DOUBLE_EQ(rowField("D", 1, "PaNet"), 22);
    EXPECT_DOUBLE_EQ(field("ElementArt", "D", "PA"), 10);
    // Three validations, but A alone was written as an article; C and D had just their POINT rows
    // changed.
    EXPECT_EQ(written(), 1);
}

TEST_F(PriceUpdateWalkTest, UnknownSupplierNames)
{
    priced("A", "F", 1);
    row("A", 1, "DISPARU", 100, 10);
    PriceUpdateWalk byDefault(*base, change('P', 10, false), {}, all());
    ASSERT_TRUE(byDefault.premier());
    // No supplier record exists for the row's code. The text shown in its place depends on how the
    // row was reached: through the article's default row here, through the supplier given to the
    // walk below.
    EXPECT_EQ(byDefault.codeFour, "Origine");
    EXPECT_EQ(byDefault.nomFour, "");
    PriceUpdateWalk given(*base, change('P', 10, false), "DISPARU", all());
    ASSERT_TRUE(given.premier());
    EXPECT_EQ(given.codeFour, "Inconnu");
}

TEST_F(PriceUpdateWalkTest, SelectionInItsOrderUpToAMissingKey)
{
    priced("A");
    priced("B");
    priced("C");
    // The walk keeps the order of the keys, not that of the codes. ZZZ has no article and is
    // stepped over in both directions, whereas the automatic update ends its run at such a key.
    PriceUpdateWalk p(*base, change('P', 10, false), {}, selection({"C", "A", "ZZZ", "B"}));
    ASSERT_TRUE(p.premier());
    EXPECT_EQ(p.code, "C");
    ASSERT_TRUE(p.suivant());
    EXPECT_EQ(p.code, "A");
    // A missing key cannot be shown: the move goes on past it.
    ASSERT_TRUE(p.suivant());
    EXPECT_EQ(p.code, "B");
    EXPECT_FALSE(p.suivant());
    ASSERT_TRUE(p.precedent());
    EXPECT_EQ(p.code, "A");
}

TEST_F(PriceUpdateWalkTest, SingleArticleHasNoOther)
{
    priced("A");
    priced("B");
    // Scope limited to B by its code. A exists before it in the table, yet neither move reaches
    // it.
    PriceUpdateWalk p(*base, change('P', 10, false), {}, [] {
        PorteeTarifs s;
        s.code = "B";
        return s;
    }());
    ASSERT_TRUE(p.premier());
    EXPECT_EQ(p.code, "B");
    EXPECT_FALSE(p.suivant());
    EXPECT_FALSE(p.precedent());
    EXPECT_EQ(p.code, "B");
}
