/*
 * Checks that the arranging entries of the "Fen" menu place the open windows inside the area of
 * the main window, and that the main window's texts fit at scales 100 and 150. Three plain windows
 * start on one spot, so any order found afterwards comes from the menu entry. Their frames are
 * read anew after each trigger and compared with the area and with one another.
 */
#include "MainWindowFixture.h"

#include "core/forms/FormTable.h"
#include "core/forms/WindowArrangement.h"
#include "support/FormTexts.h"

#include <QAction>

namespace {

// The program's windows are top-level: Cascade and the two Mosaïque entries
// must move them, not only the main window's own sub-windows.
using WindowsMenuTest = MainWindowTest;

TEST_F(WindowsMenuTest, CascadeAndTilingMoveTheOpenWindowsWithinTheMainWindow)
{
    frmMenu& w = start();
    std::vector<std::unique_ptr<QWidget>> windows;
    for (int i = 0; i < 3; ++i) {
        auto f = std::make_unique<QWidget>();
        f->setObjectName(QStringLiteral("Liste%1").arg(i));
        f->resize(300, 200);
        f->move(100, 100); // all opened on the same spot
        f->show();
        // These windows are opened by hand, so they are also made known by hand to the table of
        // loaded forms.
        forms::noteLoaded(f.get());
        windows.push_back(std::move(f));
    }
    const QRect area = forms::arrangementArea(&w);
    ASSERT_FALSE(area.isEmpty());
    // Uses the frame, title bar and borders included, since that is what must stay inside the area
    // and not overlap.
    auto frames = [&] {
        QList<QRect> r;
        for (const auto& f : windows)
            r << f->frameGeometry();
        return r;
    };

    w.action(QStringLiteral("Fen"), 2)->trigger();
    QList<QRect> r = frames();
    const int step = forms::cascadeStep();
    for (int i = 0; i < 3; ++i) {
        // Window i lies i steps right of and below the area's corner: with a step of 30, window 2
        // would be at (60, 60) from it.
        EXPECT_EQ(r[i].topLeft(), area.topLeft() + QPoint(step * i, step * i)) << "window " << i;
        EXPECT_TRUE(area.contains(r[i])) << "window " << i;
    }

    struct Case {
        int entry;
        bool sideBySide;
    };
    for (const Case c : {Case{3, false}, Case{4, true}}) {
        w.action(QStringLiteral("Fen"), c.entry)->trigger();
        r = frames();
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(area.contains(r[i])) << c.entry << " window " << i;
            // Starting at i + 1 takes each pair once: 0-1, 0-2, 1-2. Frames that merely touch do
            // not intersect.
            for (int j = i + 1; j < 3; ++j)
                EXPECT_FALSE(r[i].intersects(r[j])) << c.entry << ": " << i << " and " << j;
        }
        if (c.sideBySide) {
            // Side by side means one shared top edge and growing left edges; the other tiling is
            // the same with the two directions exchanged.
            EXPECT_EQ(r[0].top(), r[2].top());
            EXPECT_LT(r[0].left(), r[1].left());
        } else {
            EXPECT_EQ(r[0].left(), r[2].left());
            EXPECT_LT(r[0].top(), r[1].top());
        }
    }
}

} // namespace

namespace {

TEST_F(WindowsMenuTest, TextsFitAtEveryScale)
{
    // The check gets a function that builds the window, so it makes its own and start() is not
    // called here.
    const QStringList problems = formtexts::renderAndCheck(
        QStringLiteral("frmMenu"), [] { return new frmMenu; }, {}, {100, 150});
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace
