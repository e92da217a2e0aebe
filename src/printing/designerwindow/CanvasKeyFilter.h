#pragma once

#include <QObject>

#include <functional>

class QAbstractScrollArea;
class QWidget;

// The canvas's own keys: arrows scroll by the scroll bars' small step,
// Page Up and Page Down by their large step; Delete and the space bar are
// handed on; F10 goes nowhere.
class CanvasKeyFilter : public QObject {
    Q_OBJECT
public:
    CanvasKeyFilter(QWidget* canvas, QAbstractScrollArea* area);
    std::function<void()> deletePressed;
    std::function<void()> spacePressed;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractScrollArea* area_;
};
