/*
 * Drives the backup, restore, method and planning windows through clicks, keys and field changes,
 * then checks the message texts, the files written and the records read back. The fixture lays out
 * two drive folders and one saved copy method named Serveur, which the tests pick, load or delete.
 * Windows are held in QPointer because an action may close and destroy them, so a test checks the
 * pointer before using it again. An Answers object has to exist before the action that raises
 * messages, since its texts are read afterwards.
 */
#include "../backup/BackupFixture.h"
#include "support/FormTexts.h"

#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/StdSais.h"
#include "utilities/backup/BackupMethods.h"
#include "utilities/backup/BackupRecord.h"
#include "utilities/backupwindow/DriveChoice.h"
#include "utilities/backupwindow/FrmPlanning.h"
#include "utilities/backupwindow/FrmSauveResto2.h"
#include "utilities/backupwindow/MethodeSauve.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QTest>

using namespace backup;

namespace {

// Adds a program folder, drives A and B and one copy method to what BackupTest prepares. TearDown
// deletes leftover windows first, then resets the program folder, and leaves the base for last.
class BackupWindowsTest : public BackupTest {
protected:
    void SetUp() override
    {
        // The base goes first here and last in TearDown, so the additions below live within what
        // it prepares.
        BackupTest::SetUp();
        company::setProgramFolder(dir.filePath(QStringLiteral("Programme")) + QLatin1Char('/'));
        for (const char* d : {"DisqueA", "DisqueB"})
            QDir().mkpath(dir.filePath(QString::fromLatin1(d)));
        // The letters stand for plain folders, so a test can look for a drive's content by an
        // ordinary path, such as DisqueA/Soc1.zip.
        files::setDriveFolder(QLatin1Char('A'), dir.filePath(QStringLiteral("DisqueA")), 2);
        files::setDriveFolder(QLatin1Char('B'), dir.filePath(QStringLiteral("DisqueB")), 2);
        Methode m;
        m.nom = QStringLiteral("Serveur");
        m.standard = QStringLiteral("1");
        // $Dossier is replaced by the name of the company folder: for Soc1 the path becomes
        // SAUVE/Soc1. Restoring uses the same path, so it reads where the backup wrote.
        m.sauvegarde = dir.filePath(QStringLiteral("SAUVE/$Dossier"));
        m.restauration = m.sauvegarde;
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // Serveur as method 0.
        ASSERT_EQ(EnregistreMethode(m), SaveOutcome::Saved);
    }
    void TearDown() override
    {
        // The windows are gathered before the first one is deleted. Deleting a window also deletes
        // its children, which may be in the list too; their QPointer then turns null and the
        // delete does nothing.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<forms::ToolWindow*>(w))
                windows << w;
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        company::setProgramFolder(QString());
        BackupTest::TearDown();
    }
};

// A box stretched over its cell takes clicks on its indicator and text only.
void clickBox(QWidget* box)
{
    // Six pixels from the left edge and half the height down: in a box 20 pixels high the click
    // lands at (6, 10), on the indicator, however wide the box is.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

QStringList items(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Runs a backup with a chosen method, drive and default box, then opens the restore window to see
// the three choices come back from the stored plan.
TEST_F(BackupWindowsTest, TheBackupWindowOffersTheStandardMethodFirstAndRemembersTheDefault)
{
    QPointer<FrmSauveResto2> w = FrmSauveResto2::Ouvre(nullptr, QStringLiteral("1"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Sauvegarde"));
    // Row 0 is the standard method, so saved methods begin at row 1 here although LireMethode
    // counts them from 0.
    EXPECT_EQ(items(w->ListeMethode), (QStringList{"Méthode standard", "Serveur"}));
    EXPECT_EQ(w->ListeMethode->currentRow(), 0);
    EXPECT_FALSE(w->Defaut->isChecked());
    EXPECT_EQ(w->LabelUnite->text(), QStringLiteral(" Unité de sauvegarde : "));

    w->ListeMethode->setCurrentRow(1);
    EXPECT_EQ(w->TxtOrigine->text(), QStringLiteral("Sauvegarder sous : ") + dir.filePath(QStringLiteral("SAUVE/Soc1")));
    // The drive list is searched by its data, an upper-case letter, and not by the text shown,
    // which is "b:".
    w->Drive1->setCurrentIndex(w->Drive1->findData(QChar('B')));
    clickBox(w->Defaut);
    ASSERT_TRUE(w->Defaut->isChecked());
    {
        // Comparing the whole list also proves that no other message came up, such as a request
        // for a diskette.
        Answers a;
        QTest::keyClick(w, Qt::Key_F2);
        EXPECT_EQ(a.texts, QStringList{QStringLiteral("La sauvegarde est terminée")});
    }
    // A copy method ends the window's work.
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    // The first Soc1 comes from $Dossier in the method's path; the copy then puts a folder Soc1 of
    // its own inside it.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("SAUVE/Soc1/Soc1/Soc1.svg"))));
    ASSERT_TRUE(litPlan(*base));
    // The default is kept as the row in the list: 1 is Serveur, 0 would be the standard method.
    EXPECT_EQ(litPlan(*base)->defaut, 1);
    EXPECT_EQ(litPlan(*base)->unite, QStringLiteral("b:"));

    QPointer<FrmSauveResto2> again = FrmSauveResto2::Ouvre(nullptr, QStringLiteral("2"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->windowTitle(), QStringLiteral("Restauration"));
    EXPECT_EQ(again->ListeMethode->currentRow(), 1);
    EXPECT_TRUE(again->Defaut->isChecked());
    EXPECT_EQ(again->Drive1->lecteur(), QChar('B'));
}

// Watches a standard backup from inside: a slot on the progress bar reads the file label and tries
// to close the window while the run is going on.
TEST_F(BackupWindowsTest, ABackupRunFromTheWindowShowsEachFileAndEnds)
{
    QPointer<FrmSauveResto2> w = FrmSauveResto2::Ouvre(nullptr, QStringLiteral("1"));
    ASSERT_NE(w, nullptr);
    w->Drive1->setCurrentIndex(w->Drive1->findData(QChar('A')));
    QStringList shown;
    // No close ends the run: it would take the window from under it.
    bool triedClosing = false;
    bool closedDuringRun = false;
    // The slot runs directly within setValue, in the middle of the backup, so the label is read as
    // it stands at that moment.
    QObject::connect(w->Progress, &QProgressBar::valueChanged, [&] {
        if (w->NomFichier->isVisible() && !w->NomFichier->text().isEmpty())
            shown << w->NomFichier->text();
        // One attempt is enough, and it has to fall within the run; triedClosing is checked later
        // so that a run that was never caught fails the test.
        if (!triedClosing && w->TraitementEnCours()) {
            triedClosing = true;
            // close() returns false when the window refuses to close.
            closedDuringRun = w->close();
        }
    });
    Answers a;
    QTest::mouseClick(w->Bouton[0], Qt::LeftButton);
    // value() gives an empty string when a message is missing, so the comparison fails without an
    // out-of-range access.
    EXPECT_EQ(a.texts.value(0), QStringLiteral("Veuillez insérer la disquette N° 1 dans le lecteur A"));
    EXPECT_EQ(a.texts.value(1), QStringLiteral("La sauvegarde est terminée"));
    // Seen as the bar moves, so from the second file of the folder on.
    EXPECT_TRUE(shown.contains(QStringLiteral("Fichier en cours : PrmEdt.mdb"))) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Fichier en cours : Ste.ini")));
    EXPECT_TRUE(triedClosing);
    EXPECT_FALSE(closedDuringRun);
    // Unlike the copy method, the standard method leaves its window open, ready for the checks
    // that follow.
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->Progress->isVisible());
    EXPECT_FALSE(w->TraitementEnCours());
    EXPECT_EQ(unzipTest(dir.filePath(QStringLiteral("DisqueA/Soc1.zip"))), 0);
    EXPECT_TRUE(sauvegardeDuJour(societe));
}

// A new installation has no drive set: the standard method backs up into the
// backup folder of the data directory and restores from it, asking for no
// diskette; the company's own archive is the one restored.
TEST_F(BackupWindowsTest, WithoutDrivesTheStandardMethodUsesTheBackupFolderOfTheDataDirectory)
{
    // Undoes the two drives of SetUp before the window opens, so that its list holds just the
    // backup folder.
    files::clearDriveFolders();
    QPointer<FrmSauveResto2> w = FrmSauveResto2::Ouvre(nullptr, QStringLiteral("1"));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Drive1->count(), 1);
    EXPECT_EQ(w->Drive1->currentText(), QStringLiteral("Sauvegardes"));
    // The folder entry has no drive letter, which lecteur() reports as a null QChar.
    EXPECT_TRUE(w->Drive1->lecteur().isNull());
    {
        Answers a;
        QTest::keyClick(w, Qt::Key_F2);
        EXPECT_EQ(a.texts, QStringList{QStringLiteral("La sauvegarde est terminée")});
    }
    EXPECT_EQ(unzipTest(data + QStringLiteral("Sauvegardes/Soc1.zip")), 0);
    EXPECT_TRUE(sauvegardeDuJour(societe));
    delete w.data();

    // Another company's archive sorts first in the folder.
    QFile::copy(data + QStringLiteral("Sauvegardes/Soc1.zip"), data + QStringLiteral("Sauvegardes/Autre.zip"));
    // Changed after the backup, so that the restore has a visible effect: the Question line must
    // be gone at the end.
    writeFile(societe + QStringLiteral("Ste.ini"), "[Sauvegarde]\r\nQuestion=NON\r\n");
    QPointer<FrmSauveResto2> restore = FrmSauveResto2::Ouvre(nullptr, QStringLiteral("2"));
    ASSERT_NE(restore, nullptr);
    EXPECT_EQ(restore->Drive1->currentText(), QStringLiteral("Sauvegardes"));
    {
        Answers a;
        QTest::keyClick(restore, Qt::Key_F2);
        // Guards the access to the first and last texts below, which an empty list would not
        // allow.
        ASSERT_FALSE(a.texts.isEmpty());
        // Both archives hold the same bytes, so the files restored could not tell them apart; the
        // folder named in the question does.
        EXPECT_TRUE(a.texts[0].startsWith(QStringLiteral("Voulez-vous restaurer le dossier Soc1, "))) << a.texts[0].toStdString();
        EXPECT_EQ(a.texts.last(), QStringLiteral("La restauration est terminée."));
    }
    EXPECT_EQ(readFile(societe + QStringLiteral("Ste.ini")), QByteArray("[Sauvegarde]\r\n"));
}

// With drives set, the backup folder still comes first in the list and the letters follow it.
TEST_F(BackupWindowsTest, TheDrivesSetFollowTheBackupFolder)
{
    QPointer<FrmSauveResto2> w = FrmSauveResto2::Ouvre(nullptr, QStringLiteral("1"));
    ASSERT_NE(w, nullptr);
    QStringList shown;
    for (int i = 0; i < w->Drive1->count(); ++i)
        shown << w->Drive1->itemText(i);
    EXPECT_EQ(shown, (QStringList{"Sauvegardes", "a:", "b:"}));
}

// Goes through the refusals of a copy method, then of an advanced one, saves the latter as method
// 1 and deletes method 0 in front of it.
TEST_F(BackupWindowsTest, AMethodIsCheckedThenSavedAndDeletingMovesTheLaterOnesDown)
{
    QPointer<MethodeSauve> w = MethodeSauve::Ouvre(nullptr);
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* nom;
        const char* chemin;
        const char* message;
    };
    const QString program = dir.filePath(QStringLiteral("Programme/Sauve"));
    // A null path stands for the folder under the program folder, whose full name is known only at
    // run time; an empty path is a case of its own.
    const Case cases[] = {
        {"", "/x", "Le nom doit être renseigné"},
        {"Clé", "", "Le chemin doit être renseigné"},
        {"Clé", nullptr, "Vous ne pouvez pas sauvegarder dans le repertoire de l'application ."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        w->Saisie->setText(QString::fromUtf8(c.nom));
        w->Chemin->setText(c.chemin ? QString::fromUtf8(c.chemin) : program);
        Answers a;
        QTest::mouseClick(w->Bouton[0], Qt::LeftButton);
        EXPECT_EQ(a.texts, QStringList{QString::fromUtf8(c.message)});
        ASSERT_TRUE(w->isVisible());
    }
    // From here the method is made of command lines instead of a path, and it is saved with
    // standard at "0" where Serveur has "1".
    clickBox(w->OptAvancee);
    ASSERT_TRUE(w->OptAvancee->isChecked());
    w->Sauvegarde->setPlainText(QStringLiteral("cp -r $Dossier /tmp/x\n"));
    {
        Answers a;
        QTest::mouseClick(w->Bouton[0], Qt::LeftButton);
        EXPECT_EQ(a.texts, QStringList{QStringLiteral("Les commandes de restauration doivent être renseignées")});
    }
    w->Restauration->setPlainText(QStringLiteral("cp -r /tmp/x $Dossier\nls"));
    {
        Answers a;
        QTest::mouseClick(w->Bouton[0], Qt::LeftButton);
        EXPECT_TRUE(a.texts.isEmpty());
    }
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    const Methode saved = LireMethode(1);
    EXPECT_EQ(saved.nom, QStringLiteral("Clé"));
    EXPECT_EQ(saved.standard, QStringLiteral("0"));
    // Line breaks are stored as "<>", so the two commands become one string.
    EXPECT_EQ(saved.restauration, QStringLiteral("cp -r /tmp/x $Dossier<>ls"));

    QPointer<MethodeSauve> other = MethodeSauve::Ouvre(nullptr);
    other->LireMethode(0);
    EXPECT_EQ(other->Saisie->text(), QStringLiteral("Serveur"));
    EXPECT_TRUE(other->OptCopie->isChecked());
    QTest::keyClick(other, Qt::Key_F10);
    // F10 deletes the method loaded in the window. Clé moves from 1 to 0 and place 1 reads back
    // empty, so numbers held from before a deletion no longer fit.
    EXPECT_EQ(LireMethode(0).nom, QStringLiteral("Clé"));
    EXPECT_TRUE(LireMethode(1).nom.isEmpty());
}

TEST_F(BackupWindowsTest, ThePlanRefusesAMethodThatIsGoneAndWritesTheSevenDays)
{
    QPointer<FrmPlanning> w = FrmPlanning::Ouvre(nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Jour[0]->count(), 2);
    w->Jour[0]->setCurrentText(QStringLiteral("Serveur"));
    // The day boxes take free text, so a name that belongs to no method can be entered.
    w->Jour[4]->setCurrentText(QStringLiteral("Effacée"));
    {
        Answers a;
        QTest::mouseClick(w->Bouton[0], Qt::LeftButton);
        EXPECT_EQ(a.texts, QStringList{QStringLiteral("La méhode saisie n'existe pas.")});
        // Day 0 was valid, yet nothing is stored: one unknown name holds back the whole plan.
        EXPECT_FALSE(litPlan(*base));
    }
    // Case does not matter when the name is looked up, but the plan keeps it as typed.
    w->Jour[4]->setCurrentText(QStringLiteral("serveur"));
    w->Jour[6]->setCurrentText(QStringLiteral("Serveur"));
    QTest::mouseClick(w->Bouton[0], Qt::LeftButton);
    ASSERT_TRUE(litPlan(*base));
    const PlanSauvegarde plan = *litPlan(*base);
    // The boxes and the stored days share their index: 0, 4 and 6 were filled, the others stay
    // empty.
    EXPECT_EQ(plan.jours, (std::array<QString, 7>{"Serveur", "", "", "", "serveur", "", "Serveur"}));
}

TEST_F(BackupWindowsTest, TextsFitTheWindows)
{
    // Functions are listed rather than windows, so that renderAndCheck decides when to create each
    // one.
    const std::pair<const char*, std::function<QWidget*()>> forms[] = {
        {"FrmSauveResto2", [] { return FrmSauveResto2::Ouvre(nullptr, QStringLiteral("1")); }},
        {"MethodeSauve", [] { return MethodeSauve::Ouvre(nullptr); }},
        {"FrmPlanning", [] { return FrmPlanning::Ouvre(nullptr); }},
    };
    for (const auto& [name, make] : forms) {
        const QStringList problems = formtexts::renderAndCheck(QString::fromLatin1(name), make);
        EXPECT_TRUE(problems.isEmpty()) << name << ": " << problems.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
