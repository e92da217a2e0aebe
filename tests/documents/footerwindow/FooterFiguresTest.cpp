/*
 * Checks the footer's figures and its behaviour around them: totals, footer lines, VAT, margins,
 * deposit, progress, time and the switch to euros. A test stores a document, opens the footer on
 * it, types or presses keys, then compares the fields with amounts worked out by hand or stored by
 * the engine. When a new total is typed, the footer does not reprice the lines itself; it sends a
 * coefficient and target totals to the body, which the recording body keeps in `actuas`. Tests
 * that need special arguments or a different body call InitForm() and then ActiveForm() themselves
 * instead of openFooter().
 */
#include "FooterWindowFixture.h"
#include "FooterTolerance.h"

#include "core/format/Arrondit.h"
#include "core/messages/NotAvailable.h"
#include "documents/engine/CalculeTotauxDocument.h"

#include "support/FormTexts.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

using footerwindowtest::kCent;

// Supplies at 100 on VAT code 1 and 2 x 150 on code 2: code 2 holds the
// largest base.
class FooterFiguresTest : public FooterWindowTest {
protected:
    // The lines are only prepared here; each test stores them under its own document type and
    // code, sometimes after changing them. They sum to 400 net, 320 cost price and 260 cost.
    void SetUp() override
    {
        FooterWindowTest::SetUp();
        lines = {priced(1, 60, 80, 100, 1), priced(2, 100, 120, 150, 2)};
    }
    std::vector<LigneDocument> lines;
};

// The two kinds of footer line are spread differently. A percentage reduces each VAT base in
// proportion, while a fixed amount goes whole to the largest base. Together they add -40 + 50 = 10
// to the 400.
TEST_F(FooterFiguresTest, AFixedSurchargeGoesToTheLargestBaseAndAPercentageDiscountOverEveryCode)
{
    addDocument(QStringLiteral("Facture"), QStringLiteral("F0001"), lines);
    addFooterLine(QStringLiteral("Facture"), QStringLiteral("F0001"), 1, true, -10);
    addFooterLine(QStringLiteral("Facture"), QStringLiteral("F0001"), 2, false, 50);
    ASSERT_TRUE(openFooter(QStringLiteral("FACCLI"), QStringLiteral("F0001")));
    const TotauxDocument& t = pied->footer().figures().totaux;
    EXPECT_NEAR(t.HTNet[1], 90, kCent) << "100 less its 10 %";
    EXPECT_NEAR(t.HTNet[2], 320, kCent) << "300 less its 10 %, plus the whole 50";
    EXPECT_NEAR(shown(FooterField::TotalHT), 400, kCent);
    EXPECT_NEAR(shown(FooterField::Postes), 10, kCent);
    EXPECT_NEAR(shown(FooterField::TotalHTNet), 410, kCent);
    // 90 x 5.5 % = 4.95 and 320 x 20 % = 64; added to the net of 410 they give 478.95.
    EXPECT_NEAR(shown(FooterField::TotalTVA), 68.95, kCent) << "4.95 + 64";
    EXPECT_NEAR(shown(FooterField::TotalTTC), 478.95, kCent);
    EXPECT_NEAR(shown(FooterField::PourcentActua), 0, 1e-9) << "footer lines are no price update";
    EXPECT_FALSE(sais(FooterField::TvaReelle)->isVisible()) << "VAT retained is VAT computed";
    // With a fixed amount among the footer lines, the totals after them cannot be typed, but the
    // total before them still can.
    EXPECT_TRUE(sais(FooterField::TotalHTNet)->isReadOnly()) << "footer lines hold an amount";
    EXPECT_TRUE(sais(FooterField::TotalTTC)->isReadOnly());
    EXPECT_FALSE(sais(FooterField::TotalHT)->isReadOnly());

    // The analysis: cost 260, cost price 320, selling price 400.
    EXPECT_NEAR(shown(FooterField::Deb), 260, kCent);
    // Each ratio has its own base: (320 - 260) / 260 = 23.08 %, then (400 - 320) / 320 = 25 % on
    // the cost price, and 80 / 400 = 20 % on the selling price. The net margin uses the 410 after
    // footer lines: 90 / 410 = 21.95 %.
    EXPECT_NEAR(shown(FooterField::FraisGeneraux), 23.08, kCent);
    EXPECT_NEAR(shown(FooterField::Benefice), 25, kCent);
    EXPECT_NEAR(shown(FooterField::MargeBrute), 20, kCent);
    EXPECT_NEAR(shown(FooterField::MargeNette), 21.95, kCent) << "on the net after footer lines";
}

TEST_F(FooterFiguresTest, ChangedFooterLinesComeBackRecomputedAndMarkTheFooterModified)
{
    addDocument(QStringLiteral("Facture"), QStringLiteral("F0001"), lines);
    ASSERT_TRUE(openFooter(QStringLiteral("FACCLI"), QStringLiteral("F0001")));
    EXPECT_NEAR(shown(FooterField::TotalHTNet), 400, kCent);
    EXPECT_FALSE(sais(FooterField::TotalTTC)->isReadOnly());
    // Plays the part of the footer-lines window: take a copy of the totals, change its lines, hand
    // it back. The franc and euro amounts are both filled in, and NbPostes tells how many entries
    // count.
    TotauxDocument copie = pied->InfosPostes();
    copie.NbPostes = 1;
    copie.Postes[0].Montant = -100;
    copie.Postes[0].MontantEuro = Arrondit(-100 / rate, 2);
    pied->RetourPostes(copie);
    EXPECT_TRUE(pied->modified());
    // 400 - 100. The total including VAT, open before, is now closed to typing.
    EXPECT_NEAR(shown(FooterField::TotalHTNet), 300, kCent);
    EXPECT_TRUE(sais(FooterField::TotalTTC)->isReadOnly()) << "a footer line amount fixes the totals";
}

TEST_F(FooterFiguresTest, AReadOnlyDocumentShowsItsReasonAndTakesNoTotal)
{
    addDocument(QStringLiteral("Facture"), QStringLiteral("F0002"), lines);
    // A non-empty reason is what locks the document.
    const QString reason = QStringLiteral("Cette facture ne peut pas être modifiée.");
    ASSERT_TRUE(openFooter(QStringLiteral("FACCLI"), QStringLiteral("F0002"), reason));
    EXPECT_TRUE(pied->IsPieceLock());
    // With no field open to entry, the focus rests on the hidden one.
    EXPECT_TRUE(pied->hiddenField()->hasFocus());
    // Lets pending events run, so that a message shown late is already in the history.
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.history.last(), reason) << panel.history.join(QLatin1Char('|')).toStdString();
    for (FooterField f : {FooterField::TotalHT, FooterField::MontantActua, FooterField::PourcentActua,
                          FooterField::TotalHTNet, FooterField::TotalTTC, FooterField::Acompte})
        EXPECT_TRUE(sais(f)->isReadOnly()) << static_cast<int>(f);
}

// The footer is opened by hand because the agreed deposit, 150, is an argument of ActiveForm().
// The fixture's default reply accepts the offer.
TEST_F(FooterFiguresTest, ADepositAgreedOnTheEstimateIsOfferedAndTakenWhenAccepted)
{
    addDocument(QStringLiteral("Facture"), QStringLiteral("F0002"), lines);
    ASSERT_TRUE(open(QStringLiteral("FACCLI"), 1, QStringLiteral("F0002")));
    body = std::make_unique<RecordingBody>(*base, QStringLiteral("Facture"), QStringLiteral("F0002"));
    pied = new frmDFPied;
    pied->InitForm(form, body.get(), QStringLiteral("FACCLI"));
    pied->ActiveForm(QStringLiteral("FACCLI"), QStringLiteral("F0002"), form->windowTitle(), QString(), false, 150, false);
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(texts.last().startsWith(QStringLiteral("Un acompte d'un montant de 150,00 FrF a été"))) << texts.last().toStdString();
    EXPECT_EQ(titles.last(), QStringLiteral("Acompte"));
    EXPECT_NEAR(shown(FooterField::Acompte), 150, kCent);
    // 465.50 - 150 = 315.50. Accepting the deposit counts as a change, even though nothing was
    // typed.
    EXPECT_NEAR(shown(FooterField::NetAPayer), 315.5, kCent);
    EXPECT_TRUE(pied->modified());
}

TEST_F(FooterFiguresTest, TheTotalsAreThoseTheEngineStoredToTheCent)
{
    // Odd cents, a fractional percentage and two fixed amounts of opposite sign bring out
    // differences in rounding that round figures would hide.
    lines.push_back(priced(3, 7.77, 9.99, 13.33, 1));
    addDocument(QStringLiteral("Facture"), QStringLiteral("F0001"), lines, {{"Acompte", 100.0}});
    addFooterLine(QStringLiteral("Facture"), QStringLiteral("F0001"), 1, true, -7.5);
    addFooterLine(QStringLiteral("Facture"), QStringLiteral("F0001"), 2, false, 33.33);
    addFooterLine(QStringLiteral("Facture"), QStringLiteral("F0001"), 3, false, -12.5);
    // The engine must run after the footer lines are added and before the footer opens, so that
    // both work from the same data and the stored columns are there to compare.
    ASSERT_TRUE(CalculeTotauxDocument(*base, QStringLiteral("FACCLI"), QStringLiteral("F0001"), 1.0));
    ASSERT_TRUE(openFooter(QStringLiteral("FACCLI"), QStringLiteral("F0001")));

    const auto stored = [&](const char* name) {
        return column(QStringLiteral("Facture"), QStringLiteral("F0001"), QString::fromLatin1(name)).toDouble();
    };
    EXPECT_NEAR(shown(FooterField::TotalHTNet), stored("TotalHTNet"), kCent);
    EXPECT_NEAR(shown(FooterField::TotalTVA), stored("TotalTVA"), kCent);
    EXPECT_NEAR(shown(FooterField::TotalTTC), stored("TotalTTC"), kCent);
    EXPECT_NEAR(shown(FooterField::Acompte), 100, kCent);
    EXPECT_NEAR(shown(FooterField::NetAPayer), stored("NetAPayer"), kCent);
    const TotauxDocument& t = pied->footer().figures().totaux;
    // The six VAT codes are compared one by one, as two errors could cancel out in the totals.
    // Index i matches the columns HTNet0 to HTNet5 and TVA0 to TVA5.
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(t.HTNet[size_t(i)], stored(QStringLiteral("HTNet%1").arg(i).toLatin1()), kCent) << i;
        EXPECT_NEAR(t.TVA[size_t(i)], stored(QStringLiteral("TVA%1").arg(i).toLatin1()), kCent) << i;
    }
}

TEST_F(FooterFiguresTest, ATotalTypedTenPercentAboveSendsTheBodyItsCoefficientAndTargets)
{
    addDocument(QStringLiteral("Facture"), QStringLiteral("F0002"), lines);
    ASSERT_TRUE(openFooter(QStringLiteral("FACCLI"), QStringLiteral("F0002")));
    EXPECT_TRUE(sais(FooterField::MontantActua)->hasFocus()) << "an invoice starts on the price update";
    EXPECT_FALSE(pied->modified());
    typeInto(FooterField::TotalHT, QStringLiteral("440"));
    ASSERT_EQ(body->actuas.size(), 1u);
    // 440 / 400 = 1.1. The exact targets are sent as well, in francs and in euros, since lines
    // repriced by a coefficient and then rounded may not add up to the total typed.
    EXPECT_NEAR(body->actuas[0].coefficient, 1.1, 1e-12);
    EXPECT_NEAR(body->actuas[0].pvForce, 440, kCent);
    EXPECT_NEAR(body->actuas[0].pvForceEuro, Arrondit(440 / rate, 2), kCent);
    EXPECT_FALSE(body->actuas[0].gardeTTC);
    EXPECT_TRUE(pied->modified());
    // Searched for in the whole history, as another message may have followed it.
    EXPECT_TRUE(panel.history.contains(QStringLiteral("Recalcul en cours ...")));
}

// The total typed includes VAT, but the body is still given a net target: 512.05 / 465.50 = 1.1,
// and 400 x 1.1 = 440. The keep flag is what sets this case apart from a typed net total.
TEST_F(FooterFiguresTest, ATypedTotalIncludingVatIsSentWithKeepTTC)
{
    addDocument(QStringLiteral("Facture"), QStringLiteral("F0002"), lines);
    ASSERT_TRUE(openFooter(QStringLiteral("FACCLI"), QStringLiteral("F0002")));
    EXPECT_NEAR(shown(FooterField::TotalTTC), 465.5, kCent) << "105.50 + 360";
    typeInto(FooterField::TotalTTC, QStringLiteral("512,05"));
    ASSERT_EQ(body->actuas.size(), 1u);
    EXPECT_NEAR(body->actuas[0].coefficient, 1.1, 1e-12);
    EXPECT_NEAR(body->actuas[0].pvForce, 440, kCent) << "the net that gives that total";
    EXPECT_TRUE(body->actuas[0].gardeTTC);
}

// The four entries reach the two limits by different fields. On 400, typing 800 or +100 % gives a
// coefficient of 2, and typing 0 or -400 gives 0.
TEST_F(FooterFiguresTest, ATotalThatWouldDoubleOrWipeOutThePricesIsRefusedAndNothingIsSent)
{
    addDocument(QStringLiteral("Facture"), QStringLiteral("F0002"), lines);
    struct Case {
        FooterField field;
        const char* typed;
        const char* word;
    };
    const Case cases[] = {
        {FooterField::TotalHT, "800", "majoration"},
        {FooterField::TotalHT, "0", "minoration"},
        {FooterField::PourcentActua, "100", "majoration"},
        {FooterField::MontantActua, "-400", "minoration"},
    };
    ASSERT_TRUE(openFooter(QStringLiteral("FACCLI"), QStringLiteral("F0002")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        texts.clear();
        // Taken before typing and compared as text, so the field must recover its formatting as
        // well as its value.
        const QString before = sais(c.field)->Text();
        typeInto(c.field, QString::fromLatin1(c.typed));
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_EQ(texts.last(), decoded(QStringLiteral("!#Le montant saisi implique une@%1 trop importante.").arg(QLatin1String(c.word))));
        EXPECT_EQ(titles.last(), QStringLiteral("Attention"));
        EXPECT_EQ(sais(c.field)->Text(), before) << "the field gets its value back";
        EXPECT_TRUE(sais(c.field)->hasFocus());
    }
    // Checked once after the loop, so it covers all four refusals.
    EXPECT_TRUE(body->actuas.empty());
}

// The total before the update is 0, so neither a percentage nor a coefficient can be computed. The
// footer must open showing 0 %, and a typed total must be refused rather than divided by zero.
TEST_F(FooterFiguresTest, ADocumentOfTextLinesOnlyShowsNoPercentageAndRefusesATypedTotal)
{
    addDocument(QStringLiteral("Facture"), QStringLiteral("F0003"), {text(QStringLiteral("Rien à facturer")), priced(2, 0, 0, 0, 2)});
    ASSERT_TRUE(openFooter(QStringLiteral("FACCLI"), QStringLiteral("F0003")));
    EXPECT_TRUE(pied->isVisible()) << "the footer opens without a division error";
    EXPECT_EQ(shown(FooterField::PourcentActua), 0);
    EXPECT_TRUE(form) << "the header stays";
    typeInto(FooterField::TotalHT, QStringLiteral("100"));
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(texts.last().contains(QStringLiteral("total avant actualisation est nul"))) << texts.last().toStdString();
    EXPECT_EQ(shown(FooterField::TotalHT), 0) << "the field gets its value back";
    EXPECT_TRUE(body->actuas.empty());
}

// The button's caption names the currency the next press will show, not the current one. The
// window title starts without a suffix but has one after each switch, so going back to francs does
// not restore the first title.
TEST_F(FooterFiguresTest, F5ShowsEveryAmountInEurosWithItsLabelsAndCaptionAndBack)
{
    addDocument(QStringLiteral("Facture"), QStringLiteral("F0002"), lines);
    ASSERT_TRUE(openFooter(QStringLiteral("FACCLI"), QStringLiteral("F0002")));
    const QString titre = form->windowTitle();
    EXPECT_EQ(pied->windowTitle(), titre);
    EXPECT_EQ(pied->currencyLabel(FooterField::TotalHT)->text(), QStringLiteral("FrF"));
    const struct {
        FooterField field;
        double francs;
    } amounts[] = {{FooterField::TotalHT, 400}, {FooterField::TotalTTC, 465.5}, {FooterField::Deb, 260},
                   {FooterField::PrixRevient, 320}, {FooterField::NetAPayer, 465.5}};

    press(Qt::Key_F5);
    EXPECT_EQ(pied->windowTitle(), titre + QStringLiteral(" - Valeurs en Euro"));
    EXPECT_EQ(pied->Bouton[2]->Caption(), QStringLiteral("&Aff. Francs;F5"));
    for (const auto& a : amounts) {
        // A wider tolerance than for francs leaves room for amounts built from parts that are each
        // rounded in euros.
        EXPECT_NEAR(shown(a.field), a.francs / rate, 0.015) << static_cast<int>(a.field);
        EXPECT_EQ(pied->currencyLabel(a.field)->text(), QStringLiteral("Eur"));
    }

    press(Qt::Key_F5);
    EXPECT_EQ(pied->windowTitle(), titre + QStringLiteral(" - Valeurs en Francs"));
    EXPECT_EQ(pied->Bouton[2]->Caption(), QStringLiteral("&Aff. Euro;F5"));
    for (const auto& a : amounts) {
        // Back in francs the amounts must be the original ones, with no loss from the conversion.
        EXPECT_NEAR(shown(a.field), a.francs, kCent) << static_cast<int>(a.field);
        EXPECT_EQ(pied->currencyLabel(a.field)->text(), QStringLiteral("FrF"));
    }
}

// Page Up only hides the footer, so the same object is shown again with ActiveForm(). The first
// return carries false and the second true, because a total was typed in between.
TEST_F(FooterFiguresTest, PageUpReturnsToTheBodyWithTheModifiedFlag)
{
    addDocument(QStringLiteral("Facture"), QStringLiteral("F0002"), lines);
    ASSERT_TRUE(openFooter(QStringLiteral("FACCLI"), QStringLiteral("F0002")));
    press(Qt::Key_PageUp);
    EXPECT_FALSE(pied->isVisible());
    // The body's window takes the focus back before the footer comes again.
    form->activateWindow();
    // Without this wait the footer might not become active again, and the typing that follows
    // needs it to be.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    pied->ActiveForm(QStringLiteral("FACCLI"), QStringLiteral("F0002"), form->windowTitle(), QString(), false, 0, false);
    ASSERT_TRUE(QTest::qWaitForWindowActive(pied));
    typeInto(FooterField::TotalHT, QStringLiteral("440"));
    press(Qt::Key_PageUp);
    EXPECT_EQ(body->returns, (std::vector<bool>{false, true}));
    EXPECT_FALSE(pied->isVisible());
}

TEST_F(FooterFiguresTest, AProgressInvoiceShowsTheEstimateTotalAndTheAverageProgress)
{
    struct Case {
        const char* estimate;
        double totalPv;
        double average;
    };
    // The invoice's own net is 400: against an estimate of 800 the progress is 50 %. Against an
    // estimate of 0 there is nothing to divide by, and 100 % is shown.
    const Case cases[] = {{"D0001", 800, 50}, {"D0002", 0, 100}};
    for (const Case& c : cases) {
        add(QStringLiteral("Devis"), {{"Code", c.estimate}, {"TotalPv", c.totalPv}, {"CalculEuro", false}});
    }
    // DevOrig ties each invoice to its estimate, which puts it in a chain.
    addDocument(QStringLiteral("Facture"), QStringLiteral("F0004"), lines, {{"DevOrig", "D0001"}, {"NumOrdre", 1}});
    addDocument(QStringLiteral("Facture"), QStringLiteral("F0005"), lines, {{"DevOrig", "D0002"}, {"NumOrdre", 1}});
    const char* invoices[] = {"F0004", "F0005"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(invoices[i]);
        ASSERT_TRUE(openFooter(QStringLiteral("FACCLI"), QString::fromLatin1(invoices[i])));
        EXPECT_TRUE(pied->Avancement->isVisible());
        EXPECT_FALSE(pied->Vide->isVisible());
        EXPECT_NEAR(shown(FooterField::HTDevis), cases[i].totalPv, kCent);
        EXPECT_NEAR(shown(FooterField::AvtMoyen), cases[i].average, 1e-9);
        EXPECT_FALSE(pied->Bouton[9]->isVisible()) << "the chain stays in one currency";
        // The footer and the header are deleted so that the next turn opens fresh ones; `pied` and
        // `form` become null by themselves.
        delete pied.data();
        delete form.data();
    }
}

// One area of the footer shows one of three panels: Avancement for an invoice in a chain, Vide for
// one outside, Temps for an estimate.
TEST_F(FooterFiguresTest, AnInvoiceOutsideAChainShowsThePlaceholderAndAnEstimateItsTime)
{
    addDocument(QStringLiteral("Facture"), QStringLiteral("F0002"), lines);
    ASSERT_TRUE(openFooter(QStringLiteral("FACCLI"), QStringLiteral("F0002")));
    EXPECT_TRUE(pied->Vide->isVisible());
    EXPECT_FALSE(pied->Avancement->isVisible());
    EXPECT_FALSE(pied->Temps->isVisible());
    delete pied.data();
    delete form.data();

    // A copy, so the times added for the estimate leave the fixture's lines as they were.
    std::vector<LigneDocument> timed = lines;
    timed[0].Temps = 8;
    timed[1].Type = u'M';
    timed[1].Temps = 10;
    addDocument(QStringLiteral("Devis"), QStringLiteral("D0003"), timed, {{"Etat", "0"}, {"Effectif", 2}});
    ASSERT_TRUE(openFooter(QStringLiteral("DEVCLI"), QStringLiteral("D0003")));
    EXPECT_TRUE(pied->Temps->isVisible());
    EXPECT_FALSE(pied->Vide->isVisible());
    EXPECT_TRUE(sais(FooterField::Effectif)->hasFocus()) << "an estimate starts on its crew";
    EXPECT_NEAR(shown(FooterField::TempsHeures), 28, 1e-9) << "8 + 2 x 10";
    // Hours become days first, rounded to two decimals, and the duration is the rounded days
    // divided by the crew, rounded again. With NHJ at 8, for example, 28 hours are 3.5 days, or
    // 1.75 for a crew of 2 and 0.88 for 4.
    const double jours = Arrondit(28 / companyParameters().NHJ, 2);
    EXPECT_NEAR(shown(FooterField::TempsJours), jours, 1e-9);
    EXPECT_NEAR(shown(FooterField::Duree), Arrondit(jours / 2, 2), 1e-9);
    typeInto(FooterField::Effectif, QStringLiteral("4"));
    EXPECT_NEAR(shown(FooterField::Duree), Arrondit(jours / 4, 2), 1e-9);
    EXPECT_TRUE(pied->modified());
}

TEST_F(FooterFiguresTest, AMissingDocumentIsReportedAndUnloadsTheHeader)
{
    addDocument(QStringLiteral("Facture"), QStringLiteral("F0002"), lines);
    ASSERT_TRUE(open(QStringLiteral("FACCLI"), 1, QStringLiteral("F0002")));
    // The header is open on a real invoice, but the body and the footer are given a code that is
    // not in the table.
    RecordingBody stub(*base, QStringLiteral("Facture"), QStringLiteral("F9999"));
    pied = new frmDFPied;
    pied->InitForm(form, &stub, QStringLiteral("FACCLI"));
    pied->ActiveForm(QStringLiteral("FACCLI"), QStringLiteral("F9999"), QStringLiteral("Facture"), QString(), false, 0, false);
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.last(), decoded(QStringLiteral("!#Pièce n° F9999 non trouvé !")));
    EXPECT_EQ(titles.last(), QStringLiteral("Erreur Interne"));
    EXPECT_FALSE(pied->isVisible());
    // The header may have been deleted or only closed; both are accepted.
    EXPECT_TRUE(!form || !form->isVisible()) << "the header is unloaded";
}

TEST_F(FooterFiguresTest, AltPAndAltTOpenTheFooterLinesAndTheVatBreakdown)
{
    addDocument(QStringLiteral("Facture"), QStringLiteral("F0002"), lines);
    ASSERT_TRUE(openFooter(QStringLiteral("FACCLI"), QStringLiteral("F0002")));
    texts.clear();
    press(Qt::Key_P, Qt::AltModifier);
    press(Qt::Key_T, Qt::AltModifier);
    // Without a hook, each shortcut gives the same message, so the list holds exactly two copies.
    EXPECT_EQ(texts, QStringList(2, decoded(QString::fromUtf8(kNotAvailableText)))) << "until their windows come";
    int postes = 0;
    int tva = 0;
    // A counter goes up only if the hook receives this very footer, so a call with another one
    // would fail the test.
    footer::hooks().postes = [&](frmDFPied* p) { postes += p == pied.data(); };
    footer::hooks().tva = [&](frmDFPied* p) { tva += p == pied.data(); };
    press(Qt::Key_P, Qt::AltModifier);
    press(Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(postes, 1);
    EXPECT_EQ(tva, 1);
}

// open() prepares the header alone, since the factory has to build a new footer for each
// rendering. The header and the stub body are shared by all of them.
TEST_F(FooterFiguresTest, TextsFitAtEveryScale)
{
    addDocument(QStringLiteral("Facture"), QStringLiteral("F0002"), lines);
    ASSERT_TRUE(open(QStringLiteral("FACCLI"), 1, QStringLiteral("F0002")));
    RecordingBody stub(*base, QStringLiteral("Facture"), QStringLiteral("F0002"));
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmDFPied"), [&] {
        auto* p = new frmDFPied;
        p->InitForm(form, &stub, QStringLiteral("FACCLI"));
        p->ActiveForm(QStringLiteral("FACCLI"), QStringLiteral("F0002"), form->windowTitle(), QString(), false, 0, false);
        return p;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();

    // The currency switched: the button's caption grows to "Aff. Francs".
    const QStringList switched = formtexts::renderAndCheck(
        QStringLiteral("frmDFPied-francs"),
        [&] {
            auto* p = new frmDFPied;
            p->InitForm(form, &stub, QStringLiteral("FACCLI"));
            p->ActiveForm(QStringLiteral("FACCLI"), QStringLiteral("F0002"), form->windowTitle(), QString(), false, 0,
                          false);
            return p;
        },
        [](QWidget* w) { static_cast<frmDFPied*>(w)->Bouton_Click(2); }, {100, 150});
    EXPECT_TRUE(switched.isEmpty()) << switched.join(QLatin1Char('\n')).toStdString();
}


// The walk's footer ran 1,673 pixels wide at 150 %, past a 1600-pixel
// screen: its button bar, one row, was the whole width. On a screen too
// narrow for that row the right-hand group goes under the left one.
TEST_F(FooterFiguresTest, AtLargeFontsTheButtonBarTakesTwoRowsAndTheFooterFitsTheScreen)
{
    addDocument(QStringLiteral("Facture"), QStringLiteral("F0002"), lines);
    ASSERT_TRUE(open(QStringLiteral("FACCLI"), 1, QStringLiteral("F0002")));
    RecordingBody stub(*base, QStringLiteral("Facture"), QStringLiteral("F0002"));
    // The font belongs to the whole application. The measurements are stored, the window is
    // deleted and the font is put back before the checks, so later tests do not run at the larger
    // size.
    const QFont baseFont = QApplication::font();
    QFont scaled = baseFont;
    scaled.setPointSizeF(baseFont.pointSizeF() * 1.5);
    QApplication::setFont(scaled);
    auto* p = new frmDFPied;
    p->InitForm(form, &stub, QStringLiteral("FACCLI"));
    p->ActiveForm(QStringLiteral("FACCLI"), QStringLiteral("F0002"), form->windowTitle(), QString(), false, 0, false);
    // Lets the layout settle at the new font before anything is measured.
    QCoreApplication::processEvents();
    const int width = p->minimumSizeHint().width();
    // Both positions are converted to the footer's coordinates, so they can be compared even if
    // the buttons have different parents.
    const int quitY = p->Bouton[0]->mapTo(p, QPoint()).y();
    const int backY = p->Bouton[3]->mapTo(p, QPoint()).y();
    const int screen = QGuiApplication::primaryScreen()->availableGeometry().width();
    p->close();
    delete p;
    QApplication::setFont(baseFont);
    EXPECT_LT(width, 1600 - 16) << "with its frame, on a 1600-pixel screen";
    // On a wider screen a single row may fit, so the second row is required only below 1600
    // pixels. A larger y means lower down.
    if (screen < 1600) {
        EXPECT_GT(quitY, backY) << "\"Quitter\" goes to the second row";
    }
}

} // namespace
