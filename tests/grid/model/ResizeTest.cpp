/*
 * Checks how a memory grid follows a change in the size of its form. The fixture builds a
 * five-column grid on a fake surface and lets it save a first layout; the tests then change
 * surface.inner, call Resize() and read back the surface rectangle and the column widths. When the
 * new size leaves too little room, Resize() shows a message and puts the earlier sizes back, so a
 * MessageRecorder has to exist before that call.
 */
#include "GridFixture.h"
#include "support/MessageRecorder.h"

#include "grid/model/LayoutStore.h"

#include <gtest/gtest.h>

using namespace grid;

namespace {

class ResizeTest : public ::testing::Test {
protected:
    // FinParam() comes last because it works from the columns, surface, database, style and kind
    // given before it.
    void SetUp() override
    {
        grid.AddCol(makeColumn(QStringLiteral("Ref"), 80));
        grid.AddCol(makeColumn(QStringLiteral("Lib"), 200));
        grid.AddCol(makeColumn(QStringLiteral("Fixe"), 30, 2 | colstyle::LargeurFixe));
        grid.AddCol(makeColumn(QStringLiteral("Hors"), 50, 2, place::Connue));
        grid.AddCol(makeColumn(QStringLiteral("Fin"), 20));
        grid.setSurface(&surface);
        grid.setDataBase(file.db.get());
        grid.setStyle(gridstyle::Memoire);
        grid.setTypeParametrage(QStringLiteral("RESIZE"));
        grid.FinParam();
    }
    QList<int> widths() const
    {
        QList<int> out;
        for (int i = 1; i <= grid.NbCol(); ++i)
            out << grid.colonne(i)->Largeur();
        return out;
    }

    // The grid is declared last so that it is destroyed first, while the file and the surface it
    // points to still exist.
    CompanyFile file;
    FakeSurface surface;
    Scroll grid;
};

TEST_F(ResizeTest, WidthChangeIsSharedByTheShownColumns)
{
    surface.inner += QSize(41, 30);
    grid.Resize();
    // The distances to the form's edges are kept, -10 on the right and -60 at the bottom: width
    // 441 - 10 - 10 = 421, height 330 - 60 - 40 = 230.
    EXPECT_EQ(surface.surface, QRect(10, 40, 421, 230));
    // The saved layout put the shown columns first. 41 over four shown
    // columns: 10 each, not to the fixed one, the hidden one or the last of all.
    EXPECT_EQ(grid.GetIdentifiant(5), QStringLiteral("Hors"));
    EXPECT_EQ(widths(), (QList<int>{90, 210, 30, 30, 50}));
    EXPECT_EQ(grid.NbLigne(), (230 - 16 - 4) / 16);
}

TEST_F(ResizeTest, NoRoomRestoresEverySize)
{
    const QRect before = surface.surface;
    const QList<int> widthsBefore = widths();
    surface.inner = QSize(400, 50); // 50 + (40 + 200 - 300) - 40 <= 0: no height left
    MessageRecorder messages;
    grid.Resize();
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.shown[0].text(), QStringLiteral("Problème dans la mise en forme de la feuille !\nRestitution du contexte initial."));
    EXPECT_EQ(messages.titles[0], QStringLiteral("Attention"));
    EXPECT_EQ(surface.surface, before);
    EXPECT_EQ(widths(), widthsBefore);
    EXPECT_EQ(surface.inner, QSize(400, 300)) << "the form gets its size back";
}

TEST_F(ResizeTest, TooLowForOneLineRestoresEverySize)
{
    // 125 - 60 - 40 = 25 pixels; less the 16 + 4 taken off before lines are counted, 5 remain,
    // under the 16 of one line.
    surface.inner = QSize(300, 125); // surface 25 pixels high: no line fits
    MessageRecorder messages;
    grid.Resize();
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("pas assez de place")));
    EXPECT_EQ(surface.surface, QRect(10, 40, 380, 200));
    EXPECT_EQ(widths(), (QList<int>{80, 200, 30, 20, 50}));
    EXPECT_EQ(surface.inner, QSize(400, 300));
}

TEST_F(ResizeTest, LayoutWithoutShownColumnsFollowsTheFormSafely)
{
    // Blanks the column lists of the row the fixture's grid created, so that a second grid of the
    // same kind loads a layout showing nothing.
    LayoutStore store(file.db.get());
    ASSERT_TRUE(store.open());
    ASSERT_TRUE(store.writeTexts(grid.layoutId(), QStringLiteral(" "), QStringLiteral(" "), QString()));
    Scroll empty;
    for (const char* id : {"Ref", "Lib"})
        empty.AddCol(makeColumn(QString::fromUtf8(id), 80));
    empty.setSurface(&surface);
    empty.setDataBase(file.db.get());
    empty.setStyle(gridstyle::Memoire);
    empty.setTypeParametrage(QStringLiteral("RESIZE"));
    empty.FinParam();
    EXPECT_FALSE(empty.GetCol(QStringLiteral("Ref"))->shownInGrid());
    surface.inner += QSize(60, 0);
    MessageRecorder messages;
    empty.Resize();
    EXPECT_TRUE(messages.texts.isEmpty());
    // 400 + 60 - 10 - 10 = 440: the surface grows although no column can take the extra 60.
    EXPECT_EQ(surface.surface.width(), 440);
    EXPECT_EQ(empty.GetCol(QStringLiteral("Ref"))->Largeur(), 80);
    EXPECT_EQ(empty.NumDernColAff(), 0);
}

} // namespace
