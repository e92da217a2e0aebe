#pragma once

#include <QWidget>

class QKeyEvent;

namespace forms {

// A window whose keys do the same wherever they are typed: in the window
// itself or in a field it watches (installEventFilter(this)), they go to
// handleKey, and a key it leaves goes on as usual.
class KeyedWindow : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    // True when the key is taken; `watched` is the field it was typed in,
    // or the window.
    virtual bool handleKey(QKeyEvent* event, QObject* watched) = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace forms
