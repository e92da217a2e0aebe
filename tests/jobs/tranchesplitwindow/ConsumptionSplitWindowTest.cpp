/*
 * Plays a user splitting a consumption between sub-tranches, with key presses sent to the two real
 * windows. F4 on a quantity in the consumption window opens the split window and disables the
 * first until it closes. F2 closes the split with its quantities kept, Esc with nothing split. The
 * database receives them only when the consumption window is validated.
 */
#include "jobs/consumptionwindow/frmSuiviConso.h"
#include "jobs/followup/ConsumptionFixture.h"
#include "jobs/tranchesplitwindow/frmSuiviRep.h"

#include "platform/ctl/StdSais.h"
#include "support/FormTexts.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

namespace {

// The consumption window over site "CH1", on tranche "Gros oeuvre" which
// holds "Mur" (BETON planned 6 there) and "Dalle".
class ConsumptionSplitWindowTest : public ConsumptionTest {
protected:
    void SetUp() override
    {
        ConsumptionTest::SetUp();
        for (const char* table : {"Client", "Fournisseur"})
            schema::createTable(*base, *schema::companyDatabase().table(QString::fromLatin1(table)));
        dalle = tranche(QStringLiteral("Dalle"), grosOeuvre);
        planned(mur, QStringLiteral("BETON"), 6, 12);
        // Opened once the tranches and the plan are in the database, so that what it reads
        // includes them.
        form = new frmSuiviConso;
        form->show();
        // Without an active window Qt gives no widget the keyboard focus, and the cell editors
        // depend on it.
        QApplication::setActiveWindow(form);
        form->Saisie[frmSuiviConso::kCode]->setText(QStringLiteral("CH1"));
        // Setting the text from code does not signal the end of an edit, so it is emitted by hand
        // to make the window take the site.
        emit form->Saisie[frmSuiviConso::kCode]->editingFinished();
        ASSERT_EQ(form->suivi(), QStringLiteral("CH1"));
    }
    void TearDown() override
    {
        // The split window goes before the window it was opened from, and both before the
        // fixture's data. Deleting null does nothing, so a test may have closed either one
        // already.
        delete shownSplit();
        delete form.data();
        ConsumptionTest::TearDown();
    }

    static frmSuiviRep* shownSplit()
    {
        // F4 hands back no pointer, so the window is looked for by its type. Only a visible one
        // counts: a closed one may still await its deletion.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<frmSuiviRep*>(w); s && s->isVisible())
                return s;
        return nullptr;
    }
    int betonRow() const
    {
        // Grid lines are numbered from 1 and the last one is included. -1 means that the tranche
        // shown has no BETON line.
        for (int r = 1; r <= form->grille().CurMaxLigne(); ++r)
            if (form->grille().DonneeL(r, QStringLiteral("Ref")).toString() == QLatin1String("BETON"))
                return r;
        return -1;
    }
    // Types into a cell of `g`, whose editor is `editor`, and leaves it.
    // Tab, or Up on a last line that Tab would not leave.
    static void type(grid::Scroll& g, ctl::StdSais* editor, int r, const QString& col, const QString& text,
                     Qt::Key leave = Qt::Key_Tab)
    {
        g.SetFocus();
        g.MoveCellule(r, col);
        // If the grid refused the move, the keys would go into another cell. A failure here leaves
        // only this helper; the calling test goes on.
        ASSERT_EQ(g.CurLig(), r);
        ASSERT_EQ(g.Curcol(), col);
        // The typed text then replaces the old value rather than being added to it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, leave);
    }
    // F4 on BETON's quantity.
    frmSuiviRep* openSplit()
    {
        // BETON must be listed on the tranche shown. The result is null when F4 opens nothing.
        form->grille().SetFocus();
        form->grille().MoveCellule(betonRow(), QStringLiteral("QteSais"));
        QTest::keyClick(form->SaisScroll, Qt::Key_F4);
        return shownSplit();
    }
    static int splitRow(frmSuiviRep* split, const QString& nom)
    {
        for (int r = 1; r <= split->grille().CurMaxLigne(); ++r)
            if (split->grille().DonneeL(r, QStringLiteral("Tranche")).toString() == nom)
                return r;
        return -1;
    }
    double consumedOn(int t)
    {
        // Reads the stored total, so quantities typed or split count only after kValider.
        return value(QStringLiteral("SELECT Quantite FROM SuiviConso WHERE Tranche = %1").arg(t)).toDouble();
    }

    int dalle = 0;
    QPointer<frmSuiviConso> form;
};

TEST_F(ConsumptionSplitWindowTest, TenSplitAsFourAndThreeLeavesThreeOnTheTrancheAndIsValidatedSo)
{
    MessageRecorder messages;
    form->choisitTranche(grosOeuvre);
    ASSERT_GT(betonRow(), 0);
    type(form->grille(), form->SaisScroll, betonRow(), QStringLiteral("QteSais"), QStringLiteral("10"));

    // The window destroys itself after closing; a QPointer then becomes null, which the test
    // checks below, where a plain pointer would dangle.
    QPointer<frmSuiviRep> split = openSplit();
    ASSERT_FALSE(split.isNull());
    EXPECT_EQ(split->windowTitle(), QStringLiteral("Répartition [Béton prêt]"));
    EXPECT_FALSE(form->isEnabled()) << "the consumption window waits for the split";
    const int m = splitRow(split, QStringLiteral("Mur"));
    const int d = splitRow(split, QStringLiteral("Dalle"));
    ASSERT_GT(m, 0);
    ASSERT_GT(d, 0);
    EXPECT_EQ(split->grille().DonneeL(m, QStringLiteral("QtePrev")).toDouble(), 6);
    EXPECT_EQ(split->NonReparti->text(), QStringLiteral("10,00"));

    type(split->grille(), split->SaisScroll, m, QStringLiteral("QteRep"), QStringLiteral("4"));
    // Dalle is the last line, so Up is used to leave the cell and have the 3 taken. The rest shown
    // is then 10 - 4 - 3 = 3.
    type(split->grille(), split->SaisScroll, d, QStringLiteral("QteRep"), QStringLiteral("3"), Qt::Key_Up);
    EXPECT_EQ(split->NonReparti->text(), QStringLiteral("3,00"));
    split->grille().MoveCellule(m, QStringLiteral("QteRep"));
    QTest::keyClick(split->SaisScroll, Qt::Key_F2);
    // A deferred deletion waits for the event loop, which the test does not run, so it is carried
    // out here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(split.isNull());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
    EXPECT_EQ(form->grille().DonneeL(betonRow(), QStringLiteral("QteSais")).toDouble(), 10);

    form->Bouton_Click(frmSuiviConso::kValider);
    EXPECT_DOUBLE_EQ(consumedOn(grosOeuvre), 3);
    EXPECT_DOUBLE_EQ(consumedOn(mur), 4);
    // Just the 3 split: unlike in ConsumptionSplitTest, nothing was consumed on Dalle beforehand.
    EXPECT_DOUBLE_EQ(consumedOn(dalle), 3);
    EXPECT_EQ(stockOf(QStringLiteral("QttConso")), 10);
}

TEST_F(ConsumptionSplitWindowTest, ATrancheWithoutSubTranchesOpensNoSplit)
{
    form->choisitTranche(dalle);
    type(form->grille(), form->SaisScroll, betonRow() > 0 ? betonRow() : 1, QStringLiteral("Ref"),
         QStringLiteral("BETON"));
    ASSERT_GT(betonRow(), 0);
    EXPECT_EQ(openSplit(), nullptr);
    EXPECT_TRUE(form->isEnabled());
}

TEST_F(ConsumptionSplitWindowTest, ARefusedQuantityIsToldAndTheCellComesBack)
{
    MessageRecorder messages;
    form->choisitTranche(grosOeuvre);
    QPointer<frmSuiviRep> split = openSplit();
    ASSERT_FALSE(split.isNull());
    const int m = splitRow(split, QStringLiteral("Mur"));
    type(split->grille(), split->SaisScroll, m, QStringLiteral("QteRep"), QStringLiteral("-1"));
    // Nothing was consumed on Mur, so not even 1 can be returned. The "!#" that starts the refusal
    // from setQuantity is not shown to the user.
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Quantité répartie non valide !")});
    EXPECT_EQ(messages.titles, QStringList{QStringLiteral("Attention")});
    // Empty again, not 0: the cell returns to its state before the typing.
    EXPECT_TRUE(split->grille().DonneeL(m, QStringLiteral("QteRep")).isNull());
    // Closed by Esc: nothing was split, the line is left as it was.
    QTest::keyClick(split->SaisScroll, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(split.isNull());
    // Neither the refused quantity nor opening and closing the split counts as a change to the
    // consumption.
    EXPECT_FALSE(form->modifie());
}

TEST_F(ConsumptionSplitWindowTest, TextsFitAtEveryScale)
{
    // A label far longer than "Béton prêt", to strain the places where the window shows it. The
    // line is used by reference in the lambda, so it must outlive the check.
    followup::ConsumptionLine line;
    line.ref = QStringLiteral("BETON");
    line.lib = QStringLiteral("Béton prêt à l'emploi dosé à 350 kg de ciment par mètre cube");
    // Takes a function that makes the window, not a window already made, and returns the texts
    // that do not fit; an empty list is a pass.
    const QStringList found = formtexts::renderAndCheck(QStringLiteral("frmSuiviRep"), [&] {
        return static_cast<QWidget*>(
            frmSuiviRep::ActiveScroll(nullptr, *base, QStringLiteral("CH1"), grosOeuvre, tree, pending, line, {}));
    });
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

} // namespace
