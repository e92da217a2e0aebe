/*
 * Checks what one typed cell does to a priced line: the cost, the rates, the coefficient, the sale
 * price, the quantity and the progress are tied together, and cascadeCell recomputes the others
 * from the one given. supply builds a line, typeCells feeds it cells by column number, and
 * expectPrices compares the six linked figures. Where a question or refusal is expected, a
 * MessageRecorder is set up before the cell is typed and then holds the texts shown. The settings
 * passed along bring in invoices, VAT, euro calculation and a work's rates.
 */
#include "support/MessageRecorder.h"

#include "documents/editor/LineTypes.h"
#include "documents/editor/PriceCascade.h"

#include <gtest/gtest.h>

using namespace body;

namespace {

// The line starts with rates but no sale price or coefficient, so the first cost typed has to
// produce them. Its NumBuf of 7 is the number the previous-invoice lookup below answers to.
LigneDocument supply(double deb = 0, double fg = 10, double ben = 20)
{
    LigneDocument l;
    l.NumBuf = 7;
    l.Type = u'F';
    l.CodeElem = QStringLiteral("BRIQUE");
    l.Prix.Fg = fg;
    l.Prix.Ben = ben;
    l.Prix.Deb = deb;
    return l;
}

// Types the cells one after the other, stopping at the first refusal.
bool typeCells(LigneDocument& l, std::initializer_list<std::pair<int, double>> cells, const CascadeSettings& s = {})
{
    for (const auto& [col, v] : cells)
        if (!cascadeCell(l, col, v, s).accepted)
            return false;
    return true;
}

void expectPrices(const LigneDocument& l, double deb, double fg, double pr, double ben, double coef, double pv)
{
    EXPECT_DOUBLE_EQ(l.Prix.Deb, deb);
    EXPECT_DOUBLE_EQ(l.Prix.Fg, fg);
    EXPECT_DOUBLE_EQ(l.Prix.Pr, pr);
    EXPECT_DOUBLE_EQ(l.Prix.Ben, ben);
    EXPECT_DOUBLE_EQ(l.Prix.coef, coef);
    EXPECT_DOUBLE_EQ(l.Prix.Pv, pv);
}

TEST(PriceCascadeTest, CostRatesAndSalePriceFollowEachOtherToTheCent)
{
    MessageRecorder told;
    LigneDocument l = supply();
    // Column 5 is the cost: 10 with 10 % overheads gives a cost price of 11, and 20 % profit on
    // that gives 13.20, which is 1.32 times the cost.
    ASSERT_TRUE(typeCells(l, {{5, 10}}));
    expectPrices(l, 10, 10, 11, 20, 1.32, 13.2);
    EXPECT_DOUBLE_EQ(l.Qte, 1) << "a new priced line takes the default quantity";
    EXPECT_DOUBLE_EQ(l.Prix.PvEuro, 2.01);
    EXPECT_DOUBLE_EQ(l.Prix.PvNet, 13.2);

    // Typing the sale price works backwards and leaves the cost side alone: 15 / 10 gives the
    // coefficient 1.5, and 15 / 11 the profit of 36.3636 %, kept to four decimals.
    ASSERT_TRUE(typeCells(l, {{10, 15}}));
    expectPrices(l, 10, 10, 11, 36.3636, 1.5, 15);
    EXPECT_DOUBLE_EQ(l.Prix.PvEuro, 2.29);

    // Each rate typed moves the coefficient and the price with it.
    ASSERT_TRUE(typeCells(l, {{8, 20}}));
    expectPrices(l, 10, 10, 11, 20, 1.32, 13.2);
    ASSERT_TRUE(typeCells(l, {{6, 25}}));
    expectPrices(l, 10, 25, 12.5, 20, 1.5, 15);
    // A typed cost price changes the overheads, not the cost: 12 over 10 is 20 %, and 12 × 1.2
    // gives 14.40.
    ASSERT_TRUE(typeCells(l, {{7, 12}}));
    expectPrices(l, 10, 20, 12, 20, 1.44, 14.4);
    // The coefficient applies to the cost, 10 × 1.8 = 18, and the profit absorbs the change: 18 /
    // 12 is 50 %.
    ASSERT_TRUE(typeCells(l, {{9, 1.8}}));
    expectPrices(l, 10, 20, 12, 50, 1.8, 18);
    EXPECT_TRUE(told.texts.isEmpty());
}

TEST(PriceCascadeTest, ACostPriceBelowTheCostIsRefusedAndTheLineKept)
{
    MessageRecorder told;
    LigneDocument l = supply();
    ASSERT_TRUE(typeCells(l, {{5, 10}}));
    const LigneDocument avant = l;
    // 9.99 over a cost of 10 would mean negative overheads. The copy taken above shows that the
    // refusal leaves no partial change.
    EXPECT_FALSE(cascadeCell(l, 7, 9.99, {}).accepted);
    ASSERT_EQ(told.texts.size(), 1);
    EXPECT_EQ(told.texts[0], QStringLiteral("Le prix de revient ne peut\nêtre inférieur au déboursé !"));
    EXPECT_EQ(told.titles[0], QStringLiteral("Valeur incorrecte"));
    expectPrices(l, avant.Prix.Deb, avant.Prix.Fg, avant.Prix.Pr, avant.Prix.Ben, avant.Prix.coef, avant.Prix.Pv);
}

TEST(PriceCascadeTest, ANewCostKeepsTheSalePriceOnlyWhenPricesAreNotRecomputed)
{
    struct Case {
        bool recalcul;
        double coef, ben, pv;
    };
    const Case cases[] = {
        {false, 1.1, 0, 13.2},     // 13.20 ÷ 12 and the profit it leaves over PR 13.20
        {true, 1.32, 20, 15.84},  // the price follows the coefficient
    };
    for (const Case& c : cases) {
        CascadeSettings s;
        s.recalculPrixVente = c.recalcul;
        LigneDocument l = supply();
        // The first cost finds no sale price to keep, so 13.20 is computed whichever way the
        // setting stands; only the second cost, 12, tells the two modes apart.
        ASSERT_TRUE(typeCells(l, {{5, 10}}, s));
        ASSERT_TRUE(typeCells(l, {{5, 12}}, s));
        EXPECT_DOUBLE_EQ(l.Prix.Pr, 13.2) << c.recalcul;
        EXPECT_DOUBLE_EQ(l.Prix.coef, c.coef) << c.recalcul;
        EXPECT_DOUBLE_EQ(l.Prix.Ben, c.ben) << c.recalcul;
        EXPECT_DOUBLE_EQ(l.Prix.Pv, c.pv) << c.recalcul;
    }
}

TEST(PriceCascadeTest, RatesAreBroughtBackWithinTheirBounds)
{
    LigneDocument l = supply();
    // A coefficient of 5000 is cut to 999.999999. The profit it implies on a cost of 10 and a cost
    // price of 11, some 90,809 %, has a bound of its own, so the stored profit no longer
    // reproduces the coefficient.
    ASSERT_TRUE(typeCells(l, {{5, 10}, {9, 5000}}));
    EXPECT_DOUBLE_EQ(l.Prix.coef, 999.999999);
    EXPECT_DOUBLE_EQ(l.Prix.Ben, 999.9999);
    ASSERT_TRUE(typeCells(l, {{6, 2000}}));
    EXPECT_DOUBLE_EQ(l.Prix.Fg, 999.9999);
    ASSERT_TRUE(typeCells(l, {{8, -5000}}));
    EXPECT_DOUBLE_EQ(l.Prix.Ben, -999.9999);
}

TEST(PriceCascadeTest, ASalePriceBelowTheCostAsksFirst)
{
    // Answer 1 confirms and 2 declines. With a cost of 10, a price of 8 gives a coefficient of 0.8
    // when confirmed; when declined, the cell is refused and 13.20 stays.
    for (int answer : {1, 2}) {
        MessageRecorder told(answer);
        LigneDocument l = supply();
        ASSERT_TRUE(typeCells(l, {{5, 10}}));
        EXPECT_EQ(cascadeCell(l, 10, 8, {}).accepted, answer == 1);
        ASSERT_EQ(told.texts.size(), 1);
        EXPECT_EQ(told.texts[0], QStringLiteral("Le prix de vente est inférieur au déboursé !\nConfirmez-vous votre choix ?"));
        EXPECT_DOUBLE_EQ(l.Prix.Pv, answer == 1 ? 8 : 13.2);
        EXPECT_DOUBLE_EQ(l.Prix.coef, answer == 1 ? 0.8 : 1.32);
    }
}

TEST(PriceCascadeTest, AFrancPriceWithoutAnExactEuroPriceAsksBeforeTheNearPrice)
{
    CascadeSettings s;
    s.calculEuro = true;
    for (int answer : {1, 2}) {
        MessageRecorder told(answer);
        LigneDocument l = supply();
        // The prices are set by hand to a plain 1 so that the typed 10 lies above the cost and the
        // euro question is the only message.
        l.Prix.Deb = 1;
        l.Prix.Fg = 0;
        l.Prix.Pr = 1;
        l.Prix.coef = 1;
        l.Prix.Pv = 1;
        // 10 F is 1.52 €, which gives back 9.97 F.
        EXPECT_EQ(cascadeCell(l, 10, 10, s).accepted, answer == 1);
        ASSERT_EQ(told.texts.size(), 1);
        EXPECT_EQ(told.texts[0], QStringLiteral("Le prix de vente unitaire saisi n'a pas d'équivalent\nexact en Euro dans "
                                                "le mode de calcul en Euro.\nLe prix s'en rapprochant est :\n\n1,52 "
                                                "Euro = 9,97 FrF.\n\nSouhaitez-vous appliquer ce prix ?"));
        EXPECT_EQ(told.titles[0], QStringLiteral("Mode de calcul Euro"));
        EXPECT_DOUBLE_EQ(l.Prix.Pv, answer == 1 ? 9.97 : 1);
        if (answer == 1) {
            EXPECT_DOUBLE_EQ(l.Prix.PvEuro, 1.52);
            EXPECT_DOUBLE_EQ(l.Prix.PvNetEuro, 1.52);
            EXPECT_DOUBLE_EQ(l.Prix.PvNet, 9.97);
        }
    }
    MessageRecorder told;
    LigneDocument l = supply(1);
    // 9.97 / 6.55957 rounds to 1.52, and 1.52 converts back to 9.97, so there is nothing to ask.
    ASSERT_TRUE(cascadeCell(l, 10, 9.97, s).accepted);
    EXPECT_TRUE(told.texts.isEmpty()) << "9.97 F has its exact euro price";
}

TEST(PriceCascadeTest, AFreeLineGainingFiguresTakesTheSupplyVatAndFullProgress)
{
    CascadeSettings s;
    s.facture = true;
    // Three different digits show which one is read: supplies take the first, 3, which also ends
    // the account number 706003.
    s.listeTvaElement = QStringLiteral("312");
    s.fgDefaut = 10;
    s.benDefaut = 20;
    s.compteFourniture = [](quint8 code) { return QStringLiteral("70600%1").arg(code); };
    LigneDocument l;
    l.Type = u' ';
    l.Libelle = QStringLiteral("Nettoyage du chantier");
    // The quantity comes first, then a price with no cost behind it: the cost is found backwards
    // through the default rates, 13.20 / 1.32 = 10.
    ASSERT_TRUE(typeCells(l, {{14, 2}, {10, 13.2}}, s));
    EXPECT_EQ(l.Tva, 3);
    EXPECT_EQ(l.Compte, QStringLiteral("706003"));
    EXPECT_DOUBLE_EQ(l.Avt, 100);
    expectPrices(l, 10, 10, 11, 20, 1.32, 13.2);

    l.Numerotation = QStringLiteral("1.2");
    ASSERT_TRUE(typeCells(l, {{14, 0}, {5, 0}}, s));
    EXPECT_EQ(l.Tva, 0) << "losing its figures makes it a text again";
    EXPECT_DOUBLE_EQ(l.Prix.coef, 0);
    EXPECT_DOUBLE_EQ(l.Avt, 0);
    EXPECT_TRUE(l.Numerotation.isEmpty());

    s.listeTvaElement = QStringLiteral("B12");
    s.tauxTvaDefaut = [] { return quint8(2); };
    LigneDocument texte;
    texte.Type = u' ';
    ASSERT_TRUE(typeCells(texte, {{14, 1}}, s));
    EXPECT_EQ(texte.Tva, 2) << "no digit for supplies: the company default";
}

TEST(PriceCascadeTest, ProgressAndQuantityFollowEachOtherOnInvoices)
{
    MessageRecorder told;
    CascadeSettings s;
    s.facture = true;
    LigneDocument l = supply(10);
    l.QteOrig = 8;
    ASSERT_TRUE(typeCells(l, {{14, 2}}, s));
    EXPECT_DOUBLE_EQ(l.Avt, 25);
    ASSERT_TRUE(typeCells(l, {{25, 50}}, s));
    EXPECT_DOUBLE_EQ(l.Qte, 4);
    // 10 in column 23 gives a quantity of 5, half of it at the 50 % progress typed just before.
    ASSERT_TRUE(typeCells(l, {{23, 10}}, s));
    EXPECT_DOUBLE_EQ(l.Qte, 5);

    LigneDocument sansOrigine = supply(10);
    EXPECT_FALSE(cascadeCell(sansOrigine, 25, 50, s).accepted);
    ASSERT_EQ(told.texts.size(), 1);
    EXPECT_TRUE(told.texts[0].startsWith(QStringLiteral("L'avancement ne peut être modifié")));
    EXPECT_DOUBLE_EQ(sansOrigine.Avt, 0);
}

TEST(PriceCascadeTest, ProgressBelowThePreviousInvoiceIsRefusedWithItsValue)
{
    CascadeSettings s;
    s.facture = true;
    // Stands for the previous invoice, looked up by NumBuf: it billed 3 of 8, which is 37.5 %. An
    // empty result means that the line was not on it.
    s.lignePrecedente = [](qint32 numBuf) -> std::optional<LigneDocument> {
        if (numBuf != 7)
            return std::nullopt;
        LigneDocument avant;
        avant.Qte = 3;
        avant.Avt = 37.5;
        avant.Unite = QStringLiteral("m2");
        return avant;
    };
    struct Case {
        int colonne;
        double valeur;
        const char* message; // nullptr: accepted
    };
    // Equality passes: 3 is the quantity already billed. The floor is quoted in the unit of the
    // cell typed, m2 for column 14 and % for column 25.
    const Case cases[] = {
        {14, 2, "situation précédente : 3,00 m2"},
        {25, 25, "situation précédente : 37,50 %"},
        {14, 3, nullptr},
        {25, 50, nullptr},
    };
    for (const Case& c : cases) {
        MessageRecorder told;
        LigneDocument l = supply(10);
        l.QteOrig = 8;
        l.Qte = 4;
        l.Avt = 50;
        const bool ok = cascadeCell(l, c.colonne, c.valeur, s).accepted;
        EXPECT_EQ(ok, c.message == nullptr) << c.colonne << " " << c.valeur;
        if (c.message) {
            ASSERT_EQ(told.texts.size(), 1);
            EXPECT_TRUE(told.texts[0].startsWith(QStringLiteral("L'avancement saisi ne peut être inférieur\n")));
            EXPECT_TRUE(told.texts[0].endsWith(QString::fromUtf8(c.message))) << told.texts[0].toStdString();
            EXPECT_EQ(told.titles[0], QStringLiteral("Avancement"));
            EXPECT_DOUBLE_EQ(l.Qte, 4) << "the line keeps its values";
            EXPECT_DOUBLE_EQ(l.Avt, 50);
        }
    }
    LigneDocument nouvelle = supply(10);
    nouvelle.NumBuf = 99;
    nouvelle.QteOrig = 8;
    EXPECT_TRUE(cascadeCell(nouvelle, 25, 10, s).accepted) << "a line the previous invoice did not have";
}

TEST(PriceCascadeTest, AChangeOnAWorkOrSectionIsHandedToItsContents)
{
    LigneDocument ouvrage = supply(100);
    ouvrage.Type = kWork;
    ouvrage.Prix.Pr = 110;
    ouvrage.Prix.Pv = 132;
    struct Case {
        int colonne;
        double valeur;
        bool spread;
    };
    // 132.01 / 132 is about 1.00008, too close to 1 to spread, while 150 / 132 is a real change.
    // Both count as accepted.
    const Case cases[] = {
        {6, 15, true}, {8, 30, true}, {9, 1.5, true}, {10, 150, true},
        {10, 132.01, false}, // within the ratio's tolerance
        {5, 50, false},      // a work's cost is its contents'
    };
    for (const Case& c : cases) {
        LigneDocument l = ouvrage;
        const CascadeResult r = cascadeCell(l, c.colonne, c.valeur, {});
        EXPECT_TRUE(r.accepted) << c.colonne;
        EXPECT_EQ(r.spread.has_value(), c.spread) << c.colonne << " " << c.valeur;
        if (r.spread) {
            EXPECT_EQ(r.spread->colonne, c.colonne);
            EXPECT_DOUBLE_EQ(r.spread->valeur, c.valeur);
        }
        EXPECT_DOUBLE_EQ(l.Prix.Pv, 132) << "shown as it was until its contents are recomputed";
        EXPECT_DOUBLE_EQ(l.Prix.Deb, 100);
    }
}

TEST(PriceCascadeTest, AComponentOfAWorkTakesTheWorksRatesForItsType)
{
    CascadeSettings s;
    s.ouvrage = WorkRates{5, 30, 15, 10};
    struct Case {
        QChar type;
        double fg;
    };
    for (const Case& c : {Case{u'F', 5}, Case{u'M', 30}, Case{u'A', 15}}) {
        // The rates start at 0 and a NivOuv of 1 makes the line a component, so the rates asserted
        // below can only come from the work: a cost of 100 gives a cost price of 105 for F, 130
        // for M and 115 for A.
        LigneDocument l = supply(0, 0, 0);
        l.Type = c.type;
        l.NivOuv = 1;
        ASSERT_TRUE(typeCells(l, {{5, 100}}, s));
        EXPECT_DOUBLE_EQ(l.Prix.Fg, c.fg);
        EXPECT_DOUBLE_EQ(l.Prix.Ben, 10);
        EXPECT_DOUBLE_EQ(l.Prix.Pr, 100 + c.fg);
    }
}

} // namespace
