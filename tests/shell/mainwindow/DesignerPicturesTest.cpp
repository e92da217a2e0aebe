/*
 * Opens two layouts in turn in the print designer and checks that their extracted pictures are
 * gone from the temporary folder at the end. SetUp writes the headings file and stores two
 * layouts, each with its own bitmap. The test then runs as a chain of timer callbacks, because the
 * layout chooser is modal: a choice is scheduled first, the action that raises the chooser is
 * triggered next, and the callback continues once the choice is made.
 */
#include "MainWindowFixture.h"

#include "printing/designerwindow/frmListeParam.h"
#include "printing/designerwindow/frmParam.h"
#include "printing/layouts/HeadingsSource.h"
#include "printing/layouts/LayoutStore.h"
#include "support/MessageRecorder.h"
#include "support/TemporaryFolderAt.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <optional>

namespace {

// Two quote layouts of the company, each with a picture, and the temporary
// folder pointed at a folder of the test.
class DesignerPicturesTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Redirected before the main window starts, so the pictures extracted by the designer land
        // where picturesInTemp looks.
        temp.emplace(dir.filePath(QStringLiteral("tmp")));
        QStringList faults;
        // Parsing and compiling add to the same fault list, so the single check below covers both.
        // The source declares one document type, DEVIS, shown under the name Devis that choose
        // looks for.
        const QByteArray headings = printing::compileHeadings(
            printing::parseHeadingsSource(QStringLiteral("[MENU]\n+Documents\n :DEVIS\n[TYPE]\nDEVIS\n[NOM]\nDevis\n"
                                                         "[LIMIT]\n99\n[SCRIPT]\nImprimer Corps\n"),
                                          faults),
            faults);
        ASSERT_EQ(faults, QStringList());
        QFile file(data() + QStringLiteral("ParamRub.Dat"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(headings);
        file.close();
        auto layouts = OuvreBase({folder(dossier) + QStringLiteral("PrmEdt.mdb")});
        ASSERT_TRUE(layouts);
        for (int number : {1, 2})
            store(layouts.get(), number);
        // The layout database is closed here so that the program opens it afresh during the test.
        FermeBase(layouts);
    }
    void TearDown() override
    {
        // The fixture is torn down while the temporary folder is still redirected; the redirection
        // is lifted last.
        MainWindowTest::TearDown();
        temp.reset();
    }

    void store(dao::Database* layouts, int number)
    {
        const QString source = dir.filePath(QStringLiteral("photo%1.bmp").arg(number));
        QImage photo(16, 8, QImage::Format_RGB32);
        photo.fill(Qt::darkRed);
        ASSERT_TRUE(photo.save(source, "BMP"));
        printing::Layout l;
        // Must match the type declared in the headings source, which ties the layout to the Devis
        // entry of the chooser.
        l.type = QStringLiteral("DEVIS");
        l.number = number;
        l.name = QStringLiteral("Devis illustré %1").arg(number);
        l.script = QStringLiteral("Imprimer Corps");
        printing::LayoutBlock corps;
        corps.name = QStringLiteral("Corps");
        corps.height = 200;
        l.blocks << corps;
        printing::LayoutItem picture;
        picture.kind = printing::kItemImage;
        picture.rect = QRect(QPoint(20, 20), QPoint(180, 100));
        picture.imageFile = source;
        l.items << picture;
        // The call returns the number it stored under; getting the same one back shows that the
        // layout was not renumbered.
        ASSERT_EQ(printing::EnregistreParamEdition(layouts, l, QRect(0, 0, 750, 1060)), number);
    }

    QStringList picturesInTemp() const { return temp->files({QStringLiteral("zuv*")}); }

    // Picks the quote layout on line `line` of the chooser once it is up.
    static void choose(int line, std::function<void()> then, int triesLeft = 200)
    {
        // The lambda copies its captures because choose returns long before the timer fires. With
        // 200 retries at 10 ms, it waits about two seconds for the chooser before failing.
        QTimer::singleShot(10, [=] {
            auto* chooser = qobject_cast<frmListeParam*>(QApplication::activeModalWidget());
            if (!chooser && triesLeft > 0)
                return choose(line, then, triesLeft - 1);
            ASSERT_NE(chooser, nullptr) << "no layout chooser up";
            const auto types = chooser->OutLine->findItems(QStringLiteral("Devis"), Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_FALSE(types.isEmpty());
            chooser->OutLine->setCurrentItem(types.first());
            // Guards item(line) below, which is null past the end of the list.
            ASSERT_GT(chooser->lst->count(), line);
            QTest::mouseClick(chooser->lst->viewport(), Qt::LeftButton, {},
                              chooser->lst->visualItemRect(chooser->lst->item(line)).center());
            QTest::keyClick(chooser->lst, Qt::Key_Return);
            // The continuation is posted rather than called, so the key event that accepts the
            // chooser can finish first.
            QTimer::singleShot(0, then);
        });
    }

    std::optional<TemporaryFolderAt> temp;
};

} // namespace

// Opening a layout copies its pictures out of the database; opening another
// one and closing the designer leave none of them behind.
TEST_F(DesignerPicturesTest, TheDesignerLeavesNoPictureOfTheLayoutsItOpened)
{
    MessageRecorder messages;
    frmMenu& w = start();
    closePopups();
    QStringList whileFirstOpen, whileSecondOpen;
    QString secondName;
    choose(1, [&] {
        auto* designer = w.findChild<frmParam*>();
        ASSERT_NE(designer, nullptr);
        ASSERT_TRUE(waitUntil([&] { return designer->state().open; }));
        whileFirstOpen = picturesInTemp();
        // The designer pointer is captured by value because it is a local of the outer callback,
        // which may have returned when this one runs. The result variables belong to the test body
        // and stay valid by reference.
        choose(2, [&, designer] {
            ASSERT_TRUE(waitUntil([&] { return designer->state().layout.number == 2; }));
            whileSecondOpen = picturesInTemp();
            secondName = designer->state().layout.name;
            designer->mnuQuitter->trigger();
        });
        designer->mnuOuvrir->trigger();
    });
    w.action(QStringLiteral("Util"), 0)->trigger();
    // Keeps the test body, and the locals the callbacks refer to, alive until the designer is
    // gone; only then is the folder checked for leftovers.
    ASSERT_TRUE(waitUntil([&] { return w.findChild<QWidget*>(QStringLiteral("frmParam")) == nullptr; }));
    EXPECT_EQ(whileFirstOpen.size(), 1);
    EXPECT_EQ(whileSecondOpen.size(), 1);
    // One file each time under a different name means that the first picture was removed when the
    // second layout opened, not merely added to.
    EXPECT_NE(whileSecondOpen, whileFirstOpen);
    EXPECT_EQ(secondName, QStringLiteral("Devis illustré 2"));
    EXPECT_EQ(picturesInTemp(), QStringList());
    closePopups();
}
