/*
 * Drives the print dialog through its modal call, Saisie, for the layouts of a type and checks
 * what it answers. As that call blocks, each test first queues its clicks and keys, which run once
 * the dialog's own event loop has started; the expectations on the result come after it returns.
 * The layouts of DEVIS are 2, 3 and 5, so list rows 0, 1 and 2 stand for these numbers throughout.
 * Some tests also follow the default layout, kept either for the workstation or in a view.
 */
#include "DialogFixture.h"

#include "core/messages/ModalSeam.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/StdSais.h"
#include "printing/Edition.h"
#include "printing/engine/EditionProgress.h"
#include "printing/printdialog/PrintDialog.h"
#include "support/FormTexts.h"
#include "support/MessageRecorder.h"

#include <QProgressBar>

using namespace printing;

namespace {

class frmEdtParamTest : public DialogFixture {};

// A click on the box itself, not on the empty width of the panel.
void tick(frmEdtParam& d)
{
    QTest::mouseClick(d.chkDefaut, Qt::LeftButton, {}, QPoint(6, d.chkDefaut->height() / 2));
}

} // namespace

TEST_F(frmEdtParamTest, OpenedForATypeItListsItsLayoutsAndSelectsTheDefault)
{
    frmEdtParam dialog;
    whenShown(dialog, [this](frmEdtParam& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Impression"));
        // The line shows the number padded to two places, but the number itself is read from the
        // item's user data, not from the text.
        EXPECT_EQ(lines(d.lstParam),
                  (QStringList{" 2. Devis simple", " 3. Devis chiffré", " 5. Devis détaillé"}));
        EXPECT_EQ(d.lstParam->item(2)->data(Qt::UserRole).toInt(), 5);
        // With no default saved the first layout is selected and counts as the default, so its box
        // is ticked.
        EXPECT_EQ(d.lstParam->currentRow(), 0);
        EXPECT_TRUE(d.chkDefaut->isChecked());
        EXPECT_TRUE(d.panParam->isVisible());
        EXPECT_TRUE(d.panBoutons->isVisible());
        // Only the type was passed to Saisie. The panels for output and copies show up when a mode
        // and a number of copies are given, as in the Valider test.
        EXPECT_FALSE(d.panSortie->isVisible());
        EXPECT_FALSE(d.panExempl->isVisible());
        EXPECT_FALSE(d.panEditEnCours->isVisible());
        EXPECT_TRUE(d.Bouton[2]->isEnabled());
        // The window ends below its buttons.
        EXPECT_LE(d.height() - d.panBoutons->geometry().bottom(), 40);
        // Down moves from row 0 to row 1, which is layout 3, and F2 validates.
        QTest::keyClick(d.lstParam, Qt::Key_Down);
        QTest::keyClick(d.lstParam, Qt::Key_F2);
    });
    EXPECT_TRUE(dialog.Saisie(nullptr, QStringLiteral("DEVIS")));
    EXPECT_EQ(dialog.Numero(), 3);
    EXPECT_EQ(dialog.Exemplaires(), 1);
}

TEST_F(frmEdtParamTest, TheCheckBoxSetsAndClearsTheWorkstationsDefault)
{
    {
        // The inner scope destroys this dialog before the second one opens, so what the second
        // shows comes from the saved settings.
        frmEdtParam dialog;
        whenShown(dialog, [this](frmEdtParam& d) {
            clickLine(d.lstParam, 2);
            EXPECT_FALSE(d.chkDefaut->isChecked());
            tick(d);
            EXPECT_TRUE(d.chkDefaut->isChecked());
            // The default is written at the moment of the tick. Leaving with Escape afterwards
            // does not undo it.
            EXPECT_EQ(savedDefault(), QStringLiteral("5"));
            clickLine(d.lstParam, 0);
            EXPECT_FALSE(d.chkDefaut->isChecked());
            clickLine(d.lstParam, 2);
            EXPECT_TRUE(d.chkDefaut->isChecked());
            tick(d);
            EXPECT_FALSE(d.chkDefaut->isChecked());
            // Unticking removes the saved value instead of choosing another layout; the next
            // opening falls back to row 0.
            EXPECT_EQ(savedDefault(), QStringLiteral("none"));
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        EXPECT_FALSE(dialog.Saisie(nullptr, QStringLiteral("DEVIS")));
    }
    frmEdtParam again;
    whenShown(again, [](frmEdtParam& d) {
        EXPECT_EQ(d.lstParam->currentRow(), 0);
        EXPECT_TRUE(d.chkDefaut->isChecked());
        QTest::keyClick(d.lstParam, Qt::Key_F2);
    });
    EXPECT_TRUE(again.Saisie(nullptr, QStringLiteral("DEVIS")));
    EXPECT_EQ(again.Numero(), 2);
}

TEST_F(frmEdtParamTest, WithAViewTheDefaultGoesToTheView)
{
    // The view starts with layout 3, hence row 1 at the opening.
    FakeView view(3);
    frmEdtParam dialog;
    dialog.setRcsVue(&view);
    whenShown(dialog, [](frmEdtParam& d) {
        EXPECT_EQ(d.lstParam->currentRow(), 1);
        EXPECT_TRUE(d.chkDefaut->isChecked());
        clickLine(d.lstParam, 2);
        tick(d);
        QTest::mouseClick(d.Bouton[1], Qt::LeftButton);
    });
    EXPECT_FALSE(dialog.Saisie(nullptr, QStringLiteral("DEVIS")));
    // The tick on row 2 reached the view although the dialog was cancelled.
    EXPECT_EQ(view.number, 5);
    EXPECT_EQ(savedDefault(), QStringLiteral("none"));
    // With a view set, the workstation's settings are not touched: the file is not even created.
    EXPECT_FALSE(QFile::exists(settingsPath()));
}

TEST_F(frmEdtParamTest, ValiderReturnsTheLayoutTheOutputAndTheCopies)
{
    frmEdtParam dialog;
    whenShown(dialog, [](frmEdtParam& d) {
        EXPECT_TRUE(d.panSortie->isVisible());
        EXPECT_TRUE(d.panExempl->isVisible());
        EXPECT_EQ(d.lstParam->currentRow(), 1);
        EXPECT_EQ(d.saisSortie->Text(), QStringLiteral("I"));
        EXPECT_EQ(d.saisExempl->text().trimmed(), QStringLiteral("2"));
        d.saisSortie->SetText(QStringLiteral("R"));
        d.saisExempl->setFocus();
        d.saisExempl->selectAll();
        // An emptied copies field is accepted and read back as 0, not as the 2 passed in.
        QTest::keyClick(d.saisExempl, Qt::Key_Delete);
        QTest::mouseClick(d.Bouton[2], Qt::LeftButton);
    });
    EXPECT_TRUE(dialog.Saisie(nullptr, QStringLiteral("DEVIS"), 3, QLatin1Char('I'), 2));
    EXPECT_EQ(dialog.Numero(), 3);
    EXPECT_EQ(dialog.Mode(), QLatin1Char('R'));
    EXPECT_EQ(dialog.Exemplaires(), 0);
}

TEST_F(frmEdtParamTest, LeavingWithoutValidatingKeepsTheFormerAnswers)
{
    // Each way out has to make Saisie return false and leave the answers alone.
    const std::pair<const char*, std::function<void(frmEdtParam&)>> ways[] = {
        {"Annuler", [](frmEdtParam& d) { QTest::mouseClick(d.Bouton[1], Qt::LeftButton); }},
        {"Esc", [](frmEdtParam& d) { QTest::keyClick(d.lstParam, Qt::Key_Escape); }},
        {"close box", [](frmEdtParam& d) { d.close(); }},
    };
    for (const auto& [name, leave] : ways) {
        // One window opened twice, as a caller keeping it would.
        frmEdtParam dialog;
        whenShown(dialog, [](frmEdtParam& d) { QTest::keyClick(d.lstParam, Qt::Key_F2); });
        // The first opening is validated to give the dialog answers worth keeping: layout 5,
        // output V, 3 copies.
        ASSERT_TRUE(dialog.Saisie(nullptr, QStringLiteral("DEVIS"), 5, QLatin1Char('V'), 3));

        whenShown(dialog, [leave](frmEdtParam& d) {
            d.saisSortie->SetText(QStringLiteral("E"));
            clickLine(d.lstParam, 0);
            leave(d);
        });
        EXPECT_FALSE(dialog.Saisie(nullptr, QStringLiteral("DEVIS"), 3, QLatin1Char('I'), 2)) << name;
        EXPECT_EQ(dialog.Numero(), 5) << name;
        EXPECT_EQ(dialog.Mode(), QLatin1Char('V')) << name;
        EXPECT_EQ(dialog.Exemplaires(), 3) << name;
    }
}

TEST_F(frmEdtParamTest, WithoutLayoutsOnlyCancellingIsLeft)
{
    // FACTURE has no layouts, and its panel is shown with an empty list; without a type the panel
    // is hidden as well.
    for (const QString& type : {QStringLiteral("FACTURE"), QString()}) {
        frmEdtParam dialog;
        whenShown(dialog, [type](frmEdtParam& d) {
            EXPECT_EQ(d.lstParam->count(), 0);
            EXPECT_EQ(d.panParam->isVisible(), !type.isEmpty());
            EXPECT_FALSE(d.Bouton[2]->isEnabled());
            // F2 follows the state of the disabled button, so the window must stay open until
            // Escape.
            QTest::keyClick(&d, Qt::Key_F2);
            EXPECT_TRUE(d.isVisible());
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        EXPECT_FALSE(dialog.Saisie(nullptr, type, 0, QLatin1Char('E'))) << type.toStdString();
    }
}

TEST_F(frmEdtParamTest, KeysOfTheListAndTheWindow)
{
    QList<int> topics;
    // The opener is global and holds a reference to a local list, so it is cleared before the test
    // returns.
    modal::setHelpOpener([&topics](int topic) { topics << topic; });
    frmEdtParam dialog;
    dialog.setHelpTopic(603);
    whenShown(dialog, [](frmEdtParam& d) {
        d.lstParam->setFocus();
        // Return in the list passes the focus on and does not validate; a double click does, as
        // the end of this drive shows.
        QTest::keyClick(d.lstParam, Qt::Key_Return);
        EXPECT_NE(QApplication::focusWidget(), d.lstParam);
        QTest::keyClick(&d, Qt::Key_F1);
        // No other function key is bound, F3 included.
        QTest::keyClick(&d, Qt::Key_F3);
        EXPECT_TRUE(d.isVisible());
        clickLine(d.lstParam, 2);
        QTest::mouseDClick(d.lstParam->viewport(), Qt::LeftButton, {},
                           d.lstParam->visualItemRect(d.lstParam->item(2)).center());
    });
    EXPECT_TRUE(dialog.Saisie(nullptr, QStringLiteral("DEVIS")));
    modal::setHelpOpener({});
    // F1 was pressed once, so the topic set on the dialog arrives exactly once.
    EXPECT_EQ(topics, QList<int>{603});
    EXPECT_EQ(dialog.Numero(), 5);
}

TEST_F(frmEdtParamTest, ThePrinterButtonSaysThePrinterWindowIsNotThereYet)
{
    MessageRecorder messages;
    frmEdtParam dialog;
    whenShown(dialog, [&messages](frmEdtParam& d) {
        EXPECT_EQ(d.Bouton[3]->toolTip(), QStringLiteral("Imprimantes"));
        QTest::mouseClick(d.Bouton[3], Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        // The button only gives a message here, and the dialog stays open behind it.
        EXPECT_EQ(messages.texts,
                  QStringList{QStringLiteral("Cette fonction n'est pas disponible dans cette version du logiciel.")});
        EXPECT_EQ(messages.titles, QStringList{QStringLiteral("Imprimantes")});
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog.Saisie(nullptr, QStringLiteral("DEVIS")));
}

TEST_F(frmEdtParamTest, CallersReachTheDialogThroughThePrintRequest)
{
    installPrintDialog();
    // The dialog is created inside SaisieEdition, so there is no object to hand to whenShown; the
    // drive takes the active modal window instead.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<frmEdtParam*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->lstParam->currentRow(), 2);
        EXPECT_EQ(d->saisExempl->text().trimmed(), QStringLiteral("3"));
        QTest::keyClick(d->lstParam, Qt::Key_F2);
    });
    PrintDialogRequest request;
    request.typeParam = QStringLiteral("DEVIS");
    request.numero = 5;
    request.mode = QLatin1Char('E');
    request.exemplaires = 3;
    const PrintDialogRequest::Choice choice = SaisieEdition(request);
    // The installed window, the progress and the lookup are global and would otherwise carry over
    // into later tests.
    modal::Seam<PrintDialogRequest>::installWindow({});
    setEditionProgress(nullptr);
    setPrinterLookup({});
    EXPECT_TRUE(choice.valid);
    EXPECT_EQ(choice.numero, 5);
    EXPECT_EQ(choice.mode, QLatin1Char('E'));
    EXPECT_EQ(choice.exemplaires, 3);
}

TEST_F(frmEdtParamTest, CaptionsAreReadable)
{
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmEdtParam"), [] {
        auto* d = new frmEdtParam;
        // Saisie is not called here, as it would block; the list is filled and the panels are
        // shown by hand, so that every caption gets checked.
        d->InitListe(d->lstParam, QStringLiteral("DEVIS"));
        for (QWidget* p : {d->panParam, d->panSortie, d->panExempl, d->panBoutons})
            p->show();
        d->saisSortie->SetText(QStringLiteral("I"));
        return d;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    const QStringList progress = formtexts::renderAndCheck(QStringLiteral("frmEdtParam-progress"), [] {
        auto* d = new frmEdtParam;
        // A long title and printer name, to see whether the sentence still fits beside the gauge.
        d->showProgress(QStringLiteral("Impression du document \"Devis 'D0000123'\" sur l'imprimante "
                                       "\"Imprimante du bureau (LPT1:)\""),
                        true);
        return d;
    });
    EXPECT_TRUE(progress.isEmpty()) << progress.join(QLatin1Char('\n')).toStdString();
}
