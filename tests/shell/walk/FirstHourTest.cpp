#include "WalkFixture.h"

#include "documents/header/frmDFEntete.h"
#include "shell/menus/MenuTree.h"

#include <QMenuBar>
#include <QScreen>
#include <QTextBlock>
#include <QTextBrowser>

namespace {

// The anchors of the help text shown.
QStringList anchors(const QTextBrowser* help)
{
    QStringList names;
    for (QTextBlock b = help->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            names << it.fragment().charFormat().anchorNames();
    return names;
}

bool waitFor(const std::function<bool()>& done)
{
    for (int i = 0; i < 200 && !done(); ++i)
        QTest::qWait(5);
    return done();
}

// Chooses "Quotidien" > "Commandes Fournisseurs" > "Commandes automatiques"
// with the mouse or with the keyboard, then leaves the window it opens.
void chooseAndLeaveAutomaticOrders(frmMenu& w, bool mouse)
{
    QMenu* quot = w.menu(QStringLiteral("Quot"));
    QMenu* orders = w.menu(QStringLiteral("QuotCdeFou"));
    QAction* entry = w.action(QStringLiteral("QuotCdeFou"), 5);
    ASSERT_TRUE(quot && orders && entry);
    QApplication::setActiveWindow(&w);
    if (mouse) {
        QTest::mouseClick(w.menuBar(), Qt::LeftButton, {}, w.menuBar()->actionGeometry(quot->menuAction()).center());
        ASSERT_TRUE(waitFor([&] { return quot->isVisible(); }));
        QTest::mouseMove(quot, quot->actionGeometry(orders->menuAction()).center());
        QTest::mouseClick(quot, Qt::LeftButton, {}, quot->actionGeometry(orders->menuAction()).center());
        ASSERT_TRUE(waitFor([&] { return orders->isVisible(); }));
        QTest::mouseMove(orders, orders->actionGeometry(entry).center());
        QTest::mouseClick(orders, Qt::LeftButton, {}, orders->actionGeometry(entry).center());
    } else {
        QTest::keyClick(&w, Qt::Key_Q, Qt::AltModifier);
        ASSERT_TRUE(waitFor([&] { return quot->isVisible(); }));
        QTest::keyClick(quot, Qt::Key_C);
        ASSERT_TRUE(waitFor([&] { return orders->isVisible(); }));
        QTest::keyClick(orders, Qt::Key_C);
    }
    QWidget* window = nullptr;
    for (int i = 0; i < 100 && !(window = shownWindow("frmCdeAuto")); ++i)
        QTest::qWait(5);
    ASSERT_TRUE(window) << (mouse ? "mouse" : "keyboard");
    window->close();
    QApplication::setActiveWindow(&w);
    for (int i = 0; i < 10; ++i)
        QTest::qWait(5);
}

} // namespace

// A window chosen with the mouse leaves the menus closed when it closes: a
// menu reopened then took the next click on another title only to close.
// Chosen with the keyboard, the menu it came from opens again.
using FirstHourTest = WalkTest;

TEST_F(FirstHourTest, TheMenuReopensAfterAWindowOnlyWhenTheWindowWasChosenWithTheKeyboard)
{
    frmMenu& w = start();
    ASSERT_FALSE(currentFolderName().isEmpty());
    EscapeAnswers answers;
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    chooseAndLeaveAutomaticOrders(w, true);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr)
        << QApplication::activePopupWidget()->objectName().toStdString();
    EXPECT_EQ(w.reopenedEntry(), nullptr);
    chooseAndLeaveAutomaticOrders(w, false);
    EXPECT_NE(w.reopenedEntry(), nullptr);
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    EXPECT_TRUE(answers.errorReports().isEmpty()) << answers.errorReports().join(QLatin1Char('|')).toStdString();
}

// "Aide" (F1) on the estimate header opens the delivered help text at the
// estimate's topic.
TEST_F(FirstHourTest, HelpOnTheEstimateHeaderOpensItsTopic)
{
    frmMenu& w = start();
    ASSERT_FALSE(currentFolderName().isEmpty());
    EscapeAnswers answers;
    w.action(QStringLiteral("QuotDev"), 0)->trigger();
    QCoreApplication::processEvents();
    auto* header = qobject_cast<frmDFEntete*>(shownWindow("frmDFEntete"));
    ASSERT_TRUE(header);
    QApplication::setActiveWindow(header->window());
    QTest::keyClick(header->focusWidget() ? header->focusWidget() : header, Qt::Key_F1);
    QCoreApplication::processEvents();
    auto* help = qobject_cast<QTextBrowser*>(shownWindow("Aide"));
    ASSERT_TRUE(help) << answers.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(help->source().fragment(), QStringLiteral("912"));
    EXPECT_TRUE(anchors(help).contains(QStringLiteral("912")));
    EXPECT_TRUE(help->toPlainText().contains(QStringLiteral("Un devis")));
    help->close();
}

// A window opened from the menus opens centred on the main window, within
// the screen, not in a corner of it.
TEST_F(FirstHourTest, AWindowOpensCentredOnItsOpener)
{
    frmMenu& w = start();
    ASSERT_FALSE(currentFolderName().isEmpty());
    EscapeAnswers answers;
    w.action(QStringLiteral("QuotCdeFou"), 5)->trigger();
    QCoreApplication::processEvents();
    QWidget* window = shownWindow("frmCdeAuto");
    ASSERT_TRUE(window);
    const QRect frame = window->frameGeometry();
    const QRect area = window->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(frame));
    // Centred as far as the screen lets it.
    const QPoint wanted = w.frameGeometry().center();
    const QPoint expected(qBound(area.left() + frame.width() / 2, wanted.x(), area.right() - frame.width() / 2),
                          qBound(area.top() + frame.height() / 2, wanted.y(), area.bottom() - frame.height() / 2));
    EXPECT_LE((frame.center() - expected).manhattanLength(), 2)
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height() << " main "
        << w.frameGeometry().x() << "," << w.frameGeometry().y() << " " << w.frameGeometry().width() << "x"
        << w.frameGeometry().height();
    window->close();
}
