/*
 * Presents the widgets around a grid to the grid's model, which knows them only through the
 * abstract surface interface. The widgets are referred to and not owned, and the model can ask
 * whether the header and the scroll bar exist before laying them out.
 */
#pragma once

#include "grid/model/GridSurface.h"

#include <QPointer>
#include <QScrollBar>
#include <QWidget>

namespace grid {

// The host form, drawing surface, header surface and scroll bar of a grid
// as widgets.
class WidgetSurface : public GridSurface {
public:
    // A grid without a scroll bar or header passes null for them, and the calls about them then
    // have no effect.
    WidgetSurface(QWidget* form, QWidget* surface, QScrollBar* bar = nullptr, QWidget* header = nullptr);

    QSize formInnerSize() const override;
    QSize formSizeTwips() const override;
    void setFormSizeTwips(const QSize& size) override;
    bool formMinimized() const override;
    bool formMaximized() const override;
    QRect surfaceRect() const override;
    void setSurfaceRect(const QRect& rect) override;
    QSize surfaceInnerSize() const override;
    // Turns false once the header widget is destroyed, as the guarded pointer is then cleared.
    bool hasHeaderSurface() const override { return header_ != nullptr; }
    int headerWidth() const override;
    void setHeaderWidth(int width) override;
    bool hasScrollBar() const override { return bar_ != nullptr; }
    int scrollBarWidth() const override;
    void setScrollBarWidth(int width) override;
    void placeScrollBar(const QRect& rect) override;
    void setScrollBarPageStep(int step) override;
    void setScrollBarRange(int maximum, int value) override;
    void enableScrollBar() override;
    bool formActive() const override;
    bool focusInGrid() const override;
    void setPointer(int resource) override;
    // The grid's edit field, for telling where the focus went.
    void setEditorWidget(QWidget* editor) { editor_ = editor; }

private:
    // Guarded pointers become null when their widget is deleted, whatever the order in which the
    // form tears its children down.
    QPointer<QWidget> form_;
    QPointer<QWidget> surface_;
    QPointer<QScrollBar> bar_;
    QPointer<QWidget> header_;
    QPointer<QWidget> editor_;
};

} // namespace grid
