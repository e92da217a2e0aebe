#include "core/forms/TitleWidth.h"

#include <QFontMetrics>
#include <QWidget>

namespace forms {

int titleBarWidth(const QWidget* window, const QString& title)
{
    // Title bars draw their text in bold.
    QFont bold = window->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    return metrics.horizontalAdvance(title) + 4 * (metrics.height() + 8) + 16;
}

void widenForTitle(QWidget* window)
{
    window->setMinimumWidth(qMax(window->minimumWidth(), titleBarWidth(window, window->windowTitle())));
}

} // namespace forms
