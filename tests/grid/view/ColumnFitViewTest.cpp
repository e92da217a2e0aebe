/*
 * Exercises fitColumnsToWindow on a real form, picture and scroll bar in three situations: columns
 * too wide for the window but not for the screen, too wide for the screen, and already fitting.
 * Each test builds a WideGrid, calls the function once, then reads back the form's width and the
 * columns' widths. Results are compared with the screen and font in use, since both vary between
 * machines.
 */
#include "grid/model/Colonne.h"
#include "grid/model/GridHost.h"
#include "grid/model/Scroll.h"
#include "grid/view/ColumnFit.h"
#include "grid/view/GridPicture.h"
#include "grid/view/ImageCanvas.h"
#include "grid/view/WidgetSurface.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A window laid out by its layout, 400 px wide, whose grid's columns take
// `widths` (the second one fixed).
struct WideGrid : grid::GridHost {
    explicit WideGrid(const QList<int>& widths)
    {
        form.resize(400, 240);
        picture = new grid::GridPicture(&form);
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(picture);
        bar = new QScrollBar(Qt::Vertical, picture);
        canvas = std::make_unique<grid::ImageCanvas>(picture);
        picture->setCanvas(canvas.get());
        surface = std::make_unique<grid::WidgetSurface>(&form, picture, bar);
        for (int i = 0; i < widths.size(); ++i) {
            auto c = std::make_unique<grid::Colonne>();
            c->setIdentifiant(QStringLiteral("C%1").arg(i));
            c->setTitreLong(QStringLiteral("Colonne %1").arg(i));
            c->setTitreCourt(QStringLiteral("Quantité %1").arg(i));
            c->setLargeur(widths[i]);
            // Index 1 here is column 2 for the grid, whose columns are numbered from 1.
            c->setStyle(i == 1 ? 2 | grid::colstyle::LargeurFixe : 2);
            c->setLocalisation(grid::place::Grille);
            grid.AddCol(std::move(c));
        }
        // The form is never shown, so the layout must be run by hand to give the picture its size
        // before the grid is set up on it.
        layout->activate();
        grid.setHost(this);
        grid.setSurface(surface.get());
        grid.setCanvas(canvas.get());
        grid.setStyle(grid::gridstyle::Memoire);
        grid.FinParam();
    }
    // Every column's cell ends inside the grid.
    void expectAllInside() const
    {
        for (int i = 1; i <= grid.NbCol(); ++i) {
            const QRect cell = grid.editRect(1, i);
            EXPECT_GT(cell.width(), 0) << i;
            EXPECT_LE(cell.right(), grid.usableWidth()) << i;
        }
    }

    QWidget form;
    grid::GridPicture* picture = nullptr;
    QScrollBar* bar = nullptr;
    std::unique_ptr<grid::ImageCanvas> canvas;
    std::unique_ptr<grid::WidgetSurface> surface;
    // Declared last so that it is destroyed first, while the surface, canvas and widgets it was
    // given still exist.
    grid::Scroll grid;
};

int availableWidth()
{
    return QGuiApplication::primaryScreen()->availableGeometry().width();
}

} // namespace

TEST(ColumnFitViewTest, AWindowTooNarrowForItsColumnsIsWidenedAndTheColumnsKeepTheirWidths)
{
    // 4 + 4 x 151 = 608 px of columns in a 400 px window.
    WideGrid g({150, 150, 150, 150});
    // These two conditions make the case meaningful: the columns must not fit at first, and the
    // screen must have room for 608 pixels plus what surrounds the grid, or narrowing could be
    // legitimate.
    ASSERT_LT(g.grid.usableWidth(), 608);
    ASSERT_GT(availableWidth(), 700);
    grid::fitColumnsToWindow(g.grid, &g.form);
    EXPECT_GE(g.grid.usableWidth(), 608);
    EXPECT_LE(g.form.width(), availableWidth());
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(g.grid.colonne(i)->Largeur(), 150);
    g.expectAllInside();
}

TEST(ColumnFitViewTest, ColumnsWiderThanTheScreenAreNarrowedDownToTheirTitlesTheFixedOneKept)
{
    const int wide = availableWidth();
    // The widths add up to one and a half screens plus 120, so widening the form cannot be enough:
    // on 1000 pixels they are 500, 120, 500 and 500.
    WideGrid g({wide / 2, 120, wide / 2, wide / 2});
    grid::fitColumnsToWindow(g.grid, &g.form);
    EXPECT_LE(g.form.width(), wide);
    EXPECT_EQ(g.grid.colonne(2)->Largeur(), 120);
    const QFontMetrics metrics(g.form.font());
    // The floor is the short title's width in the form's font plus 2 pixels, checked on the fixed
    // column too.
    for (int i = 1; i <= 4; ++i)
        EXPECT_GE(g.grid.colonne(i)->Largeur(), metrics.horizontalAdvance(g.grid.colonne(i)->TitreCourt()) + 2);
    g.expectAllInside();
}

TEST(ColumnFitViewTest, ColumnsThatFitAreLeftAsTheyAre)
{
    // Counted as in the first test, these take 4 + 101 + 81 + 61 = 247 pixels, well within 400, so
    // neither form nor columns may change.
    WideGrid g({100, 80, 60});
    grid::fitColumnsToWindow(g.grid, &g.form);
    EXPECT_EQ(g.form.width(), 400);
    EXPECT_EQ(g.grid.colonne(1)->Largeur(), 100);
}
