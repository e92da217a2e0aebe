/*
 * Exercises recalculeBloc, which recomputes a heading or a work from the lines under it, or the
 * whole document, and can spread a change over those lines on the way. Body builds a document line
 * by line in a LineStore, and run hands over the head's position, a Propagation record of what to
 * change and the settings given at construction. The tests cover works priced from their cost or
 * from their contents, targets, net differences, VAT codes, euro documents, surveys and progress
 * billing. In several of them order matters: a first run settles the sums, and a later one spreads
 * a change from there.
 */
#include "core/format/Arrondit.h"
#include "documents/editor/LineStore.h"
#include "documents/editor/RecalculeBloc.h"
#include "documents/editor/ScriptedSurvey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

using namespace body;

namespace {

// A body built line by line, its prices in francs unless the settings say
// euros.
class Body {
public:
    // Headings are appended here without being registered through addSection, and the store's own
    // checks are turned off for these bodies.
    explicit Body(const RecalculSettings& s = {}) : s_(s) { store.setInvariantChecks(false); }

    int add(QChar type, double qte, double deb, quint8 nivOuv = 0, double fg = 10, double ben = 20)
    {
        LigneDocument l;
        l.NumBuf = store.count() + 1;
        l.Type = type;
        l.NivOuv = nivOuv;
        l.Qte = qte;
        l.Tva = 1;
        LinePrices& p = l.Prix;
        p.Deb = deb;
        p.Fg = fg;
        p.Ben = ben;
        // The coefficient is rounded to six decimals before it multiplies the cost: 1.1 × 1.2
        // gives 1.32, and a cost of 10 a price of 13.20. The cost price is rounded separately,
        // straight from the overheads.
        p.coef = Arrondit((1 + fg / 100) * (1 + ben / 100), 6);
        p.Pr = Arrondit(deb * (1 + fg / 100), 2);
        const double pv = Arrondit(deb * p.coef, 2);
        // The computed price belongs to the currency the document counts in, and the other one is
        // converted from it once it is rounded.
        if (s_.dossierEuro) {
            p.PvEuro = pv;
            p.Pv = Arrondit(pv * s_.tauxEuro, 2);
        } else {
            p.Pv = pv;
            p.PvEuro = Arrondit(pv / s_.tauxEuro, 2);
        }
        p.PvNet = p.Pv;
        p.PvNetEuro = p.PvEuro;
        store.append(l);
        return store.count();
    }
    int section(quint8 nivTr = 1)
    {
        LigneDocument l;
        l.NumBuf = store.count() + 1;
        l.Type = kSection;
        l.NivTr = nivTr;
        l.Qte = 1;
        store.append(l);
        return store.count();
    }
    // The head starts at cost 0 and gets its sums from a run. The rates given here matter when
    // works are priced from their cost; otherwise a run derives them from the contents.
    int work(QChar type, double qte, quint8 nivOuv, double fgF = 0, double fgMO = 0, double ben = 0)
    {
        const int n = add(type, qte, 0, nivOuv, 0, ben);
        store.at(n).Prix.FgF = fgF;
        store.at(n).Prix.FgMO = fgMO;
        store.at(n).Prix.Ben = ben;
        return n;
    }
    int text(QChar type, quint8 nivOuv = 0)
    {
        LigneDocument l;
        l.NumBuf = store.count() + 1;
        l.Type = type;
        l.NivOuv = nivOuv;
        l.Libelle = QStringLiteral("texte");
        store.append(l);
        return store.count();
    }

    TotauxBlocCorps run(int tete, const Propagation& p = {}) { return recalculeBloc(store, tete, p, s_); }
    const LinePrices& prix(int n) const { return store.line(n).Prix; }
    double pv(int n) const { return s_.dossierEuro ? prix(n).PvEuro : prix(n).Pv; }

    LineStore store;

private:
    RecalculSettings s_;
};

// In this mode a work's prices come from its cost and its own rates; in the tests that do not set
// it, they come from the sum of its components.
RecalculSettings debourse()
{
    RecalculSettings s;
    s.modeDebourse = true;
    return s;
}

bool finite(const LinePrices& p)
{
    for (double v : {p.Deb, p.FgF, p.FgMO, p.FgMat, p.Fg, p.Pr, p.Ben, p.coef, p.Pv, p.PvEuro, p.PvNet, p.PvNetEuro})
        if (!std::isfinite(v))
            return false;
    return true;
}

TEST(RecalculeBlocTest, AWorkFromItsCostTakesItsOwnRatesPerType)
{
    Body b(debourse());
    // The work's rates are 10 % overheads on supplies, 20 % on labour and 10 % profit. The
    // components' own 10 % and 20 % play no part: 20 × 1.1 + 20 × 1.2 = 46, then 46 × 1.1 = 50.60.
    const int o = b.work(kWork, 1, 1, 10, 20, 10);
    b.add(u'F', 2, 10, 1);
    b.add(u'M', 1, 20, 1);
    b.run(o);
    EXPECT_DOUBLE_EQ(b.prix(o).Deb, 40);
    EXPECT_DOUBLE_EQ(b.prix(o).Pr, 22 + 24);
    EXPECT_DOUBLE_EQ(b.prix(o).Pv, 50.6);
    EXPECT_DOUBLE_EQ(b.prix(o).Fg, 15);
    EXPECT_DOUBLE_EQ(b.prix(o).PvEuro, Arrondit(50.6 / 6.55957, 2));
}

TEST(RecalculeBlocTest, ATargetOnAWorkFromItsCostMovesItsProfitRate)
{
    Body b(debourse());
    const int o = b.work(kWork, 1, 1, 10, 20, 10);
    const int f = b.add(u'F', 2, 10, 1);
    const int m = b.add(u'M', 1, 20, 1);
    b.run(o);
    Propagation p;
    p.cible = 60;
    b.run(o, p);
    EXPECT_DOUBLE_EQ(b.prix(o).Pv, 60);
    // The target leaves 60 - 46 = 14 of profit on a cost price of 46, which is 30.4348 % at four
    // decimals and still rounds to a price of 60.
    EXPECT_DOUBLE_EQ(b.prix(o).Ben, Arrondit(14.0 / 46 * 100, 4));
    EXPECT_DOUBLE_EQ(b.prix(o).Pr, 46) << "the cost price stays";
    EXPECT_DOUBLE_EQ(b.prix(f).Ben, b.prix(o).Ben) << "the components follow the work's rate";
    EXPECT_DOUBLE_EQ(b.prix(m).Ben, b.prix(o).Ben);
}

TEST(RecalculeBlocTest, AnUnreachableTargetStopsAtTheNearestPriceAfterFivePasses)
{
    Body b(debourse());
    const int o = b.work(kWork, 1, 1, 0, 0, 0);
    b.add(u'F', 1, 0.03, 1, 0, 0);
    b.run(o);
    Propagation p;
    p.cible = 0.05; // 0.03 × (1 + Ben) with a 4-decimal rate reaches it
    b.run(o, p);
    EXPECT_DOUBLE_EQ(b.prix(o).Pv, 0.05);
    p.cible = 1e9; // beyond the bound of the profit rate
    b.run(o, p);
    EXPECT_TRUE(finite(b.prix(o)));
    EXPECT_LT(b.prix(o).Pv, 1e9);
}

TEST(RecalculeBlocTest, ATargetOnAWorkFromItsContentsMovesTheirPricesNeverBelowCost)
{
    Body b;
    const int o = b.work(kWork, 1, 1);
    const int f = b.add(u'F', 2, 10, 1);
    const int m = b.add(u'M', 1, 20, 1);
    b.run(o);
    ASSERT_DOUBLE_EQ(b.prix(o).Pv, 52.8);

    Propagation p;
    p.cible = 48;
    b.run(o, p);
    EXPECT_DOUBLE_EQ(b.prix(o).Pv, 48);
    // The 4.80 to remove goes wholly onto the first component: 2.40 off each of its 2 units takes
    // 13.20 to 10.80, still above its cost of 10, and the labour line is not touched.
    EXPECT_DOUBLE_EQ(b.prix(f).Pv, 10.8);
    EXPECT_DOUBLE_EQ(b.prix(m).Pv, 26.4);
    EXPECT_DOUBLE_EQ(b.prix(f).coef, 1.08);

    p.cible = 60;
    b.run(o, p);
    EXPECT_DOUBLE_EQ(b.prix(o).Pv, 60);

    // The contents cost 40 in all, so a target of 10 cannot be met; each price has to stop at its
    // cost or above.
    p.cible = 10; // below the cost of the contents
    b.run(o, p);
    for (int n : {f, m})
        EXPECT_GE(b.prix(n).Pv, b.prix(n).Deb) << n;
    EXPECT_GE(b.prix(o).Pv, b.prix(o).Deb);
}

TEST(RecalculeBlocTest, ANetDifferenceMovesNetPricesAndAWorkFromItsCostTakesItAsOneLine)
{
    RecalculSettings s = debourse();
    s.actualisation = 1.1;
    Body b(s);
    b.section();
    const int option = b.add(u'F', 1, 10);
    b.store.at(option).Drapeaux.Variante = true;
    const int o = b.work(kWork, 2, 1, 10, 0, 20);
    const int f = b.add(u'F', 1, 10, 1);
    // prixNets applies the 1.1 coefficient to the net prices alone: 13.20 becomes 14.52 while the
    // sale price is unchanged.
    Propagation coefficient;
    coefficient.prixNets = true;
    b.run(kWholeDocument, coefficient);
    ASSERT_DOUBLE_EQ(b.prix(o).Pv, 13.2);
    ASSERT_DOUBLE_EQ(b.prix(o).PvNet, 14.52);
    // This has to be a copy, since prix returns a reference to the live line that the next run
    // works on.
    const LinePrices composante = b.prix(f);

    Propagation ecart;
    ecart.resteNet = 0.4;
    b.run(kWholeDocument, ecart);

    EXPECT_DOUBLE_EQ(b.prix(option).PvNet, 14.52) << "an option counts in no total and takes none";
    EXPECT_DOUBLE_EQ(b.prix(o).PvNet, 14.72) << "0.20 for each of its 2 units";
    EXPECT_DOUBLE_EQ(b.prix(o).Pv, 13.2) << "the sale price stays";
    EXPECT_DOUBLE_EQ(b.prix(f).PvNet, composante.PvNet) << "its contents keep their prices";
    EXPECT_DOUBLE_EQ(b.prix(1).PvNet, 29.44);

    b.run(kWholeDocument);
    EXPECT_DOUBLE_EQ(b.prix(o).PvNet, 14.72) << "a recomputation that does not move its price keeps its net";
}

TEST(RecalculeBlocTest, AWorkOfMixedVatCodesShowsCodeZero)
{
    Body b;
    const int o = b.work(kWork, 1, 1);
    b.add(u'F', 1, 10, 1);
    const int m = b.add(u'M', 1, 20, 1);
    b.run(o);
    EXPECT_EQ(b.store.line(o).Tva, 1);
    // One component with another code is enough: the work goes from code 1 to 0, on its line and
    // in the returned totals alike.
    b.store.at(m).Tva = 2;
    const TotauxBlocCorps t = b.run(o);
    EXPECT_EQ(b.store.line(o).Tva, 0);
    EXPECT_EQ(t.Tva, 0);
}

TEST(RecalculeBlocTest, ZeroBasesGiveRatesOfZero)
{
    Body b;
    const int t = b.section();
    b.text(u' ');
    b.text(kText);
    const int o = b.work(kWork, 1, 1);
    b.add(u'F', 1, 10, 1);
    // A work with quantity 0 whose only component also has quantity 0: its sums are 0, so its
    // rates cannot be found by division.
    const int vide = b.work(kWork, 0, 1);
    b.add(u'F', 0, 10, 1);
    b.run(kWholeDocument);
    for (int n = 1; n <= b.store.count(); ++n)
        EXPECT_TRUE(finite(b.prix(n))) << n;
    EXPECT_DOUBLE_EQ(b.prix(o).FgMO, 0) << "a work without labour";
    EXPECT_DOUBLE_EQ(b.prix(o).FgF, 10);

    // A heading over texts alone has no cost or price to sum, and its rates must come out as 0 and
    // not as the result of dividing by 0.
    Body textes;
    const int seule = textes.section();
    textes.text(u' ');
    textes.text(kText);
    textes.run(seule);
    EXPECT_TRUE(finite(textes.prix(seule)));
    EXPECT_DOUBLE_EQ(textes.prix(seule).Ben, 0);
    EXPECT_DOUBLE_EQ(textes.prix(seule).Fg, 0);

    Propagation p;
    p.cible = 20; // the remaining difference meets a quantity of 0
    b.run(vide, p);
    EXPECT_TRUE(finite(b.prix(vide + 1)));
    EXPECT_DOUBLE_EQ(b.prix(vide + 1).Pv, 13.2) << "a line of quantity 0 takes no share";
    (void)t;
}

TEST(RecalculeBlocTest, TheWholeDocumentSumsNestedBlocksForTheirQuantities)
{
    Body b;
    const int t = b.section();
    const int o = b.work(kWork, 3, 1);
    b.add(u'F', 1, 10, 1);
    const int so = b.work(kSubWork, 2, 2);
    b.add(u'A', 1, 5, 2);
    b.add(u'F', 1, 100); // after the work, still in the section
    const int option = b.add(u'F', 1, 1000);
    b.store.at(option).Drapeaux.Variante = true;
    const TotauxBlocCorps total = b.run(kWholeDocument);
    // Each level is summed for one unit and multiplied by its quantity one level up: the sub-work
    // costs 5, the work 10 + 2 × 5 = 20, and the section 3 × 20 + 100 = 160. The section's price
    // is 3 × 26.40 + 132 = 211.20.
    EXPECT_DOUBLE_EQ(b.prix(so).Deb, 5);
    EXPECT_DOUBLE_EQ(b.prix(o).Deb, 10 + 2 * 5);
    EXPECT_DOUBLE_EQ(b.prix(t).Deb, 3 * 20 + 100) << "an option is left out";
    EXPECT_DOUBLE_EQ(b.prix(t).Pv, 3 * (13.2 + 2 * 6.6) + 132);
    EXPECT_DOUBLE_EQ(total.PvU, b.prix(t).Pv);
    EXPECT_DOUBLE_EQ(b.store.line(o).Temps, 0);
}

TEST(RecalculeBlocTest, InAEuroDossierTheEuroPricesAreSummed)
{
    RecalculSettings s;
    s.dossierEuro = true;
    s.calculEuro = true;
    Body b(s);
    const int t = b.section();
    b.add(u'F', 2, 10);
    b.add(u'M', 1, 20);
    b.run(t);
    EXPECT_DOUBLE_EQ(b.prix(t).PvEuro, 26.4 + 26.4);
    EXPECT_DOUBLE_EQ(b.prix(t).Pv, Arrondit(52.8 * 6.55957, 2)) << "the franc price is the euro one × the rate, once";
    EXPECT_DOUBLE_EQ(b.prix(t).Deb, 40);
}

TEST(RecalculeBlocTest, ChangesSpreadToTheLinesOfTheBlock)
{
    RecalculSettings s;
    s.facture = true;
    // The account joins the element code and the VAT code, so a change of VAT must also rewrite
    // the account: BRI with 3 gives BRI3.
    s.compteVente = [](const QString& code, quint8 tva) { return code + QString::number(tva); };
    Body b(s);
    const int t = b.section();
    const int f = b.add(u'F', 2, 10);
    const int m = b.add(u'M', 4, 20);
    b.store.at(f).CodeElem = QStringLiteral("BRI");
    b.store.at(f).Temps = 0.5;
    b.store.at(m).QteOrig = 8;
    b.store.at(m).PvOrig = 26.4;
    b.store.at(m).Temps = 1;

    Propagation fg;
    // Index 1 of Fg is labour. Its cost of 20 becomes a cost price of 30, and the line's own 20 %
    // profit then gives 36.
    fg.Fg[1] = 50;
    b.run(t, fg);
    EXPECT_DOUBLE_EQ(b.prix(m).Fg, 50);
    EXPECT_DOUBLE_EQ(b.prix(m).Pr, 30);
    EXPECT_DOUBLE_EQ(b.prix(m).Pv, 36);
    EXPECT_DOUBLE_EQ(b.prix(f).Fg, 10) << "only labour";
    EXPECT_DOUBLE_EQ(b.prix(t).FgMO, 50);

    Propagation divers;
    divers.Tva = 3;
    divers.FourSsTrait = QStringLiteral("ST1");
    // The ratios are increases, not factors: 1 doubles a time, from 0.5 to 1 hour, and 0.5 adds
    // half to the labour quantity, from 4 to 6.
    divers.ratioTemps = 1;
    divers.ratioQte = 0.5;
    b.run(t, divers);
    EXPECT_EQ(b.store.line(f).Tva, 3);
    EXPECT_EQ(b.store.line(f).Compte, QStringLiteral("BRI3"));
    EXPECT_EQ(b.store.line(t).Tva, 3);
    EXPECT_EQ(b.store.line(f).FourSsTrait, QStringLiteral("ST1"));
    EXPECT_TRUE(b.store.line(m).FourSsTrait.isEmpty()) << "labour has no supplier";
    EXPECT_DOUBLE_EQ(b.store.line(f).Temps, 1);
    EXPECT_DOUBLE_EQ(b.store.line(m).Qte, 6);

    Propagation avancement;
    avancement.Avt = 25;
    b.run(t, avancement);
    // This is 25 % of the original 8, not of the 6 left by the ratio above.
    EXPECT_DOUBLE_EQ(b.store.line(m).Qte, 2);
    EXPECT_DOUBLE_EQ(b.store.line(m).Avt, 25);
    EXPECT_DOUBLE_EQ(b.store.line(f).Qte, 2) << "no original amount: the quantity stays";
    EXPECT_DOUBLE_EQ(b.store.line(t).Avt, 25);
}

TEST(RecalculeBlocTest, ACellTypedOnABlockBecomesItsChangeRecord)
{
    LigneDocument tete;
    tete.Type = kWork;
    tete.Qte = 2;
    tete.Temps = 3;
    tete.Prix.Deb = 50;
    tete.FourSsTrait = QStringLiteral("ST1");
    LigneDocument sansCout = tete;
    sansCout.Prix.Deb = 0;
    sansCout.Temps = 0;

    // Columns 6 and 30 both set index 1; column 30 leaves index 0 empty, so it does not reach
    // supplies.
    EXPECT_EQ(propagationFor({6, 12}, tete).Fg[1], 12.0);
    EXPECT_EQ(propagationFor({30, 12}, tete).Fg[1], 12.0);
    EXPECT_FALSE(propagationFor({30, 12}, tete).Fg[0].has_value());
    // 60 over a cost of 50 is 20 % overheads; with a cost of 0 the rate is set to 0, as there is
    // nothing to divide by.
    EXPECT_EQ(propagationFor({7, 60}, tete).Fg[2], 20.0);
    EXPECT_EQ(propagationFor({7, 60}, sansCout).Fg[0], 0.0) << "a cost of 0 gives a rate of 0";
    EXPECT_EQ(propagationFor({9, 1.5}, tete).cible, 75.0);
    EXPECT_EQ(propagationFor({10, 80}, tete).cible, 80.0);
    EXPECT_EQ(propagationFor({18, 12}, tete).ratioTemps, 1.0) << "12 hours for 2 × 3";
    EXPECT_TRUE(propagationFor({18, 12}, sansCout).empty()) << "no time to scale";
    EXPECT_EQ(propagationFor({20, 0}, tete).FourSsTrait, QStringLiteral("ST1"));
    EXPECT_TRUE(propagationFor({14, 4}, tete).empty()) << "a quantity only recomputes";
}

// The document's survey declares L, the section's H; a line of the
// section measured "L*H*3" and a labour line measured "4".
class RecalculeBlocSurveyedBodyTest : public ::testing::Test {
protected:
    RecalculeBlocSurveyedBodyTest() : b(settings(survey))
    {
        t = b.section();
        f = b.add(u'F', 1, 10);
        m = b.add(u'M', 1, 20);
        b.store.at(t).FormuleMetre = QStringLiteral("H=2");
        b.store.at(f).FormuleMetre = QStringLiteral("L*H*3");
        b.store.at(m).FormuleMetre = QStringLiteral("4");
    }
    static RecalculSettings settings(ScriptedSurvey& survey)
    {
        RecalculSettings s;
        s.survey = &survey;
        s.formuleGenerale = QStringLiteral("L=5");
        return s;
    }

    // The settings of b hold the address of survey, so survey must stay declared before b: members
    // are built in declaration order and destroyed in reverse.
    ScriptedSurvey survey;
    Body b;
    int t = 0, f = 0, m = 0;
};

TEST_F(RecalculeBlocSurveyedBodyTest, ALineWithASurveyTakesItsQuantityAfterTheSurveysAroundIt)
{
    b.run(kWholeDocument);
    // L = 5 comes from the document and H = 2 from the section, so L*H*3 gives 30.
    EXPECT_DOUBLE_EQ(b.store.line(f).Qte, 30);
    EXPECT_EQ(b.store.line(f).ResultatMetre, QStringLiteral("= 30"));
    EXPECT_DOUBLE_EQ(b.store.line(m).Qte, 4);
    EXPECT_DOUBLE_EQ(b.prix(t).Deb, 30 * 10 + 4 * 20) << "the block sums the surveyed quantities";
    // The order is the point: the general formula and the section's are evaluated before the
    // line's, which needs the variables of both.
    const QStringList premiere = survey.calls.mid(0, 5);
    EXPECT_EQ(premiere, (QStringList{QStringLiteral("Init 1 1"), QStringLiteral("DecQtt 2"),
                                     QStringLiteral("Calcule L=5 0 0"), QStringLiteral("Calcule H=2 0 0"),
                                     QStringLiteral("Calcule L*H*3 1 1")}));
    EXPECT_EQ(survey.calls.size(), 10) << "the section's own survey gives no quantity";
}

TEST_F(RecalculeBlocSurveyedBodyTest, ABlockRecomputedAloneSeesTheSurveysAboveIt)
{
    const int o = b.work(kWork, 1, 1);
    const int c = b.add(u'F', 1, 10, 1);
    b.store.at(o).FormuleMetre = QStringLiteral("W=7");
    b.store.at(c).FormuleMetre = QStringLiteral("L*H*W");
    // Running the work alone still needs L and H from above it and W from its own head: 5 × 2 × 7
    // = 70. Line f keeps 1, although its survey would give 30, since it is not in the block.
    b.run(o);
    EXPECT_DOUBLE_EQ(b.store.line(c).Qte, 70);
    EXPECT_DOUBLE_EQ(b.prix(o).Deb, 700);
    EXPECT_DOUBLE_EQ(b.store.line(f).Qte, 1) << "outside the block";
}

TEST_F(RecalculeBlocSurveyedBodyTest, AQuantityTheChangeRecordSetsIsWrittenIntoTheSurvey)
{
    b.run(kWholeDocument);
    Propagation p;
    // 4 × 1.5 = 6. If the 6 were not written into the survey, the next whole run would evaluate 4
    // again and undo the change.
    p.ratioQte = 0.5;
    b.run(t, p);
    EXPECT_DOUBLE_EQ(b.store.line(m).Qte, 6);
    EXPECT_TRUE(survey.calls.contains(QStringLiteral("Force 4 6")));
    EXPECT_DOUBLE_EQ(b.store.line(f).Qte, 30) << "a supply takes no quantity ratio";
    b.run(kWholeDocument);
    EXPECT_DOUBLE_EQ(b.store.line(m).Qte, 6) << "the survey now gives the new quantity";
}

// The body's opening keeps aside, before summing the whole body, only the
// lines changedByWholeSum names, and puts them back when no section total
// moved: every other line must come out of that sum exactly as it went in,
// whatever its stored figures, in every pricing mode.
TEST(RecalculeBlocTest, AWholeSumLeavesTheLinesItIsNotSaidToChangeAsTheyWere)
{
    ScriptedSurvey survey;
    RecalculSettings avecMetre;
    avecMetre.survey = &survey;
    avecMetre.formuleGenerale = QStringLiteral("L=5");
    RecalculSettings facture;
    facture.facture = true;
    const std::pair<const char*, RecalculSettings> modes[] = {
        {"by contents", {}}, {"by cost", debourse()}, {"invoice", facture}, {"survey", avecMetre}};
    for (const auto& [nom, reglages] : modes) {
        SCOPED_TRACE(nom);
        Body b(reglages);
        b.add(u'F', 2, 10); // before the first section
        b.section();
        b.text(kText);
        const int o = b.work(kWork, 2, 1, 5, 5, 10);
        b.text(kWorkText, 1);
        b.add(u'F', 3, 7, 1);
        const int so = b.work(kSubWork, 1, 2);
        b.add(u'A', 1, 5, 2);
        const int mesuree = b.add(u'M', 1, 20, 1);
        b.store.at(mesuree).FormuleMetre = QStringLiteral("L*2");
        b.add(u'S', 0, 0);
        // Stored figures no formula of ours would give.
        const int faux = b.add(u'F', 4, 10);
        // The net price, cost price and progress do not fit the line's cost, rates and quantities:
        // recomputing the line would alter them and show up in the comparison below.
        b.store.at(faux).Prix.PvNet = 1;
        b.store.at(faux).Prix.Pr = 99;
        b.store.at(faux).Avt = 40;
        b.store.at(faux).QteOrig = 4;
        b.store.at(faux).PvOrig = 13.2;
        const int option = b.add(u' ', 1, 50);
        b.store.at(option).Drapeaux.Variante = true;
        b.section(2);
        b.add(u'M', 1.5, 30);
        b.store.at(o).Prix.Deb = 1; // a head whose stored sums are stale
        const std::vector<LigneDocument> avant = b.store.lines();

        b.run(kWholeDocument);

        ASSERT_EQ(b.store.count(), int(avant.size()));
        // Guards against an empty success: a sum that did nothing would leave the lines intact and
        // satisfy the loop below.
        EXPECT_NE(b.prix(o).Deb, 1) << "the sum did run";
        EXPECT_TRUE(changedByWholeSum(b.store.line(so)));
        for (int i = 1; i <= b.store.count(); ++i) {
            const LigneDocument& a = avant[std::size_t(i - 1)];
            if (changedByWholeSum(a))
                continue;
            const LigneDocument& l = b.store.line(i);
            SCOPED_TRACE(i);
            // Comparing bytes is stricter than a tolerance: a price computed again to nearly the
            // same value fails.
            EXPECT_EQ(std::memcmp(&l.Prix, &a.Prix, sizeof a.Prix), 0);
            EXPECT_EQ(l.Qte, a.Qte);
            EXPECT_EQ(l.Temps, a.Temps);
            EXPECT_EQ(l.Avt, a.Avt);
            EXPECT_EQ(l.Tva, a.Tva);
            EXPECT_EQ(l.FormuleMetre, a.FormuleMetre);
            EXPECT_EQ(l.ResultatMetre, a.ResultatMetre);
            EXPECT_EQ(l.Compte, a.Compte);
            EXPECT_EQ(l.Numerotation, a.Numerotation);
        }
    }
}

TEST(RecalculeBlocTest, WithoutASurveyALineKeepsItsQuantity)
{
    Body b;
    const int f = b.add(u'F', 3, 10);
    // The formula would give 100, but with no survey in the settings it is not evaluated.
    b.store.at(f).FormuleMetre = QStringLiteral("100");
    b.run(kWholeDocument);
    EXPECT_DOUBLE_EQ(b.store.line(f).Qte, 3);
}

} // namespace

// A work of three components whose quantities do not divide evenly, billed
// in successive progress invoices: each time the work's amount is its
// percentage of its full price to the cent, and the last one is the full
// price, never more.
TEST(RecalculeBlocTest, ProgressOnAWorkBillsItsPercentageToTheCent)
{
    // Typed on the work with "Avancement Composantes": spread to its
    // components.
    RecalculSettings s;
    s.facture = true;
    // This setting sends a percentage typed on the work down to its components; the next test does
    // not set it, and there the work's own quantity is scaled.
    s.avancementComposantes = true;
    Body b(s);
    const int o = b.work(kWork, 1, 1);
    // The full price is close to 0.07 × 16.50 + 1.67 × 41.38 + 2.33 × 4.05 = 79.6961, so
    // percentages of these lines seldom fall on whole cents.
    const int comps[] = {b.add(u'F', 0.07, 12.5, 1), b.add(u'M', 1.67, 31.35, 1), b.add(u'F', 2.33, 3.07, 1)};
    for (int c : comps) {
        LigneDocument& l = b.store.at(c);
        // Progress is measured against these original figures, so they have to be recorded before
        // the first percentage is spread.
        l.QteOrig = l.Qte;
        l.PvOrig = l.Prix.Pv;
    }
    b.run(o);
    const double plein = b.prix(o).Pv;
    ASSERT_GT(plein, 0);

    struct Step {
        double avt;
        double montant;
    };
    const Step steps[] = {{10, Arrondit(plein * 0.10, 2)},
                          {40, Arrondit(plein * 0.40, 2)},
                          {75, Arrondit(plein * 0.75, 2)},
                          {100, plein}};
    // The steps run on the same body, so 40 % must be taken from the original quantities and not
    // from those already cut to 10 %.
    for (const Step& step : steps) {
        Propagation p;
        p.Avt = step.avt;
        b.run(o, p);
        EXPECT_NEAR(b.prix(o).Pv * b.store.line(o).Qte, step.montant, 1e-9) << step.avt << " %";
        double somme = 0;
        for (int c : comps) {
            const LigneDocument& l = b.store.line(c);
            EXPECT_DOUBLE_EQ(l.Avt, step.avt);
            // However the cents are shared out, no component may be billed beyond its estimate;
            // 1e-9 only allows for floating-point error.
            EXPECT_LE(Arrondit(l.Qte * l.Prix.Pv, 2), Arrondit(l.QteOrig * l.PvOrig, 2) + 1e-9) << step.avt << " %";
            somme += Arrondit(l.Qte * l.Prix.Pv, 2);
        }
        EXPECT_NEAR(somme, step.montant, 1e-9) << step.avt << " %";
    }
    for (int c : comps)
        EXPECT_DOUBLE_EQ(b.store.line(c).Qte, b.store.line(c).QteOrig) << "the last invoice bills each component in full";
}

// 40 % then 100 % typed on a section holding 18,5 of a work (2,1 of a supply
// at 13,20 and 0,75 h at 33,00: 52,47) and 3 of a supply at 6,60: the work
// bills its percentage by its quantity at its unit price, as typed on the
// work itself, its components as estimated; each line multiplies out and
// the last invoice is the estimate.
TEST(RecalculeBlocTest, ProgressTypedOnASectionScalesAWorksQuantityNotItsPrice)
{
    RecalculSettings s;
    s.facture = true;
    Body b(s);
    const int t = b.section();
    const int o = b.work(kWork, 18.5, 1);
    const int f = b.add(u'F', 2.1, 10, 1);
    const int m = b.add(u'M', 0.75, 25, 1);
    const int g = b.add(u'F', 3, 5);
    b.run(kWholeDocument);
    ASSERT_DOUBLE_EQ(b.prix(f).Pv, 13.20);
    ASSERT_DOUBLE_EQ(b.prix(m).Pv, 33.00);
    ASSERT_DOUBLE_EQ(b.prix(o).Pv, 52.47);
    ASSERT_DOUBLE_EQ(b.prix(g).Pv, 6.60);
    for (int n : {o, f, m, g}) {
        LigneDocument& l = b.store.at(n);
        l.QteOrig = l.Qte;
        l.PvOrig = l.Prix.Pv;
        l.Avt = 100;
    }
    // The work carries the percentage, so its components hold none of their own; the supply is
    // checked to read 0 after each step.
    for (int n : {f, m})
        b.store.at(n).Avt = 0;
    // Left scaled to 40 % by a series begun before: back as estimated.
    b.store.at(m).Qte = 0.3;

    struct Step {
        double avt;
        double qteOuvrage;
        double montantOuvrage;
        double qteLigne;
        double montantLigne;
        double section;
    };
    // 7,4 × 52,47 = 388,278; 1,2 × 6,60 = 7,92; then 18,5 × 52,47 =
    // 970,695 and 3 × 6,60 = 19,80.
    const Step steps[] = {{40, 7.4, 388.28, 1.2, 7.92, 396.20}, {100, 18.5, 970.70, 3, 19.80, 990.50}};
    for (const Step& step : steps) {
        Propagation p;
        p.Avt = step.avt;
        b.run(t, p);
        SCOPED_TRACE(step.avt);
        const LigneDocument& ouvrage = b.store.line(o);
        EXPECT_DOUBLE_EQ(ouvrage.Qte, step.qteOuvrage);
        EXPECT_DOUBLE_EQ(ouvrage.Prix.Pv, 52.47) << "the unit price of the estimate";
        EXPECT_DOUBLE_EQ(ouvrage.Avt, step.avt);
        EXPECT_NEAR(Arrondit(ouvrage.Qte * ouvrage.Prix.Pv, 2), step.montantOuvrage, 1e-9);
        EXPECT_DOUBLE_EQ(b.store.line(f).Qte, 2.1) << "a component as estimated";
        // 0.3 was 40 % of 0.75; only with 0.75 restored do the components add up to the unit price
        // of 52.47.
        EXPECT_DOUBLE_EQ(b.store.line(m).Qte, 0.75);
        EXPECT_DOUBLE_EQ(b.store.line(f).Avt, 0);
        EXPECT_NEAR(b.store.line(g).Qte, step.qteLigne, 1e-12);
        EXPECT_NEAR(Arrondit(b.store.line(g).Qte * b.prix(g).Pv, 2), step.montantLigne, 1e-9);
        // The section's price is the sum of the two amounts: 388.28 + 7.92 = 396.20, then 970.70 +
        // 19.80 = 990.50.
        EXPECT_NEAR(b.prix(t).Pv, step.section, 1e-9);
        EXPECT_DOUBLE_EQ(b.store.line(t).Avt, step.avt);
    }
}
