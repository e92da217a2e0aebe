/*
 * Tests copying, cutting and pasting lines within and between documents. ClipCopier or ClipCouper
 * fills the clipboard returned by PressePapierLignes, which the open bodies share and which
 * records whether its prices are in euros; ClipColler puts its lines before a given line, adapting
 * level, section code, prices and VAT code to the place. SetUp empties that clipboard, then stores
 * three estimates and opens two of them. After a successful paste, expectEngineTotals can compare
 * headings and numbers with a calculation from scratch.
 */
#include "BodyFixture.h"
#include "PricedBody.h"

#include "company/settings/ParametresSociete.h"
#include "core/format/Arrondit.h"
#include "documents/editor/ClipColler.h"
#include "documents/editor/ClipCopier.h"
#include "documents/editor/ClipCouper.h"
#include "documents/editor/LineNumbering.h"
#include "documents/editor/RecalculeBloc.h"
#include "documents/editor/SectionInsertion.h"
#include "documents/engine/PressePapierLignes.h"
#include "documents/engine/TotaliseBloc.h"

using namespace body;

namespace {

constexpr double kTaux = 6.55957;

// Two estimates in francs and one in euros, each opened in a body of its
// own; every line at cost `deb` with 10 % overheads and 20 % profit.
// D1: T "Maçonnerie" | F Brique (two display lines) | O Mur x 2 with
//     F Parpaing and M Pose | F Sable | S | T "Peinture" | A Echafaudage
// D2: T "Lot" | O Cloison with F Plaque, o Enduit (F Plâtre) and M Main
//     d'oeuvre | F Vis
// D3 (euros): F Ciment | F Gravier
class LineClipboardTest : public BodyFixture {
protected:
    LineClipboardTest() : BodyFixture({"DefSte"}) {}

    void SetUp() override
    {
        BodyFixture::SetUp();
        // The clipboard is shared between tests; lines left by an earlier one would otherwise
        // still be there to paste.
        PressePapierLignes().clear();
        add(QStringLiteral("DefSte"), {{"RS", "Moreau"}, {"DecQte", 2}, {"DecPU", 2}, {"DecPTot", 2}});
        add(QStringLiteral("Devis"), {{"Code", "D1"}, {"DossierEuro", false}});
        add(QStringLiteral("Devis"), {{"Code", "D2"}, {"DossierEuro", false}});
        add(QStringLiteral("Devis"), {{"Code", "D3"}, {"DossierEuro", true}});
        addLines(QStringLiteral("DevisLigne"), QStringLiteral("D1"),
                 {section("01", "Maçonnerie"), priced(u'F', "01", 2, 10, "Brique pleine rouge de parement"),
                  priced(kWork, "01", 2, 0, "Mur", 1), priced(u'F', "01", 1, 3, "Parpaing", 1),
                  priced(u'M', "01", 2, 4, "Pose", 1), priced(u'F', "01", 3, 7, "Sable"), subtotal("01", "02"),
                  section("03", "Peinture"), priced(u'A', "03", 1, 100, "Echafaudage")});
        addLines(QStringLiteral("DevisLigne"), QStringLiteral("D2"),
                 {section("01", "Lot"), priced(kWork, "01", 1, 0, "Cloison", 1),
                  priced(u'F', "01", 2, 5, "Plaque", 1), priced(kSubWork, "01", 1, 0, "Enduit", 2),
                  priced(u'F', "01", 1, 2, "Plâtre", 2), priced(u'M', "01", 1, 20, "Main d'oeuvre", 1),
                  priced(u'F', "01", 10, 1, "Vis")});
        addLines(QStringLiteral("DevisLigne"), QStringLiteral("D3"),
                 {euro(priced(u'F', "00", 2, 100, "Ciment")), euro(priced(u'F', "00", 1, 50, "Gravier"))});
        d1 = opened(QStringLiteral("D1"));
        d2 = opened(QStringLiteral("D2"));
    }
    void TearDown() override
    {
        resetCompanyParameters();
        BodyFixture::TearDown();
    }

    // Builds a line with cost and prices, or without them when `deb` is 0. Sections, works and
    // subtotals use 0, since opened() works out their amounts from the lines they hold.
    static LigneDocument priced(QChar type, const char* tranche, double qte, double deb, const char* libelle,
                                quint8 nivOuv = 0)
    {
        LigneDocument l = LineStore::emptyRecord();
        l.Type = type;
        l.IdTranche = QString::fromLatin1(tranche);
        l.NivTr = 1;
        l.NivOuv = nivOuv;
        l.Qte = qte;
        l.Libelle = QString::fromUtf8(libelle);
        if (deb != 0)
            PricedBody::price(l, deb);
        return l;
    }
    // A line of a document kept in euros: the euro sale price leads.
    static LigneDocument euro(LigneDocument l)
    {
        // The cost keeps its number but now means euros: Ciment at 100 gives 100 × 1.32 = 132 €,
        // and 132 × 6.55957 = 865.86 francs.
        l.Prix.PvEuro = Arrondit(l.Prix.Deb * 1.32, 2);
        l.Prix.Pv = Arrondit(l.Prix.PvEuro * kTaux, 2);
        l.Prix.PvNet = l.Prix.Pv;
        l.Prix.PvNetEuro = l.Prix.PvEuro;
        return l;
    }
    static LigneDocument section(const char* code, const char* libelle)
    {
        LigneDocument l = priced(kSection, code, 1, 0, libelle);
        l.NivTr = 1;
        return l;
    }
    static LigneDocument subtotal(const char* tranche, const char* code)
    {
        LigneDocument l = priced(kSubtotal, tranche, 0, 0, "Sous-total");
        // A subtotal has a code of its own, drawn from the same series as the section codes: D1
        // uses 01, 02 and 03 for section, subtotal, section.
        l.IdSsTotal = QString::fromLatin1(code);
        return l;
    }

    // A body whose sections and subtotals hold the sums of their lines.
    std::unique_ptr<BodyDocument> opened(const QString& code)
    {
        auto corps = open(QStringLiteral("DEVCLI"), code);
        MajTranchesEtSousTotaux(corps->store(), recalculSettings(*corps));
        RenumeroteLignes(corps->store(), 1, 1);
        // The flag is cleared after the recalculation, so that modified() later tells what the
        // test itself did.
        corps->setModified(false);
        return corps;
    }

    // Looks for the text of one display line, so a long designation is found by its first part,
    // such as "Brique pleine rouge". `from` skips an earlier copy. A missing line fails the test,
    // but 0 is returned and the test runs on.
    static int find(const LineStore& s, const char* libelle, int from = 1)
    {
        for (int i = from; i <= s.count(); ++i)
            if (s.line(i).Libelle.trimmed() == QString::fromUtf8(libelle))
                return i;
        ADD_FAILURE() << "no line " << libelle;
        return 0;
    }
    static QString shape(const LineStore& s)
    {
        QStringList t;
        for (int i = 1; i <= s.count(); ++i)
            t << QString(s.line(i).Type) + QString::number(s.line(i).NivOuv);
        return t.join(QLatin1Char(' '));
    }

    // The headings and the whole document agree with the document engine.
    static void expectEngineTotals(const BodyDocument& doc)
    {
        // Two ways to the same totals: the engine runs over the lines, while the sums below are
        // read from the headings, line zero plus the first-level sections times their quantity.
        const LineStore& s = doc.store();
        s.checkInvariants();
        expectFreshSums(s);
        CalculationContext contexte;
        TotauxBloc t;
        TotaliseBloc(s.lines(), kRootBlock, contexte, t);
        // Line zero stands for the lines outside a section, so D3, which has no section, is
        // totalled from it alone.
        double deb = doc.lineZero().Prix.Deb;
        double pv = doc.lineZero().Prix.Pv;
        // Deeper sections are already in the amount of the section above them, and a section
        // marked Variante stays out of the total.
        for (const LigneDocument& l : s.lines())
            if (l.Type == kSection && l.NivTr == 1 && !l.Drapeaux.Variante) {
                deb += Arrondit(l.Qte * l.Prix.Deb, 2);
                pv += Arrondit(l.Qte * l.Prix.Pv, 2);
            }
        EXPECT_NEAR(deb, sumOf(t.Deb), 1e-9);
        EXPECT_NEAR(pv, sumOf(t.Pv), 1e-9);
        // The numbers are those a full renumbering gives.
        LineStore renumerote = s;
        // Clearing the numbers of a copy forces a full renumbering, which shows up numbers a paste
        // left stale.
        for (int i = 1; i <= renumerote.count(); ++i)
            renumerote.at(i).Numerotation.clear();
        RenumeroteLignes(renumerote, 1, 1);
        for (int i = 1; i <= s.count(); ++i)
            EXPECT_EQ(s.line(i).Numerotation, renumerote.line(i).Numerotation) << "line " << i;
    }

    std::unique_ptr<BodyDocument> d1;
    std::unique_ptr<BodyDocument> d2;
};

} // namespace

TEST_F(LineClipboardTest, AWorkCopiedWithItsContentsHiddenBringsThemAll)
{
    LineStore& s1 = d1->store();
    s1.setDisplayMode(3);
    const int mur = find(s1, "Mur");
    EXPECT_EQ(ClipCopier(*d1, mur, mur), 3);
    const LineClipboard& presse = PressePapierLignes();
    ASSERT_EQ(presse.lignes.size(), 3u);
    EXPECT_EQ(presse.lignes[2].Libelle, QStringLiteral("Pose"));
    EXPECT_EQ(presse.lignes[2].NumBuf, 3);
    EXPECT_FALSE(presse.euro);

    LineStore& s2 = d2->store();
    const int vis = find(s2, "Vis");
    // Pasting goes before the line given, so Mur now has the index Vis had.
    const PastedLines p = ClipColler(*d2, vis);
    EXPECT_EQ(p.premiere, vis);
    EXPECT_EQ(p.derniere, vis + 2);
    EXPECT_EQ(shape(s2), QStringLiteral("T0 O1 F1 o2 F2 M1 O1 F1 M1 F0"));
    EXPECT_DOUBLE_EQ(s2.line(vis).Prix.Pv, s1.line(mur).Prix.Pv);
    // One Parpaing at 3.96 plus two Pose at 5.28, both being cost × 1.32.
    EXPECT_DOUBLE_EQ(s2.line(vis).Prix.Pv, 14.52);
    EXPECT_EQ(s2.line(vis + 1).IdTranche, QStringLiteral("01"));
    EXPECT_TRUE(d2->modified());
    expectEngineTotals(*d2);
}

TEST_F(LineClipboardTest, AWorkPastedOnAComponentBecomesASubWorkButOneHoldingASubWorkIsRefused)
{
    const int mur = find(d1->store(), "Mur");
    ClipCopier(*d1, mur, mur + 2);
    LineStore& s2 = d2->store();
    const int mo = find(s2, "Main d'oeuvre");
    // The target is a component at level 1, so Mur arrives one level deeper: O1 becomes o2, and
    // its two lines go to level 2.
    ASSERT_TRUE(ClipColler(*d2, mo));
    EXPECT_EQ(shape(s2), QStringLiteral("T0 O1 F1 o2 F2 o2 F2 M2 M1 F0"));
    EXPECT_EQ(s2.line(mo).Libelle, QStringLiteral("Mur"));
    EXPECT_DOUBLE_EQ(s2.line(mo).Prix.Pv, 14.52);
    expectEngineTotals(*d2);

    // Cloison now holds two sub-works: it cannot go inside Mur.
    const int cloison = find(s2, "Cloison");
    // blockEnd takes in the whole work, whose sub-works are what gets the paste refused.
    ClipCopier(*d2, cloison, s2.blockEnd(cloison));
    const QString avant = shape(d1->store());
    MessageRecorder told;
    EXPECT_FALSE(ClipColler(*d1, find(d1->store(), "Parpaing")));
    EXPECT_EQ(told.texts, QStringList{QStringLiteral("Intégration impossible !")});
    EXPECT_EQ(told.titles, QStringList{QStringLiteral("Coller")});
    EXPECT_EQ(shape(d1->store()), avant);
    EXPECT_FALSE(d1->modified());

    // Outside works it goes in whole.
    ASSERT_TRUE(ClipColler(*d1, find(d1->store(), "Sable")));
    expectEngineTotals(*d1);
}

TEST_F(LineClipboardTest, PlacesThatRefuseThePaste)
{
    struct Case {
        const char* copie; // the first and last lines copied from D1
        const char* jusqua;
        const char* cible; // the line of D2 pasted before
    };
    const Case cases[] = {
        {"Peinture", "Echafaudage", "Plaque"}, // a section inside a work
        {"Sous-total", "Sous-total", "Plaque"},
        {"Mur", "Pose", "Plâtre"},             // a work inside a sub-work
    };
    for (const Case& c : cases) {
        const LineStore& s1 = d1->store();
        ClipCopier(*d1, find(s1, c.copie), find(s1, c.jusqua));
        MessageRecorder told;
        const QString avant = shape(d2->store());
        EXPECT_FALSE(ClipColler(*d2, find(d2->store(), c.cible))) << c.copie << " before " << c.cible;
        EXPECT_EQ(told.texts.size(), 1) << c.copie;
        EXPECT_EQ(shape(d2->store()), avant) << c.copie;
    }
    // A continuation line is no place to paste to.
    ClipCopier(*d2, find(d2->store(), "Vis"), find(d2->store(), "Vis"));
    // Vis alone holds nothing that would be refused; it is the place, the second display line of
    // the brick, that does not take a paste.
    const int brique = find(d1->store(), "Brique pleine rouge");
    ASSERT_TRUE(isContinuation(d1->store().line(brique + 1).Type));
    MessageRecorder told;
    EXPECT_FALSE(ClipColler(*d1, brique + 1));
    EXPECT_EQ(told.titles, QStringList{QStringLiteral("Coller")});
    // An empty clipboard pastes nothing, silently.
    PressePapierLignes().clear();
    EXPECT_FALSE(ClipColler(*d1, brique));
    EXPECT_EQ(told.texts.size(), 1);
}

TEST_F(LineClipboardTest, EuroCostsAreConvertedIntoAFrancDocumentAndComeBackToTheCent)
{
    auto d3 = opened(QStringLiteral("D3"));
    // A copy, not a reference: later pastes move the lines of D3, and these figures are what the
    // results are compared with.
    const LigneDocument ciment = d3->store().line(1);
    ClipCopier(*d3, 1, 2);
    EXPECT_TRUE(PressePapierLignes().euro);

    LineStore& s1 = d1->store();
    const int sable = find(s1, "Sable");
    ASSERT_TRUE(ClipColler(*d1, sable));
    const LinePrices& f = s1.line(sable).Prix;
    // 100 € give 655.957, rounded to 655.96, and with 10 % overheads 721.56.
    EXPECT_DOUBLE_EQ(f.Deb, 655.96);
    EXPECT_DOUBLE_EQ(f.Pr, 721.56);
    EXPECT_DOUBLE_EQ(f.Pv, ciment.Prix.Pv) << "the sale price is kept";
    // The sale price stays at 865.86, so the rounding lands in the profit rate: 865.86 / 721.56
    // gives 19.9983 % instead of 20.
    EXPECT_DOUBLE_EQ(f.Ben, Arrondit((ciment.Prix.Pv / 721.56 - 1) * 100, 4));
    EXPECT_DOUBLE_EQ(f.coef, Arrondit(1.1 * (1 + f.Ben / 100), 6));
    expectEngineTotals(*d1);

    // Back into a euro document: the original prices again.
    ClipCopier(*d1, sable, sable);
    // The clip now comes from D1 and counts as francs, though its line began in D3.
    EXPECT_FALSE(PressePapierLignes().euro);
    LineStore& s3 = d3->store();
    ASSERT_TRUE(ClipColler(*d3, 2));
    const LinePrices& e = s3.line(2).Prix;
    EXPECT_EQ(s3.line(2).Libelle, QStringLiteral("Ciment"));
    // 655.96 / 6.55957 rounds to 100.00, so the detour through francs loses nothing; Pr is 110
    // again, and 132 / 110 brings back 20 %.
    EXPECT_DOUBLE_EQ(e.Deb, ciment.Prix.Deb);
    EXPECT_DOUBLE_EQ(e.Pr, ciment.Prix.Pr);
    EXPECT_DOUBLE_EQ(e.Ben, 20);
    EXPECT_DOUBLE_EQ(e.coef, 1.32);
    EXPECT_DOUBLE_EQ(e.PvEuro, ciment.Prix.PvEuro);
    EXPECT_DOUBLE_EQ(e.Pv, ciment.Prix.Pv);

    // A line without cost keeps no profit rate.
    d1->store().at(sable).Prix = LinePrices{};
    ClipCopier(*d1, sable, sable);
    // With Pr at 0 there is nothing to divide the sale price by, so the rate has to come out as 0.
    ASSERT_TRUE(ClipColler(*d3, 1));
    EXPECT_DOUBLE_EQ(s3.line(1).Prix.Ben, 0);
    expectEngineTotals(*d3);
}

TEST_F(LineClipboardTest, DesignationsTravelWholeAndAContinuationLineAlonePastesAsAFreeLine)
{
    const LineStore& s1 = d1->store();
    const int brique = find(s1, "Brique pleine rouge");
    ASSERT_EQ(s1.line(brique + 1).Type, kText);
    ClipCopier(*d1, brique + 1, brique + 1);
    ASSERT_EQ(PressePapierLignes().lignes.size(), 1u);
    LineStore& s2 = d2->store();
    const int vis = find(s2, "Vis");
    ASSERT_TRUE(ClipColler(*d2, vis));
    EXPECT_EQ(s2.line(vis).Type, u' ');
    EXPECT_EQ(s2.line(vis).NivOuv, 0);
    EXPECT_EQ(s2.line(vis).Libelle, QStringLiteral("de parement"));

    // The head with its text, selected or not, is one record cut again.
    for (int jusqua : {brique, brique + 1}) {
        ClipCopier(*d1, brique, jusqua);
        ASSERT_EQ(PressePapierLignes().lignes.size(), 1u);
        EXPECT_EQ(PressePapierLignes().lignes[0].Libelle, QStringLiteral("Brique pleine rouge de parement"));
    }
    const int avant = s2.count();
    const PastedLines p = ClipColler(*d2, 1);
    EXPECT_EQ(s2.count(), avant + 2);
    EXPECT_EQ(p.derniere, 2);
    EXPECT_EQ(s2.line(2).Type, kText);
    expectEngineTotals(*d2);
}

TEST_F(LineClipboardTest, ASectionPastedGetsANewCodeAndNumberAndItsLinesFollowIt)
{
    LineStore& s1 = d1->store();
    ClipCopier(*d1, find(s1, "Peinture"), find(s1, "Echafaudage"));
    LineStore& s2 = d2->store();
    const int vis = find(s2, "Vis");
    ASSERT_TRUE(ClipColler(*d2, vis));
    const LigneDocument& t = s2.line(vis);
    EXPECT_EQ(t.Type, kSection);
    EXPECT_EQ(t.Libelle, QStringLiteral("Peinture"));
    // D2 has used 01, so the new section gets 02. That code ties the lines to it, while CodeElem
    // and Numerotation show its position.
    EXPECT_EQ(t.IdTranche, QStringLiteral("02"));
    EXPECT_EQ(t.CodeElem, QStringLiteral("2"));
    EXPECT_EQ(t.Numerotation, QStringLiteral("2"));
    EXPECT_EQ(s2.line(vis + 1).IdTranche, QStringLiteral("02"));
    EXPECT_EQ(s2.line(vis + 1).Numerotation, QStringLiteral("2.1"));
    EXPECT_DOUBLE_EQ(s2.line(vis + 1).Prix.Pv, 132);
    expectEngineTotals(*d2);

    // Into its own document, before its own first section.
    ClipCopier(*d1, find(s1, "Maçonnerie"), find(s1, "Sous-total"));
    ASSERT_TRUE(ClipColler(*d1, 1));
    EXPECT_EQ(s1.line(1).IdTranche, QStringLiteral("04"));
    EXPECT_EQ(s1.line(1).CodeElem, QStringLiteral("1"));
    // Codes 01 to 03 are taken, so the copied section gets 04 and its subtotal 05. Codes stay with
    // their lines, while the visible numbers follow position: the copy is 1 and the original
    // becomes 2.
    EXPECT_EQ(s1.sectionCodes(), QStringLiteral("00 04 05 01 02 03 "));
    const int seconde = find(s1, "Maçonnerie", 2);
    EXPECT_EQ(s1.line(seconde).CodeElem, QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(s1.line(1).Prix.Pv, s1.line(seconde).Prix.Pv);
    expectEngineTotals(*d1);
}

TEST_F(LineClipboardTest, CutAsksFirstAndThePastedLinesKeepTheirAmounts)
{
    LineStore& s1 = d1->store();
    const int mur = find(s1, "Mur");
    // Kept as a value, since the line is gone after the cut.
    const double pv = s1.line(mur).Prix.Pv;
    {
        // Answer 2 declines: ClipCouper returns 0 and Mur stays where it is. The block ends this
        // recorder before the next one takes over.
        MessageRecorder told(2);
        EXPECT_EQ(ClipCouper(*d1, mur, mur + 2), 0);
        EXPECT_EQ(told.texts.value(0), QStringLiteral("Confirmez-vous la suppression de la sélection ?"));
        EXPECT_EQ(s1.line(mur).Libelle, QStringLiteral("Mur"));
    }
    MessageRecorder told(1);
    // Answer 1 confirms, and the result is the line now standing where the cut began.
    EXPECT_EQ(ClipCouper(*d1, mur, mur + 2), mur);
    EXPECT_EQ(s1.line(mur).Libelle, QStringLiteral("Sable"));
    EXPECT_TRUE(d1->modified());
    expectEngineTotals(*d1);

    LineStore& s2 = d2->store();
    const double lot = s2.line(1).Prix.Pv;
    const int vis = find(s2, "Vis");
    ASSERT_TRUE(ClipColler(*d2, vis));
    EXPECT_EQ(s2.line(vis).Libelle, QStringLiteral("Mur"));
    EXPECT_DOUBLE_EQ(s2.line(vis).Prix.Pv, pv);
    // Mur has quantity 2, so Lot grows by 2 × 14.52 = 29.04.
    EXPECT_NEAR(s2.line(1).Prix.Pv, lot + Arrondit(2 * pv, 2), 1e-9);
    expectEngineTotals(*d2);
}

TEST_F(LineClipboardTest, AnInvoiceTakesOriginFiguresAndTheVatCodesOfItsList)
{
    add(QStringLiteral("Facture"), {{"Code", "F1"}, {"DossierEuro", false}});
    addLines(QStringLiteral("FactureLigne"), QStringLiteral("F1"), {priced(u'F', "00", 1, 1, "Fin")});
    // In this list 3 is the code for supplies and 4 the one for labour.
    auto f1 = open(QStringLiteral("FACCLI"), QStringLiteral("F1"), QStringLiteral("34x"));
    const LineStore& s1 = d1->store();
    ClipCopier(*d1, find(s1, "Brique pleine rouge"), find(s1, "Sable"));
    ASSERT_TRUE(ClipColler(*f1, 1));
    const LineStore& f = f1->store();
    const LigneDocument& brique = f.line(1);
    // The estimate's quantity of 2 and price of 13.20 become the origin figures, with Avt at 100.
    EXPECT_DOUBLE_EQ(brique.QteOrig, 2);
    EXPECT_DOUBLE_EQ(brique.Avt, 100);
    EXPECT_DOUBLE_EQ(brique.PvOrig, 13.2);
    EXPECT_EQ(brique.Tva, 3);
    const int mur = find(f, "Mur");
    EXPECT_EQ(f.line(mur).Tva, 0) << "a work's code comes from its contents";
    EXPECT_EQ(f.line(find(f, "Pose")).Tva, 4);
    EXPECT_EQ(f.line(find(f, "Parpaing")).Tva, 3);
    f.checkInvariants();
    expectFreshSums(f);
}

TEST_F(LineClipboardTest, PastedLinesTakeTheNotIncludedFlagOfTheirPlace)
{
    LineStore& s2 = d2->store();
    // The flag is set on the work alone; Plaque, before which the first paste goes, is inside it.
    s2.at(find(s2, "Cloison")).Drapeaux.Variante = true;
    ClipCopier(*d1, find(d1->store(), "Sable"), find(d1->store(), "Sable"));
    const int plaque = find(s2, "Plaque");
    ASSERT_TRUE(ClipColler(*d2, plaque));
    EXPECT_TRUE(s2.line(plaque).Drapeaux.Variante);
    EXPECT_EQ(s2.line(plaque).NivOuv, 1);
    // Out of the work, the section's (unset) flag.
    ASSERT_TRUE(ClipColler(*d2, find(s2, "Vis")));
    // The paste pushed Vis down by one, so the line above it is the new one.
    EXPECT_FALSE(s2.line(find(s2, "Vis") - 1).Drapeaux.Variante);
    expectEngineTotals(*d2);
}

TEST_F(LineClipboardTest, InsideAWorkPricedFromItsCostALineTakesTheWorksRates)
{
    // Mode D has to be loaded before the paste, for the rates are applied as the line goes in.
    base->Execute(QStringLiteral("UPDATE DefSte SET ModeCalcPVOuv = 'D'"));
    ChargeParametresSociete();
    documentSettings().TauxEuro = kTaux;
    LineStore& s2 = d2->store();
    LinePrices& cloison = s2.at(find(s2, "Cloison")).Prix;
    cloison.FgF = 15;
    cloison.FgMO = 25;
    cloison.Ben = 5;
    ClipCopier(*d1, find(d1->store(), "Sable"), find(d1->store(), "Sable"));
    const int plaque = find(s2, "Plaque");
    ASSERT_TRUE(ClipColler(*d2, plaque));
    const LinePrices& sable = s2.line(plaque).Prix;
    EXPECT_DOUBLE_EQ(sable.Fg, 15);
    EXPECT_DOUBLE_EQ(sable.Ben, 5);
    // Sable is a supply, so FgF at 15 % applies and FgMO does not: 7 × 1.15 = 8.05, and 5 % more
    // gives 8.4525, rounded to 8.45.
    EXPECT_DOUBLE_EQ(sable.Pr, 8.05);
    EXPECT_DOUBLE_EQ(sable.Pv, 8.45);
    expectEngineTotals(*d2);

    // Out of works the line keeps its own rates.
    ASSERT_TRUE(ClipColler(*d2, find(s2, "Vis")));
    EXPECT_DOUBLE_EQ(s2.line(find(s2, "Vis") - 1).Prix.Ben, 20);
}
