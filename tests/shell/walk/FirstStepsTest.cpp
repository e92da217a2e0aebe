#include "WalkFixture.h"
#include "XInput.h"

#include "support/WaitUntil.h"

#include <QMenuBar>
#include <QWindow>

// Right after the start no menu is down (Quotidien > Devis opened by itself
// and took the first click on another title only to close), and one click
// of the mouse on a title of the menu bar opens its menu, under a window
// manager.
using FirstStepsTest = WalkTest;

TEST_F(FirstStepsTest, TheFirstClickOnTheMenuBarAfterTheStartOpensItsMenuUnderAWindowManager)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server and its window manager (make x11-walk)";
    XInput input;
    ASSERT_TRUE(input.ready());
    frmMenu& w = start();
    ASSERT_FALSE(currentFolderName().isEmpty());
    EscapeAnswers answers;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 5000));
    // Long enough for a menu the start would post to come down.
    QTest::qWait(300);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << QApplication::activePopupWidget()->objectName().toStdString();
    EXPECT_EQ(w.reopenedEntry(), nullptr);
    QMenu* files = w.menu(QStringLiteral("Fic"));
    ASSERT_TRUE(files);
    const QRect title = w.menuBar()->actionGeometry(files->menuAction());
    input.click(w.menuBar()->mapToGlobal(title.center()));
    EXPECT_TRUE(waitUntil([&] { return files->isVisible(); }, 2000))
        << (QApplication::activePopupWidget() ? QApplication::activePopupWidget()->objectName().toStdString() : "none");
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

// Initialisation > Modes de règlement, Créer: the payment terms window is
// kept in front of the list it came from, not of the main window.
TEST_F(FirstStepsTest, ANewPaymentTermsWindowBelongsToItsList)
{
    frmMenu& w = start();
    ASSERT_FALSE(currentFolderName().isEmpty());
    EscapeAnswers answers;
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    w.action(QStringLiteral("Init"), 8)->trigger();
    QCoreApplication::processEvents();
    QWidget* list = shownWindow("frmZUVListe");
    ASSERT_TRUE(list);
    QApplication::setActiveWindow(list);
    // The record waits in its own loop while its window is up.
    QString caption;
    const QWindow* owner = nullptr;
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] {
        QWidget* terms = shownWindow("frmModReg");
        if (!terms)
            return;
        caption = terms->windowTitle();
        owner = terms->windowHandle() ? terms->windowHandle()->transientParent() : nullptr;
        terms->close();
    });
    reader.start(10);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : list, Qt::Key_Insert);
    ASSERT_TRUE(waitUntil([&] { return !caption.isEmpty() && !shownWindow("frmModReg"); }));
    reader.stop();
    EXPECT_EQ(caption, "Mode règlement [Créer]");
    EXPECT_EQ(owner, list->windowHandle());
    EXPECT_TRUE(answers.errorReports().isEmpty()) << answers.errorReports().join(QLatin1Char('|')).toStdString();
}
