/*
 * Drives the font and palette panels by simulated clicks and keys and checks what reaches the
 * layout's text zones. Each test opens the designer on the fixture's layout, shows one panel
 * through a toolbar button, then frames the three zones so that a choice applies to all of them.
 * Results are mostly read back from the database through saved(), which also leaves the designer
 * unmodified, so later checks of the modified flag start from a clean state.
 */
#include "PanelsFixture.h"
#include "printing/designerwindow/FontsPanel.h"
#include "printing/designerwindow/PalettePanel.h"
#include "printing/drawing/ColourReduction.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

using namespace printing;
using namespace printing::designer;

namespace {

class FontsPanelTest : public PanelsFixture {};

void typeIn(QLineEdit* field, const char* text)
{
    field->setFocus();
    // Typed keys must replace the size or format already shown; without the selection they would
    // be added to it.
    field->selectAll();
    QTest::keyClicks(field, text);
    // Return commits the field, so the caller can check the corrected text at once.
    QTest::keyClick(field, Qt::Key_Return);
}

QList<int> sizes(const Layout& l)
{
    // The sizes come out in item order, A, B, C, which is why they can be compared with a plain
    // list.
    QList<int> out;
    for (const LayoutItem& i : l.items)
        out << i.fontSize;
    return out;
}

// On the box, not past its caption.
void clickBox(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }

} // namespace

TEST_F(FontsPanelTest, TypedSizesAreHeldWithinTwoAndEightyAndEachChoiceReachesTheThreeZones)
{
    frmParam d(db.get(), headings);
    open(d);
    clickWidget(d.Bouton[8]);
    FontsPanel* p = d.panPolices;
    ASSERT_TRUE(p->isVisible());
    frameAll(d);
    // The controls show the first zone the frame met.
    EXPECT_EQ(p->txtPolices->text(), QString::number(d.state().layout.items[d.state().selection.first()].fontSize));
    EXPECT_FALSE(d.state().modified);

    typeIn(p->txtPolices, "1");
    EXPECT_EQ(p->txtPolices->text(), "2");
    EXPECT_EQ(sizes(saved(d)), QList<int>({2, 2, 2}));
    typeIn(p->txtPolices, "100");
    EXPECT_EQ(p->txtPolices->text(), "80");
    EXPECT_EQ(sizes(saved(d)), QList<int>({80, 80, 80}));
    clickWidget(p->btnPlus);
    EXPECT_EQ(p->txtPolices->text(), "80");
    clickWidget(p->btnMoins);
    clickWidget(p->btnMoins);
    // From the upper limit of 80, plus changes nothing and each minus takes off one point: 80, 79,
    // 78.
    EXPECT_EQ(sizes(d.state().layout), QList<int>({78, 78, 78}));

    clickBox(p->chkGras);
    clickBox(p->chkSouligne);
    clickBox(p->optAlign[2]);
    clickBox(p->chkEuro);
    typeIn(p->txtFormat, "N8.2");
    // The zones are stored in DejaVu Sans, so the second row is taken when the first is that face,
    // and the click then makes a real change. The count is tested first, so item(0) is not read
    // from an empty list.
    const int other = p->lstPolices->count() > 1 && p->lstPolices->item(0)->text() == "DejaVu Sans" ? 1 : 0;
    ASSERT_GT(p->lstPolices->count(), 0);
    const QString face = p->lstPolices->item(other)->text();
    QTest::mouseClick(p->lstPolices->viewport(), Qt::LeftButton, {},
                      p->lstPolices->visualItemRect(p->lstPolices->item(other)).center());
    const Layout l = saved(d);
    ASSERT_EQ(l.items.size(), 3);
    for (const LayoutItem& i : l.items) {
        EXPECT_TRUE(i.bold);
        EXPECT_FALSE(i.italic);
        EXPECT_TRUE(i.underline);
        // The horizontal alignment is compared within the two low bits alone, because displayFlags
        // carries other flags too, such as the single line one checked next.
        EXPECT_EQ(i.displayFlags & 3, kAlignRight);
        EXPECT_TRUE(i.displayFlags & kAlignSingleLine);
        EXPECT_TRUE(i.currency);
        EXPECT_EQ(i.format, "N8.2");
        EXPECT_EQ(i.fontName, face);
    }

    // A click on B alone shows B's dressing without changing anything.
    click(d, {300, 250});
    QTest::mouseClick(d.picFeuille, Qt::LeftButton, {}, d.picFeuille->fromLayout({230, 85}));
    ASSERT_EQ(d.state().selection, QList<int>({1}));
    EXPECT_TRUE(p->chkGras->isChecked());
    EXPECT_TRUE(p->optAlign[2]->isChecked());
    EXPECT_EQ(p->txtFormat->text(), "N8.2");
    EXPECT_FALSE(d.state().modified);
    // Leaving the format field untouched applies nothing.
    p->txtFormat->setFocus();
    // Moving the focus away ends the edit of the format field, the moment at which an unchanged
    // text could wrongly count as a change.
    d.picFeuille->setFocus();
    EXPECT_FALSE(d.state().modified);
}

// Ink and fill are kept apart: removing the fill stores -1 while lineColour stays at colour 4. The
// undo comes after a save and still brings fill 14 back, so saving must not empty the undo
// history.
TEST_F(FontsPanelTest, AFillSwatchThenNoFillLeavesFillMinusOneAndInkColoursTheText)
{
    frmParam d(db.get(), headings);
    open(d);
    clickWidget(d.Bouton[7]);
    PalettePanel* p = d.panPalette;
    ASSERT_TRUE(p->isVisible());
    frameAll(d);
    clickWidget(p->fond[14]);
    clickWidget(p->encre[4]);
    Layout l = saved(d);
    for (const LayoutItem& i : l.items) {
        EXPECT_EQ(i.fill, qbColour(14));
        EXPECT_EQ(i.lineColour, qbColour(4));
    }
    clickWidget(p->fondAucun);
    l = saved(d);
    for (const LayoutItem& i : l.items) {
        EXPECT_EQ(i.fill, -1);
        EXPECT_EQ(i.lineColour, qbColour(4));
    }
    // "&Annuler" takes back the last swatch only.
    d.mnuAnnuler->trigger();
    EXPECT_EQ(d.state().layout.items[0].fill, qbColour(14));
    clickWidget(p->closeButton);
    EXPECT_FALSE(p->isVisible());
}
