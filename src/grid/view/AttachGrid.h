#pragma once

#include "grid/view/ImageCanvas.h"
#include "grid/view/SaisEditor.h"
#include "grid/view/WidgetSurface.h"
#include "platform/ctl/Forward.h"

#include <memory>

class QScrollBar;

namespace grid {

class GridPicture;
class Scroll;

// The canvas, surface and cell editor that put `grid` on a form's picture
// box, its entry field and its scroll bar; the form keeps them.
struct GridWidgets {
    std::unique_ptr<ImageCanvas>& canvas;
    std::unique_ptr<WidgetSurface>& surface;
    std::unique_ptr<SaisEditor>& editor;
};

void attachGrid(Scroll& grid, GridWidgets widgets, QWidget* form, GridPicture* picture, ctl::StdSais* cell,
                QScrollBar* bar);

// Whether a grid's cell may be left: an entry its format refuses is shown
// ("Erreur saisie") and keeps the cell.
bool cellEntryAccepted(ctl::StdSais* cell);

} // namespace grid
