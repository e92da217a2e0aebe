/*
 * Checks the choice of a tranche in the tree window and its effect on the consumption window
 * behind it. The tree opens with F11 or its button, on the tranche in force; F2 or a double click
 * hands the current item to the caller, which reloads and changes its title, while Escape leaves
 * everything as it was. Tranche 0 stands for the whole site, shown as "< Global >". The tree is
 * read again at each opening, so it follows both the site and tranches added meanwhile.
 */
#include "SubWindowFixture.h"

#include "jobs/tranchewindow/frmSuiviTr.h"

#include "support/FormTexts.h"

#include <QPushButton>
#include <QTreeWidget>

namespace {

class TrancheTreeWindowTest : public SubWindowTest {
protected:
    frmSuiviTr* tree() const { return form->arbreTranches(); }
    // The names of the tree as shown: children indented under their parent.
    static void names(QTreeWidgetItem* item, int depth, QStringList& into)
    {
        // Two spaces per level, so a grandchild of the root starts with four. The walk goes
        // through the items themselves, which means that collapsed branches are listed too.
        into << QString(depth * 2, QLatin1Char(' ')) + item->text(0);
        for (int i = 0; i < item->childCount(); ++i)
            names(item->child(i), depth + 1, into);
    }
    QStringList shownTree() const
    {
        QStringList found;
        // The walk starts from the first top-level item, "< Global >", under which the tranches
        // hang.
        names(tree()->Arbre->topLevelItem(0), 0, found);
        return found;
    }
    QString current() const { return tree()->Arbre->currentItem()->text(0); }
};

TEST_F(TrancheTreeWindowTest, ChoosingATrancheReloadsTheConsumptionWindowUnderItsName)
{
    tranche(QString(), grosOeuvre); // unnamed: not shown
    const int finitions = tranche(QStringLiteral("Finitions"), 0);
    // One article on each of two tranches lets the reload be seen from both sides: under "Mur",
    // BETON stays with its 2 and ECHAF disappears.
    consumed(mur, QStringLiteral("BETON"), 2);
    consumed(finitions, QStringLiteral("ECHAF"), 1);
    openSite(QStringLiteral("CH1"));
    ASSERT_TRUE(form->Bouton[frmSuiviConso::kTranches]->isEnabled());
    EXPECT_GE(row(QStringLiteral("ECHAF")), 1);

    gridKey(1, Qt::Key_F11);
    ASSERT_TRUE(tree() && tree()->isVisible()) << texts.join('|').toStdString();
    EXPECT_EQ(tree()->windowTitle(), QStringLiteral("Tranches"));
    EXPECT_EQ(shownTree(), (QStringList{"< Global >", "  Gros oeuvre", "    Mur", "  Finitions"}));
    EXPECT_EQ(current(), QStringLiteral("< Global >"));
    EXPECT_FALSE(form->isEnabled());

    // Down to "Gros oeuvre", opened, down to "Mur", chosen with F2.
    QTest::keyClick(tree()->Arbre, Qt::Key_Down);
    // Right opens the branch. Without it, Down would go past the collapsed children to "Finitions"
    // and the wrong tranche would be chosen.
    QTest::keyClick(tree()->Arbre, Qt::Key_Right);
    QTest::keyClick(tree()->Arbre, Qt::Key_Down);
    ASSERT_EQ(current(), QStringLiteral("Mur"));
    QTest::keyClick(tree()->Arbre, Qt::Key_F2);
    EXPECT_FALSE(tree()->isVisible());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(form->trancheCourante(), mur);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Suivi des consommations [Mur]"));
    ASSERT_GE(row(QStringLiteral("BETON")), 1);
    EXPECT_EQ(cell(row(QStringLiteral("BETON")), "QteCons"), QStringLiteral("2"));
    EXPECT_EQ(row(QStringLiteral("ECHAF")), -1) << "booked on another tranche";
    EXPECT_FALSE(form->Bouton[frmSuiviConso::kCommandes]->isEnabled());

    // Opened again on "Mur", its branch open; Esc leaves the choice as it was.
    QTest::mouseClick(form->Bouton[frmSuiviConso::kTranches], Qt::LeftButton);
    ASSERT_TRUE(tree()->isVisible());
    EXPECT_EQ(current(), QStringLiteral("Mur"));
    // The current item sits one level below "Gros oeuvre", so its parent must be expanded for the
    // user to see the selection.
    EXPECT_TRUE(tree()->Arbre->currentItem()->parent()->isExpanded());
    QTest::keyClick(tree()->Arbre, Qt::Key_Escape);
    EXPECT_FALSE(tree()->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Suivi des consommations [Mur]"));

    // A double click on "< Global >" goes back to the whole site.
    QTest::mouseClick(form->Bouton[frmSuiviConso::kTranches], Qt::LeftButton);
    QTreeWidgetItem* global = tree()->Arbre->topLevelItem(0);
    // The rectangle is in viewport coordinates, which is why the clicks are sent to the viewport
    // and not to the tree widget.
    const QPoint at = tree()->Arbre->visualItemRect(global).center();
    // A double click begins as a click, as the user's does.
    QTest::mouseClick(tree()->Arbre->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(tree()->Arbre->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_FALSE(tree()->isVisible());
    EXPECT_EQ(form->trancheCourante(), 0);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Suivi des consommations"));
    EXPECT_GE(row(QStringLiteral("ECHAF")), 1);
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
}

TEST_F(TrancheTreeWindowTest, TheTreeFollowsTheSiteAndASiteWithoutTranchesHasNone)
{
    openSite(QStringLiteral("CH1"));
    // Opening and leaving the tree once makes sure the window exists, since it is called directly
    // further down.
    gridKey(1, Qt::Key_F11);
    ASSERT_TRUE(tree() && tree()->isVisible());
    QTest::keyClick(tree()->Arbre, Qt::Key_Escape);

    openSite(QStringLiteral("CH1*"));
    EXPECT_FALSE(form->Bouton[frmSuiviConso::kTranches]->isEnabled());
    // The button is disabled for this site, so the window is called directly to reach its own
    // refusal: it returns false, gives a message and stays hidden.
    EXPECT_FALSE(tree()->ActiveVisu(form, 0, QStringLiteral("CH1*"), false));
    EXPECT_EQ(texts, QStringList{QStringLiteral("!#Rien à visualiser !")});
    EXPECT_EQ(titles.last(), QStringLiteral("Visualisation"));
    EXPECT_FALSE(tree()->isVisible());

    // Back on CH1, a tranche added since is there: the tree is read again.
    tranche(QStringLiteral("Toiture"), 0);
    openSite(QStringLiteral("CH1"));
    QTest::mouseClick(form->Bouton[frmSuiviConso::kTranches], Qt::LeftButton);
    ASSERT_TRUE(tree()->isVisible());
    EXPECT_EQ(shownTree(), (QStringList{"< Global >", "  Gros oeuvre", "    Mur", "  Toiture"}));
}

TEST_F(TrancheTreeWindowTest, TextsFitTheWindow)
{
    const QStringList problems =
        formtexts::renderAndCheck(QStringLiteral("frmSuiviTr"), [] { return new frmSuiviTr; });
    EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join('\n'));
}

} // namespace
