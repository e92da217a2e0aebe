/*
 * Checks what saving, quitting, losing activation and closing do to the body window of estimate
 * D0001, comparing the window's state with rows read back from the database. A test opens the
 * body, changes its line store or types in it, then leaves by key or by button handler. The answer
 * callback chooses the reply to each message box, while texts and titles keep what was shown.
 * Stored rows and lines in memory are numbered differently once a text spans two lines, so the two
 * kinds of number must not be mixed.
 */
#include "BodyWindowFixture.h"

#include "documents/editor/BodyRecompute.h"
#include "documents/editor/ModifValeurLigne.h"
#include "documents/editor/BodySettings.h"
#include "documents/footerwindow/frmDFPied.h"

using namespace body;

namespace {

class BodySaveWindowTest : public BodyWindowTest {
protected:
    // Suivi joins the fixture's tables because the follow-up notice test adds a row to it.
    BodySaveWindowTest() : BodyWindowTest({"Suivi"}) {}

    void TearDown() override
    {
        // The recomputation hook outlives a test, and the function put in it may capture that
        // test's locals by reference, as the call counter below does. Clearing it here keeps the
        // next test from calling into a dead stack frame.
        wholeBodyRecompute() = nullptr;
        BodyWindowTest::TearDown();
    }
    void SetUp() override
    {
        BodyWindowTest::SetUp();
        base->Execute(QStringLiteral("UPDATE Devis SET DossierEuro = False WHERE Code = 'D0001'"));
        // The stored sections carry the sums of their lines, as a save leaves them.
        base->Execute(QStringLiteral("UPDATE DevisLigne SET Qte = 1, Deb = 18.75, Pr = 18.75, Pv = 37.5, PvNet = 37.5 "
                                     "WHERE Code = 'D0001' AND NumLig = 1"));
        base->Execute(QStringLiteral("UPDATE DevisLigne SET Qte = 1, Deb = 771.25, Pr = 771.25, Pv = 1542.5, "
                                     "PvNet = 1542.5 WHERE Code = 'D0001' AND NumLig = 8"));
    }

    QStringList storedLines()
    {
        QStringList out;
        auto rs = base->OpenRecordset(
            QStringLiteral("SELECT NumLig, Type, Libelle, Qte FROM DevisLigne WHERE Code = 'D0001' ORDER BY NumLig"),
            dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            out << rs->Fields(0).Value().toString() + u'|' + rs->Fields(1).Value().toString() + u'|'
                       + rs->Fields(2).Value().toString() + u'|' + rs->Fields(3).Value().toString();
        return out;
    }
    double storedTotal()
    {
        return value(QStringLiteral("SELECT TotalHT FROM Devis WHERE Code = 'D0001'")).toDouble();
    }
    // Changes the quantity of the priced supply on line 2.
    void changeSupply()
    {
        // Index 2 matches NumLig 2 only because no two-line text comes before it. Writing to the
        // store bypasses the edit control, so the modified flag has to be raised by hand for the
        // save to see a change.
        corps->document().store().at(2).Qte = 5;
        corps->document().setModified(true);
    }
};

TEST_F(BodySaveWindowTest, F2WithoutChangesWritesNoLineRecomputesTheTotalsAndOpensTheFooter)
{
    ASSERT_TRUE(openBody());
    const QStringList avant = storedLines();
    press(Qt::Key_F2);

    EXPECT_EQ(storedLines(), avant);
    // 37.5 + 1542.5 = 1580: the two priced lines count once, and the section rows holding the same
    // sums are not added again.
    EXPECT_DOUBLE_EQ(storedTotal(), 3 * 12.5 + 1234 * 1.25);
    ASSERT_TRUE(corps->footer());
    EXPECT_TRUE(corps->footer()->isVisible());
    EXPECT_DOUBLE_EQ(corps->InfosPied().TotalHT, storedTotal());
}

TEST_F(BodySaveWindowTest, F2SavesAChangedLineAndTheStoredTotalIsTheFootersOne)
{
    ASSERT_TRUE(openBody());
    changeSupply();
    corps->Bouton_Click(1);

    EXPECT_FALSE(corps->document().modified());
    EXPECT_EQ(value(QStringLiteral("SELECT Qte FROM DevisLigne WHERE Code = 'D0001' AND NumLig = 2")).toDouble(), 5);
    EXPECT_DOUBLE_EQ(storedTotal(), 5 * 12.5 + 1234 * 1.25);
    ASSERT_TRUE(corps->footer());
    EXPECT_DOUBLE_EQ(corps->InfosPied().TotalHT, storedTotal());
}

TEST_F(BodySaveWindowTest, TheSaveRecomputesTheBodyThroughTheInstalledRecomputation)
{
    ASSERT_TRUE(openBody());
    changeSupply();
    int calls = 0;
    // Stands for a block recomputation that prices the supply otherwise.
    wholeBodyRecompute() = [&](BodyDocument& doc) {
        ++calls;
        // Both prices change before the normal recomputation runs, so the sums it builds use 20.
        // The total expected below is 5 * 20 + 1542.5 = 1642.5, which the original price of 12.5
        // could not give.
        doc.store().at(2).Prix.Pv = doc.store().at(2).Prix.PvNet = 20;
        recomputeAllBlocks(doc);
    };
    corps->Bouton_Click(1);

    EXPECT_EQ(calls, 1);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Pv FROM DevisLigne WHERE Code = 'D0001' AND NumLig = 2")).toDouble(), 20);
    EXPECT_DOUBLE_EQ(storedTotal(), 5 * 20 + 1234 * 1.25);
}

TEST_F(BodySaveWindowTest, QuittingAsksToSaveNonLeavesTheDocumentAndAnnulerStays)
{
    ASSERT_TRUE(openBody());
    const QStringList avant = storedLines();
    changeSupply();

    // Replies are button numbers: for the quit question 1 is Oui, 2 is Non and 3 is Annuler. Any
    // other message gets 1, so that only the quit question decides the outcome.
    answer = [](const QString& text) { return text.contains(QStringLiteral("avant de quitter")) ? 3 : 1; };
    press(Qt::Key_Escape);
    EXPECT_TRUE(corps->isVisible()) << "Annuler keeps the body open";
    EXPECT_TRUE(corps->document().modified());
    EXPECT_TRUE(titles.contains(QStringLiteral("Quitter")));

    answer = [](const QString& text) { return text.contains(QStringLiteral("avant de quitter")) ? 2 : 1; };
    press(Qt::Key_Escape);
    EXPECT_FALSE(corps->isVisible());
    // The quantity of 5 existed in memory only, so after Non the rows must equal the copy taken
    // before the change.
    EXPECT_EQ(storedLines(), avant);
    EXPECT_TRUE(form->isEnabled());
}

TEST_F(BodySaveWindowTest, QuittingWithOuiSavesWithoutOpeningTheFooter)
{
    ASSERT_TRUE(openBody());
    changeSupply();
    answer = [](const QString&) { return 1; };
    press(Qt::Key_Escape);

    EXPECT_FALSE(corps->isVisible());
    EXPECT_EQ(value(QStringLiteral("SELECT Qte FROM DevisLigne WHERE Code = 'D0001' AND NumLig = 2")).toDouble(), 5);
    // A footer that was never created and one that exists but is hidden both pass.
    EXPECT_FALSE(corps->footer() && corps->footer()->isVisible());
}

TEST_F(BodySaveWindowTest, LeavingADocumentOfAJobSiteFollowUpShowsTheNotice)
{
    // The follow-up refers to the estimate by its code enclosed in tabs, and the notice names it
    // as code, dash, label.
    add(QStringLiteral("Suivi"), {{"Code", "S1"}, {"Libelle", "Villa Martin"}, {"TypeSupport", "D"},
                                  {"Support", "\tD0001\t"}});
    ASSERT_TRUE(openBody());
    // Messages shown while opening are dropped, so that the count below covers the leaving alone.
    texts.clear();
    press(Qt::Key_F2);

    ASSERT_TRUE(texts.filter(QStringLiteral("Les suivis suivants")).size() == 1) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.filter(QStringLiteral("Les suivis suivants")).first().endsWith(QStringLiteral("S1 - Villa Martin")));
}

TEST_F(BodySaveWindowTest, CtrlF2SavesAndStaysInTheBody)
{
    ASSERT_TRUE(openBody());
    changeSupply();
    press(Qt::Key_F2, Qt::ControlModifier);

    EXPECT_TRUE(corps->isVisible());
    EXPECT_FALSE(corps->document().modified());
    EXPECT_EQ(value(QStringLiteral("SELECT Qte FROM DevisLigne WHERE Code = 'D0001' AND NumLig = 2")).toDouble(), 5);
    EXPECT_DOUBLE_EQ(storedTotal(), 5 * 12.5 + 1234 * 1.25);
    EXPECT_FALSE(corps->footer() && corps->footer()->isVisible());
}

class BodySaveWindowPlacementTest : public BodySaveWindowTest {
protected:
    static QString setting(const char* key)
    {
        return LitParametre(stationSection(), QStringLiteral("Devis:") + QString::fromUtf8(key));
    }
    static void setSetting(const char* key, const QString& v)
    {
        EcritParametre(stationSection(), QStringLiteral("Devis:") + QString::fromUtf8(key), v);
    }
    // The header goes, and the body with it.
    void closeDocument()
    {
        // The position is written while the body is being destroyed, so the settings can be read
        // only after this, and anything needed from corps must be taken before it.
        delete form.data();
        QCoreApplication::processEvents();
    }
};

TEST_F(BodySaveWindowPlacementTest, NotFullScreenTheBodyTakesItsSavedPlaceAndWritesItsNewOneAtUnload)
{
    setSetting("Plein écran", QStringLiteral("Non"));
    // At 15 twips to the pixel this is top 100, left 80, width 800 and height 500. Only top and
    // height are compared below.
    setSetting("Position", QStringLiteral("1500;1200;12000;7500")); // top;left;width;height in twips
    ASSERT_TRUE(openBody());
    // The buttons keep the window wider than the small offscreen screen.
    EXPECT_EQ(corps->pos().y(), 100);
    EXPECT_EQ(corps->height(), 500);

    corps->QWidget::move(30, 45);
    corps->resize(corps->width(), 480);
    // Kept before closing, because corps is null once the window is gone. The other values follow
    // the same scale: top 45 * 15 = 675, left 30 * 15 = 450, height 480 * 15 = 7200.
    const int width = corps->width() * 15;
    closeDocument();

    EXPECT_EQ(setting("Plein écran"), QStringLiteral("0"));
    EXPECT_EQ(setting("Position"), QStringLiteral("675;450;%1;7200").arg(width));
}

TEST_F(BodySaveWindowPlacementTest, FullScreenLeavesTheSavedPlaceAlone)
{
    setSetting("Position", QStringLiteral("1500;1200;12000;7500"));
    ASSERT_TRUE(openBody());
    // The move would give 675;450 if the position were written at close; the unchanged setting
    // shows that full screen skips that write.
    corps->QWidget::move(30, 45);
    closeDocument();

    EXPECT_EQ(setting("Plein écran"), QStringLiteral("1"));
    EXPECT_EQ(setting("Position"), QStringLiteral("1500;1200;12000;7500"));
}

namespace {

// Another window taking the activation, as a user leaving the body does. Not
// the header: it owns the body and stays disabled while the body is up, and
// a window counts as active while its owner is.
struct Elsewhere {
    QWidget window{nullptr, Qt::Window};
    Elsewhere()
    {
        window.show();
        window.activateWindow();
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow. Waiting matters: the body reacts to the loss of activation, which comes
        // through the event loop.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

} // namespace

TEST_F(BodySaveWindowTest, LeavingTheWindowPutsTheEditControlAwayAndComingBackKeepsWhatWasTyped)
{
    ASSERT_TRUE(openBody());
    ASSERT_TRUE(corps->Cellule->isVisible());
    QTest::keyClicks(corps->Cellule, QStringLiteral("Beton"));
    // Read back from the control, so the comparison does not depend on how the keys combined with
    // the text already there.
    const QString typed = corps->Cellule->Text();

    Elsewhere elsewhere;
    EXPECT_FALSE(corps->Cellule->isVisible());

    corps->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(corps));
    EXPECT_TRUE(corps->Cellule->isVisible());
    EXPECT_EQ(corps->Cellule->Text(), typed);
    EXPECT_TRUE(corps->Cellule->hasFocus());
}

TEST_F(BodySaveWindowTest, ComingBackUntypedReadsTheLineAgain)
{
    ASSERT_TRUE(openBody());
    ASSERT_TRUE(corps->Cellule->isVisible());
    // The body must be inactive before the line changes, since it is the return of the activation
    // that makes the control read the store again. Nothing was typed, so no input is lost.
    Elsewhere elsewhere;
    // A side window changes the current line meanwhile.
    corps->document().store().current().Libelle = QStringLiteral("Changé ailleurs");

    corps->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(corps));
    EXPECT_EQ(corps->Cellule->Text(), QStringLiteral("Changé ailleurs"));
}

TEST_F(BodySaveWindowTest, ComingBackFromTheFooterTakesItsFiguresIntoTheBody)
{
    ASSERT_TRUE(openBody());
    press(Qt::Key_F2);
    QPointer<frmDFPied> pied = corps->footer();
    ASSERT_TRUE(pied && pied->isVisible());
    const double net = pied->InfosPostes().NetBase;
    // With a net of zero the 5 % check below would hold even if the discount were ignored.
    ASSERT_GT(net, 0);

    // A 5 % discount comes back from the footer-lines window.
    TotauxDocument copie = pied->InfosPostes();
    copie.NbPostes = 1;
    copie.Postes[0] = FooterLine{true, 0, 0, -5, QStringLiteral("Remise")};
    pied->RetourPostes(copie);
    answer = [](const QString&) { return 1; };
    pied->activateWindow();
    QTest::keyClick(pied, Qt::Key_PageUp);

    ASSERT_TRUE(corps->isVisible());
    EXPECT_FALSE(pied->isVisible());
    const TotauxDocument infos = corps->InfosPied();
    ASSERT_EQ(infos.NbPostes, 1);
    // A net of 1580 would become 1501; the tolerance of 0.01 leaves room for rounding.
    EXPECT_NEAR(infos.TotalHTNet, net * 0.95, 0.01);
    ASSERT_EQ(corps->document().footerLines().size(), 1u);
    EXPECT_EQ(corps->document().footerLines()[0].Libelle, QStringLiteral("Remise"));
    EXPECT_DOUBLE_EQ(corps->document().totalTTC(), infos.TotalTTC);
    // The body keeps a factor where the footer keeps a percentage: 3 would become 1.03.
    EXPECT_DOUBLE_EQ(corps->document().actualisation(), 1 + infos.Actua / 100);
    // Footer rows are numbered from 1 in the table, so Postes[0] is stored as NumLig 1.
    EXPECT_EQ(value(QStringLiteral("SELECT Libelle FROM DevisPoste WHERE Code = 'D0001' AND NumLig = 1")).toString(),
              QStringLiteral("Remise"));
}

} // namespace
