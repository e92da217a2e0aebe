#pragma once

#include "platform/ctl/Forward.h"

#include <QString>

class QScrollBar;
class QWidget;

namespace grid {

class GridPicture;

// The picture box a form draws its grid on, with the scroll bar and the
// cell entry that live inside it.
struct GridBox {
    GridPicture* picture = nullptr;
    QScrollBar* bar = nullptr;
    ctl::StdSais* cell = nullptr;
};

// Made on `form` under the names its form gives them, the box at least
// `minimumHeight` pixels high.
GridBox makeGridBox(QWidget* form, const QString& pictureName, const QString& cellName, int minimumHeight);

} // namespace grid
