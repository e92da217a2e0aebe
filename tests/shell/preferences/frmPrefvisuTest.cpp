/*
 * Tests the tree view of the preference catalogue and its way into the grid editor. The tree is
 * built from the fixture's catalogue, whole or for one section; Enter on a leaf opens an
 * FrmPreference on that leaf's section, while Enter on a line with children only beeps. The editor
 * is a separate top-level window, so the tests look for it among the application's widgets.
 */
#include "shell/preferences/frmPrefvisu.h"

#include "PreferencesFixture.h"

#include "platform/win/Beep.h"
#include "shell/preferences/FrmPreference.h"
#include "support/FormTexts.h"

#include <QPointer>
#include <QTreeWidget>

namespace {

class frmPrefvisuTest : public PreferencesTest {
protected:
    void TearDown() override
    {
        // The fixture holds no pointer to editors opened from the tree. topLevelWidgets returns a
        // list of its own, so deleting while looping over it does no harm.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<FrmPreference*>(w))
                delete w;
        if (form)
            delete form.data();
        PreferencesTest::TearDown();
    }
    frmPrefvisu& open(const QString& section = QString())
    {
        form = new frmPrefvisu;
        form->Affiche(nullptr, section);
        QApplication::setActiveWindow(form);
        return *form;
    }
    // Returns the first visible editor or null; a hidden one does not count as opened.
    FrmPreference* editor()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<FrmPreference*>(w); f && f->isVisible())
                return f;
        return nullptr;
    }
    QPointer<frmPrefvisu> form;
};

TEST_F(frmPrefvisuTest, TheCatalogueShowsAsATreeOfClosedSections)
{
    open();
    QTreeWidget* tree = form->Outline;
    // The third root is DOUBLON, which has level 1 in the catalogue although it is not a heading.
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    QTreeWidgetItem* editions = tree->topLevelItem(0);
    EXPECT_EQ(editions->text(0), "Editions");
    EXPECT_EQ(editions->childCount(), 4);
    EXPECT_FALSE(editions->isExpanded());
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "Règlements");
    // MODRME and CACHE: the tree also lists the inactive item, which the grid leaves out.
    EXPECT_EQ(tree->topLevelItem(1)->childCount(), 2);
    EXPECT_EQ(tree->currentItem(), editions);

    form->close();
    open("Règlements");
    ASSERT_EQ(form->Outline->topLevelItemCount(), 1);
    EXPECT_EQ(form->Outline->topLevelItem(0)->childCount(), 2);
}

TEST_F(frmPrefvisuTest, EnterOnALeafOpensItsSectionAndOnALineWithSubLinesBeeps)
{
    open();
    // The count is shared by the whole process, so it is cleared before being measured.
    win::resetBeepCount();
    QTest::keyClick(form->Outline, Qt::Key_Return);
    EXPECT_EQ(win::beepCount(), 1);
    EXPECT_EQ(editor(), nullptr);

    form->Outline->setCurrentItem(form->Outline->topLevelItem(1)->child(0));
    QTest::keyClick(form->Outline, Qt::Key_Return);
    FrmPreference* opened = editor();
    ASSERT_NE(opened, nullptr);
    // The section name reaches the editor in capitals, yet still matches "Règlements" in the
    // catalogue.
    EXPECT_EQ(opened->section(), "RÈGLEMENTS");
    ASSERT_EQ(opened->sheet().lines().size(), 2);
    EXPECT_EQ(opened->sheet().lines()[1].id, "MODRME");
    EXPECT_EQ(win::beepCount(), 1);
}

TEST_F(frmPrefvisuTest, TextsFitAtEveryScale)
{
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmPrefvisu"), [] {
        auto* f = new frmPrefvisu;
        f->Affiche(nullptr);
        return static_cast<QWidget*>(f);
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace
