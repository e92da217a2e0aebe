/*
 * Drives the designer window through its menus, its block pop-up, the pointer and the lock button,
 * then compares the layout in memory, the state of the widgets and, in several tests, the layout
 * as saved. Items are known by their place in the list, which is also their drawing order, so once
 * a test has reordered them the old indices no longer hold. The menu entries act on the items
 * selected, or the block clicked, just before, so the order of clicks and triggers is part of each
 * test.
 */
#include "CanvasEditFixture.h"
#include "printing/designerwindow/DesignerRuler.h"
#include "printing/designerwindow/LockPicture.h"
#include "support/RecordingPanel.h"
#include "support/WaitUntil.h"

#include <QAction>
#include <QToolButton>
#include <QMenu>

using namespace printing;
using namespace printing::designer;

namespace {

class CanvasMenusTest : public CanvasEditFixture {};

// Names the items by their texts in list order, so that one comparison shows the whole drawing
// order. Three items share the text "T" and cannot be told apart this way.
QStringList itemTexts(const Layout& l)
{
    QStringList out;
    for (const LayoutItem& i : l.items)
        out << i.text;
    return out;
}

// The list starts as "Titre", "T", "T", "", "Code du devis", "T". Raising the title takes it from
// index 0 to 5 and moves the others down by one, so the formula is then 2 and the heading 3.
TEST_F(CanvasMenusTest, FrontBackAndAllChangeTheDrawingOrderAndTheSelection)
{
    frmParam d(db.get(), headings);
    open(d);
    EXPECT_FALSE(d.mnuAvantPlan->isEnabled());
    EXPECT_FALSE(d.mnuArrierePlan->isEnabled());

    // The title goes on top of everything, its selection with it.
    click(d, {100, 30});
    ASSERT_TRUE(d.mnuAvantPlan->isEnabled());
    d.mnuAvantPlan->trigger();
    EXPECT_EQ(itemTexts(d.state().layout), QStringList({"T", "T", "", "Code du devis", "T", "Titre"}));
    EXPECT_EQ(d.state().selection, QList<int>({5}));
    EXPECT_EQ(d.picFeuille->selection(), QList<int>({5}));
    EXPECT_TRUE(d.mnuAnnuler->isEnabled());

    // The heading and the formula go under everything.
    click(d, {250, 110});
    click(d, {100, 110}, Qt::ShiftModifier);
    // The selection keeps the order of the clicks, not that of the list.
    ASSERT_EQ(d.state().selection, QList<int>({3, 2}));
    d.mnuArrierePlan->trigger();
    // The two items keep their own order at the bottom, formula before heading, though the heading
    // was clicked first.
    EXPECT_EQ(itemTexts(d.state().layout), QStringList({"", "Code du devis", "T", "T", "T", "Titre"}));
    // The selection follows its items through the move: heading 3 becomes 1, formula 2 becomes 0.
    EXPECT_EQ(d.state().selection, QList<int>({1, 0}));
    EXPECT_EQ(itemTexts(saved(d)), QStringList({"", "Code du devis", "T", "T", "T", "Titre"}));

    d.mnuToutSelectionner->trigger();
    // Selecting all replaces the former {1, 0} and lists the items in drawing order.
    EXPECT_EQ(d.state().selection, QList<int>({0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(d.picFeuille->selection(), d.state().selection);
}

TEST_F(CanvasMenusTest, OptionsDressTheSelectedItemsAndTheirTicksFollowTheSelection)
{
    frmParam d(db.get(), headings);
    open(d);

    // The line and the frame get a double pen, the frame round corners.
    click(d, {100, 60});
    // The frame is hit on its left edge, since a click in its empty inside would not select it.
    click(d, {22, 120}, Qt::ShiftModifier);
    ASSERT_EQ(d.state().selection, QList<int>({1, 2}));
    EXPECT_FALSE(d.mnuDoubleTrait->isChecked());
    d.mnuDoubleTrait->trigger();
    d.mnuCoinsArrondis->trigger();
    EXPECT_EQ(d.state().layout.items[1].lineWidth, 2);
    EXPECT_EQ(d.state().layout.items[2].lineWidth, 2);
    EXPECT_EQ(d.state().layout.items[2].valueFlags & kRoundedCorners, kRoundedCorners);
    // Round corners were asked for with the line selected too, but only the frame takes them.
    EXPECT_EQ(d.state().layout.items[1].valueFlags, 0);

    // The formula overflows: one way excludes the other.
    click(d, {100, 110});
    EXPECT_FALSE(d.mnuDoubleTrait->isChecked());
    d.mnuActiver->trigger();
    EXPECT_EQ(d.state().layout.items[3].valueFlags, kContinues);
    d.mnuBasDeBloc->trigger();
    // The whole value is compared, not one bit, which proves that kContinues was cleared when
    // kWithLastPart was set.
    EXPECT_EQ(d.state().layout.items[3].valueFlags, kWithLastPart);
    EXPECT_FALSE(d.mnuActiver->isChecked());
    EXPECT_TRUE(d.mnuBasDeBloc->isChecked());

    // Back on the frame the ticks show its dress, and nothing changes.
    const Layout dressed = d.state().layout;
    click(d, {22, 120});
    EXPECT_TRUE(d.mnuDoubleTrait->isChecked());
    EXPECT_TRUE(d.mnuCoinsArrondis->isChecked());
    EXPECT_FALSE(d.mnuBasDeBloc->isChecked());
    EXPECT_EQ(d.state().layout.items, dressed.items);

    // "&Annuler" takes back the last dressing only.
    d.mnuAnnuler->trigger();
    // Selecting the frame in between used up no undo step: the step taken back is still the
    // formula's, from kWithLastPart to kContinues.
    EXPECT_EQ(d.state().layout.items[3].valueFlags, kContinues);
    const Layout stored = saved(d);
    EXPECT_EQ(stored.items[1].lineWidth, 2);
    EXPECT_EQ(stored.items[2].valueFlags & kRoundedCorners, kRoundedCorners);
    EXPECT_EQ(stored.items[3].valueFlags, kContinues);
}

TEST_F(CanvasMenusTest, TheBlockPopUpTogglesTheFlagsOfTheBlockClicked)
{
    frmParam d(db.get(), headings);
    open(d);
    // These are widget pixels, not layout units: x 8 lies in the strip of block titles left of the
    // page. Height 350 falls in the second block, height 100 in the first.
    QTest::mouseClick(d.picFeuille, Qt::RightButton, {}, QPoint(8, 350));
    // The ticks are read only once the pop-up is up, since they are those of the block just
    // clicked.
    ASSERT_TRUE(waitUntil([&] { return QApplication::activePopupWidget() == d.mnuBloc; }));
    EXPECT_FALSE(d.mnuSautAvant->isChecked());
    d.mnuSautAvant->trigger();
    d.mnuBloc->close();
    EXPECT_TRUE(d.state().layout.blocks[1].breakBefore);
    EXPECT_TRUE(d.state().modified);

    QTest::mouseClick(d.picFeuille, Qt::RightButton, {}, QPoint(8, 100));
    ASSERT_TRUE(waitUntil([&] { return QApplication::activePopupWidget() == d.mnuBloc; }));
    // The second block now has this flag, the first does not: the tick must not linger from the
    // last pop-up.
    EXPECT_FALSE(d.mnuSautAvant->isChecked());
    d.mnuBlocNonImprime->trigger();
    d.mnuBasDePage->trigger();
    d.mnuBloc->close();

    QTest::mouseClick(d.picFeuille, Qt::RightButton, {}, QPoint(8, 350));
    ASSERT_TRUE(waitUntil([&] { return QApplication::activePopupWidget() == d.mnuBloc; }));
    EXPECT_TRUE(d.mnuSautAvant->isChecked());
    // The entry is a toggle, so this second trigger clears the flag that the first one set.
    d.mnuSautAvant->trigger();
    d.mnuSautApres->trigger();
    d.mnuBloc->close();

    const Layout stored = saved(d);
    ASSERT_EQ(stored.blocks.size(), 2);
    EXPECT_TRUE(stored.blocks[0].hidden);
    EXPECT_TRUE(stored.blocks[0].atBottom);
    EXPECT_FALSE(stored.blocks[0].breakAfter);
    EXPECT_FALSE(stored.blocks[1].breakBefore);
    EXPECT_TRUE(stored.blocks[1].breakAfter);
    EXPECT_FALSE(stored.blocks[1].hidden);
}

TEST_F(CanvasMenusTest, RulerAxesAndStatusTextsFollowThePointer)
{
    // Declared before the window and so destroyed after it: the panel is still there while the
    // window closes.
    RecordingPanel panel;
    frmParam d(db.get(), headings);
    open(d);
    EXPECT_FALSE(d.Regle->isVisible());
    EXPECT_FALSE(d.picFeuille->axes().has_value());

    d.mnuRegle->trigger();
    d.mnuReperes->trigger();
    EXPECT_TRUE(d.Regle->isVisible());
    moveTo(d, {100, 30});
    EXPECT_EQ(d.Regle->guide(), 100);
    EXPECT_EQ(d.picFeuille->axes(), QPoint(100, 30));
    // The ruler's zero stands over the page's left edge.
    EXPECT_EQ(d.Regle->mapToGlobal(QPoint(d.Regle->origin(), 0)).x(),
              d.picFeuille->mapToGlobal(d.picFeuille->fromLayout({0, 0})).x());

    struct Case {
        QPoint at;
        QString text;
    };
    // The last two points lie inside the frame and on its left edge, and neither gives a text.
    // Coming after the heading, the first of them also shows that the old text is wiped.
    const Case cases[] = {
        {{100, 30}, "Zone texte. Clic droit : modifier"},
        {{100, 110}, "Formule. Clic droit : modifier"},
        {{250, 110}, "Champ \"Code du devis\""},
        {{150, 130}, ""},
        {{22, 130}, ""},
    };
    for (const Case& c : cases) {
        moveTo(d, c.at);
        EXPECT_EQ(panel.text, c.text) << c.at.x() << "," << c.at.y();
    }

    d.mnuRegle->trigger();
    d.mnuReperes->trigger();
    EXPECT_FALSE(d.Regle->isVisible());
    EXPECT_FALSE(d.picFeuille->axes().has_value());
}

TEST_F(CanvasMenusTest, TheLockButtonShowsAShutOrOpenPadlock)
{
    frmParam d(db.get(), headings);
    open(d);
    // Renders the button's icon anew at each call, so it can be compared before and after a click.
    const auto shown = [&d] { return d.Bouton[10]->icon().pixmap(16, 16).toImage(); };
    // From here on this name hides the fixture's open(), which can no longer be called in this
    // test.
    const QImage open = lockPicture(false).pixmap(16, 16).toImage();
    const QImage shut = lockPicture(true).pixmap(16, 16).toImage();
    // Were both pictures alike, the comparisons below would pass whatever the button showed.
    ASSERT_NE(open, shut);
    EXPECT_EQ(shown(), open);
    QTest::mouseClick(d.Bouton[10], Qt::LeftButton);
    ASSERT_TRUE(d.picFeuille->locked);
    EXPECT_EQ(shown(), shut);
    QTest::mouseClick(d.Bouton[10], Qt::LeftButton);
    EXPECT_EQ(shown(), open);
}

} // namespace
