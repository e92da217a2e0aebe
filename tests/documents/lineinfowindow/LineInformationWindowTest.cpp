/*
 * Drives the line information window by key presses over an open estimate and checks the outcome
 * in up to three places: the window's fields, the prices in the document store, and the database
 * once Ctrl+F2 has saved. Most tests open the body first, then move the cursor to a line and press
 * F5, because the field accessors dereference a window that exists only after that. Window fields
 * are addressed by index, and a typed value counts only once a key has moved the focus out of the
 * field. Messages and the button chosen in them go through the base fixture's recorders, which
 * tests clear before the step they examine.
 */
#include "documents/bodywindow/SideFormsFixture.h"

#include "documents/detailwindow/frmDFDetail.h"
#include "documents/editor/ModifValeurLigne.h"
#include "documents/editor/RecalculeBloc.h"
#include "documents/lineinfowindow/frmDFInfos.h"
#include "documents/recapwindow/frmDFRecap.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"

#include "support/FormTexts.h"

#include <QGroupBox>
#include <QLabel>
#include <QTableWidget>

using namespace body;

namespace {

// The estimate kept in euros: 1 section, 2 cement (article "CIM'1"), 3 a
// work whose designation is longer than 30 characters.
class LineInformationWindowTest : public SideFormsTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the statements below need its database. The euro
        // flag is written to the stored estimate before a test opens the body, so the document
        // already carries it when it is loaded.
        SideFormsTest::SetUp();
        base->Execute(QStringLiteral("UPDATE Devis SET DossierEuro = True WHERE Code = 'D0001'"));
        installRecapWindow();
        installLineInformation();
        add(QStringLiteral("Fournisseur"), {{"Code", "FOU1"}, {"Nom", "Matériaux du Sud"}});
        add(QStringLiteral("Fournisseur"), {{"Code", "FOU2"}, {"Nom", "Négoce"}});
        add(QStringLiteral("Fournisseur"), {{"Code", "FOU3"}, {"Nom", "Quincaillerie"}});
        add(QStringLiteral("ElementPrixAchat"), {{"CodeElem", "CIM'1"}, {"NumPA", 1}, {"CodeFour", "FOU2"}, {"PaNet", 4.0}});
        add(QStringLiteral("ElementPrixAchat"), {{"CodeElem", "CIM"}, {"NumPA", 1}, {"CodeFour", "FOU1"}, {"PaNet", 9.0}});
    }
    void TearDown() override
    {
        // Both hooks live outside the fixture and would outlast it, so they are cleared before the
        // base fixture takes down what they work on.
        frmDFRecap::infosHook() = nullptr;
        lineChangeHooks().majInfos = nullptr;
        SideFormsTest::TearDown();
    }

    // Returns a bool so that the test itself can stop with ASSERT_TRUE; the ASSERT macros cannot
    // be used in a function that returns a value.
    bool openInEuros()
    {
        if (!openBody())
            return false;
        EXPECT_TRUE(corps->document().cellContext().dossierEuro);
        // The article code is changed in the loaded document only, not in the database, and the
        // blocks are recomputed so that totals agree with the store before a window reads them.
        corps->document().store().at(2).CodeElem = QStringLiteral("CIM'1");
        recomputeAllBlocks(corps->document());
        return true;
    }
    // Looked up again at each call instead of being kept, so a test sees the window that currently
    // belongs to the body. Tests check the pointer before asking whether it is visible.
    frmDFInfos* infos() { return frmDFInfos::existing(corps); }
    ctl::StdSais* field(int i) { return infos()->Saisie[size_t(i)]; }
    void openOn(int ligne)
    {
        goTo(ligne, kDesignationColumn);
        press(Qt::Key_F5);
        ASSERT_TRUE(infos() && infos()->isVisible()) << ligne;
    }
    // The old text is selected first so that the typed value replaces it. The leave key then takes
    // the focus away, which is what hands the value on to the line.
    void typeInto(int i, const QString& value, Qt::Key leave = Qt::Key_Tab)
    {
        ctl::StdSais* s = field(i);
        s->setFocus();
        s->selectAll();
        QTest::keyClicks(s, value);
        QTest::keyClick(s, leave);
    }
};

TEST_F(LineInformationWindowTest, AWorkShowsItsThreeOverheadRatesAndDetailAnArticleItsRateAndCoefficient)
{
    ASSERT_TRUE(openInEuros());
    openOn(3);
    EXPECT_TRUE(infos()->Cadre[1]->isVisible());
    EXPECT_FALSE(infos()->Cadre[0]->isVisible());
    EXPECT_TRUE(infos()->Bouton[1]->isVisible());
    EXPECT_EQ(infos()->Libelle[8]->text(), QStringLiteral("F.G. Fourniture:"));
    EXPECT_EQ(infos()->Libelle[kInfoSupplier]->text(), QStringLiteral("Sous-traitant:"));
    // The body takes no cost on a work: neither does the window.
    EXPECT_FALSE(field(7)->isEnabled());
    EXPECT_TRUE(field(kInfoQuantity)->isEnabled());
    // The designation is cut after 30 characters ("Mur en parpaings de vingt cent") and three dots
    // are added. "Ciment", further down, is short enough to appear whole and without dots.
    EXPECT_EQ(infos()->windowTitle(), QStringLiteral("Information [Mur en parpaings de vingt cent...]"));

    // F5 in the window opens the work's detail.
    QTest::keyClick(field(kInfoQuantity), Qt::Key_F5);
    frmDFDetail* detail = infos()->detail();
    ASSERT_TRUE(detail && detail->isVisible());
    EXPECT_EQ(detail->windowTitle(), QStringLiteral("Détail [Mur en parpaings de vingt cent...] (valeur unitaire)"));
    // Escape goes to a button of the detail, so that only the detail closes; the information
    // window is still there to receive its own Escape next.
    QTest::keyClick(detail->Bouton[0], Qt::Key_Escape);

    QTest::keyClick(infos(), Qt::Key_Escape);
    EXPECT_FALSE(infos()->isVisible());
    openOn(2);
    EXPECT_TRUE(infos()->Cadre[0]->isVisible());
    EXPECT_FALSE(infos()->Cadre[1]->isVisible());
    EXPECT_FALSE(infos()->Bouton[1]->isVisible());
    EXPECT_EQ(infos()->Libelle[4]->text(), QStringLiteral("Coef. multiplicateur:"));
    EXPECT_EQ(infos()->Libelle[kInfoSupplier]->text(), QStringLiteral("Fournisseur:"));
    EXPECT_TRUE(field(0)->isEnabled());
    EXPECT_EQ(infos()->windowTitle(), QStringLiteral("Information [Ciment]"));
}

TEST_F(LineInformationWindowTest, AmountsOfADocumentKeptInEurosAreInEurosAndSoitShowsTheFrancFigure)
{
    ASSERT_TRUE(openInEuros());
    openOn(2);
    // These four amounts carry the document's own currency. Field 6 is the counterpart of field 5,
    // hence the other currency label beside it.
    for (int i : {0, 2, 5, 25})
        EXPECT_EQ(infos()->Devise[size_t(i)]->text(), QStringLiteral("Eur")) << i;
    EXPECT_EQ(infos()->Devise[6]->text(), QStringLiteral("FrF"));
    EXPECT_EQ(infos()->Libelle[6]->text(), QStringLiteral("Soit :"));
    // In a document kept in euros the main price field reads PvEuro, while Pv, the franc price,
    // moves to the "Soit" field.
    EXPECT_DOUBLE_EQ(field(6)->valeur(), at(2).Prix.Pv);
    EXPECT_DOUBLE_EQ(field(5)->valeur(), at(2).Prix.PvEuro);
}

TEST_F(LineInformationWindowTest, ACostPriceBelowTheCostIsRefusedByTheBodyAndTheFieldComesBack)
{
    ASSERT_TRUE(openInEuros());
    openOn(2);
    const double pr = at(2).Prix.Pr;
    // Kept as text, since a refused entry has to be replaced by exactly what the field displayed
    // before, formatting included.
    const QString avant = field(2)->Text();
    texts.clear();
    typeInto(2, QStringLiteral("1"));
    // Comparing the whole list also proves that the refusal is announced once, not a second time
    // when the focus moves on.
    EXPECT_EQ(texts, QStringList{decoded(QStringLiteral("!#Le prix de revient ne peut@être inférieur au déboursé !"))});
    EXPECT_EQ(field(2)->Text(), avant);
    EXPECT_DOUBLE_EQ(at(2).Prix.Pr, pr);

    // An accepted change reaches the line, its section and the window.
    texts.clear();
    typeInto(2, QStringLiteral("10"));
    EXPECT_TRUE(texts.isEmpty()) << texts.join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(at(2).Prix.Pr, 10);
    // Cost stays put when the cost price is typed, so the overhead rate has to follow. A rate
    // above zero confirms that 10 lies above the cost.
    EXPECT_DOUBLE_EQ(field(1)->valeur(), at(2).Prix.Fg);
    EXPECT_GT(at(2).Prix.Fg, 0);
    QTest::keyClick(infos(), Qt::Key_Escape);
    // The information window is closed first so that Ctrl+F2 is pressed in the body. The value is
    // then read back from the table, not from the store.
    press(Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(stored(QStringLiteral("Pr"), 2).toDouble(), 10);
}

TEST_F(LineInformationWindowTest, ASupplierWithoutPriceAsksIgnorerOrAnnulerAndAPriceBecomesTheCost)
{
    ASSERT_TRUE(openInEuros());
    openOn(2);
    const double deb = at(2).Prix.Deb;
    texts.clear();
    titles.clear();
    // The answer is the number of the button pressed. Button 1 ignores the missing price: the
    // supplier is kept and the cost is left alone. Button 2, used further down, cancels and brings
    // the former supplier back.
    answer = [](const QString&) { return 1; };
    typeInto(kInfoSupplier, QStringLiteral("FOU1"));
    // An ASSERT, because texts.last() and titles.last() need at least one entry.
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts.last(), decoded(QStringLiteral("i#Aucun tarif de cet article n'a@été défini pour ce fournisseur.")));
    EXPECT_EQ(titles.last(), QStringLiteral("Fournisseur"));
    EXPECT_EQ(at(2).FourSsTrait, QStringLiteral("FOU1"));
    EXPECT_DOUBLE_EQ(at(2).Prix.Deb, deb);
    EXPECT_EQ(infos()->NomFournisseur->text(), QStringLiteral("Matériaux du Sud"));

    answer = [](const QString&) { return 2; };
    typeInto(kInfoSupplier, QStringLiteral("FOU3"));
    // The list was not cleared since the first question, so 2 means one more question. It is still
    // 2 after FOU2 is typed, which shows that a supplier with a price raises none.
    EXPECT_EQ(texts.size(), 2);
    EXPECT_EQ(field(kInfoSupplier)->Text().trimmed(), QStringLiteral("FOU1"));
    EXPECT_EQ(at(2).FourSsTrait, QStringLiteral("FOU1"));
    EXPECT_EQ(infos()->NomFournisseur->text(), QStringLiteral("Matériaux du Sud"));

    // A price of the article from that supplier: its cost, whatever the
    // quote in the article's code.
    typeInto(kInfoSupplier, QStringLiteral("FOU2"));
    EXPECT_EQ(texts.size(), 2);
    EXPECT_EQ(at(2).FourSsTrait, QStringLiteral("FOU2"));
    // 4 is the net purchase price recorded for CIM'1 at FOU2. It replaces the line's cost and
    // appears in field 0 without the window being reopened.
    EXPECT_DOUBLE_EQ(at(2).Prix.Deb, 4);
    EXPECT_DOUBLE_EQ(field(0)->valeur(), 4);
    QTest::keyClick(infos(), Qt::Key_Escape);
    press(Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(stored(QStringLiteral("FourSsTrait"), 2), QStringLiteral("FOU2"));
}

TEST_F(LineInformationWindowTest, F4OnTheSupplierListsThePricesOfTheLinesArticleOnlyAndTheChosenOneIsTaken)
{
    ASSERT_TRUE(openInEuros());
    openOn(2);
    field(kInfoSupplier)->setFocus();
    QTest::keyClick(field(kInfoSupplier), Qt::Key_F4);
    // The list opens as a top-level window of its own, so it is searched for among the
    // application's widgets. Lists already unloaded are passed over, and the type tells a price
    // list from any other.
    lists::frmZUVListe* liste = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<lists::frmZUVListe*>(w); l && !l->isUnloaded() && l->GetType() == QLatin1String("ELEMPA"))
            liste = l;
    ASSERT_NE(liste, nullptr);
    QStringList vus;
    // A row's identifier is a list of article code and price number, joined here as "CIM'1/1". The
    // price of CIM would show up as "CIM/1" if the criterion let it through.
    for (liste->MoveFirst(); !liste->EOF_(); liste->MoveNext())
        vus << liste->GetID().toList().value(0).toString() + QLatin1Char('/') + liste->GetID().toList().value(1).toString();
    // The quote in the article's code stays inside the criterion.
    EXPECT_EQ(vus, QStringList{QStringLiteral("CIM'1/1")});
    // Reading the rows left the list at its end, so it is put back on the first row before the
    // window is asked to take the current one. The list is deleted only after the window has read
    // it.
    liste->MoveFirst();
    infos()->FromZUVListe(liste, QStringLiteral("ELEMPA"), 0);
    delete liste;
    EXPECT_EQ(at(2).FourSsTrait, QStringLiteral("FOU2"));
    EXPECT_DOUBLE_EQ(at(2).Prix.Deb, 4);
    EXPECT_EQ(field(kInfoSupplier)->Text().trimmed(), QStringLiteral("FOU2"));
    EXPECT_EQ(infos()->NomFournisseur->text(), QStringLiteral("Négoce"));
}

// A line at 180,00 whose cost, 180 / 1,2544, shows rounded as 143,49: the
// window opened and only moved through, or given another VAT code, unit or
// account, leaves the price as it was (143,49 sent back would make it
// 143,49 x 1,2544 = 179,99).
TEST_F(LineInformationWindowTest, FieldsLeftAsTheWindowFilledThemAndANewVatCodeChangeNoPrice)
{
    ASSERT_TRUE(openBody());
    // The scenario depends on this setting: without recalculation of the selling price, a rounded
    // cost sent back could go unnoticed.
    ASSERT_TRUE(corps->document().settings().recalculPrixVente);
    LinePrices& p = corps->document().store().at(2).Prix;
    // The figures fit together exactly: 12 % overheads and 12 % profit give 1.12 x 1.12 = 1.2544,
    // the coefficient. A cost of 143.4949 becomes a cost price of 160.71 and a selling price of
    // 180.
    p.Deb = 180 / 1.2544;
    p.Fg = 12;
    p.Pr = p.Deb * 1.12;
    p.Ben = 12;
    p.coef = 1.2544;
    p.Pv = p.PvNet = 180;
    recomputeAllBlocks(corps->document());
    openOn(2);
    // Until the window is active the application has no focus widget in it, and the Tab keys below
    // are sent to whichever widget has the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(infos()));
    ASSERT_EQ(QApplication::focusWidget(), field(0));
    EXPECT_EQ(field(0)->Text(), QStringLiteral("143,49"));

    // Tab through the window up to the VAT code, twice round.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 30 && QApplication::focusWidget() != field(kInfoVat); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The inner loop gives up after 30 Tabs, so arriving at the VAT field has to be asserted and
    // not taken for granted.
    ASSERT_EQ(QApplication::focusWidget(), field(kInfoVat));
    EXPECT_DOUBLE_EQ(at(2).Prix.Pv, 180);
    EXPECT_FALSE(corps->document().modified());

    QTest::keyClicks(field(kInfoVat), QStringLiteral("2"));
    QTest::keyClick(field(kInfoVat), Qt::Key_Tab);
    EXPECT_EQ(at(2).Tva, 2);
    typeInto(18, QStringLiteral("m2"));
    EXPECT_EQ(at(2).Unite, QStringLiteral("m2"));
    EXPECT_DOUBLE_EQ(at(2).Prix.Pv, 180);
    // Compared with the unrounded quotient: the displayed 143.49 would fail here even if the
    // selling price had survived.
    EXPECT_DOUBLE_EQ(at(2).Prix.Deb, 180 / 1.2544);

    // Closed and opened again on the same line: still nothing changes.
    QTest::keyClick(infos(), Qt::Key_Escape);
    openOn(2);
    ASSERT_TRUE(QTest::qWaitForWindowActive(infos()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(infos(), Qt::Key_Escape);
    EXPECT_DOUBLE_EQ(at(2).Prix.Pv, 180);
    press(Qt::Key_F2, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("Pv"), 2).toDouble(), 180);
    EXPECT_EQ(stored(QStringLiteral("Tva"), 2).toInt(), 2);
}

TEST_F(LineInformationWindowTest, TheDocumentAsAWholeCannotBeChanged)
{
    ASSERT_TRUE(openInEuros());
    // The entry is built by hand and given straight to the hook, so the recap window need not be
    // opened. kWholeDocument stands in for a line number.
    RecapEntry hors;
    hors.ligne = 1;
    hors.qte = 1;
    hors.prix.Deb = 10;
    hors.prix.Pr = 12;
    hors.prix.PvEuro = 15;
    frmDFRecap::infosHook()(corps, kWholeDocument, hors);
    ASSERT_TRUE(infos() && infos()->isVisible());
    EXPECT_EQ(infos()->line(), kWholeDocument);
    EXPECT_EQ(infos()->windowTitle(), QStringLiteral("Information ") + corps->windowTitle());
    EXPECT_DOUBLE_EQ(field(kInfoQuantity)->valeur(), 1);
    for (int i = 0; i < kInfoFields; ++i)
        EXPECT_FALSE(field(i)->isEnabled()) << i;
    // The keys are sent although the field is disabled. Quantity 1 must survive in the store, and
    // the document must not become modified.
    QTest::keyClicks(field(kInfoQuantity), QStringLiteral("5"));
    QTest::keyClick(field(kInfoQuantity), Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(corps->document().store().outOfSection().Qte, 1);
    EXPECT_FALSE(corps->document().modified());
}

TEST_F(LineInformationWindowTest, RecapInfosOpensTheWindowOnTheSelectedSection)
{
    ASSERT_TRUE(openInEuros());
    goTo(12, kDesignationColumn);
    press(Qt::Key_F6);
    auto* recap = frmDFRecap::existing(corps);
    ASSERT_TRUE(recap && recap->isVisible());
    QTest::keyClick(recap->Grille, Qt::Key_F5);
    ASSERT_TRUE(infos() && infos()->isVisible());
    EXPECT_EQ(infos()->line(), 9);
    EXPECT_EQ(infos()->windowTitle(), QStringLiteral("Information [Second oeuvre]"));
}

TEST_F(LineInformationWindowTest, TextsFitAtEveryScale)
{
    ASSERT_TRUE(openInEuros());
    // The helper receives a function that builds a window, not the one already attached to the
    // body, so it can create what it renders.
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmDFInfos"), [this] {
        auto* w = new frmDFInfos(corps);
        return w;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

} // namespace
