/*
 * Opens the header, the body and the footer of one document and checks that each lies wholly
 * inside the available area of the screen. The area is measured first, then a main window is laid
 * over it and registered before a document opens. A screen narrower than 1280 skips the test.
 */
#include "BodyWindowFixture.h"

#include "core/forms/FormTable.h"
#include "documents/footerwindow/frmDFPied.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

namespace {

// The walk's screens (1280×800 and 1600×1000, given to this binary by its
// two extra runs): the header, the body and the footer of a document each
// open wholly on the screen's available area, with the main window filling it.
class ScreenPlacementTest : public BodyWindowTest {
protected:
    ScreenPlacementTest() : BodyWindowTest({"Suivi"}) {}

    void SetUp() override
    {
        area = QGuiApplication::primaryScreen()->availableGeometry();
        if (area.width() < 1280)
            GTEST_SKIP() << "run on the walk's screens only";
        BodyWindowTest::SetUp();
        main = std::make_unique<QMainWindow>();
        // This sets the inside of the window, so 4 pixels at the sides and bottom and 30 at the
        // top are left for its frame.
        main->setGeometry(area.adjusted(4, 30, -4, -4));
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        forms::setMainWindow(main.get());
    }
    void TearDown() override
    {
        // Also runs after a skip, when neither the main window nor the base fixture was set up.
        // The registered pointer is cleared before the window is destroyed.
        if (main) {
            BodyWindowTest::TearDown();
            forms::setMainWindow(nullptr);
            main.reset();
        }
    }

    void expectOnScreen(QWidget* w, const char* what)
    {
        ASSERT_TRUE(w) << what;
        // The frame counts too: a title bar off the screen fails.
        EXPECT_TRUE(area.contains(w->frameGeometry()))
            << what << " at " << w->frameGeometry().x() << ',' << w->frameGeometry().y() << ' '
            << w->frameGeometry().width() << 'x' << w->frameGeometry().height() << " on " << area.width() << 'x'
            << area.height() << " inner " << w->geometry().x() << ',' << w->geometry().y() << ' ' << w->width() << 'x'
            << w->height() << " min " << w->minimumWidth() << " main frame " << main->frameGeometry().width() - main->width();
    }

    QRect area;
    std::unique_ptr<QMainWindow> main;
};

TEST_F(ScreenPlacementTest, HeaderBodyAndFooterOpenWhollyOnTheScreen)
{
    ASSERT_TRUE(openBody());
    expectOnScreen(corps, "the body");
    expectOnScreen(form, "the header");
    press(Qt::Key_F2);
    frmDFPied* pied = corps->footer();
    ASSERT_TRUE(pied && pied->isVisible()) << texts.join(QLatin1Char('|')).toStdString();
    expectOnScreen(pied, "the footer");
}

} // namespace
