/*
 * Tests selecting, moving, sizing, locking and the clipboard on a small stored layout of one block
 * and five items. Each test opens that layout through the chooser, sends mouse events in layout
 * units, which fromLayout turns into widget pixels, and reads the outcome from the window's state,
 * its two measure panels or the canvas. Expected indices follow the order in which SetUp lists the
 * items: two texts, the frame, the lower text, the image. The chooser's driver and the answers to
 * messages must be set before the action that asks for them.
 */
#include "DesignerFixture.h"
#include "printing/designer/CanvasGeometry.h"
#include "printing/designerwindow/DesignerCanvas.h"
#include "printing/designerwindow/frmListeParam.h"
#include "printing/designerwindow/frmParam.h"
#include "support/WaitUntil.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>

using namespace printing;
using namespace printing::designer;

namespace {

// Both corners belong to the rectangle: {20, 20} to {100, 40} is 81 units wide and 21 high.
LayoutItem item(int kind, QPoint topLeft, QPoint bottomRight)
{
    LayoutItem i;
    i.kind = kind;
    i.rect = QRect(topLeft, bottomRight);
    i.text = QStringLiteral("T");
    return i;
}

// One block of 200 units: two text zones side by side at the top, a frame
// below them, a text zone and an image near the block's foot.
class DesignerCanvasTest : public DesignerFixture {
protected:
    // The base class comes first, as it makes the database and the headings that the layout is
    // saved with.
    void SetUp() override
    {
        DesignerFixture::SetUp();
        Layout l;
        l.type = "DEVIS";
        l.number = 1;
        l.name = "Toile";
        l.script = "Imprimer Corps";
        setFreshBlocks(l, {"Corps"}, 200);
        l.items = {item(kItemText, {20, 20}, {100, 40}), item(kItemText, {120, 20}, {200, 40}),
                   item(kItemFrame, {20, 60}, {300, 180}), item(kItemText, {200, 185}, {260, 195}),
                   item(kItemImage, {280, 185}, {299, 195})};
        l.items[4].imageFile = dir.filePath("logo.bmp");
        bool modifiable = true;
        ASSERT_EQ(EnregistreParamEdition(db.get(), l, QRect(0, 0, printerPageWidth(), 200), &modifiable), 1);
    }

    // Chooses line `row` of the type in the chooser.
    static void choose(const QString& typeLabel, int row)
    {
        // Only arms a timer, so it must be called before the step that brings the chooser up.
        // Stored layouts start at row 1; row 0 of a type without any opens an empty layout.
        whenModal<frmListeParam>([typeLabel, row](frmListeParam& c) {
            // The types hang below menu groups, hence the recursive search.
            const auto types = c.OutLine->findItems(typeLabel, Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_FALSE(types.isEmpty());
            c.OutLine->setCurrentItem(types.first());
            QTest::mouseClick(c.lst->viewport(), Qt::LeftButton, {}, c.lst->visualItemRect(c.lst->item(row)).center());
            QTest::keyClick(c.lst, Qt::Key_Return);
        });
    }

    void open(frmParam& d)
    {
        // Armed before the window is shown, so that the chooser finds its driver whenever it comes
        // up during the wait.
        choose("Devis", 1);
        d.show();
        ASSERT_TRUE(waitUntil([&] { return d.state().open; }));
        ASSERT_EQ(d.state().layout.items.size(), 5);
        makeActive(d);
    }

    // Mouse actions in layout units.
    static void click(frmParam& d, QPoint at, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(d.picFeuille, Qt::LeftButton, mods, d.picFeuille->fromLayout(at));
    }
    static void press(frmParam& d, QPoint at) { QTest::mousePress(d.picFeuille, Qt::LeftButton, {}, d.picFeuille->fromLayout(at)); }
    static void moveTo(frmParam& d, QPoint at) { QTest::mouseMove(d.picFeuille, d.picFeuille->fromLayout(at)); }
    static void release(frmParam& d, QPoint at)
    {
        QTest::mouseRelease(d.picFeuille, Qt::LeftButton, {}, d.picFeuille->fromLayout(at));
    }
    // Goes through the midpoint, so the canvas sees a real movement between press and release and
    // not one jump.
    static void drag(frmParam& d, QPoint from, QPoint to)
    {
        press(d, from);
        moveTo(d, (from + to) / 2);
        moveTo(d, to);
        release(d, to);
    }
};

TEST_F(DesignerCanvasTest, ClickShiftClickAndFrameSelectItemsWithoutChangingTheLayout)
{
    frmParam d(db.get(), headings);
    open(d);
    const Layout before = d.state().layout;

    click(d, {50, 30});
    EXPECT_EQ(d.state().selection, QList<int>({0}));
    click(d, {150, 30}, Qt::ShiftModifier);
    EXPECT_EQ(d.state().selection, QList<int>({0, 1}));
    // Shift on an item already selected takes it out again.
    click(d, {50, 30}, Qt::ShiftModifier);
    EXPECT_EQ(d.state().selection, QList<int>({1}));
    EXPECT_EQ(d.picFeuille->selection(), QList<int>({1}));

    // Inside the frame, away from its border, a click selects nothing...
    click(d, {160, 120});
    EXPECT_EQ(d.state().selection, QList<int>());
    // ...and a drag from there frames every item it meets.
    drag(d, {160, 120}, {230, 190});
    // The box 160..230 × 120..190 crosses the frame's lower edge at 180 and meets the lower text,
    // which starts at 200 : 185. The image starts at x 280 and stays out.
    EXPECT_EQ(d.state().selection, QList<int>({2, 3}));
    // A frame started without Shift replaces the selection; with Shift it
    // adds what it meets.
    press(d, {10, 10});
    QTest::mouseMove(d.picFeuille, d.picFeuille->fromLayout({60, 25}));
    // Shift is held only at the release and adds nothing: what counts is the state at the press.
    QTest::mouseRelease(d.picFeuille, Qt::LeftButton, Qt::ShiftModifier, d.picFeuille->fromLayout({60, 25}));
    EXPECT_EQ(d.state().selection, QList<int>({0}));
    // x 110 lies in the gap between the two texts, which end at 100 and start at 120, so the press
    // starts a frame and not a move.
    QTest::mousePress(d.picFeuille, Qt::LeftButton, Qt::ShiftModifier, d.picFeuille->fromLayout({110, 10}));
    QTest::mouseMove(d.picFeuille, d.picFeuille->fromLayout({130, 25}));
    QTest::mouseRelease(d.picFeuille, Qt::LeftButton, Qt::ShiftModifier, d.picFeuille->fromLayout({130, 25}));
    EXPECT_EQ(d.state().selection, QList<int>({0, 1}));

    // On its border the frame is hit.
    click(d, {22, 120});
    EXPECT_EQ(d.state().selection, QList<int>({2}));

    EXPECT_EQ(d.state().layout.items, before.items);
    EXPECT_FALSE(d.state().modified);
}

TEST_F(DesignerCanvasTest, ADragMovesTheSelectionWithinTheCanvasShowsMillimetresAndAnnulerTakesItBack)
{
    frmParam d(db.get(), headings);
    open(d);
    const Layout before = d.state().layout;
    click(d, {50, 30});
    click(d, {150, 30}, Qt::ShiftModifier);

    // A press without Shift on an item that is already selected keeps the whole selection, so both
    // items move.
    press(d, {150, 30});
    moveTo(d, {140, 60});
    // The box of both items (20..200 × 20..40) now starts at 10 : 50.
    EXPECT_EQ(d.panCoord->text(), "3 : 13 mm");
    EXPECT_EQ(d.panTaille->text(), "47×5 mm");
    // Far to the left the box stops at the canvas's edge.
    moveTo(d, {-400, 60});
    EXPECT_EQ(d.panCoord->text(), "0 : 13 mm");
    release(d, {-400, 60});
    // The limit applies to the box of the selection, not to each item: the first text can go only
    // 20 to the left, so the second goes 20 as well and their distance stays.
    EXPECT_EQ(d.state().layout.items[0].rect, before.items[0].rect.translated(-20, 30));
    EXPECT_EQ(d.state().layout.items[1].rect, before.items[1].rect.translated(-20, 30));
    EXPECT_EQ(d.state().layout.items[2].rect, before.items[2].rect);
    EXPECT_TRUE(d.state().modified);
    EXPECT_EQ(d.state().selection, QList<int>({0, 1}));

    // Downwards the box stops at the foot of the last block.
    drag(d, {10, 60}, {10, 1000});
    EXPECT_EQ(d.state().layout.items[1].rect.bottom(), d.picFeuille->layoutBounds().bottom());

    ASSERT_TRUE(d.mnuAnnuler->isEnabled());
    d.mnuAnnuler->trigger();
    // Only the second drag is taken back. There is one undo step, so the first drag stays and the
    // entry goes grey.
    EXPECT_EQ(d.state().layout.items[0].rect, before.items[0].rect.translated(-20, 30));
    EXPECT_FALSE(d.mnuAnnuler->isEnabled());
}

TEST_F(DesignerCanvasTest, TheCornerOfASingleSelectedItemSizesItKeepingItOneUnitAtLeast)
{
    frmParam d(db.get(), headings);
    open(d);
    click(d, {50, 30});

    // The corner is at 100 : 40; one unit beside it still takes hold of it.
    press(d, {99, 41});
    moveTo(d, {150, 70});
    EXPECT_EQ(d.panCoord->text(), "5 : 5 mm");
    // From 20 : 20 to 150 : 70 is 131 × 51 units, or 34.7 × 13.5 mm, cut to whole millimetres.
    EXPECT_EQ(d.panTaille->text(), "34×13 mm");
    release(d, {150, 70});
    // The corner lands on the pointer itself; moved by the distance dragged it would be at 151 :
    // 69.
    EXPECT_EQ(d.state().layout.items[0].rect, QRect(QPoint(20, 20), QPoint(150, 70)));
    EXPECT_TRUE(d.state().modified);

    // Past its own top left corner the item keeps a size.
    drag(d, {150, 70}, {0, 0});
    // The top left corner never moves, and the other stops one unit right of and below it.
    EXPECT_EQ(d.state().layout.items[0].rect, QRect(QPoint(20, 20), QPoint(21, 21)));

    // With two items selected the corner moves them instead.
    click(d, {150, 30}, Qt::ShiftModifier);
    drag(d, {21, 21}, {31, 21});
    // The press is on the first item's corner, yet both items move 10 to the right and keep their
    // sizes.
    EXPECT_EQ(d.state().layout.items[0].rect, QRect(QPoint(30, 20), QPoint(31, 21)));
    EXPECT_EQ(d.state().layout.items[1].rect, QRect(QPoint(130, 20), QPoint(210, 40)));
}

TEST_F(DesignerCanvasTest, WithTheLockOnItemsAreSelectedButNeitherMovedNorSized)
{
    frmParam d(db.get(), headings);
    open(d);
    const Layout before = d.state().layout;
    d.picFeuille->locked = true;

    click(d, {50, 30});
    EXPECT_EQ(d.state().selection, QList<int>({0}));
    drag(d, {50, 30}, {80, 90});
    drag(d, {100, 40}, {150, 90});
    // Drawing a selection frame still works under the lock.
    drag(d, {160, 120}, {230, 190});
    EXPECT_EQ(d.state().selection, QList<int>({2, 3}));
    // Raw widget pixels, at the foot of the block and left of the page; the block must keep its
    // height.
    QTest::mousePress(d.picFeuille, Qt::LeftButton, {}, QPoint(5, 199));
    QTest::mouseRelease(d.picFeuille, Qt::LeftButton, {}, QPoint(5, 230));

    EXPECT_EQ(d.state().layout.items, before.items);
    EXPECT_EQ(d.state().layout.blocks, before.blocks);
    EXPECT_FALSE(d.state().modified);
}

TEST_F(DesignerCanvasTest, CopyCutAndPasteKeepTheBlockAndLeaveOutWhatHasNoBlockHere)
{
    frmParam d(db.get(), headings);
    open(d);
    const Layout before = d.state().layout;
    EXPECT_FALSE(d.mnuColler->isEnabled());

    // "&Couper" takes the item away; "&Annuler" brings it back.
    click(d, {150, 30});
    d.mnuCouper->trigger();
    ASSERT_EQ(d.state().layout.items.size(), 4);
    EXPECT_EQ(d.state().selection, QList<int>());
    d.mnuAnnuler->trigger();
    // The whole list is compared, so the item must come back at its old index and not at the end.
    EXPECT_EQ(d.state().layout.items, before.items);

    // An image among the copied items is warned about; "&Annuler" copies
    // nothing, "&Continuer" copies it without its file.
    click(d, {50, 30});
    click(d, {290, 190}, Qt::ShiftModifier);
    ASSERT_EQ(d.state().selection, QList<int>({0, 4}));
    // One answer for each of the two calls below, in that order: 1 refuses the copy, 2 goes on.
    answers = {1, 2};
    EXPECT_FALSE(d.Copier());
    EXPECT_TRUE(d.Copier());
    EXPECT_EQ(texts, QStringList(2, "Les images ne pourront pas être\nrécupérées par le presse-papier."));
    texts.clear();

    d.mnuColler->trigger();
    ASSERT_EQ(d.state().layout.items.size(), 7);
    // Pasted items keep their block and place, so they lie exactly on the originals, at the end of
    // the list and selected.
    EXPECT_EQ(d.state().layout.items[5].rect, before.items[0].rect);
    EXPECT_EQ(d.state().layout.items[6].rect, before.items[4].rect);
    EXPECT_TRUE(d.state().layout.items[6].imageFile.isEmpty());
    EXPECT_EQ(d.state().selection, QList<int>({5, 6}));
    EXPECT_TRUE(texts.isEmpty());

    // A layout without their block takes none of them.
    answers = {2};
    choose("Modèle des listes", 0);
    d.mnuOuvrir->trigger();
    ASSERT_TRUE(waitUntil([&] { return d.state().layout.type == QString("SYS_MODELE"); }));
    // Drops whatever was asked while the layout changed, so that only the warning of the paste is
    // compared.
    texts.clear();
    d.mnuColler->trigger();
    // The copied items belong to "Corps", while this type's script prints only "Autre".
    EXPECT_TRUE(d.state().layout.items.isEmpty());
    EXPECT_EQ(texts, QStringList("Attention : certains éléments ne peuvent être récupérés dans ce paramétrage"));
    EXPECT_FALSE(d.state().modified);
}

} // namespace
