#pragma once

#include <QWidget>

// The caption of a chosen option is drawn black, the others grey.
inline void drawOptionCaption(QWidget* caption, bool chosen)
{
    caption->setStyleSheet(chosen ? QStringLiteral("color: black") : QStringLiteral("color: #808080"));
}
