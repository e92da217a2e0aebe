#include "GridFixture.h"

#include <gtest/gtest.h>

using namespace grid;

namespace {

// The surface leaves 380 pixels of room: three shown columns and a hidden one
// of 100 pixels added to them.
struct FitCase {
    const char* name;
    QList<int> widths;     // of the shown columns A, B, C
    QList<bool> fixed;     // fixed width (no narrowing)
    bool added;
    QList<int> after;      // A, B, C, then the added D
};

TEST(TitleMenuFitTest, AddedColumnsNarrowOthersDownToNineteenPixelsOrNothingChanges)
{
    const FitCase cases[] = {
        {"room enough", {80, 80, 80}, {false, false, false}, true, {80, 80, 80, 100}},
        // 353 + 101 is too much; at 19 pixels the added column fits alone.
        {"added column narrowed", {90, 90, 170}, {false, false, false}, true, {90, 90, 170, 19}},
        // 13 pixels too many: the first column wider than 13 + 19 gives them.
        {"first wide column gives", {20, 200, 150}, {false, false, false}, true, {20, 187, 150, 19}},
        // 23 too many and no column wide enough alone: narrowed in turn.
        {"several narrowed", {40, 40, 300}, {false, false, true}, true, {19, 38, 300, 19}},
        {"fixed widths cannot give", {120, 120, 120}, {true, true, true}, false, {120, 120, 120, 100}},
        {"not even at nineteen pixels", {19, 19, 330}, {false, false, true}, false, {19, 19, 330, 100}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSurface surface;
        RecordingHost host;
        Scroll grid;
        const QStringList ids{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
        for (int i = 0; i < 3; ++i)
            grid.AddCol(makeColumn(ids[i], c.widths[i], c.fixed[i] ? 2 | colstyle::LargeurFixe : 2));
        grid.AddCol(makeColumn(QStringLiteral("D"), 100, 2, place::Connue));
        grid.setHost(&host);
        grid.setSurface(&surface);
        grid.setStyle(gridstyle::Memoire | gridstyle::Personnalisable);
        grid.FinParam();
        ASSERT_EQ(grid.usableWidth(), 380);
        ASSERT_EQ(grid.hiddenColumns(), QList<int>{4});

        EXPECT_EQ(grid.AjouteColonnes({4}), c.added);
        QList<int> widths;
        for (int i = 1; i <= 4; ++i)
            widths << grid.colonne(i)->Largeur();
        EXPECT_EQ(widths, c.after);
        EXPECT_EQ(grid.colonne(4)->shownInGrid(), c.added);
        EXPECT_EQ(grid.colonne(4)->Localisation(), c.added ? place::Connue | place::Grille : place::Connue);
    }
}

TEST(TitleMenuListsTest, FixedColumnsAndPicturesStayWhereTheyAre)
{
    FakeSurface surface;
    RecordingHost host;
    Scroll grid;
    grid.AddCol(makeColumn(QStringLiteral("Code"), 60, 2, place::Grille | place::Fixe));
    grid.AddCol(makeColumn(QStringLiteral("Lib"), 120));
    grid.AddCol(makeColumn(QStringLiteral("Photo"), 20, colstyle::Image, place::Connue));
    grid.AddCol(makeColumn(QStringLiteral("Note"), 80, 2, place::Complement));
    grid.setHost(&host);
    grid.setSurface(&surface);
    grid.setStyle(gridstyle::Memoire | gridstyle::Complement);
    grid.FinParam();

    EXPECT_EQ(grid.shownColumnsFor(1), QList<int>{});        // on a fixed column nothing is offered
    EXPECT_EQ(grid.shownColumnsFor(2), (QList<int>{1, 2}));
    EXPECT_EQ(grid.complementColumns(false), (QList<int>{1, 2}));
    EXPECT_EQ(grid.complementColumns(true), QList<int>{4});
    EXPECT_EQ(grid.complementList(), QStringList{QStringLiteral("Note")});
    // Customising needs the grid's bit and the user's right.
    EXPECT_FALSE(grid.personnalisable());
    grid.setStyle(grid.Style() | gridstyle::Personnalisable);
    EXPECT_TRUE(grid.personnalisable());
    Scroll::setLayoutRight(false);
    EXPECT_FALSE(grid.personnalisable());
    Scroll::setLayoutRight(true);

    EXPECT_TRUE(grid.SupprimeColonne(2));
    EXPECT_EQ(grid.colonne(2)->Localisation(), place::Connue);
    grid.AjouteDansComplement({2});
    EXPECT_EQ(grid.complementList(), (QStringList{QStringLiteral("Lib"), QStringLiteral("Note")}));
    EXPECT_TRUE(grid.complementToRebuild());
}

} // namespace
