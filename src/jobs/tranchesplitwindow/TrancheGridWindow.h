#pragma once

#include "core/forms/ToolWindow.h"
#include "grid/model/GridHost.h"
#include "grid/model/Scroll.h"
#include "grid/view/EmbeddedGrid.h"
#include "platform/ctl/Forward.h"
#include "platform/dao/Forward.h"

#include <functional>

class QHBoxLayout;
class QScrollBar;
namespace grid {
class GridPicture;
} // namespace grid

// A window holding one grid, a row a tranche, over a bar the window fills:
// it opens over its caller, goes with it (it holds the caller's data),
// refuses to leave a cell whose entry its format refuses, and keeps the
// user's layout of the grid as it closes.
class TrancheGridWindow : public forms::ToolWindow, public grid::GridHost {
    Q_OBJECT
public:
    ~TrancheGridWindow() override;

    grid::Scroll& grille() { return grid_; }

    bool CelluleLostFocus(const QString& nomScroll) override;

    ctl::StdSais* SaisScroll = nullptr;
    grid::GridPicture* PicScroll = nullptr;
    QScrollBar* BarreScroll = nullptr;

protected:
    TrancheGridWindow(const QString& name, const QSize& gridSize, dao::Database& db);

    // `form` titled `title`, its rows read by `load` (false: nothing to
    // show), its grid set up and shown over `caller`; none when it did not
    // open.
    template <class Form>
    static Form* opened(QWidget* caller, Form* form, const QString& title, const std::function<bool()>& load)
    {
        return form->loadAndOpen(caller, title, load) ? form : nullptr;
    }

    // The window's grid; its host and database are the window's.
    virtual grid::GridSetup gridSetup() const = 0;
    // The rows, written again.
    virtual void showRows() = 0;
    // The entry of the current cell, on row `row` (from 0), taken; false
    // keeps the cell.
    virtual bool rowLeft(int row) = 0;
    // Lines 1 to `count` written again by `fill`, then shown.
    void showLines(int count, const std::function<void(int line)>& fill);
    void release() override;

    dao::Database& db_;
    QHBoxLayout* bar_ = nullptr;
    grid::EmbeddedGrid embedded_;
    grid::Scroll grid_;

private:
    bool loadAndOpen(QWidget* caller, const QString& title, const std::function<bool()>& load);
};
