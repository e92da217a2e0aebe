/*
 * Drives the alignment panel of the layout window with simulated clicks and keys, then checks the
 * rectangles read back after a save. Bouton[9] opens the panel, whose buttons act on the zones
 * selected on the canvas: 0 to 9 place them against a reference zone, 10 to 12 centre the
 * selection as a group. After each alignment the change is undone, so the next one starts from the
 * stored positions. The other tests cover the refusals, which arrive as messages in texts, and the
 * panel's own moving, closing and effect on the edition menu.
 */
#include "PanelsFixture.h"
#include "platform/ctl/StdSais.h"
#include "printing/designer/CanvasGeometry.h"
#include "printing/designerwindow/AlignPanel.h"
#include "support/WaitUntil.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <cstdlib>
#include <functional>

using namespace printing;
using namespace printing::designer;

namespace {

class AlignPanelTest : public PanelsFixture {};

// The distance between the corners, not QRect::width(), which counts both edges: 200 to 260 spans
// 60 here where width() says 61. std::abs keeps the result positive if the corners are reversed.
int spanAcross(const QRect& r) { return std::abs(r.right() - r.left()); }
int spanDown(const QRect& r) { return std::abs(r.bottom() - r.top()); }

// Replaces what the field holds and confirms with Return, which applies the spacing; the matching
// button is not clicked.
void typeGap(ctl::StdSais* field, const char* mm)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, mm);
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace

TEST_F(AlignPanelTest, EachButtonPlacesTheFramedZonesAgainstTheReferenceAndIsSaved)
{
    frmParam d(db.get(), headings);
    open(d);
    clickWidget(d.Bouton[9]);
    ASSERT_TRUE(d.panAlign->isVisible());
    EXPECT_EQ(d.panAlign->btnAlign[0]->toolTip(), "Alignement à gauche");
    EXPECT_EQ(d.panAlign->btnAlign[4]->toolTip(), "\"Alignement sur la ligne d'écriture");
    EXPECT_EQ(d.panAlign->btnAlign[12]->toolTip(), "Centrage en largeur");
    frameAll(d);
    // A has the smallest left + top: the others follow it, whatever the
    // order the frame met them in.
    const QRect a(QPoint(40, 40), QPoint(140, 60));
    const QRect canvas = d.picFeuille->layoutBounds();
    using Check = std::function<void(const QRect& b, const QRect& c)>;
    // The number is an index into btnAlign. The checks receive B and C, items 1 and 2; A, item 0,
    // is compared in the loop below.
    const std::pair<int, Check> cases[] = {
        {0, [&](const QRect& b, const QRect& c) { EXPECT_EQ(b.left(), a.left()); EXPECT_EQ(c.left(), a.left()); }},
        {1, [&](const QRect& b, const QRect& c) { EXPECT_EQ(b.right(), a.right()); EXPECT_EQ(c.right(), a.right()); }},
        {2, [&](const QRect& b, const QRect& c) { EXPECT_EQ(b.top(), a.top()); EXPECT_EQ(c.top(), a.top()); }},
        {3, [&](const QRect& b, const QRect& c) { EXPECT_EQ(b.bottom(), a.bottom()); EXPECT_EQ(c.bottom(), a.bottom()); }},
        // The bigger font's base line lies lower under its top.
        {4, [&](const QRect& b, const QRect& c) { EXPECT_LT(b.top(), a.top()); EXPECT_EQ(c.top(), a.top()); }},
        // Gaps of 2 mm (8 units) down, 1 mm (4 units) across.
        {5, [&](const QRect& b, const QRect& c) { EXPECT_EQ(b.top(), a.bottom() + 8); EXPECT_EQ(c.top(), b.bottom() + 8); }},
        {6, [&](const QRect& b, const QRect& c) { EXPECT_EQ(c.left(), a.right() + 4); EXPECT_EQ(b.left(), c.right() + 4); }},
        {7, [&](const QRect& b, const QRect& c) {
             EXPECT_EQ(b.size(), a.size());
             EXPECT_EQ(c.size(), a.size());
             // The size alone is taken from A; B's upper left corner stays where it was stored.
             EXPECT_EQ(b.topLeft(), QPoint(200, 80));
         }},
        {8, [&](const QRect& b, const QRect& c) {
             EXPECT_EQ(spanDown(b), spanDown(a));
             // The height comes from A while B keeps its own width, 260 - 200 = 60.
             EXPECT_EQ(spanAcross(b), 60);
             EXPECT_EQ(spanDown(c), spanDown(a));
         }},
        {9, [&](const QRect& b, const QRect& c) {
             EXPECT_EQ(spanAcross(b), spanAcross(a));
             // The other way round: A's width, and B's own height, 90 - 80 = 10.
             EXPECT_EQ(spanDown(b), 10);
             EXPECT_EQ(spanAcross(c), spanAcross(a));
         }},
    };
    for (const auto& [button, check] : cases) {
        // Down, the chain runs A, B, C, and B starts at 60 + 8 = 68. Across, it runs A, C, B: C
        // starts at 140 + 4 = 144 and B comes after C, so the chain does not follow the item
        // numbers.
        if (button == 5)
            typeGap(d.panAlign->txtAlign[0], "2");
        else if (button == 6)
            typeGap(d.panAlign->txtAlign[1], "1");
        else
            clickWidget(d.panAlign->btnAlign[size_t(button)]);
        ASSERT_TRUE(d.state().modified) << button;
        const Layout l = saved(d);
        ASSERT_EQ(l.items.size(), 3);
        // A is the reference and must stay put, whichever button was used.
        EXPECT_EQ(l.items[0].rect, a) << button;
        check(l.items[1].rect, l.items[2].rect);
        // Back to the zones as stored, the frame selection kept.
        d.mnuAnnuler->trigger();
        // The undo still works after the save. Without it the alignments would pile up and the
        // figures in the table would no longer hold.
        ASSERT_EQ(d.state().layout.items[1].rect, QRect(QPoint(200, 80), QPoint(260, 90)));
    }
    // Centring moves the whole selection: its box is centred on the canvas.
    for (const int button : {10, 11, 12}) {
        clickWidget(d.panAlign->btnAlign[size_t(button)]);
        const Layout l = saved(d);
        ASSERT_EQ(l.items.size(), 3);
        const QRect box = boundingBox(l, {0, 1, 2});
        // A box of another size would mean that the zones had shifted against one another instead
        // of moving together.
        EXPECT_EQ(box.size(), QRect(QPoint(40, 40), QPoint(260, 190)).size());
        // Button 10 centres both ways, 11 down the page and 12 across it; the direction left alone
        // keeps its stored 40. One unit of slack covers the rounding of an integer centre.
        if (button != 11)
            EXPECT_LE(std::abs(box.center().x() - canvas.center().x()), 1) << button;
        else
            EXPECT_EQ(box.left(), 40);
        if (button != 12)
            EXPECT_LE(std::abs(box.center().y() - canvas.center().y()), 1) << button;
        else
            EXPECT_EQ(box.top(), 40);
        d.mnuAnnuler->trigger();
    }
    EXPECT_TRUE(texts.isEmpty()) << texts.join("|").toStdString();
}

TEST_F(AlignPanelTest, AnEmptySelectionAndASingleZoneAreRefused)
{
    frmParam d(db.get(), headings);
    open(d);
    clickWidget(d.Bouton[9]);
    clickWidget(d.panAlign->btnAlign[0]);
    EXPECT_EQ(texts, QStringList({"Sélectionnez d'abord les éléments à aligner."}));
    click(d, {60, 50});
    ASSERT_EQ(d.state().selection, QList<int>({0}));
    texts.clear();
    for (int button = 0; button <= 9; ++button)
        clickWidget(d.panAlign->btnAlign[size_t(button)]);
    // Ten clicks, ten messages: buttons 0 to 9 need a second zone to place against the reference.
    EXPECT_EQ(texts.size(), 10);
    EXPECT_EQ(texts.value(9), "Sélectionnez au moins 2 éléments.");
    EXPECT_FALSE(d.state().modified);
    // Centring takes a single zone.
    texts.clear();
    clickWidget(d.panAlign->btnAlign[12]);
    EXPECT_TRUE(texts.isEmpty());
    // The stored left edge is 40, so another value after the save shows that the lone zone moved.
    EXPECT_NE(saved(d).items[0].rect.left(), 40);
}

TEST_F(AlignPanelTest, ThePanelIsMovedByItsTitleClosedByItsPictureAndHoldsTheEditionMenu)
{
    frmParam d(db.get(), headings);
    open(d);
    clickWidget(d.Bouton[9]);
    AlignPanel* p = d.panAlign;
    ASSERT_TRUE(p->isVisible());
    const QPoint start = p->pos();
    // Relative to the title bar, so the same point stays valid once the panel has moved.
    const QPoint grip = p->titleBar->rect().center();
    QTest::mousePress(p->titleBar, Qt::LeftButton, {}, grip);
    QTest::mouseMove(p->titleBar, grip + QPoint(40, 30));
    // The panel stays where it is during the drag and takes its new place on release.
    EXPECT_EQ(p->pos(), start);
    QTest::mouseRelease(p->titleBar, Qt::LeftButton, {}, grip + QPoint(40, 30));
    EXPECT_EQ(p->pos(), start + QPoint(40, 30));
    // Far past the window's corner it stops inside the window.
    QTest::mousePress(p->titleBar, Qt::LeftButton, {}, grip);
    QTest::mouseRelease(p->titleBar, Qt::LeftButton, {}, grip + QPoint(5000, 5000));
    EXPECT_EQ(p->geometry().bottomRight(), d.rect().bottomRight());

    // While a spacing field is typed in, the menu is off.
    p->txtAlign[0]->setFocus();
    // The menu follows the focus, and the change may come through later events, hence the wait.
    ASSERT_TRUE(waitUntil([&] { return !d.mnuEdition->isEnabled(); }));
    d.picFeuille->setFocus();
    ASSERT_TRUE(waitUntil([&] { return d.mnuEdition->isEnabled(); }));

    clickWidget(p->closeButton);
    EXPECT_FALSE(p->isVisible());
    clickWidget(d.Bouton[9]);
    EXPECT_TRUE(p->isVisible());
    // The button toggles: it reopened the closed panel above and closes the open one here.
    clickWidget(d.Bouton[9]);
    EXPECT_FALSE(p->isVisible());
}
