/*
 * Checks the keys of the canvas: arrows and page keys scroll, Delete removes the selection, the
 * space bar steps through the partial-move modes and Esc backs out of one thing at a time. The
 * modes run from free to horizontal, vertical, the longer way of the two, and back to free, and
 * are told through the status panel, here a class that just stores what it is given. Positions
 * carry over from one drag to the next, so expected rectangles are offsets from the title as it
 * was opened.
 */
#include "CanvasEditFixture.h"
#include "core/messages/StatusPanel.h"
#include "printing/designer/CanvasKeys.h"
#include "printing/designer/ItemCreation.h"

#include <QAction>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>

using namespace printing;
using namespace printing::designer;

namespace {

// The main status panel, with its colours.
class ColourPanel : public messages::StatusPanel {
public:
    // Stays installed for as long as it lives. Tests declare it before frmParam, so the window is
    // destroyed first and the panel outlasts it.
    ColourPanel() { messages::installStatusPanel(this); }
    ~ColourPanel() override { messages::installStatusPanel(nullptr); }
    QString caption() const override { return text; }
    void setCaption(const QString& t) override { text = t; }
    int backColor() const override { return back; }
    void setBackColor(int c) override { back = c; }
    int foreColor() const override { return fore; }
    void setForeColor(int c) override { fore = c; }
    bool bold() const override { return false; }
    void setBold(bool) override {}
    void repaintNow() override {}
    QString text;
    // The resting colours, to which leaving the partial move has to return the panel.
    int back = messages::kPanelGrey;
    int fore = messages::kBlack;
};

class CanvasKeysTest : public CanvasEditFixture {};

// Reduces a layout to the positions of its items in list order, enough to tell which ones remain
// and whether they kept their order.
QList<QRect> rects(const Layout& l)
{
    QList<QRect> out;
    for (const LayoutItem& i : l.items)
        out << i.rect;
    return out;
}

TEST_F(CanvasKeysTest, ArrowsAndPagesScrollByTheBarsStepsWithinTheirRange)
{
    frmParam d(db.get(), headings);
    open(d, QSize(420, 320));
    auto* area = d.findChild<QScrollArea*>("scrFeuille");
    ASSERT_NE(area, nullptr);
    QScrollBar* down = area->verticalScrollBar();
    QScrollBar* across = area->horizontalScrollBar();
    // Both bars need more travel than one step, which the small window is there to give; otherwise
    // the end of the range could cut a step short.
    ASSERT_GT(down->maximum(), down->singleStep());
    ASSERT_GT(across->maximum(), across->singleStep());
    d.picFeuille->setFocus();

    key(d, Qt::Key_Down);
    EXPECT_EQ(down->value(), down->singleStep());
    key(d, Qt::Key_PageDown);
    // A full page may be more than what is left, so the expected value is cut at the maximum.
    EXPECT_EQ(down->value(), std::min(down->maximum(), down->singleStep() + down->pageStep()));
    // Presses past the end must leave the bar at its maximum, and likewise at 0 on the way up.
    for (int n = 0; n < 20; ++n)
        key(d, Qt::Key_PageDown);
    EXPECT_EQ(down->value(), down->maximum());
    key(d, Qt::Key_Up);
    EXPECT_EQ(down->value(), down->maximum() - down->singleStep());
    for (int n = 0; n < 20; ++n)
        key(d, Qt::Key_PageUp);
    EXPECT_EQ(down->value(), 0);

    key(d, Qt::Key_Right);
    key(d, Qt::Key_Right);
    EXPECT_EQ(across->value(), 2 * across->singleStep());
    // Three steps back after two forward: the third finds the bar at 0 and leaves it there.
    key(d, Qt::Key_Left);
    key(d, Qt::Key_Left);
    key(d, Qt::Key_Left);
    EXPECT_EQ(across->value(), 0);

    // F10 is taken by the canvas and goes no further.
    QKeyEvent f10(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    EXPECT_TRUE(QApplication::sendEvent(d.picFeuille, &f10));
    EXPECT_FALSE(d.state().modified);
}

TEST_F(CanvasKeysTest, DeletePacksTheItemsAndAnnulerBringsThemBackOnce)
{
    frmParam d(db.get(), headings);
    open(d);
    const Layout before = d.state().layout;
    const QString imageFile = before.items[5].imageFile;
    ASSERT_TRUE(QFile::exists(imageFile));

    // Nothing selected: nothing happens.
    key(d, Qt::Key_Delete);
    // Deleting with an empty selection must not leave an undo step behind.
    EXPECT_FALSE(d.mnuAnnuler->isEnabled());

    click(d, {100, 30});
    // Shift adds the image, item 5, to the title, item 0, so the deletion takes both ends of the
    // list.
    click(d, {40, 340}, Qt::ShiftModifier);
    ASSERT_EQ(d.state().selection, QList<int>({0, 5}));
    key(d, Qt::Key_Delete);
    ASSERT_EQ(d.state().layout.items.size(), 4);
    // Items 1 to 4 close up to indexes 0 to 3 in their old order.
    EXPECT_EQ(rects(d.state().layout), rects(before).mid(1, 4));
    EXPECT_TRUE(d.state().selection.isEmpty());
    // "&Annuler" may still want the picture.
    EXPECT_TRUE(QFile::exists(imageFile));
    Layout stored = saved(d);
    EXPECT_EQ(rects(stored), rects(before).mid(1, 4));

    // The save in between does not use up the undo step.
    ASSERT_TRUE(d.mnuAnnuler->isEnabled());
    d.mnuAnnuler->trigger();
    // The two items return to indexes 0 and 5, not to the end of the list, and are selected again.
    // The undo is then spent.
    EXPECT_EQ(d.state().layout.items, before.items);
    EXPECT_EQ(d.state().selection, QList<int>({0, 5}));
    EXPECT_FALSE(d.mnuAnnuler->isEnabled());
    EXPECT_TRUE(QFile::exists(imageFile));
    stored = saved(d);
    EXPECT_EQ(rects(stored), rects(before));
    EXPECT_EQ(stored.items[5].kind, int(kItemImage));
}

TEST_F(CanvasKeysTest, TheSpaceBarRestrictsMovesAndTellsItWhiteOnRed)
{
    ColourPanel panel;
    frmParam d(db.get(), headings);
    open(d);
    const QRect title = d.state().layout.items[0].rect;

    // Without a selection the bar does nothing.
    key(d, Qt::Key_Space);
    EXPECT_EQ(d.picFeuille->partialMove, int(kMoveFree));

    click(d, {100, 30});
    key(d, Qt::Key_Space);
    EXPECT_EQ(panel.text, "Déplacement partiel horizontal");
    // Red sits in the low byte of these colours.
    EXPECT_EQ(panel.back, 0x0000FF);
    EXPECT_EQ(panel.fore, 0xFFFFFF);
    drag(d, {100, 30}, {130, 70});
    // The mouse went 30 across and 40 down; in this mode the 40 is dropped.
    EXPECT_EQ(d.state().layout.items[0].rect, title.translated(30, 0));

    key(d, Qt::Key_Space);
    EXPECT_EQ(panel.text, "Déplacement partiel vertical");
    drag(d, {130, 30}, {160, 70});
    // Again 30 across and 40 down, and now the 30 is dropped. The offset of 30 comes from the drag
    // before.
    EXPECT_EQ(d.state().layout.items[0].rect, title.translated(30, 40));

    key(d, Qt::Key_Space);
    EXPECT_EQ(panel.text, "Déplacement partiel horizontal et vertical");
    // The way it went furthest, only.
    drag(d, {130, 70}, {140, 100});
    // 10 across against 30 down: the longer way is kept, so the offset grows from 40 to 70 and the
    // 10 is lost.
    EXPECT_EQ(d.state().layout.items[0].rect, title.translated(30, 70));
    // The status texts of the items leave the mode's text alone.
    moveTo(d, {100, 110});
    EXPECT_EQ(panel.text, "Déplacement partiel horizontal et vertical");

    key(d, Qt::Key_Space);
    EXPECT_EQ(panel.text, "");
    EXPECT_EQ(panel.back, messages::kPanelGrey);
    EXPECT_EQ(panel.fore, messages::kBlack);
    drag(d, {215, 95}, {205, 90});
    // Free again, both parts of the drag count: 30 - 10 = 20 across and 70 - 5 = 65 down.
    EXPECT_EQ(d.state().layout.items[0].rect, title.translated(20, 65));
    EXPECT_EQ(saved(d).items[0].rect, title.translated(20, 65));
}

TEST_F(CanvasKeysTest, EscCancelsTheDragThenLeavesThePartialMoveButSparesABlockEdgeDrag)
{
    ColourPanel panel;
    frmParam d(db.get(), headings);
    open(d);
    const Layout before = d.state().layout;

    click(d, {100, 30});
    key(d, Qt::Key_Space);
    press(d, {100, 30});
    moveTo(d, {150, 30});
    // The button is still down here. The release that follows must not complete the cancelled move
    // or mark the layout as modified.
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.picFeuille->mouseOperation());
    release(d, {150, 30});
    EXPECT_EQ(d.state().layout.items, before.items);
    EXPECT_FALSE(d.state().modified);
    // The mode was second in line.
    EXPECT_EQ(d.picFeuille->partialMove, int(kMoveHorizontal));
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_EQ(d.picFeuille->partialMove, int(kMoveFree));
    EXPECT_EQ(panel.text, "");

    // A tool comes first: Esc drops it and leaves the mode; the space bar
    // does nothing while a tool is chosen.
    key(d, Qt::Key_Space);
    d.setTool(kToolFrame);
    key(d, Qt::Key_Space);
    EXPECT_EQ(d.picFeuille->partialMove, int(kMoveHorizontal));
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_EQ(d.tool(), int(kToolSelection));
    EXPECT_EQ(d.picFeuille->partialMove, int(kMoveHorizontal));
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_EQ(d.picFeuille->partialMove, int(kMoveFree));

    // A frame selection cancelled selects nothing new.
    press(d, {10, 190});
    moveTo(d, {310, 295});
    QTest::keyClick(&d, Qt::Key_Escape);
    release(d, {310, 295});
    // Still the title clicked at the start: neither the cancelled frame nor the Esc presses before
    // it changed the selection.
    EXPECT_EQ(d.state().selection, QList<int>({0}));

    // The edge of Corps dragged in the title column goes on through Esc,
    // which leaves even the partial-move mode alone meanwhile.
    key(d, Qt::Key_Space);
    // Plain widget coordinates instead of fromLayout(): x = 5 falls in the title column, and 300
    // is the lower edge of Corps.
    QTest::mousePress(d.picFeuille, Qt::LeftButton, {}, QPoint(5, 300));
    QTest::mouseMove(d.picFeuille, QPoint(5, 320));
    // Meanwhile its title gives its height: 320 units are 84 mm.
    EXPECT_EQ(d.picFeuille->titleShown(0), "84 mm");
    // The block that is not being resized keeps its short title.
    EXPECT_EQ(d.picFeuille->titleShown(1), "P");
    QTest::keyClick(&d, Qt::Key_Escape);
    QTest::mouseRelease(d.picFeuille, Qt::LeftButton, {}, QPoint(5, 320));
    // 300 plus the 20 dragged: the release completes the resize although Esc was pressed, and the
    // short title comes back.
    EXPECT_EQ(d.state().layout.blocks[0].height, 320);
    EXPECT_EQ(d.picFeuille->titleShown(0), "C");
    EXPECT_EQ(d.picFeuille->partialMove, int(kMoveHorizontal));
}

} // namespace
