/*
 * Runs the file search dialog on a temporary folder tree and checks the path it returns. Recherche
 * blocks until the dialog closes, so search() queues a function that finds the open window, notes
 * its state and then acts on it from inside the dialog's event loop. That function has to close
 * the dialog, or the test would never go on. Values needed afterwards are copied into local
 * variables while the window is still open. One test answers through the modal seam without any
 * window, and another checks the drive lookup alone.
 */
#include "dialogs/filesearch/frmSeekFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "support/MessageRecorder.h"
#include "core/messages/ModalSeam.h"
#include "dialogs/filesearch/DirListBox.h"
#include "dialogs/filesearch/DriveListBox.h"
#include "dialogs/filesearch/FileListBox.h"
#include "dialogs/filesearch/SeekFileRequest.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdLabel.h"
#include "platform/ctl/StdSais.h"

namespace {

// Owns the temporary tree, deleted along with the fixture, and the caller window that the dialog
// disables while it is open.
class frmSeekFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = dir.path();
        // The names mix upper and lower case to exercise matching that ignores it, and the 2024
        // entry gives tarifs a sub-folder.
        for (const char* name : {"tarifs/REXEL.TXT", "tarifs/sonepar.txt", "tarifs/Lisez.doc", "tarifs/2024/a.txt"}) {
            QDir().mkpath(QFileInfo(root + "/" + name).path());
            QFile f(root + "/" + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        caller.show();
    }

    // Runs `drive` on the open dialog once the search is waiting.
    QString search(bool fileMode, const QString& start, std::function<void(frmSeekFile*)> drive,
                   const QString& title = QString())
    {
        // Queued before Recherche is called, since nothing after that call runs until the dialog
        // is closed.
        QTimer::singleShot(0, [this, drive] {
            frmSeekFile* form = nullptr;
            // Recherche returns only a path, so the window is found by its object name among the
            // visible ones.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("frmSeekFile") && w->isVisible())
                    form = static_cast<frmSeekFile*>(w);
            ASSERT_NE(form, nullptr);
            callerEnabledWhileOpen = caller.isEnabled();
            titleWhileOpen = form->windowTitle();
            // The window is made active so that the keys and focus changes sent by drive reach its
            // controls.
            QApplication::setActiveWindow(form);
            drive(form);
        });
        return frmSeekFile::Recherche(&caller, fileMode, start, title);
    }

    static QStringList entries(const FileListBox* list)
    {
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }

    QTemporaryDir dir;
    QString root;
    QWidget caller;
    // Starts as true so that a later false proves the dialog was seen open with its caller
    // disabled.
    bool callerEnabledWhileOpen = true;
    QString titleWhileOpen;
};

} // namespace

TEST_F(frmSeekFileTest, OpensOnTheNamedFileIgnoringCaseAndValidatesWithF2)
{
    QString selected;
    const QString chosen = search(true, root + "/tarifs/rexel.txt", [&](frmSeekFile* f) {
        // The start path says rexel.txt, but the selection and the result take the spelling found
        // on disk.
        selected = f->Fichier->selectedFile();
        EXPECT_EQ(f->Repertoire->Caption(), root + "/tarifs");
        EXPECT_EQ(f->Saisie->text(), QStringLiteral("*.*"));
        QTest::keyClick(f->Saisie, Qt::Key_F2);
    }, QStringLiteral("Fichier à importer"));
    EXPECT_EQ(selected, QStringLiteral("REXEL.TXT"));
    EXPECT_EQ(chosen, root + "/tarifs/REXEL.TXT");
    EXPECT_FALSE(callerEnabledWhileOpen);
    EXPECT_TRUE(caller.isEnabled());
    EXPECT_EQ(titleWhileOpen, QStringLiteral("Fichier à importer"));
}

TEST_F(frmSeekFileTest, LeavingGivesAnEmptyText)
{
    // Escape, the first button and closing the window all count as giving up, even though a file
    // is selected at that moment.
    const std::function<void(frmSeekFile*)> ways[] = {
        [](frmSeekFile* f) { QTest::keyClick(f->Fichier, Qt::Key_Escape); },
        [](frmSeekFile* f) { QTest::mouseClick(f->Bouton[0], Qt::LeftButton); },
        [](frmSeekFile* f) { f->close(); },
    };
    for (const auto& leave : ways) {
        EXPECT_EQ(search(true, root + "/tarifs/REXEL.TXT", leave), QString());
        // No title was passed, so the default one is shown.
        EXPECT_EQ(titleWhileOpen, QStringLiteral("Ouvrir"));
        EXPECT_TRUE(caller.isEnabled());
    }
}

TEST_F(frmSeekFileTest, NoFileSelectedGivesTheFolderWithASeparator)
{
    const QString chosen = search(true, root + "/tarifs/", [](frmSeekFile* f) {
        // Opening a folder can select a file by itself, so the selection is removed to get the
        // folder alone.
        f->Fichier->clearSelection();
        QTest::mouseClick(f->Bouton[1], Qt::LeftButton);
    });
    EXPECT_EQ(chosen, root + "/tarifs/");
}

TEST_F(frmSeekFileTest, PatternRestrictsTheListAtEachKeystroke)
{
    QStringList all, txt, afterClear;
    // No file is named x, so the dialog simply opens on tarifs with its whole list.
    const QString chosen = search(true, root + "/tarifs/x", [&](frmSeekFile* f) {
        all = entries(f->Fichier);
        f->Saisie->selectAll();
        QTest::keyClicks(f->Saisie, QStringLiteral("*.t"));
        const QStringList partial = entries(f->Fichier);
        EXPECT_TRUE(partial.isEmpty()); // "*.t" matches no name yet
        QTest::keyClicks(f->Saisie, QStringLiteral("xt"));
        txt = entries(f->Fichier);
        // An emptied pattern restricts nothing: the three files come back.
        f->Saisie->selectAll();
        QTest::keyClick(f->Saisie, Qt::Key_Delete);
        afterClear = entries(f->Fichier);
        // Row 1 is REXEL.TXT, after Lisez.doc. The earlier "*.txt" had kept it as well, so
        // patterns ignore case.
        f->Fichier->setCurrentRow(1);
        QTest::keyClick(f->Fichier, Qt::Key_Return); // Enter on the list validates
    });
    EXPECT_EQ(all, (QStringList{"Lisez.doc", "REXEL.TXT", "sonepar.txt"}));
    EXPECT_EQ(txt, (QStringList{"REXEL.TXT", "sonepar.txt"}));
    EXPECT_EQ(afterClear, all);
    EXPECT_EQ(chosen, root + "/tarifs/REXEL.TXT");
}

TEST_F(frmSeekFileTest, EnterInTheFolderListOpensTheHighlightedFolder)
{
    const QString chosen = search(true, root + "/tarifs/", [&](frmSeekFile* f) {
        f->Chemin->setFocus();
        f->Chemin->setCurrentRow(f->Chemin->count() - 1); // the sub-folder "2024"
        // In this list Enter goes into the folder and leaves the dialog open, unlike Enter in the
        // file list; F2 is what validates. The only file of the opened folder is selected at once.
        QTest::keyClick(f->Chemin, Qt::Key_Return);
        EXPECT_EQ(f->Repertoire->Caption(), root + "/tarifs/2024");
        EXPECT_EQ(f->Fichier->selectedFile(), QStringLiteral("a.txt"));
        QTest::keyClick(f->Chemin, Qt::Key_F2);
    });
    EXPECT_EQ(chosen, root + "/tarifs/2024/a.txt");
}

TEST_F(frmSeekFileTest, FolderModeIgnoresTheTrailingSeparatorAndHidesTheFilePart)
{
    bool fileListHidden = false;
    const QString chosen = search(false, root + "/tarifs/", [&](frmSeekFile* f) {
        fileListHidden = !f->Fichier->isVisible() && !f->Saisie->isVisible();
        QTest::keyClick(f->Chemin, Qt::Key_F2);
    });
    EXPECT_TRUE(fileListHidden);
    EXPECT_EQ(chosen, root + "/tarifs");

    const QString sub = search(false, root + "/tarifs", [&](frmSeekFile* f) {
        // The folder is highlighted but not opened, and F2 still returns it rather than its
        // parent.
        f->Chemin->setCurrentRow(f->Chemin->count() - 1);
        QTest::keyClick(f->Chemin, Qt::Key_F2);
    });
    EXPECT_EQ(sub, root + "/tarifs/2024");
}

TEST_F(frmSeekFileTest, AStartWithoutSeparatorOpensOnTheProgramFolder)
{
    QString shown;
    // Without a separator the start gives no folder at all, so the dialog falls back on the
    // program's own one.
    search(true, QStringLiteral("REXEL.TXT"), [&](frmSeekFile* f) {
        shown = f->Chemin->Path();
        QTest::keyClick(f->Chemin, Qt::Key_Escape);
    });
    EXPECT_EQ(shown, QDir(QCoreApplication::applicationDirPath()).absolutePath());
}

TEST_F(frmSeekFileTest, AnUnreadableDriveKeepsTheDialogOpenAfterTheMessage)
{
    MessageRecorder messages;
    QString pathAfter;
    const QString chosen = search(true, root + "/tarifs/", [&](frmSeekFile* f) {
        // The added entry names a folder that does not exist, so choosing it fails as an
        // unreadable drive would. The recorder is created before the search to receive the
        // message, and the folder list must stay where it was.
        f->Drives->addItem(root + "/absent");
        f->Drives->setCurrentIndex(f->Drives->count() - 1);
        pathAfter = f->Chemin->Path();
        EXPECT_TRUE(f->isVisible());
        QTest::keyClick(f->Chemin, Qt::Key_Escape);
    });
    EXPECT_EQ(chosen, QString());
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.titles.first(), QStringLiteral("Ouvrir"));
    EXPECT_EQ(pathAfter, root + "/tarifs");
}

TEST_F(frmSeekFileTest, AnsweredThroughTheSeam)
{
    SeekFileRequest asked;
    // While this object lives, requests go to the function and no window opens. The request
    // carries the start path as given, backslashes included, and the default title already filled
    // in.
    modal::ScopedResponder<SeekFileRequest> responder([&](const SeekFileRequest& r) {
        asked = r;
        return QStringLiteral("/data/REXEL.TXT");
    });
    EXPECT_EQ(frmSeekFile::Recherche(&caller, true, QStringLiteral("C:\\TARIFS\\REXEL.TXT")),
              QStringLiteral("/data/REXEL.TXT"));
    EXPECT_TRUE(asked.fileMode);
    EXPECT_EQ(asked.startPath, QStringLiteral("C:\\TARIFS\\REXEL.TXT"));
    EXPECT_EQ(asked.title, QStringLiteral("Ouvrir"));
}

TEST(frmSeekFileDriveListBoxTest, TheDriveOfAPathIsItsLongestRoot)
{
    const QStringList roots{"/", "/home/user", "/media/cdrom"};
    EXPECT_EQ(DriveListBox::driveOf("/media/cdrom/TARIFS", roots), QStringLiteral("/media/cdrom"));
    EXPECT_EQ(DriveListBox::driveOf("/media/cdrom", roots), QStringLiteral("/media/cdrom"));
    // A root must match whole folder names: "/media/cdrom" is only the beginning of the text
    // "/media/cdrom2", so "/" is the answer.
    EXPECT_EQ(DriveListBox::driveOf("/media/cdrom2", roots), QStringLiteral("/"));
    EXPECT_EQ(DriveListBox::driveOf("/home/user/Soc01", roots), QStringLiteral("/home/user"));
    EXPECT_TRUE(DriveListBox::availableDrives().contains(QStringLiteral("/")));
}
