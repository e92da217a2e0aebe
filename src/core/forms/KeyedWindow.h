#pragma once

#include <QKeyEvent>
#include <QWidget>

namespace forms {

// A window whose keys do the same wherever they are typed: in the window
// itself or in a field it watches (installEventFilter(this)), they go to
// handleKey, and a key it leaves goes on as usual. `Base` is the window's
// Qt class, QWidget or QDialog.
template <class Base>
class KeyRouting : public Base {
public:
    using Base::Base;

protected:
    // True when the key is taken; `watched` is the field it was typed in,
    // or the window.
    virtual bool handleKey(QKeyEvent* event, QObject* watched) = 0;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(event), watched))
            return true;
        return Base::eventFilter(watched, event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (!handleKey(event, this))
            Base::keyPressEvent(event);
    }
};

class KeyedWindow : public KeyRouting<QWidget> {
    Q_OBJECT
public:
    using KeyRouting::KeyRouting;
};

} // namespace forms
