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
    // Its layout keeps the minimum size: texts set later still get their room.
    const QSize size = window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint();
    const int need = titleBarWidth(window, window->windowTitle());
    if (size.width() < need)
        window->resize(need, size.height());
}

} // namespace forms
