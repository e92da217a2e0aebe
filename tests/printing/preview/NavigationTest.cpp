/*
 * Follows the preview window from the first page written to its closing. Tests run an edition,
 * send page keys to the window and compare its label, its four page buttons and the count of
 * beeps. Some hook into the form's callback to look at the window, or close it, while the edition
 * is still running. Window deletion is deferred, so the tests about closing send those pending
 * events themselves before they check that the window has gone.
 */
#include "PreviewFixture.h"

#include "platform/win/Beep.h"

#include <QTest>

using namespace previewtest;

namespace {

// Customers, not pages: at 63 lines a page, 150 of them make three pages.
constexpr int kThreePages = 150;

} // namespace

using NavigationTest = PreviewTest;

TEST_F(NavigationTest, TheFirstPageIsShownAsSoonAsItIsWrittenAndTheCountFollowsTheEdition)
{
    QString labelAtFirstPage;
    bool shownAtFirstPage = false;
    // Called from within the edition, so the values kept here show the window before pages 2 and 3
    // exist; the empty label limits this to the first page end.
    form.onCode = [&](int code) {
        if (code == kCallPageEnd && labelAtFirstPage.isEmpty()) {
            shownAtFirstPage = window().isVisible() && !window().PicVisu->image().isNull();
            labelAtFirstPage = pageLabel();
        }
    };
    print(kThreePages);
    EXPECT_TRUE(shownAtFirstPage);
    EXPECT_EQ(labelAtFirstPage, QStringLiteral("1/1"));
    EXPECT_EQ(pageLabel(), QStringLiteral("1/3"));
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Liste des clients"));
    EXPECT_EQ(window().GetPageCourante(), 1);
    // The first two buttons lead back and the last two forward, so on page 1 the first pair is
    // off.
    EXPECT_EQ(pageButtons(), (QList<bool>{false, false, true, true}));
}

TEST_F(NavigationTest, PageKeysFollowTheChainOfPagesAndBeepAtItsEnds)
{
    print(kThreePages);
    struct Step {
        Qt::Key key;
        const char* label;
        QList<bool> buttons;
        int beeps;
    };
    // Each step starts from the page the previous one reached; a reordered row would need new
    // labels.
    const Step steps[] = {
        {Qt::Key_PageDown, "2/3", {true, true, true, true}, 0},
        {Qt::Key_End, "3/3", {true, true, false, false}, 0},
        {Qt::Key_PageDown, "3/3", {true, true, false, false}, 1},
        {Qt::Key_PageUp, "2/3", {true, true, true, true}, 0},
        {Qt::Key_Home, "1/3", {false, false, true, true}, 0},
        {Qt::Key_PageUp, "1/3", {false, false, true, true}, 1},
    };
    for (const Step& s : steps) {
        // The count is reset so that each step is judged on its own beeps.
        win::resetBeepCount();
        QTest::keyClick(&window(), s.key);
        EXPECT_EQ(pageLabel(), QString::fromLatin1(s.label)) << s.key;
        EXPECT_EQ(pageButtons(), s.buttons) << s.key;
        EXPECT_EQ(win::beepCount(), s.beeps) << s.key;
    }
    EXPECT_EQ(window().GetPageCourante(), 1);
}

TEST_F(NavigationTest, EachPageShowsItsOwnLines)
{
    print(kThreePages);
    const QImage first = window().PicVisu->image();
    QTest::keyClick(&window(), Qt::Key_PageDown);
    const QImage second = window().PicVisu->image();
    EXPECT_EQ(first.size(), second.size());
    EXPECT_NE(first, second);
    QTest::keyClick(&window(), Qt::Key_Home);
    EXPECT_EQ(window().PicVisu->image(), first);
}

TEST_F(NavigationTest, AOnePageEditionEnablesNoPageButton)
{
    print(10);
    EXPECT_EQ(pageLabel(), QStringLiteral("1/1"));
    EXPECT_EQ(pageButtons(), (QList<bool>{false, false, false, false}));
    win::resetBeepCount();
    QTest::keyClick(&window(), Qt::Key_End);
    // End has nowhere to go on a single page, so the key beeps.
    EXPECT_EQ(win::beepCount(), 1);
}

TEST_F(NavigationTest, EscapeClosesThePreviewAndDeletesTheSpool)
{
    print(10);
    const QString spool = printEngine().spoolPath();
    ASSERT_TRUE(QFile::exists(spool));
    // A QPointer turns null when its object is deleted, which makes the deletion below observable.
    QPointer<frmVisu> w(&window());
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_EQ(w->GetPageCourante(), -1);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(QFile::exists(spool));
    // The window is closed but still exists until the deferred deletion is delivered; no event
    // loop runs here to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(previewWindow(), nullptr);
}

TEST_F(NavigationTest, AnEditionThatPrintsNoPageLeavesNoWindow)
{
    // The script prints no block, so no page is ever begun.
    language.script = [](PrintEngine&) {};
    LanceEdition(edition);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(previewWindow(), nullptr);
}

TEST_F(NavigationTest, ClosingWhileTheEditionRunsStopsIt)
{
    // Closing from the callback happens in the middle of LanceEdition. The checks on the window
    // keep later codes from using one that is already closed.
    form.onCode = [&](int code) {
        if (code == kCallPageEnd && previewWindow() && previewWindow()->isVisible())
            previewWindow()->Bouton_Click(frmVisu::Quit);
    };
    print(kThreePages);
    EXPECT_TRUE(ImpressionArretee());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(previewWindow(), nullptr);
    EXPECT_TRUE(printEngine().spoolPath().isEmpty());
}
