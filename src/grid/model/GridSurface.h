#pragma once

#include <QRect>
#include <QSize>

namespace grid {

// What the grid reads and moves of its host form, drawing surface, separate
// header surface and scroll bar, in pixels of the host form (the form's
// outer size in twips, as the saved layouts hold it). The window layer gives
// the widgets behind it; tests give plain numbers.
class GridSurface {
public:
    virtual ~GridSurface() = default;

    // Host form.
    virtual QSize formInnerSize() const = 0;
    virtual QSize formSizeTwips() const = 0;
    virtual void setFormSizeTwips(const QSize& size) = 0;
    virtual bool formMinimized() const { return false; }
    virtual bool formMaximized() const { return false; }

    // Drawing surface: position and outer size in the form; its inner size
    // (without border).
    virtual QRect surfaceRect() const = 0;
    virtual void setSurfaceRect(const QRect& rect) = 0;
    virtual QSize surfaceInnerSize() const = 0;

    // Separate header surface, when the host gave one.
    virtual bool hasHeaderSurface() const { return false; }
    virtual int headerWidth() const { return 0; }
    virtual void setHeaderWidth(int) {}

    // Scroll bar, when the host gave one.
    virtual bool hasScrollBar() const { return false; }
    virtual int scrollBarWidth() const { return 0; }
    virtual void setScrollBarWidth(int) {}
    virtual void placeScrollBar(const QRect&) {}
    virtual void setScrollBarPageStep(int) {}
    // Range from 1 to `maximum`, at `value`, without a change event.
    virtual void setScrollBarRange(int /*maximum*/, int /*value*/) {}
    virtual void enableScrollBar() {}

    // Focus: the host is the active form; the control that has the focus is
    // the surface, the edit field or the scroll bar.
    virtual bool formActive() const { return true; }
    virtual bool focusInGrid() const { return false; }

    // Mouse pointer: 0 the default, else the grid's cursor resource (102
    // column resize, 105 and 106 sort, 208 column move).
    virtual void setPointer(int /*resource*/) {}
};

} // namespace grid
