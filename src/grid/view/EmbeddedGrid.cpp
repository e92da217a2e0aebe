#include "grid/view/EmbeddedGrid.h"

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
    delete binding_.data();
    binding_ = nullptr;
}

void EmbeddedGrid::setUp(Scroll& grid, QWidget* form, GridPicture* picture, ctl::StdSais* cell, QScrollBar* bar,
                         const GridSpec& spec)
{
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

    grid.setHost(spec.host);
    grid.setDataBase(spec.database);
    grid.setStyle(spec.style);
    if (spec.inverseColour)
        grid.setCouleurInverse(*spec.inverseColour);
    if (spec.maxLines >= 0)
        grid.setMaxLigne(spec.maxLines);
    grid.setTypeParametrage(spec.type);
    if (!spec.savedSizes.isEmpty())
        grid.ChargeTaille(QStringLiteral("Scroll"), spec.savedSizes);
    grid.setListeColOrigine(spec.columns);
    grid.setListeComplOrigine(spec.complement);
    grid.setListeColNonGereOrigine(spec.unmanaged);
    if (spec.fontHighLines) {
        const int lineHeight = qMax(16, picture->fontMetrics().height() + 2);
        grid.setHauteurLigne(lineHeight);
        cell->resize(cell->width(), lineHeight + 2);
    }
    grid.FinParam(true);
    // FinParam measures the bottom margin from the picture box.
    if (spec.bottomMargin)
        grid.setMargeBas(*spec.bottomMargin);
    if (spec.fontHighLines)
        editor_->park();
    binding_ = new GridBinding(grid, picture, cell, bar);
    if (spec.complementMenu)
        installComplement(grid, form);
    if (spec.titleMenu)
        installTitleMenu(grid, form);
    grid.setMajEcran(true);
}

} // namespace grid
