#include "grid/view/ColumnFit.h"

#include "core/forms/ScreenFit.h"
#include "grid/model/Colonne.h"
#include "grid/model/Scroll.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace grid {

namespace {

// Below this a column shows no figure at all.
constexpr int kLeastWidth = 24;

// A narrowed column still holds its short title.
int leastWidth(const Colonne& c, const QFontMetrics& metrics)
{
    return std::max(kLeastWidth, metrics.horizontalAdvance(c.TitreCourt()) + 2);
}

// The width the shown columns take, as the grid lays them out: each with
// its separator, after the grid's left margin, the last one whole.
int neededWidth(const Scroll& grid)
{
    int width = 4;
    for (int i = 1; i <= grid.NbCol(); ++i)
        if (const Colonne* c = grid.colonne(i); c->shownInGrid())
            width += c->Largeur() + 1;
    return width;
}

void widenWindow(QWidget* form, int missing)
{
    const QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QMargins frame = expectedMargins(form);
    const int room = screen->availableGeometry().width() - frame.left() - frame.right();
    const int width = std::min(form->width() + missing, room);
    if (width <= form->width())
        return;
    form->resize(width, form->height());
    if (QLayout* layout = form->layout()) {
        layout->invalidate();
        layout->activate();
    }
}

void narrowColumns(Scroll& grid, int excess, const QFontMetrics& metrics)
{
    int spare = 0;
    for (int i = 1; i <= grid.NbCol(); ++i)
        if (const Colonne* c = grid.colonne(i); c->shownInGrid() && !c->hasStyle(colstyle::LargeurFixe))
            spare += std::max(0, c->Largeur() - leastWidth(*c, metrics));
    if (spare <= 0)
        return;
    excess = std::min(excess, spare);
    int taken = 0;
    for (int i = 1; i <= grid.NbCol() && taken < excess; ++i) {
        Colonne* c = grid.colonne(i);
        if (!c->shownInGrid() || c->hasStyle(colstyle::LargeurFixe))
            continue;
        // Rounded up, so the last pixels are not left over.
        const int own = std::max(0, c->Largeur() - leastWidth(*c, metrics));
        const int cut = std::min({own, excess - taken, (own * excess + spare - 1) / spare});
        c->setLargeur(c->Largeur() - cut);
        taken += cut;
    }
}

} // namespace

void fitColumnsToWindow(Scroll& grid, QWidget* form)
{
    if (!form || !grid.finParamDone() || grid.NbCol() == 0)
        return;
    const int missing = neededWidth(grid) - grid.usableWidth();
    if (missing <= 0)
        return;
    widenWindow(form, missing);
    const int excess = neededWidth(grid) - grid.usableWidth();
    if (excess > 0)
        narrowColumns(grid, excess, form->fontMetrics());
    grid.InitFnctTaille();
}

} // namespace grid
