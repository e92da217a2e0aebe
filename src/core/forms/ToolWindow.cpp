/*
 * Gives tool windows their opening, key handling and closing. openOver shows the window or closes
 * it according to the result of its loading; WA_DeleteOnClose then makes any accepted close
 * destroy it. Closing goes through closeEvent, which calls release once before the window leaves
 * the form handling.
 */
#include "core/forms/ToolWindow.h"

#include "core/forms/FormOpening.h"
#include "core/forms/FormKeys.h"
#include "platform/ctl/VirtualKeys.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace forms {

ToolWindow::ToolWindow(const QString& name, const QString& title, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(name);
    if (!title.isEmpty())
        setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
}

bool ToolWindow::openOver(QWidget* parent, bool loaded, QWidget* focus)
{
    if (!loaded) {
        close();
        return false;
    }
    OuvreFeuille(parent, this, focus);
    return true;
}

void ToolWindow::searchFocused(QWidget*, bool) {}

void ToolWindow::keyPressEvent(QKeyEvent* e)
{
    e->accept();
    // Modifiers outside searchModifiers must be absent: with the default keys, Shift+F4 is not a
    // search and goes on to the form's keys.
    if (e->key() == Qt::Key_F4 && (e->modifiers() & ~keys_.searchModifiers) == Qt::NoModifier) {
        searchFocused(focusWidget(), e->modifiers() & Qt::ShiftModifier);
        return;
    }
    if (keys_.onlyWhenActive && !isActiveWindow())
        return;
    int key = ctl::virtualKey(e);
    GereToucheFeuille(this, key, 0);
}

void ToolWindow::closeEvent(QCloseEvent* e)
{
    // Set before release, so that a close or a guard error arising from it does not start the
    // release again.
    if (!closing_) {
        closing_ = true;
        // Whatever fails here, the window still goes.
        try {
            release();
        } catch (...) {
        }
        loaded_ = false;
        LibereFeuille(this);
    }
    QWidget::closeEvent(e);
}

} // namespace forms
