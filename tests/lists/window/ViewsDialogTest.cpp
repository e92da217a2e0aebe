/*
 * Checks how the saved views of a list are shown, created, copied, changed, deleted and chosen,
 * both in the views dialog and in the SysVues table behind it. A test usually adds its views
 * first, opens the dialog from a real list window, selects a line and presses a button. The query
 * editor is replaced by a responder with prepared answers, and message boxes by a recorder. In the
 * dialog "> " marks the initial view and three spaces the others; the standard view is stored
 * under a name made of one space and shown as "Standard".
 */
#include "QtPrinters.h"
#include "WindowTestDoubles.h"
#include "core/messages/ModalSeam.h"
#include "core/tables/LockedWrite.h"
#include "lists/ListFixture.h"
#include "lists/engine/ListEngine.h"
#include "lists/views/ViewCatalogue.h"
#include "lists/window/ListOwner.h"
#include "lists/window/ListPage.h"
#include "lists/window/QueryEditorEntry.h"
#include "lists/window/frmCouleurs.h"
#include "lists/window/frmListeChamps.h"
#include "lists/window/frmListeVues.h"
#include "lists/window/frmZUVListe.h"
#include "platform/dao/Recordset.h"
#include "support/FakeWait.h"
#include "support/FormTexts.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace lists;
using windowtests::QuietOwner;

namespace {

// Both the list's default query and that of the views added by the tests. It has no apostrophe, so
// it can be placed between quotes in an SQL statement.
const QString kSql = QStringLiteral("SELECT Client.Code, Client.Nom FROM Client ORDER BY Client.Code");

class ViewsDialogTest : public ListFixture {
protected:
    void SetUp() override
    {
        addClients(4);
        setCompanyDatabase(db);
    }
    // The dialog goes first, then the list it was opened from, then the database. The retry pause
    // is put back here because the lock test raises it.
    void TearDown() override
    {
        delete dialog.data();
        delete window.data();
        setCompanyDatabase(nullptr);
        tables::setRetryPause(2);
        ListFixture::TearDown();
    }
    // Deletes the window of an earlier call first, so a test can open the list again and see which
    // view it starts with.
    frmZUVListe* open()
    {
        delete window.data();
        DefListe def;
        def.typeListe = QStringLiteral("CLIENT");
        def.table = QStringLiteral("Client");
        def.sqlDefaut = kSql;
        def.boutons = QStringLiteral("0,&Fermer,Ech,27,2;;1,&Valider,Ent,13,1");
        // The owner is a member of the fixture, and TearDown deletes the window before it is
        // destroyed.
        def.feuille = &owner;
        window = new frmZUVListe;
        window->Init(def, QStringLiteral("frmTest"));
        window->resize(700, 400);
        window->show();
        // An EXPECT and not an ASSERT, since an ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return window;
    }
    // Keeps a list that is already open, so a test can choose the view on show before it asks for
    // the dialog.
    frmListeVues* openDialog()
    {
        if (!window)
            open();
        QTest::mouseClick(window->findChild<QToolButton*>(QStringLiteral("btnVues")), Qt::LeftButton);
        dialog = shownDialog();
        EXPECT_NE(dialog.data(), nullptr);
        return dialog;
    }
    // Looks among the application's windows and returns null when no views dialog is visible.
    // Tests also use it to prove that none is open.
    static frmListeVues* shownDialog()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<frmListeVues*>(top); d && d->isVisible())
                return d;
        return nullptr;
    }
    // Writes the view straight into the table, so a dialog already open does not show it until its
    // list is read again. The name and query go between quotes as they are and must not contain an
    // apostrophe.
    void addView(const QString& nom, const QString& sql = kSql)
    {
        db->Execute(QStringLiteral("INSERT INTO SysVues (TypeVue, [Table], Nom, Sql, Modifiable, [Défaut], Titres) "
                                   "VALUES ('CLIENT', 'Client', '%1', '%2', True, False, 'Le code\tLe nom\t')")
                        .arg(nom, sql));
    }
    QStringList lines() const
    {
        QStringList out;
        for (int i = 0; i < dialog->list()->count(); ++i)
            out << dialog->list()->item(i)->text();
        return out;
    }
    // Takes the whole line, with its mark or its three spaces. It needs exactly one match, so it
    // cannot choose between two views of the same name.
    void select(const QString& line)
    {
        const auto found = dialog->list()->findItems(line, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << line.toStdString();
        dialog->list()->setCurrentItem(found[0]);
    }
    QuietOwner owner;
    // The window and the dialog may be destroyed by closing; these pointers then turn null and can
    // still be deleted in TearDown.
    QPointer<frmZUVListe> window;
    QPointer<frmListeVues> dialog;
};

TEST_F(ViewsDialogTest, AListTypeWithOnlyItsStandardViewKeepsIt)
{
    open();
    frmListeVues* d = openDialog();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Client : liste des vues"));
    EXPECT_EQ(lines(), QStringList{QStringLiteral("> Standard")});
    EXPECT_TRUE(d->button(frmListeVues::Copy)->isEnabled());
    // The only view of a type can be copied, but neither modified nor deleted.
    EXPECT_FALSE(d->button(frmListeVues::Modify)->isEnabled());
    EXPECT_FALSE(d->button(frmListeVues::Delete)->isEnabled());
    // The Del key obeys the same rule as the disabled button.
    QTest::keyClick(d, Qt::Key_Delete);
    EXPECT_EQ(lines().size(), 1);
    // A second view enables them on the modifiable one.
    addView(QStringLiteral("Mes clients"));
    // Reads the views again, as the row was written without the dialog's knowledge.
    d->AlimenteListe();
    select(QStringLiteral("   Mes clients"));
    EXPECT_TRUE(d->button(frmListeVues::Modify)->isEnabled());
    EXPECT_TRUE(d->button(frmListeVues::Delete)->isEnabled());
}

TEST_F(ViewsDialogTest, CopiesAreNamedWithCopieOnlyWhenItFits)
{
    const int size = viewNameSize(db.get());
    ASSERT_EQ(size, 50);
    // 48 characters. The suffix " (Copie)" takes 8 more, which makes 56 and exceeds the limit of
    // 50, so the copy keeps the plain name and the line appears twice.
    const QString longName = QString(size - 2, QLatin1Char('L'));
    addView(longName);
    frmListeVues* d = openDialog();
    select(QStringLiteral("   ") + longName);
    d->press(frmListeVues::Copy);
    EXPECT_EQ(lines().count(QStringLiteral("   ") + longName), 2);
    // "Standard" with the suffix is 16 characters long and fits. The copy is named after the text
    // shown, not the single space stored.
    select(QStringLiteral("> Standard"));
    d->press(frmListeVues::Copy);
    EXPECT_TRUE(lines().contains(QStringLiteral("   Standard (Copie)")));
    // The copy keeps the layout of its original.
    auto rs = db->OpenRecordset(QStringLiteral("SELECT Titres, Sql FROM SysVues WHERE Nom = '%1' ORDER BY ID").arg(longName),
                                dao::dbOpenSnapshot);
    // Both rows have the same name and are ordered by ID, so the last one is the copy.
    rs->MoveLast();
    EXPECT_EQ(rs->Fields(0).Value().toString(), QStringLiteral("Le code\tLe nom\t"));
    EXPECT_EQ(rs->Fields(1).Value().toString(), kSql);
}

TEST_F(ViewsDialogTest, TickingTheInitialViewMakesItTheOneTheListOpensWith)
{
    addView(QStringLiteral("Mes clients"));
    frmListeVues* d = openDialog();
    select(QStringLiteral("   Mes clients"));
    EXPECT_FALSE(d->initialView()->isChecked());
    QTest::mouseClick(d->initialView(), Qt::LeftButton);
    // The mark moves from one view to the other, as a type has a single initial view.
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("   Standard"), QStringLiteral("> Mes clients")}));
    // Called with -1, readView returns the initial view of the type.
    EXPECT_EQ(readView(db.get(), QStringLiteral("CLIENT"), -1).nom, QStringLiteral("Mes clients"));
    // Unticking writes nothing: the view stays the initial one.
    QTest::mouseClick(d->initialView(), Qt::LeftButton);
    EXPECT_TRUE(d->initialView()->isChecked());
    EXPECT_EQ(readView(db.get(), QStringLiteral("CLIENT"), -1).nom, QStringLiteral("Mes clients"));
    d->close();
    window->close();
    // Lets the events posted by the two closings run before the list is opened again.
    QCoreApplication::processEvents();
    open();
    // The new window was not told which view to use; it found the one ticked before.
    EXPECT_EQ(window->engine().view().nom, QStringLiteral("Mes clients"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Client : Mes clients"));
    // The dialog selects the view shown.
    openDialog();
    EXPECT_EQ(dialog->list()->currentItem()->text(), QStringLiteral("> Mes clients"));
}

TEST_F(ViewsDialogTest, ANewViewIsTestedWrittenAndRefusedWhileItsQueryDoesNotTranslate)
{
    frmListeVues* d = openDialog();
    QList<QueryEditorRequest> asked;
    // In order: a query on a field that does not exist, a name reserved for the standard view, and
    // a valid view. The first two are refused, and each refusal opens the editor again, which
    // makes three requests for one press.
    QList<QueryEditorAnswer> answers = {
        {true, QStringLiteral("Soldes"), QStringLiteral("SELECT Client.Nope FROM Client"), false, {}},
        {true, QStringLiteral("Standard"), kSql, false, {}},
        {true, QStringLiteral("Soldes"), QStringLiteral("SELECT Client.Code, Client.Solde FROM Client"), false, {}},
    };
    modal::ScopedResponder<QueryEditorRequest> editor([&](const QueryEditorRequest& r) {
        asked << r;
        // Once the prepared answers are used up, a default answer stands for cancelling the
        // editor.
        return answers.isEmpty() ? QueryEditorAnswer{} : answers.takeFirst();
    });
    MessageRecorder messages;
    d->press(frmListeVues::New);
    ASSERT_EQ(asked.size(), 3);
    EXPECT_TRUE(asked[0].nomSql.isEmpty());
    EXPECT_EQ(asked[0].table, QStringLiteral("Client"));
    // The editor receives the table's key field along with its name.
    EXPECT_EQ(asked[0].champsId, QStringList{QStringLiteral("Code")});
    // Refused: shown again as it was left.
    EXPECT_EQ(asked[1].nomSql, QStringLiteral("Soldes"));
    EXPECT_EQ(asked[1].sql, QStringLiteral("SELECT Client.Nope FROM Client"));
    // One message for each refusal and none for the view accepted.
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("Erreur dans la formulation de la requête.")));
    EXPECT_EQ(messages.titles[0], QStringLiteral("Formulation incorrecte"));
    // No second standard view, whatever the name's case.
    EXPECT_TRUE(messages.texts[1].contains(QStringLiteral("Standard")));
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("> Standard"), QStringLiteral("   Soldes")}));

    // Cancelled in the editor: nothing written.
    d->press(frmListeVues::New);
    EXPECT_EQ(lines().size(), 2);
}

TEST_F(ViewsDialogTest, OnlyTheStandardViewItselfKeepsTheStandardName)
{
    addView(QStringLiteral("Mes clients"));
    // Gives the standard view known titles, so that their order can be followed after the change.
    db->Execute(QStringLiteral("UPDATE SysVues SET Titres = 'Code\tNom\t' WHERE Nom = ' '"));
    frmListeVues* d = openDialog();
    const QString reordered = QStringLiteral("SELECT Client.Nom, Client.Code FROM Client");
    // The last list says where each new column comes from: column 1 was column 2, and column 2 was
    // column 1.
    QList<QueryEditorAnswer> answers = {{true, QStringLiteral("Standard"), reordered, false, {2, 1}}};
    QList<QueryEditorRequest> asked;
    modal::ScopedResponder<QueryEditorRequest> editor([&](const QueryEditorRequest& r) {
        asked << r;
        return answers.isEmpty() ? QueryEditorAnswer{} : answers.takeFirst();
    });
    MessageRecorder messages;
    select(QStringLiteral("> Standard"));
    d->press(frmListeVues::Modify);
    ASSERT_EQ(asked.size(), 1);
    // The editor is given the displayed name, never the stored space.
    EXPECT_EQ(asked[0].nomSql, QStringLiteral("Standard"));
    EXPECT_EQ(asked[0].sql, kSql);
    EXPECT_TRUE(messages.texts.isEmpty());
    const SavedView standard = readView(db.get(), QStringLiteral("CLIENT"), -1);
    // The name "Standard" coming back from the editor is turned into the single space again, so
    // the view remains the standard one.
    EXPECT_EQ(standard.nom, QStringLiteral(" "));
    EXPECT_EQ(standard.sql, reordered);
    // The titles have moved with their columns, from Code, Nom to Nom, Code.
    EXPECT_EQ(standard.titres, (QStringList{QStringLiteral("Nom"), QStringLiteral("Code")}));

    // Another view may not take the name, even in lower case. After the refusal the editor is
    // asked again and gets the cancelling answer, so there is just one message.
    answers = {{true, QStringLiteral("standard"), kSql, false, {1, 2}}};
    select(QStringLiteral("   Mes clients"));
    d->press(frmListeVues::Modify);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], QStringLiteral("Le nom \"Standard\" est réservé à la vue standard."));
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("> Standard"), QStringLiteral("   Mes clients")}));
}

TEST_F(ViewsDialogTest, ModifyingInSqlModeKeepsOrResetsTheColumnLists)
{
    SavedView v;
    v.titres = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    v.formats = {QStringLiteral("fa"), QStringLiteral("fb"), QStringLiteral("fc")};
    v.largeurs = {QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30")};
    SavedView moved = v;
    // Positions count from 1, and 0 stands for a new column. So 3, 0, 1 gives C, then a blank
    // title with the format "Défaut" and no width, then A; B, which is not mentioned, is dropped.
    adaptColumnLists(moved, false, true, {3, 0, 1});
    EXPECT_EQ(moved.titres, (QStringList{QStringLiteral("C"), QString(), QStringLiteral("A")}));
    EXPECT_EQ(moved.formats, (QStringList{QStringLiteral("fc"), QStringLiteral("Défaut"), QStringLiteral("fa")}));
    EXPECT_EQ(moved.largeurs, (QStringList{QStringLiteral("30"), QString(), QStringLiteral("10")}));
    SavedView same = v;
    // With the first flag set and the second clear, the lists stay as they are.
    adaptColumnLists(same, true, false, {1, 2, 3});
    EXPECT_EQ(same.titres, v.titres);
    SavedView typed = v;
    // With both flags set the positions are not followed, or the titles would be A and B. Titles
    // and widths are emptied instead.
    adaptColumnLists(typed, true, true, {1, 2});
    EXPECT_EQ(joinTabList(typed.titres), QStringLiteral("\t"));
    EXPECT_EQ(joinTabList(typed.largeurs), QStringLiteral("\t"));
}

TEST_F(ViewsDialogTest, ASaveMetByAnotherConnectionsLockFailsAndLeavesTheListAsItWas)
{
    addView(QStringLiteral("Mes clients"));
    frmListeVues* d = openDialog();
    select(QStringLiteral("   Mes clients"));
    const QStringList before = lines();
    sqlite3* other = nullptr;
    // A second connection to the same file plays the other workstation. BEGIN IMMEDIATE takes the
    // write lock at once, without any change being made, and holds it until the ROLLBACK below.
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    FakeWait clock;
    tables::setRetryPause(60);
    {
        MessageRecorder messages(2);   // "Interrompre" when the wait is long
        PendingView pending;
        pending.table = QStringLiteral("Client");
        pending.typeVue = QStringLiteral("CLIENT");
        EXPECT_FALSE(UpdateVue(db.get(), pending, QStringLiteral("Autre"), true, kSql));
        // No number is set on a view that was not written, so the caller can still tell it is new.
        EXPECT_FALSE(pending.id.has_value());
        EXPECT_TRUE(messages.texts.last().contains(QStringLiteral("un autre poste est en modification")));
    }
    {
        // A new recorder, so that the texts checked are those of the copy alone.
        MessageRecorder messages(2);
        d->press(frmListeVues::Copy);
        EXPECT_FALSE(messages.texts.isEmpty());
        EXPECT_EQ(lines(), before);
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // With the lock released the same button works on the same selection, so the failed attempt
    // left the dialog usable.
    d->press(frmListeVues::Copy);
    EXPECT_TRUE(lines().contains(QStringLiteral("   Mes clients (Copie)")));
}

TEST_F(ViewsDialogTest, CtrlAloneOpensTheDialogAndEnterShowsTheChosenView)
{
    // A view with one column where the standard one has two, so the column count shows which is
    // displayed.
    addView(QStringLiteral("Mes clients"), QStringLiteral("SELECT Client.Nom FROM Client ORDER BY Client.Nom"));
    open();
    // Ctrl with another key is not Ctrl alone.
    QTest::keyPress(window->page(), Qt::Key_Control, Qt::ControlModifier);
    QTest::keyClick(window->page(), Qt::Key_Down, Qt::ControlModifier);
    QTest::keyRelease(window->page(), Qt::Key_Control);
    EXPECT_EQ(shownDialog(), nullptr);
    QTest::keyPress(window->page(), Qt::Key_Control, Qt::ControlModifier);
    QTest::keyRelease(window->page(), Qt::Key_Control);
    dialog = shownDialog();
    ASSERT_NE(dialog.data(), nullptr);
    select(QStringLiteral("   Mes clients"));
    QTest::keyClick(dialog, Qt::Key_Return);
    // Lets the closing of the dialog finish before looking for it.
    QCoreApplication::processEvents();
    EXPECT_EQ(shownDialog(), nullptr);
    // The view is displayed although it was not made the initial one.
    EXPECT_EQ(window->engine().view().nom, QStringLiteral("Mes clients"));
    EXPECT_EQ(window->engine().columns().size(), 1);
}

TEST_F(ViewsDialogTest, DeletingAsksFirst)
{
    addView(QStringLiteral("Mes clients"));
    frmListeVues* d = openDialog();
    select(QStringLiteral("   Mes clients"));
    {
        // The recorder answers 2, which refuses, and the view must stay. The block ends this
        // recorder before the next one answers 1, which confirms.
        MessageRecorder messages(2);
        QTest::keyClick(d, Qt::Key_Delete);
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_EQ(messages.texts[0], QStringLiteral("Supprimer la vue \"Mes clients\" ?"));
        EXPECT_EQ(messages.titles[0], QStringLiteral("Suppression"));
    }
    EXPECT_EQ(lines().size(), 2);
    MessageRecorder yes(1);
    QTest::keyClick(d, Qt::Key_Delete);
    EXPECT_EQ(lines(), QStringList{QStringLiteral("> Standard")});
}

TEST_F(ViewsDialogTest, WithoutTheLayoutRightOnlyTheChoiceIsLeft)
{
    setLayoutsLocked(true);
    frmListeVues* d = openDialog();
    // Unlocked again at once so that other tests are not affected. The checks below still hold
    // because the dialog fixed its buttons while opening.
    setLayoutsLocked(false);
    // isHidden tells whether the button itself was hidden, whatever the state of its window.
    for (auto b : {frmListeVues::New, frmListeVues::Modify, frmListeVues::Delete, frmListeVues::Copy})
        EXPECT_TRUE(d->button(b)->isHidden());
    EXPECT_TRUE(d->initialView()->isHidden());
    // Choosing a view changes no layout, so this button remains.
    EXPECT_FALSE(d->button(frmListeVues::Activate)->isHidden());
}

TEST_F(ViewsDialogTest, EveryCaptionOfTheThreeDialogsFitsAtEveryScale)
{
    // Each form goes with a function that builds it. The views dialog needs its database and list
    // type to have lines to show; the others do without a database.
    const QList<std::pair<const char*, std::function<QWidget*()>>> forms = {
        {"frmListeVues", [this] {
             auto* d = new frmListeVues;
             // Closing must not delete the dialog while the check still holds a pointer to it.
             d->setAttribute(Qt::WA_DeleteOnClose, false);
             d->setWindowTitle(QStringLiteral("Client : liste des vues"));
             d->setDb(db);
             d->setTypeVue(QStringLiteral("CLIENT"));
             return static_cast<QWidget*>(d);
         }},
        {"frmCouleurs", [] { return static_cast<QWidget*>(new frmCouleurs); }},
        {"frmListeChamps", [] {
             auto* d = new frmListeChamps;
             d->setLines({{QStringLiteral("   Code du client"), QStringLiteral("Client.Code"), false}});
             return static_cast<QWidget*>(d);
         }},
    };
    for (const auto& form : forms) {
        const QStringList problems = formtexts::renderAndCheck(QString::fromLatin1(form.first), form.second);
        // The form's name comes first in the failure text, since the three share this loop.
        EXPECT_TRUE(problems.isEmpty()) << form.first << ": " << problems.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
