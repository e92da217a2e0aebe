#include "WalkFixture.h"

#include "catalogues/wholesalerswindow/frmInterGrossistes.h"
#include "platform/ctl/StdSais.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QListWidget>

// Utilitaires > Interface Bibliothèques > Grossistes, Hammel chosen in the
// list with Enter: the folder proposed for its files is one of this
// machine, the user's home, not the diskette drive "A:\" that reads the
// root of the disk here. A wholesaler whose folder is its own keeps it.
using WholesalerFolderWalkTest = WalkTest;

TEST_F(WholesalerFolderWalkTest, AWholesalersDefaultFolderIsTheUsersHomeNotADiskette)
{
    frmMenu& w = start();
    ASSERT_FALSE(currentFolderName().isEmpty());
    const struct {
        const char* name;
        QString folder;
    } cases[] = {
        {"Hammel", QDir::homePath() + QLatin1Char('/')},
        {"SCT ToutElectric", QDir::homePath() + QLatin1Char('/')},
        {"Brossette BTI", QStringLiteral("\\BROSSETT\\")},
    };
    for (const auto& c : cases) {
        EscapeAnswers answers;
        ModalCloser closer;
        w.action(QStringLiteral("UtilInt"), 10)->trigger();
        QCoreApplication::processEvents();
        auto* form = qobject_cast<frmInterGrossistes*>(shownWindow("frmInterGrossistes"));
        ASSERT_TRUE(form) << answers.texts.join(QLatin1Char('|')).toStdString();
        QApplication::setActiveWindow(form);
        const QList<QListWidgetItem*> found = form->Liste->findItems(QString::fromUtf8(c.name), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << c.name;
        form->Liste->scrollToItem(found.first());
        QTest::mouseClick(form->Liste->viewport(), Qt::LeftButton, {},
                          form->Liste->visualItemRect(found.first()).center());
        QTest::keyClick(form->Liste, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return form->windowTitle().contains(QString::fromUtf8(c.name)); }))
            << c.name << ": " << answers.texts.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(form->Saisie[6]->Text(), c.folder) << c.name;
        closeAllButMain();
    }
}
