/*
 * Connects a grid to the widgets of a form. The canvas, surface and cell editor are stored in the
 * caller's owning pointers and the grid gets raw pointers to them.
 */
#include "grid/view/AttachGrid.h"

#include "core/messages/AfficheMessage.h"
#include "grid/model/Scroll.h"
#include "grid/view/GridPicture.h"
#include "platform/ctl/StdSais.h"

namespace grid {

void attachGrid(Scroll& grid, GridWidgets widgets, QWidget* form, GridPicture* picture, ctl::StdSais* cell,
                QScrollBar* bar)
{
    // GridWidgets holds references, so these assignments fill the form's own pointers although the
    // struct is passed by value.
    widgets.canvas = std::make_unique<ImageCanvas>(picture);
    picture->setCanvas(widgets.canvas.get());
    widgets.surface = std::make_unique<WidgetSurface>(form, picture, bar);
    widgets.surface->setEditorWidget(cell);
    widgets.editor = std::make_unique<SaisEditor>(cell);
    grid.setEditor(widgets.editor.get());
    grid.setSurface(widgets.surface.get());
    grid.setCanvas(widgets.canvas.get());
}

bool cellEntryAccepted(ctl::StdSais* cell)
{
    QString error;
    cell->GetMessageErreur(error);
    if (error.isEmpty())
        return true;
    AfficheMessage(error, QStringLiteral("Erreur saisie"));
    return false;
}

} // namespace grid
