/*
 * Drives the designer window's data panel: its statistics menu and the button that swaps display
 * names for field names. Choosing a statistic arms a tool; the next click on a field that accepts
 * it writes the statistic into that field's text and drops the tool back to 0. The results are
 * read from the open layout and from the copy that saved() returns.
 */
#include "PanelsFixture.h"
#include "printing/designer/Statistics.h"
#include "printing/designerwindow/DataPanel.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

using namespace printing;

namespace {

// The quote's code as a heading field under the three zones.
class StatisticModeTest : public PanelsFixture {
protected:
    // Appended behind the fixture's three zones, so the tests reach it as items[3]; its rectangle
    // holds the point (350, 210) they click.
    void extraItems(Layout& l) override
    {
        LayoutItem code = zone({300, 200}, {450, 220}, "Code du devis");
        code.kind = kItemHeading;
        code.heading = 1;
        l.items << code;
    }
};

QAction* statistic(frmParam& d, const QString& text)
{
    for (QAction* a : d.panRubriques->mnuStats->actions())
        if (a->text() == text)
            return a;
    // Callers dereference the result at once, so the label must match a menu entry exactly.
    return nullptr;
}

} // namespace

TEST_F(StatisticModeTest, AStatisticChosenGoesToTheNextFieldClickedAndShowsInItsText)
{
    frmParam d(db.get(), headings);
    open(d);
    QStringList menu;
    for (QAction* a : d.panRubriques->mnuStats->actions())
        menu << a->text();
    EXPECT_EQ(menu, QStringList({"Aucune", "Somme", "Cumul", "Nombre", "Moyenne", "Minimum", "Maximum"}));
    // The quote's code is text: no statistic for it.
    EXPECT_FALSE(d.panRubriques->btnStats->isEnabled());

    statistic(d, "Somme")->trigger();
    EXPECT_EQ(d.tool(), designer::kToolStatistic);
    click(d, {350, 210});
    EXPECT_EQ(d.tool(), 0);
    EXPECT_EQ(d.state().layout.items[3].text, "Som(Code du devis)");
    Layout l = saved(d);
    EXPECT_EQ(l.items[3].valueFlags & kStatistics, 4);

    // A text zone takes none; "Aucune" leaves the mode; a toolbar button too.
    statistic(d, "Maximum")->trigger();
    click(d, {60, 50});
    EXPECT_EQ(d.state().layout.items[0].text, "A");
    // The save just before left nothing pending, so a set flag would come from the refused click.
    EXPECT_FALSE(d.state().modified);
    statistic(d, "Moyenne")->trigger();
    statistic(d, "Aucune")->trigger();
    EXPECT_EQ(d.tool(), 0);
    statistic(d, "Nombre")->trigger();
    QTest::mouseClick(d.Bouton[1], Qt::LeftButton);
    EXPECT_EQ(d.tool(), 0);
    click(d, {350, 210});
    EXPECT_EQ(d.state().layout.items[3].text, "Som(Code du devis)");

    // A second statistic replaces the first: the masked flags go from 4 to 128, not to 132.
    statistic(d, "Maximum")->trigger();
    click(d, {350, 210});
    l = saved(d);
    EXPECT_EQ(l.items[3].valueFlags & kStatistics, 128);
    EXPECT_EQ(d.state().layout.items[3].text, "Max(Code du devis)");
}

TEST_F(StatisticModeTest, TheDataPanelSwitchesBetweenDisplayNamesAndFieldNames)
{
    frmParam d(db.get(), headings);
    open(d);
    QTest::mouseClick(d.Bouton[1], Qt::LeftButton);
    ASSERT_TRUE(d.panRubriques->isVisible());
    EXPECT_EQ(d.panRubriques->btnData->toolTip(), "Passage Nom en clair/Nom du champs");
    EXPECT_EQ(d.panRubriques->lblTitre->text(), "Données");
    QTest::mouseClick(d.panRubriques->btnData, Qt::LeftButton);
    EXPECT_EQ(d.panRubriques->lblTitre->text(), "Données (références)");
    QTest::mouseClick(d.panRubriques->btnData, Qt::LeftButton);
    EXPECT_EQ(d.panRubriques->lblTitre->text(), "Données");
}
