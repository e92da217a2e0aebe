/*
 * Checks how the pop-up menus report a choice: through tag() for the list menus, and through
 * Mnuindex() and MnuTitre() for the others, these two being cleared by reading them. Actions are
 * triggered directly when only the report matters. When opening and keys matter, a timer queued
 * before Affiche or AfficheSurPremiere drives the menu, since those calls return only once it is
 * closed.
 */
#include "dialogs/menus/frmPopupMenu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Drives the open pop-up with keys once its event loop runs: each key is
// sent to whichever pop-up is on top at that moment (sub-menus included).
void typeInPopup(const QList<int>& keys)
{
    // The keys are copied, as the caller has returned by the time they are sent. If the menu
    // closes before the last key, the ASSERT ends the loop and fails the test.
    QTimer::singleShot(0, [keys] {
        for (int key : keys) {
            QWidget* popup = QApplication::activePopupWidget();
            ASSERT_NE(popup, nullptr);
            QTest::keyClick(popup, Qt::Key(key));
        }
    });
}

} // namespace

TEST(frmPopupMenuTest, ListMenusWriteTheirCodeInTheTag)
{
    frmPopupMenu form;
    struct Case { QAction* action; const char* tag; };
    // The code is the index of the entry plus an offset for its menu: 0 for Col and Opt, 20 for
    // SousOpt and 40 for mnuExp, so SousOpt[7] gives 27. Col and Opt overlap, so the tag alone
    // does not tell which of the two was used.
    const Case cases[] = {
        {form.Col[0], "0"}, {form.Col[2], "2"},
        {form.Opt[1], "1"}, {form.Opt[5], "5"}, {form.Opt[10], "10"},
        {form.SousOpt[0], "20"}, {form.SousOpt[7], "27"},
        {form.mnuExp[0], "40"}, {form.mnuExp[5], "45"},
    };
    for (const Case& c : cases) {
        // Emptied before each action, so a code left by the one before cannot pass.
        form.setTag(QString());
        c.action->trigger();
        EXPECT_EQ(form.tag(), QString::fromLatin1(c.tag)) << c.action->text().toStdString();
    }
}

TEST(frmPopupMenuTest, ExcelChosenWithTheKeyboardGivesTag45)
{
    frmPopupMenu form;
    // "E&xport" then "&Excel 97".
    typeInPopup({Qt::Key_X, Qt::Key_E});
    // X opens the export sub-menu and E picks an entry in it. The result is 40 + 5, the same code
    // that triggering mnuExp[5] gives.
    form.Affiche(form.OptionsGen, QPoint(10, 10));
    EXPECT_EQ(form.tag(), QStringLiteral("45"));
}

TEST(frmPopupMenuTest, FixedColumnTogglesItsCheckMarkEachTime)
{
    frmPopupMenu form;
    QAction* fixed = form.SousOpt[2];
    EXPECT_EQ(fixed->text(), QStringLiteral("Colonne fi&xe"));
    fixed->trigger();
    EXPECT_TRUE(fixed->isChecked());
    EXPECT_EQ(form.tag(), QStringLiteral("22"));
    // Emptied so that the second "22" must come from the second trigger: taking the mark off
    // reports the same code as putting it on.
    form.setTag(QString());
    fixed->trigger();
    EXPECT_FALSE(fixed->isChecked());
    EXPECT_EQ(form.tag(), QStringLiteral("22"));
}

TEST(frmPopupMenuTest, IndexAndTitleAreClearedOnceRead)
{
    frmPopupMenu form;
    // The menu opens with nothing highlighted: the first Down goes to entry 0 and the second to
    // entry 1, hence the index 1 below.
    typeInPopup({Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}); // "Jour férié &Légal"
    form.Affiche(form.MnuGestCalendrier, QPoint(10, 10));
    EXPECT_EQ(form.MnuTitre(), QStringLiteral("MnuCalendrier"));
    EXPECT_EQ(form.MnuTitre(), QString());
    EXPECT_EQ(form.Mnuindex(), 1);
    // -1 means that no choice is pending; 0 could not, as it is the index of a real entry.
    EXPECT_EQ(form.Mnuindex(), -1);

    form.MnuSaisie[5]->trigger();
    EXPECT_EQ(form.MnuTitre(), QStringLiteral("MnuSaisie"));
    EXPECT_EQ(form.Mnuindex(), 5);

    form.PFond[2]->trigger();
    EXPECT_EQ(form.MnuTitre(), QString()); // the background menu sets no title
    EXPECT_EQ(form.Mnuindex(), 2);
}

TEST(frmPopupMenuTest, LeavingTheMenuReportsNoChoice)
{
    frmPopupMenu form;
    // Leaves a code in the tag, so the empty tag expected below shows that an earlier choice does
    // not survive a menu left with Escape.
    form.Col[1]->trigger();
    typeInPopup({Qt::Key_Escape});
    form.Affiche(form.OptionsCol, QPoint(10, 10));
    EXPECT_EQ(form.tag(), QString());
    EXPECT_EQ(form.Mnuindex(), -1);
}

TEST(frmPopupMenuTest, MenusCarryTheirCaptionsAndSeparators)
{
    frmPopupMenu form;
    EXPECT_EQ(form.OptionsGen->title(), QStringLiteral("Options générales"));
    EXPECT_EQ(form.PopupSaisie->title(), QStringLiteral("&Menu Saisie"));
    // Separators take up an index in these arrays, so the entries after them are numbered
    // accordingly: MnuCalendrier[7] is a line and "&Quitter" is 8.
    EXPECT_TRUE(form.Opt[2]->isSeparator());
    EXPECT_TRUE(form.Opt[9]->isSeparator());
    EXPECT_TRUE(form.MnuCalendrier[7]->isSeparator());
    EXPECT_EQ(form.MnuCalendrier[8]->text(), QStringLiteral("&Quitter"));
    EXPECT_EQ(form.Opt[7]->menu()->actions().size(), 8);
}

TEST(frmPopupMenuTest, DocumentMenusReportTheirArrayAndIndexOnceRead)
{
    frmPopupMenu form;
    // "Cop&ier" with a click: the first entries are "&Insérer ...", a
    // separator and "&Couper".
    QTimer::singleShot(0, [&form] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        // The place to click is taken from the rectangle of the action in the open menu, since it
        // depends on the font and the style.
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(form.MnuLigDevFac[3]).center());
    });
    form.AfficheSurPremiere(form.MnuGestLigDevFac, QPoint(10, 10));
    EXPECT_EQ(form.MnuTitre(), QStringLiteral("MnuLigDevFac"));
    EXPECT_EQ(form.MnuTitre(), QString());
    EXPECT_EQ(form.Mnuindex(), 3);
    EXPECT_EQ(form.Mnuindex(), -1);

    struct Case { QAction* action; const char* titre; int index; const char* caption; };
    // Each row ties an index to its caption. The index is what Mnuindex() reports, so an entry
    // inserted in the middle of an array would shift the numbers after it.
    const Case cases[] = {
        {form.MnuLigDevFacIns[3], "MnuLigDevFacIns", 3, "Sous-t&otal"},
        {form.MnuLigDevFacAff[0], "MnuLigDevFacAff", 0, "&Plein écran"},
        {form.MnuLigDevFacOpt[2], "MnuLigDevFacOpt", 2, "Saut de &page avant"},
        {form.MnuLigDevFac[13], "MnuLigDevFac", 13, "&Métré général"},
        {form.MnuColDevFac[1], "MnuColDevFac", 1, "&Supprimer la colonne"},
        {form.MnuColDevFac[16], "MnuColDevFac", 16, "&Supprimer"},
        {form.MnuPrmDevFac[2], "MnuPrmDevFac", 2, "E&nregistrer sous ..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.action->text(), QString::fromUtf8(c.caption));
        c.action->trigger();
        EXPECT_EQ(form.MnuTitre(), QString::fromLatin1(c.titre)) << c.caption;
        EXPECT_EQ(form.Mnuindex(), c.index) << c.caption;
    }
    // With a separator at 1, "Cop&ier" at 3 is the third entry that can be chosen, not the fourth.
    for (int i : {1, 6, 9, 12, 14})
        EXPECT_TRUE(form.MnuLigDevFac[i]->isSeparator()) << i;
    EXPECT_EQ(form.MnuLigDevFac[0]->menu()->actions().size(), 4);
    EXPECT_EQ(form.MnuGestLigDevFac->title(), QStringLiteral("Lignes devis/facture"));
}

TEST(frmPopupMenuTest, TheColumnInsertionEntriesAreOnePerColumnAndReportTheColumnNumber)
{
    frmPopupMenu form;
    form.setColumnEntries({{1, QStringLiteral("Code")}, {3, QStringLiteral("Désignation")}});
    // The second call replaces the list of the first: 3 goes and 4 comes. The map is keyed by
    // column number and not by position, so the second entry is found, and reported, as 4.
    form.setColumnEntries({{1, QStringLiteral("Code")}, {4, QStringLiteral("Unité")}});
    EXPECT_EQ(form.MnuColDevFacIns.keys(), (QList<int>{1, 4})) << "the entries of before go";
    EXPECT_EQ(form.MnuColDevFac[0]->menu()->actions().size(), 2);
    form.MnuColDevFacIns[4]->trigger();
    EXPECT_EQ(form.MnuTitre(), QStringLiteral("MnuColDevFacIns"));
    EXPECT_EQ(form.Mnuindex(), 4);
}

TEST(frmPopupMenuTest, AHighlightedSubmenuEntryStaysClosedUntilChosen)
{
    frmPopupMenu form;
    QString active;
    // Starts as true so that a callback that did not run cannot pass for a closed sub-menu.
    bool open = true;
    // The 50 ms give a sub-menu that opens by itself the time to appear; a look taken at once
    // could miss it.
    QTimer::singleShot(50, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        active = popup->activeAction() ? popup->activeAction()->text() : QString();
        open = form.MnuLigDevFac[0]->menu()->isVisible();
        QTest::keyClick(popup, Qt::Key_Escape);
    });
    form.AfficheSurPremiere(form.MnuGestLigDevFac, QPoint(10, 10));
    EXPECT_EQ(active, QStringLiteral("&Insérer ..."));
    EXPECT_FALSE(open);
}

TEST(frmPopupMenuTest, ShownWithTheFirstEntryHighlightedSkipsWhatCannotBeChosen)
{
    frmPopupMenu form;
    // With entry 0 disabled and entry 1 a separator, the first one that can be chosen is entry 2.
    form.MnuLigDevFac[0]->setEnabled(false);
    QString active;
    QTimer::singleShot(0, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        active = popup->activeAction() ? popup->activeAction()->text() : QString();
        QTest::keyClick(popup, Qt::Key_Return);
    });
    form.AfficheSurPremiere(form.MnuGestLigDevFac, QPoint(10, 10));
    EXPECT_EQ(active, QStringLiteral("&Couper"));
    EXPECT_EQ(form.Mnuindex(), 2) << "Enter chooses the highlighted entry";
}
