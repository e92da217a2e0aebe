#pragma once

#include "grid/view/ImageCanvas.h"
#include "grid/view/SaisEditor.h"
#include "grid/view/WidgetSurface.h"
#include "platform/ctl/Forward.h"
#include "platform/dao/Forward.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QScrollBar;
class QWidget;

namespace grid {

class GridBinding;
class GridHost;
class GridPicture;
class Scroll;

// What a window says of its grid; the rest of the set-up is the same for
// every grid a window embeds.
struct GridSetup {
    GridHost* host = nullptr;
    dao::Database* database = nullptr;
    QString type = {};       // key of the layouts the user saves
    QString columns = {};    // shown columns, "Name@width//"
    QString complement = {}; // columns of the complement panel
    QString unmanaged = {};  // columns kept with each line but never shown
    int style = 0;
    int maxLines = -1; // below 0: the grid's own
    std::optional<quint32> inverseColour = {};
    QString savedSizes = {}; // entry of the "Scroll" section holding the sizes; empty: none
    // Lines as high as the text, whatever the scale of the desktop.
    bool fontHighLines = false;
    std::optional<int> bottomMargin = {};
    bool complementMenu = false;
    bool titleMenu = false;
};

// The canvas, surface, cell editor and event binding that put a grid on a
// form's picture box, entry field and scroll bar. Declared before the grid:
// the grid stores its layout through them as it goes.
class EmbeddedGrid {
public:
    EmbeddedGrid() = default;
    EmbeddedGrid(const EmbeddedGrid&) = delete;
    EmbeddedGrid& operator=(const EmbeddedGrid&) = delete;
    ~EmbeddedGrid();

    void setUp(Scroll& grid, QWidget* form, GridPicture* picture, ctl::StdSais* cell, QScrollBar* bar,
               const GridSetup& setup);
    // Stops the widgets calling the grid, for a window that lets its grid go
    // before its widgets.
    void release();

    ImageCanvas* canvas() const { return canvas_.get(); }
    SaisEditor* editor() const { return editor_.get(); }

private:
    std::unique_ptr<ImageCanvas> canvas_;
    std::unique_ptr<WidgetSurface> surface_;
    std::unique_ptr<SaisEditor> editor_;
    QPointer<GridBinding> binding_;
};

} // namespace grid
