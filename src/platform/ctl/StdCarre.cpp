/*
 * Fills a boxed frame with one colour number, written to the palette's Window role, which
 * autoFillBackground makes Qt paint.
 */
#include "platform/ctl/StdCarre.h"

#include "platform/ctl/StdBout.h"

namespace ctl {

StdCarre::StdCarre(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setBackColor(m_backColor);
}

void StdCarre::setBackColor(int color)
{
    m_backColor = color;
    QPalette p = palette();
    p.setColor(QPalette::Window, colorFromNumber(color));
    setPalette(p);
}

} // namespace ctl
