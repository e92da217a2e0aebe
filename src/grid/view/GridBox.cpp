/*
 * Builds a picture box with its scroll bar and cell entry as its children, so Qt's parent
 * ownership frees all three with the form; the returned struct owns nothing.
 */
#include "grid/view/GridBox.h"

#include "grid/view/GridPicture.h"
#include "platform/ctl/StdSais.h"

#include <QScrollBar>

namespace grid {

GridBox makeGridBox(QWidget* form, const QString& pictureName, const QString& cellName, int minimumHeight)
{
    GridBox box;
    box.picture = new GridPicture(form);
    box.picture->setObjectName(pictureName);
    box.picture->setMinimumHeight(minimumHeight);
    box.bar = new QScrollBar(Qt::Vertical, box.picture);
    box.cell = new ctl::StdSais(box.picture);
    box.cell->setObjectName(cellName);
    box.cell->resize(60, 18);
    return box;
}

} // namespace grid
