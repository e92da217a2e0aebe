#pragma once

#include <QPushButton>
#include <QStyle>

namespace lists {

// A button never narrower than its caption in the current font, so that a
// layout short of room squeezes something else.
inline void keepCaptionRoom(QPushButton* b)
{
    QString text = b->text();
    text.remove(QLatin1Char('&'));
    const int margin = b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(text) + 2 * margin + 8);
}

} // namespace lists
