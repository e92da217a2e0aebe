#pragma once

#include <QEvent>
#include <QMenu>
#include <QObject>

#include <utility>

// Whether the last menu entry chosen was clicked rather than typed. A menu
// reopened after the window of a clicked entry closes would take the next
// click on another menu title only to close itself.
class MenuPointer : public QObject {
public:
    explicit MenuPointer(QObject* parent) : QObject(parent) {}
    void watch(QMenu* menu) { menu->installEventFilter(this); }
    // Read once, by the entry that runs.
    bool takeClicked() { return std::exchange(clicked_, false); }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonRelease)
            clicked_ = true;
        else if (e->type() == QEvent::KeyPress)
            clicked_ = false;
        return false;
    }

private:
    bool clicked_ = false;
};
