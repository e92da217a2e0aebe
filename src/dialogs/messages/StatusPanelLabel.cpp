/*
 * Shows the panel's numeric colours through the label's palette.
 */
#include "dialogs/messages/StatusPanelLabel.h"

#include "platform/ctl/StdBout.h"

StatusPanelLabel::StatusPanelLabel(QWidget* parent) : QLabel(parent)
{
    // Without this the label would not paint its Window colour.
    setAutoFillBackground(true);
    setTextFormat(Qt::PlainText);
    setBackColor(m_back);
    setForeColor(m_fore);
}

void StatusPanelLabel::setBackColor(int color)
{
    // The number is kept so that backColor gives back exactly what was set, without converting
    // from the palette.
    m_back = color;
    QPalette p = palette();
    p.setColor(QPalette::Window, ctl::colorFromNumber(color));
    setPalette(p);
}

void StatusPanelLabel::setForeColor(int color)
{
    m_fore = color;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, ctl::colorFromNumber(color));
    setPalette(p);
}

void StatusPanelLabel::setBold(bool on)
{
    QFont f = font();
    f.setBold(on);
    setFont(f);
}
