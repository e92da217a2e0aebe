/*
 * Checks what the main window does to the program's state when it starts and when it is closed:
 * the current company, its database, the stored settings and the count of program ends. The stored
 * last company is a folder name behind a sign, "+" or "-", and several tests set it first and read
 * it back afterwards. Functions put into mainWindowHooks() stand in for the backup offer, the fax
 * mailing and the distributor's code, so a test can steer or watch these steps. Modal windows are
 * answered by something set up before the call that opens them, since that call returns only when
 * they are left.
 */
#include "MainWindowFixture.h"

#include <QDir>
#include <QMdiArea>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

#include "dialogs/messages/StatusPanelLabel.h"
#include "platform/ctl/StdBout.h"
#include "shell/companylist/frmChoixSoc.h"
#include "core/forms/FormTable.h"
#include "platform/runtime/RuntimeError.h"
#include "support/MessageRecorder.h"

using StartExitTest = MainWindowTest;

TEST_F(StartExitTest, StartOpensTheLastCompanyWithMenusIconsAndStatusPanel)
{
    frmMenu& w = start();
    EXPECT_EQ(currentFolderName(), dossier);
    EXPECT_TRUE(w.windowTitle().contains(QStringLiteral("[Maçonnerie Durand]"))) << w.windowTitle().toStdString();
    EXPECT_TRUE(w.menuBar()->isVisible());
    EXPECT_TRUE(w.PanIcones->isVisible());
    EXPECT_TRUE(w.PanMes->isVisible());
    EXPECT_TRUE(w.PanHeure->text().contains(QLatin1Char(':')));
    for (int i = 0; i <= 23; ++i)
        EXPECT_TRUE(w.PanIcones->Icone[size_t(i)]->isEnabled()) << i;
    EXPECT_FALSE(w.PanIcones->Icone[menus::kIconCsoOrder]->isVisible());
    // No menu opens by itself: the first click on the bar would only close it.
    EXPECT_EQ(w.reopenedEntry(), nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(w.ToucheMenu(), QString());
    closePopups();

    // Written beside the test program and read back, so a file that was saved but cannot be
    // decoded fails too.
    const QString shot = QCoreApplication::applicationDirPath() + QStringLiteral("/frmMenu.png");
    ASSERT_TRUE(w.grab().save(shot));
    EXPECT_FALSE(QImage(shot).isNull());
}

TEST_F(StartExitTest, WithoutAUsableLastCompanyTheListIsShownAndClosingItEnds)
{
    setDerSoc(QStringLiteral("-SOC77"));
    // The company list is modal: it is left at once.
    menus::unregisterEntryPoint(QStringLiteral("frmChoixSoc"));
    // start() does not return while the company list is up, so the timer is set going first and
    // fires on each round of events until a modal window exists. It is released with deleteLater()
    // because this code runs inside its own signal.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll] {
        if (QWidget* list = QApplication::activeModalWidget()) {
            poll->deleteLater();
            poll->stop();
            if (auto* choix = qobject_cast<frmChoixSoc*>(list))
                choix->Bouton[0]->click();
        }
    });
    poll->start(0);
    start();
    EXPECT_EQ(currentFolderName(), QString());
    EXPECT_EQ(programEnds, 1);
    // Ending from the list leaves the stored last company as it was, even though it could not be
    // opened.
    EXPECT_EQ(derSoc(), QStringLiteral("-SOC77"));
}

TEST_F(StartExitTest, ClosingTheWindowAsksTheConfirmationThenClosesTheCompanyAndWritesDerSoc)
{
    frmMenu& w = start();
    closePopups();
    // The sign is set to "+" by hand after the start, so the "-" found at the end can only have
    // been written by the closing.
    setDerSoc(QStringLiteral("+") + dossier);
    bool backupOffered = false;
    mainWindowHooks().proposeSauvegarde = [&] { backupOffered = true; };
    {
        // The refusal comes first, because it must leave everything in place for the second
        // closing: the program has not ended and the database is still open.
        Messages m(2); // "&Annuler"
        EXPECT_FALSE(w.close());
        ASSERT_EQ(m.texts.size(), 1);
        EXPECT_TRUE(m.texts[0].startsWith(QStringLiteral("Nous vous rappelons que par mesure de sécurité,")));
        EXPECT_EQ(LitParametre(QStringLiteral("Confirmation"), QStringLiteral("Quitter")), QStringLiteral("Oui"));
        EXPECT_EQ(programEnds, 0);
        EXPECT_NE(companyDatabase(), nullptr);
    }
    {
        Messages m(1); // "&Quitter"
        EXPECT_TRUE(w.close());
    }
    EXPECT_TRUE(backupOffered);
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(companyDatabase(), nullptr);
    EXPECT_EQ(derSoc(), QStringLiteral("-") + dossier);
}

TEST_F(StartExitTest, QuitEntryWithoutConfirmationStopsOnlyForARunningFaxMailing)
{
    EcritParametre(QStringLiteral("Confirmation"), QStringLiteral("Quitter"), QStringLiteral("Non"));
    frmMenu& w = start();
    closePopups();
    bool mailingRuns = true;
    // The hook answers whether the exit may go on: false while the mailing runs, so the first
    // trigger ends nothing, then true, and the second one ends the program.
    mainWindowHooks().demandeMailing = [&] { return !mailingRuns; };
    Messages m;
    w.action(QStringLiteral("General"), 9)->trigger();
    EXPECT_EQ(programEnds, 0);
    mailingRuns = false;
    w.action(QStringLiteral("General"), 9)->trigger();
    EXPECT_EQ(programEnds, 1);
    EXPECT_TRUE(m.texts.isEmpty());
}

TEST_F(StartExitTest, ExitWaitsWhileABusinessWindowRefusesToClose)
{
    EcritParametre(QStringLiteral("Confirmation"), QStringLiteral("Quitter"), QStringLiteral("0"));
    frmMenu& w = start();
    closePopups();
    // Refuses each close request. As the content of a sub-window it makes that sub-window refuse
    // too, and this has to stop the main window before the company is closed.
    class Stubborn : public QWidget {
    protected:
        void closeEvent(QCloseEvent* e) override { e->ignore(); }
    };
    auto* child = new Stubborn;
    w.zone->addSubWindow(child)->show();
    EXPECT_FALSE(w.close());
    EXPECT_EQ(programEnds, 0);
    EXPECT_NE(companyDatabase(), nullptr);
}

TEST_F(StartExitTest, ListStateIsRewrittenUnlessOneOrTwo)
{
    struct Case {
        const char* value;
        const char* kept;
    };
    // "3" and the empty value are both rewritten to "0", while "2" is kept as it stands.
    for (const Case& c : {Case{"3", "0"}, Case{"", "0"}, Case{"2", "2"}}) {
        EcritParametre(poste, QStringLiteral("Etat Listes"), QString::fromLatin1(c.value));
        start();
        closePopups();
        EXPECT_EQ(LitParametre(poste, QStringLiteral("Etat Listes")), QString::fromLatin1(c.kept));
        // Undoes the start so that the next case begins afresh in the same process: the window
        // goes, the company is closed and forgotten, and the last company is set again so that the
        // next start() opens it.
        window.reset();
        FermeSociete();
        company::forgetCurrentFolder();
        setDerSoc(QStringLiteral("-") + dossier);
        taskContext().own.closeHandle();
    }
}

TEST_F(StartExitTest, AWindowThatCannotBeBuiltIsToldAndLeavesNothingBehind)
{
    // The window's constructor asks for this code, so throwing here breaks the building halfway.
    mainWindowHooks().distributorCode = []() -> QString {
        throw runtime::RuntimeError(3021, QStringLiteral("Aucun enregistrement en cours."));
    };
    MessageRecorder recorder;
    // A constructor that throws gets no destructor call, so what it had registered must be taken
    // back on the way out; the checks below look for such remains. The error is both shown once
    // and passed on to the caller.
    EXPECT_THROW(window = std::make_unique<frmMenu>(), runtime::RuntimeError);
    ASSERT_EQ(recorder.shown.size(), 1);
    EXPECT_TRUE(recorder.shown[0].text().contains(QStringLiteral("(FL)"))) << recorder.shown[0].text().toStdString();
    // Nothing keeps pointing at the window that was never built.
    EXPECT_EQ(forms::mainWindow(), nullptr);
    EXPECT_FALSE(menus::hasEntryPoint(QStringLiteral("OuvreListe")));
    // With the hooks back to their defaults a second start has to succeed, which shows that the
    // failed one blocks nothing.
    resetMainWindowHooks();
    start();
    EXPECT_EQ(currentFolderName(), dossier);
}

TEST_F(StartExitTest, TheDistributorsNewsAreRefreshedBeforeTheyAreShownAtStart)
{
    QStringList calls;
    mainWindowHooks().distributorCode = [] { return QStringLiteral("CSO"); };
    const QStringList names{"TelechargeInfosCso", "frmInfoGenCSO.ActiveForm"};
    // Each name is registered with a function that only notes it, so the comparison below checks
    // the order and that neither is called twice. `name` is captured by value because it changes
    // with each turn of the loop.
    for (const QString& name : names)
        menus::registerEntryPoint(name, [&calls, name](const menus::EntryCall&) { calls << name; });
    start();
    closePopups();
    EXPECT_EQ(calls, names);
    // The functions refer to the local `calls`, so they must be gone before the test ends.
    for (const QString& name : names)
        menus::unregisterEntryPoint(name);
}
