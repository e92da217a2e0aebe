/*
 * Tests the window that lists the companies and lets the user open, create or delete one. The
 * fixture registers a user; show() loads a new window with the focus in its list, and key() sends
 * it the shortcuts. Results are read from the current folder, the database, the folders on disk
 * and the signals ouvreMenu and quitProgram. Service callbacks are replaced by counters or fixed
 * answers, so that a test can see which step of the opening was reached.
 */
#include "shell/companylist/frmChoixSoc.h"

#include "core/forms/Tooltips.h"
#include "core/tables/Tables.h"
#include "core/taskfile/Taches.h"
#include "platform/ctl/StdBout.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/files/Societe.h"
#include "company/services/CompanyServices.h"
#include "company/support/CompanyFixture.h"
#include "support/FormTexts.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

class frmChoixSocTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(InscritUtilisateur(60));
    }
    void TearDown() override
    {
        // The window goes first, while the task file is still open.
        form.reset();
        FermeFichierTaches();
        ShellTest::TearDown();
    }
    // Replaces the window of an earlier call: the new one is constructed, then the old one is
    // destroyed. Companies must exist before this call to appear in the list.
    frmChoixSoc& show()
    {
        form = std::make_unique<frmChoixSoc>();
        EXPECT_TRUE(form->Charge());
        form->show();
        QApplication::setActiveWindow(form.get());
        form->LstSoc->setFocus();
        return *form;
    }
    // Keys go to the list, not to the window, as they would with the list focused. Queued events
    // are run so that the caller sees the finished action.
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(form->LstSoc, k, m);
        QCoreApplication::processEvents();
    }
    QStringList lines() const
    {
        QStringList l;
        for (int i = 0; i < form->LstSoc->count(); ++i)
            l << form->LstSoc->item(i)->text();
        return l;
    }
    std::unique_ptr<frmChoixSoc> form;
};

TEST_F(frmChoixSocTest, EmptyDataDirectoryAsksToCreateOne)
{
    Messages m;
    show();
    // The first button offers to quit while no company is open, and to cancel once one is.
    EXPECT_EQ(form->Bouton[0]->Caption(), "&Quitter;Echap");
    key(Qt::Key_Return);
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_EQ(m.texts[0], "Vous devez créer au moins un dossier !");
    EXPECT_EQ(m.titles[0], "Dossiers");
    EXPECT_TRUE(form->isVisible());
}

TEST_F(frmChoixSocTest, F9CreatesAndOpensACompany)
{
    QStringList informed;
    companyServices().editGeneralDetails = [&](const QString& d) { informed << d; };
    Messages m(1);
    show();
    // A spy records only what is emitted after it is created, so it has to come before the key.
    QSignalSpy menu(form.get(), &frmChoixSoc::ouvreMenu);
    key(Qt::Key_F9);
    ASSERT_GE(m.texts.size(), 1);
    EXPECT_EQ(m.texts[0], "Confirmez-vous la création d'un nouveau dossier ? ");
    EXPECT_EQ(currentFolderName(), "Soc01");
    EXPECT_NE(companyDatabase(), nullptr);
    // The new folder is handed to the general details service once, so that the user can fill them
    // in.
    EXPECT_EQ(informed, QStringList{"Soc01"});
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(menu.count(), 1);
}

TEST_F(frmChoixSocTest, CancelledCreationCreatesNothing)
{
    Messages m(2);
    show();
    // Ctrl+Insert is a second way to create a company; answer 2 declines the question before a
    // folder is made.
    key(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(m.texts.size(), 1);
    EXPECT_FALSE(QDir(folder("Soc01")).exists());
    EXPECT_TRUE(form->isVisible());
}

TEST_F(frmChoixSocTest, OpensTheChosenCompanyAndReopensTheLastOne)
{
    const QString a = createCompany("Alpha");
    const QString b = createCompany("Bravo");
    // The last company is the second one, so row 1 and not the first row must be selected on
    // loading. F2 then opens it without moving the selection.
    company::writeLastCompany("-" + b);
    int alarms = 0, euro = 0;
    companyServices().afficheAlarmes = [&] { ++alarms; };
    companyServices().verifieDossierEuro = [&] { ++euro; };
    show();
    EXPECT_EQ(lines(), QStringList({a + "   \tAlpha", b + "   \tBravo"}));
    EXPECT_EQ(form->LstSoc->currentRow(), 1) << "the last company is selected";
    Messages m;
    key(Qt::Key_F2);
    EXPECT_TRUE(m.texts.isEmpty());
    EXPECT_EQ(currentFolderName(), b);
    EXPECT_EQ(currentCompanyName(), "Bravo");
    EXPECT_EQ(alarms, 1);
    EXPECT_EQ(euro, 1);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(frmChoixSocTest, WhileShownItOwnsTheTipsAndItsButtonsAskForThem)
{
    QList<QWidget*> asked;
    forms::TooltipHooks hooks;
    hooks.show = [&](QWidget* control, const QString&) { asked << control; };
    forms::setTooltipHooks(std::move(hooks));
    show();
    EXPECT_EQ(forms::tooltipOwner(), form.get());
    QTest::mouseMove(form->Bouton[2], form->Bouton[2]->rect().center());
    EXPECT_TRUE(asked.contains(form->Bouton[2]));
    form->hide();
    EXPECT_EQ(forms::tooltipOwner(), nullptr) << "the main window's tips come back";
    // Removes the hook, which refers to the local list of this test.
    forms::setTooltipHooks({});
}

TEST_F(frmChoixSocTest, DoubleClickOpens)
{
    const QString a = createCompany("Alpha");
    show();
    const QRect r = form->LstSoc->visualItemRect(form->LstSoc->item(0));
    // A real double click starts with a plain click, which selects the line. Both go to the
    // viewport, where an item view receives its mouse events.
    QTest::mouseClick(form->LstSoc->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(form->LstSoc->viewport(), Qt::LeftButton, {}, r.center());
    QCoreApplication::processEvents();
    EXPECT_EQ(currentFolderName(), a);
}

TEST_F(frmChoixSocTest, CompanyDeletedByAnotherWorkstation)
{
    const QString a = createCompany("Alpha");
    show();
    // Removed after the list was loaded, so the line is still there to be chosen although its
    // folder is gone.
    QDir(folder(a)).removeRecursively();
    Messages m;
    key(Qt::Key_Return);
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_EQ(m.texts[0], "Ce dossier a été supprimé\npar un autre poste !");
    EXPECT_TRUE(currentFolderName().isEmpty());
    EXPECT_TRUE(form->isVisible());
}

TEST_F(frmChoixSocTest, OlderCompanyIsOfferedTheReorganisation)
{
    const QString a = createCompany("Ancienne");
    setDataVersion(a, "7.0.0");
    int reorganised = 0;
    // A forced call adds 1 and an unforced one 100, so a total of 1 proves one call with the right
    // argument.
    companyServices().reorganisation = [&](bool force) { reorganised += force ? 1 : 100; };
    {
        Messages m(2); // Annuler
        show();
        key(Qt::Key_Return);
        ASSERT_EQ(m.texts.size(), 1);
        EXPECT_TRUE(m.texts[0].contains("Une réorganisation des fichiers est nécessaire."));
        EXPECT_EQ(reorganised, 0);
        EXPECT_TRUE(form->isVisible());
        // Declining keeps the list on screen with the company open behind it, which is why the
        // first button now says cancel.
        EXPECT_EQ(currentFolderName(), a) << "the company stays open";
        EXPECT_EQ(form->Bouton[0]->Caption(), "&Annuler;Echap");
    }
    Messages m(1); // Réorganiser
    key(Qt::Key_Return);
    EXPECT_EQ(reorganised, 1);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(frmChoixSocTest, RefusedLoginClosesTheCompany)
{
    const QString a = createCompany("Alpha");
    // Refuses the login, after the company has been opened; the opening must then be undone and
    // the list stay visible.
    companyServices().getPassWord = [] { return false; };
    show();
    key(Qt::Key_Return);
    EXPECT_TRUE(currentFolderName().isEmpty());
    EXPECT_EQ(companyDatabase(), nullptr);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(frmChoixSocTest, LeavingEndsTheProgramOnlyWithoutACompany)
{
    show();
    {
        // Without an open company, Escape ends the program.
        QSignalSpy quit(form.get(), &frmChoixSoc::quitProgram);
        key(Qt::Key_Escape);
        EXPECT_EQ(quit.count(), 1);
        EXPECT_EQ(companyOpenState(), 1);
    }
    const QString a = createCompany("Alpha");
    setCurrentFolderName(a);
    ASSERT_EQ(OuvreSociete(), 0);
    show();
    EXPECT_EQ(form->Bouton[0]->Caption(), "&Annuler;Echap");
    QSignalSpy menu(form.get(), &frmChoixSoc::ouvreMenu);
    QSignalSpy quit(form.get(), &frmChoixSoc::quitProgram);
    // With a company open, closing the window goes back to the menu instead and leaves that
    // company current.
    form->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(quit.count(), 0);
    ASSERT_EQ(menu.count(), 1);
    EXPECT_EQ(menu.at(0).at(0).toString(), "%(G)");
    EXPECT_EQ(currentFolderName(), a);
}

TEST_F(frmChoixSocTest, F10DeletesTheOpenCompanyAndSelectsTheNextLine)
{
    const QString a = createCompany("Alpha");
    const QString b = createCompany("Bravo");
    const QString c = createCompany("Charlie");
    setCurrentFolderName(b);
    ASSERT_EQ(OuvreSociete(), 0);
    show();
    ASSERT_EQ(form->LstSoc->currentRow(), 1);
    // Answer 1 confirms both questions asked before a deletion.
    Messages m(1);
    key(Qt::Key_F10);
    EXPECT_EQ(m.texts.size(), 2);
    EXPECT_FALSE(QDir(folder(b)).exists());
    EXPECT_EQ(lines(), QStringList({a + "   \tAlpha", c + "   \tCharlie"}));
    // Charlie moves up from row 2 to row 1, so the selection stays on the same row number. The
    // deleted company was the open one, so nothing is current any more.
    EXPECT_EQ(form->LstSoc->currentRow(), 1);
    EXPECT_TRUE(currentFolderName().isEmpty());
    EXPECT_EQ(form->Bouton[0]->Caption(), "&Quitter;Echap");

    key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_FALSE(QDir(folder(c)).exists());
    // Charlie was on the last row, 1. With no line left below it, the selection steps back to row
    // 0.
    EXPECT_EQ(form->LstSoc->currentRow(), 0) << "the last line was removed";
}

TEST_F(frmChoixSocTest, CreateOpenCloseReopenDelete)
{
    Messages m(1);
    show();
    key(Qt::Key_F9);
    const QString created = currentFolderName();
    ASSERT_EQ(created, "Soc01");
    FermeSociete();
    // The folder is forgotten as well as closed, so that the next window starts as if no company
    // had been chosen.
    company::forgetCurrentFolder();

    show();
    ASSERT_EQ(form->LstSoc->count(), 1);
    EXPECT_EQ(form->LstSoc->currentRow(), 0);
    key(Qt::Key_Return);
    EXPECT_EQ(currentFolderName(), created);
    FermeSociete();

    show();
    // The same recorder has served since the creation; it is emptied so that the count covers the
    // deletion alone.
    m.texts.clear();
    key(Qt::Key_F10);
    EXPECT_EQ(m.texts.size(), 2);
    EXPECT_EQ(form->LstSoc->count(), 0);
    EXPECT_FALSE(QDir(folder(created)).exists());
}

TEST_F(frmChoixSocTest, OpensCentredOnTheScreen)
{
    createCompany("Alpha");
    show();
    // The frame is measured once the window is exposed. Two pixels of tolerance absorb the
    // rounding of the centres.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const QPoint centre = form->screen()->availableGeometry().center();
    const QPoint mine = form->frameGeometry().center();
    EXPECT_LE(qAbs(mine.x() - centre.x()), 2) << mine.x() << " against " << centre.x();
    EXPECT_LE(qAbs(mine.y() - centre.y()), 2) << mine.y() << " against " << centre.y();
}

// Captions and their keys side by side, whole at the default font and at
// 125 % and 150 %; screenshots are saved beside the binary.
TEST_F(frmChoixSocTest, EveryCaptionFitsAtEveryScale)
{
    createCompany("Maçonnerie Durand et Fils");
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmChoixSoc"), [] {
        auto* list = new frmChoixSoc;
        EXPECT_TRUE(list->Charge());
        return static_cast<QWidget*>(list);
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}
