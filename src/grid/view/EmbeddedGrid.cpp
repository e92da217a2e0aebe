/*
 * Puts a grid on a window's widgets in one call and takes it off again. The set-up first creates
 * the canvas, surface and editor, then copies the window's choices into the grid, closes the
 * parameter phase, fits the columns and finally binds the events. Screen updating is off from
 * start to finish.
 */
#include "grid/view/EmbeddedGrid.h"

#include "grid/view/ColumnFit.h"
#include "grid/model/Scroll.h"
#include "grid/view/FrmScrollParam.h"
#include "grid/view/GridBinding.h"
#include "grid/view/GridPicture.h"
#include "grid/view/GridTitleMenu.h"
#include "platform/ctl/StdSais.h"

#include <QtGlobal>

namespace grid {

EmbeddedGrid::~EmbeddedGrid()
{
    release();
}

void EmbeddedGrid::release()
{
    // The QPointer is null if the binding is already gone, and deleting null does nothing, so a
    // repeated call is harmless.
    delete binding_.data();
    binding_ = nullptr;
}

void EmbeddedGrid::setUp(Scroll& grid, QWidget* form, GridPicture* picture, ctl::StdSais* cell, QScrollBar* bar,
                         const GridSetup& setup)
{
    // A second set-up must drop the old binding before the objects below are replaced.
    release();
    grid.setMajEcran(false);
    canvas_ = std::make_unique<ImageCanvas>(picture);
    picture->setCanvas(canvas_.get());
    surface_ = std::make_unique<WidgetSurface>(form, picture, bar);
    surface_->setEditorWidget(cell);
    editor_ = std::make_unique<SaisEditor>(cell);
    grid.setEditor(editor_.get());
    grid.setSurface(surface_.get());
    grid.setCanvas(canvas_.get());

    grid.setHost(setup.host);
    grid.setDataBase(setup.database);
    grid.setStyle(setup.style);
    if (setup.inverseColour)
        grid.setCouleurInverse(*setup.inverseColour);
    if (setup.maxLines >= 0)
        grid.setMaxLigne(setup.maxLines);
    grid.setTypeParametrage(setup.type);
    if (!setup.savedSizes.isEmpty())
        grid.ChargeTaille(QStringLiteral("Scroll"), setup.savedSizes);
    grid.setListeColOrigine(setup.columns);
    grid.setListeComplOrigine(setup.complement);
    grid.setListeColNonGereOrigine(setup.unmanaged);
    if (setup.fontHighLines) {
        // A text height of 20 gives lines of 22 and a cell of 24; a height of 12 gives the minimum
        // line of 16.
        const int lineHeight = qMax(16, picture->fontMetrics().height() + 2);
        grid.setHauteurLigne(lineHeight);
        cell->resize(cell->width(), lineHeight + 2);
    }
    grid.FinParam(true);
    fitColumnsToWindow(grid, form->window());
    // FinParam measures the bottom margin from the picture box.
    if (setup.bottomMargin)
        grid.setMargeBas(*setup.bottomMargin);
    if (setup.fontHighLines)
        editor_->park();
    // Bound last, once the grid has its columns and sizes.
    binding_ = new GridBinding(grid, picture, cell, bar);
    if (setup.complementMenu)
        installComplement(grid, form);
    if (setup.titleMenu)
        installTitleMenu(grid, form);
    grid.setMajEcran(true);
}

} // namespace grid
