/*
 * Drives the rights window with keys and clicks, then compares the fields, the user table and the
 * task file with what should result. The first fixture opens the window directly on a company
 * database and offers helpers that type, toggle options and read the stored names. The second adds
 * two workstations that share one task file, to check when the window may open at all. Rights are
 * shown as selected options but stored as the codes left out, so a selection of 104 out of 106 is
 * saved as two codes.
 */
#include "core/taskfile/Postes.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "lists/choice/frmListe.h"
#include "security/rights/Rights.h"
#include "security/rights/RightsCodec.h"
#include "security/rights/Works.h"
#include "security/userforms/frmDroits.h"
#include "security/users/RightsEditor.h"
#include "security/users/UserTable.h"
#include "platform/ctl/StdSais.h"
#include "support/MessageRecorder.h"
#include "support/SchemaCompany.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QTest>

using namespace security;

namespace {

// The base SetUp must come first because it provides the database that the reference rows and the
// users are written to.
class RightsFormTest : public SchemaCompanyTest {
protected:
    RightsFormTest() : SchemaCompanyTest({QStringLiteral("SysUtil"), QStringLiteral("SysDroits")}) {}
    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        // The table of options needs its reference rows before the window loads, since the tests
        // count on its 106 options.
        schema::addReferenceRows(*base, *schema::companyDatabase().table(QStringLiteral("SysDroits")));
        LibereDroits();
    }
    void TearDown() override
    {
        // A window that deleted itself has already turned the pointer null. One that is still
        // there goes before the database does.
        if (form)
            delete form.data();
        LibereDroits();
        SchemaCompanyTest::TearDown();
    }
    frmDroits& open()
    {
        form = new frmDroits;
        EXPECT_TRUE(form->Charge());
        // The qualified call bypasses any show() the window class may define and does not block,
        // so the test goes on with the window open. Activating it afterwards is needed for the
        // focus checks.
        form->QDialog::show();
        QApplication::setActiveWindow(form);
        QCoreApplication::processEvents();
        return *form;
    }
    void addUser(const QString& name, const QString& password, const QString& rights = QString())
    {
        writeUser(*base, {name, password, rights});
    }
    QStringList names()
    {
        QStringList l;
        for (const UserRow& r : readUsers(*base))
            l << r.name;
        return l;
    }
    void type(QWidget* field, const QString& text)
    {
        field->setFocus();
        QTest::keyClicks(field, text);
        QCoreApplication::processEvents();
    }
    void key(QWidget* target, Qt::Key k)
    {
        QTest::keyClick(target, k);
        QCoreApplication::processEvents();
    }
    // Clicks the option of that label, which toggles it.
    void toggle(const QString& label)
    {
        // Labels must match exactly and once, as a click on the wrong option would spoil the
        // counts. The assertion leaves this helper, not the test that called it.
        const QList<QListWidgetItem*> items = form->LstDroits->findItems(label, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << label.toStdString();
        QListWidget* list = form->LstDroits;
        // The click is sent to a position in the visible area. An option further down the list has
        // to be scrolled into view first, or the click would miss it.
        list->scrollToItem(items[0]);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items[0]).center());
    }
    int selectedCount() const
    {
        return int(form->LstDroits->selectedItems().size());
    }
    void fillUser(const QString& name, const QString& password)
    {
        // The order matters: "O" enables the name and the options, and leaving the name with Tab
        // loads the password and options of a user already known. The password is therefore typed
        // last, after that loading.
        type(form->TxtSelectif, QStringLiteral("O"));
        type(form->TxtNom, name);
        key(form->TxtNom, Qt::Key_Tab);
        type(form->TxtMotPasse, password);
    }

    QPointer<frmDroits> form;
};

TEST_F(RightsFormTest, FirstUserNeedsRightsManagementAndIsStoredWithTheOptionsLeftOut)
{
    addUser(kCompanyPasswordName, QStringLiteral("SOC"));
    open();
    // With a company password and no users, the window starts on "N": the password is shown, every
    // option is selected, and the name and the options are out of reach.
    EXPECT_EQ(form->TxtSelectif->Text(), "N");
    EXPECT_EQ(form->TxtMotPasse->Text(), "SOC");
    EXPECT_EQ(form->LstDroits->count(), 106);
    EXPECT_EQ(selectedCount(), 106);
    EXPECT_FALSE(form->TxtNom->isEnabled());
    EXPECT_FALSE(form->LstDroits->isEnabled());

    form->TxtMotPasse->clear();
    fillUser(QStringLiteral("chef"), QStringLiteral("c1"));
    EXPECT_EQ(form->TxtNom->text(), "CHEF");
    EXPECT_TRUE(form->LstDroits->isEnabled());
    // Two options are left out, so 106 becomes 104. One of them is the management of rights
    // itself, which the first user is not allowed to lack.
    toggle(QStringLiteral("Droits d'accès"));
    toggle(QStringLiteral("Devis : Saisie"));
    EXPECT_EQ(selectedCount(), 104);

    MessageRecorder m;
    key(form, Qt::Key_F2);
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_TRUE(m.texts[0].startsWith("Vous devez definir au moins un utilisateur"));
    EXPECT_EQ(names(), QStringList{kCompanyPasswordName}) << "the company password stays";

    // Selects rights management again and leaves out a second ordinary option in its place. The
    // two options now missing are the codes 49 and 56 found in the table, where the list is stored
    // encoded and must be decoded before it is compared.
    toggle(QStringLiteral("Droits d'accès"));
    toggle(QStringLiteral("Facture : Saisie"));
    key(form, Qt::Key_F2);
    EXPECT_EQ(m.texts.size(), 1);
    EXPECT_EQ(names(), QStringList{"CHEF"});
    EXPECT_EQ(DecodeDroits(value(QStringLiteral("SELECT Droits FROM SysUtil")).toString()), "/49//56/");
    EXPECT_EQ(form->TxtSelectif->Text(), "O") << "reset for the next user";
    EXPECT_TRUE(form->TxtNom->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), form->TxtNom);

    // Leaving the name on a known user loads the options he has.
    type(form->TxtNom, QStringLiteral("CHEF"));
    key(form->TxtNom, Qt::Key_Tab);
    EXPECT_EQ(form->TxtMotPasse->Text(), "C1");
    EXPECT_EQ(selectedCount(), 104);
    EXPECT_FALSE(form->LstDroits->findItems(QStringLiteral("Devis : Saisie"), Qt::MatchExactly)[0]->isSelected());
}

TEST_F(RightsFormTest, OnePasswordForAllReplacesTheUsersOnceConfirmed)
{
    addUser(QStringLiteral("CHEF"), QStringLiteral("C1"));
    addUser(QStringLiteral("AIDE"), QStringLiteral("A1"), QStringLiteral("/6/"));
    // The current user is one of those about to be removed and is denied right 6. After the switch
    // his name must be gone and the right granted, without a new login.
    rightsState().userName = QStringLiteral("AIDE");
    LitDroitsUtilisateur(QStringLiteral("/6/"));
    open();
    EXPECT_EQ(form->TxtSelectif->Text(), "O");
    type(form->TxtSelectif, QStringLiteral("N"));
    EXPECT_FALSE(form->TxtNom->isEnabled());
    EXPECT_FALSE(form->LstDroits->isEnabled());
    type(form->TxtMotPasse, QStringLiteral("soc"));
    MessageRecorder m;
    key(form, Qt::Key_F2);
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_TRUE(m.texts[0].endsWith("Confirmez-vous ce choix ?"));
    EXPECT_EQ(names(), QStringList{kCompanyPasswordName});
    EXPECT_EQ(findUser(*base, kCompanyPasswordName)->password, "SOC");
    // Closing may delete the window or merely hide it, and both are accepted here.
    EXPECT_TRUE(form.isNull() || !form->isVisible()) << "the window closes";
    EXPECT_TRUE(DroitAccorde(6));
    EXPECT_TRUE(rightsState().userName.isEmpty());
}

TEST_F(RightsFormTest, TheOnlyManagerCannotBeDeleted)
{
    // CHEF is denied nothing and AIDE is denied 6, the management of rights, so CHEF is the one
    // who must remain.
    addUser(QStringLiteral("CHEF"), QStringLiteral("C1"));
    addUser(QStringLiteral("AIDE"), QStringLiteral("A1"), QStringLiteral("/6/"));
    open();
    type(form->TxtNom, QStringLiteral("CHEF"));
    key(form->TxtNom, Qt::Key_Tab);
    MessageRecorder m;
    key(form, Qt::Key_F10);
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_TRUE(m.texts[0].startsWith("Impossible de supprimer le dernier utilisateur"));
    EXPECT_EQ(names().size(), 2);

    // The name is set without leaving the field, so nothing is loaded for AIDE: deletion goes by
    // the name in the field. The second message is the request for confirmation, which the
    // recorder accepts.
    form->TxtNom->SetText(QStringLiteral("AIDE"));
    key(form, Qt::Key_F10);
    EXPECT_EQ(m.texts.size(), 2) << "confirmed";
    EXPECT_EQ(names(), QStringList{"CHEF"});
    EXPECT_TRUE(form->TxtNom->text().isEmpty());
}

TEST_F(RightsFormTest, ListKeysSetEveryOptionAtOnce)
{
    open();
    fillUser(QStringLiteral("CHEF"), QStringLiteral("C1"));
    QListWidget* list = form->LstDroits;
    list->setFocus();
    // NoUpdate moves the current row without touching the selection. Row 3 stays selected, so F7
    // takes its opposite and clears all the options; a second F7 finds it cleared and selects all
    // 106.
    list->setCurrentRow(3, QItemSelectionModel::NoUpdate);
    ASSERT_TRUE(list->item(3)->isSelected());
    key(list, Qt::Key_F7);
    EXPECT_EQ(selectedCount(), 0) << "the opposite of the current option";
    key(list, Qt::Key_F7);
    EXPECT_EQ(selectedCount(), 106);

    toggle(list->item(5)->text());
    // A double click also delivers single clicks, which toggle the option on their way. The test
    // does not fix the final direction but requires all options to share the state of the one
    // clicked.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(5)).center());
    QCoreApplication::processEvents();
    const int afterDouble = selectedCount();
    EXPECT_TRUE(afterDouble == 0 || afterDouble == 106) << afterDouble;
    EXPECT_EQ(afterDouble == 106, list->item(5)->isSelected());

    list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    // Up on the first row has nowhere to go in the list, so it moves the focus back to the
    // password.
    key(list, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), form->TxtMotPasse);
}

TEST_F(RightsFormTest, CopyTakesTheOptionsOfAnotherUser)
{
    addUser(QStringLiteral("CHEF"), QStringLiteral("C1"), QStringLiteral("/49//56/"));
    open();
    fillUser(QStringLiteral("NOUVEAU"), QStringLiteral("N1"));
    MessageRecorder m;
    // Picks the first line of the list, which is CHEF, the one stored user. His two denied codes
    // leave 106 - 2 = 104 options selected.
    modal::ScopedResponder<lists::ChoiceListRequest> choose([](const lists::ChoiceListRequest&) { return 1; });
    key(form, Qt::Key_F5);
    EXPECT_EQ(selectedCount(), 104);
    EXPECT_EQ(form->TxtNom->Text(), "NOUVEAU") << "only the options are copied";
    EXPECT_TRUE(m.texts.isEmpty());
}

} // namespace

namespace {

// Workstations A ("Atelier") and B ("Bureau") on one task file, with the
// company open on both.
class RightsFormOpeningTest : public RightsFormTest {
protected:
    void SetUp() override
    {
        RightsFormTest::SetUp();
        for (auto [c, name] : {std::pair{&a, "Atelier"}, std::pair{&b, "Bureau"}}) {
            c->directory = dir.path() + QLatin1Char('/');
            // The task file functions act on the context in force, so each station registers and
            // opens the company inside its own scope. Otherwise both would be entered as the same
            // station.
            ScopedTaskContext use(*c);
            ASSERT_TRUE(InscritUtilisateur(26));
            taskfile::writeUserLog(c->own.letter, QString::fromUtf8(name));
            DefinitDossierTaches(QStringLiteral("SOC01"));
            ASSERT_TRUE(AjouteTravail(-1));
        }
    }
    void TearDown() override
    {
        // Each station closes the file through its own context, in the reverse order of opening,
        // before the base class takes the rest down.
        for (TaskFileContext* c : {&b, &a}) {
            ScopedTaskContext use(*c);
            FermeFichierTaches();
        }
        RightsFormTest::TearDown();
    }
    // Returns the raw bytes, so the tests see what other stations would read. A file that cannot
    // be opened gives an empty array, in which no work is found.
    QByteArray taskFile() const
    {
        QFile f(dir.filePath(QStringLiteral("TacheRes.Dat")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TaskFileContext a;
    TaskFileContext b;
};

TEST_F(RightsFormOpeningTest, OpensBesideOpenCompaniesButNotBesideAWork)
{
    // From here on the test acts as the station Bureau.
    ScopedTaskContext as(b);
    MessageRecorder m;
    form = frmDroits::Ouvre(nullptr);
    ASSERT_FALSE(form.isNull()) << qPrintable(m.texts.join('|'));
    // An entry starts with the company padded to eight characters, then the number of the work:
    // "SOC01" with three spaces, then 6 for the rights window.
    EXPECT_TRUE(taskFile().contains("SOC01   6 "));
    form->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(taskFile().contains("SOC01   6 ")) << "its work ends with the window";

    {
        ScopedTaskContext other(a);
        // Atelier starts a work in the same company. The entries made with -1 in SetUp did not
        // stop the window from opening, but this one does, and the message names the station that
        // holds it.
        ASSERT_TRUE(AjouteTravail(39));
    }
    EXPECT_EQ(frmDroits::Ouvre(nullptr), nullptr);
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_TRUE(m.texts[0].endsWith("sur le poste 'Atelier'.")) << qPrintable(m.texts[0]);
    // The refused opening must leave no entry of its own behind, or the window would go on
    // blocking others without being open.
    EXPECT_FALSE(taskFile().contains("SOC01   6 "));
}

} // namespace
