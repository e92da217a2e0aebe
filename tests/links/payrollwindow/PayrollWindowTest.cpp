/*
 * Drives the payroll settings window against real files: a company database on one side, a payroll
 * folder with its dossiers on the other. A test usually stores a DefStePaye row, opens the window,
 * acts on the folder field, the dossier field or the correspondence grid, then validates and reads
 * the tables back. Dialogs and choice lists are answered by scoped responders and messages are
 * collected by a recorder, so these have to be in place before the action that raises them. The
 * fixture holds the window in a QPointer, which is how the tests see that it has closed.
 */
#include "links/payrollwindow/frmPrmPaye.h"

#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/support/CompanyFixture.h"
#include "core/messages/ModalSeam.h"
#include "core/messages/OpenFileRequest.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "core/tables/Tables.h"
#include "lists/choice/frmListe.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Types.h"
#include "support/FormTexts.h"
#include "support/MessageRecorder.h"
#include "support/PayrollTree.h"
#include "links/payroll/VariablesPaye.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

namespace {

// An open company and a payroll folder "Paye" with dossiers SOC01 (current
// catalogue) and SOC02 (older catalogue).
class PayrollWindowTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(InscritUtilisateur(60));
        dossier = createCompany("Entreprise Martin");
        setCurrentFolderName(dossier);
        ASSERT_EQ(OuvreSociete(), 0);
        taskContext().identity = QStringLiteral("Poste A");
        payroll = dir.path() + QStringLiteral("/Paye");
        payrolltree::makeFolder(payroll);
        // The path of the first dossier is kept because tests open that database directly to alter
        // it, or have another program hold it.
        soc01 = payrolltree::makeDossier(payroll, QStringLiteral("01"), {{"PRIME", "Prime", {}}});
        payrolltree::makeDossier(payroll, QStringLiteral("02"), {{"ABC", "Cotisation", "CO"}}, true);
    }
    void TearDown() override
    {
        // Null after a validation or a cancel that closed the window; otherwise the window is
        // deleted here, before the base class tears the company down.
        if (form)
            delete form.data();
        FermeFichierTaches();
        ShellTest::TearDown();
    }

    // Replaces the saved settings: the old rows go first, so the table holds one row and
    // settingsRow() cannot read a stale one. Call it before open() when the window has to start
    // from these values.
    void saveSettings(const QString& folder, const QString& soc, const QString& number)
    {
        companyDatabase()->Execute(QStringLiteral("DELETE FROM DefStePaye"));
        // The three values are given to a single arg() call, which fills the places in one pass,
        // so a "%2" inside a folder name would not be taken for a place to fill.
        companyDatabase()->Execute(QStringLiteral("INSERT INTO DefStePaye (Rep, Soc, NumSoc) VALUES ('%1', '%2', '%3')")
                                       .arg(folder, soc, number));
    }
    // Gives folder, dossier and number in the order of the SELECT; the lists the tests compare
    // with must keep that order. A null field reads as an empty string.
    QStringList settingsRow() const
    {
        auto rs = companyDatabase()->OpenRecordset(QStringLiteral("SELECT Rep, Soc, NumSoc FROM DefStePaye"),
                                                   dao::dbOpenSnapshot);
        QStringList row;
        for (int i = 0; i < 3; ++i)
            row << rs->Fields(i).Value().toString();
        return row;
    }
    frmPrmPaye& open()
    {
        // The window is kept in form as well as returned, because the tests go on through form and
        // see there when it disappears.
        form = frmPrmPaye::ActiveForm(nullptr);
        EXPECT_FALSE(form.isNull());
        // Focus checks and key handling need an active window, which a test run does not get by
        // itself.
        QApplication::setActiveWindow(form);
        return *form;
    }
    // Types into the field as the user does, then leaves it with the key.
    void type(int index, const QString& text, Qt::Key leave = Qt::Key_Tab)
    {
        ctl::StdSais* f = form->Saisie[size_t(index)];
        f->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        // Selecting the whole text makes the typed keys replace the old content instead of adding
        // to it. It comes after the focus events, so that nothing done on entry can undo the
        // selection.
        f->selectAll();
        QTest::keyClicks(f, text);
        // Leaving by a key and not by a direct call lets the field's own checks run; the events
        // are then processed so that their effects are there for the caller.
        QTest::keyClick(f, leave);
        QCoreApplication::processEvents();
    }

    // The correspondence cell of a line, the entry in it.
    void enterCell(int line)
    {
        QApplication::setActiveWindow(form);
        form->grille().SetFocus();
        form->grille().MoveCellule(line, QStringLiteral("CodePaye"));
        // A failed assertion returns from this helper only and the calling test goes on, so the
        // first failure reported is the one to read.
        ASSERT_EQ(form->grille().CurLig(), line);
        ASSERT_EQ(form->grille().Curcol(), QStringLiteral("CodePaye"));
    }
    // Finds the rubric list among the top-level windows. A list that is kept but hidden, or
    // already unloaded, is passed over, so nullptr means that none is on screen.
    static lists::frmZUVListe* shownList()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<lists::frmZUVListe*>(w); l && l->isVisible() && !l->isUnloaded())
                return l;
        return nullptr;
    }
    QString storedCorrespondence(const QString& code) const
    {
        auto rs = companyDatabase()->OpenRecordset(
            QStringLiteral("SELECT CodePaye FROM CorresPaye WHERE CodeVel = '%1'").arg(code), dao::dbOpenSnapshot);
        return rs->Eof() ? QStringLiteral("<none>") : rs->Fields(0).Value().toString();
    }

    QString dossier;
    QString payroll;
    QString soc01;
    QPointer<frmPrmPaye> form;
};

} // namespace

// The full name of this test is passed as a string to payrolltree::PayrollProgram further down, so
// renaming it here means changing it there too. In an ordinary run holdWhenAsked() returns false
// and the test is skipped.
TEST(PayrollWindowProgramHelperTest, Hold)
{
    if (!payrolltree::holdWhenAsked())
        GTEST_SKIP() << "runs only as the payroll program";
}

TEST_F(PayrollWindowTest, OpensTheSavedDossierAndSavesWhatIsChosen)
{
    // Only the number is saved, without a dossier name, so the name shown has to be made from it:
    // "1" is padded to two digits and gives "Soc01".
    saveSettings(payroll, QString(), QStringLiteral("1"));
    MessageRecorder recorder;
    open();
    EXPECT_EQ(form->Saisie[1]->Text(), QStringLiteral("Soc01"));
    EXPECT_TRUE(form->dossier().isOpen());
    EXPECT_FALSE(form->dossier().withExtensions());
    EXPECT_TRUE(recorder.texts.isEmpty()) << recorder.texts.join(QLatin1Char('|')).toStdString();

    // Moving to SOC02 must close one dossier and open the other: withExtensions() turns from false
    // to true because SOC02 was made with the older catalogue.
    type(1, QStringLiteral("SOC02"));
    EXPECT_TRUE(form->dossier().isOpen());
    EXPECT_TRUE(form->dossier().withExtensions());
    QTest::mouseClick(form->Bouton[1], Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    // The number was never typed; it follows from the dossier chosen, SOC02 giving "02".
    EXPECT_EQ(settingsRow(), (QStringList{payroll, QStringLiteral("SOC02"), QStringLiteral("02")}));
}

TEST_F(PayrollWindowTest, BrowsingFillsTheFolderAndTheDossier)
{
    open();
    // A database inside a dossier gives two answers, the folder above it and the dossier's name;
    // PAYE.MDB at the root gives the folder alone.
    const struct {
        QString file;
        QString folder;
        QString dossier;
    } cases[] = {
        {payroll + QStringLiteral("/SOC01/PAYE01.mdb"), payroll, QStringLiteral("SOC01")},
        {payroll + QStringLiteral("/PAYE.MDB"), payroll, QString()},
    };
    // The same window serves both cases, in this order: the second must also empty the dossier
    // field that the first filled with SOC01.
    for (const auto& c : cases) {
        QStringList titles;
        modal::ScopedResponder<OpenFileRequest> chooser([&](const OpenFileRequest& r) {
            titles << r.title;
            return c.file;
        });
        form->Saisie[0]->setFocus();
        QTest::keyClick(form->Saisie[0], Qt::Key_F4);
        EXPECT_EQ(titles, QStringList{QStringLiteral("Répertoire d'accès à la paye")});
        EXPECT_EQ(form->Saisie[0]->Text(), c.folder);
        EXPECT_EQ(form->Saisie[1]->Text(), c.dossier);
    }
}

// Two refusals with different outcomes. A folder that does not exist is undone, and the former one
// returns with its dossier still open; a folder that exists without payroll files stays in the
// field, but the dossier is emptied and closed.
TEST_F(PayrollWindowTest, RefusesAFolderThatIsNotAPayrollFolder)
{
    saveSettings(payroll, QStringLiteral("SOC01"), QStringLiteral("01"));
    MessageRecorder recorder;
    open();
    type(0, dir.path() + QStringLiteral("/Absent"));
    EXPECT_EQ(recorder.texts, QStringList{QStringLiteral("Répertoire non valide !")});
    EXPECT_EQ(form->Saisie[0]->Text(), payroll) << "the folder on entry comes back";
    EXPECT_TRUE(form->dossier().isOpen());

    // Only the texts are cleared; the titles and icons of the first message remain in the
    // recorder, which is why the checks below look at the last ones.
    recorder.texts.clear();
    const QString other = dir.path() + QStringLiteral("/Autre");
    // The folder has to exist, otherwise the first refusal would come up again instead of the
    // second.
    QDir().mkpath(other);
    type(0, other);
    ASSERT_EQ(recorder.texts, QStringList{QStringLiteral("Ce répertoire ne fait pas référence à la paye.")});
    EXPECT_EQ(recorder.shown.last().icon, 0);
    EXPECT_EQ(recorder.titles.last(), QStringLiteral("Paye"));
    EXPECT_EQ(form->Saisie[0]->Text(), other);
    EXPECT_EQ(form->Saisie[1]->Text(), QString());
    EXPECT_FALSE(form->dossier().isOpen());
    EXPECT_EQ(QApplication::focusWidget(), form->Saisie[0]) << "the folder keeps the focus";
}

TEST_F(PayrollWindowTest, ADossierHeldByThePayrollProgramIsNotOpened)
{
    saveSettings(payroll, QStringLiteral("SOC01"), QStringLiteral("01"));
    // The other program must hold the dossier before the window opens, since the window tries the
    // saved dossier while opening. It lives until the end of the test.
    payrolltree::PayrollProgram program(soc01, QStringLiteral("PayrollWindowProgramHelperTest.Hold"));
    MessageRecorder recorder;
    open();
    ASSERT_EQ(recorder.texts.size(), 1);
    EXPECT_EQ(recorder.shown.first().icon, 1);
    EXPECT_EQ(recorder.texts.first(), QStringLiteral("L'accès à ce dossier de paye\nn'est pas autorisé pour l'instant."));
    // Two separate states: the dossier was reached, yet it is not open.
    EXPECT_TRUE(form->dossier().reached());
    EXPECT_FALSE(form->dossier().isOpen());
    EXPECT_EQ(form->Saisie[1]->Text(), QStringLiteral("SOC01")) << "the dossier stays chosen";
}

TEST_F(PayrollWindowTest, ListsTheDossiersOfTheFolder)
{
    saveSettings(payroll, QString(), QString());
    open();
    QStringList lines;
    modal::ScopedResponder<lists::ChoiceListRequest> list([&](const lists::ChoiceListRequest& r) {
        lines = r.lines;
        // The answer counts from 1, so 2 picks the second line, SOC02.
        return 2;
    });
    form->Saisie[1]->setFocus();
    QTest::keyClick(form->Saisie[1], Qt::Key_F4);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("SOC01")));
    EXPECT_EQ(form->Saisie[1]->Text(), QStringLiteral("SOC02"));
}

TEST_F(PayrollWindowTest, TextsFitAtEveryScale)
{
    saveSettings(payroll, QStringLiteral("SOC01"), QStringLiteral("01"));
    // The window is created directly, not through ActiveForm(), so form stays null and TearDown
    // has nothing to delete.
    const QStringList found = formtexts::renderAndCheck(QStringLiteral("frmPrmPaye"), [] {
        return static_cast<QWidget*>(new frmPrmPaye);
    });
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PayrollWindowTest, ARemovedPayrollRubricBlocksTheValidation)
{
    saveSettings(payroll, QStringLiteral("SOC01"), QStringLiteral("01"));
    companyDatabase()->Execute(QStringLiteral("INSERT INTO CorresPaye (CodeVel, CodePaye) VALUES ('[HN]', 'PRIME')"));
    MessageRecorder recorder;
    {
        // The rubric disappears after the correspondence was stored, so the window meets a code
        // that was once valid. The database is closed again before the window opens the same file.
        auto payrollDb = dao::OpenDatabase(soc01);
        payrollDb->Execute(QStringLiteral("DELETE FROM RubJournal WHERE Code = 'PRIME'"));
        payrollDb->Close();
    }
    open();
    QTest::mouseClick(form->Bouton[1], Qt::LeftButton);
    ASSERT_EQ(recorder.titles, QStringList{QStringLiteral("Correspondance incorrecte")});
    EXPECT_EQ(recorder.texts.first(), QStringLiteral("La rubrique 'PRIME' est incorrecte.\nVeuillez la modifier."));
    EXPECT_FALSE(form.isNull()) << "the window stays open";

    EXPECT_EQ(form->grille().CurLig(), 1) << "the grid stands on the refused line";
    EXPECT_EQ(form->grille().DonneeL(1, QStringLiteral("CodePaye")).toString(), QStringLiteral("PRIME"));

    // Emptying the cell is enough to pass the check. The second click then closes the window, and
    // the row for [HN] remains with an empty code instead of being deleted.
    form->grille().setDonneeL(1, QStringLiteral("CodePaye"), QString());
    QTest::mouseClick(form->Bouton[1], Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    auto rs = companyDatabase()->OpenRecordset(
        QStringLiteral("SELECT CodePaye FROM CorresPaye WHERE CodeVel = '[HN]'"), dao::dbOpenSnapshot);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields(0).Value().toString(), QString()) << "an empty correspondence is kept as \"\"";
}

TEST_F(PayrollWindowTest, AnEnteredCorrespondenceIsCheckedAgainstTheDossier)
{
    saveSettings(payroll, QStringLiteral("SOC02"), QStringLiteral("02"));
    MessageRecorder recorder;
    open();
    ASSERT_TRUE(form->dossier().withExtensions());
    grid::Scroll& g = form->grille();
    // The current cell is set directly, without focus or keys, because this test calls the two
    // cell handlers itself.
    g.setCurLig(1);
    g.setCurcol(QStringLiteral("CodePaye"));
    // What the grid does around an entry in the cell.
    const auto enter = [&](const QString& code) {
        // Entry has to be signalled while the cell still holds its old value, since that is what a
        // refusal puts back.
        form->CelluleGotFocus(QString());
        g.setDonnee(QStringLiteral("CodePaye"), code);
        return form->CelluleLostFocus(QString());
    };
    // The spaces around the code are dropped and, with this older catalogue, the code is
    // completed: " ABC " becomes "ABC.BASE".
    EXPECT_TRUE(enter(QStringLiteral(" ABC ")));
    EXPECT_EQ(g.Donnee(QStringLiteral("CodePaye")).toString(), QStringLiteral("ABC.BASE"));
    // XYZ is not in the dossier: the handler returns false, a message is shown, and the cell goes
    // back from XYZ to ABC.BASE.
    EXPECT_FALSE(enter(QStringLiteral("XYZ")));
    EXPECT_EQ(recorder.titles, QStringList{QStringLiteral("Rubrique inconnue")});
    EXPECT_EQ(g.Donnee(QStringLiteral("CodePaye")).toString(), QStringLiteral("ABC.BASE")) << "the kept value";
    // Blanks alone count as no correspondence; they are accepted and stored as an empty string.
    EXPECT_TRUE(enter(QStringLiteral("  ")));
    EXPECT_EQ(g.Donnee(QStringLiteral("CodePaye")).toString(), QString());
}

// F4 in a correspondence cell lists the rubrics of the dossier this window
// holds open; the code chosen goes into the cell, is checked on leaving it
// and saved; the list is kept hidden and comes back on the next F4.
TEST_F(PayrollWindowTest, F4ListsTheRubricsOfTheOpenDossierAndPutsTheChoiceInTheCell)
{
    // Two rubrics are made, so the total of 2 shows that this dossier is the one listed, and PRIME
    // has to be looked for.
    payrolltree::makeDossier(payroll, QStringLiteral("03"), {{"PANIER", "Panier", {}}, {"PRIME", "Prime", {}}});
    saveSettings(payroll, QStringLiteral("SOC03"), QStringLiteral("03"));
    MessageRecorder recorder;
    open();
    ASSERT_TRUE(form->dossier().isOpen());
    enterCell(2);
    QTest::keyClick(form->Saisie1, Qt::Key_F4);
    QPointer<lists::frmZUVListe> list = shownList();
    ASSERT_TRUE(list) << recorder.texts.join('|').toStdString();
    EXPECT_TRUE(recorder.texts.isEmpty()) << "the held dossier is read, not opened again: "
                                          << recorder.texts.join('|').toStdString();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Rubriques de paye"));
    EXPECT_EQ(list->GetType(), QStringLiteral("PAYE"));
    EXPECT_EQ(list->NbrTotal(), 2);
    // The end is tested before the identifier is read, so a list without PRIME stops the loop
    // instead of running past its last line.
    for (list->MoveFirst(); !list->EOF_() && list->GetID().toString() != QLatin1String("PRIME");)
        list->MoveNext();
    QApplication::setActiveWindow(list);
    list->page()->setFocus();
    QTest::keyClick(list->page(), Qt::Key_Return);
    // Any pending deletion is carried out now, so a list that is still there has really been kept
    // and is not just waiting to go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(list.isNull()) << "the list is kept for the next F4";
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(form->Saisie1->Text(), QStringLiteral("PRIME"));

    // Leaving the cell checks the code and keeps it.
    QApplication::setActiveWindow(form);
    // Down leaves the cell by moving on, which triggers the check; the value is therefore read by
    // its line number and not from the current cell.
    QTest::keyClick(form->Saisie1, Qt::Key_Down);
    EXPECT_EQ(form->grille().DonneeL(2, QStringLiteral("CodePaye")).toString(), QStringLiteral("PRIME"));
    EXPECT_TRUE(recorder.texts.isEmpty()) << recorder.texts.join('|').toStdString();

    // The second F4 shows the same window again; Esc leaves it hidden.
    QTest::keyClick(form->Saisie1, Qt::Key_F4);
    // The pointers are compared, since a new window with the same content would not prove that the
    // list was reused.
    EXPECT_EQ(shownList(), list.data());
    QApplication::setActiveWindow(list);
    list->page()->setFocus();
    QTest::keyClick(list->page(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(list.isNull());
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(form->grille().DonneeL(2, QStringLiteral("CodePaye")).toString(), QStringLiteral("PRIME"));

    QApplication::setActiveWindow(form);
    QTest::mouseClick(form->Bouton[1], Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull()) << recorder.texts.join('|').toStdString();
    // Both endings are accepted: the list may be deleted with the window or only unloaded.
    EXPECT_TRUE(list.isNull() || list->isUnloaded()) << "the kept list goes with the window";
    EXPECT_EQ(storedCorrespondence(QStringLiteral("[HA]")), QStringLiteral("PRIME"));
}

// With the older catalogue F4 lists its rubrics ("PAYEEURO") and Shift-F4
// the payroll variables; with the current one Shift-F4 is F4.
TEST_F(PayrollWindowTest, ShiftF4ListsThePayrollVariablesWithTheOlderCatalogue)
{
    saveSettings(payroll, QStringLiteral("SOC02"), QStringLiteral("02"));
    MessageRecorder recorder;
    QStringList titles;
    QStringList lines;
    modal::ScopedResponder<lists::ChoiceListRequest> choice([&](const lists::ChoiceListRequest& r) {
        titles << r.title;
        lines = r.lines;
        // Counted from 1, this is the third line, hence index 2 in the checks below.
        return 3;
    });
    open();
    ASSERT_TRUE(form->dossier().withExtensions());
    enterCell(1);
    QTest::keyClick(form->Saisie1, Qt::Key_F4, Qt::ShiftModifier);
    ASSERT_EQ(titles, QStringList{QStringLiteral("Liste des variables de paye")});
    ASSERT_EQ(lines.size(), 58);
    // Each line offered holds a code and a label separated by a tab. Only the code goes into the
    // cell.
    EXPECT_EQ(lines[2].section('\t', 0, 0), VariablesPaye().at(2).code);
    EXPECT_EQ(lines[2].section('\t', 1), VariablesPaye().at(2).label);
    EXPECT_EQ(form->Saisie1->Text(), VariablesPaye().at(2).code);
    // Shift-F4 answered through the choice list alone, so no rubric window may have opened beside
    // it.
    EXPECT_EQ(shownList(), nullptr);

    QTest::keyClick(form->Saisie1, Qt::Key_F4);
    lists::frmZUVListe* list = shownList();
    ASSERT_TRUE(list) << recorder.texts.join('|').toStdString();
    EXPECT_EQ(list->GetType(), QStringLiteral("PAYEEURO"));
    // SOC02 was made with the single rubric ABC.
    EXPECT_EQ(list->NbrTotal(), 1);
    // The first window goes before the settings change, so the next open() starts from SOC01. The
    // list found above must not be used after this point; it is looked up again.
    delete form.data();

    saveSettings(payroll, QStringLiteral("SOC01"), QStringLiteral("01"));
    open();
    enterCell(1);
    QTest::keyClick(form->Saisie1, Qt::Key_F4, Qt::ShiftModifier);
    // The responder is still in place and would have added a second title, so a count of 1 proves
    // that the variables were not offered again.
    EXPECT_EQ(titles.size(), 1) << "no variables with the current catalogue";
    list = shownList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetType(), QStringLiteral("PAYE"));
}

// Up from the first line goes back to the dossier field; from the second it
// stays in the grid.
TEST_F(PayrollWindowTest, UpFromTheFirstLineGoesToTheDossierField)
{
    saveSettings(payroll, QStringLiteral("SOC01"), QStringLiteral("01"));
    open();
    enterCell(2);
    QTest::keyClick(form->Saisie1, Qt::Key_Up);
    EXPECT_EQ(form->grille().CurLig(), 1);
    EXPECT_EQ(QApplication::focusWidget(), form->Saisie1);
    QTest::keyClick(form->Saisie1, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), form->Saisie[1]);
}

namespace {

// A payroll folder deeper than the 50 characters the folder field once
// kept, chosen with "&Parcourir": taken and saved whole.
TEST_F(PayrollWindowTest, ADeepFolderChosenByBrowsingIsKeptAndSavedWhole)
{
    const QString deep = dir.path() + QStringLiteral("/Logiciels installés pour l'entreprise Martin/Ressources humaines/Paye");
    // Guards the test itself: with a shorter path, a field cut at 50 characters could go
    // unnoticed.
    ASSERT_GT(deep.size(), 80);
    payrolltree::makeFolder(deep);
    payrolltree::makeDossier(deep, QStringLiteral("01"), {{"PRIME", "Prime", {}}});
    MessageRecorder recorder;
    open();
    {
        modal::ScopedResponder<OpenFileRequest> chooser(
            [&](const OpenFileRequest&) { return deep + QStringLiteral("/SOC01/PAYE01.mdb"); });
        form->Saisie[0]->setFocus();
        QTest::keyClick(form->Saisie[0], Qt::Key_F4);
    }
    EXPECT_EQ(form->Saisie[0]->Text().toStdString(), deep.toStdString());
    EXPECT_EQ(form->Saisie[1]->Text(), QStringLiteral("SOC01"));
    // Tab leaves the folder field as a user would, so the checks made on leaving it also have to
    // accept the long path.
    QTest::keyClick(form->Saisie[0], Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->dossier().isOpen());
    QTest::mouseClick(form->Bouton[1], Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(settingsRow(), (QStringList{deep, QStringLiteral("SOC01"), QStringLiteral("01")}));
    EXPECT_TRUE(recorder.texts.isEmpty()) << recorder.texts.join(QLatin1Char('|')).toStdString();
}

// A folder the company cannot hold is refused, never cut: typed or browsed,
// the field keeps what it had and nothing is saved.
TEST_F(PayrollWindowTest, AFolderLongerThanTheCompanyHoldsIsRefusedNeverCut)
{
    const QString deep = dir.path() + QStringLiteral("/Logiciels installés pour l'entreprise Martin/Ressources humaines/Paye");
    payrolltree::makeFolder(deep);
    payrolltree::makeDossier(deep, QStringLiteral("01"), {{"PRIME", "Prime", {}}});
    QString tooDeep = dir.path();
    // Each pass adds 24 characters, so the path ends between 256 and 279 long, just over the
    // limit. The folder is never created, yet the message expected is about the length, so the
    // length must be judged before the existence.
    while (tooDeep.size() <= 255)
        tooDeep += QStringLiteral("/Sous-dossier de la paye");
    saveSettings(payroll, QStringLiteral("SOC01"), QStringLiteral("01"));
    {
        MessageRecorder recorder;
        open();
        type(0, tooDeep);
        ASSERT_EQ(recorder.texts.size(), 1);
        EXPECT_EQ(recorder.texts[0].toStdString(), QStringLiteral("Le chemin de ce répertoire compte %1 caractères :\nle dossier n'en "
                                                     "enregistre pas plus de 255.\n\nChoisissez un répertoire de chemin "
                                                     "plus court.")
                                         .arg(tooDeep.size())
                                         .toStdString());
        EXPECT_EQ(recorder.titles[0], QStringLiteral("Paye"));
        EXPECT_EQ(form->Saisie[0]->Text().toStdString(), payroll.toStdString());
        EXPECT_EQ(QApplication::focusWidget(), form->Saisie[0]);
        // This button closes the window without validating, so the second half can open a fresh
        // one on another table.
        QTest::mouseClick(form->Bouton[0], Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(form.isNull());
    }
    // A company made when the folder field held fewer characters: the deep
    // folder is refused until a reorganisation widens the field.
    const int oldSize = int(payroll.size()) + 5;
    ASSERT_LT(oldSize, deep.size());
    // Dropping the table also removes its row, so the settings are saved again once the narrower
    // table is in place.
    companyDatabase()->TableDefs().Delete(QStringLiteral("DefStePaye"));
    dao::TableDef old = companyDatabase()->CreateTableDef(QStringLiteral("DefStePaye"));
    for (const auto& [name, size] : {std::pair{"NumSoc", 2}, std::pair{"Soc", 8}, std::pair{"Rep", oldSize}})
        old.Fields().Append(old.CreateField(QString::fromLatin1(name), dao::dbText, size));
    companyDatabase()->TableDefs().Append(old);
    saveSettings(payroll, QStringLiteral("SOC01"), QStringLiteral("01"));
    MessageRecorder recorder;
    open();
    {
        modal::ScopedResponder<OpenFileRequest> chooser(
            [&](const OpenFileRequest&) { return deep + QStringLiteral("/SOC01/PAYE01.mdb"); });
        form->Saisie[0]->setFocus();
        QTest::keyClick(form->Saisie[0], Qt::Key_F4);
    }
    ASSERT_EQ(recorder.texts.size(), 1);
    // The limit announced is now the size of the company's own field and not 255, and the advice
    // changes with it: a reorganisation can make room for this path, so no shorter folder is asked
    // for.
    EXPECT_EQ(recorder.texts[0].toStdString(),
              QStringLiteral("Le chemin de ce répertoire compte %1 caractères :\nle dossier n'en enregistre pas plus de "
                             "%2.\n\nUne réorganisation des fichiers en vérification avancée\n(Utilitaires > "
                             "Réorganisation Fichiers) permet de l'enregistrer.")
                  .arg(deep.size())
                  .arg(oldSize)
                  .toStdString());
    EXPECT_EQ(form->Saisie[0]->Text().toStdString(), payroll.toStdString());
    EXPECT_EQ(form->Saisie[1]->Text(), QStringLiteral("SOC01"));
    // Validating after the refusal must write back the former folder, neither the deep path nor a
    // shortened one.
    QTest::mouseClick(form->Bouton[1], Qt::LeftButton);
    EXPECT_EQ(settingsRow(), (QStringList{payroll, QStringLiteral("SOC01"), QStringLiteral("01")}));
}

} // namespace
