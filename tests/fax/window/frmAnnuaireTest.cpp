/*
 * Drives the fax directory form and the archive form through the fax manager window that opens
 * them. Each test clicks a manager button, finds the form with shown(), fills it in and presses
 * F2, then checks both the table and the manager's list, since a form must update the two
 * together. The forms and the test share one database, the one InitialiseFax opened. The mailing
 * display and the text checks instead build their forms directly. Message boxes and the file
 * dialog are answered by scoped objects that must exist before the key that opens them is pressed.
 */
#include "company/files/DataDirectory.h"
#include "core/messages/ModalSeam.h"
#include "core/messages/OpenFileRequest.h"
#include "core/settings/Parametres.h"
#include "core/taskfile/TaskContext.h"
#include "fax/FaxArchive.h"
#include "fax/FaxService.h"
#include "fax/window/frmAnnuaire.h"
#include "fax/window/frmArchFax.h"
#include "fax/window/frmFax.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "support/FormTexts.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The fax manager open on a fax database.
class frmAnnuaireTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(dir.filePath(QStringLiteral("data")));
        company::useDataDirectory(data());
        setSharedSettingsPath(data() + QStringLiteral("Pradel.ini"));
        taskfile::setIdentityFilePath(dir.filePath(QStringLiteral("Pradel.dat")));
        // The path leads to no program, so no server can start and the service keeps the database
        // open itself; db() relies on that.
        fax::setServerProgram(dir.filePath(QStringLiteral("nowhere/zuvfax")));
        InitialiseFax();
        ASSERT_NE(fax::faxDatabase(), nullptr);
        manager = frmFax::Ouvre(nullptr);
        ASSERT_FALSE(manager.isNull());
    }
    void TearDown() override
    {
        // Order matters: forms opened from the manager go first, then the manager, and only then
        // the service with its database. The global state and paths are reset last so that the
        // next test starts fresh.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmAnnuaire*>(w) || qobject_cast<frmArchFax*>(w))
                delete w;
        // The QPointer becomes null if the window has already been destroyed, and deleting null
        // does nothing.
        delete manager.data();
        fax::stopFaxService();
        faxState() = FaxState();
        fax::setServerProgram(QString());
        taskfile::setIdentityFilePath(QString());
        setSharedSettingsPath(QString());
        company::useDataDirectory(QString());
    }
    QString data() const { return dir.filePath(QStringLiteral("data")) + QLatin1Char('/'); }
    dao::Database& db() { return *fax::faxDatabase(); }
    int count(const QString& sql)
    {
        auto rs = db().OpenRecordset(sql);
        return rs->Fields(0).Value().toInt();
    }
    // Returns the first visible top-level window of the given class, or null. The visibility test
    // skips forms that are closed but not yet destroyed.
    template <class W>
    W* shown()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<W*>(w); found && found->isVisible())
                return found;
        return nullptr;
    }
    // Focus moves before the text is set, so the field is filled as the active one, as it would be
    // when typed into.
    static void type(ctl::StdSais* field, const QString& text)
    {
        field->setFocus();
        field->SetText(text);
    }

    QTemporaryDir dir;
    QPointer<frmFax> manager;
};

} // namespace

TEST_F(frmAnnuaireTest, CreatingProposesTheNextCodeAndAnExistingCodeIsNotReplacedWithoutConsent)
{
    QTest::mouseClick(manager->BtAnnu[0], Qt::LeftButton);
    auto* form = shown<frmAnnuaire>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->creating());
    EXPECT_EQ(form->Saisie[0]->Text(), QStringLiteral("00000001"));
    {
        // With the name blank, F2 only reports the missing field. The form stays open and nothing
        // is saved, so the same form can be completed below.
        MessageRecorder m;
        QTest::keyClick(form, Qt::Key_F2);
        ASSERT_EQ(m.texts.size(), 1);
        EXPECT_EQ(m.texts[0], QStringLiteral("La zone 'Nom' doit être renseignée !"));
    }
    type(form->Saisie[1], QStringLiteral("Dupont"));
    type(form->Saisie[2], QStringLiteral("01 02 03 04 05"));
    QTest::keyClick(form, Qt::Key_F2);
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM Annuaire WHERE Code='00000001' AND Nom='Dupont'")), 1);
    ASSERT_EQ(manager->ListAnnu->count(), 1);
    // Emptied for the next entry, whose code is proposed.
    EXPECT_EQ(form->Saisie[0]->Text(), QStringLiteral("00000002"));
    EXPECT_TRUE(form->Saisie[1]->Text().isEmpty());

    // Typing the code of the saved entry over the proposed 00000002 turns the save into a
    // replacement, which needs consent. Answer 2 refuses it, so the table must still hold the
    // single entry Dupont.
    type(form->Saisie[0], QStringLiteral("00000001"));
    type(form->Saisie[1], QStringLiteral("Martin"));
    type(form->Saisie[2], QStringLiteral("0600"));
    {
        MessageRecorder no(2);
        QTest::keyClick(form, Qt::Key_F2);
        ASSERT_EQ(no.texts.size(), 1);
        EXPECT_EQ(no.texts[0], QStringLiteral("Ce code correspond à une fiche\nVoulez-vous remplacer cette fiche ?"));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM Annuaire")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM Annuaire WHERE Nom='Dupont'")), 1);
    form->close();
}

TEST_F(frmAnnuaireTest, ModifyingWalksTheManagerListAndSavesEachEntry)
{
    db().Execute(QStringLiteral("INSERT INTO Annuaire (Code, Nom, NumFax) VALUES ('A1', 'Alpha', '01')"));
    db().Execute(QStringLiteral("INSERT INTO Annuaire (Code, Nom, NumFax) VALUES ('B2', 'Beta', '02')"));
    // The rows were inserted behind the manager's back, so its list has to be reloaded before a
    // row can be selected.
    manager->MajListe();
    manager->ListAnnu->setCurrentRow(0);
    QTest::mouseClick(manager->BtAnnu[1], Qt::LeftButton);
    auto* form = shown<frmAnnuaire>();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->creating());
    EXPECT_EQ(form->Saisie[1]->Text(), QStringLiteral("Alpha"));
    type(form->Saisie[1], QStringLiteral("Alpha 2"));
    // Moving to the next entry saves the current one first, then advances the manager's own
    // selection. The form follows that selection, so GetID() and the field must both point to B2.
    QTest::mouseClick(form->PrecSuiv[1], Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM Annuaire WHERE Nom='Alpha 2'")), 1);
    EXPECT_EQ(manager->GetID(), QStringLiteral("B2"));
    EXPECT_EQ(form->Saisie[1]->Text(), QStringLiteral("Beta"));
    type(form->Saisie[2], QStringLiteral("0299"));
    // When modifying, F2 saves and closes the form, whereas after a creation the form is emptied
    // and waits for another entry.
    QTest::keyClick(form, Qt::Key_F2);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM Annuaire WHERE NumFax='0299'")), 1);
}

TEST_F(frmAnnuaireTest, ArchivingFromTheJournalAndViewingTheArchiveUntilAJournalButton)
{
    // Twenty days is beyond the 15 days the archive form proposes, so these two faxes are archived
    // while the third, dated now, stays in the journal.
    const QDateTime old = QDateTime::currentDateTime().addDays(-20);
    // The semicolon in the first title checks that such a character comes through the archive file
    // unchanged.
    for (const char* title : {"Vieux; devis", "Facture"})
        db().Execute(QStringLiteral("INSERT INTO Journal (NumFax, DateHeureEnv, TitreFax, NomTiers) VALUES ('01', #%1#, "
                                    "'%2', 'Dupont')")
                         .arg(old.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss")), QString::fromUtf8(title)));
    db().Execute(QStringLiteral("INSERT INTO Journal (NumFax, DateHeureEnv, TitreFax) VALUES ('02', #%1#, 'Récent')")
                     .arg(QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss"))));
    manager->InitJournal();
    ASSERT_EQ(manager->ListEnvoi->count(), 3);

    QTest::mouseClick(manager->BtEnvoi[0], Qt::LeftButton);
    auto* archive = shown<frmArchFax>();
    ASSERT_NE(archive, nullptr);
    EXPECT_TRUE(archive->Arch[1]->isChecked());
    EXPECT_EQ(archive->Saisie[1]->Text(), QStringLiteral("15"));
    QTest::keyClick(archive, Qt::Key_F2);
    EXPECT_TRUE(QFile::exists(data() + QStringLiteral("Archive/Arch0.Arc")));
    EXPECT_EQ(manager->ListEnvoi->count(), 1);
    // Deferred deletions wait for an event loop, so they are run here by hand to destroy the
    // closed form before the next one opens.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QTest::mouseClick(manager->BtEnvoi[0], Qt::LeftButton);
    archive = shown<frmArchFax>();
    ASSERT_NE(archive, nullptr);
    // A radio button reacts only on its indicator and label, not on its full width. The click
    // therefore lands near the left edge at mid-height.
    QTest::mouseClick(archive->Arch[0], Qt::LeftButton, {}, QPoint(5, archive->Arch[0]->height() / 2));
    {
        MessageRecorder m;
        QTest::keyClick(archive, Qt::Key_F2);
        EXPECT_EQ(m.texts, QStringList{QStringLiteral("Vous devez renseigner le fichier archive à récupérer !")});
    }
    {
        // Answers the file dialog while in scope, and checks the request on the way. The initial
        // file is a pattern, which points the dialog at the Archive folder.
        modal::ScopedResponder<OpenFileRequest> dialog([&](const OpenFileRequest& r) {
            EXPECT_EQ(r.title, QStringLiteral("Ouvrir un fichier archive..."));
            EXPECT_EQ(r.filter, QStringLiteral("Archives ZUV(*.Arc)|*.Arc"));
            EXPECT_EQ(r.initialFile, data() + QStringLiteral("Archive/*.Arc"));
            return data() + QStringLiteral("Archive/Arch0.Arc");
        });
        QTest::keyClick(archive, Qt::Key_F4);
    }
    EXPECT_EQ(archive->Saisie[0]->Text(), data() + QStringLiteral("Archive/Arch0.Arc"));
    QTest::keyClick(archive, Qt::Key_F2);
    EXPECT_TRUE(manager->modeArchive());
    // The archive replaces the journal in the list: two faxes come back from the file and the
    // recent one is not shown.
    ASSERT_EQ(manager->ListEnvoi->count(), 2);
    QStringList titles;
    // A list line holds columns separated by tabs, and the first is the title. The titles are
    // sorted because their order is not under test.
    for (int i = 0; i < 2; ++i)
        titles << manager->ListEnvoi->item(i)->text().section(QLatin1Char('\t'), 0, 0);
    titles.sort();
    EXPECT_EQ(titles, QStringList({QStringLiteral("Facture"), QStringLiteral("Vieux; devis")}));

    // A journal button brings the journal back.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A disabled window ignores mouse clicks, so without this check a manager left disabled would
    // only show up as a wrong mode below.
    ASSERT_TRUE(manager->isEnabled());
    QTest::mouseClick(manager->BtEnvoi[1], Qt::LeftButton);
    EXPECT_FALSE(manager->modeArchive());
    EXPECT_EQ(manager->ListEnvoi->count(), 1);
}

TEST_F(frmAnnuaireTest, TheMailingDisplayListsTheFaxesPrepared)
{
    auto* form = new frmAnnuaire;
    form->ActiveModeMail();
    EXPECT_TRUE(form->ListEnvoi->isVisible());
    EXPECT_FALSE(form->Saisie[0]->isVisible());
    // The first fax goes into the title with its name trimmed, and the list stays empty because
    // that fax is still the current one. The next call moves it into the list and takes its place
    // in the title. A name made only of spaces drops the parentheses.
    form->ModifMail(QStringLiteral("0102"), QStringLiteral(" Dupont "));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Fax en cours : 0102 (Dupont) "));
    EXPECT_EQ(form->ListEnvoi->count(), 0);
    form->ModifMail(QStringLiteral("0300"), QStringLiteral(" "));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Fax en cours : 0300"));
    ASSERT_EQ(form->ListEnvoi->count(), 1);
    EXPECT_EQ(form->ListEnvoi->item(0)->text(), QStringLiteral("0102\tDupont"));
    form->close();
}

TEST_F(frmAnnuaireTest, TextsFitAtEveryScale)
{
    // The checker receives a function and makes the form itself. The archive form needs the
    // manager, hence the captured this.
    QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmAnnuaire"), [] { return new frmAnnuaire; });
    problems += formtexts::renderAndCheck(QStringLiteral("frmArchFax"), [this] { return new frmArchFax(manager); });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}
