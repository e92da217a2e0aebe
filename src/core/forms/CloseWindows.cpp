/*
 * Asks the program's other windows to close, then checks that they did. The candidates come from
 * the loaded forms and from Qt's top-level widgets, filtered by one test, and the list is gathered
 * once to close and once more to check.
 */
#include "core/forms/CloseWindows.h"

#include "core/forms/FormTable.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QWidget>

namespace forms {

namespace {

bool closable(const QWidget* w, const QWidget* kept)
{
    // `kept` may be a widget inside a window: its window is the one spared.
    if (!w || w == mainWindow() || (kept && w == kept->window()))
        return false;
    if (w->objectName().toUpper() == QLatin1String("INFOBULL") || qobject_cast<const QMenu*>(w))
        return false;
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen;
}

QList<QPointer<QWidget>> others(const QWidget* kept)
{
    QList<QPointer<QWidget>> found;
    for (QWidget* w : loadedForms())
        if (closable(w, kept))
            found << w;
    // Loaded forms were taken even when hidden; here only visible windows count, without
    // duplicates.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && closable(w, kept) && !found.contains(w))
            found << w;
    return found;
}

} // namespace

bool closeOtherWindows(const QWidget* kept)
{
    // Closing one window may close or delete others: each is held by a guard.
    for (const QPointer<QWidget>& w : others(kept))
        if (w)
            w->close();
    // Gathered afresh, so a window opened during the closing counts too.
    for (const QPointer<QWidget>& w : others(kept))
        if (w && w->isVisible())
            return false;
    return true;
}

} // namespace forms
