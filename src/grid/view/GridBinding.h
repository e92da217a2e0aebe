#pragma once

#include "platform/ctl/Forward.h"

#include <QObject>
#include <QPointer>

class QScrollBar;

namespace grid {

class GridPicture;
class Scroll;

// Forwards a host form's grid events to its grid: the edit field's movement
// requests and focus, the surfaces' mouse and the scroll bar's changes.
class GridBinding : public QObject {
    Q_OBJECT
public:
    GridBinding(Scroll& grid, GridPicture* picture, ctl::StdSais* field, QScrollBar* bar = nullptr,
                GridPicture* header = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Scroll& grid_;
    QPointer<GridPicture> picture_;
    QPointer<GridPicture> header_;
};

} // namespace grid
