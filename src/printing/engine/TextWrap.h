#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The lines a multi-line item shows: its text broken at carriage returns,
// then at spaces within the width; a word wider than the item is cut. The
// engine counts them to cut continued texts, the drawing draws them.
namespace printing {

QStringList wrapText(const QString& text, int width, const std::function<int(const QString&)>& measure);

} // namespace printing
